/*
 * Plays one background track and any number of overlapping effects from audio sources on a single
 * holder object that outlives scene changes. Awake reads the stored settings, indexes the clips by
 * name and builds the sources, in that order. An effect takes an idle source from the pool and is
 * tracked under its clip name until Update finds it finished and disables the source for reuse.
 * The on/off switches act by muting, while volumes are set on the sources; each settings change
 * goes through MusicInfo, which is saved as one record.
 */
#include "framework/music_util.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/assets.h"
#include "platform/core/debug.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/json/json_record.h"
#include "platform/store/prefs.h"

namespace YX {

std::string MusicUtil::LocalMusicInfo::ToJson() const {
  return platform::JsonUtility::ToJson(*this);
}

bool MusicUtil::LocalMusicInfo::FromJson(std::string_view text, LocalMusicInfo& out, std::string& error) {
  return platform::JsonUtility::FromJsonOverwrite(text, out, &error);
}
namespace {

using platform::AudioClip;
using platform::AudioSource;
using platform::Debug;
using platform::Ref;

// Instance builds a new holder whenever this reference yields nothing, as after a reset.
Ref<MusicUtil> _instance;
const bool kReset = platform::ProcessState::OnReset([] { _instance = nullptr; });

// "Audio/Sub/Click" -> "Click".
std::string_view ClipName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// A volume as stored and applied: clamped to 0..1. False (logged) for a value that is not a number.
bool CheckedVolume(float value, std::string_view what, float& out) {
  // Checked before clamping because NaN fails both comparisons in std::clamp and would come out
  // unchanged. Infinities are refused too, while 1.5 becomes 1 and -0.2 becomes 0.
  if (!std::isfinite(value)) {
    Debug::LogError("MusicUtil: " + std::string(what) + " " + std::to_string(value) +
                    " refused; pass a volume from 0 to 1");
    return false;
  }
  out = std::clamp(value, 0.f, 1.f);
  return true;
}

}  // namespace

PLATFORM_REGISTER_COMPONENT(MusicUtil);

MusicUtil* MusicUtil::Instance() {
  if (MusicUtil* live = _instance.Get()) return live;
  platform::Object* holder = platform::Object::Create(std::string(kHolderName));
  // Waking sets _instance (the single instance; _Instance is a reserved name in C++); the holder is active, so it wakes
  // at once.
  MusicUtil* made = holder->AddComponent<MusicUtil>();
  _instance = made;
  return made;
}

void MusicUtil::Awake() {
  platform::DontDestroyOnLoad(GetObject());
  _instance = this;
  // Must come before the sources are made, since NewEffectSource reads the effect switch from
  // MusicInfo.
  LoadMusicInfo();
  LoadClips();
  platform::Object* holder = GetObject();
  AudioSource* bg = holder->AddComponent<AudioSource>();
  bg->SetLoop(true);
  BgSource = bg;
  AllEffectSources.reserve(kEffectSourceCount);
  for (int i = 0; i < kEffectSourceCount; ++i) NewEffectSource();
  // The background source has no mute state of its own yet; this applies the stored switch to it.
  CheckMusicInfo();
}

void MusicUtil::LoadMusicInfo() {
  const std::string text = platform::Prefs::GetString(kMusicInfoKey);
  // Empty text counts as nothing stored, so the defaults are written at once, unlike the
  // unreadable case below.
  if (text.empty()) {
    MusicInfo = LocalMusicInfo::Defaults();
    SaveMusicInfo();
    return;
  }
  LocalMusicInfo stored;  // members the text lacks stay 0 or false
  std::string error;
  // Parsed into a local record, so a failure halfway cannot leave MusicInfo partly overwritten.
  if (LocalMusicInfo::FromJson(text, stored, error)) {
    MusicInfo = stored;
    return;
  }
  // Nothing is written here: the unreadable entry stays until the next change replaces it whole.
  MusicInfo = LocalMusicInfo::Defaults();
  Debug::LogError("MusicUtil: the stored \"" + std::string(kMusicInfoKey) + "\" cannot be read (" + error +
                  "); using the default sound settings, the entry is replaced at the next change");
}

void MusicUtil::SaveMusicInfo() {
  platform::Prefs::SetString(kMusicInfoKey, MusicInfo.ToJson());
}

void MusicUtil::LoadClips() {
  for (AudioClip* clip : platform::Assets::LoadAll<AudioClip>(kClipFolder)) {
    const std::string_view name = ClipName(clip->Path());
    if (!AllClip.emplace(std::string(name), clip).second)
      Debug::LogError("MusicUtil: two clips are named \"" + std::string(name) + "\" under " + std::string(kClipFolder) +
                      "; \"" + clip->Path() + "\" is ignored");
  }
}

AudioSource* MusicUtil::NewEffectSource() {
  AudioSource* source = GetObject()->AddComponent<AudioSource>();
  // Set here as well as in CheckMusicInfo because the pool can grow long after start-up.
  source->SetMute(!MusicInfo.IsEffectMusic);
  AllEffectSources.emplace_back(source);
  return source;
}

AudioSource* MusicUtil::TakeEffectSource() {
  for (auto it = AllEffectSources.rbegin(); it != AllEffectSources.rend(); ++it) {
    AudioSource* source = it->Get();
    // Only a source that is both enabled and playing is busy; a disabled one has already been
    // released by Update.
    if (source == nullptr || (source->Enabled() && source->IsPlaying())) continue;
    // An enabled source has stopped since the last clean-up and may still be tracked under the clip it played;
    // left there, stopping that clip by name would stop the new effect.
    if (source->Enabled()) Untrack(source);
    source->SetEnabled(true);
    return source;
  }
  // With every source busy the pool grows instead of cutting off a running effect, and the added
  // source stays in it for later use.
  return NewEffectSource();
}

void MusicUtil::Untrack(const AudioSource* source) {
  // The cast only serves to build a reference to compare with; the source is not changed. Names
  // whose lists become empty keep their entries.
  const Ref<AudioSource> ref(const_cast<AudioSource*>(source));
  for (auto& [name, sources] : CurrEffectPlayingSources) std::erase(sources, ref);
}

AudioClip* MusicUtil::FindClip(std::string_view clipName) const {
  auto it = AllClip.find(clipName);
  // A clip unloaded since start-up (the content cache was cleared) is as good as missing.
  return it != AllClip.end() && AudioClip::IsLive(it->second) ? it->second : nullptr;
}

void MusicUtil::PlayEffectMusic(std::string_view clipName, bool isCover, bool isLoop) {
  if (!MusicInfo.IsEffectMusic) return;
  AudioClip* clip = FindClip(clipName);
  if (clip == nullptr) return;
  // Comes after the switch and clip checks, so an unknown name leaves running effects alone. The
  // sources stopped here are still enabled and tracked; TakeEffectSource may pick one at once and
  // untracks it first.
  if (isCover) StopAllEffectMusic();
  AudioSource* source = TakeEffectSource();
  source->SetClip(clip);
  source->SetVolume(MusicInfo.EffectValue);
  source->SetLoop(isLoop);
  source->Play();
  auto tracked = CurrEffectPlayingSources.find(clipName);
  if (tracked == CurrEffectPlayingSources.end())
    tracked = CurrEffectPlayingSources.emplace(std::string(clipName), std::vector<Ref<AudioSource>>{}).first;
  // The same clip played twice holds two sources under one name, and StopTargetEffectMusic stops
  // both.
  tracked->second.emplace_back(source);
}

void MusicUtil::PlayBGMusic(std::string_view clipName) {
  AudioClip* clip = FindClip(clipName);
  AudioSource* bg = BgSource.Get();
  if (clip == nullptr || bg == nullptr) return;
  // Asking for the track already playing restarts it; IsBGMusicPlaying lets a caller check
  // beforehand. The switch is not consulted, as muting alone silences the track, so turning it on
  // later needs no new call.
  bg->Stop();
  bg->SetClip(clip);
  bg->SetVolume(MusicInfo.BGValue);
  bg->Play();
}

bool MusicUtil::IsBGMusicPlaying(std::string_view clipName) const {
  const AudioSource* bg = BgSource.Get();
  const AudioClip* clip = FindClip(clipName);
  return bg != nullptr && clip != nullptr && bg->Clip() == clip && bg->IsPlaying();
}

// Leaves the tracking lists as they are; the next Update drops the stopped sources and disables
// them.
void MusicUtil::StopAllEffectMusic() {
  for (auto& [name, sources] : CurrEffectPlayingSources)
    for (auto it = sources.rbegin(); it != sources.rend(); ++it)
      if (AudioSource* source = it->Get()) source->Stop();
}

void MusicUtil::StopTargetEffectMusic(std::string_view clipName) {
  auto tracked = CurrEffectPlayingSources.find(clipName);
  if (tracked == CurrEffectPlayingSources.end()) return;
  auto& sources = tracked->second;
  // Stopped sources leave the list but stay enabled, so the second pass of Update is what disables
  // them.
  while (!sources.empty()) {
    if (AudioSource* source = sources.back().Get()) source->Stop();
    sources.pop_back();
  }
}

void MusicUtil::Update() {
  for (auto& [name, sources] : CurrEffectPlayingSources) {
    // Walks from the back so that an erase shifts only entries already visited: with three sources
    // the order is 2, 1, 0.
    for (std::size_t i = sources.size(); i-- > 0;) {
      AudioSource* source = sources[i].Get();
      if (source != nullptr && source->IsPlaying()) continue;
      if (source != nullptr) source->SetEnabled(false);
      sources.erase(sources.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  // Catches enabled, silent sources that no list holds any more, which the pass above cannot see.
  for (const auto& ref : AllEffectSources)
    if (AudioSource* source = ref.Get(); source != nullptr && source->Enabled() && !source->IsPlaying())
      source->SetEnabled(false);
}

void MusicUtil::SetBgMusicSwitch(bool isOpen) {
  MusicInfo.IsBgMusic = isOpen;
  SaveMusicInfo();
  CheckMusicInfo();
}

void MusicUtil::SetEffectMusicSwitch(bool isOpen) {
  MusicInfo.IsEffectMusic = isOpen;
  SaveMusicInfo();
  CheckMusicInfo();
}

void MusicUtil::SetShakeSwitch(bool isOpen) {
  // No audio source depends on this setting, so unlike the other two switches it is saved without
  // CheckMusicInfo.
  MusicInfo.IsShake = isOpen;
  SaveMusicInfo();
}

void MusicUtil::SetBgMusicValue(float value, bool isKeep) {
  float volume = 0;
  if (!CheckedVolume(value, "background volume", volume)) return;
  MusicInfo.BGValue = volume;
  if (AudioSource* bg = BgSource.Get()) bg->SetVolume(volume);
  // Without isKeep the volume applies now but is not written. Any later save still stores it,
  // because SaveMusicInfo writes the whole record.
  if (isKeep) SaveMusicInfo();
}

void MusicUtil::SetEffectMusicValue(float value, bool isKeep) {
  float volume = 0;
  if (!CheckedVolume(value, "effect volume", volume)) return;
  // Effects already running keep their volume; PlayEffectMusic reads this value when it starts the
  // next one.
  MusicInfo.EffectValue = volume;
  if (isKeep) SaveMusicInfo();
}

void MusicUtil::CheckMusicInfo() {
  if (AudioSource* bg = BgSource.Get()) bg->SetMute(!MusicInfo.IsBgMusic);
  for (const auto& ref : AllEffectSources)
    if (AudioSource* source = ref.Get()) source->SetMute(!MusicInfo.IsEffectMusic);
}

// Mutes without stopping playback or touching MusicInfo, so the stored switches survive. Sound
// returns when CheckMusicInfo next runs, through either music switch, for the kinds that are
// switched on.
void MusicUtil::StopAllMusic() {
  if (AudioSource* bg = BgSource.Get()) bg->SetMute(true);
  for (const auto& ref : AllEffectSources)
    if (AudioSource* source = ref.Get()) source->SetMute(true);
}

}  // namespace YX
