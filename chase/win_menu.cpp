/*
 * Runs the win page: pays a coin reward, which a rewarded ad can multiply, and leads on to the
 * next level, a replay or the main menu. Show resets _coin to kBaseCoin and starts the slider
 * sweep, while Update keeps writing the amount the active zone would give. OnNext, OnAd and OnBack
 * go through ClaimCoin, which locks the buttons and passes the follow-up step to the coin page;
 * OnReplay claims nothing.
 */
#include "chase/win_menu.h"

#include <cmath>
#include <string>

#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/tween/tween.h"
#include "chase/ingame_menu.h"
#include "chase/main_menu.h"
#include "chase/mgr.h"
#include "chase/reward_coin_menu.h"
#include "framework/music_util.h"
#include "framework/view_mgr.h"
#include "localisation/language_keyed_text.h"
#include "services/dovrin.h"
#include "services/play_man.h"

PLATFORM_REGISTER_COMPONENT(Vok_WinMenu);

namespace {

void ButtonSound() {
  YX::MusicUtil::Instance()->PlayEffectMusic("Button", false, false);
}

Max::Ad::AdBase* Ads() {
  return Max::Dovrin::instance().ad.get();
}

}  // namespace

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
int32_t Vok_WinMenu::RoundHalfEven(float x) {
  // The default rounding mode rounds halves to even.
  return static_cast<int32_t>(std::nearbyint(x));
}

void Vok_WinMenu::PoolAwake() {
  YX::ViewPage::PoolAwake();
  if (auto* b = NextBtn.Get()) b->onClick.AddListener(this, [this] { OnNext(); });
  if (auto* b = AdBtn.Get()) b->onClick.AddListener(this, [this] { OnAd(); });
  if (auto* b = Replay.Get()) b->onClick.AddListener(this, [this] { OnReplay(); });
  if (auto* b = BackBtn.Get()) b->onClick.AddListener(this, [this] { OnBack(); });
}

void Vok_WinMenu::Show() {
  YX::ViewPage::Show();
  _coin = kBaseCoin;
  if (auto* text = CoinText.Get()) text->text = std::to_string(RoundHalfEven(_coin));
  MultipleSliderAnim();
  SetButtonsUsable(true);
  YX::MusicUtil::Instance()->PlayEffectMusic("Win", false, false);
}

void Vok_WinMenu::OnEnable() {
  if (auto* ad = Ads()) {
    ad->HidBanner("GamePlay", "WinMenu");
    ad->ShowMREC("GamePlay", "WinMenu");
  }
}

void Vok_WinMenu::OnDisable() {
  if (auto* ad = Ads()) {
    ad->HidMREC("GamePlay", "WinMenu");
    ad->ShowBanner("GamePlay", "WinMenu");
  }
}

void Vok_WinMenu::Update() {
  for (const auto& zone : Multiples)
    if (const Vok_Multiple* m = zone.Get(); m && m->IsActive())
      if (auto* text = MultipleText.Get())
        Tembrik::ToolUtil::LanguageKeyedText::Set(text, "Coin +*",
                                                  std::to_string(RoundHalfEven(m->Multiple * kBaseCoin)));
}

// Gives 0 when no zone is active; if several are, the last one in Multiples wins.
float Vok_WinMenu::ActiveMultiple() const {
  float multiple = 0;
  for (const auto& zone : Multiples)
    if (const Vok_Multiple* m = zone.Get(); m && m->IsActive()) multiple = m->Multiple;
  return multiple;
}

void Vok_WinMenu::MultipleSliderAnim() {
  platform::ui::Slider* slider = MultipleSlider.Get();
  if (!slider) return;
  // Flips the target end, so the sweep started by OnComplete runs the other way: to 1, then back
  // to 0, without end.
  _sliderValue = _sliderValue == 0 ? 1 : 0;
  platform::Object* owner = slider->GetObject();
  // Show can run while a sweep is still going; two tweens on one slider would fight over its
  // value.
  platform::Tweens::Kill(owner);
  platform::Ref<platform::ui::Slider> ref(slider);
  platform::Tweens::To(
      owner, [ref] { return ref.Get() ? ref.Get()->Value() : 0.0f; },
      [ref](float value) {
        if (auto* s = ref.Get()) s->SetValue(value);
      },
      _sliderValue, platform::Random::Range(kMinSweepSeconds, kMaxSweepSeconds))
      .SetEase(platform::Ease::Linear)
      .OnComplete([self = platform::Ref<Vok_WinMenu>(this)] {
        if (Vok_WinMenu* page = self.Get()) page->MultipleSliderAnim();
      });
}

void Vok_WinMenu::SetButtonsUsable(bool usable) {
  for (auto* button : {NextBtn.Get(), Replay.Get(), AdBtn.Get(), BackBtn.Get()})
    if (button) button->interactable = usable;
}

void Vok_WinMenu::ClaimCoin(std::function<void()> del) {
  // Locked first, so a second tap cannot claim the same reward twice; Show unlocks the buttons
  // again.
  SetButtonsUsable(false);
  Vok_RewardCoinMenu* coins = YX::ViewMgr::ShowViewPage<Vok_RewardCoinMenu>();
  const int32_t count = RoundHalfEven(_coin);
  // The continuation runs before the page is hidden, on both the coin-page path and the direct
  // one.
  auto done = [del = std::move(del)] {
    if (del) del();
    YX::ViewMgr::HideViewPage<Vok_WinMenu>();
  };
  if (!coins) {
    // No coin page to fly them: counted at once, so the reward and the continuation are not lost.
    Vok_GameInfo& info = Vok_Mgr::Instance()->Info;
    if (count > 0) info.Coin += count;
    info.Save();
    done();
    return;
  }
  coins->ClaimCoin(count, std::move(done));
}

void Vok_WinMenu::NextAfterCoins() {
  Max::Ad::AdBase* ad = Ads();
  if (ad) {
    // With playNum 7, or ads removed, this takes the ShowAd branch; with playNum 6 it asks for a
    // rewarded ad. The one callback given there is the error one, so a plain ad replaces a
    // rewarded ad that fails.
    if (Max::Dovrin::instance().playNum % 3 != 0 || Max::PlayMan::Instance().IsRemoveAd())
      ad->ShowAd("WinMenu", "NextBtn", nullptr);
    else
      ad->ShowRewardAd(
          "", "", nullptr,
          [] {
            if (auto* a = Ads()) a->ShowAd("WinMenu", "NextBtn", nullptr);
          },
          nullptr);
  }
  // Does not wait for the ad's outcome: no callback above starts the level.
  Vok_Mgr::Instance()->NextGame();
}

void Vok_WinMenu::OnNext() {
  ButtonSound();
  ClaimCoin(&NextAfterCoins);
}

void Vok_WinMenu::OnAd() {
  ButtonSound();
  Vok_Mgr::Instance()->LookSucceedVideo("WinMenu", "AdBtn", [self = platform::Ref<Vok_WinMenu>(this)] {
    Vok_WinMenu* page = self.Get();
    if (!page) return;
    if (auto* slider = page->MultipleSlider.Get()) platform::Tweens::Kill(slider->GetObject());
    // _coin still holds kBaseCoin from Show, so the payout matches the amount Update displayed.
    page->_coin = page->ActiveMultiple() * page->_coin;
    page->ClaimCoin([] { Vok_Mgr::Instance()->NextGame(); });
  });
}

void Vok_WinMenu::OnReplay() {
  ButtonSound();
  if (auto* ad = Ads()) ad->ShowAd("WinMenu", "Replay", nullptr);
  Vok_Mgr::Instance()->AgainGame();
  YX::ViewMgr::HideViewPage<Vok_WinMenu>();
}

void Vok_WinMenu::OnBack() {
  ButtonSound();
  ClaimCoin([] {
    Vok_Mgr::Instance()->BackMenu();
    YX::ViewMgr::ShowViewPage<Vok_MainMenu>();
    YX::ViewMgr::HideViewPage<Vok_IngameMenu>();
  });
}
