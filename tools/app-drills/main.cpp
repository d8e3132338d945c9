// app_drills: drills on the real app, run as a child (`puzzle --headless --script FILE`).
//   app_drills --app PUZZLE [--assets DIR] kill [--runs N] [--seed S]   kills during play (SIGKILL, some SIGTERM)
//   app_drills --app PUZZLE [--assets DIR] store                        damaged and unusable stores
//   app_drills --app PUZZLE [--assets DIR] content                      one damaged shipped file of each kind
//   app_drills --app PUZZLE [--assets DIR] driver                       bad driver input and a stop while blocked
// Each prints one line per case and a summary; exit 1 on any failure.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "platform/core/debug.h"
#include "platform/store/sqlite_prefs_backend.h"
#include "tools/app-drills/drill_process.h"

namespace fs = std::filesystem;
using drills::ChildRun;
using drills::ChildSpec;
using nlohmann::json;

namespace {

struct Setup {
  std::string app;
  std::string assets;
};

// [SECTION] Helpers

fs::path MakeTempDir(const char* what) {
  std::string pattern = (fs::temp_directory_path() / (std::string("app-drills-") + what + ".XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::exit(2);
  }
  return pattern;
}

struct TempDir {
  fs::path path;
  explicit TempDir(const char* what) : path(MakeTempDir(what)) {}
  ~TempDir() {
    std::error_code ec;
    // Put modes back first: a drill may have taken them away.
    for (auto it = fs::recursive_directory_iterator(path, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path, ec);
  }
};

void WriteLines(const fs::path& file, const std::vector<std::string>& lines) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (const auto& l : lines) out << l << '\n';
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The first chase level, won: the game saves its record on the way (a menu tap, the level, the win card).
const std::vector<std::string> kPlayLevelOne = {
    R"({"clock": "2026-12-23 12:00:00"})",
    R"({"ads": {"formats": {"app_open": {"fill_rate": 0}, "interstitial": {"fill_rate": 0}, "rewarded": {"fill_rate": 1}}}})",
    R"({"wait": 1})",
    R"({"click": "StoreNotice/Card/OK"})",
    R"({"frames": 2})",
    R"({"tap": [360, 560]})",
    R"({"wait": 1})",
    R"({"click": "StoreNotice/Card/OK"})",  // a damaged record is found when the game reads it
    R"({"frames": 2})",
    R"({"tap_object": "UI/Pages/Vok_MainMenu/PlayBtn"})",
    R"({"wait": 1})",
    R"({"tap_object": "Level1/Police/1"})",
    R"({"frames": 2})",
    R"({"tap_object": "Level1/Level/2"})",
    R"({"wait": 1.2})",
    R"({"tap_object": "Level1/Police/1"})",
    R"({"frames": 2})",
    R"({"tap_object": "Level1/Level/4"})",
    R"({"wait": 2.2})",
    R"({"tap_object": "UI/Popups/Vok_WinMenu/Card/NextBtn"})",
    R"({"wait": 3.5})",
    R"({"prefs": "Vok_GameInfo"})",
};

ChildSpec AppRun(const Setup& s, const fs::path& script, const fs::path& dataDir) {
  ChildSpec spec;
  spec.argv = {s.app, "--headless", "--script", script.string(), "--data-dir", dataDir.string(), "--seed", "7"};
  if (!s.assets.empty()) spec.argv.insert(spec.argv.end(), {"--assets", s.assets});
  return spec;
}

std::string IntegrityCheck(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string verdict = "(no answer)";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    verdict = std::string("cannot open: ") + sqlite3_errmsg(db);
  } else {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW)
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    else
      verdict = sqlite3_errmsg(db);
    sqlite3_finalize(check);
  }
  sqlite3_close(db);
  return verdict;
}

// What the store in `dir` holds, read as the game opens it. Fails when it does not open cleanly.
struct StoreView {
  std::string failure;
  std::map<std::string, platform::PrefValue> values;
};
StoreView ReadStore(const fs::path& dir, const std::vector<std::string>& keys) {
  StoreView view;
  if (!fs::exists(dir)) return view;  // killed before it made its folder
  if (fs::exists(dir / platform::kPrefsFileName)) {
    if (auto verdict = IntegrityCheck(dir / platform::kPrefsFileName); verdict != "ok") {
      view.failure = "integrity_check: " + verdict;
      return view;
    }
  }
  auto opened = platform::OpenPrefsStore(dir);
  if (!opened.persistent || !opened.notice.empty()) {
    view.failure = "the store did not open cleanly: " + opened.notice;
    return view;
  }
  for (const auto& key : keys) {
    std::optional<platform::PrefValue> value;
    std::string error;
    if (!opened.backend->Read(key, value, error)) {
      view.failure = "cannot read " + key + ": " + error;
      return view;
    }
    if (value) view.values[key] = *value;
  }
  return view;
}

int LevelOf(const std::string& record) {
  auto parsed = json::parse(record, nullptr, false);
  if (!parsed.is_object() || !parsed.contains("LevelNormalIndex") || !parsed["LevelNormalIndex"].is_number_integer())
    return -1;
  return parsed["LevelNormalIndex"].get<int>();
}

struct Tally {
  int cases = 0;
  int failures = 0;
  void Report(const std::string& name, const std::string& failure) {
    ++cases;
    if (!failure.empty()) ++failures;
    std::printf("%-34s %s\n", name.c_str(), failure.empty() ? "ok" : ("FAILED: " + failure).c_str());
    std::fflush(stdout);
  }
};

// [SECTION] Kill drill

constexpr const char* kCounterKey = "drill.counter";

int KillDrill(const Setup& s, int runs, unsigned seed) {
  TempDir dir("kill");
  const fs::path data = dir.path / "data";
  const fs::path script = dir.path / "play.jsonl";
  std::mt19937 rng(seed);
  std::printf("kill drill: %d runs on %s (seed %u)\n", runs, data.c_str(), seed);
  Tally tally;
  std::int32_t before = 0;
  int bestLevel = -1;
  int terms = 0, kills = 0, finished = 0, acks = 0, termsBeforeMain = 0;
  // The script of a run: each step of play followed by an acknowledged write (a counter read back from the store
  // after its write returned), then 200 more writes between single frames; the counter counts on from `base`.
  auto writeScript = [&](std::int32_t base) {
    std::vector<std::string> lines;
    int i = 0;
    auto ack = [&] {
      ++i;
      lines.push_back(R"({"set_prefs": {"key": ")" + std::string(kCounterKey) + R"(", "value": )" +
                      std::to_string(base + i) + "}}");
      lines.push_back(R"({"prefs": ")" + std::string(kCounterKey) + R"("})");
    };
    for (const auto& step : kPlayLevelOne) {
      lines.push_back(step);
      ack();
    }
    for (int k = 1; k <= 200; ++k) {
      ack();
      lines.push_back(k % 10 == 0 ? R"({"prefs": "Vok_GameInfo"})" : R"({"frames": 1})");
    }
    WriteLines(script, lines);
  };
  // How long a whole run takes here, so the signals land anywhere from the start to the end of play.
  std::chrono::microseconds span(0);
  {
    TempDir calibrate("kill-calibrate");
    writeScript(0);
    const auto t0 = std::chrono::steady_clock::now();
    drills::RunChild(AppRun(s, script, calibrate.path), std::nullopt, 0, std::chrono::seconds(60));
    span = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
  }
  const auto start = std::chrono::steady_clock::now();
  for (int run = 1; run <= runs; ++run) {
    // Every run counts on from its own base, so an old value can never pass for a new one.
    const std::int32_t base = run * 10000;
    writeScript(base);
    const bool term = std::uniform_int_distribution<int>(0, 7)(rng) == 0;
    // Anywhere in the first 95 % of a run, start-up included.
    const auto delay = std::chrono::microseconds(
        std::uniform_int_distribution<long long>(0, static_cast<long long>(span.count()) * 95 / 100)(rng));
    ChildRun r = drills::RunChild(AppRun(s, script, data), delay, term ? SIGTERM : SIGKILL, std::chrono::seconds(60));
    std::string failure = r.failure;
    if (failure.empty() && r.hung) failure = "hung (no exit within 60 s)";
    bool beforeMain = false;
    if (failure.empty() && r.signalled && term) {
      // A stop request ends the run through the normal shutdown. Before main has run (the loader, static
      // initialisers) no handler can be in place; the default action ends it before it has touched anything.
      beforeMain = WIFSIGNALED(r.status) && WTERMSIG(r.status) == SIGTERM && r.events.empty();
      const bool clean = WIFEXITED(r.status) && (WEXITSTATUS(r.status) == 128 + SIGTERM || WEXITSTATUS(r.status) == 0);
      if (!clean && !beforeMain) failure = "SIGTERM did not end it cleanly (" + drills::DescribeStatus(r.status) + ")";
    }
    if (beforeMain) ++termsBeforeMain;
    if (failure.empty() && !r.signalled && !(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0))
      failure = "ended by itself with " + drills::DescribeStatus(r.status);
    if (r.signalled)
      (term ? terms : kills)++;
    else
      ++finished;
    // Runs get shorter as the store settles: follow their length, so the signals keep landing inside them.
    span = r.signalled ? span * 101 / 100 : span * 9 / 10;

    std::optional<std::int32_t> ackCounter;
    std::optional<std::string> ackRecord;
    for (const auto& e : r.events) {
      if (e.value("event", "") != "prefs") continue;
      if (e["key"] == kCounterKey && e["value"].is_number_integer()) ackCounter = e["value"].get<std::int32_t>();
      if (e["key"] == "Vok_GameInfo" && e["value"].is_string()) ackRecord = e["value"].get<std::string>();
    }
    if (ackCounter) ++acks;
    StoreView view = ReadStore(data, {kCounterKey, "Vok_GameInfo"});
    if (failure.empty()) failure = view.failure;
    if (failure.empty()) {
      const auto it = view.values.find(kCounterKey);
      const std::int32_t stored = it != view.values.end() && std::holds_alternative<std::int32_t>(it->second)
                                      ? std::get<std::int32_t>(it->second)
                                      : 0;
      const std::int32_t expected = ackCounter.value_or(before);
      // The write after the last acknowledged one may have committed just before the kill.
      const std::int32_t next = ackCounter ? expected + 1 : base + 1;
      if (stored != expected && stored != next)
        failure = "counter " + std::to_string(stored) + ", acknowledged " + std::to_string(expected);
      before = stored;
    }
    if (failure.empty() && ackRecord) {
      const auto it = view.values.find("Vok_GameInfo");
      const std::string* record = it != view.values.end() ? std::get_if<std::string>(&it->second) : nullptr;
      if (record == nullptr) {
        failure = "the acknowledged chase record is gone";
      } else if (LevelOf(*record) < LevelOf(*ackRecord) || LevelOf(*record) < bestLevel) {
        failure = "the chase record went back to level " + std::to_string(LevelOf(*record));
      } else {
        bestLevel = LevelOf(*record);
      }
    }
    if (!failure.empty() || runs <= 20)
      tally.Report("run " + std::to_string(run), failure);
    else
      ++tally.cases;
    if (run % 100 == 0) {
      std::printf("  %d runs, %d failures\n", run, tally.failures);
      std::fflush(stdout);
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "kill drill summary: runs %d, SIGKILL %d, SIGTERM %d (%d before main), finished before the signal %d, runs "
      "with acknowledged values %d, failures %d, %.1f s\n",
      runs, kills, terms, termsBeforeMain, finished, acks, tally.failures, seconds);
  return tally.failures == 0 ? 0 : 1;
}

// [SECTION] Store drill

struct StoreCase {
  const char* name;
  // Damages the seeded store in `data`; may set limits on the checking run. Returns false to skip the case.
  std::function<bool(const fs::path& data, ChildSpec& spec)> damage;
  const char* told;      // the dialog title the player must see
  bool movedAside;       // a *.broken-* file is left beside the new store
  bool seedKept;         // afterwards (limits lifted) the store still holds the seeded values
  bool putBack = false;  // the checking run uses another folder; nothing to check in `data` afterwards
};

void FlipByte(const fs::path& file, std::size_t at) {
  std::string bytes = ReadFile(file);
  if (at < bytes.size()) bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
  WriteFile(file, bytes);
}

int StoreDrill(const Setup& s) {
  TempDir dir("store");
  Tally tally;
  const bool modes = drills::CanHonourFileModes();
  const fs::path seedScript = dir.path / "seed.jsonl";
  std::vector<std::string> seedLines = kPlayLevelOne;
  seedLines.push_back(R"({"set_prefs": {"key": "drill.seed", "value": 77}})");
  WriteLines(seedScript, seedLines);
  const fs::path checkScript = dir.path / "check.jsonl";
  std::vector<std::string> check = kPlayLevelOne;
  check.insert(check.end(), {R"({"set_prefs": {"key": "drill.after", "value": 1}})", R"({"wait": 3})",
                             R"({"click": "StoreNotice/Card/OK"})", R"({"frames": 2})"});
  WriteLines(checkScript, check);

  const fs::path file = "prefs.sqlite3";
  std::vector<StoreCase> cases = {
      {"truncated to half",
       [&](const fs::path& d, ChildSpec&) {
         fs::resize_file(d / file, fs::file_size(d / file) / 2);
         return true;
       },
       "Saved data was reset", true, false},
      {"cut to one byte",
       [&](const fs::path& d, ChildSpec&) {
         fs::resize_file(d / file, 1);
         return true;
       },
       "Saved data was reset", true, false},
      {"emptied",
       [&](const fs::path& d, ChildSpec&) {
         fs::resize_file(d / file, 0);
         return true;
       },
       "Saved data was reset", true, false},
      {"header byte flipped",
       [&](const fs::path& d, ChildSpec&) {
         FlipByte(d / file, 3);  // inside "SQLite format 3"
         return true;
       },
       "Saved data was reset", true, false},
      {"bit flipped inside a record",
       [&](const fs::path& d, ChildSpec&) {
         const std::string bytes = ReadFile(d / file);
         const auto at = bytes.find("LevelNormalIndex");
         if (at == std::string::npos) return false;
         FlipByte(d / file, at + 3);
         return true;
       },
       "Saved data was reset", false, false},
      {"directory in place",
       [&](const fs::path& d, ChildSpec&) {
         fs::remove(d / file);
         fs::create_directory(d / file);
         return true;
       },
       "Saved data was reset", true, false},
      {"read-only store file",
       [&](const fs::path& d, ChildSpec& spec) {
         if (!modes) return false;
         fs::permissions(d / file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         spec.honourFileModes = true;
         return true;
       },
       "Progress not saved", false, true},
      {"read-only data folder",
       [&](const fs::path& d, ChildSpec& spec) {
         if (!modes) return false;
         fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
         spec.honourFileModes = true;
         return true;
       },
       "Progress not saved", false, true},
      {"data folder cannot be searched",
       [&](const fs::path& d, ChildSpec& spec) {
         if (!modes) return false;
         fs::permissions(d, fs::perms::none);
         spec.honourFileModes = true;
         return true;
       },
       "Progress not saved", false, true},
      {"full disk",
       [&](const fs::path&, ChildSpec& spec) {
         spec.fileSizeLimit = 4096;  // no file may grow past 4 KiB: every WAL frame and log line fails
         return true;
       },
       "Progress not saved", false, true},
      {"data folder name too long",
       [&](const fs::path& d, ChildSpec& spec) {
         for (std::size_t i = 0; i < spec.argv.size(); ++i)
           if (spec.argv[i] == "--data-dir") spec.argv[i + 1] = (d / std::string(300, 'n')).string();
         return true;
       },
       "Progress not saved", false, true, true},
  };

  for (auto& c : cases) {
    const fs::path data = dir.path / ("case" + std::to_string(tally.cases));
    std::string failure;
    ChildRun seed = drills::RunChild(AppRun(s, seedScript, data), std::nullopt, 0, std::chrono::seconds(60));
    if (!WIFEXITED(seed.status) || WEXITSTATUS(seed.status) != 0)
      failure = "seeding failed (" + drills::DescribeStatus(seed.status) + ")";
    StoreView seeded = ReadStore(data, {"Vok_GameInfo", "drill.seed"});
    if (failure.empty() && (!seeded.failure.empty() || seeded.values.size() != 2))
      failure = "seeding left no record: " + seeded.failure;
    ChildSpec spec = AppRun(s, checkScript, data);
    if (failure.empty() && !c.damage(data, spec)) {
      tally.Report(c.name, "");
      std::printf("%-34s (skipped: root cannot drop its file-mode override here)\n", "");
      continue;
    }
    ChildRun r;
    if (failure.empty()) r = drills::RunChild(spec, std::nullopt, 0, std::chrono::seconds(60));
    if (failure.empty() && r.hung) failure = "hung";
    if (failure.empty() && (!WIFEXITED(r.status) || WEXITSTATUS(r.status) != 0))
      failure = "ended with " + drills::DescribeStatus(r.status);
    if (failure.empty() && !drills::FindEvent(r.events, "level_loaded")) failure = "no level was reached from the menu";
    if (failure.empty() && drills::CountEvents(r.events, "dialog", c.told) != 1)
      failure = "the player was not told once (\"" + std::string(c.told) + "\" shown " +
                std::to_string(drills::CountEvents(r.events, "dialog", c.told)) + " times)";
    // Lift the limits, then look at what is on disk.
    std::error_code ec;
    fs::permissions(data, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(data / file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
    if (failure.empty() && !c.putBack) {
      bool moved = false;
      for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename().string().find(".broken-") != std::string::npos) moved = true;
      if (moved != c.movedAside) failure = moved ? "the store was moved aside" : "the bad store was not moved aside";
    }
    if (failure.empty() && !c.putBack) {
      StoreView after = ReadStore(data, {"Vok_GameInfo", "drill.seed", "drill.after"});
      if (!after.failure.empty()) {
        failure = "afterwards: " + after.failure;
      } else if (c.seedKept) {
        if (after.values["drill.seed"] != seeded.values["drill.seed"] ||
            after.values["Vok_GameInfo"] != seeded.values["Vok_GameInfo"])
          failure = "the last good values were not kept";
      } else if (!after.values.count("drill.after")) {
        failure = "the new store did not keep the write made after the start";
      } else if (std::string(c.name) == "bit flipped inside a record" && !after.values.count("drill.seed")) {
        failure = "more than the damaged record fell back";
      }
    }
    if (failure.empty()) {
      // Whatever the disk did, the event file holds whole lines only.
      std::ifstream in(data / "analytics.jsonl");
      int n = 0;
      for (std::string line; std::getline(in, line);) {
        ++n;
        if (!json::parse(line, nullptr, false).is_object()) {
          failure = "analytics.jsonl line " + std::to_string(n) + " is not whole";
          break;
        }
      }
    }
    tally.Report(c.name, failure);
  }
  std::printf("store drill summary: variants %d, failures %d\n", tally.cases, tally.failures);
  return tally.failures == 0 ? 0 : 1;
}

// [SECTION] Content drill

int ContentDrill(const Setup& s) {
  TempDir dir("content");
  Tally tally;
  const fs::path source = s.assets.empty() ? fs::path(PUZZLE_ASSET_DIR) : fs::path(s.assets);
  const fs::path script = dir.path / "play.jsonl";
  WriteLines(script, kPlayLevelOne);
  // One file of each kind that the menu and the first chase level use.
  const char* files[] = {
      "LevelNormal/Level1.prefab.json",
      "Prefabs/Game/Vok_Male.prefab.json",
      "Scenes/Chase.scene.json",
      "DataAssets/LanguageConfig.asset.json",
      "Sprites/Chase/Node.sprite.json",
      "Figures/ChasePolice.skeleton.json",
      "Audio/Click.wav",
      "Settings/sdk.json",
      "Settings/remote_config.json",
      "Settings/layers.json",
  };
  struct Damage {
    std::string name;
    const char* find = nullptr;  // null: the file cut in half; else its first `find` becomes `replace`
    const char* replace = nullptr;
  };
  std::vector<Damage> damages;
  for (const char* name : files) damages.push_back({name});
  // Well-formed, but no shape: a collider as large as the float range.
  damages.push_back({"LevelNormal/Level1.prefab.json", "\"radius\": 0.4", "\"radius\": 1e30"});
  for (const Damage& d : damages) {
    const std::string& name = d.name;
    const fs::path assets = dir.path / "assets";
    std::error_code ec;
    fs::remove_all(assets, ec);
    fs::copy(source, assets, fs::copy_options::recursive, ec);
    std::string failure;
    if (ec || !fs::exists(assets / name)) failure = "cannot copy the content: " + ec.message();
    if (failure.empty() && !d.find) fs::resize_file(assets / name, fs::file_size(assets / name) / 2);
    if (failure.empty() && d.find) {
      std::ifstream in(assets / name);
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const std::size_t at = text.find(d.find);
      if (at == std::string::npos)
        failure = std::string("the content has no ") + d.find + " to damage";
      else
        WriteFile(assets / name, text.replace(at, std::strlen(d.find), d.replace));
    }
    Setup damaged = s;
    damaged.assets = assets.string();
    // A cut store too, so the run puts a translated notice on screen (the language table is read for texts).
    fs::create_directories(dir.path / "data", ec);
    WriteFile(dir.path / "data" / "prefs.sqlite3", "x");
    ChildRun r;
    if (failure.empty())
      r = drills::RunChild(AppRun(damaged, script, dir.path / "data"), std::nullopt, 0, std::chrono::seconds(60));
    if (failure.empty() && r.hung) failure = "hung";
    if (failure.empty() && !(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0))
      failure = "ended with " + drills::DescribeStatus(r.status);
    std::string stem = name;
    stem = stem.substr(0, stem.find('.'));
    if (failure.empty() && drills::CountEvents(r.events, "log_error", stem) == 0) failure = "no error names " + stem;
    if (failure.empty()) {
      std::map<std::string, int> seen;
      for (const auto& e : r.events)
        if (e.value("event", "") == "log_error" && ++seen[e.value("message", "")] == 4)
          failure = "reported again and again: " + e.value("message", "").substr(0, 160);
    }
    tally.Report(d.find ? std::string(d.replace) + " in " + name : "half of " + name, failure);
    fs::remove_all(dir.path / "data", ec);
  }
  std::printf("content drill summary: files %d, failures %d\n", tally.cases, tally.failures);
  return tally.failures == 0 ? 0 : 1;
}

// [SECTION] Driver drill

// A command, a NUL byte, then a command that must not run.
constexpr char kNulLine[] = "{\"wait\": 1}\0{\"restart\": true}";

int DriverDrill(const Setup& s) {
  TempDir dir("driver");
  Tally tally;
  const fs::path data = dir.path / "data";
  {
    ChildRun r = drills::RunChild(AppRun(s, dir.path, data), std::nullopt, 0, std::chrono::seconds(30));
    tally.Report("a folder as the script",
                 WIFEXITED(r.status) && WEXITSTATUS(r.status) == 2 ? "" : drills::DescribeStatus(r.status));
  }
  {
    const fs::path script = dir.path / "bad.jsonl";
    WriteLines(script,
               {std::string(kNulLine, sizeof kNulLine - 1), "{\"nosuch\": \"" + std::string(10 << 20, 'x') + "\"}",
                R"({"clock": "9999-12-31 23:59:00"})", R"({"advance_clock": 120})", R"({"frames": 1})"});
    ChildRun r = drills::RunChild(AppRun(s, script, data), std::nullopt, 0, std::chrono::seconds(60));
    std::string failure;
    if (!WIFEXITED(r.status) || WEXITSTATUS(r.status) != 0) failure = drills::DescribeStatus(r.status);
    if (failure.empty() && !drills::FindEvent(r.events, "error", "NUL byte")) failure = "a NUL byte was not refused";
    if (failure.empty() && drills::FindEvent(r.events, "restart")) failure = "text after a NUL byte ran";
    const json* big = drills::FindEvent(r.events, "error", "over the limit");
    if (failure.empty() && (big == nullptr || big->dump().size() > 1000))
      failure = "a 10 MB line was not refused short";
    if (failure.empty() && !drills::FindEvent(r.events, "error", "would leave the years"))
      failure = "the clock was moved past 9999";
    tally.Report("NUL byte, 10 MB line, year 10000", failure);
  }
  {
    // A run blocked reading its script (a pipe nobody writes) still stops at once on SIGTERM.
    const fs::path fifo = dir.path / "script.fifo";
    mkfifo(fifo.c_str(), 0600);
    const pid_t writer = fork();
    if (writer == 0) {
      const int fd = open(fifo.c_str(), O_WRONLY);
      sleep(30);
      close(fd);
      _exit(0);
    }
    ChildRun r = drills::RunChild(AppRun(s, fifo, data), std::chrono::seconds(2), SIGTERM, std::chrono::seconds(20));
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    std::string failure;
    if (r.hung)
      failure = "SIGTERM was ignored";
    else if (!WIFEXITED(r.status) || WEXITSTATUS(r.status) != 128 + SIGTERM)
      failure = "ended with " + drills::DescribeStatus(r.status);
    else if (!drills::FindEvent(r.events, "stopped"))
      failure = "no \"stopped\" event";
    tally.Report("SIGTERM while reading the script", failure);
  }
  std::printf("driver drill summary: cases %d, failures %d\n", tally.cases, tally.failures);
  return tally.failures == 0 ? 0 : 1;
}

int Usage() {
  std::fprintf(stderr,
               "usage: app_drills --app PUZZLE [--assets DIR] kill [--runs N] [--seed S] | store | content | driver\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Setup setup;
  std::string drill;
  int runs = 1000;
  unsigned seed = std::random_device{}();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--app" && hasValue)
      setup.app = argv[++i];
    else if (arg == "--assets" && hasValue)
      setup.assets = argv[++i];
    else if (arg == "--runs" && hasValue)
      runs = std::atoi(argv[++i]);
    else if (arg == "--seed" && hasValue)
      seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    else if (drill.empty() && arg[0] != '-')
      drill = arg;
    else
      return Usage();
  }
  if (setup.app.empty() || drill.empty() || runs <= 0) return Usage();
  platform::Debug::SetEcho(false);  // the checks open stores; their log lines are not news
  if (drill == "kill") return KillDrill(setup, runs, seed);
  if (drill == "store") return StoreDrill(setup);
  if (drill == "content") return ContentDrill(setup);
  if (drill == "driver") return DriverDrill(setup);
  return Usage();
}
