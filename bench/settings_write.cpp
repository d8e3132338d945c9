// Cost of one settings write through Prefs: the SQLite store in a temporary folder (synchronous NORMAL, the
// default, and FULL for comparison) and the in-memory store. Target: median <= 1 ms for the SQLite default.
//   bench_settings_write --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdlib.h>
#include <string>
#include <system_error>

#include <benchmark/benchmark.h>

#include "platform/store/memory_prefs_backend.h"
#include "platform/store/prefs.h"
#include "platform/store/sqlite_prefs_backend.h"

namespace {

enum class Store { SqliteNormal, SqliteFull, Memory };

// Makes `store` current for one benchmark run and removes its folder afterwards.
class StoreScope {
 public:
  StoreScope(benchmark::State& state, Store store) {
    if (store == Store::Memory) {
      platform::Prefs::UseBackend(std::make_shared<platform::MemoryPrefsBackend>());
      return;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "bench_settings.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      state.SkipWithError("mkdtemp failed");
      return;
    }
    _dir = pattern;
    platform::SqlitePrefsOptions options;
    options.sync = store == Store::SqliteFull ? platform::SqlitePrefsOptions::Sync::Full
                                              : platform::SqlitePrefsOptions::Sync::Normal;
    auto opened = platform::OpenPrefsStore(_dir, options);
    if (!opened.persistent) state.SkipWithError("the SQLite store did not open");
    platform::Prefs::UseBackend(opened.backend);
  }
  ~StoreScope() {
    platform::Prefs::UseBackend(nullptr);
    std::error_code ec;
    if (!_dir.empty()) std::filesystem::remove_all(_dir, ec);
  }
  StoreScope(const StoreScope&) = delete;
  StoreScope& operator=(const StoreScope&) = delete;

 private:
  std::filesystem::path _dir;
};

// A lose-page counter, as the games write after each lost level.
void BM_SetInt(benchmark::State& state, Store store) {
  StoreScope scope(state, store);
  std::int32_t value = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop variable
    if (!platform::Prefs::SetInt("game_end_fail_007", ++value)) state.SkipWithError("write failed");
  }
  state.SetItemsProcessed(state.iterations());
}

// A whole game record, as SaveInfo::Save writes it after each level.
void BM_SetString(benchmark::State& state, Store store) {
  StoreScope scope(state, store);
  std::string record = R"({"LevelNormalIndex":12,"LevelHardIndex":3,"Coin":1450,"SkinIndex":2,)"
                       R"("SkinTargetCount":[5,0,0,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]})";
  std::int32_t coin = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop variable
    record[record.find("Coin") + 6] = static_cast<char>('0' + (++coin % 10));
    if (!platform::Prefs::SetString("Vok_GameInfo", record)) state.SkipWithError("write failed");
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK_CAPTURE(BM_SetInt, sqlite_normal, Store::SqliteNormal)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SetInt, sqlite_full, Store::SqliteFull)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SetInt, memory, Store::Memory)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SetString, sqlite_normal, Store::SqliteNormal)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SetString, sqlite_full, Store::SqliteFull)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SetString, memory, Store::Memory)->Unit(benchmark::kMicrosecond);
