// AudioSource: the component that plays a clip, as in a mainstream engine. It plays through the current device
// (Audio), which an engine system polls once a frame. Disabling it, deactivating its object or destroying it
// stops it; a source never outlives its voice, so no sound state refers to a destroyed source. Each start is
// reported to the event stream as "sound" {"clip", "object", "loop", "muted"}.
// Serialised fields: "clip" (asset path), "volume", "loop", "mute", "playOnAwake".
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/core/component.h"

namespace platform {

class AudioSource : public Component {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  // The clip (null when none, or when it has been unloaded since).
  AudioClip* Clip() const;
  // Sets the clip; a playing source stops, as the old sound no longer belongs to it.
  void SetClip(AudioClip* clip);
  // 0-1; values outside are clamped, NaN is refused (logged) and the old volume kept. Applies while playing.
  float Volume() const;
  void SetVolume(float volume);
  // A muted source plays on (its time runs) at volume 0. Applies while playing.
  bool Mute() const { return _mute; }
  void SetMute(bool mute);
  // Read by Play: a looping source plays until stopped.
  bool Loop() const { return _loop; }
  void SetLoop(bool loop) { _loop = loop; }
  // Plays each time the source becomes enabled and active (if it has a clip). Off by default, so sources made
  // in code stay quiet until asked.
  bool PlayOnAwake() const { return _playOnAwake; }
  void SetPlayOnAwake(bool playOnAwake) { _playOnAwake = playOnAwake; }

  // Starts the clip from its beginning (restarting it if playing). Logged no-op without a clip or while the
  // source is disabled or its object inactive.
  void Play();
  // Ends the sound at once; the next Play starts from the beginning.
  void Stop();
  // Holds the sound where it is; UnPause goes on from there. No-op unless playing.
  void Pause();
  void UnPause();
  // True from Play until the clip has played to its end (never, when looping) or is stopped; false while paused.
  bool IsPlaying() const;
  bool IsPaused() const { return _paused && HasVoice(); }
  // Seconds into the clip (wrapping when looping); 0 when stopped.
  double PlaybackTime() const;
  // The device voice, for tests and diagnostics (0 when none).
  VoiceId Voice() const { return _voice; }

  template <class V>
  void Fields(V& v) {
    v("clip", _clip);
    v("volume", _volume);
    v("loop", _loop);
    v("mute", _mute);
    v("playOnAwake", _playOnAwake);
  }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Sound holds while the app is in the background and goes on when it comes back.
  void OnApplicationPause(bool paused) override;

 private:
  friend class Audio;
  bool HasVoice() const;
  float EffectiveVolume() const { return _mute ? 0.f : Volume(); }
  // Stops the voice and forgets it.
  void ReleaseVoice();
  // Forgets the voice without telling the device (it has ended or is being closed).
  void Detach();

  AssetRef<AudioClip> _clip;
  float _volume = 1;  // may hold an out-of-range value read from content; Volume() clamps it
  bool _loop = false;
  bool _mute = false;
  bool _playOnAwake = false;
  bool _paused = false;     // held by Pause
  bool _heldByApp = false;  // held while the app is in the background
  VoiceId _voice = 0;
};

}  // namespace platform
