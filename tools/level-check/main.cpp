// level_check: validates every shipped chase level and proves it winnable without props.
//
//   level_check [--assets DIR] [--svg FILE] [--json] [--quiet] [--solve-every N]
//
// For each level of the normal and hard sets: the template and graph are read as the board reads them and every
// fault is reported with the level's name; then the level is solved. Without a girl the thief is an opponent
// free to take any move its rule allows, and the level must force a catch. With a girl (who wanders by chance)
// the best player's chance of a catch within 30 turns must reach 99 %. Exits 1 when any level faults or falls
// short. --svg writes the turns to the catch per level (the difficulty curve); --json prints one line per level.
// --solve-every N still reads and validates every level but solves only every Nth of each set (the first, the
// N+1th, ...): the sanitizer build runs that sample, the normal build solves them all.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/assets/assets.h"
#include "platform/core/debug.h"
#include "platform/core/process_state.h"
#include "tools/level-check/level_files.h"
#include "tools/level-check/plot.h"
#include "tools/level-check/solver.h"

namespace {

constexpr int kHorizon = 30;
constexpr double kTarget = 0.99;

struct Args {
  std::string assets, svg;
  bool json = false, quiet = false;
  int solveEvery = 1;
};

bool Parse(int argc, char** argv, Args& a) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--assets" || arg == "--svg") && i + 1 < argc)
      (arg == "--assets" ? a.assets : a.svg) = argv[++i];
    else if (arg == "--json")
      a.json = true;
    else if (arg == "--quiet")
      a.quiet = true;
    else if (arg == "--solve-every" && i + 1 < argc) {
      const std::string n = argv[++i];
      const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), a.solveEvery);
      if (ec != std::errc() || end != n.data() + n.size() || a.solveEvery < 1)
        return std::fprintf(stderr, "level_check: --solve-every needs a whole number of at least 1, not %s\n",
                            n.c_str()),
               false;
    } else
      return std::fprintf(stderr, "level_check: unknown or incomplete option %s\n", arg.c_str()), false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  if (!Parse(argc, argv, args)) return 2;
  platform::ProcessState::Reset();
  platform::Assets::SetRoot(args.assets.empty() ? platform::Assets::DefaultRoot() : std::filesystem::path(args.assets));

  const auto started = std::chrono::steady_clock::now();
  int failed = 0, checked = 0, solved = 0;
  std::vector<levelcheck::PlotSeries> plot;
  for (const levelcheck::LevelSetSpec& set : levelcheck::ShippedSets()) {
    levelcheck::PlotSeries series{set.label + " set (" + set.templateFolder + ")", {}};
    int inSet = 0;
    for (const levelcheck::LoadedLevel& level : levelcheck::LoadLevelSet(set)) {
      const bool solve = inSet++ % args.solveEvery == 0;
      nlohmann::json line = {{"set", set.label}, {"level", level.name}};
      bool ok = level.faults.empty() && level.board;
      for (const std::string& f : level.faults) std::fprintf(stderr, "level_check: %s\n", f.c_str());
      levelcheck::PlotPoint point{level.number, std::nullopt, false};
      const auto solveStart = std::chrono::steady_clock::now();
      if (level.board) ++checked;
      if (level.board && solve) {
        ++solved;
        const levelcheck::Board& b = *level.board;
        line["nodes"] = b.NodeCount();
        line["police"] = b.police.size();
        line["girl"] = b.girl.has_value();
        if (!b.girl) {
          const levelcheck::ForcedCatch r = levelcheck::SolveForcedCatch(b);
          line["states"] = r.states;
          line["turns"] = r.turns ? nlohmann::json(*r.turns) : nlohmann::json();
          point.turns = r.turns;
          if (r.tooLarge) {
            ok = false;
            std::fprintf(stderr, "level_check: %s: more than %zu positions, too large to prove\n", level.name.c_str(),
                         levelcheck::kMaxStates);
          } else if (!r.turns) {
            ok = false;
            std::fprintf(stderr, "level_check: %s: the thief can always get away (no forced catch)\n",
                         level.name.c_str());
          }
        } else {
          const levelcheck::CatchChance r = levelcheck::SolveCatchChance(b, kHorizon);
          const auto turns = r.TurnsTo(kTarget);
          line["states"] = r.states;
          line["chance"] = r.Final();
          line["turns"] = turns ? nlohmann::json(*turns) : nlohmann::json();
          point.turns = turns;
          point.chance = true;
          if (r.tooLarge) {
            ok = false;
            std::fprintf(stderr, "level_check: %s: more than %zu positions, too large to prove\n", level.name.c_str(),
                         levelcheck::kMaxStates);
          } else if (!turns) {
            ok = false;
            std::fprintf(stderr,
                         "level_check: %s: the best chance of a catch within %d turns is %.2f %% (below %.0f %%)\n",
                         level.name.c_str(), kHorizon, 100 * r.Final(), 100 * kTarget);
          }
        }
      }
      line["seconds"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - solveStart).count();
      line["solved"] = solve;
      if (level.number >= 0 && solve) series.points.push_back(point);
      line["ok"] = ok;
      if (!ok) ++failed;
      if (args.json)
        std::cout << line.dump() << "\n";
      else if (!args.quiet && level.board && solve)
        std::printf("%-12s %2d nodes %d police%s  %s\n", level.name.c_str(), level.board->NodeCount(),
                    static_cast<int>(level.board->police.size()), level.board->girl ? " +girl" : "      ",
                    line["turns"].is_null() ? "FAILS"
                    : level.board->girl     ? ("99 % catch within " + line["turns"].dump() + " turns").c_str()
                                            : ("forced catch in " + line["turns"].dump() + " turns").c_str());
    }
    plot.push_back(std::move(series));
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (!args.svg.empty()) {
    std::ofstream out(args.svg);
    out << levelcheck::DifficultySvg(plot);
    if (!out) std::fprintf(stderr, "level_check: cannot write %s\n", args.svg.c_str()), ++failed;
  }
  if (!args.json)
    std::printf("level_check: %d levels checked, %d solved, in %.2f s, %d failing\n", checked, solved, seconds, failed);
  std::cout.flush();
  return failed == 0 && checked > 0 ? 0 : 1;
}
