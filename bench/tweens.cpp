// Frame cost of 2,000 tweened objects, the same scene as the Godot peer (shared/peers/godot/tweens): each object
// moves back and forth 100 units to the right with one endless Yoyo linear Move tween of 0.5 to 1.49 s a leg.
// After 60 warm-up frames, 600 frames of Engine::Step(1/60) are timed one by one, and the heap allocations made
// during them are counted (bench/alloc_counter.h; an idle frame must allocate nothing).
// Prints one JSON line. Goal: median <= 100 us, at least 10x cheaper than Godot 3.2.3's ~1,000 us (server
// build) / 792 us (release runner) per frame on the peer's machine.
// With sprites=1 each object also carries a 4 x 4 white picture sprite and every frame builds the draw list and
// hands it to the headless renderer (the peer's server build draws nothing, so this is the engine doing more).
//   bench_tweens [objects=N] [warmup=N] [frames=N] [sprites=0|1]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <stdlib.h>
#include <string>
#include <vector>

#include "platform/backend/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween.h"
#include "alloc_counter.h"

namespace {

constexpr double kGodotServerMedianUs = 1000;  // shared/peers/godot/README.md, server build, pass 1
constexpr double kGodotRunnerMedianUs = 792;   // the release runner under Xvfb

int Arg(int argc, char** argv, const std::string& key, int fallback) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind(key + "=", 0) == 0) return std::atoi(a.c_str() + key.size() + 1);
  }
  return fallback;
}

// The p-quantile as the peer computes it: the ceil(p * n)-th smallest.
double Quantile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const auto idx = static_cast<std::ptrdiff_t>(std::ceil(p * static_cast<double>(v.size()))) - 1;
  return v[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(idx, 0, static_cast<std::ptrdiff_t>(v.size()) - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  using namespace platform;
  const int objects = Arg(argc, argv, "objects", 2000);
  const int warmup = Arg(argc, argv, "warmup", 60);
  const int frames = Arg(argc, argv, "frames", 600);
  const bool sprites = Arg(argc, argv, "sprites", 0) != 0;
  ProcessState::Reset();

  std::unique_ptr<Sprite> sprite;
  HeadlessRenderer renderer;
  if (sprites) {
    Image white;
    white.width = white.height = 4;
    white.rgba.assign(4 * 4 * 4, 255);
    std::string error;
    sprite = Sprite::FromImage(white, error);
    Object::Create("Main Camera")->AddComponent<Camera>();
    RenderSystem::SetRenderer(&renderer);
  }

  Object* first = nullptr;
  constexpr int kCols = 50;
  for (int i = 0; i < objects; ++i) {
    Object* o = Object::Create("Sprite");
    const int row = i / kCols;
    const Vec3 a{10.f + static_cast<float>(i % kCols) * 20, 10.f + static_cast<float>(row) * 12, 0};
    o->SetPosition(a);
    if (sprite) o->AddComponent<SpriteRenderer>()->sprite = sprite.get();
    const float leg = 0.5f + 0.01f * static_cast<float>(i % 100);  // 0.5 .. 1.49 s each way
    Tweens::Move(o, a + Vec3{100, 0, 0}, leg).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    if (!first) first = o;
  }

  const float dt = 1.f / 60.f;
  for (int i = 0; i < warmup; ++i) Engine::Step(dt);

  std::vector<double> us(static_cast<std::size_t>(frames));  // allocated before the count starts
  const std::size_t allocationsBefore = bench::Allocations();
  for (int i = 0; i < frames; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    Engine::Step(dt);
    const auto t1 = std::chrono::steady_clock::now();
    us[static_cast<std::size_t>(i)] = std::chrono::duration<double, std::micro>(t1 - t0).count();
  }
  const std::size_t allocations = bench::Allocations() - allocationsBefore;

  double sum = 0;
  for (double v : us) sum += v;
  const double median = Quantile(us, 0.5);
  std::printf(
      "{\"bench\": \"tweens\", \"engine\": \"pocket-puzzles platform\", \"objects\": %d, \"sprites\": %d, "
      "\"tweens\": %d, "
      "\"warmup_frames\": %d, \"frames\": %d, \"frame_us_median\": %.2f, \"frame_us_p99\": %.2f, "
      "\"frame_us_mean\": %.2f, \"allocations_per_frame\": %.3f, \"object0_x\": %.4f, "
      "\"godot_server_median_us\": %.0f, \"godot_runner_median_us\": %.0f, \"x_cheaper_than_godot_server\": %.1f, "
      "\"x_cheaper_than_godot_runner\": %.1f}\n",
      objects, sprites ? static_cast<int>(renderer.LastStats().sprites) : 0, Tweens::ActiveCount(), warmup, frames,
      median, Quantile(us, 0.99), sum / frames, static_cast<double>(allocations) / frames,
      first ? first->Position().x : 0.f, kGodotServerMedianUs, kGodotRunnerMedianUs, kGodotServerMedianUs / median,
      kGodotRunnerMedianUs / median);
  RenderSystem::SetRenderer(nullptr);
  ProcessState::Reset();
  return allocations == 0 ? 0 : 1;
}
