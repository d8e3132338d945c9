// The narrow phase: a collider's shape in world space (a circle, or a polygon that may be concave) and the exact
// tests the queries and the contact step run on it. Pure geometry on plain values: no objects, no engine state,
// no allocation. Bounds2D is public (Collider2D::Bounds); the rest is internal to platform/physics.
#pragma once

#include <cstdint>

#include "platform/core/math.h"

namespace platform {

// An axis-aligned box in world units.
struct Bounds2D {
  Vec2 min, max;
  Vec2 Center() const { return (min + max) * 0.5f; }
  Vec2 Size() const { return max - min; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  bool Intersects(const Bounds2D& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
  }
};

namespace detail {

struct WorldShape {
  enum class Kind : uint8_t { Empty, Circle, Polygon };
  Kind kind = Kind::Empty;
  Vec2 center;  // circle
  float radius = 0;
  const Vec2* points = nullptr;  // polygon, in order, either winding; owned by the collider, valid until it rebuilds
  int count = 0;
  Bounds2D bounds;
};

// The result of a sweep: how far along the (unit) direction the swept circle first touches the shape, the point
// of contact on the shape, and the surface normal there (pointing out of the shape, toward the swept circle).
struct SweepHit {
  float distance = 0;
  Vec2 point;
  Vec2 normal;
};

void FinishPolygonBounds(WorldShape& s);

// True when `p` lies inside the shape (a concave polygon by the even-odd rule; a circle's rim counts as inside).
bool ContainsPoint(const WorldShape& s, Vec2 p);
// True when the shapes share any point (edges crossing, or one inside the other). Circle rims touching count.
bool Overlaps(const WorldShape& a, const WorldShape& b);
// The point of the shape's outline nearest to `p`.
Vec2 ClosestOutlinePoint(const WorldShape& s, Vec2 p);
// Distance from `p` to the outline: negative inside, positive outside. Orders several starting overlaps.
float SignedDistance(const WorldShape& s, Vec2 p);
// Sweeps a circle of `radius` (0: a ray) from `origin` along the unit `dir` for at most `maxDistance`, assuming it
// does not overlap the shape at the start. False when it never touches within the distance.
bool Sweep(const WorldShape& s, Vec2 origin, Vec2 dir, float radius, float maxDistance, SweepHit& out);
// True when the ray (unit `dir`, up to `maxDistance`, inflated by `radius`) can reach the box at all.
bool SweepReachesBounds(const Bounds2D& b, Vec2 origin, Vec2 dir, float radius, float maxDistance);

}  // namespace detail
}  // namespace platform
