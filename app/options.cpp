#include "app/options.h"

#include <charconv>
#include <string_view>

namespace app {

const char* UsageText() {
  return "usage: puzzle [--seed N] [--data-dir DIR] [--lang CODE] [--country CC] [--assets DIR] [--record FILE]\n"
         "       puzzle --headless --script FILE [same options]\n";
}

bool ParseOptions(int argc, const char* const* argv, Options& out, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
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
    } else if (arg == "--country") {
      if (!value(out.country)) return false;
    } else if (arg == "--assets") {
      if (!value(out.assets)) return false;
    } else if (arg == "--record") {
      if (!value(out.record)) return false;
      if (out.record.empty()) {
        error = "--record: empty path";
        return false;
      }
    } else {
      error = "unknown option \"" + std::string(arg) + "\"";
      return false;
    }
  }
  if (!out.script.empty() && !out.headless) {
    error = "--script needs --headless";
    return false;
  }
  if (out.headless && !out.record.empty()) {
    error = "--record is for the window (a headless run is already a script)";
    return false;
  }
  if (out.headless && out.script.empty()) {
    error = "--headless needs --script FILE";
    return false;
  }
  return true;
}

}  // namespace app
