/*
 * Dresses a shop entry's figures, wires its buttons and redraws its state from the shared game
 * record. Init stores the index that RefreshUI later uses for the marker and the ownership test,
 * so Init comes first.
 */
#include "line/skin_target.h"

#include <string>

#include "framework/game_tool.h"
#include "line/mgr.h"

PLATFORM_REGISTER_COMPONENT(Zel_SkinTarget);

void Zel_SkinTarget::Init(int32_t index, std::function<void()> use, std::function<void()> buy) {
  _index = index;
  const std::string skin = "0" + std::to_string(index + 1);
  for (auto* anim : {Anim.Get(), AnimFemale.Get()})
    if (anim) YX::GameTool::SetRigSkin(anim, skin);
  if (auto* b = Buy.Get())
    b->onClick.AddListener(this, [buy = std::move(buy)] {
      if (buy) buy();
    });
  if (auto* b = Use.Get())
    b->onClick.AddListener(this, [use = std::move(use)] {
      if (use) use();
    });
}

void Zel_SkinTarget::RefreshUI(int32_t price) {
  const Zel_GameInfo& info = Zel_Mgr::Instance()->Info;
  if (auto* text = TargetText.Get()) text->text = std::to_string(price);
  if (auto* used = Used.Get()) used->SetActive(_index == info.SkinIndex);
  // An index outside the recorded counts reads as not owned. With a price of 3, a count of 2 hides
  // the use button and 3 shows it.
  const bool owned = _index >= 0 && _index < static_cast<int32_t>(info.SkinTargetCount.size()) &&
                     info.SkinTargetCount[static_cast<std::size_t>(_index)] >= price;
  if (auto* use = Use.Get()) use->GetObject()->SetActive(owned);
}
