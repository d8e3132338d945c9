// The line manager: start-up, the level template of each level number, progress, and the pages that keep play
// going. The test content has level templates Level0 .. Level3.
#include "line/mgr.h"

#include <set>
#include <vector>

#include "platform/core/debug.h"
#include "framework/main_mgr.h"
#include "framework/view_mgr.h"
#include "line/guide.h"
#include "line/ingame_menu.h"
#include "line/lose_menu.h"
#include "line/main_menu.h"
#include "line/win_menu.h"
#include "line_fixture.h"
#include "services/report_manager.h"

namespace {

using platform::Prefs;

class MgrTest : public line_testing::LineTest {
 protected:
  static std::string Loaded(Zel_Mgr* mgr) {
    Zel_Level* level = mgr->GetLevelInstance();
    return level ? level->GetObject()->Name() : "";
  }
  static Zel_GameInfo Stored() { return Zel_GameInfo(); }
  // A new process on the same store.
  void Relaunch() {
    TearDown();
    platform::ProcessState::Reset();
    Launch();
  }
};

TEST_F(MgrTest, ANewPlayerStartsAtLevelOneAndEveryLoadReportsABegin) {
  Max::Analytics::ReportManager::isOK = true;
  Zel_Mgr* mgr = Zel_Mgr::Instance();
  EXPECT_EQ(Shown("Zel_MainMenu"), 1);
  EXPECT_EQ(mgr->Info.LevelIndex, 1);
  EXPECT_EQ(mgr->Info.Coin, 0);
  EXPECT_EQ(mgr->Info.SkinTargetCount.size(), 20u);
  EXPECT_EQ(mgr->GetLevel(), 1);
  EXPECT_EQ(mgr->TemplateCount(), 4);
  EXPECT_EQ(mgr->GetLevelInstance(), nullptr);
  mgr->StartGame();
  EXPECT_EQ(Loaded(mgr), "Level1");
  Zel_Level* first = mgr->GetLevelInstance();
  Frames(2);
  EXPECT_TRUE(first->IsScanned());
  EXPECT_EQ(first->lines.size(), 1u);
  mgr->AgainGame();
  EXPECT_FALSE(first->GetObject()->ActiveSelf());  // taken down at once
  EXPECT_NE(mgr->GetLevelInstance(), first);
  int begins = 0;
  for (const auto& e : services->remote.Events()) begins += e["name"] == "GameBegin";
  EXPECT_EQ(begins, 2);
}

TEST_F(MgrTest, LevelsPastTheLastTemplateAreRandomEarlierOnes) {
  Zel_Mgr* mgr = Zel_Mgr::Instance();
  mgr->Info.LevelIndex = 3;
  mgr->StartGame();
  EXPECT_EQ(Loaded(mgr), "Level3");
  std::set<std::string> seen;
  for (int i = 0; i < 30; ++i) {
    mgr->NextGame();
    seen.insert(Loaded(mgr));
  }
  EXPECT_EQ(mgr->GetLevel(), 33);
  EXPECT_EQ(seen, (std::set<std::string>{"Level1", "Level2", "Level3"}));
}

TEST_F(MgrTest, ProgressIsSavedOnlyWhenItGrowsAndLastGameStopsAtZero) {
  Zel_Mgr* mgr = Zel_Mgr::Instance();
  mgr->Info.LevelIndex = 7;
  mgr->Info.Save();
  mgr->StartGame();
  mgr->Info.Coin = 55;  // not saved: a save would write it too
  mgr->LastGame();
  EXPECT_EQ(mgr->GetLevel(), 6);
  mgr->NextGame();
  EXPECT_EQ(mgr->GetLevel(), 7);
  EXPECT_EQ(Stored().Coin, 0);  // 7 is not above the stored 7: nothing saved
  mgr->NextGame();
  EXPECT_EQ(Stored().LevelIndex, 8);
  EXPECT_EQ(Stored().Coin, 55);
  for (int i = 0; i < 10; ++i) mgr->LastGame();
  EXPECT_EQ(mgr->GetLevel(), 0);
  EXPECT_EQ(Loaded(mgr), "Level0");
  Zel_Level* atZero = mgr->GetLevelInstance();
  mgr->LastGame();
  EXPECT_EQ(mgr->GetLevel(), 0);
  EXPECT_EQ(mgr->GetLevelInstance(), atZero);  // nothing reloaded
  EXPECT_EQ(Stored().LevelIndex, 8);
}

TEST_F(MgrTest, AStoredLevelTwelveIsWhatPlayStarts) {
  Prefs::SetString("Zel_GameInfo", R"({"LevelIndex": 12, "Coin": 40})");
  Relaunch();
  Zel_Mgr* mgr = Zel_Mgr::Instance();
  EXPECT_EQ(mgr->GetLevel(), 12);
  EXPECT_EQ(mgr->Info.Coin, 40);
  EXPECT_EQ(mgr->Info.SkinTargetCount.size(), 20u);
  auto* main = YX::ViewMgr::GetViewPage<Zel_MainMenu>();
  ASSERT_NE(main, nullptr);
  Frames();
  EXPECT_EQ(main->LevelText->text, "Level 12");
  EXPECT_EQ(main->CoinText->text, "40");
  main->PlayBtn->onClick.Invoke();
  EXPECT_EQ(mgr->GetLevel(), 12);
  EXPECT_NE(mgr->GetLevelInstance(), nullptr);  // past the templates: a random earlier one
  EXPECT_EQ(Shown("Zel_IngameMenu"), 1);
  auto* ingame = YX::ViewMgr::GetViewPage<Zel_IngameMenu>();
  ASSERT_NE(ingame, nullptr);
  EXPECT_EQ(ingame->LevelText->text, "Level 12");
  EXPECT_FALSE(ingame->HintCoin->ActiveSelf());
  EXPECT_TRUE(ingame->HintAd->ActiveSelf());
}

TEST_F(MgrTest, TheOutcomePagesKeepPlayGoing) {
  Zel_Mgr* mgr = Zel_Mgr::Instance();
  mgr->StartGame();
  Frames(2);
  // Level templates put the male figure at (-2, 0) and its destination at (2, 0).
  Draw({-2, 1, 0}, Steps({-2, 1, 0}, {2, 0, 0}, 0.5f));
  Wait(3.5f);
  ASSERT_EQ(Shown("Zel_WinMenu"), 1);
  auto* win = YX::ViewMgr::GetViewPage<Zel_WinMenu>();
  EXPECT_EQ(win->LevelText->text, "Level 1");
  win->NextBtn->onClick.Invoke();
  EXPECT_EQ(mgr->GetLevel(), 2);
  EXPECT_EQ(Loaded(mgr), "Level2");
  EXPECT_EQ(Stored().LevelIndex, 2);
  Frames(2);
  Zel_Level* level = mgr->GetLevelInstance();
  level->LoseGame(0.5f);
  Wait(0.6f);
  ASSERT_EQ(Shown("Zel_LoseMenu"), 1);
  YX::ViewMgr::GetViewPage<Zel_LoseMenu>()->Replay->onClick.Invoke();
  EXPECT_EQ(mgr->GetLevel(), 2);
  EXPECT_NE(mgr->GetLevelInstance(), level);
  EXPECT_EQ(Loaded(mgr), "Level2");
}

TEST_F(MgrTest, AnOutcomeDueAfterTheLevelWasTakenDownShowsNothing) {
  Zel_Mgr* mgr = Zel_Mgr::Instance();
  mgr->StartGame();
  Frames(2);
  mgr->GetLevelInstance()->LoseGame(0.5f);
  mgr->ResumeHome();  // back to the menu before the page is due
  Wait(1);
  EXPECT_EQ(Shown("Zel_LoseMenu"), 0);
  EXPECT_EQ(GameEnds(), 0);
}

// The mode buttons switch scene through the scene's Main_Mgr: the rope toy (build index 3) and this drawing
// game again (build index 2). Without a Main_Mgr a press says so and loads nothing.
TEST_F(MgrTest, TheModeButtonsLoadTheRopeToyAndTheDrawingGameThroughMain_Mgr) {
  auto* main = YX::ViewMgr::GetViewPage<Zel_MainMenu>();
  ASSERT_NE(main, nullptr);
  Frames();
  std::vector<int> loads;
  platform::SceneManager::SetSceneCount([] { return 5; });
  platform::SceneManager::SetLoader([&loads](int index, platform::Scene&) {
    loads.push_back(index);
    return false;  // the scene stays, so the page can be pressed again
  });
  platform::LogCapture log;
  main->RopeModeBtn->onClick.Invoke();
  Frames();
  EXPECT_EQ(log.Errors("Zel_MainMenu: no Main_Mgr in the scene to load build index 3"), 1);
  EXPECT_TRUE(loads.empty());
  platform::Object::Create("Main_Mgr")->AddComponent<Main_Mgr>();
  main->RopeModeBtn->onClick.Invoke();
  Frames();
  main->DrawModeBtn->onClick.Invoke();
  Frames();
  EXPECT_EQ(loads, (std::vector<int>{3, 2}));
  EXPECT_EQ(Count("Button"), 3);
}

}  // namespace

namespace {

// The shipped page templates load with every control they name.
TEST(LinePageTemplates, EveryShippedPageLoadsWithItsControls) {
  platform::ProcessState::Reset();
  platform::Assets::SetRoot(PUZZLE_ASSET_DIR);
  platform::LogCapture log;
  auto* main = platform::Assets::LoadTemplate("Prefabs/View/Zel_MainMenu")->GetComponent<Zel_MainMenu>();
  ASSERT_NE(main, nullptr);
  for (const auto* b : {main->PlayBtn.Get(), main->SettingBtn.Get(), main->SkinBtn.Get(), main->RopeModeBtn.Get(),
                        main->DrawModeBtn.Get()})
    EXPECT_NE(b, nullptr);
  EXPECT_NE(main->LevelText.Get(), nullptr);
  EXPECT_NE(main->CoinText.Get(), nullptr);
  auto* ingame = platform::Assets::LoadTemplate("Prefabs/View/Zel_IngameMenu")->GetComponent<Zel_IngameMenu>();
  ASSERT_NE(ingame, nullptr);
  for (const auto* b : {ingame->BackBtn.Get(), ingame->SkipBtn.Get(), ingame->ReplayBtn.Get(), ingame->HintBtn.Get(),
                        ingame->SettingBtn.Get()})
    EXPECT_NE(b, nullptr);
  EXPECT_NE(ingame->HintCoin.Get(), nullptr);
  EXPECT_NE(ingame->HintAd.Get(), nullptr);
  auto* win = platform::Assets::LoadTemplate("Prefabs/View/Zel_WinMenu")->GetComponent<Zel_WinMenu>();
  ASSERT_NE(win, nullptr);
  for (const auto* b : {win->NextBtn.Get(), win->Replay.Get(), win->AdBtn.Get(), win->BackBtn.Get()})
    EXPECT_NE(b, nullptr);
  EXPECT_NE(win->LevelText.Get(), nullptr);
  auto* lose = platform::Assets::LoadTemplate("Prefabs/View/Zel_LoseMenu")->GetComponent<Zel_LoseMenu>();
  ASSERT_NE(lose, nullptr);
  for (const auto* b : {lose->SkipBtn.Get(), lose->Replay.Get(), lose->BackBtn.Get()}) EXPECT_NE(b, nullptr);
  EXPECT_NE(lose->LevelText.Get(), nullptr);
  EXPECT_EQ(log.Errors(), 0);
  platform::ProcessState::Reset();
}

}  // namespace

namespace {

TEST_F(MgrTest, FirstLevelGuidanceShowsUntilTheFirstLineAndThenNeverAgain) {
  Zel_Mgr* mgr = Zel_Mgr::Instance();
  auto* page = YX::ViewMgr::GetViewPage<Zel_IngameMenu>();
  ASSERT_TRUE(page->GuideText);
  const auto guide = [&]() -> Zel_Guide* {
    Frames(2);
    Zel_Level* level = mgr->GetLevelInstance();
    Zel_Guide* g = level ? level->GetComponent<Zel_Guide>() : nullptr;
    return g && !g->IsDone() ? g : nullptr;
  };
  mgr->StartGame();
  Zel_Guide* shown = guide();
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(page->GuideText->GetObject()->ActiveSelf());
  EXPECT_EQ(page->GuideText->text, Zel_Guide::kLineKey);

  mgr->GetLevelInstance()->LineFinish();
  EXPECT_TRUE(shown->IsDone());
  EXPECT_FALSE(page->GuideText->GetObject()->ActiveSelf());
  EXPECT_EQ(Prefs::GetInt(Zel_Guide::kSeenKey), 1);
  mgr->AgainGame();
  EXPECT_EQ(guide(), nullptr);
}

TEST_F(MgrTest, TheGuidanceShowsTheLevelsHintPointerAndHidesItWithTheFirstLine) {
  // The shipped first level's hint: a pointer from the figure to its door.
  platform::Object* root = platform::Object::Create("Level1");
  platform::Object* hint = platform::Object::Create("Hint", root);
  platform::Object* path = platform::Object::Create("Path0", hint);
  platform::Object::Create("Pointer", path);
  platform::Object::Create("P0", path);
  platform::Object::Create("P1", path)->SetPosition({0, 2, 0});
  platform::LogCapture quiet;  // a hint alone: the scan reports the missing figures
  Zel_Level* level = root->AddComponent<Zel_Level>();
  Frames(2);
  auto* guide = root->AddComponent<Zel_Guide>();
  Frames(1);
  EXPECT_TRUE(hint->ActiveSelf());
  const platform::Object* pointer = path->GetChild(0);
  Wait(0.2f);  // 5 units a second from (0, 0) towards (0, 2): halfway
  guide->Done();
  EXPECT_FALSE(hint->ActiveSelf());
  // A hint bought afterwards shows the same pointer on its round, not a second round fighting it.
  EXPECT_TRUE(level->ShowHint());
  EXPECT_TRUE(hint->ActiveSelf());
  Wait(0.1f);
  EXPECT_NEAR(pointer->Position().y, 1.5f, 0.15f);
}

}  // namespace
