// Pooled classes and a fixture shared by the coin-flight and manager tests. Their templates live under
// tests/data/framework/feedback (the content root these tests use).
#pragma once

#include <string>

#include "platform/assets/assets.h"
#include "framework/coin_chip_anim.h"
#include "framework/pause_panel.h"
#include "framework/pool_base.h"
#include "framework/pool_mgr.h"
#include "framework_fixture.h"

namespace feedback_cases {

// A game's coin: back to its own pool at the end of the flight, as the games' coins do. Counts its finishes.
class TestCoin : public YX::CoinChipAnim {
 public:
  int Finished = 0;

 protected:
  void Finish() override {
    CoinChipAnim::Finish();
    ++Finished;
    GetObject()->SetParent(nullptr);
    YX::PoolMgr::EnqueuePoolPre<TestCoin>(this);
  }
};

// A multi-copy pooled object that is not a coin.
class Marker : public YX::PoolBase {
 public:
  Marker() { IsSole = false; }
};

// A settings page whose template sets only the effects button: no marks, no other buttons.
class BareSettings : public YX::PausePanel {};

class FeedbackTest : public framework_testing::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    platform::Assets::SetRoot(std::string(PUZZLE_TEST_DATA) + "/framework/feedback");
  }
};

}  // namespace feedback_cases
