// AudioClip: a sound loaded once from a WAV file under the content root ("Audio/Click" is Audio/Click.wav),
// kept as 16-bit samples at the file's own rate; each device converts it to its own format the first time it
// plays it. Assets loads and owns clips (Assets::Load<AudioClip>); a bad file fails that one request with an
// error naming the file and the fault.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/asset.h"

namespace platform {

class AudioClip : public Asset {
 public:
  // A clip from decoded samples (interleaved for `channels`), for tools and tests; `path` names it in logs.
  // nullptr when `frequency` is not positive or `channels` is not 1 or 2.
  static std::unique_ptr<AudioClip> FromSamples(std::vector<int16_t> samples, int frequency, int channels,
                                                std::string path);
  ~AudioClip() override;
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // Seconds of sound.
  double Length() const { return _frequency > 0 ? static_cast<double>(Samples()) / _frequency : 0.0; }
  // Frames per second of the file.
  int Frequency() const { return _frequency; }
  // 1 (mono) or 2 (stereo).
  int Channels() const { return _channels; }
  // Sample frames per channel.
  int Samples() const {
    return _channels > 0 ? static_cast<int>(_data.size() / static_cast<std::size_t>(_channels)) : 0;
  }
  // The samples, interleaved.
  std::span<const int16_t> Data() const { return _data; }

  // True while `clip` points at a clip that has not been destroyed (sources hold plain asset pointers, and
  // Assets::Clear may drop clips under them).
  static bool IsLive(const AudioClip* clip);

 private:
  AudioClip(std::vector<int16_t> samples, int frequency, int channels);

  std::vector<int16_t> _data;
  int _frequency = 0;
  int _channels = 0;
};

}  // namespace platform
