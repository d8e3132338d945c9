// The checker's searches on tiny hand-made boards whose answers can be worked out on paper, and its rejection
// of broken levels, both as bare graphs and as template files under a scratch content root.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/assets/assets.h"
#include "platform/core/debug.h"
#include "platform/core/process_state.h"
#include "tools/level-check/board.h"
#include "tools/level-check/level_files.h"
#include "tools/level-check/solver.h"

namespace levelcheck {
namespace {

// Exit 0 - 1 - 2 - 3 - 4, a dead end at 4.
Board Corridor(int police, int thief) {
  Board b;
  b.name = "Corridor";
  b.graph = MakeGraph(1, {{1}, {0, 2}, {1, 3}, {2, 4}, {3}});
  b.bin.assign(5, false);
  b.police = {police};
  b.thief = thief;
  return b;
}

TEST(ForcedCatch, HandMadeBoards) {
  struct Case {
    const char* what;
    Board board;
    std::optional<int> turns;
  };
  std::vector<Case> cases;
  // Police steps to 2, the thief must back into 4, police steps to 3: caught at the start of the third thief turn.
  cases.push_back({"push into the dead end", Corridor(1, 3), 2});
  // The thief stands in the dead end; one step traps it.
  cases.push_back({"trap at once", Corridor(2, 4), 1});
  // Police behind the thief: the exit is open and nearer to the thief.
  cases.push_back({"police behind the thief", Corridor(4, 2), std::nullopt});
  {
    // The same corridor with grass on 4 and on 5 (beside the exit): from the dead end the thief jumps to 5.
    Board b = Corridor(1, 3);
    b.graph = MakeGraph(1, {{1, 5}, {0, 2}, {1, 3}, {2, 4}, {3}, {0}});
    b.bin.assign(6, false);
    b.grass = {4, 5};
    cases.push_back({"grass jump out of the dead end", b, std::nullopt});
  }
  {
    // A bin in the dead end: the thief may hide in it, and is caught inside it just the same.
    Board b = Corridor(1, 3);
    b.bin[4] = true;
    cases.push_back({"caught in a bin", b, 2});
  }
  {
    // A bin in the middle: police cannot step onto it, so a lone police figure never gets past.
    Board b = Corridor(1, 3);
    b.bin[2] = true;
    cases.push_back({"bin bars the police", b, std::nullopt});
  }
  for (const Case& c : cases) {
    const ForcedCatch r = SolveForcedCatch(c.board);
    EXPECT_EQ(r.turns, c.turns) << c.what;
    EXPECT_GT(r.states, 0u) << c.what;
  }
}

TEST(ForcedCatch, HubWithTwoPolice) {
  // Hub 1 joined to leaves 2 and 3, to 4 and to 5; 5 leads to the exit 0. Police on 4 and 5, thief on leaf 2.
  // The thief's only way out passes the hub; police 4 steps onto the hub and the thief in 2 is trapped.
  Board b;
  b.name = "Hub";
  b.graph = MakeGraph(1, {{5}, {2, 3, 4, 5}, {1}, {1}, {1}, {0, 1}});
  b.bin.assign(6, false);
  b.police = {4, 5};
  b.thief = 2;
  EXPECT_EQ(SolveForcedCatch(b).turns, 1);
}

TEST(CatchChance, GirlAwayFromTheChaseChangesNothing) {
  // The corridor plus a girl on a leaf of her own off node 1: she cannot reach the police's path in time to
  // matter, except by stepping onto 2 after the police passed it, which blocks nothing.
  Board b = Corridor(1, 3);
  b.graph = MakeGraph(1, {{1}, {0, 2, 5}, {1, 3}, {2, 4}, {3}, {1}});
  b.bin.assign(6, false);
  b.girl = 5;
  const CatchChance r = SolveCatchChance(b, 30);
  ASSERT_EQ(r.byTurn.size(), 30u);
  EXPECT_DOUBLE_EQ(r.byTurn[0], 0.0);  // one turn cannot catch
  EXPECT_DOUBLE_EQ(r.byTurn[1], 1.0);  // two turns always do
  EXPECT_EQ(r.TurnsTo(0.99), 2);
}

TEST(CatchChance, GirlBlockingTheOnlyPoliceMoveStallsTheGame) {
  // Police on a leaf whose one neighbour holds the girl: the player has no move at all, so nothing ever happens.
  Board b;
  b.name = "Stall";
  b.graph = MakeGraph(1, {{3}, {2}, {1, 3}, {0, 2, 4}, {3}});
  b.bin.assign(5, false);
  b.police = {1};
  b.girl = 2;
  b.thief = 4;
  const CatchChance r = SolveCatchChance(b, 30);
  EXPECT_DOUBLE_EQ(r.Final(), 0.0);
  EXPECT_FALSE(r.TurnsTo(0.99));
}

TEST(CatchChance, AGirlTurnsChancesAddUpToExactlyOne) {
  for (std::size_t moves = 0; moves <= 9; ++moves) {
    const std::vector<double> chances = GirlMoveChances(moves);
    ASSERT_EQ(chances.size(), moves + 1);
    double sum = 0;
    for (double c : chances) sum += c;
    EXPECT_LE(sum, 1.0) << moves << " moves";
    EXPECT_NEAR(sum, 1.0, 1e-15) << moves << " moves";
  }
}

TEST(CatchChance, ChancesNeverFallWithMoreTurns) {
  Board b = Corridor(1, 3);
  b.graph = MakeGraph(1, {{1}, {0, 2, 5}, {1, 3, 5}, {2, 4}, {3}, {1, 2}});
  b.bin.assign(6, false);
  b.girl = 5;
  const CatchChance r = SolveCatchChance(b, 12);
  for (std::size_t t = 1; t < r.byTurn.size(); ++t) EXPECT_GE(r.byTurn[t], r.byTurn[t - 1]) << t;
}

TEST(CheckGraph, RejectsBrokenGraphs) {
  struct Case {
    const char* what;
    int exits;
    std::vector<std::vector<int>> links;
    const char* fault;
  };
  const Case cases[] = {
      {"one-way edge", 1, {{1}, {0, 2}, {}}, "node 1 lists 2, but node 2 does not list 1"},
      {"unreachable node", 1, {{1}, {0}, {}}, "node 2 cannot be reached"},
      {"self loop", 1, {{1}, {0, 1}}, "node 1 lists 1: itself"},
      {"no exit", 0, {{1}, {0}}, "numberNodeCanExit 0 is outside 1..2"},
      {"edge twice", 1, {{1, 1}, {0}}, "node 0 lists 1 twice"},
  };
  for (const Case& c : cases) {
    Board b;
    b.name = "Broken";
    b.graph = MakeGraph(c.exits, c.links);
    b.thief = 1;
    std::vector<std::string> faults;
    CheckGraph(b, faults);
    bool found = false;
    for (const auto& f : faults) found |= f == std::string("Broken: ") + c.fault;
    EXPECT_TRUE(found) << c.what << ": " << (faults.empty() ? "no fault" : faults.front());
  }
}

// A scratch content root holding one normal level written by the test.
class LevelFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ProcessState::Reset();
    _root = std::filesystem::temp_directory_path() /
            ("level-check-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(_root);
    std::filesystem::create_directories(_root / "LevelNormal");
    std::filesystem::create_directories(_root / "leveldata");
    platform::Debug::SetEcho(false);
  }
  void TearDown() override {
    platform::Assets::Clear();
    platform::ProcessState::Reset();
    std::filesystem::remove_all(_root);
  }
  void Write(const std::string& relative, const std::string& text) { std::ofstream(_root / relative) << text; }
  std::vector<LoadedLevel> Load() {
    platform::Assets::SetRoot(_root);
    return LoadLevelSet(ShippedSets()[0]);
  }
  static std::string Node(int i, double x) {
    return R"({"name": ")" + std::to_string(i) + R"(", "position": [)" + std::to_string(x) +
           R"(, 0], "components": [{"type": "platform.CircleCollider2D", "radius": 0.4}], "children": [{"name": "Circle"}]})";
  }
  static std::string Template(const std::string& police, const std::string& thief) {
    // Nodes in a row across the board, 0.9 apart: node i at x = (i - 2) * 0.9.
    return R"({"name": "Level0", "children": [{"name": "Level", "children": [)" + Node(0, -1.8) + "," + Node(1, -0.9) +
           "," + Node(2, 0) + "," + Node(3, 0.9) + "," + Node(4, 1.8) + R"(]}, {"name": "Police", "children": [)" +
           police + R"(]}, {"name": "Thief", "children": [)" + thief + R"(]}]})";
  }
  static constexpr const char* kGraph =
      R"({"type": "LevelData", "numberNodeCanExit": 1, "noteData": [{"listNoteConnect": [1]},)"
      R"({"listNoteConnect": [0, 2]}, {"listNoteConnect": [1, 3]}, {"listNoteConnect": [2, 4]},)"
      R"({"listNoteConnect": [3]}]})";
  static constexpr const char* kPolice =
      R"({"name": "1", "position": [-0.9, 0], "components": [{"type": "platform.CircleCollider2D", "radius": 0.4}]})";

  std::filesystem::path _root;
};

TEST_F(LevelFiles, AGoodLevelBecomesItsBoard) {
  Write("LevelNormal/Level0.prefab.json", Template(kPolice, R"({"name": "3", "position": [0.9, 0]})"));
  Write("leveldata/Level0.asset.json", kGraph);
  const auto levels = Load();
  ASSERT_EQ(levels.size(), 1u);
  ASSERT_TRUE(levels[0].faults.empty()) << levels[0].faults.front();
  ASSERT_TRUE(levels[0].board);
  EXPECT_EQ(levels[0].board->police, std::vector<int>{1});
  EXPECT_EQ(levels[0].board->thief, 3);
  EXPECT_EQ(SolveForcedCatch(*levels[0].board).turns, 2);
}

TEST_F(LevelFiles, BrokenLevelsAreRejectedByName) {
  struct Case {
    const char* what;
    std::string thief;
    std::string graph;
    const char* fault;
  };
  const std::string dangling = R"({"type": "LevelData", "numberNodeCanExit": 1, "noteData": [{"listNoteConnect": [1]},)"
                               R"({"listNoteConnect": [0, 7]}, {"listNoteConnect": []}, {"listNoteConnect": []},)"
                               R"({"listNoteConnect": []}]})";
  const std::string crossing =
      R"({"type": "LevelData", "numberNodeCanExit": 1, "noteData": [{"listNoteConnect": [1, 2]},)"
      R"({"listNoteConnect": [0, 2]}, {"listNoteConnect": [1, 3, 0]}, {"listNoteConnect": [2, 4]},)"
      R"({"listNoteConnect": [3]}]})";
  const Case cases[] = {
      {"road over a node", R"({"name": "3", "position": [0.9, 0]})", crossing,
       "Level0: the road 0-2 runs across node 1"},
      {"thief off its node", R"({"name": "3", "position": [0.5, 0]})", kGraph,
       "Level0: thief on node 3 is not drawn on its node"},
      {"thief on the exit", R"({"name": "0", "position": [-1.8, 0]})", kGraph, "Level0: thief on node 0: an exit"},
      {"thief on a missing node", R"({"name": "9", "position": [0, 0]})", kGraph, "Level0/Thief/9: no node 9"},
      {"two thieves", R"({"name": "3", "position": [0.9, 0]}, {"name": "4", "position": [1.8, 0]})", kGraph,
       "Level0: 2 thieves (a level has exactly one)"},
      {"dangling link", R"({"name": "3", "position": [0.9, 0]})", dangling, "Level0: graph leveldata/Level0: "},
  };
  for (const Case& c : cases) {
    Write("LevelNormal/Level0.prefab.json", Template(kPolice, c.thief));
    Write("leveldata/Level0.asset.json", c.graph);
    platform::Assets::Clear();
    const auto levels = Load();
    ASSERT_EQ(levels.size(), 1u) << c.what;
    EXPECT_FALSE(levels[0].board) << c.what;
    bool found = false;
    for (const auto& f : levels[0].faults) found |= f.rfind(c.fault, 0) == 0;
    EXPECT_TRUE(found) << c.what << ": " << (levels[0].faults.empty() ? "no fault" : levels[0].faults.front());
  }
}

TEST_F(LevelFiles, SetNamesMustRunWithoutGapsAndPair) {
  Write("LevelNormal/Level0.prefab.json", Template(kPolice, R"({"name": "3", "position": [0.9, 0]})"));
  Write("leveldata/Level0.asset.json", kGraph);
  Write("LevelNormal/Level2.prefab.json", Template(kPolice, R"({"name": "3", "position": [0.9, 0]})"));
  Write("leveldata/Level2.asset.json", kGraph);
  Write("leveldata/Level5.asset.json", kGraph);
  Write("LevelNormal/Stage3.prefab.json", "{}");
  const auto levels = Load();
  ASSERT_FALSE(levels.empty());
  const auto& set = levels.front().faults;
  auto has = [&](const std::string& text) {
    for (const auto& f : set)
      if (f == text) return true;
    return false;
  };
  EXPECT_TRUE(has("LevelNormal/Level1: missing (the set must run from 0 without gaps)"));
  EXPECT_TRUE(has("leveldata/Level5.asset.json: no template \"Level5\" goes with this graph"));
  EXPECT_TRUE(has("LevelNormal/Stage3.prefab.json: not named \"Level<n>\""));
}

}  // namespace
}  // namespace levelcheck
