// The device locale on a desktop: the --country / --lang settings when given, else the POSIX locale variables
// (LC_ALL, then LANG; "en_US.UTF-8" gives "en" and "US"), read anew at each call. "C" and "POSIX" name no
// language or country.
#pragma once

#include <string>

#include "platform/sdk/device_locale.h"

namespace platform::sdk {

class LocalDeviceLocale final : public DeviceLocale {
 public:
  // Settings that are not two letters (country) or two or three letters (language) are refused with an error
  // naming the setting, and the environment is used instead.
  LocalDeviceLocale(const std::string& country, const std::string& language);

  std::string CountryCode() const override;
  std::string LanguageCode() const override;

  // Splits a POSIX locale name ("pt_BR.UTF-8@euro") into its language and country codes ("" where absent).
  static void ParseLocaleName(const std::string& name, std::string& language, std::string& country);

 private:
  std::string _country;
  std::string _language;
};

}  // namespace platform::sdk
