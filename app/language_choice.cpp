/*
 * Translates a language code typed as text into the app's language or the device's locale code,
 * and applies the one given in the options. Both lookups go through Find and one table, so they
 * accept the same spellings.
 */
#include "app/language_choice.h"

#include <array>
#include <cctype>

#include "app/options.h"
#include "localisation/language_manager.h"

namespace app {

namespace {

using Tembrik::ToolUtil::LanguageType;

struct Code {
  std::string_view code;
  std::string_view locale;  // what the device locale reports
  LanguageType language;
};

// Codes must be written in folded form, since Find folds only its input before comparing them.
// Locales may repeat: zh-cn and zh-tw both report zh.
constexpr std::array<Code, 19> kCodes = {{
    {"en", "en", LanguageType::En},    {"pt", "pt", LanguageType::PT},    {"ja", "ja", LanguageType::JP},
    {"th", "th", LanguageType::Thai},  {"ru", "ru", LanguageType::Ru},    {"ms", "ms", LanguageType::My},
    {"vi", "vi", LanguageType::Vi},    {"ar", "ar", LanguageType::Ar},    {"tr", "tr", LanguageType::Tr},
    {"fil", "fil", LanguageType::Phi}, {"zh-cn", "zh", LanguageType::CN}, {"de", "de", LanguageType::De},
    {"id", "id", LanguageType::IDN},   {"es", "es", LanguageType::Es},    {"fr", "fr", LanguageType::Fr},
    {"zh-tw", "zh", LanguageType::TW}, {"ko", "ko", LanguageType::Kr},    {"pt-br", "pt", LanguageType::Br},
    {"es-mx", "es", LanguageType::MX},
}};

// "PT_BR" becomes "pt-br", so case and the choice of separator do not matter.
std::string Folded(std::string_view text) {
  std::string out;
  for (char c : text) out += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

const Code* Find(std::string_view code) {
  const std::string folded = Folded(code);
  for (const Code& c : kCodes) {
    if (c.code == folded) return &c;
    // The language type's own name is accepted too; the earliest row that matches either way wins.
    if (Folded(Tembrik::ToolUtil::LanguageTypeName(c.language)) == folded) return &c;
  }
  return nullptr;
}

}  // namespace

std::optional<LanguageType> LanguageForCode(std::string_view code) {
  const Code* c = Find(code);
  return c ? std::optional<LanguageType>(c->language) : std::nullopt;
}

std::string LocaleLanguageForCode(std::string_view code) {
  const Code* c = Find(code);
  return c ? std::string(c->locale) : std::string();
}

void ApplyLanguageOption(const Options& options) {
  if (options.lang.empty()) return;
  // An unknown code changes nothing and gives no message here.
  if (const auto language = LanguageForCode(options.lang))
    Tembrik::ToolUtil::LanguageManager::Instance()->SetLanguage(*language);
}

}  // namespace app
