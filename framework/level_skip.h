// The skip offer of the lose pages, shared by both games: a failure count per level number and the earliest time
// at which a skip may be offered again. Both games read and write the same stored keys, so losses of a level number
// count across the games and a skip in one game holds the offer back in the other.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace YX {

class LevelSkip {
 public:
  // Stored text "yyyy-MM-dd HH:mm:ss": the earliest time at which a skip may be offered.
  static constexpr const char* kSkipTimeKey = "UILevelFailedPanelSkipDateTimeOK";
  // The skip is offered once the stored failure count of the level number is above this.
  static constexpr int32_t kSkipAfter = 4;

  // "game_end_fail_" + `level` left-padded with zeros to 3 digits (longer numbers are not cut).
  static std::string FailKey(int32_t level);
  // Stores now + `a` seconds as the earliest next skip offer.
  static void SetSkipLastTime(int a);
  // The stored earliest next offer, or now when none is stored.
  static std::string GetLastTime();
  // Whether the earliest next offer is not later than now; "dt1:" + that time and "dt2:" + now go to `log`. A
  // stored time that does not read as one counts as passed, with an error naming `page` and the stored text.
  static bool CheckTimeOut(const std::string& page, const std::function<void(const std::string&)>& log);
};

}  // namespace YX
