// Reading a level template: node kinds, figures on their nodes, and the faults that stop a level.
#include "chase/level_layout.h"

#include <functional>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "chase/rules.h"

namespace {

using T = PlayerType;

// Read takes the level as two assets from one path: the graph of connections as LevelData and the
// template as an object tree. `level` is the loaded template itself, so a test that wants to
// change it must work on an instantiated copy.
class LevelLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ProcessState::Reset();
    platform::Assets::SetRoot(PUZZLE_TEST_DATA "/chase");
    graph = platform::Assets::Load<LevelData>("levels/Small");
    level = platform::Assets::Load<platform::Object>("levels/Small");
    ASSERT_NE(graph, nullptr);
    ASSERT_NE(level, nullptr);
  }
  void TearDown() override { platform::ProcessState::Reset(); }

  const LevelData* graph = nullptr;
  platform::Object* level = nullptr;
};

TEST_F(LevelLayoutTest, ReadsNodeKindsAndFigures) {
  std::string error;
  const auto layout = Vok_LevelLayout::Read(*level, *graph, error);
  ASSERT_TRUE(layout) << error;
  ASSERT_EQ(layout->nodes.size(), 7u);
  const Vok_NodeKind kinds[] = {Vok_NodeKind::Plain, Vok_NodeKind::Plain, Vok_NodeKind::Plain, Vok_NodeKind::RubbishBin,
                                Vok_NodeKind::Grass, Vok_NodeKind::Grass, Vok_NodeKind::Plain};
  // Kinds are looked up by the node's own index, so the order in which Read lists the nodes does
  // not matter here.
  for (const auto& n : layout->nodes) EXPECT_EQ(n.kind, kinds[n.index]) << "node " << n.index;
  ASSERT_EQ(layout->figures.size(), 3u);
  EXPECT_EQ(layout->figures[0].type, T::Police);
  EXPECT_EQ(layout->figures[1].type, T::Thief);
  // Node 5 is also grass in the table above: a figure may start on a node that has a special kind.
  EXPECT_EQ(layout->figures[2].node, 5);

  // The start board keeps the two kinds apart: the bin on 3 becomes an occupant in Types, just as
  // the thief on 6 does, while grass goes into its own list of node indices.
  const Vok_Board board = layout->StartBoard(*graph);
  EXPECT_EQ(board.Types[3], std::vector<PlayerType>{T::RubbishBin});
  EXPECT_EQ(board.Types[6], std::vector<PlayerType>{T::Thief});
  EXPECT_EQ(board.Grass, (std::vector<int32_t>{4, 5}));
  // The thief on 6 may reach exit 1 at once.
  EXPECT_EQ(Vok_Rules::ThiefOptions(board, 6).size(), 1u);
}

TEST_F(LevelLayoutTest, FaultsNameTheObject) {
  struct Case {
    const char* what;
    std::function<void(platform::Object&)> spoil;
    const char* error;
  };
  // Messages carry the name after the change, so Level/4 renamed to "four" is reported as
  // Small/Level/four. In "figures first" no name is wrong: Level only moves behind the figure
  // groups, and Police/2 then finds no node 2, so nodes must come before figures among the
  // siblings.
  const Case cases[] = {
      {"node name", [](platform::Object& l) { l.Find("Level/4")->SetName("four"); },
       "Small/Level/four: a node's name must be its index"},
      {"node twice", [](platform::Object& l) { l.Find("Level/4")->SetName("3"); },
       "Small/Level/3: node 3 is declared twice"},
      {"node outside the graph", [](platform::Object& l) { l.Find("Level/4")->SetName("9"); },
       "Small/Level/9: node 9 is not in the graph (7 nodes)"},
      {"figure name", [](platform::Object& l) { l.Find("Police/2")->SetName("2b"); },
       "Small/Police/2b: a figure's name must be its start node"},
      {"figure on no node", [](platform::Object& l) { l.Find("Girl/5")->SetName("12"); }, "Small/Girl/12: no node 12"},
      {"figures first", [](platform::Object& l) { l.Find("Level")->SetAsLastSibling(); }, "Small/Police/2: no node 2"},
      {"no circle", [](platform::Object& l) { platform::Destroy(l.Find("Level/6/Circle")); },
       "Small/Level/6: a node needs its highlight circle as first child"},
      {"no police group", [](platform::Object& l) { platform::Destroy(l.Find("Police")); },
       "Small: the level has no police figure (a \"Police\" group with at least one figure)"},
  };
  for (const auto& c : cases) {
    // Each case spoils its own copy, so one fault cannot leak into the next case.
    platform::Object* copy = platform::Instantiate(level);
    c.spoil(*copy);
    // Some cases destroy objects; a frame is stepped so that they are gone from the tree before it
    // is read.
    platform::Engine::StepFrames(1);
    std::string error;
    const auto layout = Vok_LevelLayout::Read(*copy, *graph, error);
    EXPECT_FALSE(layout) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
    platform::Destroy(copy);
    platform::Engine::StepFrames(1);
  }
}

// The reverse of "node outside the graph": here the graph has a node that the template lacks. The
// message adds "(an exit)" because node 1 is one.
TEST_F(LevelLayoutTest, EveryGraphNodeNeedsANodeObject) {
  platform::Object* copy = platform::Instantiate(level);
  platform::Destroy(copy->Find("Level/1"));
  platform::Engine::StepFrames(1);
  std::string error;
  EXPECT_FALSE(Vok_LevelLayout::Read(*copy, *graph, error));
  EXPECT_EQ(error, "Small: graph node 1 has no node object (an exit)");
}

TEST(LevelLayoutParseTest, IndexNames) {
  struct Case {
    const char* name;
    std::optional<int32_t> index;
  };
  // The whole name must be a number: blanks around it and a sign are accepted, a trailing letter
  // or a decimal point is not. 99999999999 is above the int32_t limit of 2147483647 and gives no
  // index instead of a wrapped one. -1 does parse, so a parsed index is not yet a valid node.
  const Case cases[] = {{"0", 0},
                        {"12", 12},
                        {" 7 ", 7},
                        {"+3", 3},
                        {"-1", -1},
                        {"", std::nullopt},
                        {"1a", std::nullopt},
                        {"1.0", std::nullopt},
                        {"99999999999", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(Vok_LevelLayout::ParseIndex(c.name), c.index) << c.name;
}

}  // namespace
