/*
 * Turns a count into once-per-install events: updateTime skips thresholds above the count or
 * already marked in the settings store, then sends and marks the rest.
 */
#include "services/even_base.h"

#include <memory>

#include "platform/core/process_state.h"
#include "platform/store/prefs.h"
#include "services/report_manager.h"

namespace Max::Analytics {

bool EvenBase::updateTime(int a) {
  for (int t : fixTL) {
    // Skips rather than stops, so the result does not depend on the order of fixTL. A first call
    // with 12 reports 1, 5 and 10.
    if (t > a) continue;
    const std::string name = ReportManager::MilestoneName(fxTag + meTag, t);
    if (platform::Prefs::HasKey(name)) continue;
    ReportManager::Send(name);
    // Marked even when Send dropped it: a milestone is tried once per install.
    platform::Prefs::SetInt(name, 1);
  }
  return true;
}

EStarTotal::EStarTotal() {
  meTag = "fix_star_";
  // Ends up with 43 thresholds: 2 + 30 + 6 + 5.
  fixTL.clear();
  fixTL.push_back(1);
  fixTL.push_back(5);
  for (int t = 10; t <= 300; t += 10) fixTL.push_back(t);
  for (int t = 350; t <= 600; t += 50) fixTL.push_back(t);
  for (int t : {700, 800, 900, 1000, 1100}) fixTL.push_back(t);
}

EStarTotal& EStarTotal::Instance() {
  static std::unique_ptr<EStarTotal> instance;
  static const bool kReset = platform::ProcessState::OnReset([] { instance.reset(); });
  (void)kReset;
  if (!instance) instance = std::make_unique<EStarTotal>();
  return *instance;
}

}  // namespace Max::Analytics
