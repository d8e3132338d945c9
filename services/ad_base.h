// What every screen asks of the advert layer: show or hide each of the five formats with two placement strings
// (reported to analytics only), ask readiness, and the next-advert time kept under "Dovrin_Ad_last_time"
// (max(now, stored) + gap after each closed advert). AdMax is the one implementation.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Max::Ad {

class AdBase {
 public:
  using Action = std::function<void()>;

  AdBase();
  virtual ~AdBase() = default;
  AdBase(const AdBase&) = delete;
  AdBase& operator=(const AdBase&) = delete;

  int32_t levelAd = 5;  // nothing reads it
  int32_t ads_gap = 30;
  int32_t ads_gap_reward = 30;
  std::string AD_LAST_TIME_KEY = "Dovrin_Ad_last_time";
  std::string AD_Last_time;  // cached next-advert time text

  virtual void Init() = 0;
  virtual void ShowAppOpen(const std::string& scenes, const std::string& position) = 0;
  virtual void ShowBanner(const std::string& scenes, const std::string& position) = 0;
  virtual void HidBanner(const std::string& scenes, const std::string& position) = 0;
  virtual void ShowMREC(const std::string& scenes, const std::string& position) = 0;
  virtual void HidMREC(const std::string& scenes, const std::string& position) = 0;
  // Exactly one callback reports the outcome (absent ones are skipped); a later call replaces them.
  virtual void ShowRewardAd(const std::string& scenes, const std::string& position, Action successCallBack,
                            Action errorCallBck, Action SkipCallBack) = 0;
  // `adCloseCallBack` runs when the interstitial closes, or at once when none is shown.
  virtual void ShowAd(const std::string& scenes, const std::string& position, Action adCloseCallBack) = 0;
  virtual bool AdIsReady() = 0;
  virtual bool RewardAdIsReady() = 0;
  // A rewarded advert when `num` is a multiple of 3 (and removal is off), else an interstitial when one is
  // loaded, else a rewarded advert; a rewarded advert that cannot show falls back to an interstitial.
  virtual void RandomAds(int num, const std::string& pos) = 0;

  // Moves the next-advert time to max(now, stored) + `a` seconds and flushes it to disk.
  void setAdLastTime(int a);

 protected:
  // True when the next-advert time is not later than now.
  bool checkAdTimeOut();

 private:
  // The stored next-advert time text, or now when none is stored.
  std::string getAdLastTime();
};

}  // namespace Max::Ad
