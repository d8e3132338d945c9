/*
 * Runs a looping tap demonstration on the board until Done is called. Start shows the text line,
 * creates the pointer and the hidden glow as children, and starts the Show coroutine, which asks
 * the board each round for the first police figure's moves and lets Spot pick one. Done stops that
 * coroutine before destroying the two objects it works on. The component must sit on the same
 * object as Vok_Level, since Show finds the board with GetComponent.
 */
#include "chase/guide.h"

#include <vector>

#include "platform/assets/assets.h"
#include "platform/core/object.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween.h"
#include "chase/ingame_menu.h"
#include "chase/level.h"
#include "chase/mgr.h"
#include "chase/police.h"
#include "chase/pos.h"
#include "chase/thief.h"
#include "framework/first_guide.h"
#include "framework/view_mgr.h"

PLATFORM_REGISTER_COMPONENT(Vok_Guide);

namespace {

platform::ui::Text* GuideLine() {
  Vok_IngameMenu* page = YX::ViewMgr::GetViewPage<Vok_IngameMenu>();
  return page ? page->GuideText.Get() : nullptr;
}

// The lit spot the pointer shows: the move nearest the thief, an exit only when there is nothing else (stepping
// onto an exit is not the lesson).
const Vok_Pos* Spot(const Vok_Level& level, const std::vector<int32_t>& moves) {
  const Vok_Thief* thief = level.GetThief();
  const Vok_Pos* best = nullptr;
  float bestScore = 0;
  for (int32_t index : moves) {
    if (!level.HasNode(index)) continue;
    const Vok_Pos* pos = level.Pos.at(index).Get();
    // Without a thief every distance counts as 0, so the first node that is no exit wins.
    float score = thief ? platform::Vec3::Distance(pos->GetObject()->Position(), thief->GetObject()->Position()) : 0;
    // The penalty outweighs any distance below 1000: an exit 1 unit from the thief scores 1001 and
    // loses to a plain node 3 units away, which scores 3.
    if (pos->IsExit) score += 1000;
    if (!best || score < bestScore) {
      best = pos;
      bestScore = score;
    }
  }
  return best;
}

}  // namespace

bool Vok_Guide::Wanted(const Vok_Level& board) {
  const Vok_Mgr* mgr = Vok_Mgr::Instance();
  return mgr->GetBoard() == &board && mgr->GetGameMode() == GameMode::Normal && mgr->GetLevel() == 1 &&
         !YX::FirstGuide::Seen(kSeenKey);
}

void Vok_Guide::Start() {
  // Done may have come before Start; then nothing is shown or created.
  if (_done) return;
  _line = GuideLine();
  YX::FirstGuide::ShowLine(_line.Get(), kLineKey);
  platform::Object* pointer = platform::Object::Create(kPointerName, GetObject());
  auto* drawer = pointer->AddComponent<platform::SpriteRenderer>();
  drawer->sprite = platform::AssetRef<platform::Sprite>(platform::Assets::Load<platform::Sprite>(kPointerSprite));
  drawer->sortingOrder = kPointerOrder;
  _pointer = pointer;
  platform::Object* glow = platform::Object::Create(kGlowName, GetObject());
  auto* light = glow->AddComponent<platform::SpriteRenderer>();
  light->sprite = platform::AssetRef<platform::Sprite>(platform::Assets::Load<platform::Sprite>(kGlowSprite));
  light->sortingOrder = kGlowOrder;
  glow->SetActive(false);
  _glow = glow;
  StartRoutine(Show());
}

void Vok_Guide::OnDisable() {
  // Only the line this guidance showed: no page is looked up (or made) while a scene is taken down.
  YX::FirstGuide::HideLine(_line.Get());
}

void Vok_Guide::Done() {
  // Later calls return here, so the mark is stored and the objects are destroyed once.
  if (_done) return;
  _done = true;
  YX::FirstGuide::MarkSeen(kSeenKey);
  YX::FirstGuide::HideLine(_line.Get());
  StopAllRoutines();
  if (platform::Object* pointer = _pointer.Get()) platform::Destroy(pointer);
  if (platform::Object* glow = _glow.Get()) platform::Destroy(glow);
}

platform::Routine Vok_Guide::Show() {
  constexpr float kMove = 0.6f, kTap = 0.15f, kHold = 0.5f;
  constexpr float kFigureTapHeight = 0.25f;  // on the figure's body, where its touch area is
  const auto tap = [](platform::Object* pointer) {
    // One tap shrinks the pointer to 0.8 in 0.15 s and grows it back in another 0.15 s. The
    // callback holds a Ref because the pointer may be destroyed in between.
    platform::Tweens::Scale(pointer, platform::Vec3{0.8f, 0.8f, 1}, kTap)
        .OnComplete([p = platform::Ref<platform::Object>(pointer)] {
          if (platform::Object* o = p.Get()) platform::Tweens::Scale(o, platform::Vec3{1, 1, 1}, kTap);
        });
  };
  std::vector<int32_t> moves;  // kept across the loop, so showing the hint again allocates nothing
  // A round takes about 0.5 + 0.6 + 1.0 = 2.1 s, or 1.5 s when Spot finds no node.
  for (;;) {
    auto* level = GetComponent<Vok_Level>();
    platform::Object* pointer = _pointer.Get();
    Vok_Police* police = level && !level->Polices.empty() ? level->Polices.front().Get() : nullptr;
    platform::Object* glow = _glow.Get();
    // Everything is looked up again each round because objects can vanish during the waits; if one
    // is missing the loop ends for good.
    if (!pointer || !glow || !police) co_return;
    glow->SetActive(false);
    level->GetMovePos(police->GetIndex(), PlayerType::Police, moves);
    // A tween left from the last round would go on changing the scale or position set below.
    platform::Tweens::Kill(pointer);
    pointer->SetLocalScale({1, 1, 1});
    pointer->SetPosition(police->GetObject()->Position() + platform::Vec3{0, kFigureTapHeight, -2});
    tap(pointer);
    co_await platform::WaitSeconds(kHold);
    if (const Vok_Pos* spot = Spot(*level, moves)) {
      // The officer is "selected": the spot lights as a real touch would light it.
      glow->SetPosition(spot->GetObject()->Position());
      glow->SetActive(true);
      const platform::Vec3 to = spot->GetObject()->Position() + platform::Vec3{0, 0, -2};
      platform::Tweens::Move(pointer, to, kMove);
      co_await platform::WaitSeconds(kMove);
      tap(pointer);
    }
    co_await platform::WaitSeconds(kHold * 2);
  }
}
