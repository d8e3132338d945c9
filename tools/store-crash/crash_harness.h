// The kill-and-check loop of the settings store's crash test, shared by tools/store-crash (10,000 runs) and
// tests/platform/store_crash_test.cpp (a hundred). The child writes an increasing counter through Prefs on the
// SQLite store and reports each value whose write returned on a pipe; the parent kills it with SIGKILL at a random
// moment, then checks that the store passes PRAGMA integrity_check, opens without a notice and holds the last
// reported value or the one after it (whose write may have committed just before the kill). POSIX only.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <random>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <spawn.h>
#include <sqlite3.h>

#include "platform/store/prefs.h"
#include "platform/store/sqlite_prefs_backend.h"

extern char** environ;

namespace store_crash {

inline constexpr const char* kCounterKey = "crash.counter";
inline constexpr const char* kBlobKey = "crash.blob";
// The child's report pipe, as it sees it.
inline constexpr int kReportFd = 3;

// The blob written beside the counter: its length varies so writes span several pages and checkpoints come
// often; its text says which counter value it was written with, so a torn value would be seen.
inline std::string BlobFor(std::int32_t counter) {
  std::string text = std::to_string(counter) + ":";
  text.append(static_cast<std::size_t>(counter % 4093) * 3 % 9000, static_cast<char>('a' + counter % 26));
  return text;
}

// The writer. Never returns normally: it writes until it is killed. Returns 2 when the store cannot be opened.
inline int ChildMain(const std::filesystem::path& dir) {
  auto opened = platform::OpenPrefsStore(dir);
  if (!opened.persistent || !opened.notice.empty()) return 2;
  platform::Prefs::UseBackend(opened.backend);
  std::int32_t counter = platform::Prefs::GetInt(kCounterKey, 0);
  for (;;) {
    ++counter;
    if (!platform::Prefs::SetInt(kCounterKey, counter)) return 3;
    // Only now has the write returned: report it. A 4-byte pipe write is atomic, so the parent never sees half.
    if (write(kReportFd, &counter, sizeof counter) != static_cast<ssize_t>(sizeof counter)) return 4;
    if (counter % 4 == 0 && !platform::Prefs::SetString(kBlobKey, BlobFor(counter))) return 5;
  }
}

struct RunResult {
  bool ok = false;
  std::string failure;                       // what went wrong, when !ok
  std::optional<std::int32_t> lastReported;  // the last value the child reported, if any
  std::int32_t stored = 0;                   // what the store held after the kill
  std::int64_t reportedCount = 0;            // values reported in this run
};

// `before` is the counter's value before the run (0 for a new store). The kill comes after `killAfter` from the
// spawn, or, when `afterFirstReport`, that long after the child's first report (so most kills land mid-write).
inline RunResult RunOnce(const std::string& childExe, const std::filesystem::path& dir, std::int32_t before,
                         std::chrono::microseconds killAfter, bool afterFirstReport) {
  RunResult result;
  auto fail = [&](std::string why) {
    result.ok = false;
    result.failure = std::move(why);
    return result;
  };

  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return fail(std::string("pipe2: ") + std::strerror(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], kReportFd);
  std::string dirText = dir.string();
  std::vector<char*> argv = {const_cast<char*>(childExe.c_str()), const_cast<char*>("--child"), dirText.data(),
                             nullptr};
  pid_t pid = -1;
  const int spawnError = posix_spawn(&pid, childExe.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawnError != 0) {
    close(fds[0]);
    return fail("posix_spawn " + childExe + ": " + std::strerror(spawnError));
  }

  std::vector<char> bytes;
  auto readAvailable = [&](int timeoutMs) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return false;
    char buf[4096];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) return false;
    bytes.insert(bytes.end(), buf, buf + n);
    return true;
  };
  if (afterFirstReport) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (bytes.size() < sizeof(std::int32_t) && std::chrono::steady_clock::now() < deadline) {
      if (!readAvailable(100)) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
          close(fds[0]);
          return fail("the child ended by itself before writing (status " + std::to_string(status) + ")");
        }
      }
    }
  }
  std::this_thread::sleep_for(killAfter);
  int status = 0;
  if (waitpid(pid, &status, WNOHANG) == pid) {
    close(fds[0]);
    return fail("the child ended by itself (status " + std::to_string(status) + ")");
  }
  kill(pid, SIGKILL);
  // The write end closes with the child: read everything it reported, up to end of file.
  for (;;) {
    char buf[65536];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n > 0) {
      bytes.insert(bytes.end(), buf, buf + n);
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(fds[0]);
  waitpid(pid, &status, 0);
  if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
    return fail("the child did not die of SIGKILL (status " + std::to_string(status) + ")");
  }
  result.reportedCount = static_cast<std::int64_t>(bytes.size() / sizeof(std::int32_t));
  if (result.reportedCount > 0) {
    std::int32_t last = 0;
    std::memcpy(&last, bytes.data() + (result.reportedCount - 1) * sizeof last, sizeof last);
    result.lastReported = last;
  }

  // 1. The file as SQLite sees it, before our own open code touches it.
  const std::filesystem::path file = dir / platform::kPrefsFileName;
  if (std::filesystem::exists(file)) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      std::string why = "cannot open " + file.string() + ": " + sqlite3_errmsg(db);
      sqlite3_close(db);
      return fail(why);
    }
    sqlite3_stmt* check = nullptr;
    std::string verdict = "(no answer)";
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW) {
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    } else {
      verdict = sqlite3_errmsg(db);
    }
    sqlite3_finalize(check);
    sqlite3_close(db);
    if (verdict != "ok") return fail("PRAGMA integrity_check: " + verdict);
  }

  // 2. The store as the game opens it: no notice, and the counter where the reports say it must be.
  auto opened = platform::OpenPrefsStore(dir);
  if (!opened.persistent || !opened.notice.empty()) return fail("the store did not open cleanly: " + opened.notice);
  std::optional<platform::PrefValue> value;
  std::optional<platform::PrefValue> blob;
  std::string error;
  if (!opened.backend->Read(kCounterKey, value, error) || !opened.backend->Read(kBlobKey, blob, error)) {
    return fail("read failed: " + error);
  }
  if (value && !std::holds_alternative<std::int32_t>(*value)) return fail("the counter is not an integer");
  result.stored = value ? std::get<std::int32_t>(*value) : 0;
  const std::int32_t expected = result.lastReported.value_or(before);
  if (result.stored != expected && result.stored != expected + 1) {
    return fail(
        "stored " + std::to_string(result.stored) + ", but the last reported write was " +
        (result.lastReported ? std::to_string(*result.lastReported) : "none (before: " + std::to_string(before) + ")"));
  }
  if (blob) {
    const auto* text = std::get_if<std::string>(&*blob);
    const std::int32_t blobCounter = text != nullptr ? std::atoi(text->c_str()) : -1;
    // It is written after its counter value, so it never runs ahead; it may lag (a kill between the two writes).
    if (text == nullptr || *text != BlobFor(blobCounter) || blobCounter > result.stored || blobCounter % 4 != 0) {
      return fail("the blob (" +
                  (text != nullptr ? text->substr(0, 24) + ", " + std::to_string(text->size()) + " bytes"
                                   : std::string("not a string")) +
                  ") is damaged or out of step with the counter " + std::to_string(result.stored));
    }
  }
  result.ok = true;
  return result;
}

// Chooses a random kill moment: a quarter of the runs are killed while the child starts and opens the store, the
// rest at a random point of its write loop.
struct KillPlan {
  std::chrono::microseconds delay;
  bool afterFirstReport;
};
inline KillPlan RandomKill(std::mt19937& rng) {
  if (std::uniform_int_distribution<int>(0, 3)(rng) == 0) {
    return {std::chrono::microseconds(std::uniform_int_distribution<int>(0, 6000)(rng)), false};
  }
  return {std::chrono::microseconds(std::uniform_int_distribution<int>(0, 12000)(rng)), true};
}

}  // namespace store_crash
