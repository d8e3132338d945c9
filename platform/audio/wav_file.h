// RIFF/WAVE reading and writing, independent of any sound device. Reads integer PCM (8, 16, 24, 32 bit), float
// PCM (32, 64 bit) and their WAVE_FORMAT_EXTENSIBLE forms, mono or stereo, and converts them once to 16-bit
// signed samples; writes 16-bit PCM. Compressed formats (ADPCM, mu-law...) are refused with their name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct WavData {
  int frequency = 0;             // frames per second
  int channels = 0;              // 1 or 2
  std::vector<int16_t> samples;  // interleaved, channels per frame
};

// Decodes a whole WAV file image. False, with `error` saying what was wrong (no file name), when it is not one
// we can play: empty, truncated, not RIFF/WAVE, an unsupported format, or no samples.
bool ParseWav(std::span<const uint8_t> bytes, WavData& out, std::string& error);

// A 16-bit PCM WAV image of `samples` (interleaved for `channels`).
std::vector<uint8_t> EncodeWav(std::span<const int16_t> samples, int frequency, int channels);

// Writes EncodeWav's image to `file`. False, with `error` set, when the file cannot be written.
bool WriteWavFile(const std::filesystem::path& file, std::span<const int16_t> samples, int frequency, int channels,
                  std::string& error);

}  // namespace platform
