// The line game's in-game page: the level number over the board. Its buttons (back, skip, replay, hint,
// settings) are laid out; their handlers are not part of this page yet.
#pragma once

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "framework/view_page.h"

class Zel_IngameMenu final : public YX::ViewPage {
 public:
  // A hint costs this many coins; with fewer it costs a rewarded advert.
  static constexpr int kHintCoins = 1000;

  platform::Ref<platform::ui::Text> LevelText;
  platform::Ref<platform::ui::Button> BackBtn;
  platform::Ref<platform::ui::Button> SkipBtn;
  platform::Ref<platform::ui::Button> ReplayBtn;
  platform::Ref<platform::ui::Button> HintBtn;
  platform::Ref<platform::ui::Button> SettingBtn;
  // The two price badges of the hint button.
  platform::Ref<platform::Object> HintCoin;
  platform::Ref<platform::Object> HintAd;

  template <class V>
  void Fields(V& v) {
    YX::ViewPage::Fields(v);
    v("LevelText", LevelText);
    v("BackBtn", BackBtn);
    v("SkipBtn", SkipBtn);
    v("ReplayBtn", ReplayBtn);
    v("HintBtn", HintBtn);
    v("SettingBtn", SettingBtn);
    v("HintCoin", HintCoin);
    v("HintAd", HintAd);
  }

  void PoolAwake() override;
  // "Level " + the current level number; the coin badge with enough coins for a hint, else the advert badge.
  void RefreshUI();
};
