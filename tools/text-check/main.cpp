// text_check: checks the shipped texts in every language of the table and exits 1 naming each fault.
//
//   text_check [--assets DIR] [--source DIR] [--no-code]
//
// --assets is the content root (default: the app's own); --source the source tree whose code folders (app, chase,
// line, framework, localisation, services) are scanned for keys passed to GetValueToKey, OpenTips and
// SetTipsText as literals or named constants (default: this build's source tree). Each fault is one line:
//   overflow: key "You Win!", language De, page Prefabs/View/Vok_WinMenu: Card/Title-You Win!: "..." is ...
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/text-check/text_check.h"

int main(int argc, char** argv) {
  text_check::Options options;
  options.assets = PUZZLE_ASSET_DIR;
  options.source = PUZZLE_SOURCE_DIR;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--assets" || arg == "--source") && i + 1 < argc) {
      (arg == "--assets" ? options.assets : options.source) = argv[++i];
    } else if (arg == "--no-code") {
      options.source.clear();
    } else {
      std::fprintf(stderr, "usage: text_check [--assets DIR] [--source DIR] [--no-code]\n(unknown argument '%s')\n",
                   arg.c_str());
      return 2;
    }
  }
  const text_check::Report report = text_check::Check(options);
  for (const text_check::Finding& f : report.findings) std::printf("%s\n", text_check::Describe(f).c_str());
  std::printf(
      "text_check: %d node texts measured, %d keys from the code (%d look-ups with computed keys not "
      "checked), %zu faults\n",
      report.texts, report.codeKeys, report.dynamicCalls, report.findings.size());
  return report.findings.empty() ? 0 : 1;
}
