// A figure of a line level (attached by the level scan): the player presses on it and drags a line to a
// destination; the drag is kept twice, as the visible polyline and as the walking path. Releasing over a
// destination finishes the line (and tells the level), anywhere else erases it; a line never crosses a wall.
// Once every line is finished the figure walks its path in 2 s, and its contacts decide the level: another
// figure (both vanish in a fight) or a trap (the figure dies) loses it. The drawing step polls the primary pointer
// every frame; the sampling rule itself is Zel_Rules.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/physics/physics_2d.h"
#include "platform/render/line_renderer.h"
#include "platform/skeleton/skeleton_animation.h"

class Zel_Level;

class Zel_Player final : public platform::Component {
 public:
  // "Male" or "Female": the line colours and the destinations that accept the figure.
  std::string Gender;
  platform::Ref<Zel_Level> Level;

  template <class V>
  void Fields(V& v) {
    v("Gender", Gender);
    v("Level", Level);
  }

  // The layers (by name, from the engine's layer table): a segment touching a wall is refused; a release over a
  // destination finishes the line.
  static constexpr const char* kWallLayer = "Wall";
  static constexpr const char* kDestinationLayer = "Destination";
  // Seconds of drag between two samples.
  static constexpr float kSampleSeconds = 0.02f;
  // The final approach: to the destination + kArrivalOffset, scaled to kArrivalScale, in kApproachSeconds.
  static constexpr float kApproachSeconds = 0.1f;
  static constexpr float kArrivalScale = 0.9f;
  static constexpr platform::Vec3 kArrivalOffset{0.2f, -0.8f, 0};
  static constexpr int kLineSortingOrder = 200;

  // Set-up: the line renderer, the figure art's skeleton, line colours and skin, "stand".
  void Start() override;
  // The drawing step: press, drag samples, release.
  void Update() override;
  // Another figure (a fight) or a trap (death) ends the level in a loss.
  void OnTriggerEnter2D(platform::Collider2D& other) override;

  // Walks the finished line (every figure at once, from Zel_Level.LineFinish).
  void StartMove();
  bool GetIsMoveFinish() const { return _isMoveFinish; }
  // Corner resampling of a polyline (Zel_Rules::AddLineRenderPos); the drawing step does not use it.
  static std::vector<platform::Vec3> AddLineRenderPos(const std::vector<platform::Vec3>& posList, int addNum);

  // [SECTION] state, for the level, the tests and the checker
  bool IsDrawing() const { return _isMove; }
  bool IsFinish() const { return _isFinish; }
  bool IsCorrect() const { return _isCorrect; }
  const std::vector<platform::Vec3>& Path() const { return _pos; }
  platform::LineRenderer* Line() const { return _line.Get(); }
  platform::SkeletonAnimation* Anim() const { return _anim.Get(); }

 private:
  void Press();
  void Drag();
  void Release();
  platform::Routine Walk(std::vector<platform::Vec3> points);
  void ClearLine();

  platform::Ref<platform::LineRenderer> _line;
  float _dis = 0;
  float _time = 0;
  platform::Vec3 _posValue;
  platform::Vec3 _oldPosValue;
  bool _isMove = false;
  bool _isFinish = false;
  bool _isCorrect = false;
  bool _isMoveFinish = false;
  platform::RoutineId _move = 0;
  platform::RaycastHit2D _hit;
  bool _isMouseUp = false;
  uint32_t _wallMask = 0;
  uint32_t _destinationMask = 0;
  platform::Ref<platform::SkeletonAnimation> _anim;
  std::vector<platform::Vec3> _pos;
};
