#include "tools/level-check/solver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "tools/level-check/rules.h"

namespace levelcheck {
namespace {

// One choice of the player in a position: which police figure steps where, and what may follow. Kept flat (the
// searches visit millions of these): a Continue option owns thief choices [first, first + count) of the graph, and
// each thief choice owns a run of (next position, chance) outcomes, the girl's wander.
struct Option {
  enum class Kind : uint8_t { Catch, Escape, Continue } kind = Kind::Continue;
  uint32_t first = 0, count = 0;
};

// Every position reachable from the start with the player to move, and the options in each.
class Graph {
 public:
  explicit Graph(const Board& board) : _rules(board), _policeCount(static_cast<int>(board.police.size())) {
    Intern(StartPosition(board));
    for (std::size_t i = 0; i < _keys.size(); ++i) {
      if (_keys.size() > kMaxStates) {
        _tooLarge = true;
        break;
      }
      _optionStart.push_back(static_cast<uint32_t>(_options.size()));
      Expand(Position::FromKey(_keys[i], _policeCount, board.girl.has_value()));
    }
    _optionStart.push_back(static_cast<uint32_t>(_options.size()));
    _choiceStart.push_back(static_cast<uint32_t>(_outcomes.size()));
  }
  bool TooLarge() const { return _tooLarge; }
  std::size_t Size() const { return _keys.size(); }

  template <class F>
  void ForEachOption(std::size_t i, F&& f) const {
    for (uint32_t o = _optionStart[i]; o < _optionStart[i + 1]; ++o) f(_options[o]);
  }
  template <class F>
  void ForEachChoice(const Option& o, F&& f) const {
    for (uint32_t c = o.first; c < o.first + o.count; ++c)
      f(_outcomes.data() + _choiceStart[c], _outcomes.data() + _choiceStart[c + 1]);
  }

 private:
  uint32_t Intern(const Position& p) {
    auto [it, added] = _index.try_emplace(p.Key(), static_cast<uint32_t>(_keys.size()));
    if (added) _keys.push_back(p.Key());
    return it->second;
  }

  void Expand(const Position& at) {
    _rules.Set(at);
    std::vector<std::vector<int>> targets;
    for (int from : at.police) targets.push_back(_rules.PoliceTargets(from));
    for (std::size_t f = 0; f < at.police.size(); ++f) {
      for (int to : targets[f]) {
        Position moved = at;
        moved.police[f] = to;
        std::sort(moved.police.begin(), moved.police.end());
        Answer(moved);
      }
    }
  }

  void Outcome(const Position& p, double chance) { _outcomes.push_back({Intern(p), chance}); }

  void Answer(const Position& moved) {
    Option o;
    _rules.Set(moved);
    const ThiefTurn turn = _rules.ThiefOptions();
    if (turn.kind != ThiefTurn::Kind::Moves) {
      o.kind = turn.kind == ThiefTurn::Kind::Caught ? Option::Kind::Catch : Option::Kind::Escape;
      _options.push_back(o);
      return;
    }
    o.first = static_cast<uint32_t>(_choiceStart.size());
    o.count = static_cast<uint32_t>(turn.choices.size());
    _options.push_back(o);
    for (int to : turn.choices) {
      _choiceStart.push_back(static_cast<uint32_t>(_outcomes.size()));
      Position after = moved;
      after.thief = to;
      if (after.girl < 0) {
        Outcome(after, 1.0);
      } else if (after.girlFirst) {
        after.girlFirst = false;
        Outcome(after, 1.0);
      } else {
        // She stays half the time; otherwise she takes one of her moves at random (or stays without one).
        _rules.Set(after);
        const std::vector<int> steps = _rules.GirlTargets();
        const std::vector<double> chances = GirlMoveChances(steps.size());
        Outcome(after, chances[0]);
        for (std::size_t k = 0; k < steps.size(); ++k) {
          Position wandered = after;
          wandered.girl = steps[k];
          Outcome(wandered, chances[k + 1]);
        }
      }
    }
  }

  RuleBoard _rules;
  const int _policeCount;
  std::vector<uint64_t> _keys;
  std::unordered_map<uint64_t, uint32_t> _index;
  std::vector<uint32_t> _optionStart;  // per position, then one past the end
  std::vector<Option> _options;
  std::vector<uint32_t> _choiceStart;  // per thief choice, then one past the end
  std::vector<std::pair<uint32_t, double>> _outcomes;
  bool _tooLarge = false;
};

constexpr int kNever = std::numeric_limits<int>::max();

}  // namespace

std::vector<double> GirlMoveChances(std::size_t moves) {
  if (moves == 0) return {1.0};
  // 0.5 / moves is rounded to nearest, so the sum can come out one unit high: step it down until the sum, taken
  // in the order the solver takes it, is at most 1. The checker may understate a level's chance, never overstate.
  double each = 0.5 / static_cast<double>(moves);
  auto sum = [&] {
    double total = 0.5;
    for (std::size_t k = 0; k < moves; ++k) total += each;
    return total;
  };
  while (sum() > 1.0) each = std::nextafter(each, 0.0);
  std::vector<double> chances(moves + 1, each);
  chances[0] = 0.5;
  return chances;
}

std::optional<int> CatchChance::TurnsTo(double target) const {
  for (std::size_t t = 0; t < byTurn.size(); ++t)
    if (byTurn[t] >= target) return static_cast<int>(t + 1);
  return std::nullopt;
}

ForcedCatch SolveForcedCatch(const Board& board) {
  const Graph graph(board);
  ForcedCatch result;
  result.states = graph.Size();
  if (graph.TooLarge()) {
    result.tooLarge = true;
    return result;
  }
  // turns[i]: the fewest turns that force the catch from position i. Sweeps lower the values until nothing
  // changes; each sweep settles at least one more layer, so this ends after at most (deepest catch + 1) sweeps.
  std::vector<int> turns(graph.Size(), kNever);
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t i = 0; i < graph.Size(); ++i) {
      int best = turns[i];
      graph.ForEachOption(i, [&](const Option& o) {
        int worst = 0;
        if (o.kind == Option::Kind::Catch) {
          worst = 1;
        } else if (o.kind == Option::Kind::Escape) {
          worst = kNever;
        } else {
          graph.ForEachChoice(o, [&](const auto* begin, const auto* end) {
            for (const auto* n = begin; n != end; ++n) worst = std::max(worst, turns[n->first]);
          });
          if (worst != kNever) ++worst;
        }
        best = std::min(best, worst);
      });
      if (best < turns[i]) turns[i] = best, changed = true;
    }
  }
  if (turns[0] != kNever) result.turns = turns[0];
  return result;
}

CatchChance SolveCatchChance(const Board& board, int horizon) {
  const Graph graph(board);
  CatchChance result;
  result.states = graph.Size();
  if (graph.TooLarge()) {
    result.tooLarge = true;
    return result;
  }
  std::vector<double> value(graph.Size(), 0.0), next(graph.Size(), 0.0);
  for (int t = 1; t <= horizon; ++t) {
    for (std::size_t i = 0; i < graph.Size(); ++i) {
      double best = 0;
      graph.ForEachOption(i, [&](const Option& o) {
        double v = 0;
        if (o.kind == Option::Kind::Catch) {
          v = 1;
        } else if (o.kind == Option::Kind::Continue) {
          v = 1;
          graph.ForEachChoice(o, [&](const auto* begin, const auto* end) {
            double expected = 0;
            for (const auto* n = begin; n != end; ++n) expected += n->second * value[n->first];
            v = std::min(v, expected);
          });
        }
        best = std::max(best, v);
      });
      next[i] = best;
    }
    value.swap(next);
    result.byTurn.push_back(value[0]);
  }
  return result;
}

}  // namespace levelcheck
