// Cost of starting a sound effect through MusicUtil::PlayEffectMusic on the headless audio device (the call
// every page, button and move makes). Two shapes: one effect started and stopped by name, and bursts of ten
// overlapping effects followed by the player's per-frame clean-up (time per effect). Target: median <= 2 us.
//   bench_framework_music --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include "platform/assets/assets.h"
#include "platform/audio/audio.h"
#include "platform/core/process_state.h"
#include "alloc_counter.h"
#include "framework/music_util.h"

namespace {

// A fresh player on the shipped clips ("Audio/Click").
YX::MusicUtil* FreshPlayer(benchmark::State& state) {
  platform::ProcessState::Reset();
  platform::Audio::UseHeadless();
  platform::Assets::SetRoot(platform::Assets::DefaultRoot());
  YX::MusicUtil* music = YX::MusicUtil::Instance();
  if (music->AllClip.count("Click") == 0) state.SkipWithError("no Audio/Click clip under the content root");
  return music;
}

void BM_PlayEffectMusic_PlayAndStop(benchmark::State& state) {
  YX::MusicUtil* music = FreshPlayer(state);
  music->PlayEffectMusic("Click", false, false);
  const auto& started = music->CurrEffectPlayingSources["Click"];
  if (started.empty() || !started.back()->IsPlaying()) state.SkipWithError("the effect did not start");
  music->StopTargetEffectMusic("Click");
  const std::size_t allocationsBefore = bench::Allocations();
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop variable
    music->PlayEffectMusic("Click", false, false);
    music->StopTargetEffectMusic("Click");
  }
  state.counters["allocs_per_play"] = benchmark::Counter(static_cast<double>(bench::Allocations() - allocationsBefore) /
                                                         static_cast<double>(state.iterations()));
  if (music->AllEffectSources.size() != YX::MusicUtil::kEffectSourceCount) state.SkipWithError("sources grew");
  platform::ProcessState::Reset();
}
BENCHMARK(BM_PlayEffectMusic_PlayAndStop);

void BM_PlayEffectMusic_BurstOfTen(benchmark::State& state) {
  YX::MusicUtil* music = FreshPlayer(state);
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop variable
    for (int i = 0; i < YX::MusicUtil::kEffectSourceCount; ++i) music->PlayEffectMusic("Click", false, false);
    music->StopAllEffectMusic();
    music->Update();  // the per-frame clean-up lets go of the stopped sources
  }
  state.SetItemsProcessed(state.iterations() * YX::MusicUtil::kEffectSourceCount);
  if (music->AllEffectSources.size() != YX::MusicUtil::kEffectSourceCount) state.SkipWithError("sources grew");
  platform::ProcessState::Reset();
}
BENCHMARK(BM_PlayEffectMusic_BurstOfTen);

}  // namespace
