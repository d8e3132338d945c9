// The language options of `puzzle`: --lang CODE names a language of the table by its usual code (en, pt, ja, th,
// ru, ms, vi, ar, tr, fil, zh-CN, de, id, es, fr, zh-TW, ko, pt-BR, es-MX) or by its column name (En, PT, JP, ...),
// case-insensitive, "_" reading as "-". The chosen language is set and stored before the first scene wakes, so it
// is what every screen shows and what later starts apply.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "localisation/language_type.h"

namespace app {

struct Options;

// The language `code` names; none for a code that names no language of the table.
std::optional<Tembrik::ToolUtil::LanguageType> LanguageForCode(std::string_view code);
// The two- or three-letter language code the device locale reports for `code` ("pt-BR" -> "pt"); "" when `code`
// names no language.
std::string LocaleLanguageForCode(std::string_view code);
// With --lang: sets and stores that language. Call once the content root is set and before the first scene loads.
void ApplyLanguageOption(const Options& options);

}  // namespace app
