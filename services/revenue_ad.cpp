/*
 * Holds the running advert revenue in one lazily made object, loaded from the settings store and
 * written back on each addition. Login-day milestones go through ReportManager and share its key
 * format.
 */
#include "services/revenue_ad.h"

#include <memory>

#include "platform/core/process_state.h"
#include "platform/store/prefs.h"
#include "services/report_manager.h"

namespace Max {
namespace {
std::unique_ptr<RevenueAd> g_instance;
const bool kReset = platform::ProcessState::OnReset([] { g_instance.reset(); });
}  // namespace

RevenueAd& RevenueAd::instance() {
  if (!g_instance) g_instance = std::make_unique<RevenueAd>();
  return *g_instance;
}

RevenueAd::RevenueAd() {
  rev = platform::Prefs::GetFloat(playerPrefsTag, 0.f);
}

void RevenueAd::add(double a) {
  rev += a;
  // The sum runs in double, but a restart resumes from this float, with about seven significant
  // digits.
  platform::Prefs::SetFloat(playerPrefsTag, static_cast<float>(rev));
}

void RevenueAd::newLoginDay(int dayNum) {
  const std::string key = Analytics::ReportManager::MilestoneName("a_day_revenue_", dayNum);
  if (platform::Prefs::HasKey(key)) return;
  Analytics::ReportManager::sendAdjustEven(key);
  // Marked even without a token: the milestone is tried once per install.
  platform::Prefs::SetInt(key, 1);
}

}  // namespace Max
