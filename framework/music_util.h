// MusicUtil: the app's one sound player and the keeper of the player's sound and vibration settings. Effects
// are played by clip name from the clips of the folder "Audio" (loaded once, when the player wakes); a name
// without a clip is silence. The settings are one JSON record under "Quo-MusicInfo", written at each change.
// The player lives on its own object ("Music"), kept across scene loads. Main thread only.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace YX {

class MusicUtil : public platform::Component {
 public:
  // The stored settings. A member missing from a stored record reads as 0 or false; the first run stores
  // Defaults().
  struct LocalMusicInfo {
    float BGValue = 0;      // background volume, 0..1
    float EffectValue = 0;  // effect volume, 0..1, applied to each effect when it starts
    bool IsBgMusic = false;
    bool IsEffectMusic = false;
    bool IsShake = false;

    static LocalMusicInfo Defaults() { return {1, 1, true, true, true}; }
    // The stored form: one JSON object of the five members, in this order.
    std::string ToJson() const;
    // Reads a stored text onto a record whose members are 0 or false; members the text lacks stay so. False,
    // with `error` naming the fault and `out` unchanged, when the text is not JSON or a member has the wrong type.
    static bool FromJson(std::string_view text, LocalMusicInfo& out, std::string& error);

    template <class V>
    void Fields(V& v) {
      v("BGValue", BGValue);
      v("EffectValue", EffectValue);
      v("IsBgMusic", IsBgMusic);
      v("IsEffectMusic", IsEffectMusic);
      v("IsShake", IsShake);
    }
    bool operator==(const LocalMusicInfo&) const = default;
  };

  // Vibration lengths. No operation takes it.
  enum class ShakeType { Short = 0, Long = 1 };

  static constexpr std::string_view kMusicInfoKey = "Quo-MusicInfo";
  static constexpr std::string_view kClipFolder = "Audio";
  static constexpr std::string_view kHolderName = "Music";
  static constexpr int kEffectSourceCount = 10;

  // The player; made on an object named "Music" when there is none (its waking runs the start-up).
  static MusicUtil* Instance();

  // Plays the effect `clipName`: nothing while effects are switched off or when there is no such clip. With
  // `isCover`, every tracked effect is stopped first. Takes an idle effect source, or adds one for good when all
  // are busy.
  void PlayEffectMusic(std::string_view clipName, bool isCover, bool isLoop);
  // Plays `clipName` on the looping background source at the background volume; a name without a clip does
  // nothing.
  void PlayBGMusic(std::string_view clipName);
  // True while the background source plays the clip `clipName`.
  bool IsBGMusicPlaying(std::string_view clipName) const;
  bool HasClip(std::string_view clipName) const { return FindClip(clipName) != nullptr; }
  // Stops every tracked effect; the per-frame clean-up then lets go of them.
  void StopAllEffectMusic();
  // Stops and forgets the effects started under `clipName`.
  void StopTargetEffectMusic(std::string_view clipName);

  // The switches: each stores the settings; the sound ones apply the mutes.
  void SetBgMusicSwitch(bool isOpen);
  void SetEffectMusicSwitch(bool isOpen);
  void SetShakeSwitch(bool isOpen);
  // Volumes, 0..1 (values outside are clamped; a value that is not a number is refused with a logged error and
  // changes nothing). Stored only when `isKeep`. Effects already playing keep their volume.
  void SetBgMusicValue(float value, bool isKeep);
  void SetEffectMusicValue(float value, bool isKeep);
  // Mutes the background source exactly when its switch is off, and every effect source exactly when effects
  // are off.
  void CheckMusicInfo();
  // Mutes every source without changing the switches.
  void StopAllMusic();
  // The hook for a vibration; nothing in this app vibrates through it.
  void PlayShake() {}

  // Every clip of "Audio", by clip name (the file name without its extension).
  std::map<std::string, platform::AudioClip*, std::less<>> AllClip;
  platform::Ref<platform::AudioSource> BgSource;
  std::vector<platform::Ref<platform::AudioSource>> AllEffectSources;
  // Sources started for each clip name and not yet seen finished.
  std::map<std::string, std::vector<platform::Ref<platform::AudioSource>>, std::less<>> CurrEffectPlayingSources;
  LocalMusicInfo MusicInfo;

  void Awake() override;
  // Lets go of finished effects: they are disabled, so they are the first taken again.
  void Update() override;

 private:
  void LoadMusicInfo();
  void SaveMusicInfo();
  void LoadClips();
  platform::AudioSource* NewEffectSource();
  platform::AudioSource* TakeEffectSource();
  void Untrack(const platform::AudioSource* source);
  platform::AudioClip* FindClip(std::string_view clipName) const;
};

}  // namespace YX
