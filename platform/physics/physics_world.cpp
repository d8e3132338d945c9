// The physics world and its step.
//
// Index: [SECTION] state · [SECTION] registry · [SECTION] step: bodies · [SECTION] step: pairs
//        · [SECTION] step: contacts
//
// Contacts are found from scratch every step: every pair whose shapes overlap now is listed under a key made of
// the two colliders' registration serials, and the pairs not listed in the previous step are the new overlaps.
// Candidate pairs come from a sweep on x for a few colliders and from a uniform grid for many; either way the
// pairs are sorted by key before use, so which one ran never changes the events or their order.
// A collider gets a new serial each time it is enabled, so disabling one ends its overlaps without an event and
// re-enabling it while it overlaps counts as a new overlap. Hooks run only after every pair is known, and each
// hook call is preceded by a check that both colliders are still in the world under the serials of the pair.
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/core/time.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigidbody_2d.h"

namespace platform {

// Every physics component registers here, in the file any use of physics links, so templates can name them.
PLATFORM_REGISTER_COMPONENT(CircleCollider2D);
PLATFORM_REGISTER_COMPONENT(BoxCollider2D);
PLATFORM_REGISTER_COMPONENT(PolygonCollider2D);
PLATFORM_REGISTER_COMPONENT(Rigidbody2D);

namespace detail {
namespace {

// [SECTION] state

struct Proxy {
  Collider2D* collider = nullptr;
  Handle handle;  // the collider's
  uint32_t serial = 0;
  const WorldShape* shape = nullptr;  // the collider's own, set by each step (valid until the contacts phase)
  // The body that carries the collider, found again whenever a body came or went or any object changed parent.
  const Rigidbody2D* body = nullptr;
  uint64_t bodyStamp = ~uint64_t{0};
};

struct Pair {
  uint64_t key;
  uint32_t a, b;  // proxy indices, a with the lower serial
};

constexpr uint8_t kTrigger = 1, kMoving = 2, kCircle = 4;

// A box with what the pair test needs of its proxy, so that test reads the entries alone: for two circles it
// runs the exact test here, and only other shapes look up their proxies. A proxy out of this step has its entry's
// minX at +inf (and is skipped by both broad phases).
struct SweepEntry {
  float minX, maxX, minY, maxY;
  const Rigidbody2D* body;
  uint32_t proxy;
  uint32_t serial;
  Vec2 center;  // circles
  float radius;
  uint8_t flags;
};

struct Cell {
  int32_t x, y;  // x is INT32_MIN for a box too large to file in a cell
};

struct Enter {
  Handle a, b;
  uint32_t serialA, serialB;
  Collider2D* colliderA;  // read only while no collider has left the world since the enters were listed
  Collider2D* colliderB;
};

struct World {
  std::vector<Proxy> proxies;
  std::vector<Rigidbody2D*> bodies;
  // Filled by each step, one per proxy, written in one pass with everything the broad phases read.
  std::vector<SweepEntry> entries;
  std::size_t activeCount = 0;
  double extent = 0;            // the sum of the active boxes' larger sides
  std::vector<uint32_t> order;  // proxy indices by left edge, kept between steps (nearly sorted next time)
  bool orderDirty = true;
  std::vector<SweepEntry> sweep;    // the active entries, in sweep order or (for the grid) in proxy order
  std::vector<Cell> cellOf;         // per box of the grid
  std::vector<uint32_t> cellStart;  // where each grid cell's boxes begin in `filed`
  std::vector<uint32_t> cellFill;
  std::vector<SweepEntry> filed;  // the boxes filed in cells, grouped by cell (a copy, read in a line)
  std::vector<uint32_t> large;
  // The pairs of this step are the first pairCount entries; the list only grows, so filing a pair is a store.
  std::vector<Pair> pairs;
  std::size_t pairCount = 0;
  std::vector<Pair> pairsScratch;
  std::vector<uint64_t> previous;  // sorted keys of the pairs that overlapped at the last step
  std::vector<Enter> enters;
  // Counts colliders leaving the world. While it reads as it did when the enters were listed, every collider of
  // an enter is still in the world under the same serial (leaving is the only way to lose one's place or serial).
  uint64_t removals = 0;
  uint64_t removalsAtEnters = 0;
  uint32_t nextSerial = 0;
  uint64_t bodyChanges = 0;
  uint32_t epoch = 1;
  bool installed = false;
};

World& W() {
  static World world;
  return world;
}

const bool kReset = ProcessState::OnReset([] {
  // The engine drops its systems and objects in its own reset; whichever runs first, nothing here is touched
  // again through the old lists (components of the old world see a different epoch).
  World& w = W();
  const uint32_t epoch = w.epoch + 1;
  w = World();
  w.epoch = epoch;
  Physics2D::queriesHitTriggers = true;
  Physics2D::gravity = {0, -9.81f};
});

void EnsureInstalled() {
  World& w = W();
  if (w.installed) return;
  w.installed = true;
  Engine::AddSystem(FramePhase::Physics, [] { PhysicsWorldAccess::Step(Time::deltaTime); });
}

uint64_t PairKey(uint32_t lo, uint32_t hi) {
  return (uint64_t{lo} << 32) | hi;
}

bool IsBody(const Component* c) {
  return c->TypeName() == TypeNameOf<Rigidbody2D>();
}

}  // namespace

// [SECTION] registry

void PhysicsWorldAccess::AddCollider(Collider2D& c) {
  World& w = W();
  if (c._proxy != Collider2D::kNoProxy && c._worldEpoch == w.epoch) return;
  c._proxy = static_cast<uint32_t>(w.proxies.size());
  c._serial = ++w.nextSerial;
  c._worldEpoch = w.epoch;
  Proxy p;
  p.collider = &c;
  p.handle = c.GetHandle();
  p.serial = c._serial;
  w.proxies.push_back(p);
  w.orderDirty = true;
  EnsureInstalled();
}

void PhysicsWorldAccess::RemoveCollider(Collider2D& c) {
  World& w = W();
  if (c._proxy == Collider2D::kNoProxy || c._worldEpoch != w.epoch) {
    c._proxy = Collider2D::kNoProxy;
    return;
  }
  const uint32_t i = c._proxy;
  if (i + 1 != w.proxies.size()) {
    w.proxies[i] = w.proxies.back();
    w.proxies[i].collider->_proxy = i;
  }
  w.proxies.pop_back();
  c._proxy = Collider2D::kNoProxy;
  w.orderDirty = true;
  ++w.removals;
}

void PhysicsWorldAccess::AddBody(Rigidbody2D& b) {
  World& w = W();
  if (b._slot != Rigidbody2D::kNoSlot && b._worldEpoch == w.epoch) return;
  b._slot = static_cast<uint32_t>(w.bodies.size());
  b._worldEpoch = w.epoch;
  w.bodies.push_back(&b);
  EnsureInstalled();
}

void PhysicsWorldAccess::BodiesChanged() {
  ++W().bodyChanges;
}

void PhysicsWorldAccess::RemoveBody(Rigidbody2D& b) {
  World& w = W();
  if (b._slot == Rigidbody2D::kNoSlot || b._worldEpoch != w.epoch) {
    b._slot = Rigidbody2D::kNoSlot;
    return;
  }
  const uint32_t i = b._slot;
  if (i + 1 != w.bodies.size()) {
    w.bodies[i] = w.bodies.back();
    w.bodies[i]->_slot = i;
  }
  w.bodies.pop_back();
  b._slot = Rigidbody2D::kNoSlot;
}

std::size_t PhysicsWorldAccess::ColliderCount() {
  return W().proxies.size();
}
Collider2D* PhysicsWorldAccess::ColliderAt(std::size_t i) {
  return W().proxies[i].collider;
}
std::size_t PhysicsWorldAccess::PairCount() {
  return W().previous.size();
}

Rigidbody2D* PhysicsWorldAccess::FindBody(const Collider2D& c) {
  // By type name rather than dynamic_cast: this runs for every collider every step, and Rigidbody2D is final.
  for (const Object* o = c.GetObject(); o; o = o->Parent()) {
    const int n = o->ComponentCount();
    for (int i = 0; i < n; ++i)
      if (Component* comp = o->ComponentAt(i); comp && IsBody(comp)) return static_cast<Rigidbody2D*>(comp);
  }
  return nullptr;
}

bool PhysicsWorldAccess::TakesPart(const Collider2D& c) {
  if (c._proxy == Collider2D::kNoProxy || c._worldEpoch != W().epoch) return false;
  const Rigidbody2D* body = FindBody(c);
  return !body || body->IsSimulating();
}

// [SECTION] step: bodies

void PhysicsWorldAccess::MoveBodies(float dt) {
  World& w = W();
  for (Rigidbody2D* b : w.bodies) {
    if (!b->simulated) continue;
    Object* o = b->GetObject();
    if (b->bodyType == RigidbodyType2D::Static) {
      b->_hasMoveTarget = false;
      continue;
    }
    if (b->_hasMoveTarget) {
      b->_hasMoveTarget = false;
      const Vec3 p = o->Position();
      o->SetPosition({b->_moveTarget.x, b->_moveTarget.y, p.z});
      continue;
    }
    if (b->bodyType == RigidbodyType2D::Dynamic) b->velocity += Physics2D::gravity * (b->gravityScale * dt);
    if (!std::isfinite(b->velocity.x) || !std::isfinite(b->velocity.y)) {
      Debug::LogError("Rigidbody2D on '" + o->Name() + "': velocity is not a finite number; set to zero");
      b->velocity = {};
      continue;
    }
    if (b->velocity == Vec2{}) continue;
    o->SetPosition(o->Position() + Vec3(b->velocity * dt));
  }
}

namespace {

// [SECTION] step: pairs

void Gather() {
  World& w = W();
  const std::size_t n = w.proxies.size();
  w.entries.resize(n);
  std::size_t active = 0;
  double extent = 0;
  // Both counts only grow, so their sum changes whenever either does.
  const uint64_t stamp = Object::ParentChanges() + w.bodyChanges;
  for (uint32_t i = 0; i < n; ++i) {
    Proxy& p = w.proxies[i];
    SweepEntry& e = w.entries[i];
    const Collider2D& c = *p.collider;
    if (p.bodyStamp != stamp) {
      p.body = PhysicsWorldAccess::FindBody(c);
      p.bodyStamp = stamp;
    }
    const Rigidbody2D* body = p.body;
    const WorldShape* shape = nullptr;
    if (!body || body->IsSimulating()) {
      shape = &PhysicsWorldAccess::ShapeNow(c);
      if (shape->kind == WorldShape::Kind::Empty) shape = nullptr;
    }
    p.shape = shape;
    if (!shape) {
      e.minX = INFINITY;
      continue;
    }
    const bool moving = body && body->bodyType != RigidbodyType2D::Static;
    const Bounds2D& b = shape->bounds;
    // Field by field: a braced copy is built on the stack and read back in wider pieces than it was written.
    e.minX = b.min.x;
    e.maxX = b.max.x;
    e.minY = b.min.y;
    e.maxY = b.max.y;
    e.body = body;
    e.proxy = i;
    e.serial = p.serial;
    e.center = shape->center;
    e.radius = shape->radius;
    e.flags = static_cast<uint8_t>((c.isTrigger ? kTrigger : 0) | (moving ? kMoving : 0) |
                                   (shape->kind == WorldShape::Kind::Circle ? kCircle : 0));
    ++active;
    const float size = std::max(e.maxX - e.minX, e.maxY - e.minY);
    if (std::isfinite(size)) extent += size;
  }
  w.activeCount = active;
  w.extent = extent;
}

void SortOrder(World& w) {
  auto less = [&w](uint32_t a, uint32_t b) { return w.entries[a].minX < w.entries[b].minX; };
  if (w.orderDirty) {
    w.order.resize(w.proxies.size());
    for (uint32_t i = 0; i < w.order.size(); ++i) w.order[i] = i;
    std::sort(w.order.begin(), w.order.end(), less);
    w.orderDirty = false;
    return;
  }
  // Things move a little per step, so last step's order is nearly sorted and insertion sort is close to linear.
  for (std::size_t i = 1; i < w.order.size(); ++i) {
    const uint32_t v = w.order[i];
    std::size_t j = i;
    for (; j > 0 && less(v, w.order[j - 1]); --j) w.order[j] = w.order[j - 1];
    w.order[j] = v;
  }
}

// A pair reports contacts when at least one is a trigger and at least one moves with a body (two colliders that
// never move never start to overlap), and they are not parts of the same body.
// `flags` is both entries' flags together. Without branches, as it sits in the pair test.
bool MayReport(unsigned flags, const Rigidbody2D* a, const Rigidbody2D* b) {
  return static_cast<unsigned>((flags & kTrigger) != 0) & static_cast<unsigned>((flags & kMoving) != 0) &
         ~(static_cast<unsigned>(a != nullptr) & static_cast<unsigned>(a == b)) & 1u;
}

// Where a broad phase files its pairs: a cursor into the world's list, kept in locals while the phase runs so that
// storing a pair is never taken to change it, and handed back when the phase ends.
struct PairOut {
  Pair* data;
  std::size_t count, capacity;
};

PairOut OpenPairs(World& w) {
  return {w.pairs.data(), w.pairCount, w.pairs.size()};
}
void ClosePairs(World& w, const PairOut& out) {
  w.pairCount = out.count;
}
[[gnu::noinline]] PairOut GrowPairs(World& w, std::size_t count) {
  w.pairs.resize(std::max<std::size_t>(256, 2 * w.pairs.size()));
  return {w.pairs.data(), count, w.pairs.size()};
}

// Whether two boxes meet, or two circles touch, is hard to guess, and a wrong guess costs more than making every
// test: for two circles the test has no branch, and the pair is written in any case and counted only when the
// shapes overlap (the bounds are finite, so the box test is the negation of any edge lying outside).
[[gnu::always_inline]] inline void TestPair(World& w, PairOut& out, const SweepEntry& a, const SweepEntry& b) {
  const unsigned f = a.flags | b.flags;
  unsigned hit = static_cast<unsigned>(b.minX <= a.maxX) & static_cast<unsigned>(a.minX <= b.maxX) &
                 static_cast<unsigned>(b.minY <= a.maxY) & static_cast<unsigned>(a.minY <= b.maxY) &
                 static_cast<unsigned>(MayReport(f, a.body, b.body));
  if (a.flags & b.flags & kCircle) {
    // The same test as Overlaps for two circles whose boxes meet, on the copies.
    const float r = a.radius + b.radius;
    hit &= static_cast<unsigned>((a.center - b.center).SqrLength() <= r * r);
  } else if (hit) {
    hit = Overlaps(*w.proxies[a.proxy].shape, *w.proxies[b.proxy].shape) ? 1u : 0u;
  }
  if (out.count == out.capacity) out = GrowPairs(w, out.count);
  const bool aFirst = a.serial < b.serial;
  Pair& p = out.data[out.count];
  p.key = aFirst ? PairKey(a.serial, b.serial) : PairKey(b.serial, a.serial);
  p.a = aFirst ? a.proxy : b.proxy;
  p.b = aFirst ? b.proxy : a.proxy;
  out.count += hit;
}

// Below this many boxes the sweep on x alone is cheapest; above it, at a steady density, a strip of the sweep
// holds ever more boxes, so a grid takes over.
constexpr std::size_t kGridFrom = 96;
constexpr double kCellLimit = 1 << 29;

void SweepPairs(World& w) {
  // The sweep reads a packed copy of the boxes in sweep order, so its inner loop walks memory in a line.
  SortOrder(w);
  w.sweep.clear();
  for (uint32_t i : w.order) {
    if (!w.proxies[i].shape) break;  // the rest are out of this step too (their key is +inf)
    w.sweep.push_back(w.entries[i]);
  }
  const std::size_t n = w.sweep.size();
  PairOut out = OpenPairs(w);
  for (std::size_t ii = 0; ii < n; ++ii) {
    const SweepEntry& a = w.sweep[ii];
    for (std::size_t jj = ii + 1; jj < n; ++jj) {
      const SweepEntry& b = w.sweep[jj];
      if (b.minX > a.maxX) break;
      TestPair(w, out, a, b);
    }
  }
  ClosePairs(w, out);
}

// A uniform grid whose cells are as large as the ordinary boxes, each box filed in the cell of its lower-left
// corner: two ordinary boxes that touch then lie in the same or in neighbouring cells, and each pair of
// neighbouring cells is visited once (the cell itself, then right, up-left, up and up-right). Boxes larger than
// a cell (walls) are tested against every box instead. False, with nothing found, when the boxes are spread so
// thinly that the grid would be mostly empty: the caller sweeps then.
bool GridPairs(World& w) {
  const std::size_t n = w.activeCount;
  if (n < kGridFrom) return false;
  // The boxes: the entries themselves when every proxy takes part, else a copy of those that do.
  const SweepEntry* boxes = w.entries.data();
  if (n != w.entries.size()) {
    w.sweep.clear();
    for (std::size_t i = 0; i < w.entries.size(); ++i)
      if (w.proxies[i].shape) w.sweep.push_back(w.entries[i]);
    boxes = w.sweep.data();
  }
  const double mean = w.extent / static_cast<double>(n);
  // The cell holds every box up to twice the mean size; a few walls do not stretch it.
  double cell = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const SweepEntry& e = boxes[k];
    const double size = std::max(e.maxX - e.minX, e.maxY - e.minY);
    if (size <= 2 * mean) cell = std::max(cell, size);
  }
  if (!(cell > 1e-6) || !std::isfinite(cell)) return false;
  cell *= 1.001;  // a margin, so rounding never puts two touching boxes two cells apart
  const double inv = 1 / cell;

  w.cellOf.resize(n);
  w.large.clear();
  int64_t gx0 = INT64_MAX, gy0 = INT64_MAX, gx1 = INT64_MIN, gy1 = INT64_MIN;
  for (std::size_t k = 0; k < n; ++k) {
    const SweepEntry& e = boxes[k];
    const double x = std::floor(e.minX * inv), y = std::floor(e.minY * inv);
    const double size = std::max(e.maxX - e.minX, e.maxY - e.minY);
    if (!(size <= cell) || !(std::fabs(x) < kCellLimit) || !(std::fabs(y) < kCellLimit)) {
      w.large.push_back(static_cast<uint32_t>(k));
      w.cellOf[k] = {INT32_MIN, INT32_MIN};
      continue;
    }
    w.cellOf[k] = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
    gx0 = std::min<int64_t>(gx0, w.cellOf[k].x);
    gy0 = std::min<int64_t>(gy0, w.cellOf[k].y);
    gx1 = std::max<int64_t>(gx1, w.cellOf[k].x);
    gy1 = std::max<int64_t>(gy1, w.cellOf[k].y);
  }
  const std::size_t filed = n - w.large.size();
  const int64_t width = filed ? gx1 - gx0 + 1 : 0, height = filed ? gy1 - gy0 + 1 : 0;
  if (width * height > 8 * static_cast<int64_t>(filed) + 64) return false;

  // Counting sort by cell; each cell lists its boxes in collider order.
  const auto index = [&](std::size_t k) {
    return static_cast<std::size_t>((w.cellOf[k].y - gy0) * width + (w.cellOf[k].x - gx0));
  };
  w.cellStart.assign(static_cast<std::size_t>(width * height) + 1, 0);
  for (std::size_t k = 0; k < n; ++k)
    if (w.cellOf[k].x != INT32_MIN) ++w.cellStart[index(k) + 1];
  for (std::size_t c = 1; c < w.cellStart.size(); ++c) w.cellStart[c] += w.cellStart[c - 1];
  w.filed.resize(filed);
  w.cellFill.assign(w.cellStart.begin(), w.cellStart.end() - 1);
  for (std::size_t k = 0; k < n; ++k)
    if (w.cellOf[k].x != INT32_MIN) w.filed[w.cellFill[index(k)]++] = boxes[k];

  // The boxes after each one in its own cell and those of the cell to the right lie together in `filed`, and so
  // do those of the three cells above (up-left, up, up-right): two ranges a cell.
  const uint32_t* start = w.cellStart.data();
  const SweepEntry* boxesFiled = w.filed.data();
  PairOut out = OpenPairs(w);
  for (int64_t cy = 0; cy < height; ++cy)
    for (int64_t cx = 0; cx < width; ++cx) {
      const std::size_t c = static_cast<std::size_t>(cy * width + cx);
      const uint32_t first = start[c], last = start[c + 1];
      if (first == last) continue;
      const uint32_t rightEnd = cx + 1 < width ? start[c + 2] : last;
      uint32_t upFrom = 0, upTo = 0;
      if (cy + 1 < height) {
        const std::size_t up = c + static_cast<std::size_t>(width);
        upFrom = start[cx > 0 ? up - 1 : up];
        upTo = start[cx + 1 < width ? up + 2 : up + 1];
      }
      for (uint32_t i = first; i < last; ++i) {
        const SweepEntry& a = boxesFiled[i];
        for (uint32_t j = i + 1; j < rightEnd; ++j) TestPair(w, out, a, boxesFiled[j]);
        for (uint32_t j = upFrom; j < upTo; ++j) TestPair(w, out, a, boxesFiled[j]);
      }
    }

  // Large boxes against everything else (each pair of two large boxes once).
  for (std::size_t li = 0; li < w.large.size(); ++li) {
    const uint32_t l = w.large[li];
    for (const SweepEntry& e : w.filed) TestPair(w, out, boxes[l], e);
    for (std::size_t lj = li + 1; lj < w.large.size(); ++lj) TestPair(w, out, boxes[l], boxes[w.large[lj]]);
  }
  ClosePairs(w, out);
  return true;
}

// Pairs by key. A key is two serials, so only 2 x bit_width(last serial) of its bits can differ: a radix sort
// over those bits is linear and beats a comparison sort once there are some hundreds of pairs.
void SortPairs(World& w) {
  std::vector<Pair>& pairs = w.pairs;
  const std::size_t n = w.pairCount;
  if (n < 512) {
    std::sort(pairs.begin(), pairs.begin() + static_cast<std::ptrdiff_t>(n),
              [](const Pair& x, const Pair& y) { return x.key < y.key; });
    return;
  }
  const int bits = std::max(1, static_cast<int>(std::bit_width(w.nextSerial)));
  w.pairsScratch.resize(pairs.size());
  // As few passes as digits of up to 12 bits allow (one a word for up to 4,096 serials).
  constexpr int kMaxDigit = 12;
  const int passes = (bits + kMaxDigit - 1) / kMaxDigit;
  const int digit = (bits + passes - 1) / passes;
  const uint64_t mask = (uint64_t{1} << digit) - 1;
  static uint32_t count[1u << kMaxDigit];
  // The low serial sits in the high word: sort by the high serial's bits, then the low one's.
  for (int word = 0; word < 2; ++word)
    for (int shift = 0; shift < bits; shift += digit) {
      const int at = shift + (word ? 32 : 0);
      std::fill(count, count + mask + 1, 0u);
      for (std::size_t i = 0; i < n; ++i) ++count[(pairs[i].key >> at) & mask];
      uint32_t sum = 0;
      for (uint64_t d = 0; d <= mask; ++d) sum += std::exchange(count[d], sum);
      for (std::size_t i = 0; i < n; ++i) w.pairsScratch[count[(pairs[i].key >> at) & mask]++] = pairs[i];
      pairs.swap(w.pairsScratch);
    }
}

void FindPairs() {
  World& w = W();
  w.pairCount = 0;
  if (w.proxies.size() >= kGridFrom && GridPairs(w)) {
    w.orderDirty = true;  // the sweep's order was not kept up meanwhile
  } else {
    w.pairCount = 0;  // a grid that gave up found nothing, but say so
    SweepPairs(w);
  }
  SortPairs(w);
}

void FindEnters() {
  World& w = W();
  w.enters.clear();
  std::size_t k = 0;
  for (std::size_t i = 0; i < w.pairCount; ++i) {
    const Pair& p = w.pairs[i];
    while (k < w.previous.size() && w.previous[k] < p.key) ++k;
    if (k < w.previous.size() && w.previous[k] == p.key) continue;
    const Proxy& a = w.proxies[p.a];
    const Proxy& b = w.proxies[p.b];
    Enter& e = w.enters.emplace_back();
    e.a = a.handle;
    e.b = b.handle;
    e.serialA = a.serial;
    e.serialB = b.serial;
    e.colliderA = a.collider;
    e.colliderB = b.collider;
  }
  w.removalsAtEnters = w.removals;
  w.previous.resize(w.pairCount);
  for (std::size_t i = 0; i < w.pairCount; ++i) w.previous[i] = w.pairs[i].key;
}

// [SECTION] step: contacts

// The collider behind `h` if it is still in the world under the serial it had when the pair was found.
Collider2D* Still(Handle h, uint32_t serial) {
  auto* c = static_cast<Collider2D*>(static_cast<Component*>(Handles::Resolve(h)));
  return c && c->IsInWorld() && PhysicsWorldAccess::Serial(*c) == serial ? c : nullptr;
}

// One side of `e` if it is still in the world under the serial it had when the pair was found.
Collider2D* Side(const World& w, const Enter& e, bool a) {
  if (w.removals == w.removalsAtEnters) return a ? e.colliderA : e.colliderB;
  return a ? Still(e.a, e.serialA) : Still(e.b, e.serialB);
}

// Calls OnTriggerEnter2D(other) on every live component of self's object. False once either collider has left
// the world (a hook disabled, deactivated or destroyed it): the pair's remaining calls are dropped.
bool Deliver(const World& w, const Enter& e, bool selfIsA) {
  Collider2D* a = Side(w, e, true);
  Collider2D* b = Side(w, e, false);
  if (!a || !b) return false;
  Object* o = (selfIsA ? a : b)->GetObject();
  const Handle objectHandle = o->GetHandle();
  const int n = o->ComponentCount();  // components added by a hook wait for the next contact
  // What was checked holds until a hook runs; only then is it checked again.
  bool hookRan = false;
  for (int i = 0; i < n; ++i) {
    if (hookRan) {
      a = Side(w, e, true);
      b = Side(w, e, false);
      if (!a || !b || !Handles::Resolve(objectHandle)) return false;
      if (i >= o->ComponentCount()) break;
      hookRan = false;
    }
    Component* c = o->ComponentAt(i);
    if (c && ComponentHooks::Has(*c, kHookTriggerEnter) && c->IsActiveAndEnabled()) {
      c->OnTriggerEnter2D(selfIsA ? *b : *a);
      hookRan = true;
    }
  }
  return !hookRan || (Side(w, e, true) && Side(w, e, false));
}

void Dispatch() {
  World& w = W();
  // Hooks may enable colliders (growing `proxies`) but never reach `enters` itself; index, as the list is
  // only read here.
  for (std::size_t i = 0; i < w.enters.size(); ++i) {
    const Enter e = w.enters[i];
    if (Deliver(w, e, true)) Deliver(w, e, false);
  }
  w.enters.clear();
}

}  // namespace

void PhysicsWorldAccess::Step(float deltaSeconds) {
  // No game time passes while it is paused, so nothing moves and no contact begins.
  if (!(deltaSeconds > 0)) return;
  MoveBodies(deltaSeconds);
  Gather();
  FindPairs();
  FindEnters();
  Dispatch();
}

}  // namespace detail
}  // namespace platform
