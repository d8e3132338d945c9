// The sound system's state: the current device, the sources playing on it, the play listeners, and the engine
// system that polls the device at the end of each frame.
#include "platform/audio/audio.h"

#include <memory>
#include <utility>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/headless_audio_device.h"
#include "platform/audio/sdl_audio_device.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"

namespace platform {
namespace {

struct Playing {
  Ref<AudioSource> source;
  VoiceId voice = 0;
};

struct AudioState {
  std::unique_ptr<AudioDevice> device;
  Audio::Backend backend = Audio::Backend::Headless;
  std::vector<Playing> playing;
  std::vector<std::pair<int, std::function<void(const AudioSource&)>>> listeners;
  int nextListener = 1;
  bool systemInstalled = false;
};

// A pointer rather than a static object: sources and clips may be destroyed during static destruction and still
// call in; a null state means there is nothing to stop.
AudioState* g = nullptr;

std::unique_ptr<AudioDevice> OpenHeadless() {
  auto device = std::make_unique<HeadlessAudioDevice>();
  std::string error;
  device->Open(error);  // cannot fail
  return device;
}

AudioState& S() {
  if (!g) {
    g = new AudioState();
    g->device = OpenHeadless();
  }
  return *g;
}

// A new process starts headless with nothing playing. The engine's systems are dropped by its own reset, so the
// poll is installed again on first use.
const bool kReset = ProcessState::OnReset([] {
  if (!g) return;
  Audio::StopAll();
  g->device->Close();
  delete g;
  g = nullptr;
});

}  // namespace

bool Audio::Init(Backend backend) {
  AudioState& s = S();
  EnsureSystem();
  if (backend == s.backend && s.device->IsOpen()) return true;
  StopAll();
  s.device->Close();
  s.device.reset();
  s.backend = Backend::Headless;
  if (backend == Backend::Sdl) {
    auto device = std::make_unique<SdlAudioDevice>();
    std::string error;
    if (device->Open(error)) {
      s.device = std::move(device);
      s.backend = Backend::Sdl;
      return true;
    }
    Debug::LogError("Sound: no SDL sound device could be opened (" + error + "); sounds play headless");
    s.device = OpenHeadless();
    return false;
  }
  s.device = OpenHeadless();
  return true;
}

Audio::Backend Audio::CurrentBackend() {
  return S().backend;
}

AudioDevice& Audio::Device() {
  return *S().device;
}

int Audio::PlayingCount() {
  int n = 0;
  for (const Playing& p : S().playing)
    if (AudioSource* src = p.source.Get(); src && src->Voice() == p.voice && src->IsPlaying()) ++n;
  return n;
}

void Audio::StopAll() {
  if (!g) return;
  // Detach first: Stop on a source calls back into Untrack.
  std::vector<Playing> playing = std::move(g->playing);
  g->playing.clear();
  for (Playing& p : playing) {
    g->device->Stop(p.voice);
    if (AudioSource* src = p.source.Get(); src && src->Voice() == p.voice) {
      src->Detach();
    }
  }
}

int Audio::OnPlay(std::function<void(const AudioSource&)> fn) {
  AudioState& s = S();
  s.listeners.emplace_back(s.nextListener, std::move(fn));
  return s.nextListener++;
}

void Audio::RemoveOnPlay(int id) {
  if (!g) return;
  std::erase_if(g->listeners, [id](const auto& l) { return l.first == id; });
}

void Audio::Track(AudioSource& source) {
  AudioState& s = S();
  EnsureSystem();
  s.playing.push_back({Ref<AudioSource>(&source), source.Voice()});
}

void Audio::Untrack(VoiceId voice) {
  if (!g || voice == 0) return;
  g->device->Stop(voice);
  std::erase_if(g->playing, [voice](const Playing& p) { return p.voice == voice; });
}

void Audio::NotifyPlayed(const AudioSource& source) {
  if (!g || g->listeners.empty()) return;
  // A copy: a listener may add or remove listeners.
  auto listeners = g->listeners;
  for (auto& [id, fn] : listeners) fn(source);
}

void Audio::Poll() {
  if (!g) return;
  AudioState& s = *g;
  s.device->Update();
  for (std::size_t i = s.playing.size(); i-- > 0;) {
    Playing& p = s.playing[i];
    AudioSource* src = p.source.Get();
    const bool owned = src && src->Voice() == p.voice;
    if (owned && s.device->IsPlaying(p.voice)) continue;
    if (owned) {
      src->Detach();
    } else {
      s.device->Stop(p.voice);  // its source is gone or moved on: the sound goes with it
    }
    p = s.playing.back();
    s.playing.pop_back();
  }
}

void Audio::EnsureSystem() {
  AudioState& s = S();
  if (s.systemInstalled) return;
  Engine::AddSystem(FramePhase::FrameEnd, [] { Audio::Poll(); });
  s.systemInstalled = true;
}

void Audio::ForgetClip(const AudioClip& clip) {
  if (g) g->device->ForgetClip(clip);
}

}  // namespace platform
