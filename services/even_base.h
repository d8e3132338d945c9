// Threshold milestones reported once per install: a count reaching each threshold sends the analytics event
// fxTag + meTag + threshold (four digits at least) the first time, and marks it in the settings store.
#pragma once

#include <string>
#include <vector>

namespace Max::Analytics {

class EvenBase {
 public:
  virtual ~EvenBase() = default;

  std::string playerPrefsTag = "CashOutCheck";  // no reader
  std::string fxTag;
  std::string meTag = "EvenAnalyticBase";
  std::vector<int> fixTL;  // ascending

  // Reports every threshold up to `a` not reported before. Always true.
  bool updateTime(int a);
};

// The star-count milestones "fix_star_0001" ... "fix_star_1100".
class EStarTotal : public EvenBase {
 public:
  EStarTotal();
  // Made on first use; reset with the process.
  static EStarTotal& Instance();
};

}  // namespace Max::Analytics
