/*
 * Checks how a SaveInfo record gets its values and when it reaches the stored preferences.
 * Constructing a record picks its key, then either reads the stored JSON through Fields or, when
 * there is none or it cannot be read, takes the values from Init. Nothing is written until Save,
 * which replaces the whole entry. The test records count Init calls in a shared counter, which
 * tells a record that was read from one that was started afresh.
 */
#include "framework/save_info.h"

#include <optional>
#include <string>
#include <vector>

#include "framework_fixture.h"

using framework_testing::FrameworkTest;
using platform::Prefs;

namespace {

// Counts ChaseLikeInfo's Init calls across all its objects. Restart does not reset it, so tests
// set it to zero just before the construction they want to measure.
int gInitCalls = 0;

// Shaped like the games' records: integers and an array that is absent until Init makes it.
class ChaseLikeInfo : public YX::SaveInfo {
 public:
  // Construct has to be called from this class's own constructor. By then the field defaults have
  // been applied and the virtual SetKey and Init reach the overrides below. From a base
  // constructor the overrides would not run, and the defaults would later overwrite the values
  // read.
  ChaseLikeInfo() { Construct(*this); }
  void SetKey() override {
    // The base call goes first, so whatever key it sets is replaced by the one below.
    SaveInfo::SetKey();
    SaveInfo_key = "Test_ChaseInfo";
  }
  const std::string& Key() const { return SaveInfo_key; }

  int LevelNormalIndex = 0;
  int LevelHardIndex = 0;
  int Coin = 0;
  int SkinIndex = 0;
  std::optional<std::vector<int>> SkinTargetCount;

  // One list serves both reading and writing. The strings are the JSON member names and their
  // order is the order in the saved text, so renaming one makes older records lose that value.
  template <class V>
  void Fields(V& v) {
    v("LevelNormalIndex", LevelNormalIndex);
    v("LevelHardIndex", LevelHardIndex);
    v("Coin", Coin);
    v("SkinIndex", SkinIndex);
    v("SkinTargetCount", SkinTargetCount);
  }

 protected:
  void Init() override {
    ++gInitCalls;
    LevelNormalIndex = 1;
    LevelHardIndex = 1;
    Coin = 0;
    SkinIndex = 0;
    SkinTargetCount = std::vector<int>(20, 0);
  }
};

class OtherInfo : public YX::SaveInfo {
 public:
  OtherInfo() { Construct(*this); }
  void SetKey() override {
    SaveInfo::SetKey();
    SaveInfo_key = "Test_OtherInfo";
  }
  int Coin = 0;
  template <class V>
  void Fields(V& v) {
    v("Coin", Coin);
  }

 protected:
  void Init() override { Coin = 7; }
};

// Does not override SetKey.
class UnkeyedInfo : public YX::SaveInfo {
 public:
  UnkeyedInfo() { Construct(*this); }
  int Coin = 0;
  template <class V>
  void Fields(V& v) {
    v("Coin", Coin);
  }

 protected:
  void Init() override { Coin = 3; }
};

class SaveInfoTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    gInitCalls = 0;
  }
};

TEST_F(SaveInfoTest, FirstRunTakesInitValuesAndWritesNothingUntilSave) {
  ChaseLikeInfo info;
  EXPECT_EQ(gInitCalls, 1);
  EXPECT_EQ(info.Key(), "Test_ChaseInfo");
  EXPECT_EQ(info.LevelNormalIndex, 1);
  ASSERT_TRUE(info.SkinTargetCount.has_value());
  EXPECT_EQ(info.SkinTargetCount->size(), 20u);
  EXPECT_FALSE(Prefs::HasKey("Test_ChaseInfo"));
  EXPECT_FALSE(Prefs::HasKey("Game_Key_Info"));

  info.Save();
  EXPECT_EQ(Prefs::GetString("Test_ChaseInfo"), R"({"LevelNormalIndex":1,"LevelHardIndex":1,"Coin":0,"SkinIndex":0,)"
                                                R"("SkinTargetCount":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]})");
}

TEST_F(SaveInfoTest, PartialStoredRecordLeavesMissingFieldsZeroAndSkipsInit) {
  Prefs::SetString("Test_ChaseInfo", R"({"Coin":5,"Unknown":"x"})");
  ChaseLikeInfo info;
  EXPECT_EQ(gInitCalls, 0);
  EXPECT_EQ(info.Coin, 5);
  // Zero comes from the field default. Init would have given 1, but a readable record skips Init
  // altogether, even when members are missing.
  EXPECT_EQ(info.LevelNormalIndex, 0);
  EXPECT_EQ(info.LevelHardIndex, 0);
  EXPECT_EQ(info.SkinIndex, 0);
  EXPECT_FALSE(info.SkinTargetCount.has_value());

  info.Save();  // the unknown member is gone, the absent array is null
  EXPECT_EQ(Prefs::GetString("Test_ChaseInfo"),
            R"({"LevelNormalIndex":0,"LevelHardIndex":0,"Coin":5,"SkinIndex":0,"SkinTargetCount":null})");
}

TEST_F(SaveInfoTest, SavedRecordReadsBackEqualAfterRestartWithStoredArrayLength) {
  {
    ChaseLikeInfo info;
    info.LevelNormalIndex = 12;
    info.Coin = 340;
    info.SkinIndex = 2;
    info.SkinTargetCount = std::vector<int>{4, 0, 9};
    info.Save();
  }
  Restart();
  // The first record's construction already counted one Init call, so the counter is cleared to
  // measure only the second.
  gInitCalls = 0;
  ChaseLikeInfo again;
  EXPECT_EQ(gInitCalls, 0);
  EXPECT_EQ(again.LevelNormalIndex, 12);
  // Never set by the test: the 1 came from Init on the first run and was saved with the rest.
  EXPECT_EQ(again.LevelHardIndex, 1);
  EXPECT_EQ(again.Coin, 340);
  EXPECT_EQ(again.SkinIndex, 2);
  // The stored length of 3 wins; the array is not padded to the 20 entries that Init makes.
  EXPECT_EQ(again.SkinTargetCount, (std::vector<int>{4, 0, 9}));
}

TEST_F(SaveInfoTest, RecordsKeepToTheirOwnKeysAndUnkeyedRecordUsesDefaultKey) {
  ChaseLikeInfo chase;
  chase.Coin = 11;
  chase.Save();
  OtherInfo other;
  EXPECT_EQ(other.Coin, 7);  // first run: the chase entry is not its entry
  other.Save();
  EXPECT_EQ(Prefs::GetString("Test_OtherInfo"), R"({"Coin":7})");

  UnkeyedInfo unkeyed;
  unkeyed.Save();
  EXPECT_EQ(Prefs::GetString("Game_Key_Info"), R"({"Coin":3})");
  // A fresh record reads the chase entry again, so 11 shows that neither of the other two saves
  // touched it.
  EXPECT_EQ(ChaseLikeInfo().Coin, 11);
}

TEST_F(SaveInfoTest, UnreadableStoredTextFallsBackToInitOnceAndIsReplacedOnSave) {
  struct Case {
    const char* name;
    const char* stored;
    const char* logged;
  };
  // Each case fails at a different depth: the JSON text, its outermost value, a member, and an
  // array element. The third column is a text the single logged error must contain, for example
  // the index in "SkinTargetCount[1]".
  const Case cases[] = {
      {"not json", "{\"Coin\":", "Test_ChaseInfo"},
      {"not an object", "[1,2]", "expected an object"},
      {"wrong member type", R"({"Coin":"many"})", "Coin"},
      {"wrong array element", R"({"Coin":9,"SkinTargetCount":[1,"x"]})", "SkinTargetCount[1]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gInitCalls = 0;
    Prefs::SetString("Test_ChaseInfo", c.stored);
    platform::LogCapture log;
    ChaseLikeInfo info;
    EXPECT_EQ(gInitCalls, 1);
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_EQ(log.Errors(c.logged), 1);
    // In the last case Coin is readable as 9 and comes before the bad element, yet the record
    // still ends with Init's 0.
    EXPECT_EQ(info.Coin, 0);  // nothing of the bad text got in, not even the readable members
    EXPECT_EQ(info.LevelNormalIndex, 1);
    EXPECT_EQ(Prefs::GetString("Test_ChaseInfo"), c.stored);  // untouched until the game saves

    info.Save();
    gInitCalls = 0;
    ChaseLikeInfo again;
    // The saved text is readable again, so the next construction takes it without Init and the
    // fallback happens only once.
    EXPECT_EQ(gInitCalls, 0);
    EXPECT_EQ(again.LevelNormalIndex, 1);
    EXPECT_EQ(again.SkinTargetCount->size(), 20u);
  }
}

TEST_F(SaveInfoTest, StoredValueOfAnotherTypeIsTreatedAsUnreadable) {
  // Stores an integer under a key that the record expects to hold text.
  Prefs::SetInt("Test_ChaseInfo", 4);
  platform::LogCapture log;
  ChaseLikeInfo info;
  EXPECT_EQ(gInitCalls, 1);
  EXPECT_EQ(log.Errors("Test_ChaseInfo"), 1);
  info.Save();
  EXPECT_EQ(ChaseLikeInfo().LevelNormalIndex, 1);
}

}  // namespace
