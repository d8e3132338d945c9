// Audio: the sound system above the devices. It keeps the current device (headless until the app chooses SDL),
// the sources that are playing, and an engine system (FramePhase::FrameEnd) that polls the device once a frame
// and lets go of sources whose sound has ended. Installed on first use, and again after ProcessState::Reset,
// which also returns it to headless. Main thread only; no device callback ever reaches game code.
#pragma once

#include <functional>

#include "platform/audio/audio_device.h"

namespace platform {

class AudioSource;

class Audio {
 public:
  enum class Backend { Headless, Sdl };

  // Stops every source and switches to `backend` (nothing happens when it is already the one in use). For Sdl,
  // false (logged, headless kept) when no SDL device could be opened even with the dummy driver.
  static bool Init(Backend backend);
  static void UseHeadless() { Init(Backend::Headless); }
  static bool UseSdl() { return Init(Backend::Sdl); }
  static Backend CurrentBackend();
  // The open device.
  static AudioDevice& Device();

  // Sources playing now (not paused, not finished).
  static int PlayingCount();
  // Stops every playing source.
  static void StopAll();

  // Calls `fn` each time a source starts playing (muted ones too: the listener can check Mute()). Returns an
  // id for RemoveOnPlay. Listeners run inside AudioSource::Play, on the main thread; ProcessState::Reset drops
  // them with the rest of the state.
  static int OnPlay(std::function<void(const AudioSource&)> fn);
  static void RemoveOnPlay(int id);

 private:
  friend class AudioSource;
  friend class AudioClip;
  static void Track(AudioSource& source);
  static void Untrack(VoiceId voice);
  static void NotifyPlayed(const AudioSource& source);
  static void ForgetClip(const AudioClip& clip);
  static void Poll();
  static void EnsureSystem();
};

}  // namespace platform
