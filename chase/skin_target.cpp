/*
 * Dresses a shop entry's preview, passes its button clicks to the given callbacks and redraws
 * price and ownership. Init must come before RefreshUI, which reads the _index it sets.
 */
#include "chase/skin_target.h"

#include <string>

#include "chase/mgr.h"
#include "framework/game_tool.h"

PLATFORM_REGISTER_COMPONENT(Vok_SkinTarget);

void Vok_SkinTarget::Init(int32_t index, std::function<void()> use, std::function<void()> buy) {
  _index = index;
  if (auto* anim = Anim.Get()) YX::GameTool::SetRigSkin(anim, "0" + std::to_string(index + 1));
  if (auto* b = Buy.Get())
    b->onClick.AddListener(this, [buy = std::move(buy)] {
      if (buy) buy();
    });
  if (auto* b = Use.Get())
    b->onClick.AddListener(this, [use = std::move(use)] {
      if (use) use();
    });
}

void Vok_SkinTarget::RefreshUI(int32_t price) {
  const Vok_GameInfo& info = Vok_Mgr::Instance()->Info;
  if (auto* text = TargetText.Get()) text->text = std::to_string(price);
  if (auto* used = Used.Get()) used->SetActive(_index == info.SkinIndex);
  // An index outside the saved list counts as not owned and is ruled out before the read; at price
  // 300, a saved 299 hides the use button and 300 shows it.
  const bool owned = _index >= 0 && _index < static_cast<int32_t>(info.SkinTargetCount.size()) &&
                     info.SkinTargetCount[static_cast<std::size_t>(_index)] >= price;
  if (auto* use = Use.Get()) use->GetObject()->SetActive(owned);
}
