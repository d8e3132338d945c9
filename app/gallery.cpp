#include "app/gallery.h"

#include <cstdio>

#include "platform/core/debug.h"
#include "platform/core/event_stream.h"
#include "platform/core/object.h"
#include "platform/sdk/build_settings.h"
#include "platform/sdk/services.h"
#include "platform/tween/tween.h"

namespace app {

PLATFORM_REGISTER_COMPONENT(Gallery);
PLATFORM_REGISTER_COMPONENT(TapPulse);

void Gallery::Start() {
  using platform::Tweens;
  if (platform::Object* m = mover.Get()) {
    const platform::Vec3 at = m->Position();
    Tweens::Move(m, {-at.x, at.y, at.z}, 1.6f)
        .SetEase(platform::Ease::InOutSine)
        .SetLoops(-1, platform::LoopType::Yoyo);
  }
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
        platform::Tweens::Kill(o, true);
        o->SetLocalScale({1, 1, 1});
        platform::Tweens::Scale(o, 1.35f, 0.15f).SetLoops(2, platform::LoopType::Yoyo);
      }
    });
  if (auto* b = advertButton.Get()) b->onClick.AddListener(this, [this] { ShowAdvert(); });
  if (auto* s = slider.Get()) {
    s->onValueChanged.AddListener(this, [this](float v) { ShowSlider(v); });
    ShowSlider(s->Value());
  }
  if (auto* d = dropdown.Get()) {
    d->onValueChanged.AddListener(this, [this](int i) { ShowChoice(i); });
    ShowChoice(d->Value());
  }
}

void Gallery::ShowSlider(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "Volume %d%%", static_cast<int>(value * 100 + 0.5f));
  if (auto* label = sliderLabel.Get()) label->text = text;
  if (auto* s = sound.Get()) s->SetVolume(value);
}

void Gallery::ShowChoice(int index) {
  auto* d = dropdown.Get();
  auto* label = dropdownLabel.Get();
  if (!d || !label || index < 0 || index >= static_cast<int>(d->options.size())) return;
  label->text = "Chosen: " + d->options[static_cast<std::size_t>(index)];
}

// Asks the advert service for a rewarded advert and shows it once loaded: the service's own card comes up.
void Gallery::ShowAdvert() {
  using platform::sdk::AdFormat;
  std::string error;
  auto settings = platform::sdk::BuildSettings::Load(&error);
  if (!settings) {
    platform::Debug::LogError("gallery: the build settings cannot be read: " + error);
    return;
  }
  platform::sdk::AdMediation& ads = platform::sdk::Services::Ads();
  const std::string unit = settings->AdUnitId(AdFormat::Rewarded);
  if (!_advertListening) {
    _advertListening = true;
    platform::Ref<Gallery> self = this;
    ads.SdkInitialized.Add([self, unit] {
      if (self) platform::sdk::Services::Ads().LoadAd(AdFormat::Rewarded, unit);
    });
    ads.Events(AdFormat::Rewarded).Loaded.Add([self, unit](const platform::sdk::AdInfo&) {
      if (self) platform::sdk::Services::Ads().ShowAd(AdFormat::Rewarded, unit, "gallery");
    });
  }
  if (!ads.IsInitialized()) {
    ads.SetSdkKey(settings->mediationSdkKey);
    ads.SetUserId("gallery");
    ads.Initialize();
  } else {
    ads.LoadAd(AdFormat::Rewarded, unit);
  }
}

void TapPulse::OnPointerDown() {
  platform::Object* o = GetObject();
  platform::Tweens::Kill(o, true);
  const platform::Vec3 s = o->LocalScale();
  platform::Tweens::Scale(o, s * 1.25f, 0.12f).SetLoops(2, platform::LoopType::Yoyo);
  if (auto* source = GetComponent<platform::AudioSource>()) source->Play();
  platform::EventStream::Emit("world_tap", {{"object", o->Path()}});
}

}  // namespace app
