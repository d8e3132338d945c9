// The line pages on their shipped templates: the in-game hint and its two ways of paying, the
// win page's multiplier, claim and follow-up advert, the coin-award page, the lose page's shared failure count
// and skip offer, and the skin shop.
#include <memory>
#include <string>

#include <gmock/gmock.h>

#include "platform/core/clock.h"
#include "platform/core/debug.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "framework/level_skip.h"
#include "framework/tips_panel.h"
#include "framework/view_mgr.h"
#include "line/coin.h"
#include "line/ingame_menu.h"
#include "line/lose_menu.h"
#include "line/main_menu.h"
#include "line/reward_coin_menu.h"
#include "line/setting_menu.h"
#include "line/skin_menu.h"
#include "line/win_menu.h"
#include "line_fixture.h"
#include "services/play_man.h"
#include "support/recording_ad.h"

namespace {

using pages_testing::RecordingAd;
using platform::Prefs;
using testing::ElementsAre;
using YX::ViewMgr;

// Gives a placeholder for an unset reference, so a template whose text slot is empty fails its
// comparison with a readable value and doesn't crash the run.
std::string TextOf(const platform::Ref<platform::ui::Text>& text) {
  return text.Get() ? text.Get()->text : "<no text>";
}

// The tests click the pages' own buttons and then compare three views of the result: the live
// state in mgr->Info, the saved state from Stored(), and the advert requests that the recorder
// logged. Live and saved coins differ until something saves, and several tests rely on that gap.
class LinePagesTest : public line_testing::LineTest {
 protected:
  // Set in the constructor because gtest builds the fixture before it calls SetUp, so the path is
  // in place before the base class does any work there.
  LinePagesTest() { assetRoot = PUZZLE_ASSET_DIR; }
  // The UI root of the line scene with its three layers (pages, pop-ups, tips), and the manager.
  void OpenScene() override {
    platform::Object* ui = platform::Object::Create("UI");
    ui->SetLocalScale({0.01f, 0.01f, 0.01f});
    ui->AddComponent<platform::ui::Canvas>();
    for (const char* layer : {"Pages", "Popups", "Tips"}) platform::Object::Create(layer, ui);
    ui->AddComponent<YX::ViewMgr>();
    Zel_Mgr::Instance();
  }
  // The clock is pinned to noon so that the skip time-out test can write its deadline as a fixed
  // text, 12:01:00, and move the clock exactly onto it.
  void SetUp() override {
    LineTest::SetUp();
    platform::Clock::Set(platform::DateTime::FromCivil(2026, 12, 23, 12, 0, 0));
    auto recorder = std::make_unique<RecordingAd>();
    // The raw pointer has to be taken before the move, which leaves `recorder` empty. Dovrin owns
    // the advert object from then on, so `ad` is valid for as long as Dovrin keeps it.
    ad = recorder.get();
    Max::Dovrin::instance().ad = std::move(recorder);
    mgr = Zel_Mgr::Instance();
  }

  // Plays level `level` from the main page, as "Play" does.
  Zel_IngameMenu* PlayLevel(int32_t level) {
    // The level index has to be set before the click, because the Play button starts whatever
    // level Info names at that moment.
    mgr->Info.LevelIndex = level;
    ViewMgr::GetViewPage<Zel_MainMenu>()->PlayBtn.Get()->onClick.Invoke();
    Frames(2);  // the level scans itself
    return ViewMgr::GetViewPage<Zel_IngameMenu>();
  }
  // Asks for the whole parent chain, so a page under an inactive parent counts as hidden, and so
  // does a null page.
  static bool Visible(const YX::ViewPage* page) { return page && page->GetObject()->ActiveInHierarchy(); }
  // Reads the object's own flag, whatever its parents do, so a badge can be checked without regard
  // to the page around it.
  static bool Active(const platform::Ref<platform::Object>& o) { return o.Get() && o.Get()->ActiveSelf(); }
  // Counts the tips now on the panel. Tests take the number before and after a step and compare
  // the two, since earlier tips may still be there.
  static int Tips() { return ViewMgr::GetViewPage<YX::TipsPanel>()->GetObject()->ChildCount(); }
  // A freshly constructed Zel_GameInfo holds what was last saved, so this shows whether a change
  // in mgr->Info has been written out.
  static Zel_GameInfo Stored() { return Zel_GameInfo(); }

  RecordingAd* ad = nullptr;
  Zel_Mgr* mgr = nullptr;
};

// [SECTION] in-game page

TEST_F(LinePagesTest, TheHintIsPaidWithAThousandCoinsOrElseWithAnAdvert) {
  // The two cases sit on either side of the price: 999 is one coin short and goes to the advert,
  // 1000 is exactly enough and leaves 0.
  struct Case {
    int32_t coins;
    bool coinBadge;
    int32_t coinsAfter;
    std::vector<std::string> rewards;
  };
  for (const Case& c : {Case{999, false, 999, {"IngameMenu,HintBtn"}}, Case{1000, true, 0, {}}}) {
    SCOPED_TRACE(c.coins);
    Zel_IngameMenu* ingame = PlayLevel(1);
    // Written straight into the live state, so nothing is saved and the page doesn't know of it
    // until RefreshUI. That is why the saved count is still 0 after the advert case.
    mgr->Info.Coin = c.coins;
    ingame->RefreshUI();
    EXPECT_EQ(Active(ingame->HintCoin), c.coinBadge);
    EXPECT_EQ(Active(ingame->HintAd), !c.coinBadge);
    // Drops what starting the level may have logged, so the comparison below sees this click's
    // requests alone.
    ad->requests.clear();
    const int buttons = Count("Button");
    ingame->HintBtn.Get()->onClick.Invoke();
    EXPECT_EQ(mgr->Info.Coin, c.coinsAfter);
    EXPECT_EQ(Stored().Coin, c.coinBadge ? c.coinsAfter : 0);  // the advert path saves nothing
    EXPECT_EQ(ad->Of("Reward"), c.rewards);
    EXPECT_EQ(Count("Button"), buttons + 1);
    EXPECT_TRUE(Active(ingame->HintAd));  // refreshed: too few coins for the next one either way
    // Goes home and lets the page finish closing, so the next case starts its level from the main
    // page again.
    ingame->BackBtn.Get()->onClick.Invoke();
    Wait(0.6f);
  }
}

TEST_F(LinePagesTest, APaidHintThatFindsNoHintGivesTheCoinsBackWithATip) {
  Zel_IngameMenu* ingame = PlayLevel(1);
  mgr->ResumeHome();  // no level runs: there is no hint to show
  mgr->Info.Coin = 1500;
  // With no level running, the manager logs a warning when it is asked for the hint; the capture
  // takes it.
  platform::LogCapture log;
  const int tips = Tips();
  ingame->OnHint();
  EXPECT_EQ(mgr->Info.Coin, 1500);
  // The 1500 was set in the live state without a save, so finding it here proves that the refund
  // was also written out, not just put back in memory.
  EXPECT_EQ(Stored().Coin, 1500);
  EXPECT_EQ(Tips(), tips + 1);
}

TEST_F(LinePagesTest, InGameButtonsAndTheirAdverts) {
  Zel_IngameMenu* ingame = PlayLevel(4);
  // Both skips go through the rewarded advert. The first answer is a grant and moves from level 4
  // to 5; with the answer set to Skip, the same click leaves level 5 in play.
  ingame->SkipBtn.Get()->onClick.Invoke();  // the advert is granted at once
  EXPECT_EQ(mgr->GetLevel(), 5);
  EXPECT_THAT(ad->Of("Reward"), ElementsAre("IngameMenu,IngameMenu"));
  EXPECT_EQ(TextOf(ingame->LevelText), "Level 5");
  ad->reward = RecordingAd::Answer::Skip;
  ingame->SkipBtn.Get()->onClick.Invoke();
  EXPECT_EQ(mgr->GetLevel(), 5);  // a skipped advert skips nothing

  Zel_Level* before = mgr->GetLevelInstance();
  ingame->ReplayBtn.Get()->onClick.Invoke();
  // The level number alone can't tell a replay from a click that did nothing, so the test compares
  // level objects: a replay builds a new one under the same number.
  EXPECT_NE(mgr->GetLevelInstance(), before);
  EXPECT_EQ(mgr->GetLevel(), 5);
  EXPECT_TRUE(ad->Of("Interstitial").empty());  // a replay asks for no advert

  ingame->SettingBtn.Get()->onClick.Invoke();
  EXPECT_TRUE(Visible(ViewMgr::GetViewPage<Zel_SettingMenu>()));
  ingame->BackBtn.Get()->onClick.Invoke();
  // The page needs a moment to close after Back, so visibility is checked after this wait.
  Wait(0.6f);
  EXPECT_EQ(mgr->GetLevelInstance(), nullptr);
  EXPECT_TRUE(Visible(ViewMgr::GetViewPage<Zel_MainMenu>()));
  EXPECT_FALSE(Visible(ingame));
  // The back button's request carries the replay label. One entry in the list means that the
  // skips, the replay and the settings button asked for none.
  EXPECT_THAT(ad->Of("Interstitial"), ElementsAre("ReplayBtn,ReplayBtn"));
}

// [SECTION] win page

TEST_F(LinePagesTest, TheWinPageSwapsTheBannerForTheMediumRectangleWhileShown) {
  PlayLevel(1);
  auto* win = ViewMgr::ShowViewPage<Zel_WinMenu>();
  EXPECT_EQ(TextOf(win->CoinText), "10");
  EXPECT_EQ(Count("Win"), 1);
  // Compares the whole log, order included: the banner goes before the rectangle comes. Hiding the
  // page mirrors this, with the rectangle gone before the banner returns, so the two are never
  // requested to show together.
  EXPECT_THAT(ad->requests, ElementsAre("HidBanner(Zel_WinMenu,Zel_WinMenu)", "ShowMREC(Zel_WinMenu,Zel_WinMenu)"));
  ViewMgr::HideViewPage<Zel_WinMenu>();
  EXPECT_THAT(ad->requests, ElementsAre("HidBanner(Zel_WinMenu,Zel_WinMenu)", "ShowMREC(Zel_WinMenu,Zel_WinMenu)",
                                        "HidMREC(Zel_WinMenu,Zel_WinMenu)", "ShowBanner(Zel_WinMenu,Zel_WinMenu)"));
}

TEST_F(LinePagesTest, TheZonesCoverTheSliderAndShowTheirMultiples) {
  auto* win = ViewMgr::ShowViewPage<Zel_WinMenu>();
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(win->Multiples.empty());
  for (const auto& zone : win->Multiples)
    EXPECT_EQ(zone.Get()->GetObject()->GetComponentInChildren<platform::ui::Text>()->text.rfind('x', 0), 0u);
  // The page sweeps the slider with a tween, which would overwrite the values set below, so it is
  // stopped first.
  platform::Tweens::Kill(win->MultipleSlider.Get()->GetObject());
  // Steps the pointer along the slider. A gap between two zones would show up as a multiple that
  // isn't above 0.
  for (float v = 0; v <= 1.0f; v += 0.05f) {
    win->MultipleSlider.Get()->SetValue(v);
    EXPECT_GT(win->ActiveMultiple(), 0) << v;
  }
}

TEST_F(LinePagesTest, TheAdvertPaysTheMultipleUnderThePointerWhenTheRewardArrivesHalvesToEven) {
  // The base award is 10 coins. 2.5 gives 25 exactly; 1.25 gives 12.5, which becomes 12 because a
  // half goes to the even neighbour, where rounding halves up would give 13.
  struct Case {
    float multiple;
    std::string text;
    int32_t coins;
  };
  for (const Case& c : {Case{2.5f, "+25 coins", 25}, Case{1.25f, "+12 coins", 12}}) {
    SCOPED_TRACE(c.multiple);
    // The previous case ended on level 4, so each case starts level 3 again, and the coins are
    // zeroed to let both expect absolute totals.
    PlayLevel(3);
    mgr->Info.Coin = 0;
    auto* win = ViewMgr::ShowViewPage<Zel_WinMenu>();
    Zel_Multiple* zone = win->Multiples[2].Get();
    zone->Multiple = c.multiple;
    // The middle of the zone leaves the most room on both sides, so the sweep can run for a frame
    // without crossing an edge.
    win->MultipleSlider.Get()->SetValue((zone->Min + zone->Max) / 2);
    Frames();  // the sweep moves on, but not out of a zone in one frame
    EXPECT_EQ(TextOf(win->MultipleText), c.text);
    // Hold keeps the advert's answer back until heldSuccess is called, which opens a gap between
    // the click and the reward for the changes below.
    ad->reward = RecordingAd::Answer::Hold;
    win->AdBtn.Get()->onClick.Invoke();
    // The pointer goes on while the advert plays; the reward reads it where it stands when it arrives.
    platform::Tweens::Kill(win->MultipleSlider.Get()->GetObject());
    win->MultipleSlider.Get()->SetValue((zone->Min + zone->Max) / 2);
    win->Multiples[0].Get()->Multiple = 100;  // another zone's multiple changes nothing
    ad->heldSuccess();
    // Reward() is the unrounded amount, 12.5 in the second case, while the coins paid are 12.
    EXPECT_FLOAT_EQ(win->Reward(), c.multiple * 10);
    // Once a claim is under way the other claim button is locked, so the same win can't be paid
    // twice through it.
    EXPECT_FALSE(win->NextBtn.Get()->interactable);
    Wait(2.5f);
    EXPECT_EQ(mgr->Info.Coin, c.coins);
    EXPECT_EQ(Stored().Coin, c.coins);
    EXPECT_EQ(mgr->GetLevel(), 4);
    EXPECT_THAT(ad->Of("Reward"), ElementsAre("WinMenu,AdBtn"));
    Wait(0.6f);
    EXPECT_FALSE(Visible(win));
    // Undoes this case's changes to the zone, the log and the advert's answer, since the next case
    // expects exactly one request and ordinary zones.
    win->Multiples[0].Get()->Multiple = 2;
    ad->requests.clear();
    ad->reward = RecordingAd::Answer::Grant;
  }
}

TEST_F(LinePagesTest, AnAwardOfNoCoinsLeavesThePageAtOnce) {
  PlayLevel(3);
  auto* win = ViewMgr::ShowViewPage<Zel_WinMenu>();
  // Shrinks each zone to zero width, which makes the multiple, and with it the award, nothing.
  for (auto& zone : win->Multiples) zone.Get()->Max = zone.Get()->Min;  // the pointer is in no zone
  win->OnAd();
  // Checked before a frame has passed. Normally the last landing coin triggers what follows the
  // award; with no coins there is no landing, so the continuation has to run directly or the page
  // would stay forever.
  EXPECT_EQ(mgr->GetLevel(), 4);  // the continuation ran inside the claim
  EXPECT_EQ(mgr->Info.Coin, 0);
  EXPECT_TRUE(ViewMgr::GetViewPage<Zel_RewardCoinMenu>()->GetObject()->GetComponentsInChildren<Zel_Coin>().empty());
  Wait(0.6f);
  EXPECT_FALSE(Visible(win));
  EXPECT_FALSE(Visible(ViewMgr::GetViewPage<Zel_RewardCoinMenu>()));
}

TEST_F(LinePagesTest, NextLandsTenCoinsOneByOneSavesOnceThenAsksItsAdvertAndLoadsTheNextLevel) {
  // With adverts kept, play counts 3 and 6 ask for a rewarded advert and 4 goes to the
  // interstitial. Removing adverts drops the rewarded request but not the interstitial one.
  struct Case {
    int playNum;
    RecordingAd::Answer reward;
    bool removeAds;
    std::vector<std::string> rewards, interstitials;
  };
  const Case cases[] = {
      {3, RecordingAd::Answer::NoAdvert, false, {","}, {"WinMenu,NextBtn"}},  // none ready: the interstitial
      {6, RecordingAd::Answer::Grant, false, {","}, {}},
      {4, RecordingAd::Answer::Grant, false, {}, {"WinMenu,NextBtn"}},
      {3, RecordingAd::Answer::Grant, true, {}, {"WinMenu,NextBtn"}},
  };
  // The running total carries over from case to case, so the four wins end at 10, 20, 30 and 40
  // coins.
  int32_t coins = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playNum);
    PlayLevel(2);
    // Nothing in the loop takes this back, so the case that sets it has to stay last in the table.
    if (c.removeAds) Max::PlayMan::Instance().SetRemoveAd();
    auto* win = ViewMgr::ShowViewPage<Zel_WinMenu>();
    // Set just before the click, after the level and the page have opened, so that neither can
    // disturb the count the button looks at.
    Max::Dovrin::instance().playNum = c.playNum;
    ad->reward = c.reward;
    ad->requests.clear();
    win->NextBtn.Get()->onClick.Invoke();
    auto* award = ViewMgr::GetViewPage<Zel_RewardCoinMenu>();
    EXPECT_TRUE(Visible(award));
    EXPECT_EQ(award->GetObject()->GetComponentsInChildren<Zel_Coin>().size(), 10u);
    // Stops at the first frame in which a coin has landed. The limit of 300 frames turns a coin
    // that never lands into a failed check, not an endless loop.
    for (int frame = 0; frame < 300 && mgr->Info.Coin == coins; ++frame) Frames();
    EXPECT_GT(mgr->Info.Coin, coins);
    EXPECT_LT(mgr->Info.Coin, coins + 10);  // the first coins have landed, one by one
    EXPECT_EQ(Stored().Coin, coins);        // saved once, when the last lands
    EXPECT_EQ(mgr->GetLevel(), 2);
    Wait(2.5f);
    coins += 10;
    EXPECT_EQ(mgr->Info.Coin, coins);
    EXPECT_EQ(Stored().Coin, coins);
    // Both pages lie behind the win page at this point, yet their coin texts must follow the new
    // total.
    EXPECT_EQ(TextOf(ViewMgr::GetViewPage<Zel_MainMenu>()->CoinText), std::to_string(coins));
    EXPECT_EQ(TextOf(ViewMgr::GetViewPage<Zel_IngameMenu>()->CoinText), std::to_string(coins));
    EXPECT_EQ(mgr->GetLevel(), 3);
    EXPECT_EQ(ad->Of("Reward"), c.rewards);
    EXPECT_EQ(ad->Of("Interstitial"), c.interstitials);
    Wait(0.6f);
    EXPECT_FALSE(Visible(win));
    EXPECT_FALSE(Visible(award));
  }
}

TEST_F(LinePagesTest, ReplayAndBackAwardTheCoinsFirst) {
  Zel_IngameMenu* ingame = PlayLevel(5);
  auto* win = ViewMgr::ShowViewPage<Zel_WinMenu>();
  Zel_Level* before = mgr->GetLevelInstance();
  // Replay asks for its advert at the click, but the level is replaced after the coins have
  // landed. Back, further down, holds its advert request until the landing too.
  win->Replay.Get()->onClick.Invoke();
  EXPECT_THAT(ad->Of("Interstitial"), ElementsAre("ReplayBtn,ReplayBtn"));  // at once, while the coins fly
  EXPECT_EQ(mgr->GetLevelInstance(), before);
  Wait(2.5f);
  EXPECT_EQ(mgr->Info.Coin, 10);
  EXPECT_NE(mgr->GetLevelInstance(), before);
  EXPECT_EQ(mgr->GetLevel(), 5);

  Wait(0.6f);
  win = ViewMgr::ShowViewPage<Zel_WinMenu>();
  ad->requests.clear();
  win->BackBtn.Get()->onClick.Invoke();
  EXPECT_TRUE(ad->Of("Interstitial").empty());
  Wait(2.5f);
  EXPECT_EQ(mgr->Info.Coin, 20);
  EXPECT_EQ(mgr->GetLevelInstance(), nullptr);
  EXPECT_THAT(ad->Of("Interstitial"), ElementsAre("ReplayBtn,ReplayBtn"));
  Wait(0.6f);
  EXPECT_TRUE(Visible(ViewMgr::GetViewPage<Zel_MainMenu>()));
  EXPECT_FALSE(Visible(ingame));
  EXPECT_FALSE(Visible(win));
}

// [SECTION] lose page

class LineLosePageTest : public LinePagesTest {
 protected:
  // Showing the lose page is what counts a loss, so each call adds one to the level's failure
  // count. The wait lets the page close before a later call shows it again.
  bool SkipShown() {
    auto* lose = ViewMgr::ShowViewPage<Zel_LoseMenu>();
    const bool shown = lose->SkipBtn.Get()->GetObject()->ActiveSelf();
    ViewMgr::HideViewPage<Zel_LoseMenu>();
    Wait(0.6f);
    return shown;
  }
};

TEST_F(LineLosePageTest, TheFifthLossOfALevelOffersTheSkip) {
  PlayLevel(7);
  for (int loss = 1; loss <= 4; ++loss) EXPECT_FALSE(SkipShown()) << loss;
  EXPECT_TRUE(SkipShown());
  // The stored count runs one ahead of the losses: the first loss stores 2, so five losses store
  // 6. The key pads the level number to three digits.
  EXPECT_EQ(Prefs::GetInt("game_end_fail_007"), 6);
  EXPECT_EQ(Count("Lose"), 5);
  EXPECT_FALSE(Prefs::HasKey(YX::LevelSkip::kSkipTimeKey));

  // Showing the page again is a sixth loss, and the offer still stands.
  auto* lose = ViewMgr::ShowViewPage<Zel_LoseMenu>();
  ad->requests.clear();
  lose->SkipBtn.Get()->onClick.Invoke();
  EXPECT_EQ(mgr->GetLevel(), 8);
  EXPECT_THAT(ad->Of("Reward"), ElementsAre("LoseMenu,Skip"));
  EXPECT_FALSE(Prefs::HasKey(YX::LevelSkip::kSkipTimeKey));  // this game's skip sets no time-out
  Wait(0.6f);
  EXPECT_FALSE(Visible(lose));
  EXPECT_THAT(ad->requests, testing::Contains("ShowBanner(Zel_LoseMenu,Zel_LoseMenu)"));
}

TEST_F(LineLosePageTest, LossesInTheOtherGameCountAndItsSkipTimeOutHoldsTheOfferBack) {
  PlayLevel(7);
  // Because the count runs one ahead, 5 stands for four losses. The next loss would bring the
  // offer, so the time-out alone holds it back below.
  Prefs::SetInt(YX::LevelSkip::FailKey(7), 5);  // four losses of level 7 in the chase game
  // A skip in the chase game 60 s ago: no offer before 12:01:00.
  Prefs::SetString(YX::LevelSkip::kSkipTimeKey, "2026-12-23 12:01:00");
  EXPECT_FALSE(SkipShown());
  // Exactly the stored time: the offer is back at the deadline itself, not a second later.
  platform::Clock::Set(platform::DateTime::FromCivil(2026, 12, 23, 12, 1, 0));
  EXPECT_TRUE(SkipShown());
  // Started at 5 and shown twice, so 7: a loss whose offer was held back still counts.
  EXPECT_EQ(Prefs::GetInt("game_end_fail_007"), 7);
}

TEST_F(LineLosePageTest, ReplayAndBackWithTheMediumRectangleWhileShown) {
  Zel_IngameMenu* ingame = PlayLevel(2);
  auto* lose = ViewMgr::ShowViewPage<Zel_LoseMenu>();
  EXPECT_THAT(ad->requests, ElementsAre("HidBanner(Zel_LoseMenu,Zel_LoseMenu)", "ShowMREC(Zel_LoseMenu,Zel_LoseMenu)"));
  Zel_Level* before = mgr->GetLevelInstance();
  // A loss pays no coins, so the level is replaced within the click, with no landing to wait for
  // as on the win page.
  lose->Replay.Get()->onClick.Invoke();
  EXPECT_NE(mgr->GetLevelInstance(), before);
  EXPECT_THAT(ad->Of("Interstitial"), ElementsAre("ReplayBtn,ReplayBtn"));
  EXPECT_THAT(ad->requests, testing::Contains("HidMREC(Zel_LoseMenu,Zel_LoseMenu)"));
  Wait(0.6f);
  EXPECT_FALSE(Visible(lose));

  lose = ViewMgr::ShowViewPage<Zel_LoseMenu>();
  lose->BackBtn.Get()->onClick.Invoke();
  Wait(0.6f);
  EXPECT_EQ(mgr->GetLevelInstance(), nullptr);
  EXPECT_TRUE(Visible(ViewMgr::GetViewPage<Zel_MainMenu>()));
  EXPECT_FALSE(Visible(ingame));
  EXPECT_FALSE(Visible(lose));
  // One from the replay and one from the back button, over both showings of the page.
  EXPECT_EQ(ad->Of("Interstitial").size(), 2u);
}

// [SECTION] skin shop

TEST_F(LinePagesTest, BuyingSkinThreeAtFiveHundredWithSixHundredCoins) {
  ViewMgr::GetViewPage<Zel_MainMenu>()->SkinBtn.Get()->onClick.Invoke();
  auto* shop = ViewMgr::GetViewPage<Zel_SkinMenu>();
  ASSERT_TRUE(Visible(shop));
  // Guards the reads of entry 3 below, which needs at least four entries.
  ASSERT_GT(shop->Entries().size(), 3u);
  ASSERT_EQ(shop->SkinTargetCount[3], 500);
  Zel_SkinTarget* entry = shop->Entries()[3].Get();
  // The Use button marks an owned skin: hidden on skin 3 before the purchase, shown on the free
  // one.
  EXPECT_FALSE(entry->Use.Get()->GetObject()->ActiveSelf());
  EXPECT_TRUE(shop->Entries()[0].Get()->Use.Get()->GetObject()->ActiveSelf());  // the free skin
  EXPECT_EQ(TextOf(entry->TargetText), "500");
  // Skin names count from "01" while indices count from 0, so index 3 wears "04", on both figures.
  EXPECT_EQ(entry->Anim.Get()->GetSkeleton().SkinName(), "04");
  EXPECT_EQ(entry->AnimFemale.Get()->GetSkeleton().SkinName(), "04");

  // One coin short: nothing is charged, the worn skin stays and a tip appears.
  mgr->Info.Coin = 499;
  const int tips = Tips();
  entry->Buy.Get()->onClick.Invoke();
  EXPECT_EQ(mgr->Info.Coin, 499);
  EXPECT_EQ(mgr->Info.SkinIndex, 0);
  EXPECT_EQ(Tips(), tips + 1);

  // 600 less the price of 500 leaves 100. Buying also puts the skin on, so the saved index changes
  // in the same click.
  mgr->Info.Coin = 600;
  entry->Buy.Get()->onClick.Invoke();
  EXPECT_EQ(mgr->Info.Coin, 100);
  const Zel_GameInfo stored = Stored();
  EXPECT_EQ(stored.Coin, 100);
  EXPECT_EQ(stored.SkinIndex, 3);
  EXPECT_EQ(stored.SkinTargetCount[3], 500);
  EXPECT_TRUE(entry->Use.Get()->GetObject()->ActiveSelf());
  EXPECT_TRUE(entry->Used.Get()->ActiveSelf());
  // One skin is worn at a time, so the purchase has to clear the mark on the free skin.
  EXPECT_FALSE(shop->Entries()[0].Get()->Used.Get()->ActiveSelf());
  EXPECT_EQ(TextOf(ViewMgr::GetViewPage<Zel_MainMenu>()->CoinText), "100");

  // Wearing another owned skin moves the mark and saves the choice, but skin 3 keeps its Use
  // button.
  shop->Entries()[0].Get()->Use.Get()->onClick.Invoke();
  EXPECT_EQ(Stored().SkinIndex, 0);
  EXPECT_TRUE(entry->Use.Get()->GetObject()->ActiveSelf());  // still owned
  EXPECT_FALSE(entry->Used.Get()->ActiveSelf());
}

}  // namespace
