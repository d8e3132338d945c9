/*
 * Brings a demonstration scene to life. Gallery's Start sets off the endless tweens and attaches
 * handlers to the controls; each reference is tested before use, so an unset one loses only its
 * own effect. The slider sets both its label and the sound's volume. TapPulse works on its own,
 * answering a touch with a pulse, a sound and an event.
 */
#include "app/gallery.h"

#include <cstdio>

#include "platform/core/event_stream.h"
#include "platform/core/object.h"
#include "platform/tween/tween.h"
#include "services/dovrin.h"

namespace app {

PLATFORM_REGISTER_COMPONENT(Gallery);
PLATFORM_REGISTER_COMPONENT(TapPulse);

void Gallery::Start() {
  using platform::Tweens;
  if (platform::Object* m = mover.Get()) {
    const platform::Vec3 at = m->Position();
    // The target mirrors x, so an object at x 3 swings between 3 and -3, and one at x 0 stays put.
    Tweens::Move(m, {-at.x, at.y, at.z}, 1.6f)
        .SetEase(platform::Ease::InOutSine)
        .SetLoops(-1, platform::LoopType::Yoyo);
  }
  // A full relative turn ends where it began, and the even speed hides the restart.
  if (platform::Object* s = spinner.Get())
    Tweens::LocalRotate(s, 360, 4)
        .SetEase(platform::Ease::Linear)
        .SetRelative()
        .SetLoops(-1, platform::LoopType::Restart);
  if (auto* b = soundButton.Get())
    b->onClick.AddListener(this, [this] {
      if (auto* s = sound.Get()) s->Play();
    });
  if (auto* b = bounceButton.Get())
    b->onClick.AddListener(this, [this] {
      if (platform::Object* o = bouncer.Get()) {
        // Stops a bounce still under way, so that quick presses do not leave two tweens fighting
        // over the scale.
        platform::Tweens::Kill(o, true);
        o->SetLocalScale({1, 1, 1});
        platform::Tweens::Scale(o, 1.35f, 0.15f).SetLoops(2, platform::LoopType::Yoyo);
      }
    });
  if (auto* b = advertButton.Get()) b->onClick.AddListener(this, [this] { ShowAdvert(); });
  if (auto* s = slider.Get()) {
    s->onValueChanged.AddListener(this, [this](float v) { ShowSlider(v); });
    // Called once by hand, so label and volume match the starting value before the slider is
    // moved.
    ShowSlider(s->Value());
  }
  if (auto* d = dropdown.Get()) {
    d->onValueChanged.AddListener(this, [this](int i) { ShowChoice(i); });
    ShowChoice(d->Value());
  }
}

void Gallery::ShowSlider(float value) {
  char text[32];
  // Adding 0.5 before the cast rounds to the nearest percent: 0.456 gives 46.1, shown as 46.
  std::snprintf(text, sizeof text, "Volume %d%%", static_cast<int>(value * 100 + 0.5f));
  if (auto* label = sliderLabel.Get()) label->text = text;
  if (auto* s = sound.Get()) s->SetVolume(value);
}

void Gallery::ShowChoice(int index) {
  auto* d = dropdown.Get();
  auto* label = dropdownLabel.Get();
  // An index outside the options, or an empty list, leaves the label as it was.
  if (!d || !label || index < 0 || index >= static_cast<int>(d->options.size())) return;
  label->text = "Chosen: " + d->options[static_cast<std::size_t>(index)];
}

// Asks the advert layer for a rewarded advert, as a game's reward button does: the service's own card comes up
// when one is loaded, and the outcome is reported as a "gallery_advert" event.
void Gallery::ShowAdvert() {
  // Captures nothing and is copied into each callback, so an outcome can arrive after ShowAdvert
  // has returned.
  auto report = [](const char* outcome) { platform::EventStream::Emit("gallery_advert", {{"outcome", outcome}}); };
  Max::Dovrin::instance().ad->ShowRewardAd(
      "Gallery", "AdvertButton", [report] { report("rewarded"); }, [report] { report("no_advert"); },
      [report] { report("skipped"); });
}

void TapPulse::OnPointerDown() {
  platform::Object* o = GetObject();
  // Must come before the scale is read, because the new pulse takes that scale as its base.
  platform::Tweens::Kill(o, true);
  const platform::Vec3 s = o->LocalScale();
  platform::Tweens::Scale(o, s * 1.25f, 0.12f).SetLoops(2, platform::LoopType::Yoyo);
  if (auto* source = GetComponent<platform::AudioSource>()) source->Play();
  platform::EventStream::Emit("world_tap", {{"object", o->Path()}});
}

}  // namespace app
