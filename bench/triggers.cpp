// Trigger contacts under load, set up like the Godot peer (peers/godot/triggers): 300 circle triggers of radius
// 0.5 with kinematic bodies, moving at 2-6 units/s in a 20 x 20 box and bouncing off its walls. A component
// moves each one in Update (position += v * dt) and counts OnTriggerEnter2D. After 60 warm-up steps, 600 steps
// of Engine::Step(1/60) are timed one by one; the frame figures include the script-side move.
//
// A plain program rather than a Google Benchmark: like the peer it reports its own median and p99 per frame,
// as one JSON line. Optional key=value arguments: areas, radius, box, speed_min, speed_max, warmup, frames, seed.
// Our broad phase does not depend on a pixel scale, so the peer's `scale` has no counterpart here.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/physics/physics_2d.h"
#include "platform/platform.h"
#include "alloc_counter.h"

namespace {

using Steady = std::chrono::steady_clock;

struct Config {
  int areas = 300;
  float radius = 0.5f;
  float box = 20;
  float speedMin = 2, speedMax = 6;
  int warmup = 60;
  int frames = 600;
  uint32_t seed = 12345;
};

long g_enters = 0;
Steady::time_point g_beforePhysics, g_afterPhysics;

class Mover : public platform::Component {
 public:
  platform::Vec2 velocity;
  float lo = 0, hi = 0;

  void Update() override {
    platform::Object* o = GetObject();
    platform::Vec3 p = o->LocalPosition();
    p.x += velocity.x * platform::Time::deltaTime;
    p.y += velocity.y * platform::Time::deltaTime;
    if ((p.x < lo && velocity.x < 0) || (p.x > hi && velocity.x > 0)) velocity.x = -velocity.x;
    if ((p.y < lo && velocity.y < 0) || (p.y > hi && velocity.y > 0)) velocity.y = -velocity.y;
    o->SetLocalPosition(p);
  }
  void OnTriggerEnter2D(platform::Collider2D&) override { ++g_enters; }
};

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const long idx = static_cast<long>(std::ceil(p * static_cast<double>(v.size()))) - 1;
  return v[static_cast<std::size_t>(std::clamp(idx, 0L, static_cast<long>(v.size()) - 1))];
}

Config ParseArgs(int argc, char** argv) {
  Config c;
  for (int i = 1; i < argc; ++i) {
    const char* eq = std::strchr(argv[i], '=');
    if (!eq) continue;
    const std::string key(argv[i], static_cast<std::size_t>(eq - argv[i]));
    const char* v = eq + 1;
    if (key == "areas")
      c.areas = std::atoi(v);
    else if (key == "radius")
      c.radius = std::strtof(v, nullptr);
    else if (key == "box")
      c.box = std::strtof(v, nullptr);
    else if (key == "speed_min")
      c.speedMin = std::strtof(v, nullptr);
    else if (key == "speed_max")
      c.speedMax = std::strtof(v, nullptr);
    else if (key == "warmup")
      c.warmup = std::atoi(v);
    else if (key == "frames")
      c.frames = std::atoi(v);
    else if (key == "seed")
      c.seed = static_cast<uint32_t>(std::strtoul(v, nullptr, 10));
    else
      std::fprintf(stderr, "triggers: unknown argument '%s' ignored\n", argv[i]);
  }
  c.areas = std::max(1, c.areas);
  c.frames = std::max(1, c.frames);
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace platform;
  const Config cfg = ParseArgs(argc, argv);
  ProcessState::Reset();
  Random::InitState(cfg.seed);

  for (int i = 0; i < cfg.areas; ++i) {
    Object* o = Object::Create("area");
    o->SetPosition({Random::Range(cfg.radius, cfg.box - cfg.radius), Random::Range(cfg.radius, cfg.box - cfg.radius)});
    auto* circle = o->AddComponent<CircleCollider2D>();
    circle->radius = cfg.radius;
    circle->isTrigger = true;
    o->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    auto* mover = o->AddComponent<Mover>();
    const float angle = Random::Range(0.f, 2 * mathf::kPi);
    const float speed = Random::Range(cfg.speedMin, cfg.speedMax);
    mover->velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    mover->lo = cfg.radius;
    mover->hi = cfg.box - cfg.radius;
  }
  // The physics system was installed with the first collider, so these stamps bracket it.
  Engine::AddSystem(FramePhase::Input, [] { g_beforePhysics = Steady::now(); });
  Engine::AddSystem(FramePhase::Physics, [] { g_afterPhysics = Steady::now(); });

  const float dt = 1.f / 60.f;
  for (int i = 0; i < cfg.warmup; ++i) Engine::Step(dt);

  std::vector<double> frameUs, physicsUs;
  frameUs.reserve(static_cast<std::size_t>(cfg.frames));
  physicsUs.reserve(static_cast<std::size_t>(cfg.frames));
  const long entersBefore = g_enters;
  const std::size_t allocsBefore = bench::Allocations();
  const Steady::time_point start = Steady::now();
  for (int i = 0; i < cfg.frames; ++i) {
    const Steady::time_point t0 = Steady::now();
    Engine::Step(dt);
    const Steady::time_point t1 = Steady::now();
    frameUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    physicsUs.push_back(std::chrono::duration<double, std::micro>(g_afterPhysics - g_beforePhysics).count());
  }
  const double wallMs = std::chrono::duration<double, std::milli>(Steady::now() - start).count();
  const std::size_t allocs = bench::Allocations() - allocsBefore;
  const long enters = g_enters - entersBefore;

  const double median = Percentile(frameUs, 0.5);
  const double simSeconds = cfg.frames * static_cast<double>(dt);
  std::printf(
      "{\"bench\": \"triggers\", \"areas\": %d, \"radius\": %g, \"box\": %g, \"speed_min\": %g, \"speed_max\": %g, "
      "\"warmup_steps\": %d, \"steps\": %d, \"frame_us_median\": %.1f, \"frame_us_p99\": %.1f, "
      "\"physics_step_us_median\": %.1f, \"physics_step_us_p99\": %.1f, \"enter_events\": %ld, "
      "\"pair_contacts\": %ld, \"events_per_sim_second\": %.1f, \"overlapping_pairs_at_end\": %zu, "
      "\"allocations_per_step\": %.3f, \"measured_wall_ms\": %.1f, \"speedup_vs_godot_830us\": %.1f, "
      "\"speedup_vs_godot_2020us\": %.1f}\n",
      cfg.areas, cfg.radius, cfg.box, cfg.speedMin, cfg.speedMax, cfg.warmup, cfg.frames, median,
      Percentile(frameUs, 0.99), Percentile(physicsUs, 0.5), Percentile(physicsUs, 0.99), enters, enters / 2,
      static_cast<double>(enters) / simSeconds, Physics2D::OverlappingPairCount(),
      static_cast<double>(allocs) / cfg.frames, wallMs, 830.0 / median, 2020.0 / median);
  ProcessState::Reset();
  return 0;
}
