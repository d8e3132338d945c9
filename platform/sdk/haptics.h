// Haptic feedback: a global switch, preset patterns, a short emphasis and a constant vibration. Nothing answers.
// Implementations: LocalHaptics (a desktop has no vibrator: it writes what would be felt to the debug log),
// ScriptedHaptics.
#pragma once

#include <string_view>

namespace platform::sdk {

enum class HapticPreset {
  Selection,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact,
  RigidImpact,
  SoftImpact,
};
std::string_view HapticPresetName(HapticPreset preset);

class Haptics {
 public:
  virtual ~Haptics() = default;
  // Switches every haptic of the app on or off (on at start). Main thread only.
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool IsEnabled() const = 0;
  // Plays a preset; nothing while switched off. Main thread only.
  virtual void PlayPreset(HapticPreset preset) = 0;
  // One short haptic; amplitude and frequency in [0, 1] (others are clamped with a warning). Main thread only.
  virtual void PlayEmphasis(float amplitude, float frequency) = 0;
  // A constant haptic for `seconds` (> 0); amplitude and frequency in [0, 1]. Main thread only.
  virtual void PlayConstant(float amplitude, float frequency, float seconds) = 0;
};

}  // namespace platform::sdk
