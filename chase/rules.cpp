/*
 * Works out where a figure may step and how the thief picks its move. AppendMovePos is the step
 * rule the rest builds on: FingExit walks it outward from the free exits until a layer meets the
 * thief's moves, and MostMobileMove counts with it. ChooseMove draws a move from the result, while
 * ThiefOptions gives the same decision as chances, so a change to one of these two must be made in
 * the other.
 */
#include "chase/rules.h"

#include <algorithm>

#include "platform/core/debug.h"
#include "platform/core/random.h"

namespace {

bool Contains(const std::vector<int32_t>& list, int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Only the list under `from` is read, so an edge closed in both directions has to be listed under
// each of its ends.
bool Blocked(const Vok_BoardView& board, int32_t from, int32_t to) {
  const auto& barriers = board.Barriers();
  if (barriers.empty()) return false;
  auto it = barriers.find(from);
  return it != barriers.end() && Contains(it->second, to);
}

// Adds `weight` to `node`'s entry of `list`, appending the entry at its first find. `slot` maps nodes to entry
// positions (-1: none yet) and is reset by the caller.
void AddFind(std::vector<Vok_WeightedNode>& list, std::vector<int32_t>& slot, int32_t node, const Vok_Weight& weight) {
  // A node found with weight 2 and again with 3 keeps one entry of weight 5, at the place of its
  // first find.
  if (slot[node] < 0) {
    slot[node] = static_cast<int32_t>(list.size());
    list.push_back({node, weight});
  } else {
    list[slot[node]].weight += weight;
  }
}

}  // namespace

void Vok_Rules::AppendMovePos(const Vok_BoardView& board, int32_t index, PlayerType type, std::vector<int32_t>& out) {
  const LevelData& graph = board.Graph();
  for (int32_t key : graph.noteData[index].listNoteConnect) {
    if (Blocked(board, index, key)) continue;
    switch (type) {
      case PlayerType::Girl:
        if (graph.IsExit(key)) continue;
        if (!board.IsEmpty(key) && !board.HoldsOnly(key, PlayerType::Thief)) continue;
        break;
      case PlayerType::Police:
        if (!board.IsEmpty(key)) continue;
        break;
      default:
        if (!board.IsEmpty(key) && !board.HoldsOnly(key, PlayerType::Girl) &&
            !board.HoldsOnly(key, PlayerType::RubbishBin))
          continue;
        break;
    }
    out.push_back(key);
  }
  const auto& grass = board.GrassNodes();
  if (type == PlayerType::Thief && Contains(grass, index))
    for (int32_t key : grass)
      if (key != index && board.IsEmpty(key)) out.push_back(key);
}

std::vector<int32_t> Vok_Rules::GetMovePos(const Vok_BoardView& board, int32_t index, PlayerType type) {
  std::vector<int32_t> out;
  AppendMovePos(board, index, type, out);
  return out;
}

void Vok_Rules::FingExit(const Vok_BoardView& board, const std::vector<int32_t>& movePos, std::vector<int32_t>& oldPos,
                         std::vector<Vok_WeightedNode>& endPos, int32_t& layers) {
  oldPos.clear();
  endPos.clear();
  const LevelData& graph = board.Graph();
  const std::size_t nodes = graph.noteData.size();
  std::vector<int32_t> endSlot(nodes, -1);
  // Each copy in movePos adds 1, so an exit listed twice gets weight 2. When an exit is found
  // here, no layer is counted.
  for (int32_t k : movePos)
    if (graph.IsExit(k)) AddFind(endPos, endSlot, k, 1);
  if (!endPos.empty()) return;

  std::vector<uint8_t> isMove(nodes, 0);
  for (int32_t k : movePos) isMove[k] = 1;
  std::vector<uint8_t> expanded(nodes, 0);
  std::vector<int32_t> nextSlot(nodes, -1);
  std::vector<Vok_WeightedNode> pos;
  std::vector<Vok_WeightedNode> next;
  std::vector<int32_t> moves;
  for (int32_t e = 0; e < graph.numberNodeCanExit; ++e)
    if (board.IsEmpty(e)) pos.push_back({e, 1});

  // Weights add up along the way: two free exits joined to the same node X put X in the next layer
  // with weight 2, and a move found from X then gets 2.
  while (!pos.empty()) {
    if (++layers >= kLayerLimit) {
      platform::Debug::Log("死循环");
      return;
    }
    next.clear();
    for (const Vok_WeightedNode& p : pos) {
      // A copy of a node expanded before adds no find (see the header); its first expansion did the work.
      if (expanded[p.node]) continue;
      expanded[p.node] = 1;
      oldPos.push_back(p.node);
      moves.clear();
      AppendMovePos(board, p.node, PlayerType::Thief, moves);
      for (int32_t k : moves) {
        // Of two joined nodes in one layer, the first expanded may still put the second into
        // `next`; the second is then expanded in this same layer, and its copy is skipped when the
        // next layer runs.
        if (expanded[k] || graph.IsExit(k)) continue;
        if (isMove[k])
          AddFind(endPos, endSlot, k, p.weight);
        else
          AddFind(next, nextSlot, k, p.weight);
      }
    }
    // Checked only after the whole layer, so that finds from its later nodes count in the weights
    // too.
    if (!endPos.empty()) return;
    // Only the slots in use are cleared; one left set would make AddFind write to a position of
    // the old layer.
    for (const Vok_WeightedNode& n : next) nextSlot[n.node] = -1;
    pos.swap(next);
  }
}

int32_t Vok_Rules::MostMobileMove(const Vok_BoardView& board, const std::vector<int32_t>& movePos) {
  int32_t chosen = -1;
  std::size_t best = 0;
  std::vector<int32_t> onward;
  for (int32_t k : movePos) {
    onward.clear();
    AppendMovePos(board, k, PlayerType::Thief, onward);
    // The strict comparison keeps the earliest of equals and passes over moves with no onward
    // step: counts 2, 4, 4 choose the second move, and 0, 0 give -1.
    if (onward.size() > best) {
      chosen = k;
      best = onward.size();
    }
  }
  return chosen;
}

int32_t Vok_Rules::ChooseMove(const Vok_BoardView& board, const std::vector<int32_t>& movePos,
                              const std::vector<Vok_WeightedNode>& endPos) {
  if (!endPos.empty()) {
    Vok_Weight total;
    for (const auto& e : endPos) total += e.weight;
    const Vok_Weight draw = total.DrawBelow();
    Vok_Weight upTo;
    // With weights 2 and 1 the draw is 0, 1 or 2: 0 and 1 fall below the first running sum 2, and
    // 2 falls below 3, so the chances are 2/3 and 1/3.
    for (const auto& e : endPos) {
      upTo += e.weight;
      if (draw < upTo) return e.node;
    }
    return endPos.back().node;  // unreachable: draw < total
  }
  auto randomEntry = [&] { return movePos[platform::Random::Range(0, static_cast<int>(movePos.size()))]; };
  if (platform::Random::Range(0, 100) < 80) {
    const int32_t chosen = MostMobileMove(board, movePos);
    return chosen >= 0 ? chosen : randomEntry();
  }
  return randomEntry();
}

std::vector<Vok_ThiefOption> Vok_Rules::ThiefOptions(const Vok_BoardView& board, int32_t thiefIndex) {
  std::vector<Vok_ThiefOption> options;
  const std::vector<int32_t> movePos = GetMovePos(board, thiefIndex, PlayerType::Thief);
  if (movePos.empty()) return options;
  auto add = [&](int32_t node, double chance) {
    for (auto& o : options)
      if (o.node == node) {
        o.chance += chance;
        return;
      }
    options.push_back({node, chance});
  };
  std::vector<int32_t> oldPos;
  std::vector<Vok_WeightedNode> endPos;
  // A count of its own, so asking for the chances does not use up the thief's lifetime layers.
  int32_t layers = 0;
  FingExit(board, movePos, oldPos, endPos, layers);
  if (!endPos.empty()) {
    Vok_Weight total;
    for (const auto& e : endPos) total += e.weight;
    for (const auto& e : endPos) add(e.node, e.weight.ToDouble() / total.ToDouble());
    return options;
  }
  const double each = 1.0 / static_cast<double>(movePos.size());
  const int32_t best = MostMobileMove(board, movePos);
  // With four different moves each gets 0.2 / 4 = 0.05 and the best 0.8 more, so 0.85 + 3 x 0.05 =
  // 1; without a best move each gets 0.25.
  for (int32_t k : movePos) add(k, best >= 0 ? 0.2 * each : each);
  if (best >= 0) add(best, 0.8);
  return options;
}
