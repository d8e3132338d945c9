/*
 * Turns each haptic into a log line and a count. The calls that take numbers check them before
 * looking at the enabled flag, so bad arguments are reported even while haptics are off; only a
 * haptic that passes both steps is counted.
 */
#include "platform/sdk/local_haptics.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/debug.h"

namespace platform::sdk {
namespace {
// Amplitude and frequency live in [0, 1]; a value outside is clamped (NaN becomes 0) with a warning.
float Unit(float v, const char* what) {
  // NaN fails both comparisons and so reaches the clamping below, where 1.7 becomes 1 and -0.2
  // becomes 0.
  if (v >= 0 && v <= 1) return v;
  const float clamped = std::isnan(v) ? 0.f : (v < 0 ? 0.f : 1.f);
  Debug::LogWarning(std::string("haptics: ") + what + " must lie in [0, 1]; using " + std::to_string(clamped));
  return clamped;
}

std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  return buf;
}
}  // namespace

void LocalHaptics::PlayPreset(HapticPreset preset) {
  if (!_enabled) return;
  ++_played;
  Debug::Log("haptics: " + std::string(HapticPresetName(preset)));
}

void LocalHaptics::PlayEmphasis(float amplitude, float frequency) {
  amplitude = Unit(amplitude, "amplitude");
  frequency = Unit(frequency, "frequency");
  if (!_enabled) return;
  ++_played;
  Debug::Log("haptics: emphasis amplitude " + Num(amplitude) + " frequency " + Num(frequency));
}

void LocalHaptics::PlayConstant(float amplitude, float frequency, float seconds) {
  amplitude = Unit(amplitude, "amplitude");
  frequency = Unit(frequency, "frequency");
  // Written as a negation so that NaN is refused too; infinity needs the second test. Unlike
  // amplitude and frequency, a bad duration is not replaced but cancels the haptic.
  if (!(seconds > 0) || !std::isfinite(seconds)) {
    Debug::LogWarning("haptics: a constant haptic needs a duration > 0 seconds; not played");
    return;
  }
  if (!_enabled) return;
  ++_played;
  Debug::Log("haptics: constant amplitude " + Num(amplitude) + " frequency " + Num(frequency) + " for " + Num(seconds) +
             " s");
}

}  // namespace platform::sdk
