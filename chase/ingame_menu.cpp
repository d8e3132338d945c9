/*
 * Wires the play page's buttons and keeps its labels in step with the manager's coin balance. Each
 * prop button compares that balance with Price. With enough coins, undo and extra step are paid
 * just before they run, while the barrier takes Pay along as a callback; with too few, the prop
 * itself becomes the callback of LookSucceedVideo and no coins are taken. Pay ends in RefreshUI,
 * so the badges follow the new balance.
 */
#include "chase/ingame_menu.h"

#include <algorithm>
#include <string>

#include "chase/main_menu.h"
#include "chase/mgr.h"
#include "chase/setting_menu.h"
#include "framework/music_util.h"
#include "framework/tips_panel.h"
#include "framework/view_mgr.h"
#include "localisation/language_keyed_text.h"
#include "services/dovrin.h"

PLATFORM_REGISTER_COMPONENT(Vok_IngameMenu);

namespace {

void ButtonSound() {
  YX::MusicUtil::Instance()->PlayEffectMusic("Button", false, false);
}

// Does nothing when no advert object is set, so callers need not check.
void Interstitial(const std::string& scenes, const std::string& position) {
  if (auto* ad = Max::Dovrin::instance().ad.get()) ad->ShowAd(scenes, position, nullptr);
}

// Pays `price` coins, saves and refreshes the page if it still lives. A barrier is paid when it is placed, and
// the coins may have gone on other props since it was started: the balance stops at 0 rather than going below.
void Pay(int32_t price, const platform::Ref<Vok_IngameMenu>& page) {
  Vok_GameInfo& info = Vok_Mgr::Instance()->Info;
  // With 30 coins and a price of 50 this takes min(50, 30) = 30 and leaves 0; a negative balance
  // is left as it is.
  info.Coin -= std::min(price, std::max(info.Coin, 0));
  info.Save();
  if (Vok_IngameMenu* p = page.Get()) p->RefreshUI();
}

}  // namespace

int32_t Vok_IngameMenu::Price(int prop) const {
  // A price of 0 makes the prop free, since a balance of 0 already reaches it.
  return prop >= 0 && static_cast<std::size_t>(prop) < Coins.size() ? Coins[static_cast<std::size_t>(prop)] : 0;
}

void Vok_IngameMenu::PoolAwake() {
  YX::ViewPage::PoolAwake();
  // Labels are written only here; RefreshUI leaves them alone, so a later change to Coins would
  // not show.
  for (std::size_t i = 0; i < HintCoin.size(); ++i)
    if (auto* label = HintCoin[i].Get()) label->text = std::to_string(Price(static_cast<int>(i)));
  if (auto* b = ObstacleBtn.Get()) b->onClick.AddListener(this, [this] { OnObstacle(); });
  if (auto* b = ReplayBtn.Get()) b->onClick.AddListener(this, [this] { OnReplay(); });
  if (auto* b = AddStepBtn.Get()) b->onClick.AddListener(this, [this] { OnAddStep(); });
  if (auto* b = RestartBtn.Get()) b->onClick.AddListener(this, [this] { OnRestart(); });
  if (auto* b = BackBtn.Get()) b->onClick.AddListener(this, [this] { OnBack(); });
  if (auto* b = SettingBtn.Get())
    b->onClick.AddListener(this, [] {
      ButtonSound();
      YX::ViewMgr::ShowViewPage<Vok_SettingMenu>();
    });
}

void Vok_IngameMenu::Show() {
  YX::ViewPage::Show();
  RefreshUI();
}

void Vok_IngameMenu::RefreshUI() {
  Vok_Mgr* mgr = Vok_Mgr::Instance();
  const int32_t coin = mgr->Info.Coin;
  Tembrik::ToolUtil::LanguageKeyedText::Set(LevelText.Get(), "Level *", std::to_string(mgr->GetLevel()));
  if (auto* text = CoinText.Get()) text->text = std::to_string(coin);
  for (int i = 0; i < kPropCount; ++i) {
    // The exact opposite of the buttons' own test, so the badge matches what a press will do: 100
    // coins against a price of 100 still pays in coins.
    const bool affordable = coin >= Price(i);
    // Either badge list may be shorter than the number of props; the missing entries are skipped.
    if (static_cast<std::size_t>(i) < HintCoin.size())
      if (auto* label = HintCoin[static_cast<std::size_t>(i)].Get())
        if (platform::Object* badge = label->GetObject()->Parent()) badge->SetActive(affordable);
    if (static_cast<std::size_t>(i) < HintAd.size())
      if (auto* badge = HintAd[static_cast<std::size_t>(i)].Get()) badge->SetActive(!affordable);
  }
}

void Vok_IngameMenu::OnObstacle() {
  ButtonSound();
  Vok_Mgr* mgr = Vok_Mgr::Instance();
  const int32_t price = Price(kObstacle);
  if (mgr->Info.Coin < price) {
    // The callback captures nothing and fetches the manager again, so it does not depend on this
    // page still living. It passes null to Prop_Obstacle because this barrier costs no coins.
    mgr->LookSucceedVideo("IngameMenu", "ObstacleBtn", [] {
      if (auto* tips = YX::ViewMgr::GetViewPage<YX::TipsPanel>()) tips->OpenTips(kChooseRoadTip);
      Vok_Mgr::Instance()->Prop_Obstacle(nullptr);
    });
    return;
  }
  // Paid only once a barrier is in place: a barrier given up costs nothing, and a new one replaces this payment.
  mgr->Prop_Obstacle([price, page = platform::Ref<Vok_IngameMenu>(this)] { Pay(price, page); });
}

void Vok_IngameMenu::OnReplay() {
  ButtonSound();
  Vok_Mgr* mgr = Vok_Mgr::Instance();
  const int32_t price = Price(kReplay);
  if (mgr->Info.Coin < price) {
    mgr->LookSucceedVideo("IngameMenu", "Replay", [] { Vok_Mgr::Instance()->Prop_Replay(); });
    return;
  }
  Pay(price, this);
  mgr->Prop_Replay();
}

void Vok_IngameMenu::OnAddStep() {
  ButtonSound();
  Vok_Mgr* mgr = Vok_Mgr::Instance();
  const int32_t price = Price(kAddStep);
  if (mgr->Info.Coin < price) {
    mgr->LookSucceedVideo("IngameMenu", "AddStepBtn", [] { Vok_Mgr::Instance()->Prop_AddStep(); });
    return;
  }
  Pay(price, this);
  mgr->Prop_AddStep();
}

void Vok_IngameMenu::OnRestart() {
  Interstitial("GamePlay", "ReplayBtn");
  // The advert was given no callback, so the restart is not tied to its end.
  Vok_Mgr::Instance()->AgainGame();
}

void Vok_IngameMenu::OnBack() {
  Vok_Mgr::Instance()->BackMenu();
  // The menu is shown before this page is hidden, so the switch never passes through a state with
  // neither.
  YX::ViewMgr::ShowViewPage<Vok_MainMenu>();
  YX::ViewMgr::HideViewPage<Vok_IngameMenu>();
  ButtonSound();
  Interstitial("GamePlay", "ReplayBtn");
}
