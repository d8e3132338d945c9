#include "platform/core/process_state.h"

#include <vector>

namespace platform {
namespace {
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

bool ProcessState::OnReset(std::function<void()> reset) {
  Resets().push_back(std::move(reset));
  return true;
}

void ProcessState::Reset() {
  // Copy: a reset may register further resets (a lazily created static), which run from the next Reset on.
  auto resets = Resets();
  for (auto it = resets.rbegin(); it != resets.rend(); ++it) (*it)();
}

}  // namespace platform
