/*
 * Reads the command line into an Options value and holds the help text. ParseOptions walks the
 * arguments once from left to right and stops at the first problem, leaving in `out` what was set
 * until then. The pairing of --script and --headless is tested after the walk, so their order does
 * not matter.
 */
#include "app/options.h"

#include <charconv>
#include <string_view>

#include "app/language_choice.h"

namespace app {

const char* UsageText() {
  return "usage: puzzle [--seed N] [--data-dir DIR] [--lang CODE] [--country CC] [--assets DIR]\n"
         "       puzzle --headless --script FILE [same options]\n"
         "  --lang CODE   show and store this language: en pt ja th ru ms vi ar tr fil zh-CN de id es fr zh-TW ko\n"
         "                pt-BR es-MX (or a column name: En PT JP Thai Ru My Vi Ar Tr Phi CN De IDN Es Fr TW Kr Br "
         "MX)\n"
         "  --country CC  the device country (two letters, like JP); at first start it picks the language\n";
}

bool ParseOptions(int argc, const char* const* argv, Options& out, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Takes the next argument as the value, whatever it looks like, and moves `i` past it. In
    // "--script --headless" the file name becomes "--headless" and headless mode stays off.
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return false;
      }
      into = argv[++i];
      return true;
    };
    std::string text;
    if (arg == "--headless") {
      out.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      out.help = true;
    } else if (arg == "--script") {
      if (!value(out.script)) return false;
    } else if (arg == "--seed") {
      if (!value(text)) return false;
      uint32_t seed = 0;
      // The whole text must be consumed: "12x" stops at the x, while "-1", an empty text and
      // 4294967296 give an error code.
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
      if (ec != std::errc() || end != text.data() + text.size()) {
        error = "--seed: \"" + text + "\" is not a whole number from 0 to 4294967295";
        return false;
      }
      out.seed = seed;
    } else if (arg == "--data-dir") {
      if (!value(text)) return false;
      if (text.empty()) {
        error = "--data-dir: empty path";
        return false;
      }
      out.dataDir = text;
    } else if (arg == "--lang") {
      if (!value(out.lang)) return false;
      // Checked during parsing, so a wrong code ends the run with a message before any store or
      // window opens.
      if (!LanguageForCode(out.lang)) {
        error = "--lang: \"" + out.lang +
                "\" is no language of the table (en, pt, ja, th, ru, ms, vi, ar, tr, fil, zh-CN, de, id, es, fr, "
                "zh-TW, ko, pt-BR, es-MX, or a column name such as JP)";
        return false;
      }
    } else if (arg == "--country") {
      if (!value(out.country)) return false;
    } else if (arg == "--assets") {
      if (!value(out.assets)) return false;
    } else {
      error = "unknown option \"" + std::string(arg) + "\"";
      return false;
    }
  }
  // An empty file name counts as no --script, both here and in the next test.
  if (!out.script.empty() && !out.headless) {
    error = "--script needs --headless";
    return false;
  }
  if (out.headless && out.script.empty()) {
    error = "--headless needs --script FILE";
    return false;
  }
  return true;
}

}  // namespace app
