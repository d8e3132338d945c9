// level_shot: renders a shipped chase level the way the game shows it, to a PNG, without a window.
//
//   level_shot [--assets DIR] [--skin N] [--moves "P:N,P:N"] [--barrier A:B] [--extra-step] TEMPLATE GRAPH OUT.png
//   e.g. level_shot LevelNormal/Level21 leveldata/Level21 /tmp/level21.png
//
// It does what the manager does for a level (a copy of the template, the game's board on it with its graph,
// scaled by 1.5) in an otherwise empty scene with the game's camera, lets the board build and its figures
// settle, optionally plays police moves (police index : target node) with the thief answering, places a barrier
// between nodes A and B and buys an extra step (to see the props' pieces), and saves the frame. Errors the engine logs
// are printed; the exit status is 1 when there was any.
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/assets/assets.h"
#include "platform/backend/frame_runner.h"
#include "platform/core/debug.h"
#include "platform/core/process_state.h"
#include "platform/core/random.h"
#include "platform/platform.h"
#include "platform/render/camera.h"
#include "platform/store/prefs.h"
#include "chase/level.h"
#include "chase/mgr.h"
#include "chase/police.h"
#include "chase/pos.h"
#include "framework/pool_mgr.h"

int main(int argc, char** argv) {
  std::string assets, moves, barrier;
  bool extraStep = false;
  int skin = 0;
  std::vector<std::string> rest;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--assets" && i + 1 < argc)
      assets = argv[++i];
    else if (a == "--skin" && i + 1 < argc)
      skin = std::atoi(argv[++i]);
    else if (a == "--moves" && i + 1 < argc)
      moves = argv[++i];
    else if (a == "--barrier" && i + 1 < argc)
      barrier = argv[++i];
    else if (a == "--extra-step")
      extraStep = true;
    else
      rest.push_back(a);
  }
  if (rest.size() != 3) {
    std::fprintf(
        stderr,
        "usage: level_shot [--assets DIR] [--skin N] [--moves P:N,...] [--barrier A:B] [--extra-step] TEMPLATE GRAPH "
        "OUT.png\n");
    return 2;
  }
  int errors = 0;
  platform::ProcessState::Reset();
  platform::Debug::SetEcho(false);
  platform::Debug::AddListener([&](const platform::LogEntry& e) {
    if (e.level == platform::LogLevel::Error) ++errors, std::fprintf(stderr, "level_shot: %s\n", e.text.c_str());
  });
  platform::Prefs::UseBackend(nullptr);
  platform::Random::InitState(1);
  platform::Assets::SetRoot(assets.empty() ? platform::Assets::DefaultRoot() : std::filesystem::path(assets));
  auto runner = platform::FrameRunner::Headless();
  platform::Object* camera = platform::Object::Create("Main Camera");
  camera->AddComponent<platform::Camera>()->backgroundColor = {0.42f, 0.68f, 0.86f, 1};
  YX::PoolMgr::ReadPoolPre();
  // The manager's own start-up shows its main page, which is not this tool's business: its complaints about
  // missing pages are not counted.
  Vok_Mgr::Instance()->Info.SkinIndex = skin;
  runner->StepFrames(1);
  errors = 0;

  platform::Object* tpl = platform::Assets::Load<platform::Object>(rest[0]);
  const LevelData* graph = platform::Assets::Load<LevelData>(rest[1]);
  if (!tpl || !graph)
    return std::fprintf(stderr, "level_shot: cannot load %s / %s\n", rest[0].c_str(), rest[1].c_str()), 1;
  platform::Object* copy = platform::Instantiate(tpl);
  auto* level = copy->AddComponent<Vok_Level>();
  level->levelData = graph;
  copy->SetLocalScale({1.5f, 1.5f, 1.5f});
  runner->StepFrames(30);

  std::stringstream list(moves);
  for (std::string step; std::getline(list, step, ',');) {
    const auto colon = step.find(':');
    if (colon == std::string::npos) continue;
    const int police = std::stoi(step.substr(0, colon)), to = std::stoi(step.substr(colon + 1));
    if (police < 0 || police >= static_cast<int>(level->Polices.size()) || !level->Pos.contains(to)) {
      std::fprintf(stderr, "level_shot: no police %d or node %d\n", police, to);
      ++errors;
      continue;
    }
    level->Polices[police].Get()->OnPointerDown();
    level->Pos[to].Get()->OnPointerDown();
    runner->StepSeconds(1.6);
  }
  if (const auto colon = barrier.find(':'); colon != std::string::npos) {
    level->Obstacle(nullptr);
    level->SetObstacle(std::stoi(barrier.substr(0, colon)), 1);
    level->SetObstacle(std::stoi(barrier.substr(colon + 1)), 2);
  }
  if (extraStep) level->SetStepNum(2);
  if (!moves.empty() && !level->Polices.empty()) level->Polices[0].Get()->OnPointerDown();  // show its targets
  runner->StepFrames(10);
  std::string error;
  if (!runner->Screenshot(rest[2], error)) return std::fprintf(stderr, "level_shot: %s\n", error.c_str()), 1;
  return errors ? 1 : 0;
}
