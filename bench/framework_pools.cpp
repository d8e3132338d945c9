// Cost of handing out a pooled copy and taking it back (PoolMgr::GetPoolPre then EnqueuePoolPre, with the
// detach a pooled class does before returning itself), the path every figure, marker and coin takes many times
// per level. Target: median <= 2 us per round trip.
//   bench_framework_pools --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/core/scene.h"
#include "platform/render/sprite_renderer.h"
#include "alloc_counter.h"
#include "framework/pool_mgr.h"

namespace bench_pools {

class Chip : public YX::PoolBase {
 public:
  Chip() { IsSole = false; }
  int Resets = 0;
  void Initialize() override { ++Resets; }
};
PLATFORM_REGISTER_COMPONENT(Chip);

void BM_PoolRoundTrip(benchmark::State& state) {
  platform::ProcessState::Reset();
  // A template lives in a scene that is never loaded, as the content cache keeps them: it never wakes.
  platform::Scene templates("bench templates", -5);
  platform::Object* tpl = platform::Object::CreateRootIn(templates, "Chip");
  tpl->AddComponent<platform::SpriteRenderer>();  // a figure-like copy: a drawn thing, not a bare node
  YX::PoolMgr::SetPoolPre<Chip>(tpl->AddComponent<Chip>());
  platform::Object* parent = platform::Object::Create("Board");
  // Warm: the first request makes the copy and the queue.
  YX::PoolMgr::EnqueuePoolPre<Chip>(YX::PoolMgr::GetPoolPre<Chip>(parent, true));

  const std::size_t allocationsBefore = bench::Allocations();
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop variable
    Chip* chip = YX::PoolMgr::GetPoolPre<Chip>(parent, true);
    chip->GetObject()->SetParent(nullptr);
    YX::PoolMgr::EnqueuePoolPre<Chip>(chip);
  }
  state.counters["allocs_per_trip"] = benchmark::Counter(static_cast<double>(bench::Allocations() - allocationsBefore) /
                                                         static_cast<double>(state.iterations()));
  if (YX::PoolMgr::IdleCount(YX::PoolMgr::PoolName<Chip>()) != 1) state.SkipWithError("the copy was not reused");
  platform::ProcessState::Reset();
}
BENCHMARK(BM_PoolRoundTrip);

}  // namespace bench_pools
