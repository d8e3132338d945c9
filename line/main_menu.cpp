#include "line/main_menu.h"

#include <string>

#include "framework/music_util.h"
#include "framework/view_mgr.h"
#include "line/ingame_menu.h"
#include "line/mgr.h"

PLATFORM_REGISTER_COMPONENT(Zel_MainMenu);

void Zel_MainMenu::PoolAwake() {
  YX::ViewPage::PoolAwake();
  if (auto* b = PlayBtn.Get()) b->onClick.AddListener(this, [this] { OnPlay(); });
}

void Zel_MainMenu::Show() {
  YX::ViewPage::Show();
  RefreshUI();
}

void Zel_MainMenu::RefreshUI() {
  Zel_Mgr* mgr = Zel_Mgr::Instance();
  if (auto* text = CoinText.Get()) text->text = std::to_string(mgr->Info.Coin);
  if (auto* text = LevelText.Get()) text->text = "Level " + std::to_string(mgr->GetLevel());
}

void Zel_MainMenu::OnPlay() {
  Zel_Mgr::Instance()->StartGame();
  YX::ViewMgr::ShowViewPage<Zel_IngameMenu>();
  YX::ViewMgr::HideViewPage<Zel_MainMenu>();
  YX::MusicUtil::Instance()->PlayEffectMusic("Button", false, false);
}
