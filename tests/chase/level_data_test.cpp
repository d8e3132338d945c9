// Level graphs load from their asset files, and a graph with a fault never loads.
#include "chase/level_data.h"

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

class LevelDataLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ProcessState::Reset();
    platform::Assets::SetRoot(PUZZLE_TEST_DATA "/chase");
  }
  void TearDown() override { platform::ProcessState::Reset(); }
};

TEST_F(LevelDataLoadTest, LoadsAGraph) {
  const LevelData* g = platform::Assets::Load<LevelData>("graphs/Good");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->numberNodeCanExit, 1);
  ASSERT_EQ(g->NodeCount(), 3);
  EXPECT_EQ(g->noteData[1].listNoteConnect, (std::vector<int32_t>{0, 2}));
  EXPECT_TRUE(g->IsExit(0));
  EXPECT_FALSE(g->IsExit(1));
}

TEST_F(LevelDataLoadTest, FaultyGraphsFailWithTheFileAndPlace) {
  struct Case {
    const char* path;
    const char* fragment;
  };
  const Case cases[] = {
      {"graphs/Dangling", "graphs/Dangling.asset.json: /noteData/1/listNoteConnect/1: node 5 does not exist"},
      {"graphs/Typo", "noteDate"},
  };
  for (const auto& c : cases) {
    platform::LogCapture log;
    EXPECT_EQ(platform::Assets::Load<LevelData>(c.path), nullptr) << c.path;
    EXPECT_EQ(log.Errors(c.fragment), 1) << c.path;
  }
  // The folder load keeps the good graph and leaves the faulty ones out.
  platform::LogCapture log;
  const auto all = platform::Assets::LoadAll<LevelData>("graphs");
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0]->Path(), "graphs/Good");
}

}  // namespace
