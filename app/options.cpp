#include "app/options.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/language_choice.h"

namespace app {

// The help text, one row per option; a new option adds its row here.
const char* UsageText() {
  static const std::string text = [] {
    struct Row {
      const char* option;
      const char* about;
    };
    static const Row rows[] = {
        {"--help, -h", "this text"},
        {"--version", "the version"},
        {"--verbose", "also print the log file's lines (service and game messages) on stderr"},
        {"--data-dir DIR",
         "the player's data folder: settings store, log file, analytics files (default\n"
         "$XDG_DATA_HOME/pocket-puzzles, else ~/.local/share/pocket-puzzles)"},
        {"--lang CODE",
         "show and store this language: en pt ja th ru ms vi ar tr fil zh-CN de id es fr\n"
         "zh-TW ko pt-BR es-MX (or a column name: En PT JP Thai Ru My Vi Ar Tr Phi CN De\n"
         "IDN Es Fr TW Kr Br MX)"},
        {"--country CC", "the device country (two letters, like JP); at first start it picks the language"},
        {"--assets DIR", "the content folder (default: found next to the program, or in ../share/pocket-puzzles)"},
        {"--seed N", "the random seed, 0 to 4294967295 (default: from the clock)"},
        {"--stats",
         "print frame statistics (CPU ms p50/p99/max, frames over 16.7 ms, heap allocations per\n"
         "frame, overall and per scene) when the game ends"},
        {"--record FILE", "window: also write the session to FILE as a driver script that replays it"},
        {"--headless", "no window: run the headless driver (needs --script)"},
        {"--script FILE", "the driver's script: one JSON command a line; one JSON event a line on stdout"},
    };
    std::string out =
        "usage: puzzle [options]                      the game in a window\n"
        "       puzzle --headless --script FILE [options]   the same game without a window\n\noptions:\n";
    for (const Row& row : rows) {
      std::string about = row.about;
      for (std::size_t at = 0; (at = about.find('\n', at)) != std::string::npos; at += 26)
        about.insert(at + 1, 25, ' ');
      char line[64];
      std::snprintf(line, sizeof line, "  %-22s ", row.option);
      out += line + about + "\n";
    }
    out +=
        "\nheadless driver commands (positions in design pixels of the 720 x 1334 frame):\n"
        "  {\"wait\": s} {\"frames\": n} {\"tap\": [x, y]} {\"drag\": [[x, y], ...], \"seconds\": s}\n"
        "  {\"tap_object\": \"path\"} {\"click\": \"path/of/button\"} {\"key\": \"Escape\"}\n"
        "  {\"dump\": \"path\"} {\"prefs\": \"key\"} {\"set_prefs\": {...}} {\"load_scene\": index}\n"
        "  {\"clock\": \"yyyy-MM-dd HH:mm:ss\"} {\"advance_clock\": s} {\"background\": s}\n"
        "  {\"ads\": {...}} {\"online\": bool} {\"screenshot\": \"file.png\"} {\"event_file\": \"analytics\"}\n"
        "  {\"restart\": true} {\"stats\": true} {\"stats\": \"reset\"}\n"
        "example:  echo '{\"wait\": 1}' > s.jsonl && puzzle --headless --script s.jsonl\n"
        "\nkeys in the window: Esc back (asks before quitting on the start page), F11 or Alt+Enter fullscreen\n";
    return out;
  }();
  return text.c_str();
}

const char* VersionText() {
  return "puzzle " PUZZLE_VERSION;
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
    } else if (arg == "--stats") {
      out.stats = true;
    } else if (arg == "--help" || arg == "-h") {
      out.help = true;
    } else if (arg == "--version") {
      out.version = true;
    } else if (arg == "--verbose") {
      out.verbose = true;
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
