#include "platform/audio/audio_clip.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "platform/assets/assets.h"
#include "platform/audio/audio.h"
#include "platform/audio/wav_file.h"

namespace platform {
namespace {

// Clips alive now. Held through a pointer that is never freed: clips cached by Assets are destroyed during
// static destruction, in no set order with this file's statics.
std::unordered_set<const AudioClip*>& LiveClips() {
  static auto* live = new std::unordered_set<const AudioClip*>();
  return *live;
}

std::unique_ptr<Asset> LoadWav(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return nullptr;
  }
  // In blocks into a buffer sized from the file: a byte-at-a-time copy cost more than the parse.
  std::vector<uint8_t> bytes;
  std::error_code ec;
  if (const auto size = std::filesystem::file_size(file, ec); !ec) bytes.reserve(static_cast<std::size_t>(size));
  char block[1 << 16];
  while (in.read(block, sizeof block) || in.gcount() > 0) bytes.insert(bytes.end(), block, block + in.gcount());
  if (in.bad()) {
    error = "cannot be read";
    return nullptr;
  }
  WavData wav;
  if (!ParseWav(bytes, wav, error)) return nullptr;
  return AudioClip::FromSamples(std::move(wav.samples), wav.frequency, wav.channels, {});
}

const bool kWavKind = [] {
  Assets::RegisterKind(typeid(AudioClip), {".wav"}, LoadWav);
  return true;
}();

}  // namespace

AudioClip::AudioClip(std::vector<int16_t> samples, int frequency, int channels)
    : _data(std::move(samples)), _frequency(frequency), _channels(channels) {
  LiveClips().insert(this);
}

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::vector<int16_t> samples, int frequency, int channels,
                                                  std::string path) {
  if (frequency <= 0 || channels < 1 || channels > 2) return nullptr;
  std::unique_ptr<AudioClip> clip(new AudioClip(std::move(samples), frequency, channels));
  clip->SetPath(std::move(path));
  return clip;
}

AudioClip::~AudioClip() {
  LiveClips().erase(this);
  Audio::ForgetClip(*this);  // no voice may go on reading these samples
}

bool AudioClip::IsLive(const AudioClip* clip) {
  return clip && LiveClips().count(clip) != 0;
}

}  // namespace platform
