/*
 * Runs the page from the sweeping pointer to the payout. Show resets the reward and starts a
 * slider tween that begins again at each end, while Update displays what the zone under the
 * pointer would pay. Next, replay and back claim at once; the advert button claims from the
 * video's callback, after multiplying _coin. ClaimCoin locks the buttons, hands the rounded amount
 * to the coin page and passes a continuation, so the change of level or page waits for the coins.
 */
#include "line/win_menu.h"

#include <cmath>
#include <string>

#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/tween/tween.h"
#include "framework/music_util.h"
#include "framework/view_mgr.h"
#include "line/ingame_menu.h"
#include "line/main_menu.h"
#include "line/mgr.h"
#include "line/reward_coin_menu.h"
#include "localisation/language_keyed_text.h"
#include "services/dovrin.h"
#include "services/play_man.h"

PLATFORM_REGISTER_COMPONENT(Zel_WinMenu);

namespace {

constexpr const char* kPlace = "Zel_WinMenu";

void ButtonSound() {
  YX::MusicUtil::Instance()->PlayEffectMusic("Button", false, false);
}

Max::Ad::AdBase* Ads() {
  return Max::Dovrin::instance().ad.get();
}

// The default rounding mode rounds halves to even: 12.5 gives 12, 13.5 gives 14.
int32_t RoundHalfEven(float x) {
  return static_cast<int32_t>(std::nearbyint(x));
}

}  // namespace

void Zel_WinMenu::PoolAwake() {
  YX::ViewPage::PoolAwake();
  if (auto* b = NextBtn.Get()) b->onClick.AddListener(this, [this] { OnNext(); });
  if (auto* b = AdBtn.Get()) b->onClick.AddListener(this, [this] { OnAd(); });
  if (auto* b = Replay.Get()) b->onClick.AddListener(this, [this] { OnReplay(); });
  if (auto* b = BackBtn.Get()) b->onClick.AddListener(this, [this] { OnBack(); });
}

void Zel_WinMenu::Show() {
  YX::ViewPage::Show();
  // OnAd may have multiplied _coin during an earlier showing, so the base amount is restored
  // before it is displayed.
  _coin = kBaseCoin;
  if (auto* text = CoinText.Get()) text->text = std::to_string(RoundHalfEven(_coin));
  Tembrik::ToolUtil::LanguageKeyedText::Set(LevelText.Get(), "Level *",
                                            std::to_string(Zel_Mgr::Instance()->GetLevel()));
  MultipleSliderAnim();
  SetButtonsUsable(true);
  YX::MusicUtil::Instance()->PlayEffectMusic("Win", false, false);
  if (auto* ad = Ads()) {
    ad->HidBanner(kPlace, kPlace);
    ad->ShowMREC(kPlace, kPlace);
  }
}

void Zel_WinMenu::Hide() {
  YX::ViewPage::Hide();
  if (auto* ad = Ads()) {
    ad->HidMREC(kPlace, kPlace);
    ad->ShowBanner(kPlace, kPlace);
  }
}

void Zel_WinMenu::Update() {
  // Each checked zone overwrites the text, so the last one in the list decides, as in
  // ActiveMultiple. With no zone checked the previous amount stays on screen.
  for (const auto& zone : Multiples)
    if (const Zel_Multiple* m = zone.Get(); m && m->GetIsChecked())
      if (auto* text = MultipleText.Get())
        Tembrik::ToolUtil::LanguageKeyedText::Set(text, "Coin +*",
                                                  std::to_string(RoundHalfEven(m->Multiple * kBaseCoin)));
}

float Zel_WinMenu::ActiveMultiple() const {
  float multiple = 0;
  for (const auto& zone : Multiples)
    if (const Zel_Multiple* m = zone.Get(); m && m->GetIsChecked()) multiple = m->Multiple;
  return multiple;
}

void Zel_WinMenu::MultipleSliderAnim() {
  platform::ui::Slider* slider = MultipleSlider.Get();
  if (!slider) return;
  // The target flips on every call: from the initial 0 the first pass runs to 1 and the second
  // back to 0.
  _sliderValue = _sliderValue == 0 ? 1 : 0;
  platform::Object* owner = slider->GetObject();
  // Show can start a pass while an earlier one is still running; without this, two tweens would
  // drive the same slider.
  platform::Tweens::Kill(owner);
  platform::Ref<platform::ui::Slider> ref(slider);
  platform::Tweens::To(
      owner, [ref] { return ref.Get() ? ref.Get()->Value() : 0.0f; },
      [ref](float value) {
        if (auto* s = ref.Get()) s->SetValue(value);
      },
      _sliderValue, platform::Random::Range(kMinSweepSeconds, kMaxSweepSeconds))
      .SetEase(platform::Ease::Linear)
      .OnComplete([self = platform::Ref<Zel_WinMenu>(this)] {
        if (Zel_WinMenu* page = self.Get()) page->MultipleSliderAnim();
      });
}

void Zel_WinMenu::SetButtonsUsable(bool usable) {
  for (auto* button : {NextBtn.Get(), Replay.Get(), AdBtn.Get(), BackBtn.Get()})
    if (button) button->interactable = usable;
}

void Zel_WinMenu::ClaimCoin(std::function<void()> del) {
  // Locked before the coin page opens, so that a second press while the coins fly cannot claim the
  // reward again. The next Show unlocks the buttons.
  SetButtonsUsable(false);
  Zel_RewardCoinMenu* coins = YX::ViewMgr::ShowViewPage<Zel_RewardCoinMenu>();
  // The amount is fixed here, before the coins fly: a _coin of 12.5 pays 12.
  const int32_t count = RoundHalfEven(_coin);
  auto done = [del = std::move(del)] {
    if (del) del();
    YX::ViewMgr::HideViewPage<Zel_WinMenu>();
  };
  if (!coins) {
    // No coin page to fly them: counted at once, so the reward and the continuation are not lost.
    Zel_GameInfo& info = Zel_Mgr::Instance()->Info;
    if (count > 0) info.Coin += count;
    info.Save();
    done();
    return;
  }
  // The coin page finishes a claim of no coins at once, so the page does not wait for a coin that never lands.
  coins->ClaimCoin(count, std::move(done));
}

void Zel_WinMenu::NextAfterCoins() {
  if (Max::Ad::AdBase* ad = Ads()) {
    // Counts such as 0, 3 and 6 take the rewarded branch unless adverts were removed by purchase;
    // other counts go straight to the interstitial.
    if (Max::Dovrin::instance().playNum % 3 == 0 && !Max::PlayMan::Instance().IsRemoveAd())
      ad->ShowRewardAd(
          "", "", nullptr,
          [] {
            if (auto* a = Ads()) a->ShowAd("WinMenu", "NextBtn", nullptr);
          },
          nullptr);
    else
      ad->ShowAd("WinMenu", "NextBtn", nullptr);
  }
  Zel_Mgr::Instance()->NextGame();
}

void Zel_WinMenu::OnNext() {
  ClaimCoin(&NextAfterCoins);
  ButtonSound();
}

void Zel_WinMenu::OnReplay() {
  ClaimCoin([] { Zel_Mgr::Instance()->AgainGame(); });
  ButtonSound();
  if (auto* ad = Ads()) ad->ShowAd("ReplayBtn", "ReplayBtn", nullptr);
}

void Zel_WinMenu::OnAd() {
  // The video's callback comes later, so it holds a handle and does nothing if the page is gone by
  // then.
  Zel_Mgr::Instance()->LookSucceedVideo("WinMenu", "AdBtn", [self = platform::Ref<Zel_WinMenu>(this)] {
    Zel_WinMenu* page = self.Get();
    if (!page) return;
    // The sweep stops before the multiplier is read, so the pointer rests where the reward was
    // decided. A multiplier of 3 turns 10 into 30; a pointer in no zone gives 0, and the claim
    // then pays nothing but still moves on.
    if (auto* slider = page->MultipleSlider.Get()) platform::Tweens::Kill(slider->GetObject());
    page->_coin = page->ActiveMultiple() * page->_coin;
    page->ClaimCoin([] { Zel_Mgr::Instance()->NextGame(); });
  });
  ButtonSound();
}

void Zel_WinMenu::OnBack() {
  ClaimCoin([] {
    Zel_Mgr::Instance()->ResumeHome();
    YX::ViewMgr::ShowViewPage<Zel_MainMenu>();
    YX::ViewMgr::HideViewPage<Zel_IngameMenu>();
    if (auto* ad = Ads()) ad->ShowAd("ReplayBtn", "ReplayBtn", nullptr);
  });
  ButtonSound();
}
