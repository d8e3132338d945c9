// SdlAudioDevice: sound through SDL_mixer. One Mix_Chunk per clip, converted to the output format on its first
// play; one mixer channel per voice, adding channels (Mix_AllocateChannels) whenever every one is busy. With no
// usable sound device it opens SDL's "dummy" driver, which consumes sound in real time. Completion is polled
// (Mix_Playing) on the main thread; no mixer callback is used. Lacks: streamed music, pitch and panning.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_device.h"

struct Mix_Chunk;

namespace platform {

class SdlAudioDevice final : public AudioDevice {
 public:
  ~SdlAudioDevice() override;
  std::string_view Name() const override { return "sdl"; }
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
  int VoiceCapacity() const override { return static_cast<int>(_channels.size()); }

  // The SDL audio driver in use ("pulseaudio", "alsa", "dummy"...); empty when closed.
  const std::string& DriverName() const { return _driver; }
  // The output format chosen by the device.
  int OutputFrequency() const { return _frequency; }
  int OutputChannels() const { return _outChannels; }

 private:
  struct Converted {
    Mix_Chunk* chunk = nullptr;
    std::vector<uint8_t> bytes;  // the chunk's samples; the chunk does not own them
  };
  // What this device started on a mixer channel; the voice is over once the channel's serial has moved on.
  struct Channel {
    VoiceId voice = 0;
    const AudioClip* clip = nullptr;
    double length = 0;
    double start = 0;  // engine real time at which it began, moved on by the time spent held
    double heldAt = 0;
    bool loop = false;
    bool held = false;
  };
  bool TryOpen(std::string& error);
  Mix_Chunk* ChunkFor(const AudioClip& clip);
  int ChannelOf(VoiceId voice) const;  // -1 when the voice is over
  int FreeChannel();

  std::unordered_map<const AudioClip*, Converted> _chunks;
  std::vector<Channel> _channels;
  VoiceId _nextId = 1;
  std::string _driver;
  int _frequency = 0;
  int _outChannels = 0;
  uint16_t _format = 0;
  bool _open = false;
};

}  // namespace platform
