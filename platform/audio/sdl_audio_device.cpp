/*
 * Plays sound through SDL_mixer, giving each voice one mixer channel and each clip one chunk
 * already converted to the output format. Play gets the clip's chunk, finds or adds a channel,
 * starts it and records the voice in the _channels entry of the same index. The other voice calls
 * look the id up in that table and ask the mixer whether the channel is still busy, so a finished
 * voice simply stops being found. Open must succeed before Play, and a clip must be forgotten
 * before it is destroyed, since chunks are cached by its address.
 */
#include "platform/audio/sdl_audio_device.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/audio/audio_clip.h"
#include "platform/backend/media_libs.h"
#include "platform/core/debug.h"
#include "platform/core/time.h"

namespace platform {
namespace {

constexpr int kChunkFrames = 1024;  // about 23 ms at 44.1 kHz: short enough for effects to start promptly

// The mixer's functions; only reached while the device is open, which needed them.
const media::MixerApi& Mix() {
  return *media::Mixer();
}

// Clamps to 0..1 and rounds to the mixer's integer scale, where MIX_MAX_VOLUME is 128: 0.5 gives
// 64, and 0.3 gives 38, which Volume reads back as about 0.297.
int ToMixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * static_cast<float>(MIX_MAX_VOLUME)));
}

}  // namespace

SdlAudioDevice::~SdlAudioDevice() {
  Close();
}

// One attempt at opening with whichever driver SDL selects. _open is set only at the end, and a
// failure after the audio subsystem has started shuts it down again, so Open can retry with
// another driver.
bool SdlAudioDevice::TryOpen(std::string& error) {
  if (!media::Mixer(&error)) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  if (Mix().OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, kChunkFrames) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  int frequency = 0;
  int channels = 0;
  Uint16 format = 0;
  // The device may settle on another format than the one requested, so the actual one is read
  // back; ChunkFor converts every clip to it.
  Mix().QuerySpec(&frequency, &format, &channels);
  _frequency = frequency;
  _outChannels = channels;
  _format = format;
  // An argument of -1 asks for the number of channels without changing it, so _channels starts
  // with one empty entry for each mixer channel.
  _channels.assign(static_cast<std::size_t>(std::max(0, Mix().AllocateChannels(-1))), Channel{});
  const char* driver = SDL_GetCurrentAudioDriver();
  _driver = driver ? driver : "";
  _open = true;
  return true;
}

bool SdlAudioDevice::Open(std::string& error) {
  if (_open) return true;
  std::string first;
  if (TryOpen(first)) return true;
  // No usable sound device (a server without sound, a container): the dummy driver consumes sound in real time,
  // so sources start, last their length and finish exactly as they would with speakers.
  Debug::LogWarning("Sound: no sound device (" + first + "); playing to SDL's dummy audio driver instead");
  // SDL reads this hint when the audio subsystem starts, so it must be set before TryOpen.
  // Override priority lets it win over an environment variable.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  std::string second;
  const bool ok = TryOpen(second);
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // a later Open tries the real device again
  if (!ok) error = first + "; the dummy driver failed too: " + second;
  return ok;
}

// The order matters: channels halt first, chunks are freed while the mixer is still open, and only
// then do their sample buffers go. _nextId is kept, so an id from before a Close never matches a
// voice started after a reopen.
void SdlAudioDevice::Close() {
  if (!_open) return;
  Mix().HaltChannel(-1);
  for (auto& [clip, converted] : _chunks) Mix().FreeChunk(converted.chunk);
  _chunks.clear();
  _channels.clear();
  Mix().CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  _driver.clear();
  _open = false;
}

// Returns the cached chunk, or converts the whole clip at once and caches the result. Null means
// the conversion failed; nothing is cached then, so the next Play tries again.
Mix_Chunk* SdlAudioDevice::ChunkFor(const AudioClip& clip) {
  if (auto it = _chunks.find(&clip); it != _chunks.end()) return it->second.chunk;
  SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(clip.Channels()), clip.Frequency(),
                                               _format, static_cast<Uint8>(_outChannels), _frequency);
  if (!stream) {
    Debug::LogError("Sound: cannot convert '" + clip.Path() + "' to the device format: " + SDL_GetError());
    return nullptr;
  }
  std::span<const int16_t> data = clip.Data();
  Converted converted;
  // The flush makes the stream release the samples its resampler still holds; without it the end
  // of the clip could be missing from the available count.
  if (SDL_AudioStreamPut(stream, data.data(), static_cast<int>(data.size_bytes())) == 0 &&
      SDL_AudioStreamFlush(stream) == 0) {
    converted.bytes.resize(static_cast<std::size_t>(std::max(0, SDL_AudioStreamAvailable(stream))));
    const int got = SDL_AudioStreamGet(stream, converted.bytes.data(), static_cast<int>(converted.bytes.size()));
    converted.bytes.resize(static_cast<std::size_t>(std::max(0, got)));
  }
  SDL_FreeAudioStream(stream);
  // A failed put, flush or get also arrives here with no bytes, because a negative count was
  // raised to 0, so this one test covers them all.
  if (converted.bytes.empty()) {
    Debug::LogError("Sound: '" + clip.Path() + "' converted to no samples (" + SDL_GetError() + ")");
    return nullptr;
  }
  converted.chunk = Mix().QuickLoad_RAW(converted.bytes.data(), static_cast<Uint32>(converted.bytes.size()));
  if (!converted.chunk) {
    Debug::LogError("Sound: cannot make a mixer chunk of '" + clip.Path() + "': " + Mix_GetError());
    return nullptr;
  }
  Mix_Chunk* chunk = converted.chunk;
  _chunks.emplace(&clip, std::move(converted));  // the bytes' buffer moves with its heap storage intact
  return chunk;
}

// Returns the lowest idle channel, or doubles the pool when all are busy. With 8 busy channels it
// asks for 16 and returns 8, the index of the first new one. -1 means the mixer added none.
int SdlAudioDevice::FreeChannel() {
  // Mix_Playing counts held channels as busy, so a paused voice keeps its channel.
  for (std::size_t c = 0; c < _channels.size(); ++c)
    if (!Mix().Playing(static_cast<int>(c))) return static_cast<int>(c);
  const int had = static_cast<int>(_channels.size());
  const int got = Mix().AllocateChannels(std::max(8, had * 2));
  if (got <= had) return -1;
  // Keeps the table as long as the mixer's pool, because both are indexed by the same channel
  // number.
  _channels.resize(static_cast<std::size_t>(got), Channel{});
  return had;
}

// Finds the channel a voice still holds. Idle entries carry voice 0, so id 0 is refused first or
// it would match one of them. A matching entry whose channel has finished also gives -1, even
// before Update clears it.
int SdlAudioDevice::ChannelOf(VoiceId voice) const {
  if (voice == 0) return -1;
  for (std::size_t c = 0; c < _channels.size(); ++c)
    if (_channels[c].voice == voice) return Mix().Playing(static_cast<int>(c)) ? static_cast<int>(c) : -1;
  return -1;
}

VoiceId SdlAudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
  if (!_open) {
    Debug::LogError("Sound: the SDL device is not open; '" + clip.Path() + "' was not played");
    return 0;
  }
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return 0;
  const int c = FreeChannel();
  if (c < 0) {
    Debug::LogError("Sound: no mixer channel could be added for '" + clip.Path() + "': " + Mix_GetError());
    return 0;
  }
  Mix().Volume(c, ToMixVolume(volume));  // before it starts, so no buffer goes out at the channel's old volume
  if (Mix().PlayChannel(c, chunk, loop ? -1 : 0) < 0) {
    Debug::LogError("Sound: '" + clip.Path() + "' did not start: " + Mix_GetError());
    return 0;
  }
  Channel& ch = _channels[static_cast<std::size_t>(c)];
  // Resetting the entry drops the previous voice's id and held state, so an old id cannot control
  // the new sound on a reused channel.
  ch = Channel{};
  ch.voice = _nextId++;
  ch.clip = &clip;
  ch.length = clip.Length();
  ch.start = Time::unscaledTime;
  ch.loop = loop;
  return ch.voice;
}

void SdlAudioDevice::Stop(VoiceId voice) {
  const int c = ChannelOf(voice);
  if (c < 0) return;
  Mix().HaltChannel(c);
  _channels[static_cast<std::size_t>(c)].voice = 0;
}

void SdlAudioDevice::SetVolume(VoiceId voice, float volume) {
  if (const int c = ChannelOf(voice); c >= 0) Mix().Volume(c, ToMixVolume(volume));
}

float SdlAudioDevice::Volume(VoiceId voice) const {
  const int c = ChannelOf(voice);
  // A volume of -1 queries the channel without changing it.
  return c < 0 ? 0.f : static_cast<float>(Mix().Volume(c, -1)) / static_cast<float>(MIX_MAX_VOLUME);
}

void SdlAudioDevice::SetPaused(VoiceId voice, bool paused) {
  const int c = ChannelOf(voice);
  if (c < 0) return;
  Channel& ch = _channels[static_cast<std::size_t>(c)];
  // A repeated pause must not move heldAt, and a repeated resume must not shift start a second
  // time.
  if (ch.held == paused) return;
  if (paused) {
    Mix().Pause(c);
    ch.heldAt = Time::unscaledTime;
  } else {
    Mix().Resume(c);
    // Leaves the held time out of the position: started at 10, held at 12 and resumed at 15, start
    // becomes 13 and the position is still 2.
    ch.start += Time::unscaledTime - ch.heldAt;
  }
  ch.held = paused;
}

bool SdlAudioDevice::IsPlaying(VoiceId voice) const {
  return ChannelOf(voice) >= 0;
}

double SdlAudioDevice::Position(VoiceId voice) const {
  const int c = ChannelOf(voice);
  if (c < 0) return 0;
  const Channel& ch = _channels[static_cast<std::size_t>(c)];
  // The mixer does not report its read position; the engine's real time since the start is close enough for
  // effects (it runs a buffer or so ahead of what is heard).
  double t = std::max(0.0, (ch.held ? ch.heldAt : Time::unscaledTime) - ch.start);
  // A loop wraps, so 5 s into a 2 s clip reads 1. The length test avoids fmod by zero, and a clip
  // that does not loop stops at its length.
  if (ch.loop && ch.length > 0) return std::fmod(t, ch.length);
  return std::min(t, ch.length);
}

// Releases the ids of finished voices. ChannelOf already treats those as over, so this only tidies
// the table.
void SdlAudioDevice::Update() {
  for (std::size_t c = 0; c < _channels.size(); ++c)
    if (_channels[c].voice != 0 && !Mix().Playing(static_cast<int>(c))) _channels[c].voice = 0;
}

// Stops every voice of the clip before its chunk and sample buffer go. It must run before the
// clip's address can be reused, or ChunkFor would return the old sound for a new clip.
void SdlAudioDevice::ForgetClip(const AudioClip& clip) {
  auto it = _chunks.find(&clip);
  for (std::size_t c = 0; c < _channels.size(); ++c)
    if (_channels[c].voice != 0 && _channels[c].clip == &clip) {
      Mix().HaltChannel(static_cast<int>(c));
      _channels[c].voice = 0;
    }
  if (it == _chunks.end()) return;
  Mix().FreeChunk(it->second.chunk);  // also halts any channel still on it
  _chunks.erase(it);
}

}  // namespace platform
