#include "line/main_menu.h"

#include <string>

#include "framework/music_util.h"
#include "framework/view_mgr.h"
#include "line/ingame_menu.h"
#include "line/mgr.h"
#include "line/setting_menu.h"
#include "line/skin_menu.h"

PLATFORM_REGISTER_COMPONENT(Zel_MainMenu);

void Zel_MainMenu::PoolAwake() {
  YX::ViewPage::PoolAwake();
  if (auto* b = PlayBtn.Get()) b->onClick.AddListener(this, [this] { OnPlay(); });
  if (auto* b = SettingBtn.Get()) b->onClick.AddListener(this, [this] { OnSetting(); });
  if (auto* b = SkinBtn.Get()) b->onClick.AddListener(this, [this] { OnSkin(); });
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

void Zel_MainMenu::OnSetting() {
  YX::ViewMgr::ShowViewPage<Zel_SettingMenu>();
  YX::MusicUtil::Instance()->PlayEffectMusic("Button", false, false);
}

void Zel_MainMenu::OnSkin() {
  YX::ViewMgr::ShowViewPage<Zel_SkinMenu>();
  YX::MusicUtil::Instance()->PlayEffectMusic("Button", false, false);
}
