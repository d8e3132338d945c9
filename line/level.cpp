/*
 * Turns a copied level template into a playable round and follows it to its end. Scan attaches a
 * Zel_Player to each active figure and hangs pooled art below figures, monsters and destinations.
 * The figures then report back through LineFinish and MoveFinish, which share lineIndex: it counts
 * up while lines are drawn and down as figures arrive. Contacts end the round through LoseGame
 * instead. Delayed pages hold a Ref to the level and ask IsLive before they show, because DesSelf
 * can take the level down while a timer is pending.
 */
#include "line/level.h"

#include <string>
#include <string_view>
#include <utility>

#include "platform/core/debug.h"
#include "platform/physics/collider_2d.h"
#include "platform/tween/tween.h"
#include "framework/pool_mgr.h"
#include "framework/tween_timer_tool.h"
#include "framework/view_mgr.h"
#include "line/destination.h"
#include "line/guide.h"
#include "line/lose_menu.h"
#include "line/mgr.h"
#include "line/monster.h"
#include "line/player.h"
#include "line/player_rig.h"
#include "line/win_menu.h"
#include "services/report_manager.h"

PLATFORM_REGISTER_COMPONENT(Zel_Level);

namespace {

// The search is case-sensitive, and the scan relies on it: "Female" does not contain "Male", as
// its "male" is lower-case, so "ToiletFemale" does not match "ToiletMale" either.
bool Has(std::string_view name, std::string_view part) {
  return name.find(part) != std::string_view::npos;
}

template <class T>
void ReturnAll(std::vector<platform::Ref<T>>& list) {
  for (auto& item : list)
    if (T* t = item.Get()) t->EnqueueSelf();
  // Emptying the list means a second take-down finds nothing to hand to the pool again.
  list.clear();
}

void ReportEnd(int result) {
  Max::Analytics::ReportManager::GameEnd("0", std::to_string(Zel_Mgr::Instance()->GetLevel()), result);
}

}  // namespace

// [SECTION] the scan

void Zel_Level::Start() {
  // The scan comes first so that Wanted is given a level whose lists are already filled.
  Scan();
  if (Zel_Guide::Wanted(*this)) GetObject()->AddComponent<Zel_Guide>();
}

void Zel_Level::Scan() {
  _scanned = true;
  const int skin = Zel_Mgr::Instance()->Info.SkinIndex;
  for (platform::Object* obj : platform::FindObjectsWithTag("Player")) {
    // The tag search covers the whole scene, not just this copy. A level taken down stays there,
    // hidden, until its delayed destruction, and this test keeps its figures out of the new level.
    if (!obj->ActiveInHierarchy()) continue;
    auto* player = obj->AddComponent<Zel_Player>();
    // Zel_Player::Start reads Gender and looks for a rig below the figure, so both have to be in
    // place before it runs; the steps below see to that.
    player->Level = this;
    lines.emplace_back(player);
    const std::string& name = obj->Name();
    if (Has(name, "Male")) {
      player->Gender = "Male";
      if (auto* male = YX::PoolMgr::GetPoolPre<Zel_Male>(obj, true)) {
        male->SetScale(0.5f);
        males.emplace_back(male);
      }
    }
    if (Has(name, "Female")) {
      player->Gender = "Female";
      if (auto* art = YX::PoolMgr::GetPoolPre<Zel_Female>(obj, true)) {
        art->SetSkinIndex(skin);
        art->SetScale(0.5f);
        female.emplace_back(art);
      }
    }
    if (player->Gender.empty())
      platform::Debug::LogError(obj->Path() +
                                ": a figure's name must contain \"Male\" or \"Female\"; it gets no "
                                "art and only shared destinations accept it");
  }
  if (lines.empty())
    platform::Debug::LogError(GetObject()->Path() +
                              ": the level has no figures (active objects tagged \"Player\"); it can never end");
  platform::Object* root = GetObject();
  for (int i = 0; i < root->ChildCount(); ++i) {
    platform::Object* child = root->GetChild(i);
    const std::string& name = child->Name();
    if (Has(name, "Hint")) {
      // With several matching children all are hidden and the last one is kept.
      Hint = child;
      child->SetActive(false);
    }
    if (Has(name, "Monster")) {
      // The box belongs to the level's own monster object, not to the art, because that object is
      // what moves and touches figures. Without a box the art is still added and still hunts.
      if (auto* box = child->GetComponent<platform::BoxCollider2D>())
        box->size = kMonsterBox;
      else
        platform::Debug::LogWarning(child->Path() + ": a monster without a BoxCollider2D cannot catch figures");
      if (auto* monster = YX::PoolMgr::GetPoolPre<Zel_Monster>(child, true)) monsters.emplace_back(monster);
    }
    // Has to run before the art is fetched: child 0 is then still the template's placeholder.
    // Afterwards, a destination without a placeholder could have its new art hidden instead.
    auto hidePlaceholder = [child] {
      if (platform::Object* first = child->GetChild(0)) first->SetActive(false);
    };
    if (Has(name, "ToiletMale") || Has(name, "DoorMale")) {
      hidePlaceholder();
      if (auto* art = YX::PoolMgr::GetPoolPre<Zel_House>(child, true)) houses.emplace_back(art);
    }
    if (Has(name, "ToiletFemale") || Has(name, "DoorFemale")) {
      hidePlaceholder();
      if (auto* art = YX::PoolMgr::GetPoolPre<Zel_Cave>(child, true)) caves.emplace_back(art);
    }
    if (Has(name, "ToiletBoth") || Has(name, "DoorBoth")) {
      hidePlaceholder();
      if (auto* art = YX::PoolMgr::GetPoolPre<Zel_Circus>(child, true)) circus.emplace_back(art);
    }
  }
}

// [SECTION] outcome

bool Zel_Level::IsLive() const {
  // DesSelf hides the object two seconds before it is destroyed, so the active flag is what tells
  // a level already taken down from the one being played.
  const platform::Object* obj = GetObject();
  return obj && !obj->IsDestroyed() && obj->ActiveSelf();
}

// Called by a figure whose line ended on a destination, right or wrong. With three figures the
// first two calls leave lineIndex at 1 and 2 and return; the third makes it 3 and starts
// everything.
void Zel_Level::LineFinish() {
  if (Zel_Guide* guide = GetComponent<Zel_Guide>()) guide->Done();
  ++lineIndex;
  if (lineIndex < static_cast<int32_t>(lines.size())) return;
  // The figure that made this call sets its _isCorrect only after the call returns. That is early
  // enough, since the flag is read on arrival.
  for (auto& line : lines)
    if (Zel_Player* p = line.Get()) p->StartMove();
  for (auto& monster : monsters)
    if (Zel_Monster* m = monster.Get()) m->StartMove();
}

// Counts down from the number of figures: with three, arrivals give 2, 1, 0, and the outcome is
// decided at 0. A wrong arrival clears isWin for good but does not end the level before the last
// figure is in.
void Zel_Level::MoveFinish(bool b) {
  if (!b) isWin = false;
  --lineIndex;
  if (lineIndex > 0) return;
  if (isWin) {
    // A level taken down before the page is due (replay, back) shows nothing and reports nothing.
    platform::Ref<Zel_Level> self(this);
    YX::TweenTimerTool::StartTimer(
        kWinDelaySeconds,
        [self] {
          Zel_Level* level = self.Get();
          if (!level || !level->IsLive()) return;
          YX::ViewMgr::ShowViewPage<Zel_WinMenu>();
          ReportEnd(1);
        },
        0);
    return;
  }
  // A cause already recorded by a contact is kept.
  if (_loseReason == Zel_LoseReason::None) _loseReason = Zel_LoseReason::WrongDoor;
  YX::ViewMgr::ShowViewPage<Zel_LoseMenu>();
  ReportEnd(0);
}

void Zel_Level::LoseGame(float time, Zel_LoseReason reason) {
  // The reason has to be stored before the call below sets _islose. When two figures meet, both
  // may report it; the second report changes nothing.
  if (!_islose && _loseReason == Zel_LoseReason::None) _loseReason = reason;
  LoseGame(time);
}

void Zel_Level::LoseGame(float time) {
  // The first loss also fixes the delay: a trap (0.5 s) touched after a fight (1 s) does not bring
  // the page forward.
  if (_islose) return;
  _islose = true;
  platform::Ref<Zel_Level> self(this);
  YX::TweenTimerTool::StartTimer(
      time,
      [self] {
        Zel_Level* level = self.Get();
        if (!level || !level->IsLive()) return;
        YX::ViewMgr::ShowViewPage<Zel_LoseMenu>();
        ReportEnd(0);
      },
      0);
}

void Zel_Level::CreateFight(platform::Vec3 pos) {
  if (_fightAnim) return;
  // Fetched without a parent, so the animation does not hang below the level; DesSelf has to
  // return it separately.
  auto* fight = YX::PoolMgr::GetPoolPre<Zel_FightAnim>(nullptr, true);
  if (!fight) return;
  _fightAnim = fight;
  fight->GetObject()->SetPosition(pos);
}

Zel_FightAnim* Zel_Level::FightAnim() const {
  return _fightAnim.Get();
}

// [SECTION] hint and take-down

bool Zel_Level::ShowHint() {
  platform::Object* hint = Hint.Get();
  if (!hint) {
    platform::Debug::LogWarning(GetObject()->Path() + ": the level has no child named \"Hint\"; no hint is shown");
    return false;
  }
  if (hint->ChildCount() == 0) {
    platform::Debug::LogWarning(hint->Path() + ": the hint has no paths; no hint is shown");
    return false;
  }
  hint->SetActive(true);
  // Shown again after the first-level guidance hid it: its pointers are still on their rounds.
  if (std::exchange(_hintStarted, true)) return true;
  // The routines are started on the level, not on the hint object they animate.
  for (int i = 0; i < hint->ChildCount(); ++i) StartRoutine(HintPath(hint->GetChild(i)));
  return true;
}

// Child 0 of a path is the pointer, child 1 the start, and the children from 2 on are the points
// to visit in order. The path is held as a Ref and looked up again each round, so the routine ends
// once the path is gone.
platform::Routine Zel_Level::HintPath(platform::Ref<platform::Object> path) {
  for (;;) {
    platform::Object* c = path.Get();
    if (!c) co_return;
    platform::Object* pointer = c->GetChild(0);
    platform::Object* start = c->GetChild(1);
    if (!pointer || !start) {
      platform::Debug::LogWarning(c->Path() + ": a hint path needs a pointer and a start point");
      co_return;
    }
    // A tween of the last round may still hold its final frame; it must not drag the pointer off the start.
    platform::Tweens::Kill(pointer);
    pointer->SetPosition(start->Position());
    for (int i = 2; i < c->ChildCount(); ++i) {
      const platform::Vec3 to = c->GetChild(i)->Position();
      // The wait below uses the same time as the tween, so each stretch ends before the next
      // begins: 10 units take 10 * 0.2 = 2 s.
      const float seconds = platform::Vec3::Distance(pointer->Position(), to) * kHintSecondsPerUnit;
      platform::Tweens::Move(pointer, to, seconds).SetEase(platform::Ease::Linear);
      co_await platform::WaitSeconds(seconds);
    }
    // A path without points to visit still yields a frame, so the routine never spins in one frame.
    if (c->ChildCount() <= 2) co_await platform::NextFrame();
  }
}

// The pooled art hangs below objects of this level and would be destroyed with them, so it goes
// back to the pools first. The Zel_Player components are not pooled and go with the copy.
void Zel_Level::DesSelf() {
  ReturnAll(males);
  ReturnAll(female);
  ReturnAll(monsters);
  ReturnAll(houses);
  ReturnAll(caves);
  ReturnAll(circus);
  if (Zel_FightAnim* fight = _fightAnim.Get()) fight->EnqueueSelf();
  _fightAnim = nullptr;
  // Hiding at once makes IsLive false for pending page timers and keeps these figures out of the
  // next level's scan.
  GetObject()->SetActive(false);
  platform::Destroy(GetObject(), kDestroySeconds);
}
