// Sound: WAV clips loaded through Assets (good and bad files), sources on the headless device followed frame by
// frame in game time, and the SDL_mixer device on SDL's dummy driver (real time, so those clips are short).
#include "platform/audio/audio.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <unistd.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <gmock/gmock.h>

#include "platform/assets/assets.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/headless_audio_device.h"
#include "platform/audio/sdl_audio_device.h"
#include "platform/audio/wav_file.h"
#include "engine_fixture.h"

using namespace platform;
using testing::HasSubstr;
using testing_support::EngineTest;

namespace fs = std::filesystem;

namespace {

// [SECTION] helpers

void Put16(std::vector<uint8_t>& b, uint32_t v) {
  // WAV numbers are little-endian, so the low byte goes first: 8000 is 0x1F40 and becomes 40 1F.
  b.push_back(static_cast<uint8_t>(v & 0xFF));
  b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
// The low half goes first, so 1600 (0x640) becomes 40 06 00 00.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Writes exactly four characters and no terminator. Shorter names need their padding in the
// literal, as in "fmt " with its trailing space.
void PutTag(std::vector<uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

// A WAV image with any header, to make the files other tools write (and the broken ones).
struct WavSpec {
  // The defaults describe a valid mono 16-bit header at 8000 Hz with an empty data chunk, so a
  // case states just what differs. Cases use designated initializers, which must follow the
  // declaration order here.
  uint16_t tag = 1;
  uint16_t channels = 1;
  uint32_t rate = 8000;
  uint16_t bits = 16;
  std::vector<uint8_t> data;
  uint16_t subTag = 0;  // with tag 0xFFFE: the sub-format
  // Clearing one of these flags leaves the whole chunk out, which is different from a chunk of
  // size 0.
  bool withFmt = true;
  bool withData = true;
};
// The body is built first because the RIFF size in front of it counts everything after that field,
// including the "WAVE" tag.
std::vector<uint8_t> BuildWav(const WavSpec& w) {
  std::vector<uint8_t> body;
  PutTag(body, "WAVE");
  PutTag(body, "LIST");  // a chunk the reader must step over
  // Declares 3 bytes while 4 follow. RIFF chunks start at even offsets, so a reader that skipped
  // just 3 would look for the next tag one byte too early.
  Put32(body, 3);
  body.insert(body.end(), {'a', 'b', 'c', 0});  // odd size, padded
  if (w.withFmt) {
    const bool ext = w.tag == 0xFFFE;
    PutTag(body, "fmt ");
    // The plain format chunk is 16 bytes. The extensible one adds a 2-byte length and 22 bytes of
    // extension, which makes 40.
    Put32(body, ext ? 40 : 16);
    Put16(body, w.tag);
    Put16(body, w.channels);
    Put32(body, w.rate);
    // Bytes per second, 8000 * 1 * 16 / 8 = 16000 with the defaults. The next field is the size of
    // one frame across all channels, here 2.
    Put32(body, w.rate * w.channels * w.bits / 8);
    Put16(body, static_cast<uint16_t>(w.channels * w.bits / 8));
    Put16(body, w.bits);
    if (ext) {
      // The extension length: 2 bytes of valid bits, 4 of channel mask, 2 of sub-format tag and
      // the 14 zero bytes below give 22.
      Put16(body, 22);
      Put16(body, w.bits);
      Put32(body, 0);
      Put16(body, w.subTag);
      for (int i = 0; i < 14; ++i) body.push_back(0);
    }
  }
  if (w.withData) {
    PutTag(body, "data");
    // No pad byte follows an odd data size, so the file in the 3-byte HalfFrame case ends right
    // after its data.
    Put32(body, static_cast<uint32_t>(w.data.size()));
    body.insert(body.end(), w.data.begin(), w.data.end());
  }
  std::vector<uint8_t> out;
  PutTag(out, "RIFF");
  Put32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// Rounds to whole frames before multiplying by the channels, so the result never ends inside a
// frame. A quarter second at 22050 Hz is 5512.5, which rounds to 5513 frames, or 11026 values in
// stereo.
std::vector<int16_t> Silence(double seconds, int rate = 8000, int channels = 1) {
  return std::vector<int16_t>(static_cast<std::size_t>(std::lround(seconds * rate)) *
                              static_cast<std::size_t>(channels));
}

// Builds the clip in memory, without a file or the Assets cache. The caller owns it and hands
// sources the raw pointer, so the unique_ptr has to stay alive while they use it.
std::unique_ptr<AudioClip> MakeClip(double seconds, std::string path = "Audio/Test", int rate = 8000) {
  return AudioClip::FromSamples(Silence(seconds, rate), rate, 1, std::move(path));
}

// A content root of its own in the temp folder, removed afterwards.
class ContentRoot {
 public:
  // Sets the root before any file exists, so tests write their content afterwards and load last.
  // It must be created inside a running test, because current_test_info() is null outside one.
  ContentRoot() {
    _dir = fs::temp_directory_path() / ("pp_audio_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(_dir);
    fs::create_directories(_dir / "Audio");
    Assets::SetRoot(_dir);
  }
  // The error_code overload is used because an exception must not leave a destructor.
  ~ContentRoot() {
    std::error_code ec;
    fs::remove_all(_dir, ec);
  }
  // Binary mode keeps the bytes as given, and an empty vector still creates the file, which the
  // 0-byte case needs. The stream closes on return, so a load right afterwards sees the whole
  // file.
  void Write(const std::string& rel, const std::vector<uint8_t>& bytes) const {
    fs::create_directories((_dir / rel).parent_path());
    std::ofstream f(_dir / rel, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void WriteText(const std::string& rel, const std::string& text) const {
    Write(rel, std::vector<uint8_t>(text.begin(), text.end()));
  }

 private:
  fs::path _dir;
};

class AudioTest : public EngineTest {
 protected:
  // A playing-ready source on a new active object.
  static AudioSource* Source(AudioClip* clip, const char* name = "Speaker") {
    // Playback is left to the caller. A null clip is accepted, and the test of Play without a clip
    // uses that.
    auto* s = Object::Create(name)->AddComponent<AudioSource>();
    s->SetClip(clip);
    return s;
  }
};

// [SECTION] clips

TEST_F(AudioTest, LoadsWavClipsWithTheirLengthAndFormat) {
  ContentRoot root;
  std::vector<int16_t> tone(4000);
  // Even indexes hold -1000 and odd ones 1000, so the first two values checked below show both the
  // sign and the order of the samples.
  for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<int16_t>(i % 2 ? 1000 : -1000);
  root.Write("Audio/Tone.wav", EncodeWav(tone, 8000, 1));
  root.Write("Audio/Stereo.wav", EncodeWav(Silence(0.25, 22050, 2), 22050, 2));

  AudioClip* clip = Assets::Load<AudioClip>("Audio/Tone");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Path(), "Audio/Tone");
  EXPECT_DOUBLE_EQ(clip->Length(), 0.5);
  EXPECT_EQ(clip->Frequency(), 8000);
  EXPECT_EQ(clip->Channels(), 1);
  EXPECT_EQ(clip->Samples(), 4000);
  EXPECT_EQ(clip->Data()[0], -1000);
  EXPECT_EQ(clip->Data()[1], 1000);
  EXPECT_EQ(Assets::Load<AudioClip>("Audio/Tone"), clip) << "loaded once, then cached";

  AudioClip* stereo = Assets::Load<AudioClip>("Audio/Stereo");
  ASSERT_NE(stereo, nullptr);
  EXPECT_EQ(stereo->Channels(), 2);
  // Samples counts frames, not values: the stereo file holds 11026 values but reports 5513. Its
  // length is therefore 5513 / 22050, slightly over 0.25 s, hence the tolerance on the next line.
  EXPECT_EQ(stereo->Samples(), 5513);
  EXPECT_NEAR(stereo->Length(), 0.25, 1e-4);
}

// Other writers' sample formats all come out as the same 16-bit values.
TEST_F(AudioTest, DecodesEveryPcmAndFloatFormatToSixteenBits) {
  // Copies the bit pattern of each float through memcpy and writes it low byte first, as a WAV
  // file stores it.
  auto floatBytes = [](std::initializer_list<float> values) {
    std::vector<uint8_t> b;
    for (float f : values) {
      uint32_t raw;
      std::memcpy(&raw, &f, 4);
      Put32(b, raw);
    }
    return b;
  };
  struct Case {
    const char* name;
    WavSpec spec;
    std::vector<int16_t> expected;
  };
  // Wider integers keep their top 16 bits: 00 34 12 is 0x123400 and gives 0x1234. Unsigned 8-bit
  // is centred on 0x80, so 0xFF becomes 127 << 8 and 0x00 becomes -32768. Floats scale by 32767:
  // 0.5 gives 16383.5 and rounds to 16384, while 2.0 is clamped to 32767.
  const Case cases[] = {
      {"8-bit unsigned", {.bits = 8, .data = {0x80, 0xFF, 0x00}}, {0, 127 << 8, -32768}},
      {"24-bit", {.bits = 24, .data = {0x00, 0x34, 0x12, 0xFF, 0xFF, 0xFF}}, {0x1234, -1}},
      {"32-bit integer", {.bits = 32, .data = {0, 0, 0x00, 0x40, 0, 0, 0x00, 0xC0}}, {0x4000, -0x4000}},
      {"32-bit float", {.tag = 3, .bits = 32, .data = floatBytes({0.5f, -1.f, 2.f})}, {16384, -32767, 32767}},
      {"extensible PCM", {.tag = 0xFFFE, .bits = 16, .data = {0x01, 0x00, 0xFF, 0x7F}, .subTag = 1}, {1, 32767}},
  };
  for (const Case& c : cases) {
    WavData out;
    std::string error;
    ASSERT_TRUE(ParseWav(BuildWav(c.spec), out, error)) << c.name << ": " << error;
    EXPECT_EQ(out.samples, c.expected) << c.name;
  }
}

TEST_F(AudioTest, BadWavFilesFailOnlyTheirOwnRequestWithTheFault) {
  ContentRoot root;
  // 0.1 s at 8000 Hz is 800 samples, so the data chunk declares 1600 bytes. The Cut case keeps the
  // first 300 bytes of the file, headers included.
  const std::vector<uint8_t> good = EncodeWav(Silence(0.1), 8000, 1);
  struct Case {
    const char* file;
    std::vector<uint8_t> bytes;
    const char* fault;
  };
  // 13 bytes, one more than the 12-byte RIFF header, so the file gets past the length check and is
  // refused for its first four letters.
  std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'};
  std::vector<uint8_t> rifx = good;
  rifx[3] = 'X';
  // Each row breaks one thing and keeps the rest plausible. Surround, for example, carries 12
  // bytes, one whole frame of six 16-bit channels, so the channel count is the fault found. The
  // Extensible row shows that the format name comes from the sub-format tag, not from the outer
  // one.
  const Case cases[] = {
      {"Empty", {}, "empty (0 bytes)"},
      {"Short", {'R', 'I', 'F', 'F', 0}, "truncated: 5 bytes"},
      {"Cut", std::vector<uint8_t>(good.begin(), good.begin() + 300), "truncated: the \"data\" chunk declares 1600"},
      {"Text", text, "not a RIFF/WAVE file (it starts with \"hell\""},
      {"Rifx", rifx, "not a RIFF/WAVE file (it starts with \"RIFX\""},
      {"Adpcm", BuildWav({.tag = 0x11, .bits = 4, .data = {1, 2}}), "unsupported format: IMA ADPCM"},
      {"Extensible", BuildWav({.tag = 0xFFFE, .data = {1, 2}, .subTag = 0x55}), "unsupported format: MPEG"},
      {"Surround", BuildWav({.channels = 6, .data = std::vector<uint8_t>(12)}), "unsupported format: 6 channels"},
      {"Bits12", BuildWav({.bits = 12, .data = {1, 2}}), "unsupported format: 12-bit integer"},
      {"Rate", BuildWav({.rate = 0, .data = {1, 2}}), "unsupported sample rate: 0 Hz"},
      {"NoFmt", BuildWav({.data = {1, 2}, .withFmt = false}), "no \"fmt \" chunk"},
      {"NoData", BuildWav({.withData = false}), "no \"data\" chunk"},
      {"NoSamples", BuildWav({}), "no samples"},
      {"HalfFrame", BuildWav({.channels = 2, .data = {1, 2, 3}}),
       "truncated: the \"data\" chunk (3 bytes) ends inside a 4-byte sample frame"},
  };
  root.Write("Audio/Good.wav", good);
  for (const Case& c : cases) root.Write(std::string("Audio/") + c.file + ".wav", c.bytes);

  LogCapture log;
  for (const Case& c : cases) {
    // Without clearing, the count would grow with each case and entry 0 would stay the message of
    // the first file.
    log.Clear();
    EXPECT_EQ(Assets::Load<AudioClip>(std::string("Audio/") + c.file), nullptr) << c.file;
    ASSERT_EQ(log.Errors(), 1) << c.file;
    EXPECT_THAT(log.Entries()[0].text, HasSubstr(std::string("Audio/") + c.file + ".wav: " + c.fault));
  }
  log.Clear();
  std::vector<AudioClip*> all = Assets::LoadAll<AudioClip>("Audio");
  ASSERT_EQ(all.size(), 1u) << "the good clip loads beside the bad ones";
  EXPECT_EQ(all[0]->Path(), "Audio/Good");
  EXPECT_EQ(log.Errors(), 0) << "each bad clip was reported when it first failed";
}

// [SECTION] headless sources

TEST_F(AudioTest, HeadlessSourcePlaysExactlyItsLengthOfGameTime) {
  // Half a second is 30 frames of 1/60 s, the length most tests below count with.
  auto clip = MakeClip(0.5);
  AudioSource* s = Source(clip.get());
  EXPECT_FALSE(s->IsPlaying());
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_EQ(Audio::PlayingCount(), 1);
  Frames(15);
  EXPECT_NEAR(s->PlaybackTime(), 0.25, 1e-5);
  Frames(14);
  EXPECT_TRUE(s->IsPlaying()) << "29 frames of 1/60 s are short of 0.5 s";
  Frames(1);
  EXPECT_FALSE(s->IsPlaying());
  // A finished source reports time 0, the same as one that was stopped.
  EXPECT_EQ(s->PlaybackTime(), 0);
  EXPECT_EQ(Audio::PlayingCount(), 0);
  EXPECT_EQ(s->Voice(), 0u) << "the frame poll let go of the finished voice";
}

// Headless sound follows game time, so a paused game (timeScale 0) holds every sound where it is.
TEST_F(AudioTest, HeadlessSoundIsFrozenWhileGameTimeIsStopped) {
  auto clip = MakeClip(0.5);
  AudioSource* s = Source(clip.get());
  s->Play();
  Frames(10);
  // Frames still run with the scale at 0, but game time does not advance, so the position stays at
  // the 10 frames already played.
  Time::timeScale = 0;
  Frames(100);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(s->PlaybackTime(), 10.0 / 60, 1e-5);
  Time::timeScale = 1;
  // 10 + 19 frames is one short of the clip's 30, and the single frame after it ends the sound.
  Frames(19);
  EXPECT_TRUE(s->IsPlaying());
  Frames(1);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioTest, LoopingSourcePlaysUntilStoppedAndItsTimeWraps) {
  auto clip = MakeClip(0.5);
  AudioSource* s = Source(clip.get());
  s->SetLoop(true);
  s->Play();
  // 75 frames are two whole passes of 0.5 s plus 0.25 s, so the wrapped position is 0.25.
  Frames(75);  // 1.25 s
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(s->PlaybackTime(), 0.25, 1e-4);
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(s->PlaybackTime(), 0);
  EXPECT_EQ(Audio::PlayingCount(), 0);
  s->Stop();  // twice is harmless
}

TEST_F(AudioTest, PlayRestartsFromTheBeginningAndTellsListeners) {
  auto clip = MakeClip(0.5, "Audio/Click");
  AudioSource* s = Source(clip.get());
  std::vector<std::string> played;
  // The listener runs on each start and keeps the clip paths. It captures a local list by
  // reference, and the returned id is what removes it further down.
  const int id = Audio::OnPlay([&](const AudioSource& src) { played.push_back(src.Clip()->Path()); });
  s->Play();
  Frames(20);
  // Kept so the device can be asked about the old voice after the source has moved on to a new
  // one.
  const VoiceId first = s->Voice();
  s->Play();
  EXPECT_NE(s->Voice(), first);
  EXPECT_FALSE(Audio::Device().IsPlaying(first)) << "the old voice ended, not left sounding";
  EXPECT_EQ(s->PlaybackTime(), 0);
  EXPECT_EQ(Audio::PlayingCount(), 1);
  // Counted from the first Play this would be frame 49, well past the end at 30. The source still
  // plays because the restart began a full new length.
  Frames(29);
  EXPECT_TRUE(s->IsPlaying()) << "a full length from the restart";
  Frames(1);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(played, (std::vector<std::string>{"Audio/Click", "Audio/Click"}));
  Audio::RemoveOnPlay(id);
  s->Play();
  // The last Play started a sound after the listener was removed, so the list stays at two
  // entries.
  EXPECT_EQ(played.size(), 2u);
}

TEST_F(AudioTest, VolumeAndMuteApplyWhilePlaying) {
  auto clip = MakeClip(0.5);
  AudioSource* s = Source(clip.get());
  s->SetVolume(0.4f);
  s->Play();
  AudioDevice& device = Audio::Device();
  // Asks the device rather than the source, since the device holds the effective volume: 0 while
  // muted, otherwise the source's own value.
  EXPECT_FLOAT_EQ(device.Volume(s->Voice()), 0.4f);
  s->SetMute(true);
  EXPECT_FLOAT_EQ(device.Volume(s->Voice()), 0.f);
  EXPECT_TRUE(s->IsPlaying()) << "muted sound plays on silently";
  Frames(10);
  EXPECT_NEAR(s->PlaybackTime(), 10.0 / 60, 1e-5);
  s->SetVolume(0.7f);
  EXPECT_FLOAT_EQ(device.Volume(s->Voice()), 0.f) << "a volume change keeps the mute";
  s->SetMute(false);
  EXPECT_FLOAT_EQ(device.Volume(s->Voice()), 0.7f);

  // Values outside 0 to 1 are clamped to the nearer end.
  s->SetVolume(3.f);
  EXPECT_EQ(s->Volume(), 1.f);
  s->SetVolume(-2.f);
  EXPECT_EQ(s->Volume(), 0.f);
  s->SetVolume(0.25f);
  LogCapture log;
  // NaN has no nearer end to clamp to, so the setter keeps the last good value and logs a warning.
  s->SetVolume(std::nanf(""));
  EXPECT_EQ(s->Volume(), 0.25f);
  EXPECT_EQ(log.Warnings("volume NaN refused, kept 0.25"), 1);

  // A muted source still starts (and is reported), silently.
  auto other = Source(clip.get(), "Muted");
  other->SetMute(true);
  other->Play();
  EXPECT_TRUE(other->IsPlaying());
  EXPECT_FLOAT_EQ(device.Volume(other->Voice()), 0.f);
}

TEST_F(AudioTest, DisablingDeactivatingOrDestroyingStopsTheSound) {
  auto clip = MakeClip(0.5);
  struct Case {
    const char* name;
    std::function<void(AudioSource*)> act;
  };
  // Three ways to switch the source off, then three ways to destroy it, each at the level of the
  // component, its object and the parent.
  const Case cases[] = {
      {"disable the source", [](AudioSource* s) { s->SetEnabled(false); }},
      {"deactivate its object", [](AudioSource* s) { s->GetObject()->SetActive(false); }},
      {"deactivate a parent", [](AudioSource* s) { s->GetObject()->Parent()->SetActive(false); }},
      {"destroy the source", [](AudioSource* s) { Destroy(s); }},
      {"destroy its object", [](AudioSource* s) { Destroy(s->GetObject()); }},
      {"destroy a parent", [](AudioSource* s) { Destroy(s->GetObject()->Parent()); }},
  };
  for (const Case& c : cases) {
    Object* parent = Object::Create("Parent");
    Ref<Object> parentRef(parent);
    auto* s = Object::Create("Speaker", parent)->AddComponent<AudioSource>();
    s->SetClip(clip.get());
    // A looping sound has no end of its own, so silence afterwards must come from the action under
    // test.
    s->SetLoop(true);
    s->Play();
    // The voice id is copied out because the source may no longer exist when the device is asked
    // about it.
    const VoiceId voice = s->Voice();
    Ref<AudioSource> ref(s);
    c.act(s);
    Frames(1);
    EXPECT_FALSE(Audio::Device().IsPlaying(voice)) << c.name;
    EXPECT_EQ(Audio::PlayingCount(), 0) << c.name;
    // Entered for the three cases that switch something off. After a destroy the Ref is empty and
    // s must not be touched.
    if (AudioSource* alive = ref.Get()) {
      EXPECT_FALSE(alive->IsPlaying()) << c.name;
      // Turns all three levels back on, whichever one the case had turned off. The parent pointer
      // is still valid here, because a live source means its parent was not destroyed.
      alive->SetEnabled(true);
      alive->GetObject()->SetActive(true);
      parent->SetActive(true);
      EXPECT_FALSE(alive->IsPlaying()) << c.name << ": coming back does not resume it";
    }
    // The last case has already destroyed the parent, so the Ref is asked before destroying it
    // again. The extra frame then leaves a clean scene for the next case.
    if (parentRef) Destroy(parentRef.Get());
    Frames(1);
  }
}

TEST_F(AudioTest, PlayWithoutClipOrWhileDisabledIsALoggedNoOp) {
  int plays = 0;
  // Counts starts across both refused plays. It has to stay at 0, so a refusal must come before
  // the listeners are told.
  Audio::OnPlay([&](const AudioSource&) { ++plays; });
  LogCapture log;
  AudioSource* none = Source(nullptr, "Quiet");
  none->Play();
  EXPECT_FALSE(none->IsPlaying());
  EXPECT_EQ(log.Warnings("AudioSource on 'Quiet': Play with no clip; set a clip first"), 1);

  auto clip = MakeClip(0.5, "Audio/Win");
  AudioSource* off = Source(clip.get(), "Off");
  off->SetEnabled(false);
  off->Play();
  // The clip is valid and set here, so the disabled state alone is what refuses the play.
  EXPECT_FALSE(off->IsPlaying());
  EXPECT_EQ(log.Warnings("'Off': Play on a disabled source or inactive object ('Audio/Win' not played)"), 1);
  EXPECT_EQ(plays, 0);
}

TEST_F(AudioTest, PauseHoldsThePlaceAndUnPauseGoesOn) {
  auto clip = MakeClip(0.5);
  AudioSource* s = Source(clip.get());
  s->Pause();  // not playing: nothing to hold
  EXPECT_FALSE(s->IsPaused());
  s->Play();
  Frames(10);
  s->Pause();
  // A paused source counts as neither playing nor finished: IsPlaying is false and it leaves the
  // playing count, but its position is kept.
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_TRUE(s->IsPaused());
  EXPECT_EQ(Audio::PlayingCount(), 0);
  Frames(100);
  EXPECT_NEAR(s->PlaybackTime(), 10.0 / 60, 1e-5);
  s->UnPause();
  EXPECT_TRUE(s->IsPlaying());
  // The 100 paused frames do not count: 10 + 19 is one frame short of the clip's 30.
  Frames(19);
  EXPECT_TRUE(s->IsPlaying());
  Frames(1);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_FALSE(s->IsPaused());
}

TEST_F(AudioTest, SoundHoldsWhileTheAppIsInTheBackground) {
  auto clip = MakeClip(0.5);
  AudioSource* s = Source(clip.get());
  s->Play();
  Frames(10);
  // Unlike the source's own Pause, this leaves IsPlaying true while the position stands still, so
  // game code waiting for the end of a sound does not take it for finished.
  Engine::SendApplicationPause(true);
  Frames(60);
  EXPECT_TRUE(s->IsPlaying()) << "held by the app, not stopped or paused by the game";
  EXPECT_NEAR(s->PlaybackTime(), 10.0 / 60, 1e-5);
  s->Pause();
  s->UnPause();  // the game's own pause and resume do not wake it while the app is away
  // If UnPause had released the app's hold, these 10 frames would have moved the position to 20 /
  // 60.
  Frames(10);
  EXPECT_NEAR(s->PlaybackTime(), 10.0 / 60, 1e-5);
  Engine::SendApplicationPause(false);
  Frames(19);
  EXPECT_TRUE(s->IsPlaying());
  Frames(1);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioTest, EachStartIsReportedToTheEventStream) {
  std::vector<std::string> events;
  // Joins the event kind and its JSON fields into one string, so a single comparison checks the
  // name, the fields and their order.
  const int id = EventStream::AddListener(
      [&](std::string_view kind, const EventStream::Fields& f) { events.push_back(std::string(kind) + f.dump()); });
  auto clip = MakeClip(0.5, "Audio/Click");
  Object* panel = Object::Create("Panel");
  auto* s = Object::Create("Button", panel)->AddComponent<AudioSource>();
  s->SetClip(clip.get());
  s->SetLoop(true);
  s->SetMute(true);
  s->Play();
  s->SetClip(nullptr);
  LogCapture log;
  s->Play();  // nothing started, nothing reported
  // Removed before the test returns, because the lambda refers to the local events list.
  EventStream::RemoveListener(id);
  // One event for the first Play, although it was muted. The object is given by its path through
  // the parent, not by its bare name.
  EXPECT_EQ(events, std::vector<std::string>{
                        R"(sound{"clip":"Audio/Click","object":"Panel/Button","loop":true,"muted":true})"});
}

TEST_F(AudioTest, ManyOverlappingSourcesEachEndAfterTheirOwnLength) {
  std::vector<std::unique_ptr<AudioClip>> clips;
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 20; ++i) {
    // At 6000 Hz one frame of 1/60 s is exactly 100 samples, so every length falls on a frame
    // boundary. At 8000 Hz it would be 133.3 samples, and rounding could shift an end by a frame.
    clips.push_back(MakeClip((i + 1) / 60.0, "Audio/Test", 6000));  // source i lasts i+1 frames
    sources.push_back(Source(clips.back().get()));
    sources.back()->Play();
  }
  EXPECT_EQ(Audio::PlayingCount(), 20);
  EXPECT_GE(Audio::Device().VoiceCapacity(), 20) << "the device grew instead of refusing";
  for (int frame = 1; frame <= 20; ++frame) {
    Frames(1);
    // Source i lasts i + 1 frames, so exactly one source ends on each frame: after frame 5,
    // sources 0 to 4 are done and 15 still play.
    EXPECT_EQ(Audio::PlayingCount(), 20 - frame) << "after frame " << frame;
    EXPECT_FALSE(sources[static_cast<std::size_t>(frame - 1)]->IsPlaying());
  }
}

TEST_F(AudioTest, TemplateSourcePlaysOnAwakeWithItsFieldsAndBadClipPathsAreNamed) {
  ContentRoot root;
  root.Write("Audio/Tone.wav", EncodeWav(Silence(0.5), 8000, 1));
  root.WriteText("Prefabs/Speaker.prefab.json", R"({"name": "Speaker", "components": [
      {"type": "platform.AudioSource", "clip": "Audio/Tone", "volume": 1.5, "loop": true, "playOnAwake": true}]})");
  root.WriteText("Prefabs/Broken.prefab.json", R"({"name": "Broken", "components": [
      {"type": "platform.AudioSource", "clip": "Audio/Missing"}]})");
  std::vector<std::string> played;
  Audio::OnPlay([&](const AudioSource& s) { played.push_back(s.GetObject()->Name() + " " + s.Clip()->Path()); });

  // Instantiating wakes the copy, and that starts the sound. The single entry in played shows that
  // the template itself stayed silent when it was loaded.
  Object* speaker = Instantiate(Assets::Load<Object>("Prefabs/Speaker"));
  ASSERT_NE(speaker, nullptr);
  auto* s = speaker->GetComponent<AudioSource>();
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_TRUE(s->Loop());
  EXPECT_EQ(s->Volume(), 1.f) << "content volumes are clamped too";
  EXPECT_FLOAT_EQ(Audio::Device().Volume(s->Voice()), 1.f);
  EXPECT_EQ(played, std::vector<std::string>{"Speaker Audio/Tone"});
  // 120 frames are 2 s, four times the clip's length, so the loop flag from the file must be in
  // effect.
  Frames(120);
  EXPECT_TRUE(s->IsPlaying());
  // Deactivating stops the sound, and playOnAwake starts it anew on activation. Without that flag
  // a source stays silent when it comes back, as the disabling test above shows.
  speaker->SetActive(false);
  speaker->SetActive(true);
  EXPECT_TRUE(s->IsPlaying()) << "plays again each time it is enabled";
  EXPECT_EQ(played.size(), 2u);

  LogCapture log;
  // A clip path that leads nowhere fails the whole template at load, instead of giving a source
  // without a clip.
  EXPECT_EQ(Assets::Load<Object>("Prefabs/Broken"), nullptr);
  EXPECT_EQ(log.Errors("Prefabs/Broken.prefab.json: /components/0/clip"), 1);
}

TEST_F(AudioTest, UnloadingAClipStopsItsSourcesAndLaterPlaysSayWhy) {
  ContentRoot root;
  root.Write("Audio/Tone.wav", EncodeWav(Silence(0.5), 8000, 1));
  // Assets owns this clip, unlike those from MakeClip, so clearing the cache takes it away from
  // the source.
  AudioSource* s = Source(Assets::Load<AudioClip>("Audio/Tone"));
  s->SetLoop(true);
  s->Play();
  Assets::Clear();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(s->Clip(), nullptr);
  Frames(1);
  EXPECT_EQ(Audio::PlayingCount(), 0);
  LogCapture log;
  s->Play();
  // The source still knows the path of the clip it lost, so the warning can tell an unloaded clip
  // from one that was never set.
  EXPECT_EQ(log.Warnings("Play after its clip 'Audio/Tone' was unloaded"), 1);
}

TEST_F(AudioTest, NewProcessStartsHeadlessAndSilentAndPollsAgain) {
  auto clip = MakeClip(0.5);
  AudioSource* s = Source(clip.get());
  s->SetLoop(true);
  s->Play();
  // From here on the old source is not used again. The clip belongs to the test and outlives the
  // reset, so the new source can play it.
  ProcessState::Reset();
  EXPECT_EQ(Audio::CurrentBackend(), Audio::Backend::Headless);
  EXPECT_EQ(Audio::PlayingCount(), 0);
  AudioSource* next = Source(clip.get());
  next->Play();
  Frames(30);
  EXPECT_FALSE(next->IsPlaying());
  EXPECT_EQ(next->Voice(), 0u) << "the frame poll was installed again in the new process";
}

// [SECTION] the SDL_mixer device on the dummy driver

class SdlAudioTest : public AudioTest {
 protected:
  // A driver chosen in the environment wins, and an empty value counts as unset. This has to
  // happen before UseSdl, because SDL reads the variable when it opens its audio.
  void SetUp() override {
    AudioTest::SetUp();
    // Never make noise on a developer's speakers; CI sets this too.
    if (const char* d = std::getenv("SDL_AUDIODRIVER"); !d || !*d) setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  // Steps frames in real time until `done` or `timeoutSeconds`; returns the real seconds that passed.
  static double RunUntil(const std::function<bool()>& done, double timeoutSeconds = 3) {
    const Uint64 start = SDL_GetTicks64();
    // The time limit turns a sound that never ends into a failed check instead of a hang.
    while (!done() && static_cast<double>(SDL_GetTicks64() - start) / 1000 < timeoutSeconds) {
      SDL_Delay(5);
      // Each step advances game time by about the delay just slept and runs the frame poll. The
      // sound itself moves on in real time.
      Engine::Step(0.005f);
    }
    return static_cast<double>(SDL_GetTicks64() - start) / 1000;
  }
  // The reference cast throws std::bad_cast while another device is in use, so call this after
  // UseSdl has succeeded.
  static SdlAudioDevice& Sdl() { return dynamic_cast<SdlAudioDevice&>(Audio::Device()); }
};

TEST_F(SdlAudioTest, PlaysAShortClipInRealTimeThenReportsItFinished) {
  ASSERT_TRUE(Audio::UseSdl());
  EXPECT_EQ(Audio::CurrentBackend(), Audio::Backend::Sdl);
  EXPECT_EQ(Sdl().DriverName(), std::string(std::getenv("SDL_AUDIODRIVER")));
  auto clip = MakeClip(0.2, "Audio/Short", 22050);  // resampled to the device's rate on first play
  AudioSource* s = Source(clip.get());
  s->SetVolume(0.5f);
  s->Play();
  ASSERT_NE(s->Voice(), 0u);
  EXPECT_TRUE(s->IsPlaying());
  // SDL_mixer keeps volume as a whole number from 0 to 128, so the value read back may differ by
  // one step of 1/128.
  EXPECT_NEAR(Audio::Device().Volume(s->Voice()), 0.5f, 1.f / 128);
  s->SetMute(true);
  EXPECT_EQ(Audio::Device().Volume(s->Voice()), 0.f);
  const double seconds = RunUntil([&] { return !s->IsPlaying(); });
  EXPECT_FALSE(s->IsPlaying()) << "still playing after " << seconds << " s";
  // Half the clip's 0.2 s leaves room for timing jitter, yet still fails a device that drops the
  // sound at once.
  EXPECT_GE(seconds, 0.1) << "the dummy driver consumes sound in real time";
  // One more frame lets the poll release the finished voice before the counts are read.
  // Mix_Playing(-1) then counts busy channels over the whole mixer.
  Engine::Step(0.005f);
  EXPECT_EQ(Audio::PlayingCount(), 0);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlAudioTest, GrowsMixerChannelsWhenEveryOneIsBusy) {
  ASSERT_TRUE(Audio::UseSdl());
  // With -1 the call changes nothing and returns the current number of channels. The test needs
  // this to be below the 12 sounds it starts.
  ASSERT_EQ(Mix_AllocateChannels(-1), 8);
  auto clip = MakeClip(0.3, "Audio/Overlap", 44100);
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 12; ++i) {
    sources.push_back(Source(clip.get()));
    sources.back()->Play();
  }
  for (AudioSource* s : sources) EXPECT_TRUE(s->IsPlaying());
  EXPECT_EQ(Audio::PlayingCount(), 12);
  // At least 12, because how far the device grows at a time is its own affair. All twelve sounds
  // must still be audible, so growing must not cut off the ones already playing.
  EXPECT_GE(Mix_AllocateChannels(-1), 12);
  EXPECT_EQ(Mix_Playing(-1), 12);
  Audio::StopAll();
  EXPECT_EQ(Mix_Playing(-1), 0);
  for (AudioSource* s : sources) EXPECT_FALSE(s->IsPlaying());
}

// A finished voice's channel is reused by the next play: the old source must not see or stop the new sound.
TEST_F(SdlAudioTest, AFinishedSourceNeverReachesTheSoundThatReusedItsChannel) {
  ASSERT_TRUE(Audio::UseSdl());
  auto blip = MakeClip(0.05, "Audio/Blip", 44100);
  auto longer = MakeClip(0.5, "Audio/Long", 44100);
  AudioSource* first = Source(blip.get(), "First");
  first->Play();
  const VoiceId old = first->Voice();
  // Waits by asking the device directly. RunUntil would step frames, and its poll would let go of
  // the voice before the case under test could arise.
  const Uint64 start = SDL_GetTicks64();
  while (Audio::Device().IsPlaying(old) && SDL_GetTicks64() - start < 3000) SDL_Delay(5);  // no frame: no poll
  ASSERT_FALSE(first->IsPlaying());
  AudioSource* second = Source(longer.get(), "Second");
  second->Play();
  EXPECT_EQ(Mix_Playing(0), 1) << "the new sound took the freed channel";
  // No frame has run since the first sound ended, and its channel now belongs to the second. Both
  // calls must be matched by voice, not by channel, or they would silence the wrong sound.
  first->Stop();
  first->SetVolume(0.f);
  EXPECT_TRUE(second->IsPlaying());
  // The second source is at its default volume, so a reading near 0 would mean that the first
  // one's SetVolume had reached it.
  EXPECT_GT(Audio::Device().Volume(second->Voice()), 0.9f);
  Engine::Step(0.005f);
  EXPECT_TRUE(second->IsPlaying());
  EXPECT_EQ(Audio::PlayingCount(), 1);
}

TEST_F(SdlAudioTest, FallsBackToTheDummyDriverWhenNoDeviceOpens) {
  // SetUp guarantees that the variable is set, so getenv does not return null here.
  const std::string saved = std::getenv("SDL_AUDIODRIVER");
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  LogCapture log;
  const bool opened = Audio::UseSdl();
  // Restored before the ASSERT, because a failed assertion returns at once and the bad driver name
  // would stay in the environment for later tests.
  setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  ASSERT_TRUE(opened);
  EXPECT_EQ(log.Warnings("playing to SDL's dummy audio driver instead"), 1);
  EXPECT_EQ(Sdl().DriverName(), "dummy");
  auto clip = MakeClip(0.1, "Audio/Fallback", 44100);
  AudioSource* s = Source(clip.get());
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
  // The fallback device must really consume the sound: the source has to end by itself within the
  // time limit.
  RunUntil([&] { return !s->IsPlaying(); });
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(SdlAudioTest, SwitchingBackendsStopsWhatWasPlaying) {
  auto clip = MakeClip(0.5, "Audio/Switch", 44100);
  AudioSource* s = Source(clip.get());
  s->SetLoop(true);
  s->Play();
  ASSERT_TRUE(Audio::UseSdl());
  // The voice belonged to the headless device and is not carried over, even though the source
  // loops. The same source can start again on the new device.
  EXPECT_FALSE(s->IsPlaying());
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
  // A second UseSdl still reports success but must not reopen the device, which would cut off the
  // loop.
  EXPECT_TRUE(Audio::UseSdl());
  EXPECT_TRUE(s->IsPlaying()) << "choosing the backend in use again changes nothing";
  Audio::UseHeadless();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(Audio::CurrentBackend(), Audio::Backend::Headless);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the SDL device was closed";
}

}  // namespace
