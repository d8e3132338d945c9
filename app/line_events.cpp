/*
 * Turns the state of the running line level into events by comparing it, at each frame's end, with
 * what was last reported. The scene hook finds the manager, the frame system follows the level
 * instance that manager holds, and the page listener notes the outcome page for the frame system
 * to report. All three callbacks share one LevelWatch through a shared pointer. A new level is
 * announced first, which resets the record, and its changes are reported from the next frame on.
 */
#include "app/line_events.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/event_stream.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "line/level.h"
#include "line/mgr.h"
#include "line/player.h"

namespace app {
namespace {

using platform::EventStream;

// What was last reported of one figure.
struct FigureWatch {
  bool drawing = false;
  bool finished = false;
  bool arrived = false;
  // Starts true, so a figure already inactive when its level is announced is reported gone on the
  // next watched frame.
  bool active = true;
};

// The level being watched and what was last reported of it.
struct LevelWatch {
  platform::Ref<Zel_Mgr> mgr;
  platform::Ref<Zel_Level> level;
  bool announced = false;
  bool walking = false;
  bool lost = false;
  bool fight = false;
  bool ended = false;
  // The outcome page last shown ("" for none), noted from the page events and reported at the frame's end.
  std::string outcomePage;
  std::map<uint64_t, FigureWatch> figures;  // figure object id -> last report
};

// Rounds x and y to hundredths (1.23456 becomes 1.23) and drops z. Widening to double first keeps
// float noise out of the printed number.
EventStream::Fields Position(const platform::Object& o) {
  const platform::Vec3 p = o.Position();
  const auto round2 = [](float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; };
  return EventStream::Fields::array({round2(p.x), round2(p.y)});
}

void Announce(LevelWatch& w, const Zel_Mgr& mgr, const Zel_Level& level) {
  w.announced = true;
  // These flags are latches that let each event out once per level; one left set would silence
  // that event for the next level.
  w.walking = w.lost = w.fight = w.ended = false;
  w.outcomePage.clear();
  w.figures.clear();
  EventStream::Fields figures = EventStream::Fields::object();
  for (const auto& ref : level.lines)
    if (const Zel_Player* p = ref.Get()) {
      figures[p->GetObject()->Path()] = p->Gender;
      w.figures[p->GetObject()->InstanceId()] = FigureWatch{};
    }
  EventStream::Emit("line_level",
                    {{"level", mgr.GetLevel()}, {"template", level.GetObject()->Name()}, {"figures", figures}});
}

void WatchFigures(LevelWatch& w, const Zel_Level& level) {
  // A level without figures must not count as all finished, or it would report walks starting.
  bool allFinished = !level.lines.empty();
  for (const auto& ref : level.lines) {
    const Zel_Player* p = ref.Get();
    if (!p) continue;
    const platform::Object& o = *p->GetObject();
    FigureWatch& f = w.figures[o.InstanceId()];
    // f.drawing still holds the previous frame's value here, so it is updated only after this
    // test. A figure that was drawing, has stopped and is not finished has lost its line.
    if (p->IsFinish() && !f.finished) {
      f.finished = true;
      EventStream::Emit("line_drawn", {{"figure", o.Path()},
                                       {"correct", p->IsCorrect()},
                                       {"vertices", p->Line() ? p->Line()->PositionCount() : 0},
                                       {"path_points", p->Path().size()}});
    } else if (f.drawing && !p->IsDrawing() && !p->IsFinish()) {
      EventStream::Emit("line_erased", {{"figure", o.Path()}});
    }
    f.drawing = p->IsDrawing();
    allFinished = allFinished && p->IsFinish();
    if (p->GetIsMoveFinish() && !f.arrived) {
      f.arrived = true;
      EventStream::Emit("figure_arrived", {{"figure", o.Path()}, {"correct", p->IsCorrect()}, {"at", Position(o)}});
    }
    // The level itself must be active, so hiding a whole level does not count as its figures
    // leaving.
    if (f.active && !o.ActiveInHierarchy() && level.GetObject()->ActiveInHierarchy()) {
      f.active = false;
      EventStream::Emit("figure_gone", {{"figure", o.Path()}, {"at", Position(o)}});
    }
  }
  if (allFinished && !w.walking) {
    w.walking = true;
    EventStream::Emit("walks_started", {{"figures", level.lines.size()}});
  }
}

void Watch(LevelWatch& w) {
  Zel_Mgr* mgr = w.mgr.Get();
  Zel_Level* level = mgr ? mgr->GetLevelInstance() : nullptr;
  // Instances are compared, not level numbers, so a replay of the same level is announced again.
  if (level != w.level.Get()) {
    w.level = level;
    w.announced = false;
  }
  // A non-null level implies a non-null manager, which the dereferences below rely on.
  if (!level || !level->IsScanned() || !level->GetObject()->ActiveInHierarchy()) return;
  if (!w.announced) {
    Announce(w, *mgr, *level);
    return;
  }
  WatchFigures(w, *level);
  // Checked before the loss, so that a fight and a loss first seen in the same frame give the
  // cause "meeting".
  if (level->FightAnim() && !w.fight) {
    w.fight = true;
    EventStream::Emit("fight", {{"at", Position(*level->FightAnim()->GetObject())}});
  }
  if (level->IsLose() && !w.lost) {
    w.lost = true;
    EventStream::Emit("contact_loss", {{"cause", w.fight ? "meeting" : "hazard"}});
  }
  if (!w.ended && !w.outcomePage.empty()) {
    w.ended = true;
    EventStream::Emit("level_ended",
                      {{"level", mgr->GetLevel()}, {"result", w.outcomePage == "Zel_WinMenu" ? "won" : "lost"}});
  }
}

}  // namespace

void EchoLineEvents() {
  auto watch = std::make_shared<LevelWatch>();
  platform::SceneManager::AddSceneLoaded([watch](platform::Scene&) {
    // A game scene holds its manager; looking for it once per load keeps the frames free of searches.
    watch->mgr = platform::FindObjectOfType<Zel_Mgr>(true);
    // Forgets the previous scene's level, so whichever instance turns up next is announced from
    // scratch.
    watch->level = nullptr;
    watch->announced = false;
  });
  platform::Engine::AddSystem(platform::FramePhase::FrameEnd, [watch] { Watch(*watch); });
  EventStream::AddEventListener([watch](const EventStream::Event& e) {
    if (e.kind != "page_shown" || !watch->level.Get()) return;
    const std::string page = e.Object().value("page", "");
    if (page == "Zel_WinMenu" || page == "Zel_LoseMenu") watch->outcomePage = page;
  });
}

}  // namespace app
