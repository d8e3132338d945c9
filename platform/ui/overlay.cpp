/*
 * Holds one handle to the open overlay's owner; opening another replaces it, and an inactive owner
 * is hidden from callers but not forgotten.
 */
#include "platform/ui/overlay.h"

#include "platform/core/process_state.h"

namespace platform::ui {
namespace {
Ref<Component>& Open_() {
  static Ref<Component> open;
  return open;
}
const bool kReset = ProcessState::OnReset([] { Open_() = nullptr; });
}  // namespace

void Overlays::Open(Component* owner) {
  if (owner && dynamic_cast<UIOverlay*>(owner)) Open_() = owner;
}

void Overlays::Close(const Component* owner) {
  // A late close from a replaced owner leaves the newer overlay open.
  if (Open_().Get() == owner) Open_() = nullptr;
}

Component* Overlays::ActiveOwner() {
  Component* c = Open_().Get();
  return c && c->IsActiveAndEnabled() ? c : nullptr;
}

UIOverlay* Overlays::Active() {
  return dynamic_cast<UIOverlay*>(ActiveOwner());
}

}  // namespace platform::ui
