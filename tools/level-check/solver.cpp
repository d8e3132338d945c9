#include "tools/level-check/solver.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "tools/level-check/rules.h"

namespace levelcheck {
namespace {

// One choice of the player in a position: which police figure steps where, and what may follow.
struct Option {
  enum class Kind { Catch, Escape, Continue } kind = Kind::Continue;
  // Kind::Continue: per thief choice, the possible next positions with their chances (the girl's wander).
  std::vector<std::vector<std::pair<std::size_t, double>>> outcomes;
};

// Every position reachable from the start with the player to move, and the options in each.
class Graph {
 public:
  explicit Graph(const Board& board) : _board(board) {
    const Position start = StartPosition(board);
    Intern(start);
    for (std::size_t i = 0; i < _positions.size(); ++i) _options.push_back(Expand(_positions[i]));
  }
  std::size_t Size() const { return _positions.size(); }
  const std::vector<Option>& OptionsOf(std::size_t i) const { return _options[i]; }

 private:
  std::size_t Intern(const Position& p) {
    auto [it, added] = _index.try_emplace(p.Key(), _positions.size());
    if (added) _positions.push_back(p);
    return it->second;
  }

  std::vector<Option> Expand(Position at) {
    std::vector<Option> options;
    for (std::size_t f = 0; f < at.police.size(); ++f) {
      const int from = at.police[f];
      for (int to : PoliceTargets(_board, at, from)) {
        Position moved = at;
        moved.police[f] = to;
        std::sort(moved.police.begin(), moved.police.end());
        options.push_back(Answer(moved));
      }
    }
    return options;
  }

  Option Answer(const Position& moved) {
    Option o;
    const ThiefTurn turn = ThiefOptions(_board, moved);
    if (turn.kind == ThiefTurn::Kind::Caught) {
      o.kind = Option::Kind::Catch;
      return o;
    }
    if (turn.kind == ThiefTurn::Kind::Escapes) {
      o.kind = Option::Kind::Escape;
      return o;
    }
    for (int to : turn.choices) {
      Position after = moved;
      after.thief = to;
      std::vector<std::pair<std::size_t, double>> next;
      if (after.girl < 0) {
        next.emplace_back(Intern(after), 1.0);
      } else if (after.girlFirst) {
        after.girlFirst = false;
        next.emplace_back(Intern(after), 1.0);
      } else {
        // She stays half the time; otherwise she takes one of her moves at random (or stays without one).
        const std::vector<int> steps = GirlTargets(_board, after);
        if (steps.empty()) {
          next.emplace_back(Intern(after), 1.0);
        } else {
          next.emplace_back(Intern(after), 0.5);
          const double each = 0.5 / static_cast<double>(steps.size());
          for (int g : steps) {
            Position wandered = after;
            wandered.girl = g;
            next.emplace_back(Intern(wandered), each);
          }
        }
      }
      o.outcomes.push_back(std::move(next));
    }
    return o;
  }

  const Board& _board;
  std::vector<Position> _positions;
  std::vector<std::vector<Option>> _options;
  std::unordered_map<uint64_t, std::size_t> _index;
};

constexpr int kNever = std::numeric_limits<int>::max();

}  // namespace

std::optional<int> CatchChance::TurnsTo(double target) const {
  for (std::size_t t = 0; t < byTurn.size(); ++t)
    if (byTurn[t] >= target) return static_cast<int>(t + 1);
  return std::nullopt;
}

ForcedCatch SolveForcedCatch(const Board& board) {
  const Graph graph(board);
  // turns[i]: the fewest turns that force the catch from position i. Sweeps lower the values until nothing
  // changes; each sweep settles at least one more layer, so this ends after at most (deepest catch + 1) sweeps.
  std::vector<int> turns(graph.Size(), kNever);
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t i = 0; i < graph.Size(); ++i) {
      int best = turns[i];
      for (const Option& o : graph.OptionsOf(i)) {
        int worst = 0;
        if (o.kind == Option::Kind::Catch) {
          worst = 1;
        } else if (o.kind == Option::Kind::Escape) {
          worst = kNever;
        } else {
          for (const auto& outcome : o.outcomes)
            for (const auto& [next, chance] : outcome) worst = std::max(worst, turns[next]);
          if (worst != kNever) ++worst;
        }
        best = std::min(best, worst);
      }
      if (best < turns[i]) turns[i] = best, changed = true;
    }
  }
  ForcedCatch result;
  result.states = graph.Size();
  if (turns[0] != kNever) result.turns = turns[0];
  return result;
}

CatchChance SolveCatchChance(const Board& board, int horizon) {
  const Graph graph(board);
  std::vector<double> value(graph.Size(), 0.0), next(graph.Size(), 0.0);
  CatchChance result;
  result.states = graph.Size();
  for (int t = 1; t <= horizon; ++t) {
    for (std::size_t i = 0; i < graph.Size(); ++i) {
      double best = 0;
      for (const Option& o : graph.OptionsOf(i)) {
        double v = 0;
        if (o.kind == Option::Kind::Catch) {
          v = 1;
        } else if (o.kind == Option::Kind::Continue) {
          v = 1;
          for (const auto& outcome : o.outcomes) {
            double expected = 0;
            for (const auto& [n, chance] : outcome) expected += chance * value[n];
            v = std::min(v, expected);
          }
        }
        best = std::max(best, v);
      }
      next[i] = best;
    }
    value.swap(next);
    result.byTurn.push_back(value[0]);
  }
  return result;
}

}  // namespace levelcheck
