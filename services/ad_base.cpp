#include "services/ad_base.h"

#include "platform/core/clock.h"
#include "platform/core/debug.h"
#include "platform/store/prefs.h"
#include "services/log.h"

namespace Max::Ad {

AdBase::AdBase() : AD_Last_time(platform::Clock::Now().ToString()) {}

std::string AdBase::getAdLastTime() {
  if (platform::Prefs::HasKey(AD_LAST_TIME_KEY))
    AD_Last_time = platform::Prefs::GetString(AD_LAST_TIME_KEY);
  else
    AD_Last_time = platform::Clock::Now().ToString();
  return AD_Last_time;
}

bool AdBase::checkAdTimeOut() {
  const std::string stored = getAdLastTime();
  const platform::DateTime now = platform::Clock::Now();
  const auto due = platform::DateTime::Parse(stored);
  if (!due) {
    // Only this class writes the key, always in the fixed form; anything else is stale or hand-edited. Treat it
    // as run out so the next closed advert writes a good time over it.
    platform::Debug::LogWarning(AD_LAST_TIME_KEY + ": \"" + stored +
                                "\" is not a yyyy-MM-dd HH:mm:ss time; the advert gap counts as run out");
    return true;
  }
  const bool timedOut = *due <= now;
  utils::Log::instance().L("checkAdTimeOut next:" + stored + " now:" + now.ToString() +
                           (timedOut ? " timed out" : " waiting"));
  return timedOut;
}

void AdBase::setAdLastTime(int a) {
  platform::DateTime base = platform::Clock::Now();
  if (!checkAdTimeOut()) base = *platform::DateTime::Parse(AD_Last_time);
  AD_Last_time = base.AddSeconds(a).ToString();
  platform::Prefs::SetString(AD_LAST_TIME_KEY, AD_Last_time);
  platform::Prefs::Save();
}

}  // namespace Max::Ad
