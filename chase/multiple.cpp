/*
 * Labels one multiplier zone and tells whether the slider currently stands in it.
 */
#include "chase/multiple.h"

#include <charconv>

#include "platform/core/object.h"
#include "platform/ui/text.h"

PLATFORM_REGISTER_COMPONENT(Vok_Multiple);

std::string Vok_Multiple::NumberText(float value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminator, so result.ptr marks the end.
  return std::string(buffer, result.ptr);
}

void Vok_Multiple::Awake() {
  if (auto* label = GetObject()->GetComponentInChildren<platform::ui::Text>(true))
    label->text = "x" + NumberText(Multiple);
}

bool Vok_Multiple::IsActive() const {
  const platform::ui::Slider* slider = MultipleSlider.Get();
  if (!slider) return false;
  const float value = slider->Value();
  // Half-open, so of two zones meeting at 0.5 only the upper one claims it.
  return Min <= value && value < Max;
}
