// The 2D physics world behind Collider2D, Rigidbody2D and Physics2D: the lists of colliders and bodies that take
// part, and the step the engine runs once a frame in its physics phase (body moves, a broad phase (sweep or grid),
// the exact overlap tests, OnTriggerEnter2D for pairs that start to overlap). Internal to platform/physics.
// The step allocates nothing once its lists have grown to the scene's size.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/physics/collider_2d.h"
#include "platform/physics/world_shape.h"

namespace platform {
class Rigidbody2D;

namespace detail {

// The only door into collider and body internals.
struct PhysicsWorldAccess {
  static void AddCollider(Collider2D& c);
  static void RemoveCollider(Collider2D& c);
  static void AddBody(Rigidbody2D& b);
  // A Rigidbody2D was made or is going: every collider looks for its body again at the next step.
  static void BodiesChanged();
  static void RemoveBody(Rigidbody2D& b);

  // Colliders in the world, in no particular order (removal swaps the last one in).
  static std::size_t ColliderCount();
  static Collider2D* ColliderAt(std::size_t i);
  static uint32_t Serial(const Collider2D& c) { return c._serial; }
  // The collider's world shape under the current transforms.
  static const WorldShape& ShapeNow(const Collider2D& c) { return c.WorldShapeNow(); }
  // The body that carries `c`: a Rigidbody2D on its object or the nearest ancestor.
  static Rigidbody2D* FindBody(const Collider2D& c);
  // In the world and not on a body that is switched off.
  static bool TakesPart(const Collider2D& c);

  static std::size_t PairCount();
  static void Step(float deltaSeconds);

 private:
  static void MoveBodies(float deltaSeconds);
};

}  // namespace detail
}  // namespace platform
