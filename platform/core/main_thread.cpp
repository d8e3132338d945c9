/*
 * Collects callbacks from any thread under a mutex and runs them in posting order when Drain is
 * called.
 */
#include "platform/core/main_thread.h"

#include <mutex>
#include <vector>

#include "platform/core/process_state.h"

namespace platform {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_pending;
std::vector<std::function<void()>> g_running;  // kept between drains so an idle frame allocates nothing
const bool kReset = ProcessState::OnReset([] { MainThreadQueue::Clear(); });
}  // namespace

void MainThreadQueue::Post(std::function<void()> fn) {
  std::lock_guard lock(g_mutex);
  g_pending.push_back(std::move(fn));
}

int MainThreadQueue::Drain() {
  {
    std::lock_guard lock(g_mutex);
    if (g_pending.empty()) return 0;
    // Callbacks run after the lock is released, so one may call Post without deadlock; what it
    // posts waits for the next Drain.
    g_running.swap(g_pending);
  }
  int n = 0;
  for (auto& fn : g_running) {
    if (fn) fn();
    ++n;
  }
  g_running.clear();
  return n;
}

void MainThreadQueue::Clear() {
  std::lock_guard lock(g_mutex);
  g_pending.clear();
}

}  // namespace platform
