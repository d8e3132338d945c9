// Counts the app's heap allocations for the frame statistics by replacing the global operator new (and the
// matching deletes, so every block goes back to the allocator it came from). One relaxed atomic add a call.
#include <atomic>
#include <cstdlib>
#include <new>

#include "app/frame_report.h"

// g++ 12 flags free() of memory from a replaced operator new as mismatched; the pairing here is deliberate.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<std::size_t> g_allocations{0};

void* Allocate(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

namespace app {
std::size_t HeapAllocations() {
  return g_allocations.load(std::memory_order_relaxed);
}
}  // namespace app

void* operator new(std::size_t n) {
  return Allocate(n);
}
void* operator new[](std::size_t n) {
  return Allocate(n);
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
