// Rigidbody2D: makes its object (and every collider on it or below it) a moving body of the 2D physics world.
// Each physics step moves the object by a pending MovePosition, else by its velocity (Dynamic bodies also fall
// with gravity × gravityScale, 0 by default in this top-down world). There is no collision response: bodies pass
// through each other and the only contact events are triggers. A body whose component is disabled, or whose
// `simulated` is false, takes its colliders out of the world (no queries, no contacts). Main thread only.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

namespace detail {
struct PhysicsWorldAccess;
}

// Numbered as in mainstream engines' content.
enum class RigidbodyType2D : uint8_t { Dynamic = 0, Kinematic = 1, Static = 2 };

class Rigidbody2D final : public Component {
 public:
  // Static bodies never move; pairs of colliders without a moving body report no contacts.
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  // World units per second, applied each step (Dynamic and Kinematic).
  Vec2 velocity;
  // Multiplies Physics2D::gravity for Dynamic bodies.
  float gravityScale = 0;
  bool simulated = true;

  // Moves the object's world position to `position` (x, y; z kept) at the next physics step, in place of that
  // step's velocity move. A later call before the step replaces the target.
  void MovePosition(Vec2 position);
  // The object's world position (x, y).
  Vec2 Position() const;
  // True when it moves its colliders: live, simulated, and not Static.
  bool IsMoving() const;
  // True while it is enabled, active in the hierarchy and simulated.
  bool IsSimulating() const { return simulated && IsActiveAndEnabled(); }

  template <class V>
  void Fields(V& v) {
    v("bodyType", bodyType);
    if constexpr (requires { v.ctx.Error(""); }) {
      if (static_cast<unsigned>(bodyType) > 2) {
        v.ctx.Push("bodyType");
        v.ctx.Error("bodyType must be 0 (Dynamic), 1 (Kinematic) or 2 (Static)");
        v.ctx.Pop();
      }
    }
    v("velocity", velocity);
    v("gravityScale", gravityScale);
    v("simulated", simulated);
  }

  Rigidbody2D();
  ~Rigidbody2D() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct detail::PhysicsWorldAccess;
  static constexpr uint32_t kNoSlot = ~0u;
  Vec2 _moveTarget;
  bool _hasMoveTarget = false;
  uint32_t _slot = kNoSlot;
  uint32_t _worldEpoch = 0;
};

}  // namespace platform
