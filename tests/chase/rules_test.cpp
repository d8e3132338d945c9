// The move rules over scene-free boards: one-step moves per kind, the exit search (checked against the plain-list
// search it replaces) and the thief's choice.
#include "chase/rules.h"

#include <algorithm>
#include <map>
#include <random>

#include <gtest/gtest.h>

#include "platform/core/debug.h"
#include "platform/core/random.h"
#include "chase/board.h"

namespace {

using T = PlayerType;

// A graph from undirected edges; links are listed in the order the edges are given.
LevelData Graph(int nodes, int exits, std::initializer_list<std::pair<int, int>> edges) {
  LevelData g;
  g.numberNodeCanExit = exits;
  g.noteData.resize(nodes);
  for (auto [a, b] : edges) {
    g.noteData[a].listNoteConnect.push_back(b);
    g.noteData[b].listNoteConnect.push_back(a);
  }
  return g;
}

// The exit search written as plain lists, literally: a node stands in a layer once per finder and every copy is
// expanded again. Only for checking the weighted search.
struct PlainSearch {
  const Vok_BoardView& board;
  const std::vector<int32_t>& movePos;
  std::vector<int32_t> oldPos;
  std::vector<int32_t> endPos;
  std::vector<char> inOldPos = std::vector<char>(board.Graph().noteData.size(), 0);
  int layers = 0;
  // Lists past this many entries are left unchecked (the plain form can blow up on dense graphs).
  std::size_t cap = 2'000'000;
  bool overflowed = false;

  void FingExit() {
    for (int32_t k : movePos)
      if (board.Graph().IsExit(k)) endPos.push_back(k);
    if (!endPos.empty()) return;
    std::vector<int32_t> start;
    for (int32_t e = 0; e < board.Graph().numberNodeCanExit; ++e)
      if (board.IsEmpty(e)) start.push_back(e);
    FingPos(start);
  }
  void FingPos(const std::vector<int32_t>& pos) {
    ++layers;
    std::vector<int32_t> next;
    for (int32_t p : pos) {
      oldPos.push_back(p);
      inOldPos[p] = 1;
      for (int32_t k : Vok_Rules::GetMovePos(board, p, PlayerType::Thief)) {
        if (inOldPos[k]) continue;
        if (board.Graph().IsExit(k)) continue;
        if (std::find(movePos.begin(), movePos.end(), k) != movePos.end())
          endPos.push_back(k);
        else
          next.push_back(k);
      }
    }
    if (next.size() + endPos.size() > cap) {
      overflowed = true;
      return;
    }
    if (endPos.empty() && !next.empty()) FingPos(next);
  }
};

std::map<int32_t, uint64_t> Multiset(const std::vector<int32_t>& list) {
  std::map<int32_t, uint64_t> out;
  for (int32_t k : list) ++out[k];
  return out;
}

std::map<int32_t, uint64_t> Multiset(const std::vector<Vok_WeightedNode>& list) {
  std::map<int32_t, uint64_t> out;
  for (const auto& e : list) {
    uint64_t w = 0;
    EXPECT_TRUE(e.weight.ToUInt64(w));
    EXPECT_EQ(out.count(e.node), 0u) << "node " << e.node << " listed twice";
    out[e.node] = w;
  }
  return out;
}

std::vector<Vok_WeightedNode> Search(const Vok_BoardView& board, const std::vector<int32_t>& movePos) {
  std::vector<int32_t> oldPos;
  std::vector<Vok_WeightedNode> endPos;
  int32_t layers = 0;
  Vok_Rules::FingExit(board, movePos, oldPos, endPos, layers);
  return endPos;
}

class RulesTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::Random::InitState(1); }
};

// [SECTION] one step

TEST_F(RulesTest, OneStepPerKind) {
  // Exits 0 and 1. 2 is the centre; 3 holds a bin, 4 the girl, 5 police, 6 the thief in a bin, 7 free.
  const LevelData g = Graph(8, 2, {{2, 0}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7}, {2, 1}});
  Vok_Board b(g);
  b.AddType(3, T::RubbishBin);
  b.AddType(4, T::Girl);
  b.AddType(5, T::Police);
  b.AddType(6, T::RubbishBin);
  b.AddType(6, T::Thief);
  struct Case {
    PlayerType type;
    std::vector<int32_t> moves;
  };
  const Case cases[] = {
      {T::Police, {0, 7, 1}},       // only free nodes: never the empty bin, never the girl
      {T::Thief, {0, 3, 4, 7, 1}},  // free, the empty bin, the lone girl, exits too
      {T::Null, {0, 3, 4, 7, 1}},   // other kinds follow the thief's rule
      {T::Girl, {7}},               // no exits, no bins, not the thief hiding in a bin
  };
  for (const auto& c : cases)
    EXPECT_EQ(Vok_Rules::GetMovePos(b, 2, c.type), c.moves) << "kind " << static_cast<int>(c.type);

  // The girl may step onto the thief's node when he stands there alone, but not onto a thief who shares it.
  Vok_Board open(g);
  open.AddType(7, T::Thief);
  open.AddType(5, T::Thief);
  open.AddType(5, T::Girl);
  EXPECT_EQ(Vok_Rules::GetMovePos(open, 2, T::Girl), (std::vector<int32_t>{3, 4, 6, 7}));
}

TEST_F(RulesTest, BarriersCloseBothDirectionsButNotGrassJumps) {
  // 3 - 4 joined; 3, 4 and 6 are grass.
  const LevelData g = Graph(7, 0, {{3, 4}, {3, 2}, {4, 5}, {6, 5}});
  Vok_Board b(g);
  b.Grass = {3, 4, 6};
  b.AddBarrier(3, 4);
  for (PlayerType type : {T::Police, T::Girl}) {
    EXPECT_EQ(Vok_Rules::GetMovePos(b, 3, type), (std::vector<int32_t>{2}));
    EXPECT_EQ(Vok_Rules::GetMovePos(b, 4, type), (std::vector<int32_t>{5}));
  }
  // The thief cannot step over the barrier but still jumps across it.
  EXPECT_EQ(Vok_Rules::GetMovePos(b, 3, T::Thief), (std::vector<int32_t>{2, 4, 6}));
  // A second barrier on the same edge is two entries; removing one leaves the edge shut.
  b.AddBarrier(3, 4);
  b.ObstaclePos[3].erase(b.ObstaclePos[3].begin());
  EXPECT_EQ(Vok_Rules::GetMovePos(b, 3, T::Police), (std::vector<int32_t>{2}));
}

TEST_F(RulesTest, GrassNeighbourIsListedTwice) {
  // Thief on grass 5; grass [5, 7, 9]; 9 held by police; 7 empty and a neighbour of 5.
  const LevelData g = Graph(10, 0, {{5, 7}, {5, 4}, {4, 3}});
  Vok_Board b(g);
  b.Grass = {5, 7, 9};
  b.AddType(5, T::Thief);
  b.AddType(9, T::Police);
  EXPECT_EQ(Vok_Rules::GetMovePos(b, 5, T::Thief), (std::vector<int32_t>{7, 4, 7}));
  // Only the thief jumps, and only from grass.
  EXPECT_EQ(Vok_Rules::GetMovePos(b, 5, T::Girl), (std::vector<int32_t>{7, 4}));
  EXPECT_EQ(Vok_Rules::GetMovePos(b, 4, T::Thief), (std::vector<int32_t>{3}));
}

// [SECTION] exit search against plain lists

TEST_F(RulesTest, WeightedSearchGivesThePlainListsChances) {
  std::mt19937 rng(20261223);
  auto roll = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  int searched = 0;
  int reachedLayers = 0;
  int overflowed = 0;
  int repeated = 0;
  for (int round = 0; round < 10000; ++round) {
    const int nodes = 3 + roll(12);
    LevelData g;
    g.numberNodeCanExit = 1 + roll(std::min(3, nodes - 1));
    g.noteData.resize(nodes);
    // A random tree, then a few extra links (repeats and one-way links included).
    auto link = [&](int a, int c) {
      g.noteData[a].listNoteConnect.push_back(c);
      if (roll(8) != 0) g.noteData[c].listNoteConnect.push_back(a);
    };
    for (int i = 1; i < nodes; ++i) link(i, i - 1 - roll(std::min(i, 3)));  // long and thin, so searches run deep
    for (int e = roll(nodes / 2 + 1); e > 0; --e) {
      const int a = roll(nodes);
      const int c = roll(nodes);
      if (a != c) link(a, c);
    }
    Vok_Board b(g);
    const int thief = g.numberNodeCanExit + roll(nodes - g.numberNodeCanExit);
    b.AddType(thief, T::Thief);
    for (int i = 0; i < nodes; ++i) {
      if (i == thief) continue;
      switch (roll(12)) {
        case 0:
          b.AddType(i, T::Police);
          break;
        case 1:
          b.AddType(i, T::Girl);
          break;
        case 2:
          b.AddType(i, T::RubbishBin);
          break;
        default:
          break;
      }
    }
    for (int i = 0; i < nodes; ++i)
      if (roll(5) == 0) b.Grass.push_back(i);
    for (int k = roll(3); k > 0; --k) {
      const int a = roll(nodes);
      if (!g.noteData[a].listNoteConnect.empty())
        b.AddBarrier(a, g.noteData[a].listNoteConnect[roll(static_cast<int>(g.noteData[a].listNoteConnect.size()))]);
    }
    const std::vector<int32_t> movePos = Vok_Rules::GetMovePos(b, thief, T::Thief);
    PlainSearch plain{b, movePos};
    plain.FingExit();
    if (plain.overflowed) {
      ++overflowed;
      continue;
    }
    const auto weighted = Search(b, movePos);
    ASSERT_EQ(Multiset(weighted), Multiset(plain.endPos)) << "round " << round;
    // First finds keep the plain list's order.
    std::vector<int32_t> firstSeen;
    for (int32_t k : plain.endPos)
      if (std::find(firstSeen.begin(), firstSeen.end(), k) == firstSeen.end()) firstSeen.push_back(k);
    std::vector<int32_t> weightedOrder;
    weightedOrder.reserve(weighted.size());
    for (const auto& e : weighted) weightedOrder.push_back(e.node);
    ASSERT_EQ(weightedOrder, firstSeen) << "round " << round;
    searched += plain.layers > 0;
    reachedLayers += plain.layers > 2 && !plain.endPos.empty();
    repeated += firstSeen.size() < plain.endPos.size();
  }
  // The random boards must exercise real searches, not only thieves next to an exit.
  EXPECT_GT(searched, 3000);
  EXPECT_GT(reachedLayers, 300);
  EXPECT_GT(repeated, 400);
  EXPECT_LT(overflowed, 100);
}

TEST_F(RulesTest, CornerToCornerGridCountsEveryPlainFind) {
  // 12 x 12, exit in corner 0, thief in the far corner: the plain lists end with 705,432 finds.
  const LevelData g = LevelData::Grid(12, 12, 1);
  Vok_Board b(g);
  b.AddType(143, T::Thief);
  const auto movePos = Vok_Rules::GetMovePos(b, 143, T::Thief);
  PlainSearch plain{b, movePos};
  plain.FingExit();
  ASSERT_EQ(plain.endPos.size(), 705432u);
  const auto weighted = Search(b, movePos);
  EXPECT_EQ(Multiset(weighted), Multiset(plain.endPos));
}

TEST_F(RulesTest, LargeGridWeightsStayExact) {
  // 40 x 40: path counts pass 64 bits. Both neighbours of the far corner are reached by the same number of
  // shortest paths (symmetry), so each carries half the chance, exactly.
  const LevelData g = LevelData::Grid(40, 40, 1);
  Vok_Board b(g);
  b.AddType(1599, T::Thief);
  const auto endPos = Search(b, Vok_Rules::GetMovePos(b, 1599, T::Thief));
  ASSERT_EQ(endPos.size(), 2u);
  uint64_t unused = 0;
  EXPECT_FALSE(endPos[0].weight.ToUInt64(unused));
  EXPECT_EQ(endPos[0].weight, endPos[1].weight);
  // C(77, 38), the number of monotone paths from the corner to either neighbour of the far corner.
  EXPECT_EQ(endPos[0].weight.ToString(), "13608507434599516007800");
  const auto options = Vok_Rules::ThiefOptions(b, 1599);
  ASSERT_EQ(options.size(), 2u);
  EXPECT_DOUBLE_EQ(options[0].chance, 0.5);
}

TEST_F(RulesTest, SearchSkipsOccupiedExitsAndNeverPassesThroughAnExit) {
  // Chain 0(exit) - 2 - 3 - 4(thief); exit 1 hangs off 3 but is held by police.
  const LevelData g = Graph(5, 2, {{0, 2}, {2, 3}, {3, 4}, {1, 3}});
  Vok_Board b(g);
  b.AddType(4, T::Thief);
  b.AddType(1, T::Police);
  auto endPos = Search(b, Vok_Rules::GetMovePos(b, 4, T::Thief));
  ASSERT_EQ(endPos.size(), 1u);
  EXPECT_EQ(endPos[0].node, 3);
  // Every exit held: nothing found.
  b.AddType(0, T::Police);
  EXPECT_TRUE(Search(b, Vok_Rules::GetMovePos(b, 4, T::Thief)).empty());
}

TEST_F(RulesTest, LayerLimitStopsTheSearch) {
  const LevelData g = LevelData::Grid(6, 1, 1);
  Vok_Board b(g);
  b.AddType(5, T::Thief);
  const auto movePos = Vok_Rules::GetMovePos(b, 5, T::Thief);
  std::vector<int32_t> oldPos;
  std::vector<Vok_WeightedNode> endPos;
  int32_t layers = 0;
  Vok_Rules::FingExit(b, movePos, oldPos, endPos, layers);
  EXPECT_EQ(layers, 4);  // 0 -> 1 -> 2 -> 3 -> finds 4
  EXPECT_EQ(oldPos, (std::vector<int32_t>{0, 1, 2, 3}));
  platform::LogCapture log;
  layers = Vok_Rules::kLayerLimit - 2;
  Vok_Rules::FingExit(b, movePos, oldPos, endPos, layers);
  EXPECT_TRUE(endPos.empty());
  EXPECT_EQ(log.Count(platform::LogLevel::Info, "死循环"), 1);
}

// [SECTION] the thief's choice

TEST_F(RulesTest, ThiefChoiceTable) {
  struct Case {
    const char* name;
    LevelData graph;
    int32_t thief;
    std::vector<int32_t> police;
    std::vector<std::pair<int32_t, double>> chances;
  };
  const Case cases[] = {
      // One neighbouring exit is always taken over other moves.
      {"one exit next", Graph(4, 1, {{3, 2}, {3, 0}, {2, 1}}), 3, {}, {{0, 1.0}}},
      // Two neighbouring exits: even odds.
      {"two exits next", Graph(4, 2, {{3, 2}, {3, 0}, {3, 1}}), 3, {}, {{0, 0.5}, {1, 0.5}}},
      // 2 reaches exit 0 by two routes (via 4 and 5), 3 by one (via 6): two finds against one.
      {"weighted routes",
       Graph(7, 1, {{1, 2}, {1, 3}, {2, 4}, {2, 5}, {3, 6}, {4, 0}, {5, 0}, {6, 0}}),
       1,
       {},
       {{2, 2.0 / 3}, {3, 1.0 / 3}}},
      // No free exit: 80 % to the move with most onward moves (2: three), 20 % spread over all moves.
      {"no free exit", Graph(6, 1, {{1, 2}, {1, 3}, {2, 4}, {2, 5}, {0, 5}}), 1, {0}, {{2, 0.8 + 0.1}, {3, 0.1}}},
      // A tie of onward moves keeps the earlier move.
      {"tie", Graph(6, 1, {{1, 2}, {1, 3}, {2, 4}, {3, 5}}), 1, {0}, {{2, 0.9}, {3, 0.1}}},
      // No move has onward moves: uniform over the moves.
      {"dead ends", Graph(4, 1, {{1, 2}, {1, 3}}), 1, {0}, {{2, 0.5}, {3, 0.5}}},
      // Nowhere to go: caught.
      {"caught", Graph(4, 1, {{1, 2}, {1, 3}}), 1, {2, 3}, {}},
  };
  for (const auto& c : cases) {
    Vok_Board b(c.graph);
    b.AddType(c.thief, T::Thief);
    for (int32_t p : c.police) b.AddType(p, T::Police);
    const auto options = Vok_Rules::ThiefOptions(b, c.thief);
    ASSERT_EQ(options.size(), c.chances.size()) << c.name;
    for (std::size_t i = 0; i < options.size(); ++i) {
      EXPECT_EQ(options[i].node, c.chances[i].first) << c.name;
      EXPECT_NEAR(options[i].chance, c.chances[i].second, 1e-12) << c.name;
    }
  }
}

TEST_F(RulesTest, ChooseMoveDrawsTheStatedChances) {
  struct Case {
    LevelData graph;
    int32_t thief;
    std::vector<int32_t> police;
  };
  const Case cases[] = {
      {Graph(4, 2, {{3, 2}, {3, 0}, {3, 1}}), 3, {}},
      {Graph(7, 1, {{1, 2}, {1, 3}, {2, 4}, {2, 5}, {3, 6}, {4, 0}, {5, 0}, {6, 0}}), 1, {}},
      {Graph(6, 1, {{1, 2}, {1, 3}, {2, 4}, {3, 5}}), 1, {0}},
  };
  for (const auto& c : cases) {
    Vok_Board b(c.graph);
    b.AddType(c.thief, T::Thief);
    for (int32_t p : c.police) b.AddType(p, T::Police);
    const auto movePos = Vok_Rules::GetMovePos(b, c.thief, T::Thief);
    const auto endPos = Search(b, movePos);
    constexpr int kDraws = 20000;
    std::map<int32_t, int> seen;
    for (int i = 0; i < kDraws; ++i) ++seen[Vok_Rules::ChooseMove(b, movePos, endPos)];
    for (const auto& o : Vok_Rules::ThiefOptions(b, c.thief))
      EXPECT_NEAR(seen[o.node] / static_cast<double>(kDraws), o.chance, 0.015) << "node " << o.node;
  }
}

// [SECTION] weights and graph validation

TEST(WeightTest, WidensPastSixtyFourBitsAndDrawsBelowItsBound) {
  Vok_Weight w(UINT64_MAX);
  w += Vok_Weight(1);
  uint64_t out = 0;
  EXPECT_FALSE(w.ToUInt64(out));
  EXPECT_EQ(w.ToString(), "18446744073709551616");
  EXPECT_GT(w, Vok_Weight(UINT64_MAX));
  EXPECT_EQ(w + w, w + Vok_Weight(UINT64_MAX) + Vok_Weight(1));
  EXPECT_DOUBLE_EQ(w.ToDouble(), 18446744073709551616.0);
  platform::Random::InitState(7);
  bool high = false;
  for (int i = 0; i < 200; ++i) {
    const Vok_Weight d = w.DrawBelow();
    EXPECT_LT(d, w);
    high |= d > Vok_Weight(UINT64_MAX / 2);
  }
  EXPECT_TRUE(high);
  EXPECT_EQ(Vok_Weight(1).DrawBelow(), Vok_Weight(0));

  // Past the in-object limbs: 2^300 by doubling.
  Vok_Weight big(1);
  for (int i = 0; i < 300; ++i) big += big;
  EXPECT_EQ(big.ToString(),
            "2037035976334486086268445688409378161051468393665936250636140449354381299763336706183397376");
  Vok_Weight bigger = big;
  bigger += Vok_Weight(1);
  EXPECT_GT(bigger, big);
  for (int i = 0; i < 50; ++i) EXPECT_LT(big.DrawBelow(), big);
}

TEST(LevelDataTest, ValidateNamesTheFault) {
  struct Case {
    LevelData graph;
    std::string error;
  };
  LevelData dangling = Graph(3, 1, {{0, 1}});
  dangling.noteData[2].listNoteConnect = {1, 7};
  LevelData negative = Graph(3, 1, {{0, 1}});
  negative.noteData[0].listNoteConnect.push_back(-1);
  LevelData exits = Graph(3, 4, {{0, 1}});
  const Case cases[] = {
      {Graph(3, 3, {{0, 1}, {1, 2}}), ""},
      {dangling, "/noteData/2/listNoteConnect/1: node 7 does not exist (3 nodes)"},
      {negative, "/noteData/0/listNoteConnect/1: node -1 does not exist (3 nodes)"},
      {exits, "/numberNodeCanExit: 4 exits cannot be (3 nodes)"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.graph.Validate(), c.error);
}

}  // namespace
