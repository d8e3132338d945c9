#include "line/ingame_menu.h"

#include <string>

#include "line/mgr.h"

PLATFORM_REGISTER_COMPONENT(Zel_IngameMenu);

void Zel_IngameMenu::PoolAwake() {
  YX::ViewPage::PoolAwake();
  RefreshUI();
}

void Zel_IngameMenu::RefreshUI() {
  Zel_Mgr* mgr = Zel_Mgr::Instance();
  if (auto* text = LevelText.Get()) text->text = "Level " + std::to_string(mgr->GetLevel());
  const bool coins = mgr->Info.Coin >= kHintCoins;
  if (auto* badge = HintCoin.Get()) badge->SetActive(coins);
  if (auto* badge = HintAd.Get()) badge->SetActive(!coins);
}
