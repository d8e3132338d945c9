// Command-line options of `puzzle`. Parsing never exits the process: a bad option gives an error text that names
// it, and main decides what to do.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
  bool headless = false;
  std::string script;                  // --script FILE (headless driver)
  std::optional<uint32_t> seed;        // --seed N
  std::optional<std::string> dataDir;  // --data-dir DIR
  std::string lang;                    // --lang CODE
  std::string country;                 // --country CC
  std::string assets;                  // --assets DIR (content root)
  bool stats = false;                  // --stats: frame statistics when the run ends
  std::string record;                  // --record FILE (window: the session as a driver script)
  bool help = false;
  bool version = false;  // --version
  bool verbose = false;  // --verbose: the log file's lines on stderr too
};

// Parses argv; false with `error` set on an unknown option, a missing value or a malformed number.
bool ParseOptions(int argc, const char* const* argv, Options& out, std::string& error);
// The --help text: every option with its values, and the headless driver's commands.
const char* UsageText();
// "puzzle 1.2.3".
const char* VersionText();

}  // namespace app
