// How the local advert service puts an advert on screen. The UI layer implements AdPresenter with real screens
// (a full-window card with a close button; a rewarded card grants after a countdown; banner and MREC strips).
// HeadlessAdPresenter is the default: it shows nothing, keeps what it was asked to show, and "closes" each card
// after its display time (or as scripted), earning the reward when the countdown passed first.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/ad_mediation.h"
#include "platform/sdk/frame_timers.h"

namespace platform::sdk {

struct AdPresentation {
  AdFormat format = AdFormat::Interstitial;
  std::string placement;
  std::string networkName;
  double rewardSeconds = 0;   // rewarded: the countdown after which the reward is earned
  double displaySeconds = 0;  // how long a player of the headless run keeps the card open
};

struct AdPresentationCallbacks {
  std::function<void()> clicked;
  std::function<void()> rewardEarned;  // at most once, before closed
  std::function<void()> closed;        // exactly once
};

class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  // Puts a full-window card on screen; every callback comes in a later frame, on the main thread.
  virtual void Present(const AdPresentation& advert, AdPresentationCallbacks callbacks) = 0;
  // Shows or hides the strip of a banner or MREC view. Main thread only.
  virtual void ShowView(AdFormat format, AdViewPosition position) = 0;
  virtual void HideView(AdFormat format) = 0;
};

class HeadlessAdPresenter : public AdPresenter {
 public:
  struct Script {
    std::optional<double> closeAfterSeconds;  // empty: the card's display time
    bool click = false;                       // report a click as the card opens
    bool hold = false;                        // stay open until CloseShowing
  };

  explicit HeadlessAdPresenter(FrameTimers& timers) : _timers(timers) {}
  ~HeadlessAdPresenter() override;
  HeadlessAdPresenter(const HeadlessAdPresenter&) = delete;
  HeadlessAdPresenter& operator=(const HeadlessAdPresenter&) = delete;

  void Present(const AdPresentation& advert, AdPresentationCallbacks callbacks) override;
  void ShowView(AdFormat format, AdViewPosition position) override;
  void HideView(AdFormat format) override;

  // The next card (only) follows `script` instead of its display time.
  void ScriptNext(Script script) { _next = script; }
  // Closes the card on screen now (its reward is earned if the countdown passed). False when none is open.
  bool CloseShowing();
  bool IsShowing() const { return _showing.has_value(); }
  const std::vector<AdPresentation>& Presented() const { return _presented; }
  bool IsViewVisible(AdFormat format) const { return _viewVisible[static_cast<int>(format)]; }

 private:
  struct Showing {
    AdPresentation advert;
    AdPresentationCallbacks callbacks;
    double openedAt;
    uint64_t closeTimer;
    uint64_t rewardTimer;
    uint64_t clickTimer;
    bool rewarded;
  };
  void Close();

  FrameTimers& _timers;
  std::optional<Script> _next;
  std::optional<Showing> _showing;
  std::vector<AdPresentation> _presented;
  bool _viewVisible[kAdFormatCount] = {};
};

}  // namespace platform::sdk
