/*
 * Connects the page's buttons to the game manager and shows its level and coins. PoolAwake
 * attaches the handlers and draws the page; after that, this code redraws only after a hint paid
 * with coins, so other changes need their own RefreshUI call. Skips and advert hints act through
 * callbacks handed to the manager.
 */
#include "line/ingame_menu.h"

#include <string>

#include "framework/music_util.h"
#include "framework/tips_panel.h"
#include "framework/view_mgr.h"
#include "line/main_menu.h"
#include "line/mgr.h"
#include "line/setting_menu.h"
#include "localisation/language_keyed_text.h"
#include "services/dovrin.h"

PLATFORM_REGISTER_COMPONENT(Zel_IngameMenu);

namespace {

void ButtonSound() {
  YX::MusicUtil::Instance()->PlayEffectMusic("Button", false, false);
}

}  // namespace

void Zel_IngameMenu::PoolAwake() {
  YX::ViewPage::PoolAwake();
  // Each button is optional: an empty reference just gets no listener.
  if (auto* b = SettingBtn.Get()) b->onClick.AddListener(this, [this] { OnSetting(); });
  if (auto* b = BackBtn.Get()) b->onClick.AddListener(this, [this] { OnBack(); });
  if (auto* b = SkipBtn.Get()) b->onClick.AddListener(this, [this] { OnSkip(); });
  if (auto* b = ReplayBtn.Get()) b->onClick.AddListener(this, [this] { OnReplay(); });
  if (auto* b = HintBtn.Get()) b->onClick.AddListener(this, [this] { OnHint(); });
  RefreshUI();
}

void Zel_IngameMenu::RefreshUI() {
  Zel_Mgr* mgr = Zel_Mgr::Instance();
  Tembrik::ToolUtil::LanguageKeyedText::Set(LevelText.Get(), "Level *", std::to_string(mgr->GetLevel()));
  if (auto* text = CoinText.Get()) text->text = std::to_string(mgr->Info.Coin);
  // Same test as in OnHint, so badge and payment agree: 1000 coins show the coin badge, 999 the
  // advert badge.
  const bool coins = mgr->Info.Coin >= kHintCoins;
  if (auto* badge = HintCoin.Get()) badge->SetActive(coins);
  if (auto* badge = HintAd.Get()) badge->SetActive(!coins);
}

void Zel_IngameMenu::OnSetting() {
  YX::ViewMgr::ShowViewPage<Zel_SettingMenu>();
  ButtonSound();
}

void Zel_IngameMenu::OnBack() {
  Zel_Mgr::Instance()->ResumeHome();
  YX::ViewMgr::ShowViewPage<Zel_MainMenu>();
  YX::ViewMgr::HideViewPage<Zel_IngameMenu>();
  ButtonSound();
  if (auto* ad = Max::Dovrin::instance().ad.get()) ad->ShowAd("ReplayBtn", "ReplayBtn", nullptr);
}

void Zel_IngameMenu::OnSkip() {
  Zel_Mgr::Instance()->LookSucceedVideo("IngameMenu", "IngameMenu", [] { Zel_Mgr::Instance()->NextGame(); });
  ButtonSound();
}

void Zel_IngameMenu::OnReplay() {
  Zel_Mgr::Instance()->AgainGame();
  ButtonSound();
}

void Zel_IngameMenu::OnHint() {
  Zel_Mgr* mgr = Zel_Mgr::Instance();
  Zel_GameInfo& info = mgr->Info;
  if (info.Coin >= kHintCoins) {
    info.Coin -= kHintCoins;
    // The debit is stored before the hint is tried, so the refund below needs its own Save.
    info.Save();
    if (!mgr->ShowHint()) {
      // Nothing was shown for the coins: they go back.
      info.Coin += kHintCoins;
      info.Save();
      if (auto* tips = YX::ViewMgr::GetViewPage<YX::TipsPanel>()) tips->OpenTips(kNoHintTip);
    }
    // Runs after a refund too; from 1500 coins a shown hint leaves 500, and the badge turns to the
    // advert.
    RefreshUI();
  } else {
    mgr->LookSucceedVideo("IngameMenu", "HintBtn", [] { Zel_Mgr::Instance()->ShowHint(); });
  }
  ButtonSound();
}
