// Haptics run locally. A desktop has no vibrator: each haptic that would be felt becomes a debug log line and
// is counted, so a person or a test can see what the player would have felt.
#pragma once

#include "platform/sdk/haptics.h"

namespace platform::sdk {

class LocalHaptics final : public Haptics {
 public:
  void SetEnabled(bool enabled) override { _enabled = enabled; }
  bool IsEnabled() const override { return _enabled; }
  void PlayPreset(HapticPreset preset) override;
  void PlayEmphasis(float amplitude, float frequency) override;
  void PlayConstant(float amplitude, float frequency, float seconds) override;
  // Haptics played (while switched on) since start.
  int Played() const { return _played; }

 private:
  bool _enabled = true;
  int _played = 0;
};

}  // namespace platform::sdk
