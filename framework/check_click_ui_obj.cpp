#include "framework/check_click_ui_obj.h"

#include <vector>

#include "platform/input/input.h"
#include "platform/input/pointer_events.h"
#include "platform/ui/graphic.h"
#include "framework/ui_object_mask.h"

namespace YX {

bool CheckClickUIObj::CheckGuiRaycastObjects() {
  platform::PointerEventData eventData;
  eventData.position = platform::Input::mousePosition().XY();
  eventData.pressPosition = eventData.position;
  // Kept between calls: asked every frame by world input, it allocates nothing once grown.
  static std::vector<platform::ui::Graphic*> results;
  for (const auto& tester : UIObjectMask::HitTesters) {
    const platform::ui::GraphicRaycaster* live = tester.Get();
    if (!live) continue;
    results.clear();
    live->RaycastAll(eventData.position, results);
    if (!results.empty()) return true;
  }
  return false;
}

}  // namespace YX
