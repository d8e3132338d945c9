/*
 * Routes game events to two services under different rules. Analytics events pass only while isOK
 * is set, whereas milestones become attribution events whose token is looked up in the
 * GAdjustEvenTxt table, whatever isOK says. GameEnd feeds both paths and uses the settings store
 * to remember which level milestones were already tried.
 */
#include "services/report_manager.h"

#include <charconv>

#include "platform/core/debug.h"
#include "platform/core/process_state.h"
#include "platform/sdk/services.h"
#include "platform/store/prefs.h"
#include "services/dovrin.h"
#include "services/g_adjust_even_txt.h"
#include "services/log.h"
#include "services/req_fix.h"

namespace Max::Analytics {
namespace {
const bool kReset = platform::ProcessState::OnReset([] { ReportManager::isOK = false; });

// The whole of `text` as a decimal integer.
bool ParseDecimal(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  // from_chars stops at the first character it cannot use, so ptr must reach end: "12a" stops
  // after two digits and fails, as do a leading space and a number too large for int.
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}
}  // namespace

bool ReportManager::isOK = false;

std::string ReportManager::MilestoneName(std::string_view prefix, int number) {
  std::string digits = std::to_string(number);
  // 42 becomes "0042", while 12345 already has five digits and stays whole.
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return std::string(prefix) + digits;
}

void ReportManager::Send(std::string_view name) {
  if (!isOK) return;
  platform::sdk::Services::Remote().LogEvent(name, {});
}

void ReportManager::SendAdEvent(const std::string& name, const std::string& scenes, const std::string& position) {
  if (!isOK) return;
  platform::sdk::Services::Remote().LogEvent(name, {{"ad_scenes", scenes}, {"ad_position", position}});
}

void ReportManager::GameBegin(const std::string& /*gameType*/, const std::string& /*levelID*/, bool /*isRestart*/) {
  Send(REQ_FIX::GameBegin);
}

void ReportManager::GameEnd(const std::string& /*gameType*/, const std::string& levelID, int result) {
  // Wins and losses both count, whatever isOK says.
  ++Dovrin::instance().playNum;
  if (result == 1) {
    int level = 0;
    if (!ParseDecimal(levelID, level)) {
      platform::Debug::LogError("ReportManager.GameEnd: the level \"" + levelID +
                                "\" is not a decimal number; its milestone is not reported");
    } else {
      const std::string key = MilestoneName("fix_game_", level);
      if (!platform::Prefs::HasKey(key)) {
        sendAdjustEven(key);
        // Stored even when no token was found, so winning the same level again does not retry it.
        platform::Prefs::SetInt(key, 1);
      }
    }
  }
  if (isOK) Send(REQ_FIX::GameEnd);
}

void ReportManager::sendAdjustEven(const std::string& evenName) {
  const std::optional<std::string> token = GAdjustEvenTxt::Instance()->GetContentByKey(evenName);
  // An empty token (a name on the file's last line) would only be refused by the service.
  if (!token || token->empty()) {
    utils::Log::instance().L("token:null");
    return;
  }
  platform::sdk::AttributionEvent event;
  event.token = *token;
  platform::sdk::Services::Attribution().TrackEvent(event);
}

}  // namespace Max::Analytics
