// A fresh line game for each test: new process state, in-memory store, fixed seed, the line test content (pool
// templates, minimal pages, a figure skeleton, sounds, four small level templates), a scene with the UI root,
// and recorders of the sounds played and the pages shown. Levels are built in code from a short description, so
// each test shows the layout it is about; the pointer is driven in world units.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/assets/assets.h"
#include "platform/input/input.h"
#include "platform/physics/collider_2d.h"
#include "platform/platform.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/sdk/scripted_services.h"
#include "platform/store/prefs.h"
#include "framework/pool_mgr.h"
#include "line/level.h"
#include "line/mgr.h"
#include "line/player.h"
#include "services/dovrin.h"

namespace line_testing {

using platform::Vec3;

struct Figure {
  std::string name;
  Vec3 at;
};
struct Box {
  std::string name;
  Vec3 at;
  platform::Vec2 size{1, 1};
};

struct LevelSpec {
  std::vector<Figure> figures;
  std::vector<Figure> destinations;  // a 1.2 x 1.6 trigger box, a placeholder first child
  std::vector<Box> walls;            // solid boxes on the wall layer
  std::vector<Box> traps;            // trigger boxes tagged "Trap"
  std::vector<Figure> monsters;      // trigger boxes tagged "Trap" that the scan arms
};

class LineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ProcessState::Reset();
    platform::Prefs::UseBackend(nullptr);
    Launch();
  }
  void Launch() {
    platform::Random::InitState(1);
    platform::Assets::SetRoot(assetRoot);
    services = &platform::sdk::Services::UseScripted();
    OpenScene();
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
  static void Wait(float seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0f))); }

  // Builds the described level in the scene and lets it scan itself; figures take their set-up frame too.
  Zel_Level* Build(const LevelSpec& spec) {
    platform::Object* root = platform::Object::Create("Level1");
    for (const Figure& f : spec.figures) {
      platform::Object* o = platform::Object::Create(f.name, root);
      o->SetTag("Player");
      o->SetLayer(9);
      o->SetPosition(f.at);
      auto* c = o->AddComponent<platform::CircleCollider2D>();
      c->isTrigger = true;
      c->radius = 0.4f;
      c->offset = {0, 0.5f};
      o->AddComponent<platform::Rigidbody2D>()->bodyType = platform::RigidbodyType2D::Kinematic;
      platform::Object::Create("Line", o)->AddComponent<platform::LineRenderer>();
    }
    for (const Figure& d : spec.destinations) {
      platform::Object* o = platform::Object::Create(d.name, root);
      o->SetLayer(8);
      o->SetPosition(d.at);
      auto* box = o->AddComponent<platform::BoxCollider2D>();
      box->isTrigger = true;
      box->size = {1.2f, 1.6f};
      platform::Object::Create("Placeholder", o)->AddComponent<platform::SpriteRenderer>();
    }
    for (const Box& w : spec.walls) {
      platform::Object* o = platform::Object::Create(w.name, root);
      o->SetLayer(6);
      o->SetPosition(w.at);
      o->AddComponent<platform::BoxCollider2D>()->size = w.size;
    }
    for (const Box& t : spec.traps) {
      platform::Object* o = platform::Object::Create(t.name, root);
      o->SetTag("Trap");
      o->SetPosition(t.at);
      auto* box = o->AddComponent<platform::BoxCollider2D>();
      box->isTrigger = true;
      box->size = t.size;
    }
    for (const Figure& m : spec.monsters) {
      platform::Object* o = platform::Object::Create(m.name, root);
      o->SetTag("Trap");
      o->SetPosition(m.at);
      o->AddComponent<platform::BoxCollider2D>()->isTrigger = true;
    }
    Zel_Level* level = root->AddComponent<Zel_Level>();
    Frames(2);
    return level;
  }

  static Zel_Player* Player(Zel_Level* level, int i) { return level->lines.at(i).Get(); }
  static std::string Anim(Zel_Player* p) {
    auto* entry = p->Anim() ? p->Anim()->AnimationState().GetCurrent(0) : nullptr;
    return entry ? entry->AnimationName() : "";
  }

  // [SECTION] the pointer, in world units
  static void Queue(platform::PointerEventKind kind, Vec3 world) {
    const Vec3 s = platform::Camera::main()->WorldToScreenPoint(world);
    platform::Input::QueueEvent({kind, {s.x, s.y}, platform::PointerSource::Mouse, 0});
  }
  void Down(Vec3 world) {
    _pointer = world;
    Queue(platform::PointerEventKind::Down, world);
    Frames();
  }
  // The pointer moves to `world`; the two frames take exactly one drawing sample there.
  void MoveTo(Vec3 world) {
    _pointer = world;
    Queue(platform::PointerEventKind::Move, world);
    Frames(2);
  }
  void Up() {
    Queue(platform::PointerEventKind::Up, _pointer);
    Frames();
  }
  // Press at `from`, one sample per point, release.
  void Draw(Vec3 from, const std::vector<Vec3>& points) {
    Down(from);
    for (const Vec3& p : points) MoveTo(p);
    Up();
  }
  // Points from `a` to `b` (excluded) `step` apart, then `b`.
  static std::vector<Vec3> Steps(Vec3 a, Vec3 b, float step) {
    std::vector<Vec3> out;
    const float length = Vec3::Distance(a, b);
    const int n = static_cast<int>(std::ceil(length / step));
    for (int i = 1; i <= n; ++i) out.push_back(a + (b - a) * (std::min(1.0f, i * step / length)));
    return out;
  }

  // Frames until `p` starts its final approach (at most `limit`).
  static int FramesUntilApproach(Zel_Player* p, int limit = 600) {
    int n = 0;
    while (!p->GetIsMoveFinish() && n < limit) {
      Frames();
      ++n;
    }
    return n;
  }

  int Count(const std::string& clip) const {
    int n = 0;
    for (const auto& s : sounds) n += s == "Audio/" + clip;
    return n;
  }
  int Shown(const std::string& page) const {
    int n = 0;
    for (const auto& p : pages) n += p == page;
    return n;
  }
  static int GameEnds() { return Max::Dovrin::instance().playNum; }

  std::vector<std::string> sounds;
  std::vector<std::string> pages;
  platform::sdk::ScriptedServices* services = nullptr;
  // The content a test starts on (a test that needs other content sets it in its constructor).
  std::string assetRoot = PUZZLE_TEST_DATA "/line";
  // Makes the scene the test starts in: by default the test content's scene 0.
  virtual void OpenScene() { platform::SceneManager::LoadScene(0); }

 private:
  int _pageListener = 0;
  Vec3 _pointer;
};

}  // namespace line_testing
