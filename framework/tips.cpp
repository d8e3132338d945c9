/*
 * Plays a pooled message's timed life as tweens owned by its node. PoolAwake finds the strip and
 * text, Initialize restarts the timeline, and the end of the text's fade-out, or a plain delay
 * when there is no text, hands the message back to PoolMgr. The fades and that delay run in real
 * time but the drift in game time, so a slowed game can pool the message before its drift ends.
 */
#include "framework/tips.h"

#include "platform/core/debug.h"
#include "platform/core/object.h"
#include "platform/tween/tween.h"
#include "framework/pool_mgr.h"
#include "localisation/language_mgr.h"

namespace YX {

using platform::Color;
using platform::Ref;
using platform::Tweens;
using platform::ui::Graphic;

PLATFORM_REGISTER_COMPONENT(Tips);

namespace {

// A real-time alpha fade of `graphic`, owned by the message's object.
platform::Tween FadeAlpha(platform::Object* owner, Ref<Graphic> graphic, float alpha, float seconds) {
  // Both lambdas test the Ref on every call, so a graphic destroyed mid-fade reads as clear and is
  // not written.
  return Tweens::ToAlpha(
             owner, [graphic] { return graphic ? graphic->color : Color::Clear(); },
             [graphic](Color c) {
               if (Graphic* g = graphic.Get()) g->color = c;
             },
             alpha, seconds)
      .SetEase(platform::Ease::OutQuad)
      .SetUpdate(true);
}

}  // namespace

void Tips::PoolAwake() {
  PoolBase::PoolAwake();
  _startPos = {0, -50, 0};
  _endPos = {0, 50, 0};
  _tipsUI = GetComponent<platform::ui::Image>();
  // The first text below the node, the strip's own node included if it carries one.
  _tipsText = GetObject()->GetComponentInChildren<platform::ui::Text>(true);
  if (!_tipsUI || !_tipsText)
    platform::Debug::LogWarning("Tips on " + GetObject()->Path() + ": the message template needs " +
                                (!_tipsUI ? "an Image (the strip) on its root" : "a Text below its root") +
                                "; the message shows without it");
}

void Tips::Initialize() {
  PoolBase::Initialize();
  platform::Object* node = GetObject();
  // Leftovers of the previous life (its game-time drift outlasts it when the game runs slower than real time).
  Tweens::Kill(node);
  if (platform::ui::Image* strip = _tipsUI.Get()) strip->color = Color::Clear();
  node->SetLocalPosition(_startPos);

  // The callback holds a Ref rather than a raw pointer, so a message destroyed before its time is
  // up is skipped.
  Ref<Tips> self(this);
  auto backToPool = [self] {
    if (Tips* tip = self.Get()) PoolMgr::EnqueuePoolPre<Tips>(tip);
  };
  const float fadeOutAt = kHoldSeconds;
  if (_tipsUI) {
    FadeAlpha(node, _tipsUI, 0.5f, kFadeInSeconds);
    FadeAlpha(node, _tipsUI, 0, kFadeOutSeconds).SetDelay(fadeOutAt);
  }
  if (_tipsText) {
    FadeAlpha(node, _tipsText, 1, kFadeInSeconds);
    // Only the text's fade carries the return, so one run of the timeline enqueues the message
    // once, at 1.5 + 0.5 = 2 s; the branch without text waits the same sum.
    FadeAlpha(node, _tipsText, 0, kFadeOutSeconds).SetDelay(fadeOutAt).OnComplete(backToPool);
  } else {
    Tweens::Delay(node, fadeOutAt + kFadeOutSeconds, backToPool).SetUpdate(true);
  }
  Tweens::MoveLocal(node, _endPos, kDriftSeconds).SetEase(platform::Ease::OutQuad);
}

void Tips::SetTipsText(const std::string& tips) {
  if (platform::ui::Text* text = _tipsText.Get()) text->text = Tembrik::ToolUtil::LanguageMgr::GetValueToKey(tips);
}

void Tips::EnqueueSelf() {
  GetObject()->SetParent(nullptr);
  PoolMgr::EnqueuePoolPre<Tips>(this);
}

}  // namespace YX
