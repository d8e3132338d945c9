// What recording a window session costs a frame: the recorder's work before each frame (the open frames line
// rewritten in place, the scene compared), with no input, with a pointer move every frame and with a press every
// frame (the object under it looked up); and the reachability check the window makes every 60th frame. The goal
// is at most 5 us a frame.
#include <filesystem>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "platform/platform.h"
#include "platform/sdk/local_reachability.h"
#include "app/recorder.h"

namespace {

std::filesystem::path File() {
  return std::filesystem::temp_directory_path() / ("bench_recorder_" + std::to_string(::getpid()) + ".jsonl");
}

void RecordFrames(benchmark::State& state, const std::vector<platform::PointerEvent>& perFrame) {
  platform::ProcessState::Reset();
  std::string error;
  auto recorder = app::Recorder::Create(File(), error);
  if (!recorder) {
    state.SkipWithError(error.c_str());
    return;
  }
  recorder->Start({});
  std::vector<platform::PointerEvent> events;
  for (auto _ : state) {
    events = perFrame;
    recorder->BeforeFrame(events);
    ++platform::Time::frameCount;  // the frame itself is not what is measured
  }
  recorder.reset();
  std::filesystem::remove(File());
  platform::ProcessState::Reset();
}

void BM_RecordIdleFrame(benchmark::State& state) {
  RecordFrames(state, {});
}
BENCHMARK(BM_RecordIdleFrame);

void BM_RecordFrameWithMove(benchmark::State& state) {
  RecordFrames(state, {{platform::PointerEventKind::Move, {361.25f, 667.5f}}});
}
BENCHMARK(BM_RecordFrameWithMove);

void BM_RecordFrameWithPress(benchmark::State& state) {
  RecordFrames(state, {{platform::PointerEventKind::Down, {361.25f, 667.5f}}});
}
BENCHMARK(BM_RecordFrameWithPress);

// Spread over 60 frames in the window.
void BM_ReachabilityCheck(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(platform::sdk::LocalReachability::FromInterfaces());
}
BENCHMARK(BM_ReachabilityCheck);

}  // namespace
