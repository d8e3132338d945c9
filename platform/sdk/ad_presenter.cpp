/*
 * Plays out full-window adverts without a screen: one card at a time sits in _showing while frame
 * timers drive its click, reward and close. Present records the card and arms the timers; the
 * close timer, CloseShowing and a second Present all end in Close. A reward comes from its timer
 * or from CloseShowing, and the rewarded flag they share stops a second one.
 */
#include "platform/sdk/ad_presenter.h"

#include <utility>

#include "platform/core/debug.h"
#include "platform/core/time.h"

namespace platform::sdk {

// The timer callbacks capture this, so they are cancelled here; closed is not called for a card
// still open.
HeadlessAdPresenter::~HeadlessAdPresenter() {
  if (!_showing) return;
  _timers.Cancel(_showing->closeTimer);
  _timers.Cancel(_showing->rewardTimer);
  _timers.Cancel(_showing->clickTimer);
}

void HeadlessAdPresenter::Present(const AdPresentation& advert, AdPresentationCallbacks callbacks) {
  if (_showing) {
    Debug::LogWarning("ads: a card was still open when another was presented; closing the first");
    Close();
  }
  _presented.push_back(advert);
  const Script script = _next.value_or(Script{});
  // A script serves one card; the one after it falls back to the defaults.
  _next.reset();
  const double closeAfter = script.closeAfterSeconds.value_or(advert.displaySeconds);

  _showing = Showing{advert, std::move(callbacks), Time::unscaledTime, 0, 0, 0, false};
  if (script.click)
    _showing->clickTimer = _timers.After(0, [this] {
      if (_showing && _showing->callbacks.clicked) _showing->callbacks.clicked();
    });
  // The reward timer goes first so a countdown equal to the display time still earns the reward.
  if (advert.format == AdFormat::Rewarded && (script.hold || advert.rewardSeconds <= closeAfter))
    _showing->rewardTimer = _timers.After(advert.rewardSeconds, [this] {
      if (!_showing || _showing->rewarded) return;
      _showing->rewarded = true;
      if (_showing->callbacks.rewardEarned) _showing->callbacks.rewardEarned();
    });
  if (!script.hold) _showing->closeTimer = _timers.After(closeAfter, [this] { Close(); });
  Debug::Log(std::string("ads: ") + std::string(AdFormatName(advert.format)) + " card shown (placement \"" +
             advert.placement + "\")");
}

bool HeadlessAdPresenter::CloseShowing() {
  if (!_showing) return false;
  Showing& s = *_showing;
  // A card closed by hand may be past its countdown before the reward timer has run; 1e-9 absorbs
  // rounding in the subtraction.
  if (s.advert.format == AdFormat::Rewarded && !s.rewarded &&
      Time::unscaledTime - s.openedAt + 1e-9 >= s.advert.rewardSeconds) {
    s.rewarded = true;
    if (s.callbacks.rewardEarned) s.callbacks.rewardEarned();
  }
  Close();
  return true;
}

void HeadlessAdPresenter::Close() {
  if (!_showing) return;
  Showing s = std::move(*_showing);
  // Emptied before closed runs, so that callback can Present the next card without this one
  // counting as open.
  _showing.reset();
  _timers.Cancel(s.closeTimer);
  _timers.Cancel(s.rewardTimer);
  _timers.Cancel(s.clickTimer);
  Debug::Log(std::string("ads: ") + std::string(AdFormatName(s.advert.format)) + " card closed" +
             (s.advert.format == AdFormat::Rewarded ? (s.rewarded ? " after the reward" : " before the reward") : ""));
  if (s.callbacks.closed) s.callbacks.closed();
}

void HeadlessAdPresenter::ShowView(AdFormat format, AdViewPosition) {
  _viewVisible[static_cast<int>(format)] = true;
}

void HeadlessAdPresenter::HideView(AdFormat format) {
  _viewVisible[static_cast<int>(format)] = false;
}

}  // namespace platform::sdk
