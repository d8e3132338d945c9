// The queries. They test every collider in the world (levels hold tens of colliders, and a query is a few per
// frame), with a bounding-box check before the exact test.
#include "platform/physics/physics_2d.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/debug.h"
#include "platform/core/object.h"
#include "platform/physics/physics_world.h"

namespace platform {

// Read by Eligible on every query, so a change applies to casts and overlaps alike from the next
// call.
bool Physics2D::queriesHitTriggers = true;
Vec2 Physics2D::gravity{0, -9.81f};

namespace {
using detail::PhysicsWorldAccess;
using detail::WorldShape;

// A hit together with the keys that Before sorts by; the keys are dropped when results go back to
// the caller.
struct Candidate {
  Collider2D* collider = nullptr;
  RaycastHit2D hit;
  float separation = 0;  // orders several starting overlaps of a circle cast: nearest first
  float z = 0;
  uint32_t serial = 0;
};

// Casts by distance, then separation, then lower z, then the more recently enabled.
bool Before(const Candidate& x, const Candidate& y) {
  // Overlap queries leave distance and separation at their defaults, so those tie and z decides: a
  // collider at z -1 comes before one at z 2.
  if (x.hit.distance != y.hit.distance) return x.hit.distance < y.hit.distance;
  if (x.separation != y.separation) return x.separation < y.separation;
  if (x.z != y.z) return x.z < y.z;
  return x.serial > y.serial;
}

bool Eligible(const Collider2D& c, uint32_t mask) {
  // The layer is a bit index: layer 3 is accepted when the mask contains 8. The shift needs a
  // layer from 0 to 31.
  if (!((mask >> c.GetObject()->Layer()) & 1u)) return false;
  if (c.isTrigger && !Physics2D::queriesHitTriggers) return false;
  return PhysicsWorldAccess::TakesPart(c);
}

// Fills only what depends on the collider; a cast adds point, normal and distances afterwards.
Candidate Make(Collider2D* c) {
  Candidate k;
  k.collider = c;
  k.hit.collider = c;
  k.z = c->GetObject()->Position().z;
  k.serial = PhysicsWorldAccess::Serial(*c);
  return k;
}

bool Finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

// Shared by casts and overlaps; overlaps pass a zero direction and distance, which both pass.
bool CheckCast(const char* name, Vec2 origin, float radius, Vec2 direction, float distance) {
  const char* problem = nullptr;
  if (!Finite(origin))
    problem = "the origin is not a finite number";
  else if (!Finite(direction))
    problem = "the direction is not a finite number";
  else if (!(radius >= 0) || !std::isfinite(radius))
    problem = "the radius must be a finite number >= 0";
  else if (!(distance >= 0))
    problem = "the distance must be >= 0 (infinity for an unbounded cast)";
  if (!problem) return true;
  Debug::LogError(std::string("Physics2D.") + name + ": " + problem + "; no hit reported");
  return false;
}

// Calls `emit(candidate)` for every collider the cast touches.
template <class Emit>
void Cast(Vec2 origin, float radius, Vec2 direction, float distance, uint32_t mask, Emit&& emit) {
  // Normalising makes sweep distances world units whatever length the caller passed: direction (0,
  // 5) with distance 3 sweeps 3 units, not 15.
  const Vec2 dir = direction.Normalized();
  // Without a direction nothing can be swept, so only colliders touching the start are reported.
  const bool pointTest = dir == Vec2{};
  // The circle at its starting position, used to find overlaps before any movement. A ray has
  // radius 0 and relies on ContainsPoint instead.
  const WorldShape probe{WorldShape::Kind::Circle,
                         origin,
                         radius,
                         nullptr,
                         0,
                         {origin - Vec2{radius, radius}, origin + Vec2{radius, radius}}};
  const std::size_t n = PhysicsWorldAccess::ColliderCount();
  for (std::size_t i = 0; i < n; ++i) {
    Collider2D* c = PhysicsWorldAccess::ColliderAt(i);
    if (!Eligible(*c, mask)) continue;
    const WorldShape& s = PhysicsWorldAccess::ShapeNow(*c);
    if (s.kind == WorldShape::Kind::Empty) continue;
    const bool inside = detail::ContainsPoint(s, origin);
    // A cast that starts in contact reports distance 0 and skips the sweep, so each collider is
    // emitted at most once.
    if (inside || (radius > 0 && detail::Overlaps(s, probe))) {
      Candidate k = Make(c);
      k.hit.point = inside ? origin : detail::ClosestOutlinePoint(s, origin);
      k.hit.centroid = origin;
      k.hit.distance = 0;
      if (!pointTest) {
        // Points from the surface towards the origin: with the origin at (0, 0) and the closest
        // point at (0.6, 0), the normal is (-1, 0). When the origin is inside, the two points
        // coincide and the difference is zero, so the normal opposes the cast instead.
        const Vec2 out = (origin - k.hit.point).Normalized();
        k.hit.normal = out == Vec2{} ? -dir : out;
      }
      // Starting overlaps all have distance 0, so circle casts need this second key. Rays leave it
      // at 0 and fall through to z.
      k.separation = radius > 0 ? detail::SignedDistance(s, origin) : 0;
      emit(k);
      continue;
    }
    // The bounds test spares the exact sweep for shapes the cast cannot reach.
    if (pointTest || !detail::SweepReachesBounds(s.bounds, origin, dir, radius, distance)) continue;
    detail::SweepHit sweep;
    if (!detail::Sweep(s, origin, dir, radius, distance, sweep)) continue;
    Candidate k = Make(c);
    k.hit.point = sweep.point;
    k.hit.normal = sweep.normal;
    // Where the circle's centre is at contact, as opposed to hit.point on the shape: from (1, 0)
    // along (0, 1), a sweep distance of 4 gives (1, 4).
    k.hit.centroid = origin + dir * sweep.distance;
    k.hit.distance = sweep.distance;
    emit(k);
  }
}

// A hit at 3 on a cast of length 12 gives 0.25. Unbounded and zero-length casts give 0, which also
// avoids dividing zero by zero.
float Fraction(float hitDistance, float distance) {
  return std::isfinite(distance) && distance > 0 ? hitDistance / distance : 0;
}

RaycastHit2D First(const char* name, Vec2 origin, float radius, Vec2 direction, float distance, uint32_t mask) {
  if (!CheckCast(name, origin, radius, direction, distance)) return {};
  Candidate best;
  // Keeps the best candidate as they arrive, by the same order All sorts with, so no list is
  // allocated. The candidate is copied because the reference is valid only during the callback.
  Cast(origin, radius, direction, distance, mask, [&](const Candidate& k) {
    if (!best.collider || Before(k, best)) best = k;
  });
  best.hit.fraction = Fraction(best.hit.distance, distance);
  // An empty best means no collider was touched, and the caller gets a default hit.
  return best.collider ? best.hit : RaycastHit2D{};
}

std::vector<RaycastHit2D> All(const char* name, Vec2 origin, float radius, Vec2 direction, float distance,
                              uint32_t mask) {
  std::vector<RaycastHit2D> out;
  if (!CheckCast(name, origin, radius, direction, distance)) return out;
  std::vector<Candidate> found;
  // Collects first and sorts afterwards, since Cast emits in the world's list order rather than by
  // distance.
  Cast(origin, radius, direction, distance, mask, [&](const Candidate& k) { found.push_back(k); });
  std::sort(found.begin(), found.end(), Before);
  out.reserve(found.size());
  for (Candidate& k : found) {
    k.hit.fraction = Fraction(k.hit.distance, distance);
    out.push_back(k.hit);
  }
  return out;
}

// Colliders that contain the point or share a point with the circle, topmost first.
std::vector<Candidate> Overlapping(const char* name, Vec2 center, float radius, uint32_t mask) {
  std::vector<Candidate> found;
  // On bad input the error is logged under the public method's name and the empty list means no
  // overlap.
  if (!CheckCast(name, center, radius, {}, 0)) return found;
  const WorldShape probe{WorldShape::Kind::Circle,
                         center,
                         radius,
                         nullptr,
                         0,
                         {center - Vec2{radius, radius}, center + Vec2{radius, radius}}};
  const std::size_t n = PhysicsWorldAccess::ColliderCount();
  for (std::size_t i = 0; i < n; ++i) {
    Collider2D* c = PhysicsWorldAccess::ColliderAt(i);
    if (!Eligible(*c, mask)) continue;
    const WorldShape& s = PhysicsWorldAccess::ShapeNow(*c);
    // A zero radius becomes a containment test, which is how OverlapPointAll shares this path.
    if (radius > 0 ? detail::Overlaps(s, probe) : detail::ContainsPoint(s, center)) found.push_back(Make(c));
  }
  std::sort(found.begin(), found.end(), Before);
  return found;
}

// Keeps the order of `found`, so the sorted order reaches the caller.
std::vector<Collider2D*> Colliders(const std::vector<Candidate>& found) {
  std::vector<Collider2D*> out;
  out.reserve(found.size());
  for (const Candidate& k : found) out.push_back(k.collider);
  return out;
}

}  // namespace

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
  // A ray is a circle cast of radius 0, so both share the same checks and ordering.
  return First("Raycast", origin, 0, direction, distance, layerMask);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
  return All("RaycastAll", origin, 0, direction, distance, layerMask);
}

RaycastHit2D Physics2D::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, uint32_t layerMask) {
  return First("CircleCast", origin, radius, direction, distance, layerMask);
}

std::vector<RaycastHit2D> Physics2D::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                                   uint32_t layerMask) {
  return All("CircleCastAll", origin, radius, direction, distance, layerMask);
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, uint32_t layerMask) {
  // No list: the single answer is kept as the best so far.
  if (!CheckCast("OverlapPoint", point, 0, {}, 0)) return nullptr;
  Candidate best;
  const std::size_t n = PhysicsWorldAccess::ColliderCount();
  for (std::size_t i = 0; i < n; ++i) {
    Collider2D* c = PhysicsWorldAccess::ColliderAt(i);
    if (!Eligible(*c, layerMask) || !detail::ContainsPoint(PhysicsWorldAccess::ShapeNow(*c), point)) continue;
    Candidate k = Make(c);
    // Uses the same order as Overlapping, so the answer agrees with the front of OverlapPointAll.
    if (!best.collider || Before(k, best)) best = k;
  }
  return best.collider;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, uint32_t layerMask) {
  return Colliders(Overlapping("OverlapPointAll", point, 0, layerMask));
}

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, uint32_t layerMask) {
  auto found = Overlapping("OverlapCircle", center, radius, layerMask);
  // The list is sorted topmost first, so its front is the single answer; nullptr covers both no
  // overlap and rejected input.
  return found.empty() ? nullptr : found.front().collider;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask) {
  return Colliders(Overlapping("OverlapCircleAll", center, radius, layerMask));
}

std::size_t Physics2D::ColliderCount() {
  // Counts the list that the queries walk, before layer, trigger and participation filters.
  return PhysicsWorldAccess::ColliderCount();
}
std::size_t Physics2D::OverlappingPairCount() {
  return PhysicsWorldAccess::PairCount();
}

}  // namespace platform
