/*
 * Drives the line game's start page. Its buttons either open another page through YX::ViewMgr or
 * leave for another scene through LoadScene. The numbers on the page are copied from Zel_Mgr by
 * RefreshUI on each Show, so they are as fresh as the last refresh.
 */
#include "line/main_menu.h"

#include <string>

#include "platform/core/debug.h"
#include "platform/core/object.h"
#include "framework/main_mgr.h"
#include "framework/music_util.h"
#include "framework/view_mgr.h"
#include "line/ingame_menu.h"
#include "line/mgr.h"
#include "line/setting_menu.h"
#include "line/skin_menu.h"
#include "localisation/language_keyed_text.h"

PLATFORM_REGISTER_COMPONENT(Zel_MainMenu);

namespace {

// Build indices of the mode buttons' scenes (assets/Scenes/build.json): the rope toy, and this drawing game.
constexpr int kRopeScene = 3;
constexpr int kDrawScene = 2;

// Switches scene through the scene's Main_Mgr, as every scene-switching control does.
void LoadScene(int buildIndex) {
  // Played before the lookup, so the press is heard even when no Main_Mgr is found and the scene
  // stays.
  YX::MusicUtil::Instance()->PlayEffectMusic("Button", false, false);
  // Looked up on each press rather than kept, as the object belongs to the loaded scene.
  Main_Mgr* mgr = platform::FindObjectOfType<Main_Mgr>();
  if (!mgr) {
    platform::Debug::LogError("Zel_MainMenu: no Main_Mgr in the scene to load build index " +
                              std::to_string(buildIndex));
    return;
  }
  mgr->LoadScene(buildIndex);
}

}  // namespace

// A button reference left empty is skipped, so a layout may do without any of them.
void Zel_MainMenu::PoolAwake() {
  YX::ViewPage::PoolAwake();
  if (auto* b = PlayBtn.Get()) b->onClick.AddListener(this, [this] { OnPlay(); });
  if (auto* b = SettingBtn.Get()) b->onClick.AddListener(this, [this] { OnSetting(); });
  if (auto* b = SkinBtn.Get()) b->onClick.AddListener(this, [this] { OnSkin(); });
  if (auto* b = RopeModeBtn.Get()) b->onClick.AddListener(this, [] { LoadScene(kRopeScene); });
  if (auto* b = DrawModeBtn.Get()) b->onClick.AddListener(this, [] { LoadScene(kDrawScene); });
}

void Zel_MainMenu::Show() {
  YX::ViewPage::Show();
  // Coins and level can change while the page is hidden, so the texts are written anew each time
  // it appears.
  RefreshUI();
}

void Zel_MainMenu::RefreshUI() {
  Zel_Mgr* mgr = Zel_Mgr::Instance();
  if (auto* text = CoinText.Get()) text->text = std::to_string(mgr->Info.Coin);
  Tembrik::ToolUtil::LanguageKeyedText::Set(LevelText.Get(), "Level *", std::to_string(mgr->GetLevel()));
}

void Zel_MainMenu::OnPlay() {
  // Comes first: it sets the manager's level number back to the best level reached and creates
  // that level before the in-game page is shown.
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
  // The main page is not hidden here, so a change of coins made in the shop needs a RefreshUI call
  // to appear on it.
  YX::ViewMgr::ShowViewPage<Zel_SkinMenu>();
  YX::MusicUtil::Instance()->PlayEffectMusic("Button", false, false);
}
