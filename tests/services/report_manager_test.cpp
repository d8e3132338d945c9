// Analytics and attribution events: the gate before the dependency check, level ends and their milestones, the
// token table read from its file, and the star milestones.
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "services/even_base.h"
#include "services/g_adjust_even_txt.h"
#include "services/req_fix.h"
#include "services_fixture.h"

namespace {

using Max::Dovrin;
using Max::Analytics::EStarTotal;
using Max::Analytics::GAdjustEvenTxt;
using Max::Analytics::ReportManager;
using platform::Prefs;
using services_testing::ServicesTest;
using testing::ElementsAre;

using ReportManagerTest = ServicesTest;

TEST_F(ReportManagerTest, EventsBeforeTheDependencyCheckAreDroppedNotQueued) {
  ReportManager::isOK = false;
  // Had these events been queued, they would come out once the flag is set, and the list below
  // would hold more than "B" and "C".
  ReportManager::Send("A");
  ReportManager::SendAdEvent(Max::Analytics::REQ_FIX::Rewarded_WillShow, "Shop", "Coins");
  ReportManager::GameBegin("0", "3", false);
  ReportManager::GameEnd("0", "3", 0);
  EXPECT_EQ(S().calls.Count("remote.LogEvent"), 0);
  ReportManager::isOK = true;
  ReportManager::Send("B");
  ReportManager::SendAdEvent("C", "Shop", "Coins");
  ASSERT_THAT(Events(), ElementsAre("B", "C"));
  EXPECT_EQ(S().remote.Events()[1]["params"],
            nlohmann::ordered_json({{"ad_scenes", "Shop"}, {"ad_position", "Coins"}}));
}

TEST_F(ReportManagerTest, AWonLevelReportsItsMilestoneOnceAndEveryEndCountsAGame) {
  // The level text "7" leads to the name fix_game_0007. value() throws if the shipped file lacks
  // that name, so the test can't go on with an empty token.
  const std::string token = GAdjustEvenTxt::Instance()->GetContentByKey("fix_game_0007").value();
  // The last argument tells a won level (1) from a lost one (0). The second win of level 7 finds
  // the milestone marked and sends no second token, and the lost level 8 leaves no mark at all.
  ReportManager::GameEnd("0", "7", 1);
  ReportManager::GameEnd("0", "7", 1);
  ReportManager::GameEnd("0", "8", 0);
  ReportManager::GameBegin("0", "9", false);
  ASSERT_EQ(S().calls.Count("attribution.TrackEvent"), 1);
  EXPECT_EQ(S().calls.Of("attribution.TrackEvent")[0]["token"], token);
  EXPECT_EQ(Prefs::GetInt("fix_game_0007"), 1);
  EXPECT_FALSE(Prefs::HasKey("fix_game_0008"));
  // Only ends are counted: two wins and one loss make 3, and the GameBegin adds nothing.
  EXPECT_EQ(Dovrin::instance().playNum, 3);
  EXPECT_THAT(Events(), ElementsAre("GameEnd", "GameEnd", "GameEnd", "GameBegin"));
  ReportManager::GameEnd("0", "9", 0);
  EXPECT_EQ(Dovrin::instance().playNum, 4);
  Restart();  // the count is of this run only; the milestone stays reported
  EXPECT_EQ(Dovrin::instance().playNum, 0);
  ReportManager::GameEnd("0", "7", 1);
  // The recorded calls start afresh with the restart, so 0 means that this win sent nothing: the
  // mark for level 7 was read back from the store.
  EXPECT_EQ(S().calls.Count("attribution.TrackEvent"), 0);
}

TEST_F(ReportManagerTest, ALevelThatIsNotADecimalNumberIsReportedAsAnErrorAndStillCounts) {
  // The whole text must be digits. A lenient parser such as std::stoi would take 7 from both "7a"
  // and " 7", and so would report a milestone for them.
  for (const char* level : {"", "7a", "seven", " 7"}) {
    SCOPED_TRACE(level);
    platform::LogCapture log;
    const int before = Dovrin::instance().playNum;
    ReportManager::GameEnd("0", level, 1);
    EXPECT_EQ(log.Errors("is not a decimal number"), 1);
    // The bad number costs only the milestone; the game is counted all the same.
    EXPECT_EQ(Dovrin::instance().playNum, before + 1);
  }
  EXPECT_EQ(S().calls.Count("attribution.TrackEvent"), 0);
}

TEST_F(ReportManagerTest, MilestoneNamesAreFilledToFourDigits) {
  for (auto [n, name] : std::vector<std::pair<int, std::string>>{
           {0, "fix_game_0000"}, {7, "fix_game_0007"}, {1100, "fix_game_1100"}, {12345, "fix_game_12345"}})
    EXPECT_EQ(ReportManager::MilestoneName("fix_game_", n), name);
}

TEST_F(ReportManagerTest, TheTokenTableReadsPairsUntilAnEmptyOrRepeatedName) {
  struct Case {
    const char* name;
    std::string text;
    std::map<std::string, std::string> table;
    int warnings;
  };
  // Lines are taken in twos, a name and then its token. In the second case the third name is "a"
  // again, so reading stops there: "a" keeps "1" and "c" is never reached. A last name without a
  // token line gets an empty token, and a trailing line feed only adds an empty name, which ends
  // the reading. Lines are split at the line feed alone, so a carriage return stays part of the
  // name or token and brings one warning for the whole text.
  const std::vector<Case> cases = {
      {"pairs", "a\n1\nb\n2", {{"a", "1"}, {"b", "2"}}, 0},
      {"third name repeats the first", "a\n1\nb\n2\na\n3\nc\n4", {{"a", "1"}, {"b", "2"}}, 0},
      {"odd line count", "a\n1\nb", {{"a", "1"}, {"b", ""}}, 0},
      {"trailing line feed", "a\n1\n", {{"a", "1"}}, 0},
      {"empty name stops", "a\n1\n\n2\nb\n3", {{"a", "1"}}, 0},
      {"carriage returns stay", "a\r\n1\r\nb\r\n2", {{"a\r", "1\r"}, {"b\r", "2"}}, 1},
      {"empty file", "", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GAdjustEvenTxt* table = GAdjustEvenTxt::Instance();
    // The instance is shared by all cases and ReadText adds to what is there, so the table is
    // emptied first.
    table->TextDic.clear();
    platform::LogCapture log;
    table->ReadText(c.text, "test");
    EXPECT_EQ(table->TextDic, c.table);
    EXPECT_EQ(log.Warnings("carriage returns"), c.warnings);
  }
}

TEST_F(ReportManagerTest, TheShippedTokenFileNamesMilestonesWithAttributionTokens) {
  const auto& table = GAdjustEvenTxt::Instance()->TextDic;
  ASSERT_FALSE(table.empty());
  for (const auto& [name, token] : table) {
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_TRUE(name.rfind("fix_game_", 0) == 0 || name.rfind("a_day_revenue_", 0) == 0) << name;
    // A carriage return left at the end of a token would make it seven characters long and fail
    // here.
    EXPECT_EQ(token.size(), 6u) << name;
    for (char ch : token) EXPECT_TRUE((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')) << name;
  }
  EXPECT_TRUE(table.contains("fix_game_0001"));
  EXPECT_TRUE(table.contains("a_day_revenue_0001"));
}

TEST_F(ReportManagerTest, AnEventWithoutATokenIsDropped) {
  // An entry with an empty token is treated like a name that isn't in the table: neither reaches
  // the attribution service.
  GAdjustEvenTxt::Instance()->TextDic["no_token"] = "";
  ReportManager::sendAdjustEven("not_in_the_file");
  ReportManager::sendAdjustEven("no_token");
  EXPECT_EQ(S().calls.Count("attribution.TrackEvent"), 0);
}

TEST_F(ReportManagerTest, TheTableIsReadAgainAfterASceneChange) {
  // The extra entry exists only in memory. Once it is gone while the shipped names are back, the
  // table must have been read from its file again.
  GAdjustEvenTxt::Instance()->TextDic["extra"] = "x";
  ChangeScene();
  EXPECT_FALSE(GAdjustEvenTxt::Instance()->TextDic.contains("extra"));
  EXPECT_TRUE(GAdjustEvenTxt::Instance()->TextDic.contains("fix_game_0001"));
}

TEST_F(ReportManagerTest, StarMilestonesAreSentOnceEachUpToTheCount) {
  EXPECT_EQ(EStarTotal::Instance().fixTL.size(), 43u);
  // With 25 stars, each threshold up to 25 is sent: 1, 5, 10 and 20. The same count again finds
  // them all marked and adds no event.
  EXPECT_TRUE(EStarTotal::Instance().updateTime(25));
  EXPECT_THAT(Events(), ElementsAre("fix_star_0001", "fix_star_0005", "fix_star_0010", "fix_star_0020"));
  EStarTotal::Instance().updateTime(25);
  EXPECT_EQ(Events().size(), 4u);
  ReportManager::isOK = false;  // dropped, but marked all the same
  EStarTotal::Instance().updateTime(1100);
  EXPECT_EQ(Prefs::GetInt("fix_star_1100"), 1);
  EXPECT_EQ(Events().size(), 4u);
}

}  // namespace
