#include "line/win_menu.h"

#include <string>

#include "framework/music_util.h"
#include "framework/view_mgr.h"
#include "line/mgr.h"

PLATFORM_REGISTER_COMPONENT(Zel_WinMenu);

void Zel_WinMenu::PoolAwake() {
  YX::ViewPage::PoolAwake();
  if (auto* b = NextBtn.Get()) b->onClick.AddListener(this, [this] { OnNext(); });
}

void Zel_WinMenu::Show() {
  YX::ViewPage::Show();
  YX::MusicUtil::Instance()->PlayEffectMusic("Win", false, false);
  if (auto* text = LevelText.Get()) text->text = "Level " + std::to_string(Zel_Mgr::Instance()->GetLevel());
}

void Zel_WinMenu::OnNext() {
  YX::MusicUtil::Instance()->PlayEffectMusic("Button", false, false);
  Zel_Mgr::Instance()->NextGame();
  YX::ViewMgr::HideViewPage<Zel_WinMenu>();
}
