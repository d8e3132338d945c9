// The chase manager: start-up, level choice in both sets, progress and the props it hands to the board. The
// test content has normal levels 0-2 and hard levels 0-3.
#include "chase/mgr.h"

#include <filesystem>
#include <unistd.h>

#include <gtest/gtest.h>

#include "chase/guide.h"
#include "chase/ingame_menu.h"
#include "chase/lose_menu.h"
#include "chase/main_menu.h"
#include "chase/win_menu.h"
#include "chase_fixture.h"
#include "framework/view_mgr.h"
#include "services/report_manager.h"

namespace {

using platform::Prefs;

class MgrTest : public chase_testing::ChaseTest {
 protected:
  // The name of the board's root object tells which level was loaded. Without a board the result
  // is empty, so a failed load shows as a mismatch and not as a null access.
  std::string Loaded(Vok_Mgr* mgr) {
    Vok_Level* board = mgr->GetBoard();
    return board ? board->GetObject()->Name() : "";
  }
};

TEST_F(MgrTest, NewPlayerStartsAtNormalLevelOne) {
  platform::sdk::ScriptedServices& services = platform::sdk::Services::UseScripted();
  Max::Analytics::ReportManager::isOK = true;
  Vok_Mgr* mgr = Vok_Mgr::Instance();
  EXPECT_TRUE(Shown("Vok_MainMenu"));
  // The count starts at 1 although the content also has a Level0; Play therefore opens Level1.
  EXPECT_EQ(mgr->Info.LevelNormalIndex, 1);
  EXPECT_EQ(mgr->Info.SkinTargetCount.size(), 20u);
  mgr->StartGame();
  EXPECT_EQ(Loaded(mgr), "Level1");
  EXPECT_EQ(mgr->GetLevel(), 1);
  ASSERT_EQ(services.remote.Events().size(), 1u);
  EXPECT_EQ(services.remote.Events()[0]["name"], "GameBegin");
  Vok_Level* board = mgr->GetBoard();
  EXPECT_FLOAT_EQ(board->GetObject()->LocalScale().x, 1.5f);
  // The board object exists as soon as StartGame returns, but it is built over the following
  // frames, so its level data is read only after stepping.
  Frames(2);
  ASSERT_TRUE(board->IsBuilt());
  EXPECT_EQ(board->levelData->Path(), "leveldata/Level1");
}

TEST_F(MgrTest, LevelChoiceInBothSets) {
  struct Case {
    GameMode mode;
    int level;
    std::vector<std::string> names;  // any of these
  };
  const Case cases[] = {
      {GameMode::Normal, 2, {"Level2"}},
      {GameMode::Normal, 61, {"LevelHard1"}},  // past the normal set: the hard set at number - 60
      {GameMode::Normal, 63, {"LevelHard3"}},
      {GameMode::Normal, 64, {"LevelHard1", "LevelHard2", "LevelHard3"}},  // past both: at random, never 0
      {GameMode::Hard, 3, {"LevelHard3"}},
      {GameMode::Hard, 4, {"LevelHard1", "LevelHard2", "LevelHard3"}},
  };
  for (const auto& c : cases) {
    // Both saved numbers get the case's level, so the same record serves either mode. The relaunch
    // makes a new manager read it.
    Prefs::SetString("Vok_GameInfo", R"({"LevelNormalIndex":)" + std::to_string(c.level) + R"(,"LevelHardIndex":)" +
                                         std::to_string(c.level) + "}");
    Relaunch();
    Vok_Mgr* mgr = Vok_Mgr::Instance();
    std::set<std::string> seen;
    // With three equally likely levels, thirty loads miss one of them about once in 64,000 runs, 3
    // * (2/3)^30, so the check on `seen` below can demand all three.
    for (int i = 0; i < 30; ++i) {
      if (c.mode == GameMode::Hard)
        mgr->StartChallengeGame();
      else
        mgr->StartGame();
      const std::string name = Loaded(mgr);
      EXPECT_NE(std::find(c.names.begin(), c.names.end(), name), c.names.end()) << c.level << ": " << name;
      seen.insert(name);
    }
    EXPECT_EQ(seen.size(), c.names.size()) << c.level;  // the random choice is made again on every load
    // GetLevel keeps the player's number and not that of the level loaded: at 64 it stays 64 even
    // while LevelHard2 is on the board.
    EXPECT_EQ(mgr->GetLevel(), c.level);
    mgr->BackMenu();
  }
}

TEST_F(MgrTest, AMissingLevelIsAnErrorAfterTheOldBoardIsGone) {
  Vok_Mgr* mgr = Vok_Mgr::Instance();
  mgr->StartGame();
  Vok_Level* old = mgr->GetBoard();
  ASSERT_NE(old, nullptr);
  platform::LogCapture log;
  mgr->LastGame();  // 1 -> 0: exists
  EXPECT_EQ(Loaded(mgr), "Level0");
  mgr->LastGame();  // stays at 0
  EXPECT_EQ(mgr->GetLevel(), 0);
  Prefs::SetString("Vok_GameInfo", R"({"LevelNormalIndex":5})");  // 5 - 60 names no hard level
  Relaunch();
  mgr = Vok_Mgr::Instance();
  mgr->StartGame();
  EXPECT_EQ(mgr->GetBoard(), nullptr);
  // Number 5 is past the normal levels 0-2, so it is looked up in the hard set as 5 - 60 = -55.
  // That failure leaves the manager without a board, and callers of GetBoard must expect null.
  EXPECT_EQ(log.Errors("needs template \"LevelHard-55\" of LevelHard"), 1);
}

// Levels are read when first played, found by their file name; a level whose file is named otherwise is still
// found by its root's name, among the whole set.
TEST_F(MgrTest, ALevelIsFoundByItsRootNameWhateverItsFileIsCalled) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run at the same time out of each other's folders.
  const fs::path root = fs::path(testing::TempDir()) / ("chase-levels-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::copy(PUZZLE_TEST_DATA "/chase", root, fs::copy_options::recursive);
  // Only the file gets a new name; the root object inside it is still called Level2, which is what
  // the search must find.
  fs::rename(root / "LevelNormal/Level2.prefab.json", root / "LevelNormal/Renamed.prefab.json");
  // The fixture has already started on the standard content, so the process state is reset and
  // scene 0 loaded again, this time with the copy as asset root.
  platform::ProcessState::Reset();
  platform::Assets::SetRoot(root);
  platform::SceneManager::LoadScene(0);
  Frames();
  Vok_Mgr* mgr = Vok_Mgr::Instance();
  mgr->StartGame();
  EXPECT_EQ(Loaded(mgr), "Level1");
  mgr->NextGame();
  EXPECT_EQ(Loaded(mgr), "Level2");
  EXPECT_EQ(mgr->GetLevel(), 2);
  // The state that reads from the copied folder is dropped before the folder is deleted.
  platform::ProcessState::Reset();
  fs::remove_all(root);
}

TEST_F(MgrTest, ProgressIsSavedOnlyWhenItGrows) {
  Vok_Mgr* mgr = Vok_Mgr::Instance();
  mgr->StartGame();
  mgr->NextGame();
  EXPECT_EQ(Loaded(mgr), "Level2");
  EXPECT_EQ(mgr->Info.LevelNormalIndex, 2);
  // NextGame writes the record itself; no separate Save is called here.
  EXPECT_NE(Prefs::GetString("Vok_GameInfo").find(R"("LevelNormalIndex":2)"), std::string::npos);
  // Back two levels, then forward one: below the saved number, nothing is lowered or written.
  mgr->LastGame();
  mgr->LastGame();
  // With the key deleted, any write would bring it back. The level goes 2, 1, 0 and then 1, which
  // is below the saved 2, so the key must stay absent.
  Prefs::DeleteKey("Vok_GameInfo");
  mgr->NextGame();
  EXPECT_EQ(mgr->GetLevel(), 1);
  EXPECT_EQ(mgr->Info.LevelNormalIndex, 2);
  EXPECT_FALSE(Prefs::HasKey("Vok_GameInfo"));
  // Winning in the hard set raises only the hard number.
  mgr->StartChallengeGame();
  mgr->NextGame();
  EXPECT_EQ(mgr->Info.LevelHardIndex, 2);
  EXPECT_EQ(mgr->Info.LevelNormalIndex, 2);
  // The hard number rose from 1 to 2, so this time the whole record is written and the key deleted
  // above exists again.
  EXPECT_NE(Prefs::GetString("Vok_GameInfo").find(R"("LevelHardIndex":2)"), std::string::npos);
}

TEST_F(MgrTest, InGamePageShowsTheLevelAndCoins) {
  Vok_Mgr* mgr = Vok_Mgr::Instance();
  mgr->Info.Coin = 35;
  mgr->StartGame();
  auto* page = YX::ViewMgr::ShowViewPage<Vok_IngameMenu>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->LevelText->text, "Level 1");
  EXPECT_EQ(page->CoinText->text, "35");
  mgr->NextGame();
  // The page is already open and is not shown again: NextGame has to update its label.
  EXPECT_EQ(page->LevelText->text, "Level 2");
}

TEST_F(MgrTest, PropsReachTheBoardAndBackMenuWithoutABoardDoesNothing) {
  Vok_Mgr* mgr = Vok_Mgr::Instance();
  mgr->BackMenu();
  mgr->Prop_AddStep();  // no board: nothing
  mgr->StartGame();
  Frames(2);
  Vok_Level* board = mgr->GetBoard();
  mgr->Prop_AddStep();
  EXPECT_EQ(board->GetStepNum(), 2);
  bool placed = false;
  // The callback reports a barrier in place. Asking for one only makes the nodes clickable; no
  // road is chosen in this test, so `placed` must still be false at the end.
  mgr->Prop_Obstacle([&] { placed = true; });
  EXPECT_TRUE(board->Pos.at(0)->GetIsOnClick());
  mgr->Prop_Replay();  // nothing moved yet
  EXPECT_FALSE(placed);
  // The reference is taken before BackMenu because the board can no longer be reached through the
  // manager afterwards. No frame is stepped in between: the object must be inactive at once.
  platform::Ref<platform::Object> obj = board->GetObject();
  mgr->BackMenu();
  EXPECT_EQ(mgr->GetBoard(), nullptr);
  EXPECT_FALSE(obj->ActiveSelf());
}

TEST_F(MgrTest, AShortStoredSkinListKeepsItsEntries) {
  // Three entries are stored where the record holds twenty. The missing ones are filled with 0 at
  // the end, so index 2 keeps its 500. Constructing a Vok_GameInfo is what reads the store.
  Prefs::SetString("Vok_GameInfo", R"({"Coin":12,"SkinIndex":2,"SkinTargetCount":[0,300,500]})");
  Vok_GameInfo info;
  EXPECT_EQ(info.Coin, 12);
  ASSERT_EQ(info.SkinTargetCount.size(), 20u);
  EXPECT_EQ(info.SkinTargetCount[2], 500);
  EXPECT_EQ(info.SkinTargetCount[19], 0);
}

// A store says what it says; the record holds only what the game can use, and an award never overflows.
TEST_F(MgrTest, StoredValuesOutOfRangeAreBroughtIntoRange) {
  struct Case {
    const char* stored;
    int32_t level, hard, coin, skin;
  };
  // Level numbers are held to 1-9999, coins to 0-999999999 and the skin index to 0-19, the last
  // matching the twenty entries of SkinTargetCount.
  const Case cases[] = {
      {R"({"LevelNormalIndex":-5,"LevelHardIndex":0,"Coin":-3,"SkinIndex":-1})", 1, 1, 0, 0},
      {R"({"LevelNormalIndex":99999,"LevelHardIndex":2147483647,"Coin":2147483647,"SkinIndex":20})", 9999, 9999,
       999999999, 19},
      {R"({"LevelNormalIndex":61,"LevelHardIndex":3,"Coin":500,"SkinIndex":19})", 61, 3, 500, 19},
  };
  for (const Case& c : cases) {
    Prefs::SetString("Vok_GameInfo", c.stored);
    platform::LogCapture log;
    Vok_GameInfo info;
    EXPECT_EQ(info.LevelNormalIndex, c.level) << c.stored;
    EXPECT_EQ(info.LevelHardIndex, c.hard) << c.stored;
    EXPECT_EQ(info.Coin, c.coin) << c.stored;
    EXPECT_EQ(info.SkinIndex, c.skin) << c.stored;
    // Level 61 marks the third record, where all values are in range and nothing may be logged,
    // though 61 is past the normal set. The other two have four values out of range and give four
    // errors.
    EXPECT_EQ(log.Errors("Vok_GameInfo"), c.level == 61 ? 0 : 4) << c.stored;
  }
  // An award stops at both ends: 50 more at the maximum changes nothing, and 10 - 50 gives 0
  // instead of -40.
  EXPECT_EQ(YX::AddCoins(YX::kMaxCoins, 50), YX::kMaxCoins);
  EXPECT_EQ(YX::AddCoins(10, -50), 0);

  // The same correction seen through the manager: -5 is read as 1.
  Prefs::SetString("Vok_GameInfo", R"({"LevelNormalIndex":-5})");
  Vok_Mgr* mgr = Vok_Mgr::Instance();
  mgr->StartGame();
  EXPECT_EQ(Loaded(mgr), "Level1");  // Play starts a level
}

}  // namespace

namespace {

// The app's own page templates load and carry their page classes.
TEST(ChasePageTemplatesTest, ShippedTemplatesCarryTheirPages) {
  platform::ProcessState::Reset();
  platform::Assets::SetRoot(PUZZLE_ASSET_DIR);
  platform::LogCapture log;
  // `probe` is a null pointer that is never followed; it only carries the page type into the
  // lambda, where Page is deduced from it.
  auto has = [](const char* path, auto* probe) {
    platform::Object* tpl = platform::Assets::Load<platform::Object>(path);
    using Page = std::remove_pointer_t<decltype(probe)>;
    return tpl != nullptr && tpl->GetComponent<Page>() != nullptr;
  };
  EXPECT_TRUE(has("Prefabs/View/Vok_MainMenu", static_cast<Vok_MainMenu*>(nullptr)));
  EXPECT_TRUE(has("Prefabs/View/Vok_IngameMenu", static_cast<Vok_IngameMenu*>(nullptr)));
  EXPECT_TRUE(has("Prefabs/View/Vok_WinMenu", static_cast<Vok_WinMenu*>(nullptr)));
  EXPECT_TRUE(has("Prefabs/View/Vok_LoseMenu", static_cast<Vok_LoseMenu*>(nullptr)));
  auto* ingame =
      platform::Assets::Load<platform::Object>("Prefabs/View/Vok_IngameMenu")->GetComponent<Vok_IngameMenu>();
  // These references are set in the template asset, not in code, so a renamed or removed label
  // would show up here.
  EXPECT_TRUE(ingame->LevelText);
  EXPECT_TRUE(ingame->CoinText);
  EXPECT_EQ(log.Errors(), 0);
  platform::ProcessState::Reset();
}

}  // namespace

namespace {

TEST_F(MgrTest, FirstLevelGuidanceShowsUntilTheFirstMoveAndThenNeverAgain) {
  Vok_Mgr* mgr = Vok_Mgr::Instance();
  // The guide is a component of the board, which needs a few frames to be built, hence the frames
  // first. Null means that no guidance is running, whether the board, the guide or the unfinished
  // state is missing. `mgr` is captured by reference, so the lambda follows a later assignment to
  // it.
  const auto guided = [&] {
    Frames(3);
    Vok_Level* board = mgr->GetBoard();
    Vok_Guide* guide = board ? board->GetComponent<Vok_Guide>() : nullptr;
    return guide && !guide->IsDone() ? guide : nullptr;
  };
  auto* page = YX::ViewMgr::GetViewPage<Vok_IngameMenu>();
  ASSERT_TRUE(page->GuideText);

  // Left before the first move: shown again next time.
  mgr->StartGame();
  ASSERT_NE(guided(), nullptr);
  EXPECT_TRUE(page->GuideText->GetObject()->ActiveSelf());
  EXPECT_EQ(page->GuideText->text, Vok_Guide::kLineKey);
  mgr->BackMenu();
  EXPECT_FALSE(page->GuideText->GetObject()->ActiveSelf());
  mgr->StartGame();
  // The first guide belonged to the board that was left, so both guide and board are fetched again
  // for the new game.
  Vok_Guide* guide = guided();
  ASSERT_NE(guide, nullptr);
  Vok_Level* board = mgr->GetBoard();

  // The pointer shows the police figure, then a spot it may walk to that is not an exit.
  Vok_Police* police = Police(board);
  platform::Object* pointer = guide->Pointer();
  ASSERT_NE(pointer, nullptr);
  EXPECT_NEAR(pointer->Position().x, police->GetObject()->Position().x, 0.01f);
  Wait(1.2f);
  const auto moves = board->GetMovePos(police->GetIndex(), PlayerType::Police);
  int shown = -1;
  // The spot shown is found by position: the allowed move whose node lies within 0.01 of the
  // pointer, x and y distances added. If the pointer is between nodes, `shown` stays -1 and the
  // test stops.
  for (int m : moves)
    if (const platform::Vec3 at = Node(board, m)->GetObject()->Position();
        std::abs(pointer->Position().x - at.x) + std::abs(pointer->Position().y - at.y) < 0.01f)
      shown = m;
  ASSERT_GE(shown, 0);
  EXPECT_FALSE(Node(board, shown)->IsExit);
  const platform::Object* glow = board->GetObject()->Find(Vok_Guide::kGlowName);
  ASSERT_NE(glow, nullptr);
  EXPECT_TRUE(glow->ActiveSelf());
  EXPECT_EQ(glow->Position(), Node(board, shown)->GetObject()->Position());

  Step(board, 0, shown);
  EXPECT_TRUE(guide->IsDone());
  EXPECT_FALSE(page->GuideText->GetObject()->ActiveSelf());
  // The first move sets the key, not the showing of the guidance; that is why leaving early above
  // brought it back.
  EXPECT_EQ(Prefs::GetInt(Vok_Guide::kSeenKey), 1);
  Frames(1);
  EXPECT_EQ(board->GetObject()->Find(Vok_Guide::kPointerName), nullptr);
  EXPECT_EQ(board->GetObject()->Find(Vok_Guide::kGlowName), nullptr);

  mgr->AgainGame();
  EXPECT_EQ(guided(), nullptr);
  // Playing again only proves that this process remembers. After a relaunch the stored key alone
  // must hold the guidance back.
  Relaunch();
  Vok_Mgr::Instance()->StartGame();
  // The old manager does not outlive the relaunch; assigning the new one here also redirects
  // `guided`.
  mgr = Vok_Mgr::Instance();
  EXPECT_EQ(guided(), nullptr);
}

}  // namespace
