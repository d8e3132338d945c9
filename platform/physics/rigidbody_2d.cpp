/*
 * Ties a body component to the physics world's list. Enabling adds the body and disabling removes
 * it, while construction and destruction make colliders look up their carrier again. MovePosition
 * only records a target for a later physics step; Position reads the object directly.
 */
#include "platform/physics/rigidbody_2d.h"

#include <cmath>
#include <string>

#include "platform/core/debug.h"
#include "platform/core/object.h"
#include "platform/physics/physics_world.h"

namespace platform {

// A body that comes or goes may change which body carries a collider.
Rigidbody2D::Rigidbody2D() {
  detail::PhysicsWorldAccess::BodiesChanged();
}
Rigidbody2D::~Rigidbody2D() {
  // A slot other than kNoSlot marks a body still registered, so it leaves before its memory goes.
  if (_slot != kNoSlot) detail::PhysicsWorldAccess::RemoveBody(*this);
  detail::PhysicsWorldAccess::BodiesChanged();
}

void Rigidbody2D::OnEnable() {
  detail::PhysicsWorldAccess::AddBody(*this);
}
void Rigidbody2D::OnDisable() {
  detail::PhysicsWorldAccess::RemoveBody(*this);
}

void Rigidbody2D::MovePosition(Vec2 position) {
  // Rejecting the call leaves an earlier pending target in force.
  if (!std::isfinite(position.x) || !std::isfinite(position.y)) {
    Debug::LogError("Rigidbody2D.MovePosition on '" + GetObject()->Name() +
                    "': the target is not a finite number; the call is ignored");
    return;
  }
  _moveTarget = position;
  _hasMoveTarget = true;
}

Vec2 Rigidbody2D::Position() const {
  return GetObject()->Position().XY();
}

bool Rigidbody2D::IsMoving() const {
  return IsSimulating() && bodyType != RigidbodyType2D::Static;
}

}  // namespace platform
