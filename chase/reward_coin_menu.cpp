/*
 * Shows the coin balance and pays out a claim as flying coins, where each landing adds one coin
 * and the last one saves, refreshes the main menu, hides the page and runs the callback.
 */
#include "chase/reward_coin_menu.h"

#include <memory>
#include <string>

#include "chase/main_menu.h"
#include "chase/mgr.h"
#include "framework/music_util.h"
#include "framework/view_mgr.h"

PLATFORM_REGISTER_COMPONENT(Vok_RewardCoinMenu);

void Vok_RewardCoinMenu::Show() {
  YX::ViewPage::Show();
  ShowCoins();
}

void Vok_RewardCoinMenu::ShowCoins() {
  if (auto* text = CoinText.Get()) text->text = std::to_string(Vok_Mgr::Instance()->Info.Coin);
}

void Vok_RewardCoinMenu::ClaimCoin(int32_t count, std::function<void()> del) {
  auto finish = [del = std::move(del)] {
    Vok_Mgr::Instance()->Info.Save();
    if (auto* main = YX::ViewMgr::GetViewPage<Vok_MainMenu>()) main->RefreshUI();
    YX::ViewMgr::HideViewPage<Vok_RewardCoinMenu>();
    if (del) del();
  };
  // Only arrivals end a claim, so one with no coin to fly would never end.
  if (count <= 0) {
    finish();
    return;
  }
  // Shared by all flights of this claim: with count 3, the third landing finishes it, in whatever
  // order the coins arrive.
  auto arrived = std::make_shared<int32_t>(0);
  // The page is held as a Ref and checked on each landing, so coins are still added and the claim
  // still ends if the page has gone.
  auto land = [arrived, count, finish, self = platform::Ref<Vok_RewardCoinMenu>(this)] {
    Vok_Mgr::Instance()->Info.Coin = YX::AddCoins(Vok_Mgr::Instance()->Info.Coin, 1);
    if (Vok_RewardCoinMenu* page = self.Get()) page->ShowCoins();
    if (++*arrived == count) finish();
  };
  Vok_Mgr* mgr = Vok_Mgr::Instance();
  const platform::Object* target = Target.Get();
  const platform::Vec3 to = target ? target->Position() : platform::Vec3{0, 0, 0};
  for (int32_t i = 0; i < count; ++i) mgr->PlayChipPs("Vok_Coin", {0, 0, 0}, to, GetObject(), land, kFlightSeconds);
  YX::MusicUtil::Instance()->PlayEffectMusic("Star3", false, false);
}
