// Runs the real app as a child for the drills: stdout read line by line, stderr dropped, an optional signal at a
// chosen moment, a deadline after which the child counts as hung, and the limits a drill puts on it (a file size
// limit for a full disk; root's permission override dropped, so a read-only file is read-only). POSIX only.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace drills {

struct ChildSpec {
  std::vector<std::string> argv;
  // RLIMIT_FSIZE for the child (SIGXFSZ ignored, so a write past it fails with EFBIG as on a full disk).
  std::optional<long long> fileSizeLimit;
  // Root ignores file modes; drop that, so chmod means to the child what it means to a player.
  bool honourFileModes = false;
};

struct ChildRun {
  std::vector<nlohmann::json> events;  // stdout lines that parsed as JSON objects
  int status = 0;                      // waitpid status
  bool hung = false;                   // still running at the deadline (then killed)
  bool signalled = false;              // the drill's signal was sent
  std::string failure;                 // could not start it
};

// Runs `spec` to its end; sends `signal` `after` from the start when given.
ChildRun RunChild(const ChildSpec& spec, std::optional<std::chrono::microseconds> after, int signal,
                  std::chrono::seconds deadline);

// True when this process can make a child honour file modes (not root, or root allowed to drop the override).
bool CanHonourFileModes();

// "exit N" / "signal N" for messages.
std::string DescribeStatus(int status);

// The first event of `kind` whose fields hold `fragment` (in its dump); nullptr when none.
const nlohmann::json* FindEvent(const std::vector<nlohmann::json>& events, const std::string& kind,
                                const std::string& fragment = "");
int CountEvents(const std::vector<nlohmann::json>& events, const std::string& kind, const std::string& fragment = "");

}  // namespace drills
