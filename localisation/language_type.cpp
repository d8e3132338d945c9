/*
 * Turns a language value into its name by range check and table index, so stray numbers never
 * reach the table.
 */
#include "localisation/language_type.h"

#include <array>

namespace Tembrik::ToolUtil {

namespace {
// Indexed by enum value, so the order must match: 16 gives "TW".
constexpr std::array<std::string_view, kLanguageTypeCount> kNames = {
    "Key", "En", "PT", "JP",  "Thai", "Ru", "My", "Vi", "Ar", "Tr",
    "Phi", "CN", "De", "IDN", "Es",   "Fr", "TW", "Kr", "Br", "MX",
};
}  // namespace

std::string_view LanguageTypeName(LanguageType language) {
  const int value = static_cast<int>(language);
  return IsLanguageType(value) ? kNames[static_cast<std::size_t>(value)] : std::string_view();
}

}  // namespace Tembrik::ToolUtil
