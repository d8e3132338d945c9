// The install's lifetime advert revenue (US dollars as the mediation service reports it), stored as a float
// under "Dovrin_Revenue_adTotal", and the login-day milestones "a_day_revenue_NNNN" sent once each to the
// attribution service.
#pragma once

#include <string>

namespace Max {

class RevenueAd {
 public:
  // Made on first use with the stored total (0 when none).
  static RevenueAd& instance();
  RevenueAd();

  std::string playerPrefsTag = "Dovrin_Revenue_adTotal";
  double rev = 0;

  // Adds `a` to the total and stores it (not flushed).
  void add(double a);
  double get() const { return rev; }
  // Sends the login-day milestone `dayNum` unless it was sent before, and marks it.
  void newLoginDay(int dayNum);
};

}  // namespace Max
