// One node of the chase board: who stands on it, whether it is an exit, its bin, and its touch state (idle, a
// lit move target, or a lit barrier end). The board attaches it to each node object of the level template.
// Invariant: _isPass is true exactly when Types is empty; a bin node holds a RubbishBin entry for good.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "chase/player_type.h"

class Vok_Level;
class Vok_RubbishBin;
namespace platform {
class Object;
}

class Vok_Pos final : public platform::Component {
 public:
  platform::Ref<Vok_Level> Level;
  // One entry per occupant; a kind may stand here more than once.
  std::vector<PlayerType> Types;
  bool IsExit = false;
  platform::Ref<Vok_RubbishBin> RubbishBin;

  // Index, board, highlight circle (the node object's first child, hidden) and, by the node object's markers, a
  // bin (mesh marker, no touch area: gets a touch area, a bin and its circle sprite) or grass (both markers).
  void Init(int32_t index, Vok_Level* level);

  void AddType(PlayerType type);
  // Removes the first entry equal to `type`; nothing when there is none.
  void RemoveType(PlayerType type);
  // True only when `type` is the one occupant.
  bool ContainsType(PlayerType type) const;
  int32_t GetIndex() const { return _index; }
  bool GetIsPass() const { return _isPass; }
  bool GetIsOnClick() const { return _isOnClick; }
  bool GetIsMove() const { return _isMove; }
  int32_t GetObstacleStep() const { return _obstacleStep; }
  platform::Object* GetCircle() const { return _circle.Get(); }

  // Move mode, lit or not; the circle shows exactly when lit.
  void SetIsOnClick(bool isOnClick);
  // Barrier mode for end `step` (1 or 2), lit or not.
  void SetObstacle(int32_t step, bool isOnClick);
  // The chosen first barrier end: its circle shows in the marker colour, and it takes no touch.
  void MarkObstacleStart();
  bool IsObstacleStart() const { return _isObstacleStart; }
  static constexpr platform::Color kStartMarkColor{1, 0.45f, 0.1f, 1};

  // A touch: nothing while unlit; else the move or the barrier end, then the sound "Hardfall".
  void OnPointerDown() override;

  template <class V>
  void Fields(V& v) {
    v("Level", Level);
    v("Types", Types);
    v("IsExit", IsExit);
    v("RubbishBin", RubbishBin);
    v("_isOnClick", _isOnClick);
    v("_isPass", _isPass);
    v("_circle", _circle);
    v("_index", _index);
    v("_isMove", _isMove);
    v("_obstacleStep", _obstacleStep);
  }

 private:
  void ShowCircle(bool show);
  void SetCircleColor(const platform::Color& color);

  bool _isOnClick = false;
  bool _isPass = true;
  platform::Ref<platform::Object> _circle;
  int32_t _index = 0;
  bool _isMove = false;
  int32_t _obstacleStep = 0;
  bool _isObstacleStart = false;
  // The circle's own colour, restored when the start mark goes.
  platform::Color _circleColor{1, 1, 1, 1};
};
