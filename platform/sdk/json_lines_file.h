// An append-only file of JSON lines in the user data folder (analytics.jsonl, attribution.jsonl): one object a
// line, {"time", "kind", "name", "params"}, stamped by the wall clock, secrets redacted. Each line is appended
// whole or not at all (a write the disk cuts short is taken back), so earlier lines are never lost and never
// merge; a line that cannot be written is kept and written before the next one. Without a folder, lines are kept in
// memory only. Main thread only.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/sdk/signal.h"
#include "platform/sdk/string_pairs.h"

namespace platform::sdk {

class JsonLinesFile {
 public:
  // `file` empty: nothing is written to disk (one warning when the first line comes).
  explicit JsonLinesFile(std::filesystem::path file);

  // Appends one line. Returns false (with one logged error naming the file) when it could not be written yet.
  bool Append(const std::string& kind, const std::string& name, const nlohmann::ordered_json& params);
  // The same with text parameters ({"params": {key: value, ...}}), written without building a JSON object: an
  // analytics event costs no allocation once the buffers have grown.
  bool AppendPairs(std::string_view kind, std::string_view name, const StringPairs& params);
  const std::filesystem::path& File() const { return _file; }
  // Every line appended in this run, as written.
  std::vector<nlohmann::ordered_json> Lines() const;
  // Every whole line of `file`, in order; a line that is not a JSON object (cut by a crash) is skipped with a
  // warning naming the file and the line, and counted in `skipped`.
  static std::vector<nlohmann::json> Read(const std::filesystem::path& file, int* skipped = nullptr);
  // Raised after each line, with the line's JSON text (an object, no newline; the headless driver echoes them).
  Signal<std::string_view> Written;

 private:
  bool AppendLine(std::string_view text);
  bool Flush();

  std::filesystem::path _file;
  std::string _written;    // every line of this run, each ending in a newline
  std::string _unwritten;  // lines waiting for the disk, each ending in a newline
  std::string _line;       // the line being built
  int _emitting = 0;       // depth of Written notifications under way
  bool _warnedNoFile = false;
  bool _failing = false;
};

}  // namespace platform::sdk
