// A fresh chase game for each test: new process state, in-memory store, fixed seed, the chase test content
// (pool templates, pages, figure skeletons, sounds, a few levels), a scene with the UI root, and a recorder of
// the sounds played. Boards are built from a short description instead of a template file, so each test shows
// the graph it is about.
#pragma once

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/collider_2d.h"
#include "platform/platform.h"
#include "platform/render/text_mesh.h"
#include "platform/store/prefs.h"
#include "chase/girl.h"
#include "chase/level.h"
#include "chase/mgr.h"
#include "chase/police.h"
#include "chase/pos.h"
#include "chase/thief.h"
#include "framework/pool_mgr.h"

namespace chase_testing {

struct BoardSpec {
  int nodes = 0;
  int exits = 0;
  // Undirected edges; each node's links follow the order the edges are listed.
  std::vector<std::pair<int, int>> edges;
  std::set<int> bins;
  std::set<int> grass;
  std::vector<int> police;
  std::vector<int> thieves;
  std::vector<int> girls;
  // World x, y of each node (default: node i at (i, 0)).
  std::map<int, std::pair<float, float>> at;
};

class ChaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ProcessState::Reset();
    platform::Prefs::UseBackend(nullptr);
    Launch();
  }
  // "A new process" on the same settings store, as a relaunch of the app.
  void Relaunch() {
    platform::EventStream::RemoveListener(_pageListener);
    platform::ProcessState::Reset();
    Launch();
  }
  void Launch() {
    platform::Random::InitState(1);
    platform::Assets::SetRoot(PUZZLE_TEST_DATA "/chase");
    platform::SceneManager::LoadScene(0);
    Frames();
    YX::PoolMgr::ReadPoolPre();
    platform::Audio::OnPlay([this](const platform::AudioSource& s) { sounds.push_back(s.Clip()->Path()); });
    _pageListener =
        platform::EventStream::AddListener([this](std::string_view kind, const platform::EventStream::Fields& f) {
          if (kind == "page_shown") pages.push_back(f["page"].get<std::string>());
        });
  }
  void TearDown() override {
    platform::EventStream::RemoveListener(_pageListener);
    platform::ProcessState::Reset();
  }

  static void Frames(int n = 1) { platform::Engine::StepFrames(n); }
  // Steps frames until `seconds` of game time have passed (fixed 1/60 s steps).
  static void Wait(float seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0f))); }

  // Builds the described level in the scene and lets the board build itself (one frame).
  Vok_Level* Build(const BoardSpec& spec) {
    auto graph = std::make_unique<LevelData>();
    graph->numberNodeCanExit = spec.exits;
    graph->noteData.resize(spec.nodes);
    for (auto [a, b] : spec.edges) {
      graph->noteData[a].listNoteConnect.push_back(b);
      graph->noteData[b].listNoteConnect.push_back(a);
    }
    platform::Object* root = platform::Object::Create("Board");
    platform::Object* nodes = platform::Object::Create("Level", root);
    for (int i = 0; i < spec.nodes; ++i) {
      platform::Object* node = platform::Object::Create(std::to_string(i), nodes);
      platform::Object::Create("Circle", node);
      auto it = spec.at.find(i);
      const auto xy = it == spec.at.end() ? std::pair<float, float>{static_cast<float>(i), 0} : it->second;
      node->SetPosition({xy.first, xy.second, 0});
      const bool bin = spec.bins.count(i) > 0, grass = spec.grass.count(i) > 0;
      if (bin || grass) node->AddComponent<platform::MeshRenderer>();
      if (!bin) node->AddComponent<platform::CircleCollider2D>()->radius = 0.4f;
    }
    auto group = [&](const char* name, const std::vector<int>& at) {
      platform::Object* g = platform::Object::Create(name, root);
      for (int n : at) {
        platform::Object* f = platform::Object::Create(std::to_string(n), g);
        f->SetPosition(nodes->GetChild(n)->Position());
        f->AddComponent<platform::CircleCollider2D>()->radius = 0.3f;
      }
    };
    group("Police", spec.police);
    group("Thief", spec.thieves);
    group("Girl", spec.girls);
    Vok_Level* level = root->AddComponent<Vok_Level>();
    level->levelData = graph.get();
    graphs.push_back(std::move(graph));
    Frames(2);  // the board builds itself, then its figures take their first frame
    return level;
  }

  static Vok_Police* Police(Vok_Level* level, int i = 0) { return level->Polices.at(i).Get(); }
  static Vok_Pos* Node(Vok_Level* level, int i) { return level->Pos.at(i).Get(); }
  static std::string Anim(Vok_Player* p) {
    auto* entry = p->GetAnim() ? p->GetAnim()->AnimationState().GetCurrent(0) : nullptr;
    return entry ? entry->AnimationName() : "";
  }
  // The player's touch of police figure `i` and then of node `to`, and the 0.5 s walk.
  static void Step(Vok_Level* level, int police, int to) {
    Police(level, police)->OnPointerDown();
    Node(level, to)->OnPointerDown();
  }
  int Count(const std::string& clip) const {
    int n = 0;
    for (const auto& s : sounds) n += s == "Audio/" + clip;
    return n;
  }
  bool Shown(const std::string& page) const {
    for (const auto& p : pages)
      if (p == page) return true;
    return false;
  }

  std::vector<std::unique_ptr<LevelData>> graphs;
  std::vector<std::string> sounds;
  std::vector<std::string> pages;

 private:
  int _pageListener = 0;
};

}  // namespace chase_testing
