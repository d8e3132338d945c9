// The chase game's costs: building a board from its level template (copy, board scan, nodes, figures and their
// pooled visuals, one frame), and the thief's decision (one-step moves, the weighted exit search, the choice) on
// the test levels and on square grids from 10 x 10 to 100 x 100 with one exit in a corner and the thief in the
// far corner, where the search must cross the whole grid. The grid figures report nodes as the complexity
// measure, so Google Benchmark's fit shows how the cost grows with the board.
//   bench_chase_rules [--benchmark_filter=...]
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/physics/collider_2d.h"
#include "platform/platform.h"
#include "platform/render/text_mesh.h"
#include "platform/store/prefs.h"
#include "chase/board.h"
#include "chase/level.h"
#include "chase/level_layout.h"
#include "chase/rules.h"
#include "framework/pool_mgr.h"

namespace {

void StartEngine() {
  platform::ProcessState::Reset();
  platform::Prefs::UseBackend(nullptr);
  platform::Random::InitState(1);
  platform::Assets::SetRoot(CHASE_BENCH_DATA);
  platform::SceneManager::LoadScene(0);
  platform::Engine::StepFrames(1);
  YX::PoolMgr::ReadPoolPre();
}

// A level template the size of a shipped one: a 5 x 5 grid, two exits, a bin, two grass nodes, three police,
// the thief and the girl. Built inactive in the scene, so only its copies wake.
platform::Object* GridTemplate(const LevelData& graph, int w) {
  platform::Object* root = platform::Object::Create("Level5x5");
  root->SetActive(false);
  platform::Object* nodes = platform::Object::Create("Level", root);
  for (int i = 0; i < graph.NodeCount(); ++i) {
    platform::Object* node = platform::Object::Create(std::to_string(i), nodes);
    platform::Object::Create("Circle", node);
    const int row = i / w;
    node->SetPosition({static_cast<float>(i % w), static_cast<float>(row), 0});
    const bool bin = i == 12, grass = i == 7 || i == 17;
    if (bin || grass) node->AddComponent<platform::MeshRenderer>();
    if (!bin) node->AddComponent<platform::CircleCollider2D>()->radius = 0.4f;
  }
  auto group = [&](const char* name, const std::vector<int>& at) {
    platform::Object* g = platform::Object::Create(name, root);
    for (int n : at) platform::Object::Create(std::to_string(n), g)->SetPosition(nodes->GetChild(n)->Position());
  };
  group("Police", {20, 22, 24});
  group("Thief", {6});
  group("Girl", {18});
  return root;
}

void BM_BuildBoardFromTemplate(benchmark::State& state) {
  StartEngine();
  const LevelData graph = LevelData::Grid(5, 5, 2);
  platform::Object* tpl = GridTemplate(graph, 5);
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
    platform::Object* copy = platform::Instantiate(tpl);
    auto* level = copy->AddComponent<Vok_Level>();
    level->levelData = &graph;
    copy->SetActive(true);
    platform::Engine::StepFrames(1);
    if (!level->IsBuilt()) state.SkipWithError("the board did not build");
    state.PauseTiming();
    level->DesSelf();
    platform::Destroy(copy);
    platform::Engine::StepFrames(1);
    state.ResumeTiming();
  }
  platform::ProcessState::Reset();
}
BENCHMARK(BM_BuildBoardFromTemplate)->Unit(benchmark::kMicrosecond);

// The thief's whole decision as the game makes it on its turn.
int32_t Decide(const Vok_BoardView& board, int32_t thief, std::vector<int32_t>& oldPos,
               std::vector<Vok_WeightedNode>& endPos, int32_t& layers) {
  const std::vector<int32_t> movePos = Vok_Rules::GetMovePos(board, thief, PlayerType::Thief);
  if (movePos.empty()) return -1;
  Vok_Rules::FingExit(board, movePos, oldPos, endPos, layers);
  return Vok_Rules::ChooseMove(board, movePos, endPos);
}

void RunDecision(benchmark::State& state, const Vok_Board& board, int32_t thief) {
  std::vector<int32_t> oldPos;
  std::vector<Vok_WeightedNode> endPos;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
    int32_t layers = 0;
    benchmark::DoNotOptimize(Decide(board, thief, oldPos, endPos, layers));
  }
}

// The test levels: the small fixture level and the manager's level sets.
void BM_ThiefDecisionTestLevel(benchmark::State& state, const char* templatePath, const char* graphPath) {
  platform::ProcessState::Reset();
  platform::Assets::SetRoot(CHASE_BENCH_DATA);
  const LevelData* graph = platform::Assets::Load<LevelData>(graphPath);
  platform::Object* tpl = platform::Assets::Load<platform::Object>(templatePath);
  std::string error;
  const auto layout = graph && tpl ? Vok_LevelLayout::Read(*tpl, *graph, error) : std::nullopt;
  if (!layout) {
    state.SkipWithError(("cannot read the level: " + error).c_str());
    return;
  }
  const Vok_Board board = layout->StartBoard(*graph);
  int32_t thief = -1;
  for (const auto& f : layout->figures)
    if (f.type == PlayerType::Thief) thief = f.node;
  RunDecision(state, board, thief);
}
BENCHMARK_CAPTURE(BM_ThiefDecisionTestLevel, Small, "levels/Small", "levels/Small");
BENCHMARK_CAPTURE(BM_ThiefDecisionTestLevel, Level1, "LevelNormal/Level1", "leveldata/Level1");

// A test-level-sized board where the thief must search: the 5 x 5 template's start, exits at 0 and 1.
void BM_ThiefDecisionGrid5Level(benchmark::State& state) {
  const LevelData graph = LevelData::Grid(5, 5, 2);
  Vok_Board board(graph);
  for (int p : {20, 22, 24}) board.AddType(p, PlayerType::Police);
  board.AddType(12, PlayerType::RubbishBin);
  board.Grass = {7, 17};
  board.AddType(18, PlayerType::Girl);
  board.AddType(24 - 1, PlayerType::Thief);
  RunDecision(state, board, 23);
}
BENCHMARK(BM_ThiefDecisionGrid5Level);

void BM_ThiefDecisionCornerGrid(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const LevelData graph = LevelData::Grid(n, n, 1);
  Vok_Board board(graph);
  const int32_t thief = n * n - 1;
  board.AddType(thief, PlayerType::Thief);
  RunDecision(state, board, thief);
  state.SetComplexityN(static_cast<int64_t>(n) * n);
  state.counters["nodes"] = static_cast<double>(n) * n;
}
BENCHMARK(BM_ThiefDecisionCornerGrid)->DenseRange(10, 100, 10)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace
