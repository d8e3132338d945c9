// Physics2D: ray, circle-cast and overlap queries on the 2D colliders, and the world settings. Queries read every
// collider that takes part (enabled, active in the hierarchy, not on a body that is off) under the current
// transforms, filtered by the layer mask (bit n = layer n; see Layers::GetMask) and, for triggers, by
// queriesHitTriggers. The contact step that calls OnTriggerEnter2D runs once a frame in the engine's physics
// phase (see Rigidbody2D and Collider2D). Main thread only.
//
// Order of results: casts by distance; ties (several colliders at the same distance, such as every one that
// contains the origin) go to the lower world z first (nearer the camera, which looks along +z), then to the
// collider enabled most recently (later content is drawn on top). Overlap queries use the same z-then-recent
// rule. A circle cast that starts overlapping several colliders puts the one nearest to its origin first.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"

namespace platform {

struct RaycastHit2D {
  // The collider hit; reads as null when there was no hit, or once the collider has been destroyed (a hit can
  // be kept across frames).
  Ref<Collider2D> collider;
  // Where the ray (or the swept circle) touches the collider; the origin when it starts inside.
  Vec2 point;
  // Surface normal at `point`, out of the collider; the reverse of the direction when starting inside (zero for
  // a point test).
  Vec2 normal;
  // Centre of the swept circle at the hit (equals `point` for a ray).
  Vec2 centroid;
  // Along the normalised direction, in world units; 0 when starting inside.
  float distance = 0;
  // distance / the query's distance; 0 for an unbounded query.
  float fraction = 0;
  explicit operator bool() const { return collider.Get() != nullptr; }
};

class Physics2D {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr uint32_t kAllLayers = ~0u;

  // Whether queries report trigger colliders (default true, as mainstream engines do).
  static bool queriesHitTriggers;
  // Acceleration for Dynamic bodies, scaled by each body's gravityScale (which defaults to 0).
  static Vec2 gravity;

  // The first collider along the ray from `origin` in `direction` (any length; normalised here) within
  // `distance`. A ray that starts inside a collider reports it at distance 0 with point = origin; a zero
  // direction is a point test at `origin`. Bad numbers (NaN, negative distance) log and report no hit.
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kInfinity, uint32_t layerMask = kAllLayers);
  // Every collider along the ray, nearest first.
  static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                              uint32_t layerMask = kAllLayers);
  // The first collider touched by a circle of `radius` swept from `origin`; one it overlaps at the start is
  // reported at distance 0 (the nearest such first). A zero direction is an overlap test of the circle.
  static RaycastHit2D CircleCast(Vec2 origin, float radius, Vec2 direction, float distance = kInfinity,
                                 uint32_t layerMask = kAllLayers);
  // Every collider the swept circle touches, nearest first.
  static std::vector<RaycastHit2D> CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance = kInfinity,
                                                 uint32_t layerMask = kAllLayers);
  // The topmost collider containing `point` (lowest z, then most recently enabled), or nullptr.
  static Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = kAllLayers);
  // Every collider containing `point`, topmost first.
  static std::vector<Collider2D*> OverlapPointAll(Vec2 point, uint32_t layerMask = kAllLayers);
  // The topmost collider that shares any point with the circle, or nullptr.
  static Collider2D* OverlapCircle(Vec2 center, float radius, uint32_t layerMask = kAllLayers);
  static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask = kAllLayers);

  // Counts, for tests and benchmarks: colliders in the world, and pairs overlapping after the last step.
  static std::size_t ColliderCount();
  static std::size_t OverlappingPairCount();
};

}  // namespace platform
