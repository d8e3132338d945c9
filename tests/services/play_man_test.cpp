// The player profile across starts (first start, same day, next day, a clock set back, skipped days), its stored
// form, advert removal, the lifetime revenue and the login-day milestones.
#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "platform/json/json_record.h"
#include "services/g_adjust_even_txt.h"
#include "services/revenue_ad.h"
#include "services_fixture.h"

namespace {

using Max::PlayMan;
using Max::RevenueAd;
using platform::Clock;
using platform::Prefs;
using services_testing::At;
using services_testing::ServicesTest;

using PlayManTest = ServicesTest;

// The attribution tokens sent, in order.
std::vector<std::string> Tokens(const platform::sdk::ScriptedServices& s) {
  std::vector<std::string> out;
  for (const auto& c : s.calls.Of("attribution.TrackEvent")) out.push_back(c["token"]);
  return out;
}

// The token the shipped token file gives for `name`.
std::string TokenOf(const std::string& name) {
  return Max::Analytics::GAdjustEvenTxt::Instance()->GetContentByKey(name).value_or("<none>");
}

TEST_F(PlayManTest, AFirstStartMakesANewProfileAndReportsNothing) {
  PlayMan& p = PlayMan::Instance();
  EXPECT_EQ(p.GetLoginDay(), 1);
  EXPECT_EQ(p.GetUUID().size(), 32u);
  // The id is 32 lower-case hexadecimal digits, without dashes or capitals.
  EXPECT_TRUE(std::all_of(p.GetUUID().begin(), p.GetUUID().end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
  })) << p.GetUUID();
  EXPECT_EQ(p.player.newTimeStr, "2026-12-23 12:00:00");
  EXPECT_EQ(p.player.lastTimeStr, "2026-12-23 12:00:00");
  EXPECT_FALSE(p.IsRemoveAd());
  EXPECT_EQ(S().calls.Count("attribution.TrackEvent"), 0);
  // Stored whole, all six members in order.
  EXPECT_EQ(Prefs::GetString("Dovrin_PlayMan_"),
            "{\"uuid\":\"" + p.GetUUID() +
                "\",\"newTimeStr\":\"2026-12-23 12:00:00\",\"lastTimeStr\":\"2026-12-23 12:00:00\",\"loginDay\":1,"
                "\"isRemoveAd\":false,\"vipLevel\":0}");
}

TEST_F(PlayManTest, TwoInstallsStartedWithTheSameSeedGetDifferentIds) {
  const std::string first = PlayMan::Instance().GetUUID();
  NewInstall();
  // Seeding platform::Random just before the second profile is made would bring the same id again
  // if the id depended on that generator alone.
  platform::Random::InitState(1);
  EXPECT_NE(PlayMan::Instance().GetUUID(), first);
}

TEST_F(PlayManTest, LaterStartsCountADayWheneverTheDateDiffers) {
  struct Case {
    const char* name;
    platform::DateTime second;  // the second start; the first is 2026-12-23 12:00:00
    int loginDay;
    bool milestone;
  };
  // At takes hour, minute, second and day, with the 23rd as the default day. Only the date is
  // compared, not the time passed: 23:59:59 on the 23rd is still day 1, while 00:00:01 on the
  // 24th, about twelve hours after the first start, is day 2.
  const std::vector<Case> cases = {
      {"same day", At(23, 59, 59), 1, false},
      {"next day", At(0, 0, 1, 24), 2, true},
      {"clock set back a day", At(12, 0, 0, 22), 2, true},
      {"a week later", At(8, 0, 0, 30), 2, true},  // skipped days count once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case expects its first start at 12:00:00 on the 23rd, so the new install must also undo
    // the clock set by the case before it.
    NewInstall();
    const std::string uuid = PlayMan::Instance().GetUUID();
    Restart();
    // The clock has to be moved before the first Instance() call after the restart, because that
    // call loads the profile and compares the dates.
    Clock::Set(c.second);
    PlayMan& p = PlayMan::Instance();
    EXPECT_EQ(p.GetUUID(), uuid);
    EXPECT_EQ(p.GetLoginDay(), c.loginDay);
    EXPECT_EQ(p.player.newTimeStr, "2026-12-23 12:00:00");
    EXPECT_EQ(p.player.lastTimeStr, c.second.ToString());
    // The milestone number is one less than the login day: the second login day reports 0001, and
    // the first reports nothing.
    EXPECT_EQ(Prefs::HasKey("a_day_revenue_0001"), c.milestone);
    EXPECT_EQ(Tokens(S()),
              c.milestone ? std::vector<std::string>{TokenOf("a_day_revenue_0001")} : std::vector<std::string>{});
  }
}

TEST_F(PlayManTest, EachNewDayReportsItsOwnMilestoneOnce) {
  PlayMan::Instance();
  // The starts on the 24th, 25th and 26th bring login days 2, 3 and 4, and so milestones 0001,
  // 0002 and 0003. The further start on the 26th leaves the day at 4 and marks no 0004.
  for (int day = 24; day <= 26; ++day) {
    Restart();
    Clock::Set(At(9, 0, 0, day));
    PlayMan::Instance();
  }
  Restart();
  PlayMan::Instance();  // same day again
  EXPECT_EQ(PlayMan::Instance().GetLoginDay(), 4);
  for (const char* key : {"a_day_revenue_0001", "a_day_revenue_0002", "a_day_revenue_0003"})
    EXPECT_EQ(Prefs::GetInt(key), 1) << key;
  EXPECT_FALSE(Prefs::HasKey("a_day_revenue_0004"));
}

TEST_F(PlayManTest, MilestoneKeysAreFilledToFourDigitsButNeverCut) {
  // Four digits are a minimum width: 42 becomes 0042, while 12345 keeps its five digits. The
  // number is passed straight to newLoginDay here, so no profile or date takes part.
  for (auto [day, key] : std::vector<std::pair<int, std::string>>{
           {1, "a_day_revenue_0001"}, {42, "a_day_revenue_0042"}, {12345, "a_day_revenue_12345"}}) {
    RevenueAd::instance().newLoginDay(day);
    EXPECT_EQ(Prefs::GetInt(key), 1) << key;
  }
  // A day without a token in the file is marked all the same, and sent to nobody.
  EXPECT_EQ(Tokens(S()), std::vector<std::string>{TokenOf("a_day_revenue_0001")});
}

TEST_F(PlayManTest, RemovalIsStoredAndStaysOn) {
  PlayMan::Instance().SetRemoveAd();
  // The flag is already in the store when SetRemoveAd returns, and a second call leaves the stored
  // text as it was.
  const std::string stored = Prefs::GetString("Dovrin_PlayMan_");
  EXPECT_NE(stored.find("\"isRemoveAd\":true"), std::string::npos);
  PlayMan::Instance().SetRemoveAd();
  EXPECT_EQ(Prefs::GetString("Dovrin_PlayMan_"), stored);
  Restart();
  EXPECT_TRUE(PlayMan::Instance().IsRemoveAd());
}

TEST_F(PlayManTest, AnUnreadableProfileIsKeptAsideAndANewOneStarted) {
  // The text breaks off before its closing brace, so it can't be parsed. It must survive under the
  // second key, because the new profile takes over the first one.
  Prefs::SetString("Dovrin_PlayMan_", "{\"uuid\": 7");
  platform::LogCapture log;
  PlayMan& p = PlayMan::Instance();
  EXPECT_EQ(log.Errors("Dovrin_PlayMan_"), 1);
  EXPECT_EQ(p.GetLoginDay(), 1);
  EXPECT_EQ(p.GetUUID().size(), 32u);
  EXPECT_EQ(Prefs::GetString("Dovrin_PlayMan_unreadable"), "{\"uuid\": 7");
}

TEST_F(PlayManTest, TheRevenueTotalStartsFromTheStoreAndOnlyGrows) {
  EXPECT_DOUBLE_EQ(RevenueAd::instance().get(), 0);
  RevenueAd::instance().add(0.5);
  RevenueAd::instance().add(0.25);
  Restart();
  // The total is stored as a float. 0.5, 0.25 and their sum 0.75 are exact in binary, so reading
  // it back as a double loses nothing.
  EXPECT_DOUBLE_EQ(RevenueAd::instance().get(), 0.75);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Dovrin_Revenue_adTotal"), 0.75f);
}

}  // namespace
