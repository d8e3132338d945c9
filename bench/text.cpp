// Text rasterising costs: starting the font layer, laying out and drawing a short label per script, and wrapping
// a paragraph (the greedy wrap measures each candidate line, so it is the costly path).
#include <array>

#include <benchmark/benchmark.h>

#include "platform/text/text_rasterizer.h"

namespace {

using platform::TextRasterizer;
using platform::TextStyle;

constexpr std::array<const char*, 5> kLabels = {"Choose a level!", "レベルを選んでください", "เลือกระดับ ที่นี่",
                                                "اختر المستوى 12", "Tiếng Việt: Chọn cấp độ"};
constexpr std::array<const char*, 3> kParagraphs = {
    "The thief runs to the exit, so block the road before he gets there. Every police figure moves one step "
    "along a road each turn, and the thief moves after them.",
    "泥棒が出口に向かって走っています。道を塞いでください。警察は毎ターン道に沿って一歩ずつ動き、泥棒はその後に動きます"
    "。",
    "اختر المستوى ثم اضغط على الزر لبدء اللعبة، لديك 3 محاولات و ٤٥ ثانية لكل مستوى من المستويات"};

void BM_StartFonts(benchmark::State& state) {
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop variable
    TextRasterizer::Shutdown();
    benchmark::DoNotOptimize(TextRasterizer::Init());
  }
}
BENCHMARK(BM_StartFonts)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RenderLabel(benchmark::State& state) {
  TextRasterizer::Init();
  const char* text = kLabels[static_cast<std::size_t>(state.range(0))];
  TextStyle style;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop variable
    benchmark::DoNotOptimize(TextRasterizer::Render(text, style));
  }
  state.SetLabel(text);
}
BENCHMARK(BM_RenderLabel)->DenseRange(0, kLabels.size() - 1)->Unit(benchmark::kMicrosecond);

void BM_MeasureLabel(benchmark::State& state) {
  TextRasterizer::Init();
  const char* text = kLabels[static_cast<std::size_t>(state.range(0))];
  TextStyle style;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop variable
    benchmark::DoNotOptimize(TextRasterizer::Measure(text, style));
  }
  state.SetLabel(text);
}
BENCHMARK(BM_MeasureLabel)->DenseRange(0, kLabels.size() - 1)->Unit(benchmark::kMicrosecond);

void BM_RenderWrappedParagraph(benchmark::State& state) {
  TextRasterizer::Init();
  TextStyle style;
  style.fontSize = 28;
  style.maxWidth = 600;
  const char* text = kParagraphs[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop variable
    benchmark::DoNotOptimize(TextRasterizer::Render(text, style));
  }
}
BENCHMARK(BM_RenderWrappedParagraph)->DenseRange(0, kParagraphs.size() - 1)->Unit(benchmark::kMicrosecond);

// Sizes change with the UI scale; the font cache keeps a bounded number open and reopens the rest.
void BM_RenderAtManySizes(benchmark::State& state) {
  TextRasterizer::Init();
  TextStyle style;
  int size = 12;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop variable
    style.fontSize = static_cast<float>(size);
    size = size >= 90 ? 12 : size + 1;
    benchmark::DoNotOptimize(TextRasterizer::Render("Level 12 日本 ไทย", style));
  }
}
BENCHMARK(BM_RenderAtManySizes)->Unit(benchmark::kMicrosecond);

}  // namespace
