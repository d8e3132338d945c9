// One multiplier zone of the line game's win page slider: the zone [Min, Max) of the slider's value pays Multiple
// times the base reward. Its label ("x2", "x1.5") is written when the zone first becomes active.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/slider.h"

class Zel_Multiple final : public platform::Component {
 public:
  float Min = 0;
  float Max = 0;
  float Multiple = 1;
  // The slider the zone lies on (the win page's).
  platform::Ref<platform::ui::Slider> MultipleSlider;

  template <class V>
  void Fields(V& v) {
    v("Min", Min);
    v("Max", Max);
    v("Multiple", Multiple);
    v("MultipleSlider", MultipleSlider);
  }

  // Writes "x" + Multiple, in its shortest form, into the first text of the zone.
  void Awake() override;
  // Whether the slider's value lies in [Min, Max). False without a slider.
  bool GetIsChecked() const;
};
