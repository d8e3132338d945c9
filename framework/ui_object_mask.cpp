/*
 * Keeps a shared list of the hit testers of masked canvases: Awake adds the one found beside the
 * mask, OnDestroy takes it out again, and a process-state reset empties the list.
 */
#include "framework/ui_object_mask.h"

#include <algorithm>

#include "platform/core/debug.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"

namespace YX {

PLATFORM_REGISTER_COMPONENT(UIObjectMask);

std::vector<platform::Ref<platform::ui::GraphicRaycaster>> UIObjectMask::HitTesters;

namespace {
const bool kReset = platform::ProcessState::OnReset([] { UIObjectMask::HitTesters.clear(); });
}

void UIObjectMask::Awake() {
  auto* tester = GetComponent<platform::ui::GraphicRaycaster>();
  if (!tester) {
    platform::Debug::LogWarning("UIObjectMask on " + GetObject()->Path() +
                                " has no GraphicRaycaster beside it; add one to the canvas so touches on it count");
    return;
  }
  _hitTester = tester;
  // Two masks on one object find the same tester, so the list is searched first to keep it there
  // once.
  if (std::find(HitTesters.begin(), HitTesters.end(), _hitTester) == HitTesters.end()) HitTesters.push_back(_hitTester);
}

void UIObjectMask::OnDestroy() {
  // Dead entries of other canvases go too, so the list never grows across scene loads.
  std::erase_if(HitTesters, [this](const auto& tester) { return tester == _hitTester || !tester; });
}

}  // namespace YX
