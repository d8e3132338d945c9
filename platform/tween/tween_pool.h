// Internal to platform/tween: the pool every tween lives in, shared by tween.cpp (creation, settings, control)
// and tween_player.cpp (moving tweens through time, the frame step). Not part of the engine API.
//
// Slots sit in fixed chunks that never move, so a reference to a slot stays valid while callbacks create more
// tweens. A killed slot gets a new generation at once (its handles go stale) but stays in `running` until the
// end of the frame's step, and only then is it cleared and reused: a callback never frees the function that is
// running it. Per slot, the data of the frame loop (Core) is apart from the callbacks (Extra), which the loop
// touches only when a flag says there is one.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/ref.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

namespace platform::tween_detail {

enum class Kind : uint8_t {
  Move,
  MoveLocal,
  MoveX,
  MoveY,
  LocalMoveX,
  LocalMoveY,
  Scale,
  Rotate,
  LocalRotate,
  Value,  // through Extra::get and Extra::set
  Timer,  // no value: a delay with callbacks
  Sequence,
};

enum Flag : uint16_t {
  kAlive = 1 << 0,
  kStarted = 1 << 1,    // start values read (sequences: the time line has begun)
  kCompleted = 1 << 2,  // a top-level tween that reached its end
  kPaused = 1 << 3,
  kNested = 1 << 4,  // played by the sequence in Core::parent
  kRealTime = 1 << 5,
  kRelative = 1 << 6,
  kAutoKill = 1 << 7,
  kHasOwner = 1 << 8,
  kHasOnUpdate = 1 << 9,
  kHasOnStepComplete = 1 << 10,
  kHasOnComplete = 1 << 11,
  kHasOnKill = 1 << 12,
};

constexpr int kMaxValues = 4;  // Color

struct Core {
  uint32_t generation = 1;  // never 0, so a default Tween never matches
  uint16_t flags = 0;
  Kind kind = Kind::Timer;
  Ease ease = Ease::OutQuad;
  LoopType loopType = LoopType::Restart;
  uint8_t values = 0;  // how many of from/to are used
  int32_t loops = 1;   // -1: endless
  Handle owner;
  // The alive tweens of one owner form a list in creation order (slot indices, 0 ends it), so the calls that ask
  // about one target never walk every running tween.
  uint32_t prevOfOwner = 0, nextOfOwner = 0;
  uint32_t parent = 0;  // the sequence that plays this one (with kNested)
  float duration = 0;   // one loop
  float delay = 0;
  double delayLeft = 0;
  int64_t frame = 0;     // the frame that created or restarted it: it first moves in the next one
  double position = 0;   // seconds played over all loops, delay not counted
  int64_t seqLoop = 0;   // sequences: the loop whose state the parts show now
  int64_t lastLoop = 0;  // plain tweens: the loop the frame step found last (a guess it checks)
  float from[kMaxValues] = {};
  float to[kMaxValues] = {};

  bool Has(uint16_t f) const { return (flags & f) != 0; }
  void Set(uint16_t f, bool on) { flags = on ? static_cast<uint16_t>(flags | f) : static_cast<uint16_t>(flags & ~f); }
};

// One part of a sequence's time line: a tween (index, generation) or a callback (fn).
struct SeqPart {
  double at = 0;    // seconds from the sequence's start (the tween's own delay included)
  double span = 0;  // the tween's length, all its loops
  uint32_t index = 0;
  uint32_t generation = 0;
  std::function<void()> fn;
};

struct Extra {
  std::function<void()> onComplete, onUpdate, onStepComplete, onKill;
  std::function<void(float*)> get;
  std::function<void(const float*)> set;
  std::vector<SeqPart> parts;  // sequences; never changes once the sequence has started
  double lastStart = 0;        // sequences: where Join puts the next part
};

constexpr uint32_t kChunkBits = 8;
constexpr uint32_t kChunkSize = 1u << kChunkBits;

struct Chunk {
  Core core[kChunkSize];
  Extra extra[kChunkSize];
};

// The first and last alive tween of an owner.
struct OwnerList {
  uint32_t first = 0, last = 0;
};

inline uint64_t OwnerKey(Handle h) {
  return (uint64_t{h.index} << 32) | h.generation;
}

constexpr std::size_t kSpareOwners = 64;

struct Pool {
  std::vector<std::unique_ptr<Chunk>> chunks;
  std::unordered_map<uint64_t, OwnerList> byOwner;  // owners with at least one alive tween
  // Entries of owners whose last tween ended, kept for the next owner so tweening one object after another
  // (a hint that loops, say) allocates nothing. At most kSpareOwners.
  std::vector<std::unordered_map<uint64_t, OwnerList>::node_type> spareOwners;
  std::vector<uint32_t> running;  // every slot in use, in creation order (parts of sequences too)
  std::vector<uint32_t> freeSlots;
  std::vector<uint32_t> scratch;  // Tweens::Kill collects its tweens here
  uint32_t next = 1;              // first slot never used; slot 0 is the null handle
  int alive = 0;
  int systemId = 0;  // the engine system that steps tweens; 0 until first use and after a process reset
};

// The pool, made on first use and dropped by ProcessState::Reset.
extern Pool* g_pool;
Pool& MakePool();
inline Pool& P() {
  return g_pool ? *g_pool : MakePool();
}
inline Core& C(uint32_t i) {
  return P().chunks[i >> kChunkBits]->core[i & (kChunkSize - 1)];
}
inline Extra& X(uint32_t i) {
  return P().chunks[i >> kChunkBits]->extra[i & (kChunkSize - 1)];
}
inline bool Alive(uint32_t i, uint32_t generation) {
  return i != 0 && i < P().next && C(i).generation == generation && C(i).Has(kAlive);
}
// All loops; infinity when endless; 0 for a zero-length tween, which ends on its first frame.
inline double Span(const Core& c) {
  if (c.duration <= 0) return 0;
  if (c.loops < 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(c.loops) * c.duration;
}
// The owner, or nullptr when it has been destroyed (or the tween has none: check kHasOwner).
inline Object* OwnerOf(const Core& c) {
  return static_cast<Object*>(Handles::Resolve(c.owner));
}

// The oldest alive tween owned by `owner` (follow Core::nextOfOwner), or 0.
uint32_t FirstOfOwner(Handle owner);
// Ends slot `i` (and the parts of a sequence): its handles go stale now, its memory is reused after the step.
void KillSlot(uint32_t i, bool runOnKill);
// Puts slot `i` at `t` seconds of its time line (0 to Span), setting its values and, unless `quiet`, running the
// callbacks passed on the way. `isEnd`: this is its last position (exact end values, completion).
void Goto(uint32_t i, double t, bool isEnd, bool quiet);
// Reads the values when the tween starts (relative end values are added here).
void Startup(uint32_t i, Object* owner);
// Back to the start (a sequence: every part before its start), silently; for Restart.
void Rewind(uint32_t i);
// Sets the tween's property from `values`.
void Apply(uint32_t i, Object* owner, const float* values);
// The frame's tween step (the engine system).
void Step();

}  // namespace platform::tween_detail
