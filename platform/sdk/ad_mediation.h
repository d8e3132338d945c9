// The advert mediation service as the service layer sees it: initialise with the SDK key and a user id, then per
// ad unit load, ask readiness and show, in five formats; banner and MREC are views that are created once and
// shown, hidden and refreshed. Every answer is a notification delivered at the start of a frame on the main
// thread (never inside the call that caused it). Implementations: LocalAdMediation, ScriptedAdMediation.
#pragma once

#include <string>
#include <string_view>

#include "platform/sdk/signal.h"

namespace platform::sdk {

enum class AdFormat { Interstitial, Rewarded, Banner, MRec, AppOpen };
inline constexpr int kAdFormatCount = 5;

// "interstitial", "rewarded", "banner", "mrec", "app_open": the keys of the advert settings and of log lines.
std::string_view AdFormatName(AdFormat format);
// True for the formats shown full-window (interstitial, rewarded, app open).
constexpr bool IsFullscreen(AdFormat format) {
  return format != AdFormat::Banner && format != AdFormat::MRec;
}

// Error codes of load and display failures. The numbers are ours; callers only log them.
struct AdErrorCode {
  static constexpr int kUnspecified = -1;
  static constexpr int kNotInitialized = -2;
  static constexpr int kNoNetwork = -3;
  static constexpr int kNotReady = -4;        // show without a loaded advert
  static constexpr int kAlreadyShowing = -5;  // another full-window advert is on screen
  static constexpr int kInvalidAdUnit = -6;   // empty ad unit id, or one of another format
  static constexpr int kNoFill = 204;         // the networks had nothing to offer
};

struct AdError {
  int code = AdErrorCode::kUnspecified;
  std::string message;
};

// What the notifications say about the advert they concern.
struct AdInfo {
  AdFormat format = AdFormat::Interstitial;
  std::string adUnitId;
  std::string networkName;       // the network that filled the request
  std::string placement;         // as passed to Show; empty for loads and views
  double revenue = 0;            // US dollars; set on revenue notifications
  std::string revenuePrecision;  // "exact", "publisher_defined", "estimated" or "undefined"
};

struct AdReward {
  std::string label;
  int amount = 0;
};

enum class AdViewPosition { TopCenter, Centered, BottomCenter };

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

// The notifications of one format. Not every format raises every one: Rewarded only for rewarded adverts,
// Expanded/Collapsed only for banner and MREC views, Displayed/DisplayFailed/Hidden only for full-window ones.
struct AdEvents {
  Signal<const AdInfo&> Loaded;
  Signal<const std::string& /*adUnitId*/, const AdError&> LoadFailed;
  Signal<const AdInfo&> Displayed;
  Signal<const AdInfo&, const AdError&> DisplayFailed;
  Signal<const AdInfo&> Clicked;
  Signal<const AdInfo&> Hidden;                     // the player closed the advert; for app open, "dismissed"
  Signal<const AdInfo&, const AdReward&> Rewarded;  // before the Hidden of the same advert
  Signal<const AdInfo&> RevenuePaid;
  Signal<const AdInfo&> Expanded;
  Signal<const AdInfo&> Collapsed;
};

class AdMediation {
 public:
  virtual ~AdMediation() = default;

  // [SECTION] start-up (main thread)
  // Raised once, after Initialize, when the SDK can load adverts.
  Signal<> SdkInitialized;
  // Sets the key the mediation service issued for the app. Never logged.
  virtual void SetSdkKey(std::string key) = 0;
  // Sets the identifier reported with every advert of this install.
  virtual void SetUserId(std::string userId) = 0;
  // Starts the SDK; SdkInitialized follows in a later frame. A second call is ignored.
  virtual void Initialize() = 0;
  virtual bool IsInitialized() const = 0;

  // The notifications of `format`; listeners stay until removed.
  AdEvents& Events(AdFormat format) { return _events[static_cast<int>(format)]; }

  // [SECTION] full-window formats: interstitial, rewarded, app open (main thread)
  // Requests an advert for the unit; Loaded or LoadFailed follows in a later frame. A load while one is under
  // way is ignored; a load of a unit that is ready reports Loaded again.
  virtual void LoadAd(AdFormat format, const std::string& adUnitId) = 0;
  // True only while a loaded advert of the unit waits to be shown.
  virtual bool IsAdReady(AdFormat format, const std::string& adUnitId) const = 0;
  // Shows the loaded advert; `placement` is reported with its notifications. Ends in exactly one Hidden or
  // DisplayFailed; a rewarded advert raises Rewarded before Hidden when the reward was earned.
  virtual void ShowAd(AdFormat format, const std::string& adUnitId, const std::string& placement) = 0;

  // [SECTION] views: banner and MREC (main thread)
  // Creates the view (hidden) and starts loading it with automatic refresh on.
  virtual void CreateAdView(AdFormat format, const std::string& adUnitId, AdViewPosition position) = 0;
  virtual void SetAdViewExtraParameter(const std::string& adUnitId, const std::string& key,
                                       const std::string& value) = 0;
  virtual void SetAdViewBackgroundColor(const std::string& adUnitId, Rgba colour) = 0;
  // Loads a new advert into the view (Loaded/LoadFailed of its format follow).
  virtual void LoadAdView(const std::string& adUnitId) = 0;
  virtual void ShowAdView(const std::string& adUnitId) = 0;
  virtual void HideAdView(const std::string& adUnitId) = 0;
  virtual void StartAdViewAutoRefresh(const std::string& adUnitId) = 0;
  virtual void StopAdViewAutoRefresh(const std::string& adUnitId) = 0;
  virtual void DestroyAdView(const std::string& adUnitId) = 0;

 private:
  AdEvents _events[kAdFormatCount];
};

}  // namespace platform::sdk
