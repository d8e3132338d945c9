/*
 * Turns a haptic preset into a fixed lower-case name. The returned views point at string literals,
 * so a caller may keep them; a value that matches no enumerator drops out of the switch and gives
 * "unknown".
 */
#include "platform/sdk/haptics.h"

namespace platform::sdk {

std::string_view HapticPresetName(HapticPreset preset) {
  switch (preset) {
    case HapticPreset::Selection:
      return "selection";
    case HapticPreset::Success:
      return "success";
    case HapticPreset::Warning:
      return "warning";
    case HapticPreset::Failure:
      return "failure";
    case HapticPreset::LightImpact:
      return "light_impact";
    case HapticPreset::MediumImpact:
      return "medium_impact";
    case HapticPreset::HeavyImpact:
      return "heavy_impact";
    case HapticPreset::RigidImpact:
      return "rigid_impact";
    case HapticPreset::SoftImpact:
      return "soft_impact";
  }
  return "unknown";
}

}  // namespace platform::sdk
