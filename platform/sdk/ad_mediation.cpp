/*
 * Maps each advert format to its fixed text key, with "unknown" for a value outside the enum, such
 * as one cast from an integer.
 */
#include "platform/sdk/ad_mediation.h"

namespace platform::sdk {

std::string_view AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::Banner:
      return "banner";
    case AdFormat::MRec:
      return "mrec";
    case AdFormat::AppOpen:
      return "app_open";
  }
  return "unknown";
}

}  // namespace platform::sdk
