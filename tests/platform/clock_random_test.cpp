/*
 * Exercises date text and calendar arithmetic, the settable clock, the seeded random generator,
 * process reset and the queue that carries callbacks to the main thread. Clock, Random, Time and
 * the scene are process-wide state, so the cases run on EngineTest, which resets that state before
 * and after a test and seeds Random with 1. A case that depends on a certain time or seed sets its
 * own first.
 */
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "engine_fixture.h"

using namespace platform;
using testing_support::EngineTest;

namespace {

class ClockRandomTest : public EngineTest {};

TEST_F(ClockRandomTest, DateTimeTextRoundTripsAndRejectsBadForms) {
  for (const char* text :
       {"2026-12-23 12:00:00", "2024-02-29 23:59:59", "0001-01-01 00:00:00", "9999-12-31 23:59:59"}) {
    auto d = DateTime::Parse(text);
    ASSERT_TRUE(d) << text;
    EXPECT_EQ(d->ToString(), text);
  }
  // 2023 is no leap year, so its 29 February fails where 2024's passes above. Hour 24 is not taken
  // as midnight, and the leading space is not skipped.
  for (const char* bad : {"", "2026-12-23", "2026-13-01 00:00:00", "2023-02-29 00:00:00", "2026-12-23T12:00:00",
                          "2026-12-23 24:00:00", "2026-12-23 12:00:0x", " 2026-12-23 12:00:00"})
    EXPECT_FALSE(DateTime::Parse(bad)) << bad;
}

TEST_F(ClockRandomTest, CalendarArithmetic) {
  DateTime d = *DateTime::Parse("2026-12-31 23:59:30");
  EXPECT_EQ(d.AddSeconds(30).ToString(), "2027-01-01 00:00:00");
  // 2026 has 365 days, so the step back lands on the same date a year earlier with the time kept.
  EXPECT_EQ(d.AddDays(-365).ToString(), "2025-12-31 23:59:30");
  EXPECT_EQ(d.Date().ToString(), "2026-12-31 00:00:00");
  // FromCivil carries month 13 into January of the next year, while Parse rejects the same month.
  EXPECT_EQ(DateTime::FromCivil(2026, 13, 1).ToString(), "2027-01-01 00:00:00");
  EXPECT_EQ(DateTime::Parse("2026-12-23 00:00:00")->DayOfWeek(), 3);  // a Wednesday
  EXPECT_EQ(DateTime::Parse("2026-12-31 00:00:00")->DayOfYear(), 365);
  EXPECT_EQ(d.AddDays(1).DayNumber() - d.DayNumber(), 1);
  EXPECT_DOUBLE_EQ(d.AddSeconds(90.5).SecondsSince(d), 90.5);
}

TEST_F(ClockRandomTest, ClockCanBeSetAdvancedAndResetByNewProcess) {
  Clock::Set(*DateTime::Parse("2026-12-23 12:00:00"));
  Clock::Advance(30);
  EXPECT_EQ(Clock::Now().ToString(), "2026-12-23 12:00:30");
  Clock::Set(*DateTime::Parse("2026-12-22 12:00:00"));  // set back a day
  EXPECT_EQ(Clock::Now().ToString(), "2026-12-22 12:00:00");
  ProcessState::Reset();
  EXPECT_FALSE(Clock::IsSet());
  DateTime sys = Clock::Now();
  // After the reset Now() follows the system clock, so just a plausible year can be asserted.
  EXPECT_GT(sys.Year(), 2000);
}

TEST_F(ClockRandomTest, RandomIsSeededAndRangesHaveTheirBounds) {
  Random::InitState(42);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 1000));
  Random::InitState(42);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 1000), first[static_cast<size_t>(i)]);

  std::set<int> seen;
  // With 2000 draws over five values, a missing value is practically impossible.
  for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(-2, 3));
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));  // max excluded
  EXPECT_EQ(Random::Range(5, 5), 5);
  // An empty or reversed range yields its minimum.
  EXPECT_EQ(Random::Range(5, 4), 5);
  // lo and hi start at the opposite ends so that the draws pull them apart.
  float lo = 1, hi = 0;
  for (int i = 0; i < 200000; ++i) {
    float f = Random::Range(0.f, 1.f);
    ASSERT_GE(f, 0.f);
    ASSERT_LE(f, 1.f);
    lo = std::min(lo, f);
    hi = std::max(hi, f);
  }
  EXPECT_LT(lo, 1e-3f);
  EXPECT_GT(hi, 1 - 1e-3f);
}

TEST_F(ClockRandomTest, ProcessResetRestoresStaticsAndKillsHandles) {
  static int counter = 0;
  // The static initialiser registers the callback once per process, even if the test is repeated.
  static const bool registered = ProcessState::OnReset([] { counter = 0; });
  (void)registered;
  counter = 5;
  Time::timeScale = 0.5f;
  Ref<Object> ref = Object::Create("A");
  Frames(3);
  ProcessState::Reset();
  EXPECT_EQ(counter, 0);
  EXPECT_EQ(Time::timeScale, 1.f);
  EXPECT_EQ(Time::frameCount, 0);
  EXPECT_FALSE(ref);
  EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), 0);
}

TEST_F(ClockRandomTest, MainThreadQueueDeliversPostsAtFrameStartInOrder) {
  std::vector<int> got;
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i) MainThreadQueue::Post([&got, i] { got.push_back(i); });
  });
  // Joining first means the posts are done, so an empty list proves that Post itself runs nothing.
  worker.join();
  EXPECT_TRUE(got.empty());
  Frames();
  EXPECT_EQ(got, (std::vector<int>{0, 1, 2}));
}

}  // namespace
