/*
 * Plays a clip by holding the id of one device voice at a time. Play releases the old voice, asks
 * the device for a new one, has Audio track it and then tells the listeners; stopping, changing
 * the clip, disabling and destruction go through ReleaseVoice. The id can outlast the sound until
 * Audio's poll detaches it, so HasVoice asks the device as well. Pause and OnApplicationPause hold
 * the voice under separate flags, and it runs on once both are clear.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio.h"
#include "platform/core/debug.h"
#include "platform/core/event_stream.h"
#include "platform/core/object.h"
#include "platform/core/schema.h"

namespace platform {

PLATFORM_REGISTER_COMPONENT(AudioSource);

namespace {
std::string Where(const AudioSource& s) {
  return "AudioSource on '" + s.GetObject()->Path() + "'";
}
}  // namespace

AudioSource::~AudioSource() {
  ReleaseVoice();
}

AudioClip* AudioSource::Clip() const {
  AudioClip* clip = _clip.Get();
  return AudioClip::IsLive(clip) ? clip : nullptr;
}

void AudioSource::SetClip(AudioClip* clip) {
  if (clip == _clip.Get()) return;
  ReleaseVoice();
  _clip = AssetRef<AudioClip>(clip);
}

float AudioSource::Volume() const {
  // Fields fills _volume directly, past the checks in SetVolume. NaN is the one value unequal to
  // itself and reads as 1; 1.5 also reads as 1.
  return _volume == _volume ? std::clamp(_volume, 0.f, 1.f) : 1.f;
}

void AudioSource::SetVolume(float volume) {
  if (volume != volume) {
    Debug::LogWarning(Where(*this) + ": volume NaN refused, kept " + std::to_string(Volume()) +
                      "; pass a number from 0 to 1");
    return;
  }
  _volume = std::clamp(volume, 0.f, 1.f);
  if (HasVoice()) Audio::Device().SetVolume(_voice, EffectiveVolume());
}

void AudioSource::SetMute(bool mute) {
  _mute = mute;
  if (HasVoice()) Audio::Device().SetVolume(_voice, EffectiveVolume());
}

void AudioSource::Play() {
  AudioClip* clip = Clip();
  if (!clip) {
    Debug::LogWarning(Where(*this) +
                      (_clip.Get() ? ": Play after its clip '" + _clip.Path() + "' was unloaded"
                                   : std::string(": Play with no clip")) +
                      "; set a clip first");
    return;
  }
  if (!IsActiveAndEnabled()) {
    Debug::LogWarning(Where(*this) + ": Play on a disabled source or inactive object ('" + clip->Path() +
                      "' not played); enable it first");
    return;
  }
  ReleaseVoice();
  _voice = Audio::Device().Play(*clip, EffectiveVolume(), _loop);
  if (_voice == 0) return;  // the device logged why
  // Track copies the voice id from the source, so _voice must be set first.
  Audio::Track(*this);
  if (EventStream::Active())
    EventStream::Emit("sound",
                      {{"clip", clip->Path()}, {"object", GetObject()->Path()}, {"loop", _loop}, {"muted", _mute}});
  Audio::NotifyPlayed(*this);
}

void AudioSource::Stop() {
  ReleaseVoice();
}

void AudioSource::Pause() {
  if (!IsPlaying()) return;
  Audio::Device().SetPaused(_voice, true);
  _paused = true;
}

void AudioSource::UnPause() {
  if (!IsPaused()) return;
  // In the background just the flag is cleared; OnApplicationPause(false) then releases the voice.
  if (!_heldByApp) Audio::Device().SetPaused(_voice, false);
  _paused = false;
}

void AudioSource::OnApplicationPause(bool paused) {
  if (paused && !_heldByApp && HasVoice()) {
    if (!_paused) Audio::Device().SetPaused(_voice, true);
    _heldByApp = true;
  } else if (!paused && _heldByApp) {
    _heldByApp = false;
    if (!_paused && HasVoice()) Audio::Device().SetPaused(_voice, false);
  }
}

bool AudioSource::HasVoice() const {
  return _voice != 0 && Audio::Device().IsPlaying(_voice);
}

bool AudioSource::IsPlaying() const {
  return !_paused && HasVoice();
}

double AudioSource::PlaybackTime() const {
  return HasVoice() ? Audio::Device().Position(_voice) : 0.0;
}

void AudioSource::ReleaseVoice() {
  // Untrack also stops the voice on the device. Unlike Audio::Device(), it does not create the
  // sound state when there is none, which matters for sources destroyed late.
  if (_voice != 0) Audio::Untrack(_voice);
  Detach();
}

void AudioSource::Detach() {
  _voice = 0;
  _paused = false;
  _heldByApp = false;
}

void AudioSource::OnEnable() {
  // The clip test keeps a source without one from logging Play's warning each time it is enabled.
  if (_playOnAwake && Clip()) Play();
}

void AudioSource::OnDisable() {
  ReleaseVoice();
}

void AudioSource::OnDestroy() {
  ReleaseVoice();
}

}  // namespace platform
