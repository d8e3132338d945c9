// The device's locale: country and language codes. Implementations: LocalDeviceLocale (the --country and --lang
// settings, else LC_ALL, else LANG), ScriptedDeviceLocale.
#pragma once

#include <string>

namespace platform::sdk {

class DeviceLocale {
 public:
  virtual ~DeviceLocale() = default;
  // Two upper-case letters ("US"), or "" when the locale names no country. Main thread only.
  virtual std::string CountryCode() const = 0;
  // Two or three lower-case letters ("en"), or "" when unknown. Main thread only.
  virtual std::string LanguageCode() const = 0;
};

}  // namespace platform::sdk
