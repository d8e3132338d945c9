// The sound device contract: what AudioSource needs from a backend. A voice is one playing clip, named by a
// VoiceId that is never reused, so a stale id (a voice that finished, or a device that was closed) is simply not
// playing and stopping it touches nothing else. Implementations: SdlAudioDevice (SDL_mixer) and
// HeadlessAudioDevice (no output; voices last their clip's length in game time). Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class AudioClip;

using VoiceId = uint64_t;  // 0: no voice

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // "headless" or "sdl".
  virtual std::string_view Name() const = 0;
  // Opens the output; false, with `error` saying why, when it cannot.
  virtual bool Open(std::string& error) = 0;
  // Stops every voice and releases the output. Safe to call when not open.
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;

  // Starts `clip` at `volume` (0-1), repeating until stopped when `loop`. The voice, or 0 (logged) on failure.
  virtual VoiceId Play(const AudioClip& clip, float volume, bool loop) = 0;
  // Ends the voice at once. Unknown or finished voices are ignored.
  virtual void Stop(VoiceId voice) = 0;
  // Sets the voice's volume (0-1) while it plays.
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  // The volume the voice plays at now (0 for an unknown voice).
  virtual float Volume(VoiceId voice) const = 0;
  // Holds or releases the voice; a held voice keeps its place and still counts as not finished.
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  // True until the voice has played to its end (never, when looping) or was stopped. Held voices count.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  // Seconds into the clip (wrapping when looping); 0 for an unknown voice.
  virtual double Position(VoiceId voice) const = 0;
  // Once a frame, on the main thread: lets go of the voices that have finished.
  virtual void Update() = 0;
  // Stops every voice of `clip` and drops what was made from it (the clip is going away).
  virtual void ForgetClip(const AudioClip& clip) = 0;
  // How many voices can sound at once right now; the device grows this on demand rather than refuse a play.
  virtual int VoiceCapacity() const = 0;
};

}  // namespace platform
