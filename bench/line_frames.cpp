// The line game's frame costs on the shipped content (the real level templates, pool templates, art and pages),
// each frame a whole headless frame as the app runs it (input, the engine's frame, the draw list, present):
//   BM_DrawingFrame  a frame in which three figures take a drawing sample at once (one press started all three
//                    lines, the pointer drags on, every sample adds vertices and a path point to each line);
//   BM_WalkFrame     a frame of the busiest shipped level in the middle of its walk, every line drawn along the
//                    level's own hint paths as the level checker drags them;
//   BM_LoadLevel     Zel_Mgr::LoadScene of the busiest level up to and including the first frame (its scan),
//                    the previous level's art going back to the pools.
// Heap allocations per measured frame (or load) are reported as counters.
//
// The busiest level is Level40: counted over the templates as figures + monsters + cars + bees + triggers, it has
// 3 figures, a bee, a trap, a door trap with its switch and 10 trigger colliders (14 in all; next are Level38 with
// 13 and Level39 with 11).
//   bench_line_frames [--benchmark_filter=...]
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/assets/assets.h"
#include "platform/backend/frame_runner.h"
#include "platform/input/input.h"
#include "platform/platform.h"
#include "platform/render/camera.h"
#include "platform/store/prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic_raycaster.h"
#include "alloc_counter.h"
#include "framework/pool_mgr.h"
#include "framework/view_mgr.h"
#include "line/level.h"
#include "line/main_menu.h"
#include "line/mgr.h"
#include "line/player.h"
#include "tools/line-check/plans.h"
#include "tools/line-check/play.h"
#include "tools/line-check/validate.h"

namespace {

using platform::Vec2;
using platform::Vec3;
using Steady = std::chrono::steady_clock;

constexpr int kBusiestLevel = 40;
constexpr float kFrame = 1.f / 60.f;

// The line game as the app's line scene sets it up: camera, the UI root with its three layers, the pools, the
// manager (which shows its main page). Errors the engine logs are collected; a benchmark with any is void.
class LineGame {
 public:
  LineGame() {
    platform::ProcessState::Reset();
    platform::Debug::SetEcho(false);
    platform::Prefs::UseBackend(nullptr);
    platform::Random::InitState(1);
    platform::Assets::SetRoot(PUZZLE_ASSET_DIR);
    platform::sdk::Services::UseScripted();
    runner = platform::FrameRunner::Headless();
    platform::Object* camera = platform::Object::Create("Main Camera");
    camera->AddComponent<platform::Camera>()->backgroundColor = {0.78f, 0.84f, 0.74f, 1};
    platform::Object* ui = platform::Object::Create("UI");
    ui->AddComponent<platform::ui::Canvas>();
    ui->AddComponent<platform::ui::GraphicRaycaster>();
    for (const char* layer : {"Pages", "Popups", "Top"}) platform::Object::Create(layer, ui);
    ui->AddComponent<YX::ViewMgr>();
    runner->StepFrames(1);
    // The shipped templates include the chase game's, whose classes this program does not link: those errors
    // alone are expected.
    _listener = platform::Debug::AddListener([this](const platform::LogEntry& e) {
      if (e.level != platform::LogLevel::Error || !errors.empty()) return;
      if (e.text.rfind("Prefabs/", 0) == 0 && e.text.find("no component class \"Vok_") != std::string::npos) return;
      errors = e.text;
    });
    YX::PoolMgr::ReadPoolPre();
    mgr = Zel_Mgr::Instance();
    runner->StepFrames(1);  // the render system is installed from here on, so these stamps bracket the drawing
    platform::Engine::AddSystem(platform::FramePhase::Tweens, [this] { _beforeDraw = Steady::now(); });
    platform::Engine::AddSystem(platform::FramePhase::Draw, [this] { _afterDraw = Steady::now(); });
  }
  ~LineGame() {
    platform::Debug::RemoveListener(_listener);
    runner.reset();
    platform::ProcessState::Reset();
  }
  LineGame(const LineGame&) = delete;
  LineGame& operator=(const LineGame&) = delete;

  // Plays level `number` from the main page's play button (the first time; the in-game page replaces the main
  // page) or plays the running level again; stops before its first frame.
  Zel_Level* Load(int number) {
    if (mgr->GetLevelInstance()) {
      mgr->AgainGame();
    } else if (auto* page = YX::ViewMgr::GetViewPage<Zel_MainMenu>()) {
      mgr->Info.LevelIndex = number;
      page->OnPlay();
    }
    return mgr->GetLevelInstance();
  }

  // Seconds of the last frame spent from the end of the tweens to the end of the drawing: LateUpdate, the draw
  // list of the scene and the UI, and its hand-over to the backend.
  double DrawSeconds() const { return std::chrono::duration<double>(_afterDraw - _beforeDraw).count(); }

  // What the last frame drew, and the mean drawing share of the measured frames, as counters.
  void CountDrawn(benchmark::State& state, double drawSeconds, std::size_t frames) const {
    state.counters["draw_us"] = frames ? drawSeconds * 1e6 / static_cast<double>(frames) : 0;
    const platform::DrawStats drawn = runner->LastStats();
    state.counters["triangles"] = drawn.triangles;
    state.counters["sprites"] = drawn.sprites;
    state.counters["texts"] = drawn.texts;
  }

  void Send(platform::PointerEventKind kind, Vec2 world) {
    const Vec3 screen = platform::Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
    runner->Inject({kind, {screen.x, screen.y}, platform::PointerSource::Mouse, 0});
  }
  void SendAndStep(platform::PointerEventKind kind, Vec2 world) {
    Send(kind, world);
    runner->StepFrames(1);
  }

  // A path dragged as the level checker drags it: press on the first point, linecheck::kDragStep a frame, rest,
  // release on the last point.
  void Drag(const std::vector<Vec2>& path, float restSeconds) {
    SendAndStep(platform::PointerEventKind::Down, path.front());
    Vec2 at = path.front();
    for (std::size_t k = 1; k < path.size(); ++k) {
      const Vec2 to = path[k];
      while ((to - at).Length() > linecheck::kDragStep) {
        const Vec2 d = to - at;
        at += d * (linecheck::kDragStep / d.Length());
        SendAndStep(platform::PointerEventKind::Move, at);
      }
      at = to;
      SendAndStep(platform::PointerEventKind::Move, at);
    }
    SendAndStep(platform::PointerEventKind::Move, at);
    if (restSeconds > 0) runner->StepSeconds(restSeconds);
    SendAndStep(platform::PointerEventKind::Up, at);
  }

  std::unique_ptr<platform::FrameRunner> runner;
  Zel_Mgr* mgr = nullptr;
  std::string errors;

 private:
  int _listener = 0;
  Steady::time_point _beforeDraw, _afterDraw;
};

// The busiest level as the checker reads it, and the rest on the last door its hint needs to win (its bee keeps
// flying, so the walks must start when the way is clear), searched as the checker does in steps of 0.25 s.
struct HintPlay {
  linecheck::LevelPlan level;
  linecheck::Plan hint;
  float rest = -1;  // -1: the hint never wins
  std::string fault;
};

const HintPlay& BusiestHint() {
  static const HintPlay play = [] {
    HintPlay p;
    platform::ProcessState::Reset();
    platform::Assets::SetRoot(PUZZLE_ASSET_DIR);
    const std::string name = "Level" + std::to_string(kBusiestLevel);
    const platform::Object* tpl =
        platform::Assets::Load<platform::Object>(std::string(Zel_Mgr::kLevelFolder) + "/" + name);
    if (!tpl) {
      p.fault = "no template " + name;
      return p;
    }
    std::vector<std::string> faults;
    p.level = linecheck::ReadLevel(*tpl, faults);
    if (!faults.empty()) {
      p.fault = faults.front();
      return p;
    }
    p.hint = linecheck::HintPlan(p.level);
    for (float rest = 0; rest <= 20.0f; rest += 0.25f) {
      if (linecheck::Play(p.level, p.hint, {rest, ""}).outcome == "win") {
        p.rest = rest;
        break;
      }
      if (!p.level.timed) break;
    }
    if (p.rest < 0) p.fault = name + ": its hint never wins";
    platform::ProcessState::Reset();
    return p;
  }();
  return play;
}

double Seconds(Steady::time_point a, Steady::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// [SECTION] drawing

// Three figures of the busiest level stand 0.9 apart (their trigger circles, radius 0.4, do not touch), so one
// press 1 unit above the middle one lies in all three press areas: shipped levels never place figures that
// close, but it is the only way one pointer draws three lines at once. The pointer then circles clear of every
// wall, 0.1 a frame, so each sample (every 0.02 s: every second frame) moves 0.2 and gives every line six
// vertices and a path point. After 50 samples the lines are let go over nothing (erased) and drawn anew, so the
// lines stay the length of a real one.
void BM_DrawingFrame(benchmark::State& state) {
  LineGame game;
  Zel_Level* level = game.Load(kBusiestLevel);
  std::vector<platform::Object*> figures;
  for (int i = 0; i < level->GetObject()->ChildCount(); ++i)
    if (platform::Object* c = level->GetObject()->GetChild(i); c->CompareTag("Player")) figures.push_back(c);
  if (figures.size() != 3) {
    state.SkipWithError("the busiest level does not have three figures");
    return;
  }
  for (std::size_t i = 0; i < figures.size(); ++i)
    figures[i]->SetPosition({-0.9f + 0.9f * static_cast<float>(i), -4.6f, 0});
  game.runner->StepFrames(3);  // the scan, the figures' set-up

  const Vec2 centre{0, -2.6f}, press{0, -3.6f};
  constexpr float kRadius = 1.0f, kPerFrame = 0.1f;
  constexpr int kSamplesPerLine = 50;
  float angle = 0;
  auto pressAll = [&] {
    angle = 0;
    game.SendAndStep(platform::PointerEventKind::Down, press);
  };
  pressAll();
  std::vector<Zel_Player*> players;
  for (const auto& ref : level->lines) players.push_back(ref.Get());
  for (Zel_Player* p : players)
    if (!p || !p->IsDrawing()) {
      state.SkipWithError("one press did not start all three lines");
      return;
    }

  std::size_t allocs = 0;
  int samples = 0;
  double drawSeconds = 0;
  std::vector<std::size_t> pathsBefore(players.size());
  std::vector<int> verticesBefore(players.size());
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
    // Frames until one samples (every second frame); only that one is timed.
    for (int tries = 0;; ++tries) {
      if (tries == 4) {
        state.SkipWithError("the drag stopped taking samples");
        break;
      }
      angle += kPerFrame / kRadius;
      game.Send(platform::PointerEventKind::Move, centre + Vec2{kRadius * std::sin(angle), -kRadius * std::cos(angle)});
      for (std::size_t i = 0; i < players.size(); ++i) {
        pathsBefore[i] = players[i]->Path().size();
        verticesBefore[i] = players[i]->Line()->PositionCount();
      }
      const std::size_t a0 = bench::Allocations();
      const Steady::time_point t0 = Steady::now();
      game.runner->Step(kFrame);
      const Steady::time_point t1 = Steady::now();
      const std::size_t a1 = bench::Allocations();
      if (players[0]->Path().size() == pathsBefore[0]) continue;
      for (std::size_t i = 0; i < players.size(); ++i)
        if (players[i]->Path().size() != pathsBefore[i] + 1 || players[i]->Line()->PositionCount() <= verticesBefore[i])
          state.SkipWithError("a sample added no vertex or no path point to a line");
      state.SetIterationTime(Seconds(t0, t1));
      allocs += a1 - a0;
      drawSeconds += game.DrawSeconds();
      break;
    }
    if (++samples % kSamplesPerLine == 0) {
      game.SendAndStep(platform::PointerEventKind::Up, centre);
      pressAll();
    }
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(samples ? samples : 1);
  state.counters["vertices_per_line"] = static_cast<double>(players[0]->Line()->PositionCount());
  game.CountDrawn(state, drawSeconds, static_cast<std::size_t>(samples));
  if (level->IsLose()) state.SkipWithError("the level was lost while drawing");
  if (!game.errors.empty()) state.SkipWithError(("the engine logged an error: " + game.errors).c_str());
}
BENCHMARK(BM_DrawingFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// [SECTION] walking

// The level is played again and its hint dragged; the frames from 0.5 s to 1.5 s after the last release (the
// walks take 2 s) are timed one by one, then the next round starts.
void BM_WalkFrame(benchmark::State& state) {
  const HintPlay& hint = BusiestHint();
  if (!hint.fault.empty()) {
    state.SkipWithError(hint.fault.c_str());
    return;
  }
  LineGame game;
  constexpr int kFramesPerWalk = 60;
  Zel_Level* level = nullptr;
  std::string fault;
  auto walk = [&] {
    level = game.Load(kBusiestLevel);
    game.runner->StepFrames(3);  // the scan, the figures' set-up
    const auto& paths = hint.hint.paths;
    for (std::size_t i = 0; i < paths.size(); ++i) {
      game.Drag(paths[i], i + 1 == paths.size() ? hint.rest : 0);
      game.runner->StepFrames(2);
    }
    for (const auto& ref : level->lines)
      if (!ref.Get() || !ref.Get()->IsFinish()) fault = "a hint line was refused";
    game.runner->StepSeconds(0.5 - 2 * kFrame);
  };
  auto check = [&] {  // 1.5 s into the walks: every figure still walking, nothing lost
    if (level->IsLose()) fault = "the hint lost";
    for (const auto& ref : level->lines)
      if (!ref.Get() || ref.Get()->GetIsMoveFinish()) fault = "a figure stopped walking before 1.5 s";
  };
  std::size_t allocs = 0, frames = 0;
  double drawSeconds = 0;
  int left = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
    if (left == 0) {
      state.PauseTiming();
      if (frames) check();
      walk();
      left = kFramesPerWalk;
      state.ResumeTiming();
    }
    const std::size_t a0 = bench::Allocations();
    game.runner->Step(kFrame);
    allocs += bench::Allocations() - a0;
    drawSeconds += game.DrawSeconds();
    ++frames;
    --left;
  }
  if (left == 0) check();
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames ? frames : 1);
  state.counters["rest_before_walk_s"] = hint.rest;
  game.CountDrawn(state, drawSeconds, frames);
  if (fault.empty() && !game.errors.empty()) fault = "the engine logged an error: " + game.errors;
  if (!fault.empty()) state.SkipWithError(fault.c_str());
}
BENCHMARK(BM_WalkFrame)->Unit(benchmark::kMicrosecond);

// [SECTION] loading

// Each round replaces the running level with a fresh copy of its template and runs the first frame (the scan);
// untimed, 2.1 s of frames follow, so the level replaced before it has been destroyed, as between two plays.
void BM_LoadLevel(benchmark::State& state) {
  LineGame game;
  game.Load(kBusiestLevel);
  game.runner->StepSeconds(2.1);
  std::size_t allocs = 0, loads = 0;
  double drawSeconds = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
    const std::size_t a0 = bench::Allocations();
    game.mgr->LoadScene();
    game.runner->Step(kFrame);
    allocs += bench::Allocations() - a0;
    drawSeconds += game.DrawSeconds();
    ++loads;
    state.PauseTiming();
    const Zel_Level* level = game.mgr->GetLevelInstance();
    if (!level || !level->IsScanned() || level->lines.size() != 3) state.SkipWithError("the level did not build");
    game.runner->StepSeconds(2.1);
    state.ResumeTiming();
  }
  state.counters["allocs_per_load"] = static_cast<double>(allocs) / static_cast<double>(loads ? loads : 1);
  game.CountDrawn(state, drawSeconds, loads);
  if (!game.errors.empty()) state.SkipWithError(("the engine logged an error: " + game.errors).c_str());
}
// A fixed count: each load is followed by 2.1 s of untimed frames, which would make an open-ended run long.
BENCHMARK(BM_LoadLevel)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
