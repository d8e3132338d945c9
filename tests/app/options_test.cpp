// The window's --record option: what it takes, and the clear errors for what it refuses.
#include "app/options.h"

#include <vector>

#include <gmock/gmock.h>

namespace {

// Puts a program name in front, since ParseOptions takes argc and argv as main gets them:
// {"--record"} arrives as two arguments. The list is a copy, so the caller's stays unchanged.
bool Parse(std::vector<const char*> args, app::Options& options, std::string& error) {
  args.insert(args.begin(), "puzzle");
  return app::ParseOptions(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(OptionsTest, RecordTakesAFileForTheWindowOnly) {
  app::Options options;
  std::string error;
  ASSERT_TRUE(Parse({"--record", "bug.jsonl", "--seed", "3"}, options, error)) << error;
  EXPECT_EQ(options.record, "bug.jsonl");

  const std::pair<std::vector<const char*>, const char*> refused[] = {
      {{"--record"}, "--record needs a value"},
      {{"--record", ""}, "--record: empty path"},
      {{"--headless", "--script", "s.jsonl", "--record", "r.jsonl"}, "--record is for the window"},
  };
  for (const auto& [args, message] : refused) {
    // Fresh options for each case, so nothing set by one refused line carries over; error is
    // shared and matched only in part.
    app::Options o;
    EXPECT_FALSE(Parse(args, o, error)) << message;
    EXPECT_THAT(error, testing::HasSubstr(message));
  }
}

}  // namespace
