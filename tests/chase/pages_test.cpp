// The chase pages on their shipped templates: the main page and its social rewards, the in-game prop prices and
// their advert path, the skin shop, the win page's claim, multiplier and follow-up advert, the coin-award page
// and the lose page's failure count and skip offer.
#include <string>

#include <gmock/gmock.h>

#include "platform/core/debug.h"
#include "chase/ingame_menu.h"
#include "chase/lose_menu.h"
#include "chase/main_menu.h"
#include "chase/multiple.h"
#include "chase/reward_coin_menu.h"
#include "chase/setting_menu.h"
#include "chase/skin_menu.h"
#include "chase/win_menu.h"
#include "framework/tips_panel.h"
#include "pages_fixture.h"
#include "services/play_man.h"

namespace {

using chase_pages_testing::PagesTest;
using chase_pages_testing::RecordingAd;
using platform::Prefs;
using testing::ElementsAre;
using YX::ViewMgr;

// A reference that is not set gives a marker text, so the comparison fails with a readable value
// and not with a null access.
std::string TextOf(const platform::Ref<platform::ui::Text>& text) {
  return text.Get() ? text.Get()->text : "<no text>";
}

// [SECTION] main page

TEST_F(PagesTest, MainPageShowsTheLevelReachedAndTheCoins) {
  auto* main = ViewMgr::GetViewPage<Vok_MainMenu>();
  ASSERT_TRUE(Visible(main));  // the manager's start shows it
  mgr->Info.LevelNormalIndex = 7;
  mgr->Info.LevelHardIndex = 3;
  mgr->Info.Coin = 120;
  // The record was changed directly, so the page is told to redraw.
  main->RefreshUI();
  EXPECT_EQ(TextOf(main->LevelText), "Level 7");
  EXPECT_EQ(TextOf(main->CoinText), "120");
}

TEST_F(PagesTest, EverySuccessfulLoginPaysAThousandCoinsAfterTheBurst) {
  auto* main = ViewMgr::GetViewPage<Vok_MainMenu>();
  main->FacebookLogin.Get()->onClick.Invoke();
  Frames(2);                     // the scripted login answers
  EXPECT_EQ(mgr->Info.Coin, 0);  // counted only 1.5 s later
  // The date is stored as soon as the login succeeds, ahead of the coins, which follow with the
  // end of the burst.
  EXPECT_EQ(Prefs::GetString(Vok_MainMenu::kLoginRewardKey), "12/23/2026");
  EXPECT_EQ(Count("Star3"), 1);
  Wait(1.6f);
  EXPECT_EQ(mgr->Info.Coin, 1000);
  EXPECT_EQ(TextOf(main->CoinText), "1000");

  // A second login on the same day: the date stored by the first does not stop the payment, so
  // 1000 becomes 2000.
  main->FacebookLogin.Get()->onClick.Invoke();
  Frames(2);
  Wait(1.6f);
  EXPECT_EQ(mgr->Info.Coin, 2000);
  EXPECT_EQ(Stored().Coin, 2000);
  // The second burst gets time to end, because only coins back in the pool are counted as idle.
  Wait(1.5f);
  EXPECT_EQ(YX::PoolMgr::IdleCount("Vok_Coin"), 15);  // two bursts of fifteen, the second on the first's coins
}

TEST_F(PagesTest, AFailedLoginOrACancelledSharePaysNothing) {
  auto* main = ViewMgr::GetViewPage<Vok_MainMenu>();
  platform::sdk::SocialLoginResult cancelled;
  cancelled.status = platform::sdk::SocialLoginResult::Status::Cancelled;
  // A scripted answer serves one call. The second share further down has none prepared and
  // succeeds.
  scripted->social.ScriptLogin(cancelled);
  main->FacebookLogin.Get()->onClick.Invoke();
  platform::sdk::ShareResult dropped;
  dropped.cancelled = true;
  scripted->social.ScriptShare(dropped);
  main->ShareToFacebook.Get()->onClick.Invoke();
  // Two seconds is longer than the 1.5 s delay of an award, so a late payment would be caught
  // here. The dates must stay unset too.
  Wait(2);
  EXPECT_EQ(mgr->Info.Coin, 0);
  EXPECT_FALSE(Prefs::HasKey(Vok_MainMenu::kLoginRewardKey));
  EXPECT_FALSE(Prefs::HasKey(Vok_MainMenu::kShareTimeKey));

  main->ShareToFacebook.Get()->onClick.Invoke();  // the next one goes through
  Wait(2);
  EXPECT_EQ(mgr->Info.Coin, 1000);
  EXPECT_EQ(Prefs::GetString(Vok_MainMenu::kShareTimeKey), "12/23/2026");
  const auto shares = scripted->calls.Of("social.ShareLink");
  // The cancelled share counts as well: it reached the service, and only its answer stopped the
  // reward.
  ASSERT_EQ(shares.size(), 2u);
  EXPECT_NE(shares.back().dump().find("https://"), std::string::npos);  // the store page of the build settings
}

TEST_F(PagesTest, PlayAndChallengeOpenTheInGamePage) {
  platform::LogCapture log;  // the shipped content has no levels: the loads fail, logged
  mgr->Info.LevelHardIndex = 4;
  ViewMgr::GetViewPage<Vok_MainMenu>()->ChallengeBtn.Get()->onClick.Invoke();
  EXPECT_EQ(mgr->GetGameMode(), GameMode::Hard);
  // The level number is set even though the level itself could not be loaded; the in-game page
  // takes its label from that number.
  EXPECT_EQ(mgr->GetLevel(), 4);
  Wait(0.6f);
  EXPECT_TRUE(Visible(ViewMgr::GetViewPage<Vok_IngameMenu>()));
  EXPECT_FALSE(Visible(ViewMgr::GetViewPage<Vok_MainMenu>()));
  EXPECT_EQ(TextOf(ViewMgr::GetViewPage<Vok_IngameMenu>()->LevelText), "Level 4");
}

// [SECTION] in-game page

TEST_F(PagesTest, EachPropShowsItsPriceWhileTheCoinsReachItAndItsAdvertBadgeBelow) {
  auto* page = ViewMgr::ShowViewPage<Vok_IngameMenu>();
  // Coins, HintCoin and HintAd share one index per prop, so their order in the template must
  // agree.
  ASSERT_EQ(page->Coins.size(), 3u);
  for (int prop = 0; prop < 3; ++prop) {
    const int32_t price = page->Coins[prop];
    SCOPED_TRACE("prop " + std::to_string(prop));
    EXPECT_EQ(TextOf(page->HintCoin[prop]), std::to_string(price));
    // The two sides of the limit: with a price of 30, 30 coins still show the price and 29 show
    // the advert badge.
    for (int32_t coins : {price, price - 1}) {
      mgr->Info.Coin = coins;
      page->RefreshUI();
      const bool affordable = coins >= price;
      // The label's parent is what gets switched, so the price disappears together with what
      // surrounds it.
      EXPECT_EQ(page->HintCoin[prop].Get()->GetObject()->Parent()->ActiveSelf(), affordable) << coins;
      EXPECT_EQ(page->HintAd[prop].Get()->ActiveSelf(), !affordable) << coins;
    }
  }
}

TEST_F(PagesTest, APropAtExactlyItsPriceIsPaidWithCoinsAndOneCoinLessAsksForItsAdvert) {
  auto* page = ViewMgr::ShowViewPage<Vok_IngameMenu>();
  struct Case {
    const char* position;
    std::function<void()> press;
    int32_t price;
  };
  // The barrier is not in this table because it is paid when it is placed and not when its button
  // is pressed, and this test has no board to place it on.
  const Case cases[] = {
      {"Replay", [page] { page->OnReplay(); }, page->Price(Vok_IngameMenu::kReplay)},
      {"AddStepBtn", [page] { page->OnAddStep(); }, page->Price(Vok_IngameMenu::kAddStep)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    ad->requests.clear();
    mgr->Info.Coin = c.price;
    c.press();
    EXPECT_EQ(mgr->Info.Coin, 0);
    EXPECT_EQ(Stored().Coin, 0);
    EXPECT_EQ(TextOf(page->CoinText), "0");
    EXPECT_TRUE(ad->requests.empty());

    mgr->Info.Coin = c.price - 1;
    // The assignment changes only the record in memory. Saving it gives the store the same amount,
    // so that the check of Stored() below compares with a known value.
    mgr->Info.Save();
    c.press();
    EXPECT_EQ(mgr->Info.Coin, c.price - 1);  // the advert pays
    EXPECT_EQ(Stored().Coin, c.price - 1);
    // The advert is requested under the name of the page and the button, which is why the table
    // carries the button names.
    EXPECT_THAT(ad->Of("Reward"), ElementsAre(std::string("IngameMenu,") + c.position));
  }
  // The barrier without coins: its advert, then the tip to choose a road.
  ad->requests.clear();
  mgr->Info.Coin = page->Price(Vok_IngameMenu::kObstacle) - 1;
  page->OnObstacle();
  EXPECT_THAT(ad->Of("Reward"), ElementsAre("IngameMenu,ObstacleBtn"));
  // The advert was granted in place of the price, so the coins stay one short of it.
  EXPECT_EQ(mgr->Info.Coin, page->Price(Vok_IngameMenu::kObstacle) - 1);
}

TEST_F(PagesTest, RestartAndBackAskForAnInterstitial) {
  platform::LogCapture log;  // no levels in the shipped content
  auto* page = ViewMgr::ShowViewPage<Vok_IngameMenu>();
  // Showing the in-game page does not hide the main page. It is hidden by hand, or the last checks
  // would pass without Back doing anything.
  ViewMgr::HideViewPage<Vok_MainMenu>();
  const int before = Count("Button");
  page->RestartBtn.Get()->onClick.Invoke();
  EXPECT_EQ(Count("Button"), before);  // restart plays no button sound
  page->BackBtn.Get()->onClick.Invoke();
  EXPECT_EQ(Count("Button"), before + 1);
  // Both buttons ask under the same position: Back also reports "GamePlay,ReplayBtn".
  EXPECT_THAT(ad->Of("Interstitial"), ElementsAre("GamePlay,ReplayBtn", "GamePlay,ReplayBtn"));
  Wait(0.6f);
  EXPECT_TRUE(Visible(ViewMgr::GetViewPage<Vok_MainMenu>()));
  EXPECT_FALSE(Visible(page));
}

// [SECTION] skin shop

TEST_F(PagesTest, BuyingASkinWithExactlyItsPriceLeavesNoCoinsAndPutsItInUse) {
  auto* shop = ViewMgr::ShowViewPage<Vok_SkinMenu>();
  ASSERT_GE(shop->Entries().size(), 2u);
  Vok_SkinTarget* second = shop->Entries()[1].Get();
  const int32_t price = shop->SkinTargetCount[1];
  ASSERT_GT(price, 0);
  EXPECT_FALSE(second->Use.Get()->GetObject()->ActiveSelf());
  EXPECT_TRUE(shop->Entries()[0].Get()->Use.Get()->GetObject()->ActiveSelf());  // price 0: owned from the start
  EXPECT_TRUE(shop->Entries()[0].Get()->Used.Get()->ActiveSelf());

  // One coin short: the purchase is refused with a tip, and neither the coins nor the skin in use
  // change.
  mgr->Info.Coin = price - 1;
  second->Buy.Get()->onClick.Invoke();
  EXPECT_EQ(mgr->Info.Coin, price - 1);
  EXPECT_EQ(mgr->Info.SkinIndex, 0);
  EXPECT_EQ(ViewMgr::GetViewPage<YX::TipsPanel>()->GetObject()->ChildCount(), 1);  // "Have not to reach more yet."

  mgr->Info.Coin = price;
  second->Buy.Get()->onClick.Invoke();
  EXPECT_EQ(mgr->Info.Coin, 0);
  // One fresh read of the store, so the three values below belong to the same saved state.
  const Vok_GameInfo stored = Stored();
  EXPECT_EQ(stored.Coin, 0);
  EXPECT_EQ(stored.SkinIndex, 1);
  // In the record, SkinTargetCount holds what has been paid for each skin, while the shop's list
  // of the same name holds the prices. The two being equal marks the skin as owned.
  EXPECT_EQ(stored.SkinTargetCount[1], price);
  EXPECT_TRUE(second->Use.Get()->GetObject()->ActiveSelf());
  // Buying also puts the skin in use, without a press on Use, and takes the mark off the one used
  // before.
  EXPECT_TRUE(second->Used.Get()->ActiveSelf());
  EXPECT_FALSE(shop->Entries()[0].Get()->Used.Get()->ActiveSelf());
  EXPECT_EQ(TextOf(ViewMgr::GetViewPage<Vok_MainMenu>()->CoinText), "0");

  shop->Entries()[0].Get()->Use.Get()->onClick.Invoke();  // back to the free skin, at no cost
  EXPECT_EQ(Stored().SkinIndex, 0);
  EXPECT_EQ(mgr->Info.Coin, 0);
  // The refused purchase, the successful one and the change back: a refused press sounds as well.
  EXPECT_EQ(Count("Button"), 3);
}

TEST_F(PagesTest, TheShopAndTheSettingsPageCloseWithTheirButtons) {
  auto* shop = ViewMgr::ShowViewPage<Vok_SkinMenu>();
  auto* settings = ViewMgr::ShowViewPage<Vok_SettingMenu>();
  // The pages get time to finish opening before their buttons are pressed, and again to finish
  // closing before they are checked.
  Wait(0.6f);
  ASSERT_NE(shop->CloseBtn.Get(), nullptr);
  ASSERT_NE(settings->CloseBtn.Get(), nullptr);
  shop->CloseBtn.Get()->onClick.Invoke();
  settings->CloseBtn.Get()->onClick.Invoke();
  Wait(0.6f);
  EXPECT_FALSE(Visible(shop));
  EXPECT_FALSE(Visible(settings));
}

// [SECTION] win page and coin-award page

TEST_F(PagesTest, NextAwardsExactlyTenCoinsInTenFlightsThenTheAdvertAndTheNextLevel) {
  platform::LogCapture log;  // no levels in the shipped content
  // 1 is not a multiple of three, so Next must lead to the interstitial and not to the rewarded
  // advert.
  Max::Dovrin::instance().playNum = 1;
  auto* win = ViewMgr::ShowViewPage<Vok_WinMenu>();
  EXPECT_EQ(TextOf(win->CoinText), "10");
  EXPECT_THAT(ad->requests, ElementsAre("HidBanner(GamePlay,WinMenu)", "ShowMREC(GamePlay,WinMenu)"));
  // Showing the page already made two requests. Clearing them leaves the later list with those of
  // the claim alone.
  ad->requests.clear();
  const int32_t level = mgr->GetLevel();

  win->NextBtn.Get()->onClick.Invoke();
  EXPECT_FALSE(win->NextBtn.Get()->interactable);  // no second claim
  EXPECT_FALSE(win->AdBtn.Get()->interactable);
  auto* coins = ViewMgr::GetViewPage<Vok_RewardCoinMenu>();
  // One flying coin for each coin of the award; they hang under the coin-award page.
  EXPECT_EQ(coins->GetObject()->GetComponentsInChildren<Vok_Coin>().size(), 10u);
  Wait(0.3f);
  // Neither the balance nor the advert may run ahead of the flights: the advert and the next level
  // wait until the coins have been counted.
  EXPECT_EQ(mgr->Info.Coin, 0);  // still flying
  EXPECT_TRUE(ad->requests.empty());
  Wait(3);
  EXPECT_EQ(mgr->Info.Coin, 10);
  EXPECT_EQ(Stored().Coin, 10);
  // The number goes up even though the content has no such level to load.
  EXPECT_EQ(mgr->GetLevel(), level + 1);
  // The order matters: first the interstitial, then the win page closes and swaps its large advert
  // back for the banner.
  EXPECT_THAT(ad->requests, ElementsAre("Interstitial(WinMenu,NextBtn)", "HidMREC(GamePlay,WinMenu)",
                                        "ShowBanner(GamePlay,WinMenu)"));
  EXPECT_FALSE(Visible(win));
  EXPECT_FALSE(Visible(coins));
  EXPECT_EQ(TextOf(ViewMgr::GetViewPage<Vok_MainMenu>()->CoinText), "10");
}

TEST_F(PagesTest, EveryThirdFinishedGameGetsARewardedAdvertAfterNextUnlessAdvertsAreRemoved) {
  platform::LogCapture log;
  struct Case {
    int playNum;
    bool removed;
    RecordingAd::Answer reward;
    std::vector<std::string> expected;
  };
  // 2 is no multiple of three and gets the plain interstitial; 3 and 6 get the rewarded one. With
  // no advert to show, 6 falls back to the interstitial. With adverts removed, 3 is treated like
  // any other game.
  const Case cases[] = {
      {2, false, RecordingAd::Answer::Grant, {"Interstitial(WinMenu,NextBtn)"}},
      {3, false, RecordingAd::Answer::Grant, {"Reward(,)"}},
      {6, false, RecordingAd::Answer::NoAdvert, {"Reward(,)", "Interstitial(WinMenu,NextBtn)"}},
      {3, true, RecordingAd::Answer::Grant, {"Interstitial(WinMenu,NextBtn)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playNum);
    Max::Dovrin::instance().playNum = c.playNum;
    // Removal is not taken back between cases, so the case that sets it has to stay last in the
    // table.
    if (c.removed) Max::PlayMan::Instance().SetRemoveAd();
    ad->reward = c.reward;
    auto* win = ViewMgr::ShowViewPage<Vok_WinMenu>();
    ad->requests.clear();
    win->OnNext();
    Wait(3);
    // Only the first requests are compared, since closing the page adds its own afterwards. This
    // check also keeps the range built below inside the list.
    ASSERT_GE(ad->requests.size(), c.expected.size());
    EXPECT_EQ(std::vector<std::string>(ad->requests.begin(), ad->requests.begin() + c.expected.size()), c.expected);
  }
}

TEST_F(PagesTest, ZoneLabelsAndTheRewardUnderThePointer) {
  // The text drops trailing zeros, and the point with them when nothing follows it.
  EXPECT_EQ(Vok_Multiple::NumberText(2), "2");
  EXPECT_EQ(Vok_Multiple::NumberText(1.5f), "1.5");
  EXPECT_EQ(Vok_Multiple::NumberText(0.25f), "0.25");

  auto* win = ViewMgr::ShowViewPage<Vok_WinMenu>();
  ASSERT_FALSE(win->Multiples.empty());
  Vok_Multiple* zone = win->Multiples[0].Get();
  EXPECT_EQ(zone->GetObject()->GetComponentInChildren<platform::ui::Text>(true)->text,
            "x" + Vok_Multiple::NumberText(zone->Multiple));
  // Every zone shares the page's slider and together they cover it, ends included.
  for (float v = 0; v <= 1.0f; v += 0.05f) {
    // The pointer's value selects the zone whose factor counts; 0 here would mean a gap between
    // two zones.
    win->MultipleSlider.Get()->SetValue(v);
    EXPECT_GT(win->ActiveMultiple(), 0) << v;
  }

  // The running sweep would move the slider away from the value set below on the next frame, so it
  // is stopped first.
  platform::Tweens::Kill(win->MultipleSlider.Get()->GetObject());
  zone->Multiple = 2.5f;
  // The middle of the zone keeps clear of its borders with the neighbours. The base award is 10,
  // so 2.5 gives 25.
  win->MultipleSlider.Get()->SetValue((zone->Min + zone->Max) / 2);
  Frames();
  EXPECT_EQ(TextOf(win->MultipleText), "+25 coins");
  // 10 * 1.25 = 12.5 lies between 12 and 13 and goes to the even 12, where common rounding would
  // give 13; 13.5 goes up to 14 by the same rule. The label follows on the next frame, without a
  // call to refresh it.
  zone->Multiple = 1.25f;  // 12.5: half to even
  Frames();
  EXPECT_EQ(TextOf(win->MultipleText), "+12 coins");
  EXPECT_EQ(Vok_WinMenu::RoundHalfEven(13.5f), 14);
}

TEST_F(PagesTest, TheSliderSweepsBackAndForth) {
  auto* win = ViewMgr::ShowViewPage<Vok_WinMenu>();
  platform::ui::Slider* slider = win->MultipleSlider.Get();
  float highest = 0, lowestAfter = 1;
  bool reachedTop = false;
  // Frames run at 60 a second, so this watches five seconds: at most two to reach the top, which
  // leaves at least three to come back below the middle.
  for (int frame = 0; frame < 60 * 5; ++frame) {
    Frames();
    highest = std::max(highest, slider->Value());
    if (slider->Value() >= 1.0f) reachedTop = true;
    // Low values count only after the top was reached, or the start of the first pass would
    // already look like a return.
    if (reachedTop) lowestAfter = std::min(lowestAfter, slider->Value());
  }
  EXPECT_TRUE(reachedTop);  // a pass lasts at most 2 s
  EXPECT_LT(lowestAfter, 0.5f);
}

TEST_F(PagesTest, TheAdvertPaysTheMultipleUnderThePointerRoundedHalfToEven) {
  platform::LogCapture log;
  auto* win = ViewMgr::ShowViewPage<Vok_WinMenu>();
  Vok_Multiple* zone = win->Multiples[0].Get();
  zone->Multiple = 1.25f;
  platform::Tweens::Kill(win->MultipleSlider.Get()->GetObject());
  // The lower border belongs to the zone itself, so the factor set above is the one that applies.
  win->MultipleSlider.Get()->SetValue(zone->Min);
  const int32_t level = mgr->GetLevel();
  ad->requests.clear();
  win->AdBtn.Get()->onClick.Invoke();
  // Reward keeps the exact 12.5; rounding happens when the coins are awarded, which is why the
  // balance below is 12.
  EXPECT_FLOAT_EQ(win->Reward(), 12.5f);
  Wait(3);
  EXPECT_EQ(mgr->Info.Coin, 12);
  EXPECT_EQ(mgr->GetLevel(), level + 1);
  EXPECT_THAT(ad->Of("Reward"), ElementsAre("WinMenu,AdBtn"));
  EXPECT_TRUE(ad->Of("Interstitial").empty());  // this path asks for no further advert
}

TEST_F(PagesTest, AClaimOfNoCoinsFinishesAtOnce) {
  platform::LogCapture log;
  auto* win = ViewMgr::ShowViewPage<Vok_WinMenu>();
  // Every zone is set to 0, so the award is 0 wherever the sweeping pointer happens to stand.
  for (auto& zone : win->Multiples) zone.Get()->Multiple = 0;
  const int32_t level = mgr->GetLevel();
  win->OnAd();
  EXPECT_EQ(mgr->GetLevel(), level + 1);  // the continuation ran inside the claim
  EXPECT_EQ(mgr->Info.Coin, 0);
  // Without coins there are no flights and so no last landing to wait for; the claim has to carry
  // on by itself or the page would stay open.
  EXPECT_TRUE(ViewMgr::GetViewPage<Vok_RewardCoinMenu>()->GetObject()->GetComponentsInChildren<Vok_Coin>().empty());
  Wait(0.6f);
  EXPECT_FALSE(Visible(win));
  EXPECT_FALSE(Visible(ViewMgr::GetViewPage<Vok_RewardCoinMenu>()));
}

TEST_F(PagesTest, ASkippedAdvertPaysNothingAndLeavesTheWinPageUsable) {
  auto* win = ViewMgr::ShowViewPage<Vok_WinMenu>();
  ad->reward = RecordingAd::Answer::Skip;
  win->OnAd();
  // As long as a paid claim takes in the other tests, so a late award would be noticed.
  Wait(3);
  EXPECT_EQ(mgr->Info.Coin, 0);
  EXPECT_TRUE(Visible(win));
  // A skipped advert starts no claim, so the buttons are not locked and the plain award can still
  // be taken with Next.
  EXPECT_TRUE(win->NextBtn.Get()->interactable);
}

TEST_F(PagesTest, BackClaimsTheCoinsThenReturnsToTheMainPage) {
  auto* ingame = ViewMgr::ShowViewPage<Vok_IngameMenu>();
  // The pages are put as they are during play, so that each visibility checked at the end is a
  // change made by Back.
  ViewMgr::HideViewPage<Vok_MainMenu>();
  auto* win = ViewMgr::ShowViewPage<Vok_WinMenu>();
  win->BackBtn.Get()->onClick.Invoke();
  Wait(3);
  EXPECT_EQ(mgr->Info.Coin, 10);
  EXPECT_TRUE(Visible(ViewMgr::GetViewPage<Vok_MainMenu>()));
  EXPECT_FALSE(Visible(ingame));
  EXPECT_FALSE(Visible(win));
  // Unlike Next and Replay, leaving by Back asks for no interstitial.
  EXPECT_TRUE(ad->Of("Interstitial").empty());
}

TEST_F(PagesTest, ReplayFromTheWinPageAwardsNothing) {
  platform::LogCapture log;
  auto* win = ViewMgr::ShowViewPage<Vok_WinMenu>();
  win->Replay.Get()->onClick.Invoke();
  Wait(3);
  EXPECT_EQ(mgr->Info.Coin, 0);
  EXPECT_THAT(ad->Of("Interstitial"), ElementsAre("WinMenu,Replay"));
  EXPECT_FALSE(Visible(win));
}

// [SECTION] lose page

class LosePageTest : public PagesTest {
 protected:
  // Plays level `level` of the normal set (the shipped content has no levels: the load itself fails, logged).
  void AtLevel(int32_t level) {
    // The capture ends with this helper, so it takes only the errors of the failed load and hides
    // none that a test causes later.
    platform::LogCapture log;
    mgr->Info.LevelNormalIndex = level;
    mgr->StartGame();
  }
  // Each call counts as one more failure of the current level, because showing the page raises the
  // stored count. The page is hidden again and given time to close, so the next call really opens
  // it.
  bool SkipShown() {
    auto* lose = ViewMgr::ShowViewPage<Vok_LoseMenu>();
    const bool shown = lose->SkipBtn.Get()->GetObject()->ActiveSelf();
    ViewMgr::HideViewPage<Vok_LoseMenu>();
    Wait(0.6f);
    return shown;
  }
};

TEST_F(LosePageTest, TheSkipFirstShowsOnTheFifthFailureOfALevelNumber) {
  AtLevel(3);
  for (int failure = 1; failure <= 4; ++failure) EXPECT_FALSE(SkipShown()) << failure;
  // The stored number runs one ahead of the failures: it starts at 1 and is 5 after four of them.
  // The fifth showing finds that 5, offers the skip and stores 6.
  EXPECT_EQ(Prefs::GetInt("game_end_fail_003"), 5);
  EXPECT_TRUE(SkipShown());
  EXPECT_EQ(Prefs::GetInt("game_end_fail_003"), 6);
  EXPECT_EQ(Count("Lose"), 5);
  EXPECT_TRUE(SkipShown());  // and on every later one

  // The level number is padded to three digits; longer ones are kept whole, so 1234 does not share
  // a key with another level.
  EXPECT_EQ(Vok_LoseMenu::FailKey(7), "game_end_fail_007");
  EXPECT_EQ(Vok_LoseMenu::FailKey(1234), "game_end_fail_1234");
  AtLevel(1234);
  SkipShown();
  // The first failure at this number: from 1 to 2, apart from the count of level 3.
  EXPECT_EQ(Prefs::GetInt("game_end_fail_1234"), 2);
}

TEST_F(LosePageTest, AfterASkipNoLevelOffersItForTwoMinutes) {
  // Both levels are far past the fifth failure, so only the time of the last skip can hold the
  // offer back.
  Prefs::SetInt("game_end_fail_003", 9);
  Prefs::SetInt("game_end_fail_004", 9);
  AtLevel(3);
  auto* lose = ViewMgr::ShowViewPage<Vok_LoseMenu>();
  ASSERT_TRUE(lose->SkipBtn.Get()->GetObject()->ActiveSelf());
  {
    platform::LogCapture log;
    lose->SkipBtn.Get()->onClick.Invoke();
  }
  EXPECT_THAT(ad->Of("Reward"), ElementsAre("LoseMenu,SkipBtn"));
  EXPECT_EQ(mgr->GetLevel(), 4);
  EXPECT_EQ(Stored().LevelNormalIndex, 4);  // the skipped level counts as passed
  // What is stored is the end of the wait, 12:00:00 plus two minutes, and not the moment of the
  // skip.
  EXPECT_EQ(Prefs::GetString(Vok_LoseMenu::kSkipTimeKey), "2026-12-23 12:02:00");
  Wait(0.6f);
  EXPECT_FALSE(Visible(lose));

  // The clock stands still except for these steps. At 12:01:59 the offer is held back, now on
  // level 4, so the wait applies across levels; at 12:02:00, the stored moment itself, it is back.
  platform::Clock::Advance(119);
  EXPECT_FALSE(SkipShown());
  platform::Clock::Advance(1);
  EXPECT_TRUE(SkipShown());
}

TEST_F(LosePageTest, AStoredSkipTimeThatIsNotATimeHoldsNothingBack) {
  Prefs::SetInt("game_end_fail_003", 5);
  Prefs::SetString(Vok_LoseMenu::kSkipTimeKey, "soon");
  AtLevel(3);
  // This capture starts after AtLevel, whose failed load is logged into its own, and sees only
  // what showing the page reports.
  platform::LogCapture log;
  EXPECT_TRUE(SkipShown());
  // An unreadable time is logged once under its key and then treated as no wait at all.
  EXPECT_EQ(log.Errors(Vok_LoseMenu::kSkipTimeKey), 1);
}

TEST_F(LosePageTest, ReplayAsksForAnInterstitialAndBackReturnsToTheMainPage) {
  platform::LogCapture log;
  auto* lose = ViewMgr::ShowViewPage<Vok_LoseMenu>();
  lose->Replay.Get()->onClick.Invoke();
  EXPECT_THAT(ad->Of("Interstitial"), ElementsAre("GamePlay,ReplayBtn"));
  // The pages are arranged as during play before the lose page opens again, so Back has to hide
  // the in-game page and show the main one.
  ViewMgr::ShowViewPage<Vok_IngameMenu>();
  ViewMgr::HideViewPage<Vok_MainMenu>();
  lose = ViewMgr::ShowViewPage<Vok_LoseMenu>();
  lose->BackBtn.Get()->onClick.Invoke();
  Wait(0.6f);
  EXPECT_TRUE(Visible(ViewMgr::GetViewPage<Vok_MainMenu>()));
  EXPECT_FALSE(Visible(ViewMgr::GetViewPage<Vok_IngameMenu>()));
  EXPECT_FALSE(Visible(lose));
}

}  // namespace
