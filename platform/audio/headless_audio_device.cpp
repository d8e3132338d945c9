/*
 * Keeps a list of voices and measures them against Time::time, so sounds end in game time with no
 * output. Each voice stores its start and its clip's length; Elapsed gives its age and Sounding
 * decides from that whether it has ended. Ended voices stay listed until Update erases them, so
 * queries check Sounding after Find.
 */
#include "platform/audio/headless_audio_device.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/core/time.h"

namespace platform {
namespace {
// The engine's tolerance for game-time comparisons: a 0.5 s clip ends after exactly 30 frames of 1/60 s.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

bool HeadlessAudioDevice::Open(std::string& /*error*/) {
  _open = true;
  return true;
}

void HeadlessAudioDevice::Close() {
  // The id counter is left alone, so ids from before a Close cannot match voices started after
  // reopening.
  _voices.clear();
  _capacity = kDefaultCapacity;
  _open = false;
}

const HeadlessAudioDevice::Voice* HeadlessAudioDevice::Find(VoiceId id) const {
  if (id == 0) return nullptr;
  for (const Voice& v : _voices)
    if (v.id == id) return &v;
  return nullptr;
}

HeadlessAudioDevice::Voice* HeadlessAudioDevice::Find(VoiceId id) {
  return const_cast<Voice*>(static_cast<const HeadlessAudioDevice*>(this)->Find(id));
}

double HeadlessAudioDevice::Elapsed(const Voice& v) const {
  return (v.held ? v.heldAt : Time::time) - v.start;
}

bool HeadlessAudioDevice::Sounding(const Voice& v) const {
  // A clip of length 0 has ended at once unless it loops.
  return v.loop || Elapsed(v) + kTimeEpsilon < v.length;
}

VoiceId HeadlessAudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
  Voice v;
  v.id = _nextId++;
  v.clip = &clip;
  v.length = clip.Length();
  v.start = Time::time;
  v.volume = std::clamp(volume, 0.f, 1.f);
  v.loop = loop;
  Update();  // a finished voice frees its place before the device grows
  if (static_cast<int>(_voices.size()) >= _capacity) _capacity *= 2;
  _voices.push_back(v);
  return v.id;
}

void HeadlessAudioDevice::Stop(VoiceId voice) {
  std::erase_if(_voices, [voice](const Voice& v) { return v.id == voice; });
}

void HeadlessAudioDevice::SetVolume(VoiceId voice, float volume) {
  if (Voice* v = Find(voice)) v->volume = std::clamp(volume, 0.f, 1.f);
}

float HeadlessAudioDevice::Volume(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v && Sounding(*v) ? v->volume : 0.f;
}

void HeadlessAudioDevice::SetPaused(VoiceId voice, bool paused) {
  Voice* v = Find(voice);
  // A repeated hold must not move heldAt, or the time already spent held would count as played.
  if (!v || v->held == paused || !Sounding(*v)) return;
  if (paused) {
    v->heldAt = Time::time;
  } else {
    // Moves the start forward by the time held. Started at 10, held at 12 and released at 15, the
    // start becomes 13, so the voice is still 2 seconds in.
    v->start += Time::time - v->heldAt;
  }
  v->held = paused;
}

bool HeadlessAudioDevice::IsPlaying(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v && Sounding(*v);
}

double HeadlessAudioDevice::Position(VoiceId voice) const {
  const Voice* v = Find(voice);
  if (!v || !Sounding(*v)) return 0;
  double t = std::max(0.0, Elapsed(*v));
  // The length test avoids fmod by zero, which would give NaN for an empty looping clip.
  return v->loop && v->length > 0 ? std::fmod(t, v->length) : t;
}

void HeadlessAudioDevice::Update() {
  std::erase_if(_voices, [this](const Voice& v) { return !Sounding(v); });
}

void HeadlessAudioDevice::ForgetClip(const AudioClip& clip) {
  std::erase_if(_voices, [&clip](const Voice& v) { return v.clip == &clip; });
}

}  // namespace platform
