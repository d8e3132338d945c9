/*
 * Puts a search's position onto the game's own board type and lets Vok_Rules answer from it. The
 * questions read whatever the last Set left, so each new position needs a Set first.
 */
#include "tools/level-check/rules.h"

#include <algorithm>

#include "chase/rules.h"

namespace levelcheck {

RuleBoard::RuleBoard(const Board& board) : _level(board), _board(board.graph) {
  _board.Grass = board.grass;
}

void RuleBoard::Set(const Position& at) {
  _at = at;
  // Every node is emptied before any figure is placed, or figures of the previous position would
  // stay behind.
  for (std::size_t n = 0; n < _board.Types.size(); ++n) {
    _board.Types[n].clear();
    if (_level.bin[n]) _board.Types[n].push_back(PlayerType::RubbishBin);
  }
  for (int p : at.police) _board.AddType(p, PlayerType::Police);
  _board.AddType(at.thief, PlayerType::Thief);
  if (at.girl >= 0) _board.AddType(at.girl, PlayerType::Girl);
}

std::vector<int> RuleBoard::PoliceTargets(int from) const {
  return Vok_Rules::GetMovePos(_board, from, PlayerType::Police);
}

std::vector<int> RuleBoard::GirlTargets() const {
  return Vok_Rules::GetMovePos(_board, _at.girl, PlayerType::Girl);
}

ThiefTurn RuleBoard::ThiefOptions() const {
  ThiefTurn turn;
  const std::vector<Vok_ThiefOption> options = Vok_Rules::ThiefOptions(_board, _at.thief);
  if (options.empty()) {
    turn.kind = ThiefTurn::Kind::Caught;
    return turn;
  }
  // An exit counts whatever its chance, and discards the choices gathered before it.
  for (const Vok_ThiefOption& o : options) {
    if (_level.IsExit(o.node)) {
      turn.kind = ThiefTurn::Kind::Escapes;
      turn.choices.clear();
      return turn;
    }
    if (o.chance > 0) turn.choices.push_back(o.node);
  }
  // unique drops only neighbouring repeats, hence the sort: 5, 3, 5 becomes 3, 5.
  std::sort(turn.choices.begin(), turn.choices.end());
  turn.choices.erase(std::unique(turn.choices.begin(), turn.choices.end()), turn.choices.end());
  return turn;
}

}  // namespace levelcheck
