// HeadlessAudioDevice: the sound backend of tests and the headless driver. It implements the whole device
// contract without any output: a voice sounds for exactly its clip's length of game time (Time::time), so it is
// frozen while Time::timeScale is 0 and follows the fixed frame step deterministically; a looping voice lasts
// until stopped. It lacks only the sound itself. Its capacity starts at the mixer's 8
// voices and doubles when full, as the SDL device's does.
#pragma once

#include <vector>

#include "platform/audio/audio_device.h"

namespace platform {

class HeadlessAudioDevice final : public AudioDevice {
 public:
  std::string_view Name() const override { return "headless"; }
  bool Open(std::string& error) override;
  void Close() override;
  bool IsOpen() const override { return _open; }
  VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  float Volume(VoiceId voice) const override;
  void SetPaused(VoiceId voice, bool paused) override;
  bool IsPlaying(VoiceId voice) const override;
  double Position(VoiceId voice) const override;
  void Update() override;
  void ForgetClip(const AudioClip& clip) override;
  int VoiceCapacity() const override { return _capacity; }

 private:
  struct Voice {
    VoiceId id = 0;
    const AudioClip* clip = nullptr;
    double length = 0;
    double start = 0;   // game time at which it began, moved on by the time spent held
    double heldAt = 0;  // game time at which it was held
    float volume = 1;
    bool loop = false;
    bool held = false;
  };
  const Voice* Find(VoiceId id) const;
  Voice* Find(VoiceId id);
  double Elapsed(const Voice& v) const;
  bool Sounding(const Voice& v) const;

  static constexpr int kDefaultCapacity = 8;  // as many as the mixer opens with

  std::vector<Voice> _voices;
  VoiceId _nextId = 1;
  int _capacity = kDefaultCapacity;
  bool _open = false;
};

}  // namespace platform
