/*
 * Pays out a coin award through animation callbacks. ClaimCoin launches the flights and returns;
 * each landing then adds one coin to the shared record and redraws the counter, and the last
 * landing runs the closing steps.
 */
#include "line/reward_coin_menu.h"

#include <memory>
#include <string>

#include "framework/music_util.h"
#include "framework/view_mgr.h"
#include "line/ingame_menu.h"
#include "line/main_menu.h"
#include "line/mgr.h"

PLATFORM_REGISTER_COMPONENT(Zel_RewardCoinMenu);

void Zel_RewardCoinMenu::Show() {
  YX::ViewPage::Show();
  ShowCoins();
}

void Zel_RewardCoinMenu::ShowCoins() {
  if (auto* text = CoinText.Get()) text->text = std::to_string(Zel_Mgr::Instance()->Info.Coin);
}

void Zel_RewardCoinMenu::ClaimCoin(int32_t count, std::function<void()> del) {
  // The record is saved before the pages redraw, and the continuation runs last, when this page
  // has already been told to hide.
  auto finish = [del = std::move(del)] {
    Zel_Mgr::Instance()->Info.Save();
    if (auto* main = YX::ViewMgr::GetViewPage<Zel_MainMenu>()) main->RefreshUI();
    if (auto* ingame = YX::ViewMgr::GetViewPage<Zel_IngameMenu>()) ingame->RefreshUI();
    YX::ViewMgr::HideViewPage<Zel_RewardCoinMenu>();
    if (del) del();
  };
  // Only arrivals end a claim, so one with no coin to fly would never end.
  if (count <= 0) {
    finish();
    return;
  }
  // Shared by the copies of land, so they count together: for a claim of 3 the count goes 1, 2, 3
  // and only the third calls finish.
  auto arrived = std::make_shared<int32_t>(0);
  auto land = [arrived, count, finish, self = platform::Ref<Zel_RewardCoinMenu>(this)] {
    Zel_Mgr::Instance()->Info.Coin = YX::AddCoins(Zel_Mgr::Instance()->Info.Coin, 1);
    // The coin is credited before this check, so it counts even when the page is gone.
    if (Zel_RewardCoinMenu* page = self.Get()) page->ShowCoins();
    if (++*arrived == count) finish();
  };
  Zel_Mgr* mgr = Zel_Mgr::Instance();
  const platform::Object* target = Target.Get();
  const platform::Vec3 to = target ? target->Position() : platform::Vec3{0, 0, 0};
  for (int32_t i = 0; i < count; ++i) mgr->PlayChipPs("Zel_Coin", {0, 0, 0}, to, GetObject(), land, kFlightSeconds);
  YX::MusicUtil::Instance()->PlayEffectMusic("Star3", false, false);
}
