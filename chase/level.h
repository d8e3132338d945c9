// The chase board of one level: attached by the manager to a copy of the level template, given its graph, and
// built from the template on its first frame (Vok_LevelLayout). It holds the nodes, the figures and their
// visuals, the barriers and the steps of the turn, and runs the turn: the player's moves, the opponents' turn,
// the turn end (win, loss or next turn), the extra step, the barrier and the undo, and the teardown.
// The move rules themselves are Vok_Rules, read through this board's Vok_BoardView.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "chase/board_view.h"
#include "chase/level_data.h"
#include "chase/player_type.h"

namespace platform {
class Object;
}
class Vok_Pos;
class Vok_Male;
class Vok_Female;
class Vok_Duck;
class Vok_Police;
class Vok_Fire;
class Vok_Line;
class Vok_Thief;
class Vok_Girl;

class Vok_Level final : public platform::Component, public Vok_BoardView {
 public:
  // The level's graph; set by the manager before the first frame. Must outlive the board (assets do).
  const LevelData* levelData = nullptr;
  std::map<int32_t, platform::Ref<Vok_Pos>> Pos;
  std::vector<platform::Ref<Vok_Pos>> ExitPos;
  std::vector<int32_t> Grass;
  std::vector<platform::Ref<Vok_Male>> Males;
  std::vector<platform::Ref<Vok_Female>> Females;
  std::vector<platform::Ref<Vok_Duck>> Ducks;
  std::vector<platform::Ref<Vok_Police>> Polices;
  std::vector<platform::Ref<Vok_Fire>> Fires;
  // Runs once when the next barrier is in place.
  std::function<void()> obstacleDel;

  // Builds the board from the template (first frame). A faulty template is logged and leaves the board empty.
  void Start() override;
  bool IsBuilt() const { return _built; }

  // [SECTION] the board as the rules see it
  const LevelData& Graph() const override { return *levelData; }
  const std::vector<PlayerType>& TypesAt(int32_t index) const override;
  const std::vector<int32_t>& GrassNodes() const override { return Grass; }
  const std::map<int32_t, std::vector<int32_t>>& Barriers() const override { return _obstaclePos; }
  bool HasNode(int32_t index) const;
  bool IsGrass(int32_t index) const;

  // [SECTION] routes and moves
  // Where a figure of kind `type` on `index` may step (Vok_Rules::GetMovePos); empty on an unbuilt board.
  std::vector<int32_t> GetMovePos(int32_t index, PlayerType type) const;
  // The same into `out` (cleared first), for callers that keep a list between calls.
  void GetMovePos(int32_t index, PlayerType type, std::vector<int32_t>& out) const;
  // The same moves, lit as move targets; every other node dark, every node in move mode.
  std::vector<int32_t> GetPath(int32_t index, PlayerType type);
  void ClosePosTips();
  // The selected police figure walks to `index`; on arrival one step is used, and with none left the opponents
  // move (the thief, then the girl).
  void Move(int32_t index);
  void SetPlayer(Vok_Police* player);

  // [SECTION] turn end and props
  // The thief's move has ended on `index` (-1: caught): one step again, police unlocked, barriers count down,
  // then the win page (-1), the lose page (an exit) or simply the next turn.
  void SetDelBase(int32_t& index);
  // Steps of this turn; above 1 hangs a fire marker on every police figure, 1 or less takes them all off.
  void SetStepNum(int32_t value);
  // Barrier placement: every node lit for the first end; `del` runs once the barrier is in place.
  void Obstacle(std::function<void()> del);
  // A node touched in barrier mode: the first end (then only its neighbours are lit) or the second (the barrier).
  void SetObstacle(int32_t index, int32_t step);
  // Leaves barrier placement without a barrier: every node dark and in move mode; the callback is dropped.
  void CancelObstacle();
  // Reopens the edge key-value at once; the barrier leaves the list in the next frame.
  void RemoveLine(int32_t key, int32_t value, Vok_Line* line);
  void ClearLine();
  // Undo: the last police figure to move, the girl if she moved, and the thief walk back.
  void Replay();
  // Whether an undo makes sense now: not while any figure walks, not during the opponents' turn (which covers
  // the pause after a catch) and not once the level is won or lost. The pages ask before they charge for it.
  bool CanReplay() const;
  // The extra-step prop: two steps this turn; bought during the opponents' turn it is kept for the next one.
  // False (nothing given) once the thief is caught or the level is over.
  bool AddStep();
  bool IsOpponentsTurn() const { return _opponentsTurn; }
  bool IsOver() const { return _over; }
  bool AnyFigureWalking() const;
  // Visuals back to their pools, barriers gone, the level hidden and destroyed 2 s later.
  void DesSelf();

  // [SECTION] state, for the pages and for tests
  int32_t GetStepNum() const { return _stepNum; }
  Vok_Thief* GetThief() const;
  Vok_Girl* GetGirl() const;
  Vok_Police* GetPlayer() const;
  Vok_Police* GetOldPlayer() const;
  const std::vector<platform::Ref<Vok_Line>>& ObstacleLines() const { return _obstacleLine; }

  static constexpr float kDestroySeconds = 2;
  // Exit nodes get a ring child above the figures (they are drawn at sorting order 10).
  static constexpr std::string_view kExitRingName = "ExitRing";
  static constexpr std::string_view kExitRingSprite = "Sprites/Chase/ExitRing";
  static constexpr int kExitRingOrder = 12;

 private:
  void SetPoliceOnClick(bool on);
  static void AddExitRing(platform::Object& node);
  // One fire marker on each police figure.
  void AddFires();
  void OnPoliceArrived();
  platform::Routine DropLineNextFrame(platform::Ref<Vok_Line> line);

  bool _built = false;
  std::map<int32_t, std::vector<int32_t>> _obstaclePos;
  int32_t _startObstaclePos = 0;
  std::vector<platform::Ref<Vok_Line>> _obstacleLine;
  platform::Ref<Vok_Police> _player;
  platform::Ref<Vok_Police> _oldPlayer;
  platform::Ref<Vok_Thief> _thief;
  platform::Ref<Vok_Girl> _girl;
  int32_t _stepNum = 0;
  // From the police's last step to the turn end: the thief (and girl) move, or the caught thief's pause.
  bool _opponentsTurn = false;
  // Won or lost: nothing more happens on this board.
  bool _over = false;
  // An extra step bought during the opponents' turn, given again when the next turn starts.
  bool _keepExtraStep = false;
};
