/*
 * Turns queued key presses and releases into per-frame key state. QueueEvent stores events, and
 * KeyPhase applies them in order in the input phase, rebuilding the wentDown and wentUp lists
 * while held carries over between frames. The three getters just search these lists by name.
 */
#include "platform/input/keyboard.h"

#include <algorithm>
#include <vector>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/process_state.h"

namespace platform {
namespace {

struct KeyEvent {
  std::string name;
  bool down;
};

struct State {
  bool installed = false;
  std::vector<KeyEvent> pending;
  std::vector<std::string> held, wentDown, wentUp;
};

State& S() {
  static State s;
  return s;
}

const bool kReset = ProcessState::OnReset([] { S() = State(); });

bool Has(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// A key pressed and released within one frame ends up in both wentDown and wentUp, but not in
// held.
void KeyPhase() {
  State& s = S();
  s.wentDown.clear();
  s.wentUp.clear();
  for (KeyEvent& e : s.pending) {
    if (e.down) {
      // A press for a key already held is ignored, so wentDown reports only a real change.
      if (Has(s.held, e.name)) continue;
      s.held.push_back(e.name);
      // The name may be moved here because held already has its own copy.
      s.wentDown.push_back(std::move(e.name));
    } else {
      auto it = std::find(s.held.begin(), s.held.end(), e.name);
      if (it == s.held.end()) continue;  // a release whose press came before this process
      s.held.erase(it);
      s.wentUp.push_back(std::move(e.name));
    }
  }
  s.pending.clear();
}

}  // namespace

void Keyboard::EnsureInstalled() {
  State& s = S();
  if (s.installed) return;
  s.installed = true;
  Engine::AddSystem(FramePhase::Input, KeyPhase);
}

void Keyboard::QueueEvent(std::string_view keyName, bool down) {
  if (keyName.empty()) {
    Debug::LogError("Keyboard: a key event without a key name was dropped");
    return;
  }
  EnsureInstalled();
  S().pending.push_back({std::string(keyName), down});
}

bool Keyboard::GetKeyDown(std::string_view keyName) {
  return Has(S().wentDown, keyName);
}
bool Keyboard::GetKey(std::string_view keyName) {
  return Has(S().held, keyName);
}
bool Keyboard::GetKeyUp(std::string_view keyName) {
  return Has(S().wentUp, keyName);
}

}  // namespace platform
