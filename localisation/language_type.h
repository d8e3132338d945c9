// The languages of the table. A value is also the column of a table row (0 is the key column) and its name is the
// folder of the language's pictures ("Imgs/JP/...").
#pragma once

#include <string_view>

namespace Tembrik::ToolUtil {

enum class LanguageType : int {
  Key = 0,
  En = 1,
  PT = 2,
  JP = 3,
  Thai = 4,
  Ru = 5,
  My = 6,
  Vi = 7,
  Ar = 8,
  Tr = 9,
  Phi = 10,
  CN = 11,
  De = 12,
  IDN = 13,
  Es = 14,
  Fr = 15,
  TW = 16,
  Kr = 17,
  Br = 18,
  MX = 19,
};

// Number of values, and so of cells in a table row.
inline constexpr int kLanguageTypeCount = 20;

// Whether `value` names a language (0..19). Stored and hand-picked values are checked with this before use.
constexpr bool IsLanguageType(int value) {
  return value >= 0 && value < kLanguageTypeCount;
}

// "JP" for LanguageType::JP; "" for a value outside the enumeration.
std::string_view LanguageTypeName(LanguageType language);

}  // namespace Tembrik::ToolUtil
