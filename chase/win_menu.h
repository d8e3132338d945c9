// The page shown when the thief is caught: a reward of 10 coins, or 10 times the multiplier under the sweeping
// slider pointer for a rewarded advert; then the next level, a replay or the way back. The claimed coins fly
// into the counter on the coin-award page before the chosen continuation runs. While the page is visible the
// banner gives way to a medium rectangle.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/ref.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "chase/multiple.h"
#include "framework/view_page.h"

class Vok_WinMenu final : public YX::ViewPage {
 public:
  platform::Ref<platform::ui::Text> CoinText;
  platform::Ref<platform::ui::Text> MultipleText;
  platform::Ref<platform::ui::Button> NextBtn;
  platform::Ref<platform::ui::Button> Replay;
  platform::Ref<platform::ui::Button> AdBtn;
  platform::Ref<platform::ui::Button> BackBtn;
  platform::Ref<platform::ui::Slider> MultipleSlider;
  std::vector<platform::Ref<Vok_Multiple>> Multiples;

  template <class V>
  void Fields(V& v) {
    YX::ViewPage::Fields(v);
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
  // The base reward, the sweep started, the buttons usable, "Win".
  void Show() override;
  // The banner gives way to the medium rectangle while the page is visible, and comes back after.
  void OnEnable() override;
  void OnDisable() override;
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
  // landed `del` runs and this page hides.
  void ClaimCoin(std::function<void()> del);
  // The multiplier of the last zone under the pointer; 0 when the pointer is in none.
  float ActiveMultiple() const;

  float Reward() const { return _coin; }

  // x rounded to the nearest integer, halves to even.
  static int32_t RoundHalfEven(float x);

 private:
  void SetButtonsUsable(bool usable);
  // After the coins of NextBtn: an interstitial, or on every third finished game an unrewarded rewarded advert
  // (an interstitial when none is ready); then the next level.
  static void NextAfterCoins();

  float _sliderValue = 0;
  float _coin = kBaseCoin;
};
