/*
 * Builds each collider's world-space shape from its local fields and keeps its registration with
 * the physics world in step with enabling, disabling and destruction. WorldShapeNow asks the
 * derived class's BuildShape for a circle or polygon under the object's current matrix, and a
 * faulty result becomes an Empty shape with one logged error. The shape and its outline live in
 * mutable members that each call overwrites, so nothing may hold on to the returned reference
 * across calls.
 */
#include "platform/physics/collider_2d.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/debug.h"
#include "platform/core/object.h"
#include "platform/physics/physics_world.h"

namespace platform {

namespace detail {
// An empty list passes, so callers needing a minimum count test that separately.
bool AllFinite(const std::vector<Vec2>& points) {
  return std::all_of(points.begin(), points.end(), [](Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}
}  // namespace detail

namespace {
bool FiniteBounds(const Bounds2D& b) {
  return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.max.x) && std::isfinite(b.max.y);
}

Vec2 Apply(const Affine2D& m, Vec2 p) {
  return m.Apply(Vec3(p)).XY();
}
}  // namespace

// [SECTION] Collider2D

Collider2D::~Collider2D() {
  // Only a collider destroyed while still registered has a proxy here; after OnDisable there is
  // nothing left to remove.
  if (_proxy != kNoProxy) detail::PhysicsWorldAccess::RemoveCollider(*this);
}

void Collider2D::OnEnable() {
  detail::PhysicsWorldAccess::AddCollider(*this);
}
void Collider2D::OnDisable() {
  detail::PhysicsWorldAccess::RemoveCollider(*this);
}

const detail::WorldShape& Collider2D::WorldShapeNow() const {
  const char* problem = BuildShape(GetObject()->WorldMatrix(), _shape, _worldPoints);
  // BuildShape returns before writing bounds when a field is bad, so they are checked only after
  // it succeeds. This catches valid fields combined with a non-finite matrix.
  if (!problem && !FiniteBounds(_shape.bounds))
    problem = "its world position, rotation or scale is not a finite number";
  if (problem) {
    _shape.kind = detail::WorldShape::Kind::Empty;
    const Vec3 p = GetObject()->Position();
    _shape.bounds = {p.XY(), p.XY()};
    if (!_complained)
      Debug::LogError(std::string(TypeName()) + " on '" + GetObject()->Path() + "': " + problem +
                      "; it takes part in no query or contact until that is fixed");
  }
  // Cleared by a good shape, so a lasting fault logs once and a fault that returns logs again.
  _complained = problem != nullptr;
  return _shape;
}

Bounds2D Collider2D::Bounds() const {
  return WorldShapeNow().bounds;
}

bool Collider2D::OverlapPoint(Vec2 point) const {
  return detail::PhysicsWorldAccess::TakesPart(*this) && detail::ContainsPoint(WorldShapeNow(), point);
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
  return detail::PhysicsWorldAccess::FindBody(*this);
}

// [SECTION] shapes

const char* CircleCollider2D::BuildShape(const Affine2D& world, detail::WorldShape& out, std::vector<Vec2>&) const {
  // The negated comparison also rejects NaN, which a plain radius < 0 would let through. Zero is
  // allowed.
  if (!(radius >= 0) || !std::isfinite(radius)) return "radius must be a number >= 0";
  // A circle stays a circle: under a non-uniform scale it takes the larger axis, as mainstream engines do.
  const float scale = std::sqrt(std::max(world.a * world.a + world.b * world.b, world.c * world.c + world.d * world.d));
  out.kind = detail::WorldShape::Kind::Circle;
  out.center = Apply(world, offset);
  // With world axes of lengths 2 and 3, a radius of 0.5 becomes 1.5.
  out.radius = radius * scale;
  out.bounds = {out.center - Vec2{out.radius, out.radius}, out.center + Vec2{out.radius, out.radius}};
  return nullptr;
}

const char* BoxCollider2D::BuildShape(const Affine2D& world, detail::WorldShape& out, std::vector<Vec2>& points) const {
  if (!(size.x >= 0 && size.y >= 0) || !std::isfinite(size.x) || !std::isfinite(size.y))
    return "size must be two numbers >= 0";
  const Vec2 h = size * 0.5f;
  // Sized before data() is taken below, because resizing may move the storage that out.points
  // refers to.
  points.resize(4);
  points[0] = Apply(world, offset + Vec2{-h.x, -h.y});
  points[1] = Apply(world, offset + Vec2{h.x, -h.y});
  points[2] = Apply(world, offset + Vec2{h.x, h.y});
  points[3] = Apply(world, offset + Vec2{-h.x, h.y});
  out.kind = detail::WorldShape::Kind::Polygon;
  out.points = points.data();
  out.count = 4;
  detail::FinishPolygonBounds(out);
  return nullptr;
}

const char* PolygonCollider2D::BuildShape(const Affine2D& world, detail::WorldShape& out,
                                          std::vector<Vec2>& scratch) const {
  if (points.size() < 3 || !detail::AllFinite(points))
    return "points must hold at least 3 points, each two finite numbers";
  scratch.resize(points.size());
  // Here `points` is the local outline and `scratch` the world one; the local outline must stay
  // unchanged, or transforms would pile up with each call.
  for (std::size_t i = 0; i < points.size(); ++i) scratch[i] = Apply(world, offset + points[i]);
  out.kind = detail::WorldShape::Kind::Polygon;
  out.points = scratch.data();
  out.count = static_cast<int>(scratch.size());
  detail::FinishPolygonBounds(out);
  return nullptr;
}

}  // namespace platform
