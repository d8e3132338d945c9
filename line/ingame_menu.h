// The line game's in-game page: the level number over the board, back to the main page, a replay, a skip for a
// rewarded advert, the settings, and a hint paid with coins or, with too few coins, with a rewarded advert. The
// hint button wears the badge of the way it will be paid.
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
  // The tip when a hint paid with coins finds no hint in the level (the coins are given back).
  static constexpr const char* kNoHintTip = "No hint in this level.";

  platform::Ref<platform::ui::Text> LevelText;
  platform::Ref<platform::ui::Button> BackBtn;
  platform::Ref<platform::ui::Button> SkipBtn;
  platform::Ref<platform::ui::Button> ReplayBtn;
  platform::Ref<platform::ui::Button> HintBtn;
  platform::Ref<platform::ui::Button> SettingBtn;
  // The two price badges of the hint button.
  platform::Ref<platform::Object> HintCoin;
  platform::Ref<platform::Object> HintAd;
  // Optional: the coin counter of the top bar.
  platform::Ref<platform::ui::Text> CoinText;
  // The first level's line of guidance; hidden unless the guidance shows it. May be left empty.
  platform::Ref<platform::ui::Text> GuideText;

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
    v("CoinText", CoinText);
    v("GuideText", GuideText);
  }

  // The buttons' handlers, then RefreshUI.
  void PoolAwake() override;
  // "Level " + the current level number, the coins, and the coin badge with enough coins for a hint, else the
  // advert badge.
  void RefreshUI();

  void OnSetting();
  void OnBack();
  void OnSkip();
  void OnReplay();
  void OnHint();
};
