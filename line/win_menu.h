// The line game's win page: the level won, a reward of 10 coins, or 10 times the multiplier under the sweeping
// slider pointer for a rewarded advert; then the next level, a replay or the way back. Every way out flies the
// coins into the counter on the coin-award page first. While the page is shown the banner gives way to a medium
// rectangle.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/ref.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "framework/view_page.h"
#include "line/multiple.h"

class Zel_WinMenu final : public YX::ViewPage {
 public:
  // Optional: "Level " + the level won.
  platform::Ref<platform::ui::Text> LevelText;
  platform::Ref<platform::ui::Text> CoinText;
  platform::Ref<platform::ui::Text> MultipleText;
  platform::Ref<platform::ui::Button> NextBtn;
  platform::Ref<platform::ui::Button> Replay;
  platform::Ref<platform::ui::Button> AdBtn;
  platform::Ref<platform::ui::Button> BackBtn;
  platform::Ref<platform::ui::Slider> MultipleSlider;
  std::vector<platform::Ref<Zel_Multiple>> Multiples;

  template <class V>
  void Fields(V& v) {
    YX::ViewPage::Fields(v);
    v("LevelText", LevelText);
    v("CoinText", CoinText);
    v("MultipleText", MultipleText);
    v("NextBtn", NextBtn);
    v("Replay", Replay);
    v("AdBtn", AdBtn);
    v("BackBtn", BackBtn);
    v("MultipleSlider", MultipleSlider);
    v("Multiples", Multiples);
  }

  static constexpr float kBaseCoin = 10;
  static constexpr float kMinSweepSeconds = 0.5f;
  static constexpr float kMaxSweepSeconds = 2;

  void PoolAwake() override;
  // The base reward, the sweep started, the buttons usable, "Win"; the medium rectangle in place of the banner.
  void Show() override;
  // The base hide; the banner back in place of the medium rectangle.
  void Hide() override;
  // "Coin +" the reward of the last zone under the pointer.
  void Update() override;

  // The buttons' actions.
  void OnNext();
  void OnAd();
  void OnReplay();
  void OnBack();

  // One pass of the pointer to the other end at a random constant speed; on arrival the next pass.
  void MultipleSliderAnim();
  // Locks the buttons and flies the reward (rounded, halves to even) on the coin-award page; when the coins have
  // landed `del` runs and this page hides. A reward of no coins finishes at once.
  void ClaimCoin(std::function<void()> del);
  // The multiplier of the last zone under the pointer; 0 when the pointer is in none.
  float ActiveMultiple() const;

  float Reward() const { return _coin; }

 private:
  void SetButtonsUsable(bool usable);
  // After the coins of NextBtn: an interstitial, or on every third finished game an unrewarded rewarded advert
  // (an interstitial when none is ready); then the next level.
  static void NextAfterCoins();

  float _sliderValue = 0;
  float _coin = kBaseCoin;
};
