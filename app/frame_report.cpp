/*
 * Connects the frame statistics to the app's heap counter, and prints them as a driver event or as
 * plain text.
 */
#include "app/frame_report.h"

#include <cstdio>
#include <string>

#include "platform/backend/frame_stats.h"
#include "app/driver.h"

namespace app {

void StartFrameStats() {
  platform::FrameStats::SetAllocationCounter(&HeapAllocations);
  StartHeapTraceIfAsked();
  platform::FrameStats::Start();
}

void AddStatsCommand(Driver& driver) {
  // The handler holds a reference to the driver that stores it. Each call must give exactly true
  // or "reset"; a number such as 1 is refused.
  driver.AddCommand("stats", [&driver](const nlohmann::json& c) {
    const nlohmann::json& v = c["stats"];
    if (v == "reset") {
      platform::FrameStats::Start();
      return std::string();
    }
    if (v != true) return std::string("stats: expected true (print the figures) or \"reset\" (start afresh)");
    PrintStatsEvent(driver);
    return std::string();
  });
}

void PrintStatsEvent(Driver& driver) {
  driver.Print("stats", platform::FrameStats::Report());
}

void PrintStatsText() {
  std::fputs(platform::FrameStats::Text().c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace app
