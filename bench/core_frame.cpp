// Frame cost of the engine core: one frame of 10,000 objects with one updating component each, an idle frame's
// heap allocations, Instantiate of a 50-object template with internal references, and parsing the two figures
// of the first scene.
#include <filesystem>

#include <benchmark/benchmark.h>

#include "platform/assets/assets.h"
#include "platform/platform.h"
#include "platform/skeleton/skeleton_data.h"
#include "alloc_counter.h"

namespace bench {

struct Spinner : platform::Component {
  float angle = 0;
  void Update() override {
    angle += 90.f * platform::Time::deltaTime;
    GetObject()->SetLocalRotation(angle);
  }
};

struct Link : platform::Component {
  platform::Ref<platform::Object> target;
  platform::Ref<Link> next;
  int value = 0;
  template <class V>
  void Fields(V& v) {
    v("target", target);
    v("next", next);
    v("value", value);
  }
};
PLATFORM_REGISTER_COMPONENT(Link);

}  // namespace bench

// Steps frames of a scene already built, counting heap allocations per frame once it has settled.
static void MeasureFrames(benchmark::State& state) {
  platform::Engine::StepFrames(3);  // Start runs, buffers settle
  const std::size_t before = bench::Allocations();
  std::size_t frames = 0;
  for (auto _ : state) {
    platform::Engine::Step(1.f / 60.f);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames ? frames : 1);
  platform::ProcessState::Reset();
}

static void BM_Frame10kUpdating(benchmark::State& state) {
  platform::ProcessState::Reset();
  for (int i = 0; i < 10000; ++i) platform::Object::Create("o")->AddComponent<bench::Spinner>();
  MeasureFrames(state);
}
BENCHMARK(BM_Frame10kUpdating)->Unit(benchmark::kMicrosecond);

static void BM_IdleFrame(benchmark::State& state) {
  platform::ProcessState::Reset();
  for (int i = 0; i < 100; ++i) platform::Object::Create("idle");
  MeasureFrames(state);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

// A 50-object template: a root, 7 groups of 7 leaves; each object's Link points at its parent and at the next
// sibling's Link, so every reference must be remapped into the copy.
static void BM_Instantiate50(benchmark::State& state) {
  platform::ProcessState::Reset();
  platform::Scene templates("Templates", -3);
  platform::Object* root = platform::Object::CreateRootIn(templates, "root");
  root->AddComponent<bench::Link>();
  for (int g = 0; g < 7; ++g) {
    platform::Object* group = platform::Object::Create("group", root);
    bench::Link* prev = nullptr;
    for (int l = 0; l < 7; ++l) {
      platform::Object* leaf = platform::Object::Create("leaf", group);
      auto* link = leaf->AddComponent<bench::Link>();
      link->target = group;
      link->value = l;
      if (prev) prev->next = link;
      prev = link;
    }
    group->AddComponent<bench::Link>()->target = root;
  }
  int count = 0;
  for (auto _ : state) {
    platform::Object* copy = platform::Instantiate(root);
    benchmark::DoNotOptimize(copy);
    platform::Destroy(copy);
    if (++count % 64 == 0) {
      state.PauseTiming();
      platform::Engine::Step(1.f / 60.f);  // let the destroys land
      state.ResumeTiming();
    }
  }
  platform::ProcessState::Reset();
}
BENCHMARK(BM_Instantiate50)->Unit(benchmark::kMicrosecond);

// Reading the two figures the first scene shows, from their text (the file read is outside the timing), with the
// heap allocations each parse makes.
static void BM_ParseChaseFigures(benchmark::State& state) {
  std::vector<std::string> texts;
  for (const char* name : {"ChasePolice", "ChaseThief"}) {
    std::string text, error;
    platform::Assets::ReadFile(
        std::filesystem::path(PUZZLE_ASSET_DIR) / "Figures" / (std::string(name) + ".skeleton.json"), text, error);
    texts.push_back(std::move(text));
  }
  const std::size_t before = bench::Allocations();
  for (auto _ : state)
    for (const std::string& text : texts) {
      std::string error;
      auto data = platform::SkeletonData::FromJsonText(text, error);
      benchmark::DoNotOptimize(data.get());
    }
  state.counters["allocs_per_pass"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ParseChaseFigures)->Unit(benchmark::kMicrosecond);
