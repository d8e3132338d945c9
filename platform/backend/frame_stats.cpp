/*
 * Measures the CPU time and heap allocations of recorded frames and turns them into percentiles,
 * in total and by scene. BeginFrame stores the starting clock and allocation count, EndFrame
 * subtracts them, and Record adds the result to the overall series and to that of the active
 * scene. Report and Text read the same series, one as JSON and one as plain lines. The state is
 * one static object without locks. Start has to come first, since until then the frame calls
 * return at once.
 */
#include "platform/backend/frame_stats.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace platform {
namespace {

// The main thread's own CPU time: waits (vsync in present, a busy machine) are not the frame's work.
double ThreadCpuUs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// Frame times: 1 us buckets up to 2 ms, then 0.1 ms buckets up to 100 ms, then one bucket for the rest.
constexpr int kFineBuckets = 2000;
constexpr int kCoarseBuckets = 980;
constexpr int kTimeBuckets = kFineBuckets + kCoarseBuckets + 1;
// Allocations per frame: one bucket per count up to 1,000, then one for the rest (its percentile reads as the
// maximum, an upper bound).
constexpr int kAllocBuckets = 1001;
constexpr double kSlowFrameUs = 16'700;

int TimeBucket(double us) {
  // Zero, negative and NaN times all fail this test and land in bucket 0. Further down, 2,350 us
  // gives coarse 3 and so bucket 2003, while 100 ms and more is clamped to bucket 2980, the last
  // valid index.
  if (!(us > 0)) return 0;
  if (us < kFineBuckets) return static_cast<int>(us);
  const int coarse = static_cast<int>((us - kFineBuckets) / 100);
  return kFineBuckets + std::min(coarse, kCoarseBuckets);
}

// The upper edge of a bucket, in microseconds: a percentile is never reported lower than it was.
double BucketTop(int b) {
  if (b < kFineBuckets) return b + 1;
  return kFineBuckets + 100.0 * (b - kFineBuckets + 1);
}

// Each Add puts one entry in both histograms, so the buckets of either sum to frames, and Rank
// depends on that.
struct Series {
  std::array<uint32_t, kTimeBuckets> time{};
  std::array<uint32_t, kAllocBuckets> allocs{};
  uint64_t frames = 0;
  uint64_t slow = 0;
  uint64_t allocTotal = 0;
  uint64_t framesAllocating = 0;
  std::size_t allocMax = 0;
  double maxUs = 0;
  // Negative means no frame yet, so a first frame of 0 us still counts as one.
  double firstUs = -1;

  void Add(double us, std::size_t allocations) {
    ++time[static_cast<std::size_t>(TimeBucket(us))];
    ++allocs[std::min<std::size_t>(allocations, kAllocBuckets - 1)];
    ++frames;
    slow += us > kSlowFrameUs;
    allocTotal += allocations;
    framesAllocating += allocations > 0;
    allocMax = std::max(allocMax, allocations);
    maxUs = std::max(maxUs, us);
    if (firstUs < 0) firstUs = us;
  }

  // Finds the bucket holding the frame of rank ceil(p * frames), counted from the lowest. With 250
  // frames and p 0.99 the rank is 248, and the walk stops where the running sum reaches it. The
  // rank is at least 1, or p = 0 would stop at an empty bucket 0.
  template <std::size_t N>
  static int Rank(const std::array<uint32_t, N>& h, uint64_t frames, double p) {
    const auto want = static_cast<uint64_t>(std::ceil(p * static_cast<double>(frames)));
    uint64_t seen = 0;
    for (std::size_t b = 0; b < N; ++b)
      if ((seen += h[b]) >= std::max<uint64_t>(want, 1)) return static_cast<int>(b);
    return static_cast<int>(N) - 1;
  }
  double TimePercentileMs(double p) const {
    if (frames == 0) return 0;
    // A bucket's top can lie above every measured time, so the maximum caps it: a lone frame of
    // 2,350 us falls in a bucket ending at 2,400 us but reads 2.35 ms.
    return std::min(BucketTop(Rank(time, frames, p)), maxUs) / 1000;
  }
  std::size_t AllocPercentile(double p) const {
    if (frames == 0) return 0;
    const int b = Rank(allocs, frames, p);
    return b == kAllocBuckets - 1 ? allocMax : std::min<std::size_t>(static_cast<std::size_t>(b), allocMax);
  }
};

struct SceneSeries {
  std::string name;
  Series series;
};

struct State {
  bool recording = false;
  FrameStats::AllocationCounter counter = nullptr;
  FrameStats::FrameObserver observer = nullptr;
  double frameStartUs = 0;
  std::size_t allocationsAtStart = 0;
  Series all;
  // Few scenes, each made on its first frame (a load frame, never an idle one).
  std::vector<std::unique_ptr<SceneSeries>> scenes;
  const Scene* lastScene = nullptr;
  // Points at an element owned by scenes; the unique_ptr keeps its address fixed when the vector
  // grows.
  SceneSeries* lastSeries = nullptr;
};

State& S() {
  static State state;
  return state;
}

// Scene objects with equal names share one series, so a scene loaded again adds to its earlier
// figures.
SceneSeries& SeriesOf(const Scene& scene) {
  State& s = S();
  // A scene object lives until the next load, so the pointer is a safe shortcut between loads; names decide.
  if (&scene == s.lastScene && s.lastSeries && s.lastSeries->name == scene.Name()) return *s.lastSeries;
  auto it = std::find_if(s.scenes.begin(), s.scenes.end(), [&](const auto& p) { return p->name == scene.Name(); });
  if (it == s.scenes.end()) {
    s.scenes.push_back(std::make_unique<SceneSeries>());
    s.scenes.back()->name = scene.Name();
    it = s.scenes.end() - 1;
  }
  s.lastScene = &scene;
  s.lastSeries = it->get();
  return **it;
}

nlohmann::ordered_json SeriesJson(const Series& x, bool counted) {
  auto ms = [](double v) { return std::round(v * 1000) / 1000; };
  nlohmann::ordered_json j;
  j["frames"] = x.frames;
  j["cpu_ms"] = {
      {"p50", ms(x.TimePercentileMs(0.5))}, {"p99", ms(x.TimePercentileMs(0.99))}, {"max", ms(x.maxUs / 1000)}};
  j["frames_over_16_7ms"] = x.slow;
  if (counted)
    j["allocations"] = {{"total", x.allocTotal},
                        {"per_frame_p50", x.AllocPercentile(0.5)},
                        {"per_frame_p99", x.AllocPercentile(0.99)},
                        {"per_frame_max", x.allocMax},
                        {"frames_with_any", x.framesAllocating}};
  return j;
}

}  // namespace

void FrameStats::SetAllocationCounter(AllocationCounter counter) {
  S().counter = counter;
}

void FrameStats::SetFrameObserver(FrameObserver observer) {
  S().observer = observer;
}

void FrameStats::Start() {
  State& s = S();
  s.all = Series{};
  s.scenes.clear();
  // The shortcut must go with the scenes, or lastSeries would point at freed memory. The counter
  // and observer stay installed.
  s.lastScene = nullptr;
  s.lastSeries = nullptr;
  s.recording = true;
}

bool FrameStats::Recording() {
  return S().recording;
}

void FrameStats::BeginFrame() {
  State& s = S();
  if (!s.recording) return;
  // The observer runs before both baselines are read, so its own allocations and time stay out of
  // the frame. The clock is read last to leave out the counter's cost as well.
  if (s.observer) s.observer(false, 0);
  s.allocationsAtStart = s.counter ? s.counter() : 0;
  s.frameStartUs = ThreadCpuUs();
}

void FrameStats::EndFrame() {
  State& s = S();
  if (!s.recording) return;
  // The clock is read first here, and both readings precede Record, which may allocate a series
  // for a new scene.
  const double us = ThreadCpuUs() - s.frameStartUs;
  const std::size_t allocations = s.counter ? s.counter() - s.allocationsAtStart : 0;
  Record(us, allocations);
  if (s.observer) s.observer(true, allocations);
}

void FrameStats::Record(double microseconds, std::size_t allocations) {
  State& s = S();
  if (!s.recording) return;
  s.all.Add(microseconds, allocations);
  SeriesOf(Engine::ActiveScene()).series.Add(microseconds, allocations);
}

nlohmann::ordered_json FrameStats::Report() {
  const State& s = S();
  const bool counted = s.counter != nullptr;
  nlohmann::ordered_json j = SeriesJson(s.all, counted);
  nlohmann::ordered_json scenes = nlohmann::ordered_json::array();
  for (const auto& scene : s.scenes) {
    nlohmann::ordered_json one;
    one["scene"] = scene->name;
    // Rounded to whole microseconds before the division, so 16,683.4 us reads 16.683 ms. The
    // initial -1 does not show up here, because Record adds a frame straight after SeriesOf makes
    // the series.
    one["first_frame_ms"] = std::round(scene->series.firstUs) / 1000;
    // Needs a name because items() refers to it throughout the loop, and a temporary could be gone
    // before the body runs.
    const nlohmann::ordered_json figures = SeriesJson(scene->series, counted);
    for (const auto& [k, v] : figures.items()) one[k] = v;
    scenes.push_back(std::move(one));
  }
  j["scenes"] = std::move(scenes);
  return j;
}

std::string FrameStats::Text() {
  const State& s = S();
  const bool counted = s.counter != nullptr;
  std::string out;
  auto line = [&](const std::string& label, const Series& x) {
    // snprintf cuts text at the buffer's size, so a very long scene name loses the figures behind
    // it but cannot overrun.
    char buf[320];
    std::snprintf(buf, sizeof buf, "%-10s %7llu frames  cpu ms p50 %.3f  p99 %.3f  max %.3f  over 16.7 ms: %llu",
                  label.c_str(), static_cast<unsigned long long>(x.frames), x.TimePercentileMs(0.5),
                  x.TimePercentileMs(0.99), x.maxUs / 1000, static_cast<unsigned long long>(x.slow));
    out += buf;
    if (counted) {
      std::snprintf(buf, sizeof buf, "  allocations/frame p50 %zu  p99 %zu  max %zu  frames with any %llu",
                    x.AllocPercentile(0.5), x.AllocPercentile(0.99), x.allocMax,
                    static_cast<unsigned long long>(x.framesAllocating));
      out += buf;
    }
    out += '\n';
  };
  out += "frame statistics\n";
  line("all", s.all);
  for (const auto& scene : s.scenes) line(scene->name.empty() ? "(unnamed)" : scene->name, scene->series);
  return out;
}

}  // namespace platform
