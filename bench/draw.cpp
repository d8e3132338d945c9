// Frame drawing cost of a busy scene: 500 sprites and 50 polylines of 20 points. Measures the draw list build
// (the engine's draw phase without a backend), the software raster of that list into the 720 x 1334 surface,
// and whole idle frames, with the heap allocations each frame makes (expected 0 at steady state). Last, a frame of
// 10,000 picture sprites that all move each frame: update, draw list and the headless renderer (goal <= 1 ms).
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include <benchmark/benchmark.h>

#include "platform/backend/headless_backend.h"
#include "platform/backend/sdl_raster.h"
#include "platform/platform.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "alloc_counter.h"

namespace {

using namespace platform;

struct BusyScene {
  std::unique_ptr<Sprite> sprite;
  BusyScene() {
    ProcessState::Reset();
    Random::InitState(7);
    std::string error;
    sprite = Sprite::FromJsonText(
        R"({"size": [60, 60], "shapes": [
              {"type": "circle", "center": [30, 30], "radius": 28, "fill": [1, 0.5, 0, 1],
               "outline": [0, 0, 0, 1], "outlineWidth": 3},
              {"type": "polygon", "points": [[20, 20], [40, 20], [30, 40]], "fill": [1, 1, 1, 1]}]})",
        error);
    Object::Create("Main Camera")->AddComponent<Camera>();
    for (int i = 0; i < 500; ++i) {
      Object* o = Object::Create("Sprite");
      o->SetPosition({Random::Range(-3.4f, 3.4f), Random::Range(-6.4f, 6.4f), 0});
      auto* r = o->AddComponent<SpriteRenderer>();
      r->sprite = sprite.get();
      r->sortingOrder = Random::Range(0, 5);
    }
    for (int i = 0; i < 50; ++i) {
      auto* line = Object::Create("Line")->AddComponent<LineRenderer>();
      line->startColor = {0, 0.6f, 1, 1};
      line->endColor = {1, 0, 0.4f, 1};
      Vec3 p{Random::Range(-3.f, 3.f), Random::Range(-6.f, 6.f), 0};
      for (int k = 0; k < 20; ++k) {
        line->positions.push_back(p);
        p += Vec3{Random::Range(-0.3f, 0.3f), Random::Range(-0.3f, 0.3f), 0};
      }
    }
  }
  ~BusyScene() { ProcessState::Reset(); }
};

void BM_BuildDrawList(benchmark::State& state) {
  BusyScene scene;
  DrawList list;
  RenderSystem::BuildFrame(list);
  RenderSystem::BuildFrame(list);
  const uint64_t before = bench::Allocations();
  for (auto _ : state) {
    RenderSystem::BuildFrame(list);
    benchmark::DoNotOptimize(list.Indices().data());
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
  state.counters["triangles"] = list.Stats().triangles;
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SoftwareRaster(benchmark::State& state) {
  BusyScene scene;
  DrawList list;
  RenderSystem::BuildFrame(list);
  SoftwareFrame frame;
  frame.Render(list);
  for (auto _ : state) frame.Render(list);
}
BENCHMARK(BM_SoftwareRaster)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A whole engine frame of the scene with nothing changing (draw phase included, no renderer attached).
void BM_IdleFrame(benchmark::State& state) {
  BusyScene scene;
  RenderSystem::EnsureInstalled();
  Engine::StepFrames(3);
  const uint64_t before = bench::Allocations();
  for (auto _ : state) Engine::Step(1.f / 60);
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

struct Drifter : Component {
  float phase = 0;
  void Update() override {
    phase += Time::deltaTime;
    Vec3 p = GetObject()->Position();
    p.x += (phase - static_cast<float>(static_cast<int>(phase)) < 0.5f ? 0.01f : -0.01f);
    GetObject()->SetPosition(p);
  }
};

// 10,000 objects with a 4 x 4 white picture sprite each, every one moved by its own component every frame.
void BM_Frame10kSprites(benchmark::State& state) {
  ProcessState::Reset();
  Image white;
  white.width = white.height = 4;
  white.rgba.assign(4 * 4 * 4, 255);
  std::string error;
  std::unique_ptr<Sprite> sprite = Sprite::FromImage(white, error);
  Object::Create("Main Camera")->AddComponent<Camera>();
  for (int i = 0; i < 10000; ++i) {
    Object* o = Object::Create("Sprite");
    o->SetPosition({-3.4f + 0.068f * static_cast<float>(i % 100), -6.4f + 0.128f * static_cast<float>(i / 100), 0});
    o->AddComponent<SpriteRenderer>()->sprite = sprite.get();
    o->AddComponent<Drifter>()->phase = 0.01f * static_cast<float>(i % 100);
  }
  HeadlessRenderer renderer;
  RenderSystem::SetRenderer(&renderer);
  Engine::StepFrames(3);
  const uint64_t before = bench::Allocations();
  for (auto _ : state) Engine::Step(1.f / 60);
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
  state.counters["sprites_drawn"] = renderer.LastStats().sprites;
  RenderSystem::SetRenderer(nullptr);
  ProcessState::Reset();
}
BENCHMARK(BM_Frame10kSprites)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
