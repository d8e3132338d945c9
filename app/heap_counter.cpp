// Counts the app's heap allocations for the frame statistics by replacing every form of the global operator new
// and delete (plain, array, nothrow, aligned), so each block goes back to the allocator it came from, sanitizers
// included. One relaxed atomic add a call.
//
// A debugging aid rides on it: with PUZZLE_HEAP_TRACE=N in the environment, every recorded frame that makes
// between 1 and N allocations (8 when N is not a number) writes their call stacks to standard error as raw
// addresses (`addr2line -f -C -e puzzle` turns the +0x offsets into functions), so the source of a stray
// allocation in a quiet frame is found without a debugger. The stacks are kept in fixed storage while the frame
// runs and written only after it, so the trace does not disturb the figures of the frames it reports.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <unistd.h>

#include <execinfo.h>

#include "platform/backend/frame_stats.h"
#include "app/frame_report.h"

// g++ 12 flags free() of memory from a replaced operator new as mismatched; the pairing here is deliberate.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<std::size_t> g_allocations{0};

// The trace: main thread only, off unless asked for.
constexpr int kTraceDepth = 24;
constexpr int kTraceSlots = 64;
struct TracedAllocation {
  void* frames[kTraceDepth];
  int depth;
  std::size_t size;
};
bool g_tracing = false;
thread_local bool t_traceThread = false;
thread_local bool t_inTrace = false;
std::size_t g_traceLimit = 8;
TracedAllocation g_traced[kTraceSlots];
std::size_t g_tracedCount = 0;
unsigned long long g_traceFrame = 0;

void Trace(std::size_t n) noexcept {
  if (!g_tracing || !t_traceThread || t_inTrace) return;
  const std::size_t slot = g_tracedCount++;
  if (slot >= kTraceSlots) return;
  t_inTrace = true;
  TracedAllocation& t = g_traced[slot];
  t.depth = backtrace(t.frames, kTraceDepth);
  t.size = n;
  t_inTrace = false;
}

void OnFrame(bool ended, std::size_t allocations) {
  if (!ended) {
    g_tracedCount = 0;
    return;
  }
  ++g_traceFrame;
  if (allocations == 0 || allocations > g_traceLimit) return;
  t_inTrace = true;
  char line[96];
  const int len =
      std::snprintf(line, sizeof line, "heap trace: frame %llu, %zu allocation(s)\n", g_traceFrame, allocations);
  (void)!write(STDERR_FILENO, line, static_cast<std::size_t>(len));
  for (std::size_t i = 0; i < std::min<std::size_t>(g_tracedCount, kTraceSlots); ++i) {
    const int l = std::snprintf(line, sizeof line, "  allocation of %zu bytes:\n", g_traced[i].size);
    (void)!write(STDERR_FILENO, line, static_cast<std::size_t>(l));
    backtrace_symbols_fd(g_traced[i].frames, g_traced[i].depth, STDERR_FILENO);
  }
  t_inTrace = false;
}

void* Allocate(std::size_t n) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  Trace(n);
  return std::malloc(n ? n : 1);
}

void* AllocateAligned(std::size_t n, std::align_val_t align) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  Trace(n);
  const auto a = static_cast<std::size_t>(align);
  return std::aligned_alloc(a, (std::max<std::size_t>(n, 1) + a - 1) / a * a);
}

void* OrThrow(void* p) {
  if (!p) throw std::bad_alloc();
  return p;
}
}  // namespace

namespace app {
std::size_t HeapAllocations() {
  return g_allocations.load(std::memory_order_relaxed);
}

void StartHeapTraceIfAsked() {
  const char* v = std::getenv("PUZZLE_HEAP_TRACE");
  if (!v || !*v || g_tracing) return;
  const long limit = std::strtol(v, nullptr, 10);
  g_traceLimit = limit > 0 ? static_cast<std::size_t>(limit) : 8;
  // The first backtrace loads the unwinder, which allocates: do it before tracing starts.
  void* warm[2];
  backtrace(warm, 2);
  t_traceThread = true;
  g_tracing = true;
  platform::FrameStats::SetFrameObserver(&OnFrame);
}
}  // namespace app

void* operator new(std::size_t n) {
  return OrThrow(Allocate(n));
}
void* operator new[](std::size_t n) {
  return OrThrow(Allocate(n));
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return Allocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return Allocate(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
  return OrThrow(AllocateAligned(n, a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return OrThrow(AllocateAligned(n, a));
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return AllocateAligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return AllocateAligned(n, a);
}

void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
