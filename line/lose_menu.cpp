#include "line/lose_menu.h"

#include <string>

#include "framework/music_util.h"
#include "framework/view_mgr.h"
#include "line/mgr.h"

PLATFORM_REGISTER_COMPONENT(Zel_LoseMenu);

void Zel_LoseMenu::PoolAwake() {
  YX::ViewPage::PoolAwake();
  if (auto* b = Replay.Get()) b->onClick.AddListener(this, [this] { OnReplay(); });
}

void Zel_LoseMenu::Show() {
  YX::ViewPage::Show();
  YX::MusicUtil::Instance()->PlayEffectMusic("Lose", false, false);
  if (auto* text = LevelText.Get()) text->text = "Level " + std::to_string(Zel_Mgr::Instance()->GetLevel());
}

void Zel_LoseMenu::OnReplay() {
  Zel_Mgr::Instance()->AgainGame();
  YX::ViewMgr::HideViewPage<Zel_LoseMenu>();
  YX::MusicUtil::Instance()->PlayEffectMusic("Button", false, false);
}
