/*
 * Wires the settings buttons and keeps three check marks in step with the switches held by
 * MusicUtil. PoolAwake hooks up the clicks, Show copies the switches into the marks, and each
 * click works out the new state, hands it to MusicUtil to apply and store, then updates the mark.
 */
#include "framework/pause_panel.h"

#include "framework/music_util.h"

namespace YX {

using platform::Object;
using platform::Ref;

PLATFORM_REGISTER_COMPONENT(PausePanel);

namespace {

// What the player sees decides; a page without this mark goes by the switch itself.
bool Shown(const Ref<Object>& mark, bool switchOn) {
  const Object* o = mark.Get();
  return o != nullptr ? o->ActiveSelf() : switchOn;
}

void SetShown(const Ref<Object>& mark, bool shown) {
  if (Object* o = mark.Get()) o->SetActive(shown);
}

}  // namespace

void PausePanel::PoolAwake() {
  ViewPage::PoolAwake();
  // Owned by the page, so a click never reaches a page that is gone.
  if (auto* b = _bgMusicBtn.Get()) b->onClick.AddListener(this, [this] { BgMusicOnClick(); });
  if (auto* b = _effectMusicBtn.Get()) b->onClick.AddListener(this, [this] { EffectMusicOnClick(); });
  if (auto* b = _shakeBtn.Get()) b->onClick.AddListener(this, [this] { ShakeOnClick(); });
}

void PausePanel::Show() {
  ViewPage::Show();
  const MusicUtil::LocalMusicInfo& info = MusicUtil::Instance()->MusicInfo;
  SetShown(_bgMusicCheck, info.IsBgMusic);
  SetShown(_effectMusicCheck, info.IsEffectMusic);
  SetShown(_shakeCheck, info.IsShake);
}

void PausePanel::BgMusicOnClick() {
  MusicUtil* music = MusicUtil::Instance();
  // A visible mark gives false even if IsBgMusic is already false, so a click also brings a mark
  // and switch that disagree back into step.
  const bool on = !Shown(_bgMusicCheck, music->MusicInfo.IsBgMusic);
  music->SetBgMusicSwitch(on);
  SetShown(_bgMusicCheck, on);
}

void PausePanel::EffectMusicOnClick() {
  MusicUtil* music = MusicUtil::Instance();
  const bool on = !Shown(_effectMusicCheck, music->MusicInfo.IsEffectMusic);
  music->SetEffectMusicSwitch(on);
  SetShown(_effectMusicCheck, on);
}

void PausePanel::ShakeOnClick() {
  MusicUtil* music = MusicUtil::Instance();
  // Without a mark, a stored IsShake of true gives false here, and the SetShown below does
  // nothing.
  const bool on = !Shown(_shakeCheck, music->MusicInfo.IsShake);
  music->SetShakeSwitch(on);
  SetShown(_shakeCheck, on);
}

}  // namespace YX
