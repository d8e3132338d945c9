// Crash safety of the SQLite settings store: a child process writes an increasing counter and is killed with
// SIGKILL at random moments; after every kill the store must be intact and hold the last write that returned
// (or the one after it). tools/store-crash runs the same loop 10,000 times; this is the quick version.
#include <filesystem>
#include <random>
#include <stdlib.h>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "platform/core/debug.h"
#include "platform/store/prefs.h"
#include "tools/store-crash/crash_harness.h"

namespace platform {
namespace {

TEST(StoreCrash, EveryReturnedWriteSurvivesAKill) {
#ifndef STORE_CRASH_CHILD
  GTEST_SKIP() << "STORE_CRASH_CHILD is not defined (tools/store-crash/CMakeLists.txt sets it)";
#else
  std::string pattern = (std::filesystem::path(testing::TempDir()) / "store_crash.XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path dir = pattern;
  struct RemoveDir {
    std::filesystem::path dir;
    ~RemoveDir() {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    }
  } removeDir{dir};
  LogCapture log;  // the checks open the store after every kill; a clean open logs nothing

  std::mt19937 rng(20261223);
  constexpr int kRuns = 120;
  std::int32_t before = 0;
  int runsWithReports = 0;
  for (int run = 0; run < kRuns; ++run) {
    const auto plan = store_crash::RandomKill(rng);
    const auto result = store_crash::RunOnce(STORE_CRASH_CHILD, dir, before, plan.delay, plan.afterFirstReport);
    ASSERT_TRUE(result.ok) << "run " << run << ": " << result.failure;
    EXPECT_GE(result.stored, before) << "run " << run;
    before = result.stored;
    if (result.lastReported) ++runsWithReports;
  }
  // Most kills must land while writing, or the test proves little.
  EXPECT_GE(runsWithReports, kRuns / 2);
  EXPECT_GT(before, kRuns);
  EXPECT_EQ(log.Errors(), 0);
#endif
}

}  // namespace
}  // namespace platform
