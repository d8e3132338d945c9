/*
 * Answers containment, overlap, nearest-point and swept-circle questions for circles and polygons
 * already placed in world space. ContainsPoint and Overlaps reject by bounding box first, so a
 * polygon needs FinishPolygonBounds after its points are set. Polygon loops pair each point i with
 * its predecessor j, starting from the last point, which includes the closing edge. Overlaps
 * combines the point and edge tests, while Sweep reduces a moving circle to rays against offset
 * edges and corner circles.
 */
#include "platform/physics/world_shape.h"

#include <algorithm>
#include <cmath>

namespace platform::detail {
namespace {

// Positive when b points counterclockwise of a (y up), negative when clockwise, and zero when they
// are parallel or either is zero.
float Cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}
float Dot(Vec2 a, Vec2 b) {
  return Vec2::Dot(a, b);
}

// Projects p onto the line and clamps to the ends. For p (3,4), a (0,0), b (2,0), t is 6/4,
// clamped to 1, which gives (2,0).
Vec2 ClosestOnSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 e = b - a;
  const float len2 = e.SqrLength();
  // A zero-length edge would divide by zero below.
  if (len2 <= 0) return a;
  const float t = std::clamp(Dot(p - a, e) / len2, 0.f, 1.f);
  return a + e * t;
}

// Smallest t in [0, maxT] where the ray from `o` along unit `d` is at distance `r` from `c` (o outside).
bool RayCircle(Vec2 o, Vec2 d, Vec2 c, float r, float maxT, float& t) {
  // Solves t² + 2bt + cc = 0, whose leading factor is 1 only because d is a unit vector. From
  // (0,0) along (1,0) to a circle at (5,0) with radius 1, b is -5, cc is 24 and disc is 1, so the
  // hit is at 4.
  const Vec2 f = o - c;
  const float b = Dot(f, d);
  const float cc = f.SqrLength() - r * r;
  if (cc > 0 && b > 0) return false;  // outside and heading away
  const float disc = b * b - cc;
  if (disc < 0) return false;
  // The smaller root is the entry point. A start inside the circle makes it negative, and it
  // becomes a hit at 0.
  const float hit = std::max(0.f, -b - std::sqrt(disc));
  if (hit > maxT) return false;
  t = hit;
  return true;
}

// Ray from `o` along unit `d` against the segment p-q; t in [0, maxT].
bool RaySegment(Vec2 o, Vec2 d, Vec2 p, Vec2 q, float maxT, float& t) {
  const Vec2 e = q - p;
  const float denom = Cross(d, e);
  if (denom == 0) return false;  // parallel: the neighbouring edges or end circles catch a graze
  const Vec2 w = p - o;
  // Solves o + d·hit = p + e·s; s from 0 to 1 keeps the crossing between the segment's ends.
  const float hit = Cross(w, e) / denom;
  const float s = Cross(w, d) / denom;
  if (hit < 0 || hit > maxT || s < 0 || s > 1) return false;
  t = hit;
  return true;
}

// Checks only the box spanned by a and b, so the caller must already know that p is on their line.
bool OnSegment(Vec2 a, Vec2 b, Vec2 p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

bool SegmentsIntersect(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  // Each value tells on which side of one segment an endpoint of the other lies. A proper crossing
  // needs opposite signs for both pairs; a zero means a collinear endpoint, handled by the
  // OnSegment checks.
  const float d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a);
  const float d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  return (d1 == 0 && OnSegment(a, b, c)) || (d2 == 0 && OnSegment(a, b, d)) || (d3 == 0 && OnSegment(c, d, a)) ||
         (d4 == 0 && OnSegment(c, d, b));
}

// Measures to the outline, so a point inside also gets a positive distance. With no points it
// returns INFINITY and leaves closest untouched.
float PolygonDistanceSq(const WorldShape& s, Vec2 p, Vec2* closest = nullptr) {
  float best = INFINITY;
  for (int i = 0, j = s.count - 1; i < s.count; j = i++) {
    const Vec2 q = ClosestOnSegment(p, s.points[j], s.points[i]);
    const float d2 = (p - q).SqrLength();
    if (d2 < best) {
      best = d2;
      if (closest) *closest = q;
    }
  }
  return best;
}

// One vertex of a inside b is enough; it does not require a to lie wholly within b.
bool PolygonInPolygon(const WorldShape& a, const WorldShape& b) {
  for (int i = 0; i < a.count; ++i)
    if (ContainsPoint(b, a.points[i])) return true;
  return false;
}

bool CircleOverlapsPolygon(Vec2 c, float r, const WorldShape& poly) {
  // The centre test catches a circle deep inside a large polygon, where every edge is farther away
  // than r.
  return ContainsPoint(poly, c) || PolygonDistanceSq(poly, c) <= r * r;
}

}  // namespace

void FinishPolygonBounds(WorldShape& s) {
  // Without points there is no first corner to start from, so the existing bounds stay.
  if (s.count == 0) return;
  Bounds2D b{s.points[0], s.points[0]};
  for (int i = 1; i < s.count; ++i) {
    b.min = {std::min(b.min.x, s.points[i].x), std::min(b.min.y, s.points[i].y)};
    b.max = {std::max(b.max.x, s.points[i].x), std::max(b.max.y, s.points[i].y)};
  }
  s.bounds = b;
}

bool ContainsPoint(const WorldShape& s, Vec2 p) {
  switch (s.kind) {
    case WorldShape::Kind::Empty:
      return false;
    case WorldShape::Kind::Circle:
      return (p - s.center).SqrLength() <= s.radius * s.radius;
    case WorldShape::Kind::Polygon:
      break;
  }
  if (!s.bounds.Contains(p)) return false;
  bool inside = false;
  for (int i = 0, j = s.count - 1; i < s.count; j = i++) {
    const Vec2 a = s.points[i], b = s.points[j];
    // Counts the edges to the right of p. The half-open comparison counts a vertex shared by a
    // rising pair of edges once, and skips horizontal edges, so b.y - a.y is never zero in the
    // division.
    if ((a.y > p.y) != (b.y > p.y)) {
      const float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (p.x < x) inside = !inside;
    }
  }
  return inside;
}

bool Overlaps(const WorldShape& a, const WorldShape& b) {
  using K = WorldShape::Kind;
  if (a.kind == K::Empty || b.kind == K::Empty || !a.bounds.Intersects(b.bounds)) return false;
  if (a.kind == K::Circle && b.kind == K::Circle) {
    const float r = a.radius + b.radius;
    return (a.center - b.center).SqrLength() <= r * r;
  }
  if (a.kind == K::Circle) return CircleOverlapsPolygon(a.center, a.radius, b);
  if (b.kind == K::Circle) return CircleOverlapsPolygon(b.center, b.radius, a);
  if (PolygonInPolygon(a, b) || PolygonInPolygon(b, a)) return true;
  // Two long bars forming a plus sign have no vertex inside each other, so only their crossing
  // edges reveal the overlap.
  for (int i = 0, j = a.count - 1; i < a.count; j = i++)
    for (int k = 0, l = b.count - 1; k < b.count; l = k++)
      if (SegmentsIntersect(a.points[j], a.points[i], b.points[l], b.points[k])) return true;
  return false;
}

Vec2 ClosestOutlinePoint(const WorldShape& s, Vec2 p) {
  switch (s.kind) {
    case WorldShape::Kind::Empty:
      return p;
    case WorldShape::Kind::Circle: {
      const Vec2 d = p - s.center;
      const float len = d.Length();
      // At the exact centre every rim point is equally near, and the one along +x is chosen.
      return len > 0 ? s.center + d * (s.radius / len) : s.center + Vec2{s.radius, 0};
    }
    case WorldShape::Kind::Polygon:
      break;
  }
  // Stays p if the polygon has no points.
  Vec2 closest = p;
  PolygonDistanceSq(s, p, &closest);
  return closest;
}

float SignedDistance(const WorldShape& s, Vec2 p) {
  switch (s.kind) {
    case WorldShape::Kind::Empty:
      return INFINITY;
    case WorldShape::Kind::Circle:
      return (p - s.center).Length() - s.radius;
    case WorldShape::Kind::Polygon:
      break;
  }
  const float d = std::sqrt(PolygonDistanceSq(s, p));
  return ContainsPoint(s, p) ? -d : d;
}

bool Sweep(const WorldShape& s, Vec2 origin, Vec2 dir, float radius, float maxDistance, SweepHit& out) {
  if (s.kind == WorldShape::Kind::Empty) return false;
  if (s.kind == WorldShape::Kind::Circle) {
    float t = 0;
    // A circle sweeping against a circle equals a ray against one whose radius is the sum of both.
    if (!RayCircle(origin, dir, s.center, s.radius + radius, maxDistance, t)) return false;
    const Vec2 centroid = origin + dir * t;
    Vec2 n = (centroid - s.center).Normalized();
    if (n == Vec2{}) n = -dir;
    out = {t, s.center + n * s.radius, n};
    return true;
  }
  // The swept circle first touches the outline where its centre first comes within `radius` of some edge: on an
  // edge moved out by `radius` to either side, or on a circle round a vertex. Both sides are tried so the
  // winding (mirrored scales flip it) and concave notches need no special case.
  bool found = false;
  // Shrinks with each hit, so later edges and corners can replace the result only when they are no
  // farther away.
  float best = maxDistance;
  for (int i = 0, j = s.count - 1; i < s.count; j = i++) {
    const Vec2 p = s.points[j], q = s.points[i];
    const Vec2 e = q - p;
    const float len = e.Length();
    // Such an edge has no normal; with a positive radius its points are still tested as corners
    // below.
    if (len <= 0) continue;
    const Vec2 n{-e.y / len, e.x / len};
    float t = 0;
    if (radius <= 0) {
      if (RaySegment(origin, dir, p, q, best, t)) {
        best = t;
        found = true;
        // A ray can meet an edge from either side, so the normal is turned against the direction
        // of travel.
        out = {t, origin + dir * t, Dot(n, dir) > 0 ? -n : n};
      }
      continue;
    }
    for (float side : {1.f, -1.f}) {
      const Vec2 off = n * (radius * side);
      if (RaySegment(origin, dir, p + off, q + off, best, t)) {
        best = t;
        found = true;
        // The ray gives the circle's centre at contact; subtracting the offset moves it back onto
        // the real edge.
        out = {t, origin + dir * t - off, n * side};
      }
    }
  }
  // The offset edges leave gaps round the corners, which circles of the sweep radius fill.
  if (radius > 0) {
    for (int i = 0; i < s.count; ++i) {
      float t = 0;
      if (RayCircle(origin, dir, s.points[i], radius, best, t)) {
        best = t;
        found = true;
        Vec2 n = (origin + dir * t - s.points[i]).Normalized();
        if (n == Vec2{}) n = -dir;
        out = {t, s.points[i], n};
      }
    }
  }
  return found;
}

bool SweepReachesBounds(const Bounds2D& b, Vec2 origin, Vec2 dir, float radius, float maxDistance) {
  const float lo[2] = {b.min.x - radius, b.min.y - radius};
  const float hi[2] = {b.max.x + radius, b.max.y + radius};
  const float o[2] = {origin.x, origin.y};
  const float d[2] = {dir.x, dir.y};
  // Keeps the stretch of the ray that lies within both axis ranges. For x from 2 to 4 and a ray
  // from the origin along +x within the y range, the stretch is 2 to 4; a maxDistance of 1 leaves
  // it empty.
  float tMin = 0, tMax = maxDistance;
  for (int axis = 0; axis < 2; ++axis) {
    // A ray parallel to this axis's sides cannot be divided by d, and it stays in or out of the
    // range for its whole length.
    if (d[axis] == 0) {
      if (o[axis] < lo[axis] || o[axis] > hi[axis]) return false;
      continue;
    }
    float t1 = (lo[axis] - o[axis]) / d[axis], t2 = (hi[axis] - o[axis]) / d[axis];
    if (t1 > t2) std::swap(t1, t2);
    tMin = std::max(tMin, t1);
    tMax = std::min(tMax, t2);
    if (tMin > tMax) return false;
  }
  return true;
}

}  // namespace platform::detail
