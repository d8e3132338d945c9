#include "tools/level-check/rules.h"

#include <algorithm>

namespace levelcheck {
namespace {

// What stands on each node, in the board's terms: empty, the thief alone, the girl alone, a bin alone, or more.
struct Occupancy {
  std::vector<int> count;
  std::vector<bool> police, thief, girl;

  Occupancy(const Board& board, const Position& at)
      : count(static_cast<std::size_t>(board.NodeCount()), 0),
        police(count.size(), false),
        thief(count.size(), false),
        girl(count.size(), false) {
    for (int n = 0; n < board.NodeCount(); ++n)
      if (board.bin[static_cast<std::size_t>(n)]) ++count[static_cast<std::size_t>(n)];
    for (int p : at.police) police[static_cast<std::size_t>(p)] = true, ++count[static_cast<std::size_t>(p)];
    thief[static_cast<std::size_t>(at.thief)] = true, ++count[static_cast<std::size_t>(at.thief)];
    if (at.girl >= 0) girl[static_cast<std::size_t>(at.girl)] = true, ++count[static_cast<std::size_t>(at.girl)];
  }
  bool Empty(int n) const { return count[static_cast<std::size_t>(n)] == 0; }
  bool One(int n) const { return count[static_cast<std::size_t>(n)] == 1; }
};

enum class Mover { Police, Thief, Girl };

std::vector<int> MovePos(const Board& board, const Occupancy& occ, int from, Mover mover) {
  std::vector<int> out;
  for (int k : board.links[static_cast<std::size_t>(from)]) {
    const auto i = static_cast<std::size_t>(k);
    switch (mover) {
      case Mover::Girl:
        if (!board.IsExit(k) && (occ.Empty(k) || (occ.One(k) && occ.thief[i]))) out.push_back(k);
        break;
      case Mover::Police:
        if (occ.Empty(k)) out.push_back(k);
        break;
      case Mover::Thief:
        if (occ.Empty(k) || (occ.One(k) && (occ.girl[i] || board.bin[i]))) out.push_back(k);
        break;
    }
  }
  if (mover == Mover::Thief && board.IsGrass(from))
    for (int k : board.grass)
      if (k != from && occ.Empty(k)) out.push_back(k);
  return out;
}

bool Contains(const std::vector<int>& v, int x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

}  // namespace

std::vector<int> PoliceTargets(const Board& board, const Position& at, int from) {
  return MovePos(board, Occupancy(board, at), from, Mover::Police);
}

std::vector<int> GirlTargets(const Board& board, const Position& at) {
  return MovePos(board, Occupancy(board, at), at.girl, Mover::Girl);
}

ThiefTurn ThiefOptions(const Board& board, const Position& at) {
  const Occupancy occ(board, at);
  ThiefTurn turn;
  const std::vector<int> moves = MovePos(board, occ, at.thief, Mover::Thief);
  if (moves.empty()) {
    turn.kind = ThiefTurn::Kind::Caught;
    return turn;
  }
  for (int k : moves)
    if (board.IsExit(k)) {
      turn.kind = ThiefTurn::Kind::Escapes;
      return turn;
    }
  // Breadth-first from the free exits, one layer at a time, until a layer reaches one of the thief's moves.
  std::vector<int> expanded, found, layer;
  for (int e = 0; e < board.exitCount; ++e)
    if (occ.Empty(e)) layer.push_back(e);
  while (found.empty() && !layer.empty()) {
    std::vector<int> next;
    for (int p : layer) {
      expanded.push_back(p);
      for (int k : MovePos(board, occ, p, Mover::Thief)) {
        if (Contains(expanded, k) || board.IsExit(k)) continue;
        if (Contains(moves, k))
          found.push_back(k);
        else
          next.push_back(k);
      }
    }
    layer = std::move(next);
  }
  turn.choices = found.empty() ? moves : found;
  std::sort(turn.choices.begin(), turn.choices.end());
  turn.choices.erase(std::unique(turn.choices.begin(), turn.choices.end()), turn.choices.end());
  return turn;
}

}  // namespace levelcheck
