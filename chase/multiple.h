// One multiplier zone of the win page's sweeping slider: the zone [Min, Max) of the slider's value pays Multiple
// times the base reward. Its label ("x2", "x1.5") is written when the zone is first shown.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/slider.h"

class Vok_Multiple final : public platform::Component {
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

  // Writes "x" + Multiple into the first text of the zone.
  void Awake() override;
  // Whether the slider's value lies in [Min, Max). False without a slider.
  bool IsActive() const;

  // `value` in the shortest form that reads back as the same float ("2", "1.5", "0.25").
  static std::string NumberText(float value);
};
