/*
 * Reports the chase board as events by comparing it, at each frame's end, with the last reported
 * state. A scene load is reported at once and renews the manager reference; Watch then finds the
 * current board, announces it when it is built and active, and hands it to WatchTurn on later
 * frames. The shared BoardWatch is the baseline, which moves forward with the reports, so an
 * unchanged board stays silent. EchoPlayEvents also starts the line game's reports, so one call
 * covers both games.
 */
#include "app/play_events.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/event_stream.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "app/line_events.h"
#include "chase/girl.h"
#include "chase/level.h"
#include "chase/mgr.h"
#include "chase/police.h"
#include "chase/pos.h"
#include "chase/thief.h"

namespace app {
namespace {

using platform::EventStream;

// The board being watched and what was last reported of it.
struct BoardWatch {
  platform::Ref<Vok_Mgr> mgr;
  platform::Ref<Vok_Level> board;
  bool announced = false;
  std::map<uint64_t, int32_t> nodeOf;  // figure object id -> node
  int32_t steps = 0;
  std::vector<int32_t> lit;
  bool litForMove = true;
  int32_t thiefAtLastTurnEnd = -1;  // or at the level's start
  // Scratch lists of every frame's look, kept so that watching a quiet board allocates nothing.
  std::vector<Vok_Player*> figures;
  std::vector<int32_t> litNow;
};

const char* FigureKind(PlayerType type) {
  switch (type) {
    case PlayerType::Police:
      return "police";
    case PlayerType::Thief:
      return "thief";
    case PlayerType::Girl:
      return "girl";
    default:
      return "figure";
  }
}

// Fills and returns the caller's list, so the result holds only until the next call with that
// list. Empty references are skipped, and the order of police, thief, girl is also the order of
// the move events.
const std::vector<Vok_Player*>& Figures(const Vok_Level& board, std::vector<Vok_Player*>& out) {
  out.clear();
  for (const auto& police : board.Polices)
    if (Vok_Police* p = police.Get()) out.push_back(p);
  if (Vok_Thief* thief = board.GetThief()) out.push_back(thief);
  if (Vok_Girl* girl = board.GetGirl()) out.push_back(girl);
  return out;
}

void Announce(BoardWatch& w, Vok_Mgr& mgr, Vok_Level& board) {
  w.announced = true;
  w.nodeOf.clear();
  EventStream::Fields figures = EventStream::Fields::object();
  for (Vok_Player* f : Figures(board, w.figures)) {
    w.nodeOf[f->GetObject()->InstanceId()] = f->GetIndex();
    figures[f->GetObject()->Path()] = f->GetIndex();
  }
  w.steps = board.GetStepNum();
  // Starting from an empty list makes nodes that are already lit show up as a change on the next
  // frame.
  w.lit.clear();
  w.thiefAtLastTurnEnd = board.GetThief() ? board.GetThief()->GetIndex() : -1;
  EventStream::Emit("level_loaded", {{"level", mgr.GetLevel()},
                                     {"mode", mgr.GetGameMode() == GameMode::Hard ? "hard" : "normal"},
                                     {"board", board.GetObject()->Name()},
                                     {"figures", figures}});
}

// The board decides the turn's end by itself; this reads it back the way it was decided: a thief that did not
// move this turn and has no move was caught, one on an exit got away, anything else plays on.
void ReportTurnEnd(BoardWatch& w, const Vok_Mgr& mgr, const Vok_Level& board) {
  const Vok_Thief* thief = board.GetThief();
  const int32_t node = thief ? thief->GetIndex() : -1;
  const char* outcome = "next_turn";
  // The exit is tested first, so a thief on an exit has escaped even if it stayed put without a
  // move. HasNode guards the at() lookup. With 7 as the last node, a thief still on 7 with no
  // moves is caught; one that went from 7 to 9 is not, even if 9 offers no move.
  if (thief && board.HasNode(node) && board.Pos.at(node)->IsExit)
    outcome = "escaped";
  else if (thief && node == w.thiefAtLastTurnEnd && board.GetMovePos(node, PlayerType::Thief).empty())
    outcome = "caught";
  // Updated only after the comparison above, which needs the node of the previous turn's end.
  w.thiefAtLastTurnEnd = node;
  EventStream::Emit("turn_end", {{"thief", node}, {"outcome", outcome}});
  // Wrapping in string_view compares the text; two bare char pointers would compare addresses.
  if (outcome != std::string_view("next_turn"))
    EventStream::Emit("level_ended",
                      {{"level", mgr.GetLevel()}, {"result", outcome == std::string_view("caught") ? "won" : "lost"}});
}

void WatchTurn(BoardWatch& w, const Vok_Mgr& mgr, Vok_Level& board) {
  std::vector<int32_t>& lit = w.litNow;
  lit.clear();
  bool forMove = true;
  for (const auto& [index, pos] : board.Pos)
    if (const Vok_Pos* p = pos.Get(); p && p->GetIsOnClick()) {
      lit.push_back(index);
      forMove = p->GetIsMove();
    }
  // The baseline also follows when the lights go out, though no event is sent then, so lighting
  // the same nodes again is reported anew.
  if (lit != w.lit || forMove != w.litForMove) {
    w.lit = lit;
    w.litForMove = forMove;
    if (!lit.empty()) {
      EventStream::Fields f = {{"mode", forMove ? "move" : "barrier"}, {"nodes", lit}};
      if (forMove)
        if (const Vok_Police* selected = board.GetPlayer()) f["police"] = selected->GetObject()->Path();
      EventStream::Emit("nodes_lit", f);
    }
  }
  for (Vok_Player* f : Figures(board, w.figures)) {
    // A reference into the map, so the assignment at the loop's end moves the baseline.
    int32_t& last = w.nodeOf[f->GetObject()->InstanceId()];
    if (last == f->GetIndex()) continue;
    EventStream::Emit(
        "figure_moved",
        {{"figure", FigureKind(f->Type)}, {"object", f->GetObject()->Path()}, {"from", last}, {"to", f->GetIndex()}});
    last = f->GetIndex();
  }
  if (board.GetStepNum() != w.steps) {
    // A turn ends when the count rises from zero or below to a positive number: 2, 1, 0, 2 ends
    // one turn, at the last change. Figures are compared earlier, so the thief's move comes out
    // before turn_end, and the new count follows it.
    const bool turnEnded = w.steps <= 0 && board.GetStepNum() > 0;
    w.steps = board.GetStepNum();
    if (turnEnded) ReportTurnEnd(w, mgr, board);
    EventStream::Emit("steps", {{"steps", w.steps}});
  }
}

void Watch(BoardWatch& w) {
  Vok_Mgr* mgr = w.mgr.Get();
  Vok_Level* board = mgr ? mgr->GetBoard() : nullptr;
  if (board != w.board.Get()) {
    w.board = board;
    w.announced = false;
  }
  // An unbuilt or inactive board postpones the announcement, so the baseline is taken from
  // finished figures.
  if (!board || !board->IsBuilt() || !board->GetObject()->ActiveInHierarchy()) return;
  if (!w.announced) {
    Announce(w, *mgr, *board);
    return;
  }
  WatchTurn(w, *mgr, *board);
}

}  // namespace

void EchoPlayEvents() {
  auto watch = std::make_shared<BoardWatch>();
  platform::SceneManager::AddSceneLoaded([watch](platform::Scene& scene) {
    EventStream::Emit("scene_loaded", {{"scene", scene.Name()}, {"build_index", scene.BuildIndex()}});
    // A game scene holds its manager; looking for it once per load keeps the frames free of searches.
    watch->mgr = platform::FindObjectOfType<Vok_Mgr>(true);
  });
  // One look per frame merges what happens within it: a figure going from node 3 over 4 to 5 in
  // one frame is reported as 3 to 5.
  platform::Engine::AddSystem(platform::FramePhase::FrameEnd, [watch] { Watch(*watch); });
  EchoLineEvents();
}

}  // namespace app
