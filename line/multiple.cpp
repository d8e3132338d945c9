/*
 * Labels one zone of a reward slider and tells whether the slider's value currently lies in it.
 */
#include "line/multiple.h"

#include <charconv>

#include "platform/core/object.h"
#include "platform/ui/text.h"

PLATFORM_REGISTER_COMPONENT(Zel_Multiple);

void Zel_Multiple::Awake() {
  auto* label = GetObject()->GetComponentInChildren<platform::ui::Text>(true);
  if (!label) return;
  char buffer[64];
  // 2.0 becomes "2" and 1.5 becomes "1.5". to_chars writes no terminator, so the string is built
  // up to result.ptr.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, Multiple);
  label->text = "x" + std::string(buffer, result.ptr);
}

bool Zel_Multiple::GetIsChecked() const {
  const platform::ui::Slider* slider = MultipleSlider.Get();
  if (!slider) return false;
  const float value = slider->Value();
  // Max is left out so that neighbouring zones do not overlap: with [0, 1) and [1, 2), a value of
  // 1 counts for the second.
  return Min <= value && value < Max;
}
