/*
 * Checks the sound player: its stored settings, its pool of effect sources and its one background
 * source. The first Instance call builds the player and reads the stored record, so tests that
 * need a certain record write it to Prefs beforehand. An effect takes a free source from
 * AllEffectSources and is listed under its clip name in CurrEffectPlayingSources until a later
 * frame finds it finished. That is why many tests run some frames before they look at the pool
 * again.
 */
#include "framework/music_util.h"

#include <cmath>
#include <limits>
#include <string>

#include <gmock/gmock.h>

#include "platform/assets/assets.h"
#include "platform/audio/audio.h"
#include "framework/scene_music.h"
#include "framework_fixture.h"

using platform::AudioSource;
using platform::LogCapture;
using platform::Prefs;
using testing::UnorderedElementsAre;
using YX::MusicUtil;
using Info = YX::MusicUtil::LocalMusicInfo;

namespace {

// The tests write and read the record under this key directly, so it has to match the one the
// player uses.
constexpr const char* kKey = "Quo-MusicInfo";
// Compared character for character, so member order, spacing and the form "1.0" are part of what
// is checked.
constexpr const char* kDefaultsText =
    R"({"BGValue":1.0,"EffectValue":1.0,"IsBgMusic":true,"IsEffectMusic":true,"IsShake":true})";

class MusicUtilTest : public framework_testing::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // The root must be in place before the first Instance call, which fills AllClip from it.
    platform::Assets::SetRoot(std::string(PUZZLE_TEST_DATA) + "/framework/ui");
  }
  static int PlayingSources(MusicUtil* m) {
    int n = 0;
    // Counts the effect pool alone; the background source is not part of it.
    for (const auto& s : m->AllEffectSources)
      if (s->IsPlaying()) ++n;
    return n;
  }
  static std::size_t Tracked(MusicUtil* m, const std::string& clip) {
    // Uses find because operator[] would insert an empty list into the player's own map.
    auto it = m->CurrEffectPlayingSources.find(clip);
    return it == m->CurrEffectPlayingSources.end() ? 0 : it->second.size();
  }
  // Valid while the clip is tracked, as right after a successful play: at throws for an unknown
  // name, and back needs a list that is not empty.
  static AudioSource* LastStarted(MusicUtil* m, const std::string& clip) {
    return m->CurrEffectPlayingSources.at(clip).back().Get();
  }
};

TEST_F(MusicUtilTest, FirstRunStoresTheDefaultsAndBuildsTheSources) {
  MusicUtil* music = MusicUtil::Instance();
  EXPECT_EQ(Prefs::GetString(kKey), kDefaultsText);
  EXPECT_EQ(music->MusicInfo, Info::Defaults());
  EXPECT_EQ(music->GetObject()->Name(), "Music");
  // The object lives in the kept scene, which is what lets the player outlast scene loads.
  EXPECT_EQ(music->GetObject()->GetScene(), &platform::Engine::KeptScene());
  EXPECT_EQ(MusicUtil::Instance(), music);

  // The pool starts with ten sources; the overlap test below relies on this number.
  EXPECT_EQ(music->AllEffectSources.size(), 10u);
  ASSERT_TRUE(music->BgSource);
  EXPECT_TRUE(music->BgSource->Loop());
  EXPECT_FALSE(music->BgSource->IsPlaying());
  EXPECT_EQ(music->BgSource->Volume(), 1.f);
  for (const auto& s : music->AllEffectSources) {
    EXPECT_FALSE(s->Loop());
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_FALSE(s->Mute());
  }
  std::vector<std::string> names;
  for (const auto& [name, clip] : music->AllClip) names.push_back(name);
  EXPECT_THAT(names, UnorderedElementsAre("Click", "Close", "Long", "Hit"));  // Hit is in a sub-folder
}

// What a stored record reads as. Members it lacks are 0 or false, so a record that names only the background
// volume turns effects silent and every switch off; unreadable records give the defaults and stay stored until
// the next change replaces them.
TEST_F(MusicUtilTest, StoredRecordsReadAsTheyStandAndUnreadableOnesFallBackToTheDefaults) {
  struct Case {
    const char* stored;
    Info expected;
    bool readable;
  };
  // One bad member spoils the whole record: the row with a null EffectValue gives the default
  // BGValue of 1, not its own 0.5. An extra member does no harm.
  const Case cases[] = {
      {R"({"BGValue":0.5})", {0.5f, 0, false, false, false}, true},
      {R"({"BGValue":0.2,"EffectValue":0.7,"IsBgMusic":false,"IsEffectMusic":true,"IsShake":false,"Extra":3})",
       {0.2f, 0.7f, false, true, false},
       true},
      {"{}", {0, 0, false, false, false}, true},
      {"not json", Info::Defaults(), false},
      {R"({"IsShake":"yes"})", Info::Defaults(), false},
      {R"({"BGValue":0.5,"EffectValue":null})", Info::Defaults(), false},
      {"[1,2]", Info::Defaults(), false},
  };
  for (const Case& c : cases) {
    // A new process is needed for each row, since an existing player would not read the record
    // again. The record goes in between the restart and the first Instance call.
    Restart();
    Prefs::SetString(kKey, c.stored);
    LogCapture log;
    MusicUtil* music = MusicUtil::Instance();
    EXPECT_EQ(music->MusicInfo, c.expected) << c.stored;
    EXPECT_EQ(log.Errors("\"Quo-MusicInfo\" cannot be read"), c.readable ? 0 : 1) << c.stored;
    EXPECT_EQ(Prefs::GetString(kKey), c.stored) << "nothing is written at start-up";
    EXPECT_EQ(music->AllEffectSources.front()->Mute(), !c.expected.IsEffectMusic) << c.stored;
    EXPECT_EQ(music->BgSource->Mute(), !c.expected.IsBgMusic) << c.stored;

    // A change writes the whole record, not one member. The row with just BGValue 0.5 becomes 0.5,
    // 0, false, false, true, while an unreadable row is replaced by the defaults.
    music->SetShakeSwitch(true);
    Info written;
    std::string error;
    ASSERT_TRUE(Info::FromJson(Prefs::GetString(kKey), written, error)) << c.stored << ": " << error;
    Info expected = c.expected;
    expected.IsShake = true;
    EXPECT_EQ(written, expected) << c.stored;
  }
}

TEST_F(MusicUtilTest, AnEmptyStoredTextCountsAsAFirstRun) {
  Prefs::SetString(kKey, "");
  EXPECT_EQ(MusicUtil::Instance()->MusicInfo, Info::Defaults());
  EXPECT_EQ(Prefs::GetString(kKey), kDefaultsText);
}

TEST_F(MusicUtilTest, AnEffectPlaysAtTheEffectVolumeAndIsLetGoWhenItEnds) {
  MusicUtil* music = MusicUtil::Instance();
  music->SetEffectMusicValue(0.4f, false);
  // The two flags are cover, which stops the other effects first, and loop.
  music->PlayEffectMusic("Click", false, false);
  ASSERT_EQ(Tracked(music, "Click"), 1u);
  AudioSource* source = LastStarted(music, "Click");
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_FLOAT_EQ(source->Volume(), 0.4f);
  EXPECT_EQ(source->Clip()->Path(), "Audio/Click");
  EXPECT_EQ(source, music->AllEffectSources.back().Get());  // the scan starts at the last source

  music->SetEffectMusicValue(0.9f, true);
  EXPECT_FLOAT_EQ(source->Volume(), 0.4f);  // a playing effect keeps its volume
  EXPECT_FLOAT_EQ(music->MusicInfo.EffectValue, 0.9f);

  // The frames do more than outlast the clip: during them the player notices the end, drops the
  // list entry and disables the source.
  Frames(8);  // the clip is 0.1 s long
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(Tracked(music, "Click"), 0u);
  EXPECT_FALSE(source->Enabled());

  // A source that is taken again must be enabled and given a new loop flag, as its last use left
  // it disabled and not looping.
  music->PlayEffectMusic("Long", false, true);
  AudioSource* loop = LastStarted(music, "Long");
  EXPECT_EQ(loop, source);  // the disabled source is taken again
  EXPECT_TRUE(loop->Enabled());
  EXPECT_TRUE(loop->Loop());
  Frames(120);
  EXPECT_TRUE(loop->IsPlaying());  // a looping effect keeps its source busy
}

TEST_F(MusicUtilTest, TheEleventhOverlappingEffectAddsASourceForGood) {
  MusicUtil* music = MusicUtil::Instance();
  // Ten plays fill the pool, so the eleventh finds no free source and adds one instead of cutting
  // off an effect.
  for (int i = 0; i < 11; ++i) music->PlayEffectMusic("Long", false, false);
  EXPECT_EQ(music->AllEffectSources.size(), 11u);
  EXPECT_EQ(PlayingSources(music), 11);
  EXPECT_EQ(Tracked(music, "Long"), 11u);

  Frames(70);
  EXPECT_EQ(PlayingSources(music), 0);
  EXPECT_EQ(music->AllEffectSources.size(), 11u);
  // Eleven now fit without growth. No frame passes in this loop, so all eleven are still busy when
  // the next call comes, and that one makes the pool twelve.
  for (int i = 0; i < 11; ++i) music->PlayEffectMusic("Click", false, false);
  EXPECT_EQ(music->AllEffectSources.size(), 11u);
  music->PlayEffectMusic("Click", false, false);
  EXPECT_EQ(music->AllEffectSources.size(), 12u);
}

TEST_F(MusicUtilTest, ACoveringEffectStopsEveryTrackedEffectFirst) {
  MusicUtil* music = MusicUtil::Instance();
  music->PlayEffectMusic("Long", false, true);
  music->PlayEffectMusic("Hit", false, false);
  music->PlayEffectMusic("Click", true, false);
  // "Long" was looping and would not have ended by itself, so a count of 1 shows that it was
  // stopped.
  EXPECT_EQ(PlayingSources(music), 1);
  AudioSource* click = LastStarted(music, "Click");
  EXPECT_TRUE(click->IsPlaying());
  // The covering effect may reuse a stopped source; it is then no longer the stopped clip's.
  music->StopTargetEffectMusic("Long");
  music->StopTargetEffectMusic("Hit");
  EXPECT_TRUE(click->IsPlaying());
  Frames();
  EXPECT_EQ(Tracked(music, "Click"), 1u);
}

TEST_F(MusicUtilTest, StopTargetStopsOnlyThatName) {
  MusicUtil* music = MusicUtil::Instance();
  // Two plays of the same clip, one of them looping, share a name; a single stop has to reach
  // both.
  music->PlayEffectMusic("Long", false, false);
  music->PlayEffectMusic("Long", false, true);
  music->PlayEffectMusic("Hit", false, false);
  music->StopTargetEffectMusic("Long");
  music->StopTargetEffectMusic("Nothing");
  EXPECT_EQ(Tracked(music, "Long"), 0u);
  EXPECT_EQ(PlayingSources(music), 1);
  EXPECT_TRUE(LastStarted(music, "Hit")->IsPlaying());
}

TEST_F(MusicUtilTest, AMissingClipIsSilence) {
  MusicUtil* music = MusicUtil::Instance();
  LogCapture log;
  // The clip is looked up before a source is taken, so a missing one leaves the pool, the tracking
  // and the log untouched.
  music->PlayEffectMusic("Star3", false, false);
  music->PlayBGMusic("Star3");
  EXPECT_EQ(PlayingSources(music), 0);
  EXPECT_FALSE(music->BgSource->IsPlaying());
  EXPECT_EQ(Tracked(music, "Star3"), 0u);
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(MusicUtilTest, TheEffectSwitchMutesPlayingEffectsAndDropsNewOnes) {
  MusicUtil* music = MusicUtil::Instance();
  music->PlayEffectMusic("Long", false, false);
  AudioSource* playing = LastStarted(music, "Long");

  // Switching off mutes but does not stop, so an effect that is still running can be heard again
  // when the switch goes back on. The new setting is stored at once.
  music->SetEffectMusicSwitch(false);
  EXPECT_TRUE(playing->Mute());
  EXPECT_TRUE(playing->IsPlaying());
  EXPECT_EQ(Prefs::GetString(kKey),
            R"({"BGValue":1.0,"EffectValue":1.0,"IsBgMusic":true,"IsEffectMusic":false,"IsShake":true})");
  // While the switch is off a new effect is dropped altogether, unlike background music, which is
  // started muted.
  music->PlayEffectMusic("Hit", false, false);
  EXPECT_EQ(Tracked(music, "Hit"), 0u);

  music->SetEffectMusicSwitch(true);
  EXPECT_FALSE(playing->Mute());
  EXPECT_EQ(PlayingSources(music), 1);  // the dropped effect does not start late

  Restart();
  EXPECT_TRUE(MusicUtil::Instance()->MusicInfo.IsEffectMusic);
}

TEST_F(MusicUtilTest, BackgroundSourceSwitchVolumeAndTheMuteAll) {
  MusicUtil* music = MusicUtil::Instance();
  music->PlayBGMusic("Long");
  AudioSource* bg = music->BgSource.Get();
  EXPECT_TRUE(bg->IsPlaying());
  Frames(120);
  EXPECT_TRUE(bg->IsPlaying());  // it loops

  music->SetBgMusicSwitch(false);
  EXPECT_TRUE(bg->Mute());
  EXPECT_FALSE(music->MusicInfo.IsBgMusic);
  music->SetBgMusicSwitch(true);
  EXPECT_FALSE(bg->Mute());

  // The second argument says whether to keep the value: with false the source changes volume, but
  // the stored record does not.
  music->SetBgMusicValue(0.25f, false);
  EXPECT_FLOAT_EQ(bg->Volume(), 0.25f);
  EXPECT_EQ(Prefs::GetString(kKey), kDefaultsText);  // not kept
  // Values above the range are clamped, so 3 becomes 1.
  music->SetBgMusicValue(3.f, true);
  EXPECT_EQ(music->MusicInfo.BGValue, 1.f);

  LogCapture log;
  // Infinity is refused, not clamped like 3, and so is NaN, which no ordinary range comparison
  // would catch. Each call logs one error and leaves the old setting in place.
  music->SetBgMusicValue(std::numeric_limits<float>::quiet_NaN(), true);
  music->SetEffectMusicValue(std::numeric_limits<float>::infinity(), true);
  EXPECT_EQ(log.Errors("refused"), 2);
  EXPECT_EQ(music->MusicInfo.BGValue, 1.f);
  EXPECT_EQ(music->MusicInfo.EffectValue, 1.f);
  EXPECT_EQ(Prefs::GetString(kKey), kDefaultsText);

  // Mutes the sources without changing the switches, so CheckMusicInfo can restore the mute states
  // from MusicInfo.
  music->StopAllMusic();
  EXPECT_TRUE(bg->Mute());
  EXPECT_TRUE(music->AllEffectSources.front()->Mute());
  EXPECT_TRUE(music->MusicInfo.IsBgMusic);
  music->CheckMusicInfo();
  EXPECT_FALSE(bg->Mute());
  EXPECT_FALSE(music->AllEffectSources.front()->Mute());
}

TEST_F(MusicUtilTest, ASceneStartsItsTrackAtTheStoredVolumeAndASceneWithTheSameTrackLetsItRun) {
  Prefs::SetString(kKey, R"({"BGValue":0.4,"EffectValue":1.0,"IsBgMusic":false,"IsEffectMusic":true,"IsShake":true})");
  int started = 0;
  // Counts starts of this one clip, which shows a restart that IsPlaying could not reveal.
  platform::Audio::OnPlay([&](const AudioSource& s) { started += s.Clip()->Path() == "Audio/Long"; });
  // Stands in for entering a scene: the clip name is set first, and the frame then lets the
  // component start.
  const auto scene = [](const char* clip) {
    platform::Object::Create("SceneMusic")->AddComponent<YX::SceneMusic>()->clip = clip;
    Frames(1);
  };
  scene("Long");
  AudioSource* bg = MusicUtil::Instance()->BgSource.Get();
  ASSERT_TRUE(bg->IsPlaying());
  EXPECT_TRUE(bg->Loop());
  EXPECT_FLOAT_EQ(bg->Volume(), 0.4f);
  EXPECT_TRUE(bg->Mute());  // the switch is off: it plays silently, and switching on is heard at once
  MusicUtil::Instance()->SetBgMusicSwitch(true);
  EXPECT_FALSE(bg->Mute());
  Frames(30);
  // The track is already running, so it must go on without a second start; started stays at 1.
  scene("Long");
  EXPECT_EQ(started, 1);

  LogCapture log;
  // An unknown track is reported with a warning and leaves the current one playing. PlayBGMusic
  // itself says nothing about a missing clip.
  scene("Nothing");
  EXPECT_EQ(log.Warnings("no clip \"Nothing\""), 1);
  EXPECT_TRUE(bg->IsPlaying());
}

TEST_F(MusicUtilTest, TheVibrationSwitchIsStored) {
  MusicUtil::Instance()->SetShakeSwitch(false);
  // The restart forces the value to come from the stored record and not from the old player.
  Restart();
  EXPECT_FALSE(MusicUtil::Instance()->MusicInfo.IsShake);
}

TEST_F(MusicUtilTest, ThePlayerSurvivesSceneLoads) {
  MusicUtil* music = MusicUtil::Instance();
  // Loading a scene replaces the ordinary one. The count of 1 below also rules out a second player
  // made by the later Instance call.
  platform::SceneManager::LoadScene(1);
  Frames();
  EXPECT_EQ(MusicUtil::Instance(), music);
  EXPECT_EQ(platform::FindObjectsOfType<MusicUtil>().size(), 1u);
}

}  // namespace
