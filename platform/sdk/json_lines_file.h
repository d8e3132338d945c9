// An append-only file of JSON lines in the user data folder (analytics.jsonl, attribution.jsonl): one object a
// line, {"time", "kind", "name", "params"}, stamped by the wall clock, secrets redacted. Each line is appended
// whole or not at all (a write the disk cuts short is taken back), so earlier lines are never lost and never
// merge; a line that cannot be written is kept and written before the next one. Without a folder, lines are kept in
// memory only. Main thread only.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/sdk/signal.h"

namespace platform::sdk {

class JsonLinesFile {
 public:
  // `file` empty: nothing is written to disk (one warning when the first line comes).
  explicit JsonLinesFile(std::filesystem::path file) : _file(std::move(file)) {}

  // Appends one line. Returns false (with one logged error naming the file) when it could not be written yet.
  bool Append(const std::string& kind, const std::string& name, const nlohmann::ordered_json& params);
  const std::filesystem::path& File() const { return _file; }
  // Every line appended in this run, as written.
  const std::vector<nlohmann::ordered_json>& Lines() const { return _lines; }
  // Every whole line of `file`, in order; a line that is not a JSON object (cut by a crash) is skipped with a
  // warning naming the file and the line, and counted in `skipped`.
  static std::vector<nlohmann::json> Read(const std::filesystem::path& file, int* skipped = nullptr);
  // Raised after each line, with the line (the headless driver echoes them).
  Signal<const nlohmann::ordered_json&> Written;

 private:
  bool Flush();

  std::filesystem::path _file;
  std::vector<nlohmann::ordered_json> _lines;
  std::vector<std::string> _unwritten;  // serialised lines waiting for the disk
  bool _warnedNoFile = false;
  bool _failing = false;
};

}  // namespace platform::sdk
