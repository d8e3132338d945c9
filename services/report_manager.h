// The one way the app reports to the analytics service (named events, dropped until the remote services passed
// their dependency check) and to the attribution service (milestones by token, from the token file).
#pragma once

#include <string>
#include <string_view>

namespace Max::Analytics {

class ReportManager {
 public:
  // False until the remote services' dependency check succeeded; never goes back. Reset with the process.
  static bool isOK;

  // Logs analytics event `name` without parameters; dropped while !isOK.
  static void Send(std::string_view name);
  // Logs analytics event `name` with "ad_scenes" and "ad_position"; dropped while !isOK.
  static void SendAdEvent(const std::string& name, const std::string& scenes, const std::string& position);
  // A level was loaded. The arguments are not reported.
  static void GameBegin(const std::string& gameType, const std::string& levelID, bool isRestart);
  // A level ended: counts the finished game, reports the won level's milestone once per install, logs "GameEnd".
  // `levelID` is the level number in decimal; `result` 1 for a win, 0 for a loss.
  static void GameEnd(const std::string& gameType, const std::string& levelID, int result);
  // Sends the attribution event whose token the token file gives for `evenName`; none: dropped. Not gated by
  // isOK (the attribution service holds events until it starts).
  static void sendAdjustEven(const std::string& evenName);

  // `prefix` + `number` in decimal, left-filled with "0" to at least four characters ("fix_game_0007"): the form
  // of every milestone name and stored milestone key.
  static std::string MilestoneName(std::string_view prefix, int number);
};

}  // namespace Max::Analytics
