// Costs that grow with the amount of work in one frame: destroying N objects queued in the same frame (as a
// scene's teardown does), Tweens::Kill once per object, Tweens::IsTweening once per object, returning N pooled
// copies, and destroying N objects that each run a routine. Each figure is the wall time of the whole batch.
// Linear work shows as a time that grows 10x from one size to the next; a search per object shows as 100x.
// Prints one JSON line per size. Goals at 100,000: destroy <= 50 ms, tween kill <= 50 ms.
//   bench_framework_teardown [sizes=1000,10000,100000] [repeats=3]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/core/scene.h"
#include "platform/tween/tween.h"
#include "framework/pool_mgr.h"

namespace {

using Steady = std::chrono::steady_clock;
using platform::Object;

double MsSince(Steady::time_point t0) {
  return std::chrono::duration<double, std::milli>(Steady::now() - t0).count();
}

class Waiter : public platform::Component {
 public:
  void Start() override { StartRoutine(Wait()); }
  platform::Routine Wait() { co_await platform::WaitSeconds(1000); }
};
PLATFORM_REGISTER_COMPONENT(Waiter);

class Chip : public YX::PoolBase {
 public:
  Chip() { IsSole = false; }
};
PLATFORM_REGISTER_COMPONENT(Chip);

// Half the objects are roots, half are children of a few parents, so both the scene's root list and long child
// lists are exercised. Destroyed in creation order, the front of every list goes first (the costly end for a list
// that shifts on erase).
std::vector<Object*> MakeObjects(int n) {
  std::vector<Object*> out;
  out.reserve(static_cast<std::size_t>(n));
  Object* parents[4];
  for (auto& p : parents) p = Object::Create("parent");
  for (int i = 0; i < n; ++i) out.push_back(i % 2 ? Object::Create("o", parents[i % 4]) : Object::Create("o"));
  return out;
}

double DestroyQueued(int n, bool withRoutines) {
  platform::ProcessState::Reset();
  std::vector<Object*> objs = MakeObjects(n);
  if (withRoutines)
    for (Object* o : objs) o->AddComponent<Waiter>();
  platform::Engine::StepFrames(1);
  for (Object* o : objs) platform::Destroy(o);
  const auto t0 = Steady::now();
  platform::Engine::StepFrames(1);
  const double ms = MsSince(t0);
  platform::ProcessState::Reset();
  return ms;
}

double KillTweens(int n, bool queryFirst, double* queryMs) {
  platform::ProcessState::Reset();
  std::vector<Object*> objs = MakeObjects(n);
  for (Object* o : objs) platform::Tweens::MoveX(o, 5, 1).SetLoops(-1, platform::LoopType::Yoyo);
  platform::Engine::StepFrames(1);
  if (queryFirst) {
    int tweening = 0;
    const auto q0 = Steady::now();
    for (Object* o : objs) tweening += platform::Tweens::IsTweening(o);
    *queryMs = MsSince(q0);
    if (tweening != n) std::fprintf(stderr, "teardown: %d of %d objects tweening\n", tweening, n);
  }
  int killed = 0;
  const auto t0 = Steady::now();
  for (Object* o : objs) killed += platform::Tweens::Kill(o);
  const double ms = MsSince(t0);
  if (killed != n) std::fprintf(stderr, "teardown: killed %d of %d tweens\n", killed, n);
  platform::ProcessState::Reset();
  return ms;
}

double ReturnPooled(int n) {
  platform::ProcessState::Reset();
  platform::Scene templates("bench templates", -5);
  Object* tpl = Object::CreateRootIn(templates, "Chip");
  YX::PoolMgr::SetPoolPre<Chip>(tpl->AddComponent<Chip>());
  std::vector<Chip*> chips;
  chips.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) chips.push_back(YX::PoolMgr::GetPoolPre<Chip>(nullptr, false));
  const auto t0 = Steady::now();
  for (Chip* c : chips) YX::PoolMgr::EnqueuePoolPre<Chip>(c);
  const double ms = MsSince(t0);
  if (YX::PoolMgr::IdleCount(YX::PoolMgr::PoolName<Chip>()) != n) std::fprintf(stderr, "teardown: pool lost copies\n");
  platform::ProcessState::Reset();
  return ms;
}

double Best(int repeats, const auto& fn) {
  double best = 1e300;
  for (int r = 0; r < repeats; ++r) best = std::min(best, fn());
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes = {1000, 10000, 100000};
  int repeats = 3;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "sizes=", 6) == 0) {
      sizes.clear();
      for (const char* p = argv[i] + 6; *p;) {
        sizes.push_back(std::atoi(p));
        p = std::strchr(p, ',');
        if (!p) break;
        ++p;
      }
    } else if (std::strncmp(argv[i], "repeats=", 8) == 0) {
      repeats = std::max(1, std::atoi(argv[i] + 8));
    } else {
      std::fprintf(stderr, "teardown: unknown argument '%s' ignored\n", argv[i]);
    }
  }
  for (int n : sizes) {
    double queryMs = 0;
    const double destroy = Best(repeats, [n] { return DestroyQueued(n, false); });
    const double destroyRoutines = Best(repeats, [n] { return DestroyQueued(n, true); });
    const double kill = Best(repeats, [n] { return KillTweens(n, false, nullptr); });
    const double query = Best(repeats, [n, &queryMs] {
      KillTweens(n, true, &queryMs);
      return queryMs;
    });
    const double pool = Best(repeats, [n] { return ReturnPooled(n); });
    std::printf(
        "{\"bench\": \"teardown\", \"objects\": %d, \"destroy_queued_ms\": %.3f, "
        "\"destroy_with_routines_ms\": %.3f, \"tween_kill_ms\": %.3f, \"is_tweening_ms\": %.3f, "
        "\"pool_return_ms\": %.3f}\n",
        n, destroy, destroyRoutines, kill, query, pool);
    std::fflush(stdout);
  }
  return 0;
}
