/*
 * Adds a close button to the shared settings page, wired after the base set-up; a page without the
 * button skips the wiring.
 */
#include "line/setting_menu.h"

#include "platform/core/object.h"
#include "framework/music_util.h"
#include "framework/view_mgr.h"

PLATFORM_REGISTER_COMPONENT(Zel_SettingMenu);

void Zel_SettingMenu::PoolAwake() {
  YX::PausePanel::PoolAwake();
  if (auto* b = CloseBtn.Get())
    b->onClick.AddListener(this, [] {
      YX::MusicUtil::Instance()->PlayEffectMusic("Button", false, false);
      YX::ViewMgr::HideViewPage<Zel_SettingMenu>();
    });
}
