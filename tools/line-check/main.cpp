// line_check: validates every shipped line level and plays it in the game.
//
//   line_check [--assets DIR] [--shots DIR] [--quick] [--only 3,7] [--walks]
//
// Every template of the folder "level" is read as the engine loads it and checked against the content contract
// (validate.h); a level that passes is then played (play.h): its hint paths, dragged one figure after another,
// must win with exactly one game-end report, and at least one careless plan (plans.h) must lose. Levels with
// cars or bees are won by resting on the last door until the way is clear, as a player would: the rest is
// searched in steps of 0.25 s. One line per level ("Level7: win ok, wrong plan lost (meeting)" or its faults);
// --shots writes DIR/Level<n>.png of each won level; --quick plays every fourth level (all are still validated);
// --walks adds how long the hint's walks took (from the last release until every figure arrived).
// Exits 1 on any fault.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/assets/assets.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "tools/line-check/plans.h"
#include "tools/line-check/play.h"
#include "tools/line-check/validate.h"

namespace {

constexpr float kRestStep = 0.25f;
constexpr float kLongestRest = 20.0f;
constexpr std::size_t kWrongPlansTried = 8;

struct Args {
  std::string assets, shots;
  bool quick = false, walks = false;
  std::set<int> only;
};

bool Parse(int argc, char** argv, Args& a) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--assets" || arg == "--shots" || arg == "--only") && i + 1 < argc) {
      const std::string value = argv[++i];
      if (arg == "--assets") a.assets = value;
      if (arg == "--shots") a.shots = value;
      if (arg == "--only") {
        std::stringstream list(value);
        for (std::string n; std::getline(list, n, ',');) {
          const auto k = linecheck::LevelNumber("Level" + n);
          if (!k) return std::fprintf(stderr, "line_check: --only wants level numbers, not \"%s\"\n", n.c_str()), false;
          a.only.insert(*k);
        }
      }
    } else if (arg == "--quick") {
      a.quick = true;
    } else if (arg == "--walks") {
      a.walks = true;
    } else {
      return std::fprintf(stderr, "line_check: unknown or incomplete option %s\n", arg.c_str()), false;
    }
  }
  return true;
}

std::string Errors(const linecheck::PlayResult& r) {
  std::string out;
  for (const std::string& e : r.errors) out += (out.empty() ? "" : "; ") + e;
  return out;
}

// Plays the level's own plan; returns the fault, or "" with `how` saying how it was won.
std::string PlayHint(const linecheck::LevelPlan& level, const std::string& shot, bool walks, std::string& how) {
  const linecheck::Plan hint = linecheck::HintPlan(level);
  linecheck::PlayResult r;
  float rest = 0;
  for (; rest <= kLongestRest; rest += kRestStep) {
    r = linecheck::Play(level, hint, {rest, shot});
    if (r.outcome == "win" || !level.timed) break;
  }
  if (!r.errors.empty()) return "the engine logged errors while the hint was played: " + Errors(r);
  if (r.outcome != "win") return "the hint paths do not win (" + r.outcome + ")";
  if (r.gameEnds != 1) return "the win was reported " + std::to_string(r.gameEnds) + " times";
  char buf[96];
  if (rest > 0) {
    std::snprintf(buf, sizeof buf, " (last line let go after %.2f s)", rest);
    how += buf;
  }
  if (walks) {
    std::snprintf(buf, sizeof buf, " (walks took %.3f s)", r.walkSeconds);
    how += buf;
  }
  return "";
}

std::string PlayWrong(const linecheck::LevelPlan& level, std::string& how) {
  const std::vector<linecheck::Plan> plans = linecheck::WrongPlans(level);
  if (plans.empty()) return "there is no careless plan to try (every one runs into a wall or is the hint)";
  std::string tried;
  for (std::size_t i = 0; i < plans.size() && i < kWrongPlansTried; ++i) {
    const linecheck::PlayResult r = linecheck::Play(level, plans[i], {});
    if (!r.errors.empty()) return "the engine logged errors while a wrong plan was played: " + Errors(r);
    if (r.outcome == "win" || r.outcome == "line refused" || r.outcome == "no level") {
      tried += (tried.empty() ? "" : ", ") + plans[i].name + ": " + r.outcome;
      continue;
    }
    if (r.outcome == "no end") return "the wrong plan " + plans[i].name + " never ended the level";
    if (r.gameEnds != 1) return "the loss was reported " + std::to_string(r.gameEnds) + " times";
    how = r.outcome;
    return "";
  }
  return "no wrong plan lost (" + tried + ")";
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  if (!Parse(argc, argv, args)) return 2;
  platform::ProcessState::Reset();
  const std::filesystem::path root =
      args.assets.empty() ? platform::Assets::DefaultRoot() : std::filesystem::path(args.assets);
  platform::Assets::SetRoot(root);
  if (!args.shots.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(args.shots, ec);
    if (ec)
      return std::fprintf(stderr, "line_check: cannot make %s: %s\n", args.shots.c_str(), ec.message().c_str()), 1;
  }
  const auto started = std::chrono::steady_clock::now();

  // Read everything first: playing starts a fresh engine for every plan.
  std::vector<std::string> faults, names;
  for (const platform::Object* tpl : platform::Assets::LoadAllTemplates("level")) names.push_back(tpl->Name());
  linecheck::CheckNumbering(names, faults);
  for (const std::string& f : faults) std::printf("%s\n", f.c_str());
  int failed = faults.empty() ? 0 : 1, played = 0;
  std::vector<std::pair<linecheck::LevelPlan, std::vector<std::string>>> levels;
  for (const platform::Object* tpl : platform::Assets::LoadAllTemplates("level")) {
    std::vector<std::string> own;
    linecheck::LevelPlan plan = linecheck::ReadLevel(*tpl, own);
    if (plan.number >= 0 && (args.only.empty() || args.only.contains(plan.number)))
      levels.emplace_back(std::move(plan), std::move(own));
  }
  std::sort(levels.begin(), levels.end(), [](const auto& a, const auto& b) { return a.first.number < b.first.number; });
  if (levels.empty()) return std::printf("line_check: no level to check under %s\n", root.c_str()), 1;

  for (auto& [level, own] : levels) {
    if (!own.empty()) {
      for (const std::string& f : own) std::printf("%s\n", f.c_str());
      ++failed;
      continue;
    }
    if (args.quick && level.number % 4 != 0) {
      std::printf("%s: valid (not played in a quick run)\n", level.name.c_str());
      continue;
    }
    ++played;
    std::string won, lost;
    const std::string shot =
        args.shots.empty() ? "" : (std::filesystem::path(args.shots) / (level.name + ".png")).string();
    std::string fault = PlayHint(level, shot, args.walks, won);
    if (fault.empty()) fault = PlayWrong(level, lost);
    if (!fault.empty()) {
      std::printf("%s: %s\n", level.name.c_str(), fault.c_str());
      ++failed;
    } else {
      std::printf("%s: win ok%s, wrong plan lost (%s)\n", level.name.c_str(), won.c_str(), lost.c_str());
    }
    std::fflush(stdout);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("line_check: %zu levels read, %d played in %.1f s, %d failing\n", levels.size(), played, seconds, failed);
  return failed == 0 ? 0 : 1;
}
