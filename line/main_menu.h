// The line game's main page: coins, the level "Play" starts, "Play" itself, the settings and the skin shop. The
// two mode buttons switch scene through the scene's Main_Mgr: the rope toy, and this drawing game afresh.
#pragma once

#include "platform/core/ref.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "framework/view_page.h"

class Zel_MainMenu final : public YX::ViewPage {
 public:
  platform::Ref<platform::ui::Text> LevelText;
  platform::Ref<platform::ui::Text> CoinText;
  platform::Ref<platform::ui::Button> PlayBtn;
  platform::Ref<platform::ui::Button> SettingBtn;
  platform::Ref<platform::ui::Button> SkinBtn;
  platform::Ref<platform::ui::Button> RopeModeBtn;
  platform::Ref<platform::ui::Button> DrawModeBtn;

  template <class V>
  void Fields(V& v) {
    YX::ViewPage::Fields(v);
    v("LevelText", LevelText);
    v("CoinText", CoinText);
    v("PlayBtn", PlayBtn);
    v("SettingBtn", SettingBtn);
    v("SkinBtn", SkinBtn);
    v("RopeModeBtn", RopeModeBtn);
    v("DrawModeBtn", DrawModeBtn);
  }

  void PoolAwake() override;
  void Show() override;
  // The coins and "Level " + the manager's current level number.
  void RefreshUI();
  // Starts the level, shows the in-game page and hides this one.
  void OnPlay();
  // Open the settings page and the skin shop over this page.
  void OnSetting();
  void OnSkin();
};
