/*
 * Converts dependency statuses to and from their names, and remote settings from the JSON scalar
 * they hold to the type the caller asks for. A setting of the wrong type therefore reads like a
 * missing one; a caller that must tell them apart has to look at the value's source.
 */
#include "platform/sdk/remote_services.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace platform::sdk {
namespace {
// Indexed by the enum's numeric value, so the order must match DependencyStatus; the look-ups in
// both directions rely on it.
constexpr std::string_view kStatusNames[] = {"Available",
                                             "UnavailableDisabled",
                                             "UnavailableInvalid",
                                             "UnavailableMissing",
                                             "UnavailablePermission",
                                             "UnavailableUpdating",
                                             "UnavailableUpdateRequired",
                                             "UnavailableOther"};

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}
}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
  const auto i = static_cast<std::size_t>(status);
  return i < std::size(kStatusNames) ? kStatusNames[i] : "UnavailableOther";
}

// The match is exact, including case, and `out` keeps its old value when no name matches.
bool ParseDependencyStatus(std::string_view name, DependencyStatus& out) {
  for (std::size_t i = 0; i < std::size(kStatusNames); ++i)
    if (kStatusNames[i] == name) {
      out = static_cast<DependencyStatus>(i);
      return true;
    }
  return false;
}

std::string RemoteValue::AsString() const {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  if (value.is_number()) return value.dump();
  return "";
}

bool RemoteValue::AsBool() const {
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number()) return value.get<double>() != 0;
  if (value.is_string()) {
    // Case is ignored but spaces are not trimmed: "YES" is true, while " yes" is false. The string
    // "2" is false too, although the number 2 is true.
    const std::string s = Lower(value.get<std::string>());
    return s == "1" || s == "true" || s == "t" || s == "yes" || s == "y" || s == "on";
  }
  return false;
}

int64_t RemoteValue::AsLong() const {
  if (value.is_number_integer()) return value.get<int64_t>();
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2. The bound lies just under 2^63
    // (about 9.223e18), beyond which the cast would be undefined.
    return std::isfinite(d) && std::fabs(d) < 9.2e18 ? static_cast<int64_t>(d) : 0;
  }
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  if (value.is_string()) {
    const std::string& s = value.get_ref<const std::string&>();
    char* end = nullptr;
    // strtoll signals overflow through errno and never clears it, so a stale error must be reset
    // first. The whole string has to be used up: "42" gives 42, "42px" and "3.7" give 0.
    errno = 0;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    return (!s.empty() && end && *end == '\0' && errno == 0) ? v : 0;
  }
  return 0;
}

double RemoteValue::AsDouble() const {
  if (value.is_number()) return value.get<double>();
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  if (value.is_string()) {
    const std::string& s = value.get_ref<const std::string&>();
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // "3.7" converts here although AsLong gives 0 for it. "1e999", "inf" and "nan" parse but are
    // turned into 0 by the finite check.
    return (!s.empty() && end && *end == '\0' && std::isfinite(v)) ? v : 0;
  }
  return 0;
}

}  // namespace platform::sdk
