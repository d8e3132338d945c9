// Coroutine frames of routines. Delays, waits and retries start routines all through a session, in frames where
// nothing else allocates; a routine's frame comes from the frames of ended routines of the same size class, so
// once a routine of a size has ended, the next one of that size allocates nothing. Each thread keeps its own store
// (routines run on the main thread; a frame made elsewhere simply joins the store of the thread that frees it).
// Under AddressSanitizer frames are not reused, so a use of an ended routine's frame is still caught.
#include <cstddef>
#include <cstdint>
#include <new>

#include "platform/core/routine.h"

namespace platform {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kReuseFrames = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kReuseFrames = false;
#else
constexpr bool kReuseFrames = true;
#endif
#else
constexpr bool kReuseFrames = true;
#endif

constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 64;    // frames up to 4 KiB are kept
constexpr uint32_t kKeptPerClass = 64;  // at most this many idle frames of one class

struct IdleFrame {
  IdleFrame* next;
};

struct FrameClass {
  IdleFrame* idle = nullptr;
  uint32_t count = 0;
};

// Reachable until the thread ends, so leak checkers see the idle frames as held.
thread_local FrameClass t_classes[kClasses];

std::size_t ClassOf(std::size_t size) {
  return (size + kClassBytes - 1) / kClassBytes;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (!kReuseFrames || c >= kClasses) return ::operator new(size);
  FrameClass& fc = t_classes[c];
  if (IdleFrame* f = fc.idle) {
    fc.idle = f->next;
    --fc.count;
    return f;
  }
  return ::operator new(c* kClassBytes);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  const std::size_t c = ClassOf(size);
  if (!kReuseFrames || c >= kClasses) {
    ::operator delete(frame);
    return;
  }
  FrameClass& fc = t_classes[c];
  if (fc.count >= kKeptPerClass) {
    ::operator delete(frame);
    return;
  }
  fc.idle = new (frame) IdleFrame{fc.idle};
  ++fc.count;
}

}  // namespace platform
