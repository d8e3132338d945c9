// Cost of one text look-up through LanguageMgr.GetValueToKey on the shipped language table: a floating tip's
// sentence in English, in Japanese (spaced), with a value in place of a star, and a key the table lacks. Target:
// median <= 200 ns each.
//   bench_localisation --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <string>

#include <benchmark/benchmark.h>

#include "platform/platform.h"
#include "localisation/language_manager.h"
#include "localisation/language_mgr.h"

namespace {

using Tembrik::ToolUtil::LanguageManager;
using Tembrik::ToolUtil::LanguageMgr;
using Tembrik::ToolUtil::LanguageType;

constexpr const char* kTip = "Please choose a road.";

// A fresh process on the shipped content with the table loaded and `language` in effect; false when the shipped
// table is missing the tip (the numbers would measure the wrong path).
bool Setup(benchmark::State& state, LanguageType language) {
  platform::ProcessState::Reset();
  platform::Assets::SetRoot(PUZZLE_ASSET_DIR);
  LanguageManager* manager = LanguageManager::Instance();
  auto row = manager->DicLanguageManager.find(std::string(kTip));
  if (row == manager->DicLanguageManager.end()) {
    state.SkipWithError("the shipped table has no row for the tip");
    return false;
  }
  row->second.Items[static_cast<int>(LanguageType::JP)] = "道を選んでください。";
  manager->DicLanguageManager.try_emplace("* coins", ExcelData::ExcelItem{{"* coins", "* coins"}});
  manager->LanguageKey = language;
  return true;
}

void BM_GetValueToKey(benchmark::State& state, LanguageType language) {
  if (!Setup(state, language)) return;
  for (auto _ : state) benchmark::DoNotOptimize(LanguageMgr::GetValueToKey(kTip));
}

void BM_GetValueToKeyWithValue(benchmark::State& state) {
  if (!Setup(state, LanguageType::En)) return;
  for (auto _ : state) benchmark::DoNotOptimize(LanguageMgr::GetValueToKey("* coins", "1000"));
}

void BM_GetValueToKeyMissing(benchmark::State& state) {
  if (!Setup(state, LanguageType::En)) return;
  for (auto _ : state) benchmark::DoNotOptimize(LanguageMgr::GetValueToKey("A sentence the table lacks."));
}

BENCHMARK_CAPTURE(BM_GetValueToKey, English, LanguageType::En);
BENCHMARK_CAPTURE(BM_GetValueToKey, JapaneseSpaced, LanguageType::JP);
BENCHMARK(BM_GetValueToKeyWithValue);
BENCHMARK(BM_GetValueToKeyMissing);

}  // namespace
