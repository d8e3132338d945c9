// The engine gallery, a developer's page at the end of the build list (the driver's load_scene reaches it):
// sprites, a polyline, tweened objects, buttons, a slider, a dropdown, text in several scripts and a button that
// plays a sound. Gallery wires the scene's controls; TapPulse makes a world object answer a touch.
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace app {

class Gallery : public platform::Component {
 public:
  platform::Ref<platform::Object> mover;    // slides back and forth
  platform::Ref<platform::Object> spinner;  // turns for ever
  platform::Ref<platform::ui::Button> soundButton;
  platform::Ref<platform::AudioSource> sound;
  platform::Ref<platform::ui::Slider> slider;
  platform::Ref<platform::ui::Text> sliderLabel;
  platform::Ref<platform::ui::Dropdown> dropdown;
  platform::Ref<platform::ui::Text> dropdownLabel;
  platform::Ref<platform::ui::Button> bounceButton;
  platform::Ref<platform::Object> bouncer;
  platform::Ref<platform::ui::Button> advertButton;

  template <class V>
  void Fields(V& v) {
    v("mover", mover);
    v("spinner", spinner);
    v("soundButton", soundButton);
    v("sound", sound);
    v("slider", slider);
    v("sliderLabel", sliderLabel);
    v("dropdown", dropdown);
    v("dropdownLabel", dropdownLabel);
    v("bounceButton", bounceButton);
    v("bouncer", bouncer);
    v("advertButton", advertButton);
  }

  void Start() override;

 private:
  void ShowSlider(float value);
  void ShowChoice(int index);
  void ShowAdvert();
};

// A world object with a collider that pulses and plays its sound when touched.
class TapPulse : public platform::Component {
 public:
  void OnPointerDown() override;
};

}  // namespace app
