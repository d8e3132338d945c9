/*
 * Finds the country and language codes, each on its own: a valid setting wins, otherwise the
 * locale name in the environment is parsed. The constructor checks and normalises the settings,
 * and an empty field is what tells the getters to ask the environment.
 */
#include "platform/sdk/local_device_locale.h"

#include <cstdlib>

#include "platform/core/debug.h"

namespace platform::sdk {
namespace {
// False for an empty string, and compares ASCII ranges so the result does not depend on the C
// locale.
bool AllLetters(const std::string& s) {
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  return !s.empty();
}

std::string Cased(std::string s, bool upper) {
  for (char& c : s) {
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// The locale name in force: LC_ALL overrides LANG, as for the C library.
std::string EnvironmentLocale() {
  // A variable that is set but empty counts as unset, so an empty LC_ALL still lets LANG decide.
  for (const char* var : {"LC_ALL", "LANG"})
    if (const char* v = std::getenv(var); v && *v) return v;
  return "";
}
}  // namespace

void LocalDeviceLocale::ParseLocaleName(const std::string& name, std::string& language, std::string& country) {
  language.clear();
  country.clear();
  // Cuts off the encoding and modifier; without either, the whole name is kept.
  std::string base = name.substr(0, name.find_first_of(".@"));
  if (base == "C" || base == "POSIX") return;
  const std::size_t sep = base.find_first_of("_-");
  const std::string lang = base.substr(0, sep);
  // Without the test, npos + 1 would wrap to 0 and "en" would also give the country "EN".
  const std::string ctry = sep == std::string::npos ? "" : base.substr(sep + 1);
  if (AllLetters(lang) && lang.size() >= 2 && lang.size() <= 3) language = Cased(lang, false);
  // Everything after the first separator must be two letters, so "zh_Hans_CN" gives "zh" and no
  // country.
  if (AllLetters(ctry) && ctry.size() == 2) country = Cased(ctry, true);
}

LocalDeviceLocale::LocalDeviceLocale(const std::string& country, const std::string& language) {
  if (!country.empty()) {
    if (AllLetters(country) && country.size() == 2)
      _country = Cased(country, true);
    else
      Debug::LogError("locale: the country setting must be two letters (like US); using the environment");
  }
  if (!language.empty()) {
    if (AllLetters(language) && language.size() >= 2 && language.size() <= 3)
      _language = Cased(language, false);
    else
      Debug::LogError("locale: the language setting must be two or three letters (like en); using the environment");
  }
}

std::string LocalDeviceLocale::CountryCode() const {
  if (!_country.empty()) return _country;
  std::string language, country;
  ParseLocaleName(EnvironmentLocale(), language, country);
  return country;
}

std::string LocalDeviceLocale::LanguageCode() const {
  if (!_language.empty()) return _language;
  std::string language, country;
  ParseLocaleName(EnvironmentLocale(), language, country);
  return language;
}

}  // namespace platform::sdk
