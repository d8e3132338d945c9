/*
 * Turns WAV file images into interleaved 16-bit samples and back. ParseWav first walks the chunk
 * list to locate the format and the data, then checks the format fields, and only then decodes
 * sample by sample. Its output is written after every check has passed, so a refused file leaves
 * the caller's WavData untouched. EncodeWav builds a complete image in memory and WriteWavFile
 * puts that image on disk. All multi-byte fields go through the small read and put helpers, which
 * fix the byte order as little-endian on any host.
 */
#include "platform/audio/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace platform {
namespace {

constexpr uint16_t kFormatPcm = 0x0001;
constexpr uint16_t kFormatFloat = 0x0003;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMinFrequency = 1000;
constexpr int kMaxFrequency = 384000;

// Assembles the value byte by byte, so the pointer needs no alignment. The caller must have
// checked that the bytes exist.
uint16_t Read16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
// Each byte is widened before its shift; a top byte of 0x80 or more shifted by 24 as a plain int
// would reach the sign bit.
uint32_t Read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
// Lowest byte first: 36 is written as 24 00 00 00 in hex.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// Four bytes of a chunk tag as printable text, for messages.
std::string TagText(const uint8_t* p) {
  // Bytes outside printable ASCII become hex escapes, so a tag holding a line feed shows \x0A and
  // cannot break up the message.
  std::string s = "\"";
  for (int i = 0; i < 4; ++i) {
    if (p[i] >= 0x20 && p[i] < 0x7F) {
      s += static_cast<char>(p[i]);
    } else {
      static const char kHex[] = "0123456789ABCDEF";
      s += "\\x";
      s += kHex[p[i] >> 4];
      s += kHex[p[i] & 0xF];
    }
  }
  return s + "\"";
}

std::string FormatName(uint16_t tag) {
  switch (tag) {
    case 0x0002:
      return "Microsoft ADPCM";
    case 0x0006:
      return "A-law";
    case 0x0007:
      return "mu-law";
    case 0x0011:
      return "IMA ADPCM";
    case 0x0055:
      return "MPEG layer 3";
    default:
      break;
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%04X", tag);
  return std::string("format tag ") + buf;
}

// Maps -1..1 to -32767..32767, so the scale is symmetric and -32768 is not produced. Values beyond
// full scale are clipped instead of wrapping.
int16_t ClampToInt16(double v) {
  if (!(v == v)) return 0;  // NaN in a float file
  v = std::clamp(v, -1.0, 1.0);
  return static_cast<int16_t>(std::lround(v * 32767.0));
}

// Converts one little-endian sample to 16 bits. ParseWav admits only 32 or 64 bits for float and
// 8, 16, 24 or 32 for integers, so the fallthrough cases here stand for 64-bit float and 32-bit
// integer.
int16_t DecodeSample(const uint8_t* p, int bits, bool isFloat) {
  if (isFloat) {
    if (bits == 32) {
      float f;
      uint32_t raw = Read32(p);
      // Copying the bits is the well-defined way to reinterpret an integer as a float; a pointer
      // cast would break the aliasing rules.
      std::memcpy(&f, &raw, sizeof f);
      return ClampToInt16(static_cast<double>(f));
    }
    uint64_t raw = static_cast<uint64_t>(Read32(p)) | (static_cast<uint64_t>(Read32(p + 4)) << 32);
    double d;
    std::memcpy(&d, &raw, sizeof d);
    return ClampToInt16(d);
  }
  switch (bits) {
    case 8:
      // Silence is 128, which becomes 0; 0 becomes -32768 and 255 becomes 32512.
      return static_cast<int16_t>((static_cast<int>(p[0]) - 128) << 8);  // 8-bit PCM is unsigned
    case 16:
      return static_cast<int16_t>(Read16(p));
    case 24:
      return static_cast<int16_t>(p[1] | (p[2] << 8));  // keep the top 16 bits
    default:
      // The low two bytes are dropped, as the lowest one is for 24 bits, which truncates without
      // dithering.
      return static_cast<int16_t>(Read16(p + 2));  // 32
  }
}

}  // namespace

// Bounds come from the length of the span, not from the size field in the RIFF header. Each check
// relies on those before it, so their order matters.
bool ParseWav(std::span<const uint8_t> bytes, WavData& out, std::string& error) {
  const std::size_t size = bytes.size();
  if (size == 0) {
    error = "empty (0 bytes)";
    return false;
  }
  if (size < 12) {
    error = "truncated: " + std::to_string(size) + " bytes, shorter than a RIFF/WAVE header (12)";
    return false;
  }
  const uint8_t* base = bytes.data();
  if (std::memcmp(base, "RIFF", 4) != 0 || std::memcmp(base + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file (it starts with " + TagText(base) + ", expected \"RIFF\" then \"WAVE\")";
    return false;
  }

  const uint8_t* fmt = nullptr;
  uint32_t fmtSize = 0;
  const uint8_t* data = nullptr;
  uint32_t dataSize = 0;
  // Chunks begin after the 12 bytes of RIFF tag, size and WAVE tag.
  std::size_t at = 12;
  while (at < size) {
    if (size - at < 8) {
      error = "truncated: " + std::to_string(size - at) + " stray bytes where a chunk header (8) should be";
      return false;
    }
    const uint8_t* header = base + at;
    const uint32_t chunkSize = Read32(header + 4);
    const std::size_t remain = size - at - 8;
    // Comparing with the bytes that remain, rather than adding the size to the position, keeps a
    // huge declared size from wrapping around. After this test the whole chunk body may be read.
    if (chunkSize > remain) {
      error = "truncated: the " + TagText(header) + " chunk declares " + std::to_string(chunkSize) +
              " bytes but only " + std::to_string(remain) + " remain";
      return false;
    }
    // The first format chunk and the first data chunk count, in either order; later duplicates and
    // other chunks are stepped over.
    if (std::memcmp(header, "fmt ", 4) == 0 && !fmt) {
      fmt = header + 8;
      fmtSize = chunkSize;
    } else if (std::memcmp(header, "data", 4) == 0 && !data) {
      data = header + 8;
      dataSize = chunkSize;
    }
    // A 5-byte chunk advances by 8 + 5 + 1 = 14. If the last chunk lacks its pad byte, the
    // position passes the end by one and the loop still stops.
    at += 8 + static_cast<std::size_t>(chunkSize) + (chunkSize & 1u);  // chunks are padded to even sizes
  }

  if (!fmt) {
    error = "no \"fmt \" chunk";
    return false;
  }
  if (fmtSize < 16) {
    error = "a \"fmt \" chunk of " + std::to_string(fmtSize) + " bytes (expected at least 16)";
    return false;
  }
  uint16_t tag = Read16(fmt);
  const int channels = Read16(fmt + 2);
  const uint32_t frequency = Read32(fmt + 4);
  const int blockAlign = Read16(fmt + 12);
  const int bits = Read16(fmt + 14);
  if (tag == kFormatExtensible) {
    // The sub-format GUID occupies bytes 24 to 39, so a shorter chunk cannot hold it.
    if (fmtSize < 40) {
      error = "an extensible \"fmt \" chunk of " + std::to_string(fmtSize) + " bytes (expected 40)";
      return false;
    }
    tag = Read16(fmt + 24);  // the first two bytes of the sub-format GUID are the plain format tag
  }
  if (tag != kFormatPcm && tag != kFormatFloat) {
    error = "unsupported format: " + FormatName(tag) + " (save it as PCM)";
    return false;
  }
  const bool isFloat = tag == kFormatFloat;
  const bool bitsOk = isFloat ? (bits == 32 || bits == 64) : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  if (!bitsOk) {
    error = "unsupported format: " + std::to_string(bits) + "-bit " + (isFloat ? "float" : "integer") +
            " samples (use 8, 16, 24 or 32-bit PCM, or 32/64-bit float)";
    return false;
  }
  if (channels < 1 || channels > 2) {
    error = "unsupported format: " + std::to_string(channels) + " channels (mono or stereo only)";
    return false;
  }
  if (frequency < static_cast<uint32_t>(kMinFrequency) || frequency > static_cast<uint32_t>(kMaxFrequency)) {
    error = "unsupported sample rate: " + std::to_string(frequency) + " Hz (expected " + std::to_string(kMinFrequency) +
            "-" + std::to_string(kMaxFrequency) + ")";
    return false;
  }
  // Stereo at 24 bits gives 2 * 3 = 6 bytes. Requiring the block align to match rules out padded
  // frames, which the evenly spaced decoding loop could not read.
  const int frameBytes = channels * (bits / 8);
  if (blockAlign != frameBytes) {
    error = "block align " + std::to_string(blockAlign) + " (expected " + std::to_string(frameBytes) + " for " +
            std::to_string(channels) + " channel(s) of " + std::to_string(bits) + " bits)";
    return false;
  }
  if (!data) {
    error = "no \"data\" chunk";
    return false;
  }
  if (dataSize == 0) {
    error = "no samples (the \"data\" chunk is empty)";
    return false;
  }
  // Whole frames only, so every frame in the result has a sample for each channel.
  if (dataSize % static_cast<uint32_t>(frameBytes) != 0) {
    error = "truncated: the \"data\" chunk (" + std::to_string(dataSize) + " bytes) ends inside a " +
            std::to_string(frameBytes) + "-byte sample frame";
    return false;
  }

  // Counts single samples, not frames: 12 bytes of 24-bit stereo hold 4 samples in 2 frames.
  const std::size_t count = dataSize / static_cast<uint32_t>(bits / 8);
  out.frequency = static_cast<int>(frequency);
  out.channels = channels;
  out.samples.resize(count);
  const std::size_t step = static_cast<std::size_t>(bits / 8);
  for (std::size_t i = 0; i < count; ++i) out.samples[i] = DecodeSample(data + i * step, bits, isFloat);
  return true;
}

// The header takes 44 bytes: 12 for RIFF and WAVE, 24 for the format chunk and 8 for the data
// chunk's header. Samples are two bytes each, so the data size is even and needs no pad byte.
std::vector<uint8_t> EncodeWav(std::span<const int16_t> samples, int frequency, int channels) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field, hence 44 - 8 = 36 plus the data; three
  // mono samples give 42.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, kFormatPcm);
  Put16(out, static_cast<uint16_t>(channels));
  Put32(out, static_cast<uint32_t>(frequency));
  // Bytes per second: 44100 Hz in stereo gives 176400.
  Put32(out, static_cast<uint32_t>(frequency * channels * 2));
  Put16(out, static_cast<uint16_t>(channels * 2));
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
  return out;
}

// Replaces whatever the file held. Unlike ParseWav's messages, the error here includes the file
// name.
bool WriteWavFile(const std::filesystem::path& file, std::span<const int16_t> samples, int frequency, int channels,
                  std::string& error) {
  std::vector<uint8_t> image = EncodeWav(samples, frequency, channels);
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  // A stream that failed to open skips the write and is reported by the test that follows.
  if (f) f.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  if (!f) {
    error = file.string() + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace platform
