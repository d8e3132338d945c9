/*
 * Forks and execs a command with its stdout on a pipe and gathers the JSON objects it prints. One
 * loop in the parent serves the pipe, the timed signal and the deadline; the child is reaped once
 * that loop has ended. The remaining helpers turn the wait status and the events into answers for
 * the drills.
 */
#include "tools/app-drills/drill_process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <linux/capability.h>

namespace drills {
namespace {

// Dropping from the bounding set takes hold at the next execv, when root's capabilities are worked
// out anew. It cannot be undone, so call this only in a forked child.
bool DropFileModeOverride() {
  if (geteuid() != 0) return true;
  return prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) == 0 &&
         prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) == 0;
}

// Takes whole lines only: with {"a":1}, a newline and {"b" pending, one event is added and {"b"
// waits for the next read. A line that does not parse gives a discarded value, which is_object
// rejects.
void ParseLines(std::string& pending, std::vector<nlohmann::json>& events) {
  std::size_t start = 0;
  for (std::size_t nl; (nl = pending.find('\n', start)) != std::string::npos; start = nl + 1) {
    auto line = nlohmann::json::parse(pending.begin() + static_cast<std::ptrdiff_t>(start),
                                      pending.begin() + static_cast<std::ptrdiff_t>(nl), nullptr, false);
    if (line.is_object()) events.push_back(std::move(line));
  }
  pending.erase(0, start);
}

}  // namespace

bool CanHonourFileModes() {
  if (geteuid() != 0) return true;
  const pid_t pid = fork();
  if (pid == 0) _exit(DropFileModeOverride() ? 0 : 1);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

ChildRun RunChild(const ChildSpec& spec, std::optional<std::chrono::microseconds> after, int signal,
                  std::chrono::seconds deadline) {
  ChildRun run;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    run.failure = std::string("pipe2: ") + std::strerror(errno);
    return run;
  }
  std::vector<char*> argv;
  for (const auto& a : spec.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    if (spec.fileSizeLimit) {
      // An ignored signal stays ignored across execv.
      std::signal(SIGXFSZ, SIG_IGN);
      rlimit limit{static_cast<rlim_t>(*spec.fileSizeLimit), static_cast<rlim_t>(*spec.fileSizeLimit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (spec.honourFileModes && !DropFileModeOverride()) _exit(125);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // While the parent held a write end, read would never report end of file.
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    run.failure = std::string("fork: ") + std::strerror(errno);
    return run;
  }
  std::string pending;
  bool open = true;
  while (open) {
    const auto now = std::chrono::steady_clock::now();
    if (now - start > deadline) {
      run.hung = true;
      kill(pid, SIGKILL);
      break;
    }
    int timeoutMs = 50;
    if (after && !run.signalled) {
      const auto due = start + *after;
      if (now >= due) {
        // The child is not reaped before the waitpid below, so its pid cannot have passed to
        // another process.
        kill(pid, signal);
        run.signalled = true;
      } else {
        timeoutMs = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count());
        // Less than a millisecond rounds down to 0 and would make poll spin: with 2.7 ms to go,
        // poll waits 2 ms, the rest is slept here and the next pass signals.
        if (timeoutMs == 0) {
          std::this_thread::sleep_until(due);
          continue;
        }
      }
    }
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) continue;
    char buf[65536];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n > 0) {
      pending.append(buf, static_cast<std::size_t>(n));
      ParseLines(pending, run.events);
    } else if (n == 0 || errno != EINTR) {
      open = false;
    }
  }
  close(fds[0]);
  waitpid(pid, &run.status, 0);
  return run;
}

std::string DescribeStatus(int status) {
  if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

// Events must be objects, as value() throws on other types. The result points into events, so it
// holds only while that vector is unchanged.
const nlohmann::json* FindEvent(const std::vector<nlohmann::json>& events, const std::string& kind,
                                const std::string& fragment) {
  for (const auto& e : events)
    if (e.value("event", "") == kind && (fragment.empty() || e.dump().find(fragment) != std::string::npos)) return &e;
  return nullptr;
}

int CountEvents(const std::vector<nlohmann::json>& events, const std::string& kind, const std::string& fragment) {
  int n = 0;
  for (const auto& e : events)
    if (e.value("event", "") == kind && (fragment.empty() || e.dump().find(fragment) != std::string::npos)) ++n;
  return n;
}

}  // namespace drills
