// UIObjectMask: put on a UI canvas that carries a hit tester (GraphicRaycaster) to make that canvas count for
// CheckClickUIObj ("is the pointer over any UI element?"). The list follows the masks' lifetimes.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/graphic_raycaster.h"

namespace YX {

class UIObjectMask : public platform::Component {
 public:
  // The hit testers of every canvas that carries a UIObjectMask, each once. Entries may read as null once their
  // canvas is gone; readers skip them.
  static std::vector<platform::Ref<platform::ui::GraphicRaycaster>> HitTesters;

  void Awake() override;
  void OnDestroy() override;

 private:
  platform::Ref<platform::ui::GraphicRaycaster> _hitTester;
};

}  // namespace YX
