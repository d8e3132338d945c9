// JSON records: the exact stored forms of the game's records, round trips, partial fills, and rejection of bad
// text that leaves the record as it was and names the member at fault.
#include "platform/json/json_record.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/component.h"
#include "platform/core/debug.h"
#include "platform/core/json_text.h"
#include "platform/core/schema.h"
#include "platform/json/json_fast.h"

namespace platform {
namespace {

// [SECTION] Records of the shapes the games store (the real ones live in framework/ and the games)

// Shaped like Vok_GameInfo: every field zero and the array absent until Init runs.
struct ChaseRecord {
  // These zeros are what a record holds before FirstRun's values are put in; the tests on missing
  // members tell the two starting points apart.
  std::int32_t LevelNormalIndex = 0;
  std::int32_t LevelHardIndex = 0;
  std::int32_t Coin = 0;
  std::int32_t SkinIndex = 0;
  // An absent array and an empty one are different states: the first is stored as null, the second
  // as [].
  std::optional<std::vector<std::int32_t>> SkinTargetCount;

  // The order of these calls is the order of the members in the text, and the strings are the
  // stored keys. Changing a string makes older text lose that value, because an unknown member is
  // ignored and a missing one leaves the field alone.
  template <class V>
  void Fields(V& v) {
    v("LevelNormalIndex", LevelNormalIndex);
    v("LevelHardIndex", LevelHardIndex);
    v("Coin", Coin);
    v("SkinIndex", SkinIndex);
    v("SkinTargetCount", SkinTargetCount);
  }
  // The comparison covers the optional too, so an absent array differs from one of twenty zeros.
  // The rejection tests rely on this to notice a partial change.
  bool operator==(const ChaseRecord&) const = default;

  static ChaseRecord FirstRun() {
    ChaseRecord r;
    r.LevelNormalIndex = 1;
    r.LevelHardIndex = 1;
    // The parentheses matter: they build twenty zeros, where braces would build a list holding 20
    // and 0.
    r.SkinTargetCount = std::vector<std::int32_t>(20, 0);
    return r;
  }
};

// Shaped like LocalMusicInfo.
struct SoundRecord {
  // Nonzero defaults let a test tell a field that was left alone from one that was cleared.
  float BGValue = 1;
  float EffectValue = 1;
  bool IsBgMusic = true;
  bool IsEffectMusic = true;
  bool IsShake = true;

  template <class V>
  void Fields(V& v) {
    v("BGValue", BGValue);
    v("EffectValue", EffectValue);
    v("IsBgMusic", IsBgMusic);
    v("IsEffectMusic", IsEffectMusic);
    v("IsShake", IsShake);
  }
  bool operator==(const SoundRecord&) const = default;
};

// Shaped like PlayManBean.
struct ProfileRecord {
  std::string uuid;
  std::string newTimeStr;
  std::string lastTimeStr;
  std::int32_t loginDay = 0;
  bool isRemoveAd = false;
  std::int32_t vipLevel = 0;

  template <class V>
  void Fields(V& v) {
    v("uuid", uuid);
    v("newTimeStr", newTimeStr);
    v("lastTimeStr", lastTimeStr);
    v("loginDay", loginDay);
    v("isRemoveAd", isRemoveAd);
    v("vipLevel", vipLevel);
  }
  bool operator==(const ProfileRecord&) const = default;
};

// Every kind of field at once, nested.
enum class Colour : std::int32_t { Red = 1, Blue = 2 };

// A record inside a record: it needs its own Fields and its own comparison, because Everything
// reaches it as a member, as an array element and inside an optional.
struct Inner {
  std::int32_t Id = 0;
  std::vector<float> Weights;
  template <class V>
  void Fields(V& v) {
    v("Id", Id);
    v("Weights", Weights);
  }
  bool operator==(const Inner&) const = default;
};

// One record with a field of each supported kind, so a single round trip covers them together and
// a rejection test can watch the others for changes.
struct Everything {
  std::int32_t Small = 0;
  std::int64_t Big = 0;
  // An 8-bit type that must be written as a number from 0 to 255, not as a character.
  std::uint8_t Byte = 0;
  double Precise = 0;
  std::string Text;
  // An enum is stored as its underlying number, so Blue is written as 2. Renumbering the
  // enumerators would change the meaning of stored text.
  Colour Tint = Colour::Red;
  // Elements of vector<bool> are proxies rather than real bool objects, so code that binds a bool&
  // to an element works for other vectors but not for this one.
  std::vector<bool> Flags;
  std::vector<std::string> Names;
  Inner Child;
  std::vector<Inner> Children;
  std::optional<Inner> Maybe;
  // Nested arrays check that array handling recurses and that an error path can carry two indexes,
  // as in Grid[1][1].
  std::vector<std::vector<std::int32_t>> Grid;

  template <class V>
  void Fields(V& v) {
    v("Small", Small);
    v("Big", Big);
    v("Byte", Byte);
    v("Precise", Precise);
    v("Text", Text);
    v("Tint", Tint);
    v("Flags", Flags);
    v("Names", Names);
    v("Child", Child);
    v("Children", Children);
    v("Maybe", Maybe);
    v("Grid", Grid);
  }
  bool operator==(const Everything&) const = default;
};

// A record with a private field: only what Fields lists is written.
class WithPrivate {
 public:
  std::int32_t Shown = 3;
  template <class V>
  void Fields(V& v) {
    v("Shown", Shown);
  }
  // Moves the private field off its default, so the test does not depend on that default being
  // left out of the text.
  void SetHidden(std::int32_t value) { _hidden = value; }

 private:
  std::int32_t _hidden = 4;
};

// [SECTION] The stored forms

TEST(JsonRecord, ANewChaseRecordIsWrittenExactly) {
  // The whole text is compared, so member order, the lack of spaces and the length of the array
  // are all fixed by this test.
  EXPECT_EQ(JsonUtility::ToJson(ChaseRecord::FirstRun()),
            R"({"LevelNormalIndex":1,"LevelHardIndex":1,"Coin":0,"SkinIndex":0,)"
            R"("SkinTargetCount":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]})");
}

TEST(JsonRecord, FirstRunSoundSettingsAreWrittenWithDecimalPoints) {
  // A whole-valued float keeps its .0, which sets it apart from an integer in the stored text.
  EXPECT_EQ(JsonUtility::ToJson(SoundRecord{}),
            R"({"BGValue":1.0,"EffectValue":1.0,"IsBgMusic":true,"IsEffectMusic":true,"IsShake":true})");
}

TEST(JsonRecord, AnAbsentArrayIsNull) {
  // The key is still written when the array is absent; it is not dropped from the object.
  EXPECT_EQ(JsonUtility::ToJson(ChaseRecord{}),
            R"({"LevelNormalIndex":0,"LevelHardIndex":0,"Coin":0,"SkinIndex":0,"SkinTargetCount":null})");
}

TEST(JsonRecord, AProfileIsWrittenInDeclarationOrder) {
  // The braces fill the fields in declaration order, which Fields repeats.
  ProfileRecord p{"0123456789abcdef0123456789abcdef", "2026-12-23 07:31:21", "2026-12-24 08:00:00", 2, true, 0};
  EXPECT_EQ(JsonUtility::ToJson(p),
            R"({"uuid":"0123456789abcdef0123456789abcdef","newTimeStr":"2026-12-23 07:31:21",)"
            R"("lastTimeStr":"2026-12-24 08:00:00","loginDay":2,"isRemoveAd":true,"vipLevel":0})");
}

TEST(JsonRecord, OnlyTheListedFieldsAreWritten) {
  WithPrivate r;
  r.SetHidden(9);
  EXPECT_EQ(JsonUtility::ToJson(r), R"({"Shown":3})");
}

struct FloatCase {
  float value;
  const char* text;
};

TEST(JsonRecord, FloatsAreWrittenInTheirShortestForm) {
  // The text is the shortest that reads back to the same float: 1/3 needs eight digits, 0.1 needs
  // one. Whole values gain .0. Small and large magnitudes switch to an exponent of at least two
  // digits: 0.0001 is still plain while 0.00001 becomes 1e-05, and a 13-digit whole value is plain
  // while 1e20 is not. The largest float and the smallest subnormal bound the range.
  const FloatCase cases[] = {
      {0.1f, "0.1"},
      {1.f, "1.0"},
      {0.f, "0.0"},
      {-0.f, "-0.0"},
      {0.5f, "0.5"},
      {-2.75f, "-2.75"},
      {1.f / 3.f, "0.33333334"},
      {16777216.f, "16777216.0"},
      {123456.f, "123456.0"},
      {0.0001f, "0.0001"},
      {0.00001f, "1e-05"},
      {1e20f, "1e+20"},
      {1.5e20f, "1.5e+20"},
      {-3.863514e12f, "-3863514000000.0"},
      {-1.1872045e+20f, "-1.1872045e+20"},  // nlohmann's Grisu2 writes -1.1872044999999999e+20
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
  };
  for (const auto& c : cases) {
    SoundRecord r;
    r.BGValue = c.value;
    const std::string json = JsonUtility::ToJson(r);
    // BGValue is the first member and a number holds no comma, so the text up to the first comma
    // is exactly this member with the opening brace.
    EXPECT_EQ(json.substr(0, json.find(',')), std::string(R"({"BGValue":)") + c.text) << c.text;
    SoundRecord back;
    // None of the cases is 7, so a reader that skipped the member would be caught.
    back.BGValue = 7;
    ASSERT_TRUE(JsonUtility::FromJsonOverwrite(json, back));
    EXPECT_EQ(back.BGValue, c.value) << c.text;
  }
}

TEST(JsonRecord, EveryFloatReadsBackExactly) {
  // The fixed seed gives the same sequence on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  for (int i = 0; i < 20000; ++i) {
    // Drawing raw bits rather than values spreads the samples over all exponents, both signs and
    // the subnormals, where digit generation is hardest.
    const std::uint32_t bits = rng();
    const auto f = std::bit_cast<float>(bits);
    // Infinities and NaNs have no JSON form and are written as zero, so they cannot round trip.
    // They are about 1 in 256 of the bit patterns.
    if (!std::isfinite(f)) continue;
    SoundRecord r;
    r.EffectValue = f;
    SoundRecord back;
    ASSERT_TRUE(JsonUtility::FromJsonOverwrite(JsonUtility::ToJson(r), back));
    // Bits are compared because == would let -0 pass as 0.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(back.EffectValue), bits) << JsonUtility::ToJson(r);
  }
}

TEST(JsonRecord, ANonFiniteFloatIsWrittenAsZeroAndLogged) {
  SoundRecord r;
  r.EffectValue = std::numeric_limits<float>::quiet_NaN();
  // The capture has to exist before ToJson runs, since the error is logged during the write.
  LogCapture log;
  EXPECT_EQ(JsonUtility::ToJson(r),
            R"({"BGValue":1.0,"EffectValue":0.0,"IsBgMusic":true,"IsEffectMusic":true,"IsShake":true})");
  // The log names the field, and the write still yields a valid record with 0.0 in that place.
  EXPECT_EQ(log.Errors("EffectValue is not a finite number"), 1);
}

TEST(JsonRecord, DoublesAndWideIntegersKeepTheirPrecision) {
  Everything e;
  // Passing this through a float on the way would give 0.10000000149011612.
  e.Precise = 0.1;
  // The magnitude of the lowest 64-bit value is one more than the highest, so a conversion that
  // reads the digits as a positive number and then negates it would overflow.
  e.Big = std::numeric_limits<std::int64_t>::min();
  const std::string json = JsonUtility::ToJson(e);
  // The comma in the searched text ends the number, so extra digits after 0.1 would not match.
  EXPECT_NE(json.find(R"("Precise":0.1,)"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("Big":-9223372036854775808,)"), std::string::npos) << json;
  Everything back;
  ASSERT_TRUE(JsonUtility::FromJsonOverwrite(json, back));
  EXPECT_EQ(back, e);
}

TEST(JsonRecord, StringsAreEscaped) {
  ProfileRecord p;
  // The NUL is added as a counted string, because inside the literal it would end the text there.
  p.uuid = "quote\" backslash\\ newline\n tab\t nul" + std::string(1, '\0') + " é";
  const std::string json = JsonUtility::ToJson(p);
  EXPECT_NE(json.find(R"("uuid":"quote\" backslash\\ newline\n tab\t nul\u0000 é")"), std::string::npos) << json;
  ProfileRecord back;
  ASSERT_TRUE(JsonUtility::FromJsonOverwrite(json, back));
  EXPECT_EQ(back.uuid, p.uuid);
}

TEST(JsonRecord, IllFormedUtf8IsWrittenAsReplacementCharacters) {
  ProfileRecord p;
  // The literal is split because \xff followed directly by b would be read as one longer hex
  // escape. The byte FF occurs nowhere in valid UTF-8.
  p.uuid =
      "a\xff"
      "b";
  const std::string json = JsonUtility::ToJson(p);
  // EF BF BD is U+FFFD in UTF-8: the bad byte is replaced and its neighbours are kept.
  EXPECT_NE(json.find("\"a\xEF\xBF\xBD"
                      "b\""),
            std::string::npos)
      << json;
  ProfileRecord back;
  // Just the success is checked, since the original byte is gone from the text and cannot come
  // back.
  EXPECT_TRUE(JsonUtility::FromJsonOverwrite(json, back));
}

// [SECTION] Reading

TEST(JsonRecord, EveryKindOfFieldRoundTrips) {
  Everything e;
  e.Small = -5;
  // 2 to the power 40 is 1099511627776, too large for 32 bits.
  e.Big = 1LL << 40;
  e.Byte = 255;
  // Far below the smallest float, so a detour through float would turn it into zero.
  e.Precise = 2.5e-300;
  e.Text = "text";
  e.Tint = Colour::Blue;
  e.Flags = {true, false, true};
  e.Names = {"a", "", "c"};
  e.Child = {7, {0.25f, 1.f}};
  // An empty Weights beside a filled one shows that an element does not inherit values from the
  // one before it.
  e.Children = {{1, {}}, {2, {3.f}}};
  e.Maybe = Inner{9, {0.1f}};
  e.Grid = {{1, 2}, {}, {3}};
  const std::string json = JsonUtility::ToJson(e);
  EXPECT_EQ(json, R"({"Small":-5,"Big":1099511627776,"Byte":255,"Precise":2.5e-300,"Text":"text","Tint":2,)"
                  R"("Flags":[true,false,true],"Names":["a","","c"],"Child":{"Id":7,"Weights":[0.25,1.0]},)"
                  R"("Children":[{"Id":1,"Weights":[]},{"Id":2,"Weights":[3.0]}],"Maybe":{"Id":9,"Weights":[0.1]},)"
                  R"("Grid":[[1,2],[],[3]]})");
  Everything back;
  ASSERT_TRUE(JsonUtility::FromJsonOverwrite(json, back));
  EXPECT_EQ(back, e);
  // Writing the record again gives the same text, so repeated saving and loading does not drift.
  EXPECT_EQ(JsonUtility::ToJson(back), json);
}

TEST(JsonRecord, ASavedRecordReadsBackEqual) {
  ChaseRecord saved = ChaseRecord::FirstRun();
  saved.Coin = 120;
  (*saved.SkinTargetCount)[3] = 4;
  // The target starts with its array absent, so the reader has to create the array before it can
  // fill it.
  ChaseRecord loaded;
  ASSERT_TRUE(JsonUtility::FromJsonOverwrite(JsonUtility::ToJson(saved), loaded));
  EXPECT_EQ(loaded, saved);
}

// Reading lays the text over the record instead of building a new one. The same text is applied to
// a zeroed record and to a FirstRun record, and in both the unmentioned fields keep what they had.
TEST(JsonRecord, AMissingMemberLeavesTheFieldAsItWas) {
  ChaseRecord r;
  std::string error;
  ASSERT_TRUE(JsonUtility::FromJsonOverwrite(R"({"Coin":5})", r, &error)) << error;
  EXPECT_EQ(r.Coin, 5);
  EXPECT_EQ(r.LevelNormalIndex, 0);
  EXPECT_EQ(r.LevelHardIndex, 0);
  EXPECT_EQ(r.SkinIndex, 0);
  EXPECT_FALSE(r.SkinTargetCount.has_value());

  // If missing members were reset to their defaults, the level here would fall back to 0 and the
  // array would vanish.
  ChaseRecord started = ChaseRecord::FirstRun();
  ASSERT_TRUE(JsonUtility::FromJsonOverwrite(R"({"Coin":5})", started));
  EXPECT_EQ(started.LevelNormalIndex, 1);
  EXPECT_EQ(started.SkinTargetCount, std::vector<std::int32_t>(20, 0));
}

TEST(JsonRecord, UnknownMembersAreIgnoredAndGoneAtTheNextWrite) {
  ChaseRecord r;
  // Names match by exact case: the later "coin" would otherwise overwrite 2 with 9. The unknown
  // nested object has to be skipped as a whole.
  ASSERT_TRUE(JsonUtility::FromJsonOverwrite(R"({"Removed":"x","Coin":2,"Extra":{"a":[1,2]},"coin":9})", r));
  EXPECT_EQ(r.Coin, 2);
  EXPECT_EQ(JsonUtility::ToJson(r).find("Removed"), std::string::npos);
}

TEST(JsonRecord, NullMakesAnOptionalArrayAbsent) {
  ChaseRecord r = ChaseRecord::FirstRun();
  // An explicit null differs from a missing member, which would have left the twenty zeros in
  // place.
  ASSERT_TRUE(JsonUtility::FromJsonOverwrite(R"({"SkinTargetCount":null})", r));
  EXPECT_FALSE(r.SkinTargetCount.has_value());
  EXPECT_EQ(r.LevelNormalIndex, 1);
}

TEST(JsonRecord, AStoredArrayReplacesTheFieldWithItsOwnLength) {
  // The starting array has 20 elements, and the stored ones have 0, 1 and 22. The result takes the
  // stored length each time, with no padding, no cut at 20 and no old elements left at the end.
  const std::pair<const char*, std::vector<std::int32_t>> cases[] = {
      {R"({"SkinTargetCount":[]})", {}},
      {R"({"SkinTargetCount":[5]})", {5}},
      {R"({"SkinTargetCount":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22]})",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}},
  };
  for (const auto& [json, expected] : cases) {
    ChaseRecord r = ChaseRecord::FirstRun();
    ASSERT_TRUE(JsonUtility::FromJsonOverwrite(json, r)) << json;
    // An optional equals a plain vector when it holds a value and that value is equal, so an
    // absent array fails here even for the empty case.
    EXPECT_EQ(r.SkinTargetCount, expected) << json;
  }
}

TEST(JsonRecord, ANestedRecordIsFilledMemberByMember) {
  Everything e;
  e.Child = {4, {1.f, 2.f}};
  // Child already exists, so the object is merged into it: Id changes from 4 to 8 and the two
  // weights stay.
  ASSERT_TRUE(JsonUtility::FromJsonOverwrite(R"({"Child":{"Id":8}})", e));
  EXPECT_EQ(e.Child.Id, 8);
  EXPECT_EQ(e.Child.Weights, (std::vector<float>{1.f, 2.f}));
  // Array elements are new records: what their member lacks takes the record's defaults.
  ASSERT_TRUE(JsonUtility::FromJsonOverwrite(R"({"Children":[{"Weights":[1]},{}]})", e));
  // The first element lacks Id and gets 0, the second lacks both members. The stored 1 is an
  // integer but reads as the float 1.
  EXPECT_EQ(e.Children, (std::vector<Inner>{{0, {1.f}}, {0, {}}}));
}

TEST(JsonRecord, NumbersConvertAsAMainstreamReaderWould) {
  // Whether a number counts as an integer depends on its value, not its spelling: 1e3 reads as
  // 1000 and -2.5e2 as -250. The limits of both integer widths are accepted, as is 5e-324, the
  // smallest positive double.
  struct Case {
    const char* json;
    std::int32_t small;
    std::int64_t big;
    double precise;
  };
  // Whole-valued numbers are integers (as Json.NET reads 5.0 into an int); integers are fine for floats.
  const Case cases[] = {
      {R"({"Small":5.0,"Big":1e3,"Precise":3})", 5, 1000, 3.0},
      {R"({"Small":-0.0,"Big":-2.5e2,"Precise":-0})", 0, -250, 0.0},
      {R"({"Small":2147483647,"Big":9223372036854775807,"Precise":1e308})", 2147483647,
       std::numeric_limits<std::int64_t>::max(), 1e308},
      {R"({"Small":-2147483648,"Big":-9223372036854775808,"Precise":5e-324})", -2147483647 - 1,
       std::numeric_limits<std::int64_t>::min(), 5e-324},
  };
  for (const auto& c : cases) {
    Everything e;
    std::string error;
    ASSERT_TRUE(JsonUtility::FromJsonOverwrite(c.json, e, &error)) << c.json << ": " << error;
    EXPECT_EQ(e.Small, c.small) << c.json;
    EXPECT_EQ(e.Big, c.big) << c.json;
    EXPECT_EQ(e.Precise, c.precise) << c.json;
  }
  SoundRecord s;
  // As a double, 3.4028235e38 lies slightly above the largest float, yet it rounds to it. It has
  // to be accepted, because it is the very text the writer produces for that float.
  ASSERT_TRUE(JsonUtility::FromJsonOverwrite(R"({"BGValue":0,"EffectValue":3.4028235e38})", s));
  EXPECT_EQ(s.BGValue, 0.f);
  EXPECT_EQ(s.EffectValue, std::numeric_limits<float>::max());
}

// [SECTION] Rejection: nothing changes, and the error names the member

struct BadCase {
  const char* json;
  const char* error;  // the whole message, or its start for parse errors
};

TEST(JsonRecord, BadTextLeavesTheRecordExactlyAsItWas) {
  // Kind is checked before range. 1.5 fails as no integer, while 1e10 is whole and fails the range
  // from -2147483648 to 2147483647, reported as 10000000000.0. Two texts hold a valid Coin of 7
  // before a bad array element, which must not be applied. In the first parse error the text has
  // nine characters, so the missing brace is noticed at column 10.
  const BadCase cases[] = {
      {R"({"Coin":"5"})", "Coin: expected an integer, got string"},
      {R"({"Coin":1.5})", "Coin: expected an integer, got 1.5"},
      {R"({"Coin":3000000000})", "Coin: expected an integer from -2147483648 to 2147483647, got 3000000000"},
      {R"({"Coin":-2147483649})", "Coin: expected an integer from -2147483648 to 2147483647, got -2147483649"},
      {R"({"Coin":1e10})", "Coin: expected an integer from -2147483648 to 2147483647, got 10000000000.0"},
      {R"({"Coin":true})", "Coin: expected an integer, got boolean"},
      {R"({"Coin":null})", "Coin: expected an integer, got null"},
      {R"({"Coin":[1]})", "Coin: expected an integer, got array"},
      {R"({"Coin":7,"SkinTargetCount":[0,0,0,"x"]})", "SkinTargetCount[3]: expected an integer, got string"},
      {R"({"Coin":7,"SkinTargetCount":[0,0.5]})", "SkinTargetCount[1]: expected an integer, got 0.5"},
      {R"({"SkinTargetCount":{"0":1}})", "SkinTargetCount: expected an array or null, got object"},
      {R"({"SkinTargetCount":7})", "SkinTargetCount: expected an array or null, got number"},
      {R"([1,2])", "(root): expected an object, got array"},
      {R"("text")", "(root): expected an object, got string"},
      {R"(null)", "(root): expected an object, got null"},
      {R"({"Coin":5)", "not valid JSON: parse error at line 1, column 10"},
      {R"({"Coin":5} {})", "not valid JSON: parse error"},
      {R"({"Coin":05})", "not valid JSON: parse error"},
      {R"({"Coin":NaN})", "not valid JSON: parse error"},
      {R"({"Coin":5,})", "not valid JSON: parse error"},
      {"{\"Coin\":5} // note", "not valid JSON: parse error"},
      {"", "not valid JSON: parse error"},
      {R"({"Coin":1e400})", "not valid JSON: number overflow"},
      {"{\"Coin\":\"\xff\"}", "not valid JSON: parse error"},
  };
  for (const auto& c : cases) {
    ChaseRecord r = ChaseRecord::FirstRun();
    // 42 is neither the default nor a value in the texts, so both a reset and a partial fill would
    // show in the comparison.
    r.Coin = 42;
    const ChaseRecord before = r;
    std::string error;
    EXPECT_FALSE(JsonUtility::FromJsonOverwrite(c.json, r, &error)) << c.json;
    EXPECT_EQ(r, before) << c.json;
    // Searching backwards from position 0 can match at the start alone, which makes this a prefix
    // test. Parse errors are listed by their beginning because the rest is the parser's own
    // wording.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.json << " gave: " << error;
  }
}

TEST(JsonRecord, OtherFieldKindsRejectTheWrongType) {
  // The paths build up as the reader descends: Children[1].Id names the second element's member.
  // 9223372036854775808 is one above the largest signed 64-bit value, and 1e39 is a fine double
  // but too large for the float array inside Maybe.
  const BadCase cases[] = {
      {R"({"Text":5})", "Text: expected a string, got number"},
      {R"({"Byte":256})", "Byte: expected an integer from 0 to 255, got 256"},
      {R"({"Byte":-1})", "Byte: expected an integer from 0 to 255, got -1"},
      {R"({"Big":9223372036854775808})",
       "Big: expected an integer from -9223372036854775808 to 9223372036854775807, got 9223372036854775808"},
      {R"({"Big":9.3e18})", "Big: expected an integer from -9223372036854775808 to 9223372036854775807, got 9.3e+18"},
      {R"({"Precise":"0.5"})", "Precise: expected a number, got string"},
      {R"({"Flags":[true,1]})", "Flags[1]: expected true or false, got number"},
      {R"({"Names":"a"})", "Names: expected an array, got string"},
      {R"({"Names":null})", "Names: expected an array, got null"},
      {R"({"Child":[]})", "Child: expected an object, got array"},
      {R"({"Child":{"Weights":[1,"2"]}})", "Child.Weights[1]: expected a number, got string"},
      {R"({"Children":[{},{"Id":{}}]})", "Children[1].Id: expected an integer, got object"},
      {R"({"Maybe":{"Weights":[1e39]}})", "Maybe.Weights[0]: expected a number within float range, got 1e+39"},
      {R"({"Grid":[[1],[2,[3]]]})", "Grid[1][1]: expected an integer, got array"},
  };
  for (const auto& c : cases) {
    Everything e;
    // Fields that the cases aim at are given non-default values, so clearing one before its check
    // would be noticed.
    e.Text = "kept";
    e.Child = {1, {2.f}};
    e.Names = {"kept"};
    const Everything before = e;
    std::string error;
    // A good member before the bad one must not be applied either.
    std::string json = c.json;
    // Position 1 is just after the opening brace, so {"Text":5} becomes {"Small":99,"Text":5}.
    // This works because the listed texts are objects with at least one member.
    json.insert(1, R"("Small":99,)");
    EXPECT_FALSE(JsonUtility::FromJsonOverwrite(json, e, &error)) << json;
    EXPECT_EQ(e, before) << json;
    // These messages are compared whole, unlike the prefix test above.
    EXPECT_EQ(error, c.error) << json;
  }
}

TEST(JsonRecord, AFloatBeyondFloatRangeIsRejected) {
  SoundRecord s;
  std::string error;
  // 3.5e38 is finite as a double but above the float limit of about 3.4028e38. The valid BGValue
  // before it must not be kept, so the record still equals a default one.
  EXPECT_FALSE(JsonUtility::FromJsonOverwrite(R"({"BGValue":0.5,"EffectValue":3.5e38})", s, &error));
  EXPECT_EQ(error, "EffectValue: expected a number within float range, got 3.5e+38");
  EXPECT_EQ(s, SoundRecord{});
}

TEST(JsonRecord, TheErrorIsOptional) {
  ChaseRecord r;
  // Without an error pointer the result alone reports the failure. An empty object is valid and
  // changes nothing.
  EXPECT_FALSE(JsonUtility::FromJsonOverwrite("{", r));
  EXPECT_TRUE(JsonUtility::FromJsonOverwrite("{}", r));
}

// A component whose settings are also stored as a JSON record: both field walkers must be usable in one file.
struct StoredSettings : Component {
  float Volume = 0.5F;
  // One template serves both uses, since the visitor type is left open: the same list of fields
  // describes the component and the stored record.
  template <class V>
  void Fields(V& v) {
    v("Volume", Volume);
  }
};
PLATFORM_REGISTER_COMPONENT(StoredSettings);

TEST(JsonRecord, AComponentCanAlsoBeAStoredRecord) {
  StoredSettings settings;
  // The component is used here without an owning object, and nothing from its base class shows up
  // in the text because Fields does not list it.
  EXPECT_EQ(JsonUtility::ToJson(settings), R"({"Volume":0.5})");
  ASSERT_TRUE(JsonUtility::FromJsonOverwrite(R"({"Volume":1.0})", settings));
  EXPECT_EQ(settings.Volume, 1.0F);
}

// Event lines written as text must read exactly as the library's compact dump of the same values: scenario
// tests compare the lines byte for byte.
TEST(JsonText, WritesWhatTheLibraryDumpWrites) {
  // The arguments ask for no indentation, no escaping of non-ASCII characters, and U+FFFD for
  // ill-formed UTF-8 instead of an exception. ordered_json keeps members in insertion order, where
  // plain json would sort them by name.
  const auto dump = [](const nlohmann::ordered_json& j) {
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  };
  // The NUL string is given its length of 18, as it would otherwise end after four characters. The
  // ill-formed entries check that the number of replacement characters matches the library's too,
  // which depends on where a broken sequence is considered to end.
  const std::string strings[] = {
      "",
      "plain text",
      "quote \" backslash \\ slash /",
      "\b\f\n\r\t",
      std::string("nul \0 unit \x1f del \x7f", 18),
      "\xc3\xa9t\xc3\xa9 \xe8\xb5\xb0\xe5\x8a\xa8 \xf0\x9f\x98\x80",  // 2-, 3- and 4-byte forms
      "cut \xe8\xb5",                                                 // a sequence cut short
      "lone \x80 continuation",
      "overlong \xc0\xaf and \xe0\x80\xaf",
      "surrogate \xed\xa0\x80",
      "past the range \xf4\x90\x80\x80",
      "\xff"};
  for (const std::string& text : strings) {
    // The leading x shows that the function adds to the text already there.
    std::string out = "x";
    json_text::AppendString(out, text);
    EXPECT_EQ(out, "x" + dump(text)) << text;
  }
  // The list covers both zeros, the change between plain and exponent form at either end, and a
  // sum that needs 17 digits. For NaN and infinity the library writes null, which differs from the
  // 0.0 that JsonUtility stores.
  const double numbers[] = {0.0,
                            -0.0,
                            1.0,
                            1800.0,
                            0.0008,
                            0.00072,
                            1e-7,
                            1e21,
                            1e300,
                            -2.5,
                            0.1 + 0.2,
                            123456789.125,
                            5e-324,
                            std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity()};
  for (double v : numbers) {
    std::string out;
    json_text::AppendNumber(out, v);
    EXPECT_EQ(out, dump(v)) << v;
  }
  // The lowest value is included because its sign cannot be dropped by negating it within 64 bits.
  for (int64_t v : {int64_t{0}, int64_t{-204}, int64_t{204}, std::numeric_limits<int64_t>::min()}) {
    std::string out;
    json_text::AppendInt(out, v);
    EXPECT_EQ(out, dump(v));
  }
  // The caller supplies both braces; Members adds what lies between them and places the commas,
  // with none before the first member. Raw inserts its text as it stands, so it must already be
  // valid JSON.
  std::string members = "{";
  json_text::Members(members)
      .String("format", "mrec")
      .Int("code", 204)
      .Number("revenue", 0.5)
      .Bool("ok", false)
      .Raw("params", "{}");
  members += "}";
  // The library turns a list of name and value pairs into an object, here in the same order as the
  // calls above.
  EXPECT_EQ(members, dump({{"format", "mrec"},
                           {"code", 204},
                           {"revenue", 0.5},
                           {"ok", false},
                           {"params", nlohmann::ordered_json::object()}}));
}

// [SECTION] The quick content reader: the same values as the full parser, or it declines

// The full parser's value (or its error) for `text`.
std::string FullParse(const std::string& text) {
  // Turning an exception into text lets values and failures be compared by one string equality.
  // The prefix cannot be mistaken for a dump, since no JSON value starts with the letter e.
  try {
    return nlohmann::json::parse(text).dump();
  } catch (const nlohmann::json::exception& e) {
    return std::string("error: ") + e.what();
  }
}

// Integers past the 64-bit limits are the delicate part: 18446744073709551615 fits an unsigned
// integer, while one more becomes a double, and likewise one below the lowest signed value.
// 16777217 is the first whole number a float cannot hold. The strings cover escapes as well as raw
// UTF-8, up to the code points beside the surrogate range and U+10FFFF.
TEST(JsonFast, ReadsPlainContentExactlyAsTheFullParserDoes) {
  // dump() tells 1 from 1.0 and -0 from 0, so the kinds of numbers must match too.
  const char* accepted[] = {
      R"({"b": [1, -2, 3.5, -0, 0, -0.0, 1e3, 2E-2, 1.5e+2, 0.1, 16777217, 4.9e-324, 1.7976931348623157e308]})",
      R"([18446744073709551615, 18446744073709551616, -9223372036854775808, -9223372036854775809])",
      R"({"z": {"x": null, "y": true, "w": false}, "a": "plain text ~!", "e": [], "o": {}, "n": [[[], [{}]]]})",
      R"({"k": 1, "k": [2], "j": 3})",  // a repeated name: the last one holds
      " \t\r\n{ \"a\" :\n[ 1 , 2 ] } \n",
      "7",
      R"("top")",
      R"(["caf\u00e9 \u20AC \u0041\u0000", "q\"b\\s\/ \b\f\n\r\t", {"\u00fcber": 1}])",
      "[\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xed\x9f\xbf \xef\xbf\xbd \xf4\x8f\xbf\xbf\"]",
  };
  for (const char* text : accepted) {
    SCOPED_TRACE(text);
    nlohmann::json quick;
    // The assertion stops here on a refusal, because the output is meaningful just after a true
    // result.
    ASSERT_TRUE(json_fast::TryParse(text, quick));
    EXPECT_EQ(quick.dump(), FullParse(text));
  }
}

TEST(JsonFast, DeclinesWhatItDoesNotReadAndParseThenGivesTheFullParsersValueOrError) {
  // One level more than the limit, with matching brackets: the text is well-formed and is refused
  // for its depth alone.
  const std::string deep = std::string(json_fast::kMaxDepth + 1, '[') + std::string(json_fast::kMaxDepth + 1, ']');
  const std::string declined[] = {
      // well-formed, for the full parser
      R"(["\ud83d\ude00"])", "\xef\xbb\xbf{}", "[1e-400]", deep,
      // malformed UTF-8: a stray continuation, overlong forms, an encoded surrogate, past U+10FFFF, cut short
      "[\"\x80\"]", "[\"\xc0\xaf\"]", "[\"\xe0\x80\xaf\"]", "[\"\xed\xa0\x80\"]", "[\"\xf4\x90\x80\x80\"]",
      "[\"\xe2\x82\"]", "[\"\xf0\x9f\x98\"]",
      // bad escapes: unknown, short, not hex, a lone surrogate, cut short
      R"(["\x"])", R"(["\u12"])", R"(["\u12G4"])", R"(["\udc00"])", "[\"\\",
      // faults: the full parser's message
      "", "{", "[1,]", "[1 2]", R"({"a" 1})", R"({"a": 1,})", R"({1: 2})", "01", "1.", ".5", "-", "+1", "1e", "tru",
      "nul", "[1] x", "[1e400]", "\"a\nb\"", "[\"\xff\"]", "// note\n{}", "[NaN]", "{\"a\": [}"};
  for (const std::string& text : declined) {
    SCOPED_TRACE(text);
    nlohmann::json quick;
    // False means that the quick reader leaves the text to the full parser, not that the text is
    // wrong; the first group holds valid JSON.
    EXPECT_FALSE(json_fast::TryParse(text, quick));
    std::string viaParse;
    try {
      viaParse = json_fast::Parse(text).dump();
    } catch (const nlohmann::json::exception& e) {
      viaParse = std::string("error: ") + e.what();
    }
    // The error text includes the position of the fault, so Parse has to give the full parser the
    // whole text from its beginning.
    EXPECT_EQ(viaParse, FullParse(text));
  }
}

TEST(JsonFast, EveryShippedContentFileReadsAsTheFullParserReadsIt) {
  int read = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(PUZZLE_ASSET_DIR)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    // Binary mode hands over the bytes as stored, without newline conversion, so error positions
    // and string contents stay true to the file.
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    SCOPED_TRACE(entry.path().string());
    // Parse is called rather than TryParse, so a file that the quick reader declines is still
    // compared.
    EXPECT_EQ(json_fast::Parse(text.str()).dump(), FullParse(text.str()));
    ++read;
  }
  // Guards against an empty or wrong directory, where the loop would check nothing and the test
  // would still pass.
  EXPECT_GT(read, 100);
}

}  // namespace
}  // namespace platform
