/*
 * Keeps per-level failure keys and the time before which no skip is offered, stored through Prefs
 * as text. SetSkipLastTime writes that time, and CheckTimeOut reads it back through GetLastTime
 * and compares.
 */
#include "framework/level_skip.h"

#include <cstdio>

#include "platform/core/clock.h"
#include "platform/core/debug.h"
#include "platform/store/prefs.h"

namespace YX {

// Level 7 gives "game_end_fail_007" and 1234 gives "game_end_fail_1234"; 16 bytes hold even the
// longest 32-bit number with its sign.
std::string LevelSkip::FailKey(int32_t level) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", static_cast<int>(level));
  return std::string("game_end_fail_") + digits;
}

void LevelSkip::SetSkipLastTime(int a) {
  platform::Prefs::SetString(kSkipTimeKey, platform::Clock::Now().AddSeconds(a).ToString());
}

std::string LevelSkip::GetLastTime() {
  if (platform::Prefs::HasKey(kSkipTimeKey)) return platform::Prefs::GetString(kSkipTimeKey);
  return platform::Clock::Now().ToString();
}

bool LevelSkip::CheckTimeOut(const std::string& page, const std::function<void(const std::string&)>& log) {
  // Read before the clock below, so with nothing stored the fallback time is not later than now.
  const std::string stored = GetLastTime();
  const platform::DateTime now = platform::Clock::Now();
  const auto last = platform::DateTime::Parse(stored);
  if (!last) {
    platform::Debug::LogError(page + ": the stored " + kSkipTimeKey + " \"" + stored +
                              "\" is not a time of the form yyyy-MM-dd HH:mm:ss; the skip offer is not held back");
    return true;
  }
  if (log) {
    log("dt1:" + last->ToString());
    log("dt2:" + now.ToString());
  }
  return *last <= now;
}

}  // namespace YX
