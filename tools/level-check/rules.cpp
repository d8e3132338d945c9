#include "tools/level-check/rules.h"

#include <algorithm>

#include "chase/board.h"
#include "chase/rules.h"

namespace levelcheck {
namespace {

// The game's scene-free board with the figures of `at` on it (bins first, as the board puts them there when it
// is built, then police, thief and girl).
Vok_Board Place(const Board& board, const Position& at) {
  Vok_Board b(board.graph);
  b.Grass = board.grass;
  for (int n = 0; n < board.NodeCount(); ++n)
    if (board.bin[static_cast<std::size_t>(n)]) b.AddType(n, PlayerType::RubbishBin);
  for (int p : at.police) b.AddType(p, PlayerType::Police);
  b.AddType(at.thief, PlayerType::Thief);
  if (at.girl >= 0) b.AddType(at.girl, PlayerType::Girl);
  return b;
}

}  // namespace

std::vector<int> PoliceTargets(const Board& board, const Position& at, int from) {
  return Vok_Rules::GetMovePos(Place(board, at), from, PlayerType::Police);
}

std::vector<int> GirlTargets(const Board& board, const Position& at) {
  return Vok_Rules::GetMovePos(Place(board, at), at.girl, PlayerType::Girl);
}

ThiefTurn ThiefOptions(const Board& board, const Position& at) {
  // Every node the game's thief may end on with a chance above zero is a move the opponent may take: exits only
  // when one is next to it, the exit search's moves when it found any, otherwise all of its moves.
  ThiefTurn turn;
  const std::vector<Vok_ThiefOption> options = Vok_Rules::ThiefOptions(Place(board, at), at.thief);
  if (options.empty()) {
    turn.kind = ThiefTurn::Kind::Caught;
    return turn;
  }
  for (const Vok_ThiefOption& o : options) {
    if (board.IsExit(o.node)) {
      turn.kind = ThiefTurn::Kind::Escapes;
      turn.choices.clear();
      return turn;
    }
    if (o.chance > 0) turn.choices.push_back(o.node);
  }
  std::sort(turn.choices.begin(), turn.choices.end());
  turn.choices.erase(std::unique(turn.choices.begin(), turn.choices.end()), turn.choices.end());
  return turn;
}

}  // namespace levelcheck
