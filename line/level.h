// One line level: attached by the manager to a copy of a level template, it scans the copy on its first frame
// (figures become drawable Zel_Players with pooled art, destinations get the chosen skin's art, monsters are
// armed, the hint is hidden), counts the finished lines and starts every walk and monster when the last one is
// drawn, decides the outcome (all arrived and correct: the win page 1 s later; one wrong: the lose page at once;
// a fight or a trap: the lose page 1 s or 0.5 s later, once), shows the hint and takes itself down.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "line/destination.h"
#include "line/monster.h"
#include "line/player.h"
#include "line/player_rig.h"

// Why a level was lost, for the lose page; the first cause of a level is the one kept.
enum class Zel_LoseReason { None, Met, Monster, Trap, WrongDoor };

class Zel_Level final : public platform::Component {
 public:
  std::vector<platform::Ref<Zel_Male>> males;
  std::vector<platform::Ref<Zel_Female>> female;
  std::vector<platform::Ref<Zel_Player>> lines;
  std::vector<platform::Ref<Zel_Monster>> monsters;
  std::vector<platform::Ref<Zel_House>> houses;
  std::vector<platform::Ref<Zel_Cave>> caves;
  std::vector<platform::Ref<Zel_Circus>> circus;
  // Finished lines while drawing; figures still walking once the walks start.
  int32_t lineIndex = 0;
  platform::Ref<platform::Object> Hint;
  // Stays true while every arrived figure was correct.
  bool isWin = true;

  template <class V>
  void Fields(V& v) {
    v("males", males);
    v("female", female);
    v("lines", lines);
    v("monsters", monsters);
    v("houses", houses);
    v("caves", caves);
    v("circus", circus);
    v("lineIndex", lineIndex);
    v("Hint", Hint);
    v("isWin", isWin);
  }

  static constexpr float kWinDelaySeconds = 1.0f;
  static constexpr float kFightLoseSeconds = 1.0f;
  static constexpr float kTrapLoseSeconds = 0.5f;
  static constexpr float kDestroySeconds = 2.0f;
  // The hint pointer moves 5 units a second.
  static constexpr float kHintSecondsPerUnit = 0.2f;
  static constexpr platform::Vec2 kMonsterBox{2, 2};

  // The scan (first frame).
  void Start() override;

  // One more line is finished; with the last one every figure walks and every monster hunts.
  void LineFinish();
  // One figure arrived; `b` is whether its destination accepted it.
  void MoveFinish(bool b);
  // A loss by contact, shown after `time` seconds; later calls are ignored.
  void LoseGame(float time);
  void LoseGame(float time, Zel_LoseReason reason);
  Zel_LoseReason LoseReason() const { return _loseReason; }
  // The fight animation at `pos`, once per level.
  void CreateFight(platform::Vec3 pos);
  // Shows the hint and starts one endless pointer routine per hint path. False (logged, nothing shown) when the
  // template has no hint or it has no paths, so a paid hint can be given back.
  bool ShowHint();
  // Every pooled art back to its pool, the level hidden at once and destroyed 2 s later.
  void DesSelf();

  bool IsScanned() const { return _scanned; }
  bool IsLose() const { return _islose; }
  Zel_FightAnim* FightAnim() const;

 private:
  void Scan();
  platform::Routine HintPath(platform::Ref<platform::Object> path);
  // Whether this level is still the one being played (not taken down).
  bool IsLive() const;

  platform::Ref<Zel_FightAnim> _fightAnim;
  bool _islose = false;
  bool _hintStarted = false;
  Zel_LoseReason _loseReason = Zel_LoseReason::None;
  bool _scanned = false;
};
