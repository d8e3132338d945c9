// The in-game page's props on a real board (the chase test content's first normal level): a barrier is paid
// only once it is in place, the undo is paid even with nothing to undo (but refused, unpaid, while figures walk),
// and the extra step either way.
#include <gtest/gtest.h>

#include "platform/core/debug.h"
#include "chase/ingame_menu.h"
#include "chase_fixture.h"
#include "framework/view_mgr.h"
#include "pages_fixture.h"

namespace {

using chase_pages_testing::RecordingAd;

class PropsTest : public chase_testing::ChaseTest {
 protected:
  void SetUp() override {
    ChaseTest::SetUp();
    platform::LogCapture log;  // the test content carries no build settings for the advert layer it replaces
    auto recorder = std::make_unique<RecordingAd>();
    ad = recorder.get();
    Max::Dovrin::instance().ad = std::move(recorder);
    mgr = Vok_Mgr::Instance();
    mgr->StartGame();
    Frames(3);
    board = mgr->GetBoard();
    ASSERT_TRUE(board && board->IsBuilt());
    page = YX::ViewMgr::ShowViewPage<Vok_IngameMenu>();
    page->Coins = {50, 30, 40};
  }
  // The first two neighbouring nodes of the board.
  std::pair<int, int> Road() const {
    for (const auto& [index, pos] : board->Pos) {
      const auto& links = board->levelData->noteData[index].listNoteConnect;
      if (!links.empty()) return {index, links.front()};
    }
    return {-1, -1};
  }
  void PlaceBarrier() {
    const auto [a, b] = Road();
    Node(board, a)->OnPointerDown();
    Node(board, b)->OnPointerDown();
  }

  RecordingAd* ad = nullptr;
  Vok_Mgr* mgr = nullptr;
  Vok_Level* board = nullptr;
  Vok_IngameMenu* page = nullptr;
};

TEST_F(PropsTest, ABarrierIsPaidOnceItIsInPlace) {
  mgr->Info.Coin = 50;
  page->OnObstacle();
  EXPECT_EQ(mgr->Info.Coin, 50);
  PlaceBarrier();
  EXPECT_EQ(board->ObstacleLines().size(), 1u);
  EXPECT_EQ(mgr->Info.Coin, 0);
  EXPECT_EQ(Vok_GameInfo().Coin, 0);
  EXPECT_TRUE(ad->requests.empty());
}

TEST_F(PropsTest, ABarrierGivenUpCostsNothingAndANewOneReplacesThePendingPayment) {
  mgr->Info.Coin = 100;
  page->OnObstacle();
  // A first end, then the same node again: the player gives the barrier up.
  Node(board, Road().first)->OnPointerDown();
  Node(board, Road().first)->OnPointerDown();
  Frames(30);
  EXPECT_EQ(mgr->Info.Coin, 100);

  page->OnObstacle();
  page->OnObstacle();
  PlaceBarrier();
  EXPECT_EQ(mgr->Info.Coin, 50);  // one barrier, one payment
}

TEST_F(PropsTest, CoinsSpentWhileABarrierIsPendingNeverTakeTheBalanceBelowZero) {
  mgr->Info.Coin = 50;
  page->OnObstacle();
  page->OnReplay();  // 30 of the 50 go on an undo before the barrier is placed
  PlaceBarrier();
  EXPECT_EQ(board->ObstacleLines().size(), 1u);
  EXPECT_EQ(mgr->Info.Coin, 0);
}

TEST_F(PropsTest, UndoIsPaidEvenWithNothingToUndoAndTheExtraStepGivesTwoSteps) {
  mgr->Info.Coin = 70;
  page->OnReplay();
  EXPECT_EQ(mgr->Info.Coin, 40);
  page->OnAddStep();
  EXPECT_EQ(mgr->Info.Coin, 0);
  EXPECT_EQ(board->GetStepNum(), 2);
}

TEST_F(PropsTest, UndoWhileFiguresWalkOrAfterTheLevelEndedIsRefusedUnpaid) {
  platform::LogCapture log;  // the test content has no tips page for the refusal's message
  mgr->Info.Coin = 100;
  Vok_Police* police = Police(board);
  const int from = police->GetIndex();
  police->OnPointerDown();
  const auto moves = board->GetMovePos(from, PlayerType::Police);
  ASSERT_FALSE(moves.empty());
  Node(board, moves.front())->OnPointerDown();
  Frames(10);
  page->OnReplay();  // the police walk
  Frames(30);
  ASSERT_TRUE(board->IsOpponentsTurn());
  page->OnReplay();  // the thief walks
  Frames(60);
  ASSERT_TRUE(board->IsOver());  // he reached an exit
  page->OnReplay();
  Frames(60);
  EXPECT_EQ(mgr->Info.Coin, 100);
  EXPECT_TRUE(ad->requests.empty());
  EXPECT_EQ(police->GetIndex(), moves.front()) << "nothing walked back";
  EXPECT_TRUE(board->GetThief()->HasMoved());
  EXPECT_TRUE(board->Pos[board->GetThief()->GetIndex()]->IsExit);
}

TEST_F(PropsTest, TheAdvertPathGivesThePropWithoutTakingCoins) {
  platform::LogCapture log;  // the test content has no loading page or tips page
  mgr->Info.Coin = 39;
  page->OnAddStep();
  EXPECT_EQ(board->GetStepNum(), 2);
  EXPECT_EQ(mgr->Info.Coin, 39);
  EXPECT_EQ(ad->Of("Reward").size(), 1u);

  ad->reward = RecordingAd::Answer::Skip;
  mgr->Info.Coin = 0;
  page->OnObstacle();
  PlaceBarrier();  // no barrier mode: touching nodes places nothing
  EXPECT_TRUE(board->ObstacleLines().empty());
}

}  // namespace
