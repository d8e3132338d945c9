// 2D colliders: circle, box and polygon shapes on objects, for the physics queries (Physics2D) and the trigger
// contacts. A shape follows its object's world transform (position, rotation, scale, and those of its parents).
// A collider takes part only while its component is enabled and its object is active in the hierarchy; its layer
// is the object's layer. There is no collision response: this is a world of triggers and queries.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/world_shape.h"

namespace platform {

class Rigidbody2D;
class Object;
struct Affine2D;

namespace detail {
struct PhysicsWorldAccess;
}

class Collider2D : public Component {
 public:
  // A trigger reports contacts and lets things pass; queries see triggers too unless Physics2D says otherwise.
  bool isTrigger = false;
  // Centre of the shape in the object's local space.
  Vec2 offset;

  ~Collider2D() override;

  // The shape's world-space bounding box under the object's current transform (empty at the centre when the
  // shape is invalid).
  Bounds2D Bounds() const;
  // True when the world point lies inside the shape; false while the collider takes no part (disabled,
  // inactive, or on a body that is not simulated).
  bool OverlapPoint(Vec2 point) const;
  // The body this collider moves with: a Rigidbody2D on its object or the nearest ancestor, or nullptr.
  Rigidbody2D* AttachedRigidbody() const;
  // True while it is registered with the physics world (enabled and active in the hierarchy).
  bool IsInWorld() const { return _proxy != kNoProxy; }

  template <class V>
  void Fields(V& v) {
    v("isTrigger", isTrigger);
    v("offset", offset);
  }

  void OnEnable() final;
  void OnDisable() final;

 protected:
  // Fills `out` from the object's world matrix, using `points` (owned by this collider) for outlines. Returns
  // nullptr, or what is wrong with the shape's fields (the shape then takes part in nothing).
  virtual const char* BuildShape(const Affine2D& world, detail::WorldShape& out, std::vector<Vec2>& points) const = 0;

 private:
  friend struct detail::PhysicsWorldAccess;
  static constexpr uint32_t kNoProxy = ~0u;

  // The current world shape (Empty when invalid, which is logged once until it is fixed); valid until the next
  // call.
  const detail::WorldShape& WorldShapeNow() const;

  mutable std::vector<Vec2> _worldPoints;
  mutable detail::WorldShape _shape;
  mutable bool _complained = false;
  uint32_t _proxy = kNoProxy;  // index in the world's collider list
  uint32_t _serial = 0;        // new on every registration: a re-enabled collider starts fresh contacts
  uint32_t _worldEpoch = 0;    // the world this registration belongs to (a process reset starts a new one)
};

class CircleCollider2D final : public Collider2D {
 public:
  // In local units; the world radius grows with the larger of the object's two world scale axes.
  float radius = 0.5f;

  template <class V>
  void Fields(V& v);

 protected:
  const char* BuildShape(const Affine2D& world, detail::WorldShape& out, std::vector<Vec2>& points) const override;
};

class BoxCollider2D final : public Collider2D {
 public:
  // Width and height in local units; rotation and scale of the object turn it into any parallelogram.
  Vec2 size{1, 1};

  template <class V>
  void Fields(V& v);

 protected:
  const char* BuildShape(const Affine2D& world, detail::WorldShape& out, std::vector<Vec2>& points) const override;
};

class PolygonCollider2D final : public Collider2D {
 public:
  // Outline in local units (plus offset), in order; at least 3 points; concave outlines are fine, crossing ones
  // follow the even-odd rule.
  std::vector<Vec2> points;

  template <class V>
  void Fields(V& v);

 protected:
  const char* BuildShape(const Affine2D& world, detail::WorldShape& out, std::vector<Vec2>& scratch) const override;
};

// [SECTION] template definitions

namespace detail {
// Content checks run while a template or scene is read, so a bad shape fails the load with its JSON path.
template <class V>
void CheckField(V& v, const char* name, bool ok, const char* message) {
  if constexpr (requires { v.ctx.Error(message); }) {
    if (ok) return;
    v.ctx.Push(name);
    v.ctx.Error(message);
    v.ctx.Pop();
  }
}
bool AllFinite(const std::vector<Vec2>& points);
// Far beyond any world a game has (the design frame is 7.2 x 13.34 units at 100 px a unit), and the same bound as a
// sprite's size in pixels: a radius of 1e30 from content is a fault, not a shape.
constexpr float kMaxColliderExtent = 8192;
inline bool ExtentInRange(float f) {
  return f >= 0 && f <= kMaxColliderExtent;  // false for NaN
}
}  // namespace detail

template <class V>
void CircleCollider2D::Fields(V& v) {
  Collider2D::Fields(v);
  v("radius", radius);
  detail::CheckField(v, "radius", detail::ExtentInRange(radius),
                     "a circle's radius must be a number from 0 to 8192 units");
}

template <class V>
void BoxCollider2D::Fields(V& v) {
  Collider2D::Fields(v);
  v("size", size);
  detail::CheckField(v, "size", detail::ExtentInRange(size.x) && detail::ExtentInRange(size.y),
                     "a box's size must be two numbers from 0 to 8192 units");
}

template <class V>
void PolygonCollider2D::Fields(V& v) {
  Collider2D::Fields(v);
  v("points", points);
  detail::CheckField(v, "points", points.size() >= 3 && detail::AllFinite(points),
                     "a polygon needs at least 3 points, each two finite numbers");
}

}  // namespace platform
