// store_crash: the settings store's crash test as a command.
//   store_crash [COUNT [DIR]]   kill a writing child COUNT times (default 10000) on the store in DIR (default: a new
//                               temporary folder, removed at the end) and print a summary; exit 1 on any failure.
//   store_crash --child DIR     the writer (see crash_harness.h).
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <random>
#include <stdlib.h>
#include <string>
#include <system_error>

#include "platform/core/debug.h"
#include "crash_harness.h"

namespace {

int Run(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--child") return store_crash::ChildMain(argv[2]);

  const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 10000;
  if (count <= 0) {
    std::fprintf(stderr, "usage: store_crash [COUNT [DIR]] | store_crash --child DIR\n");
    return 2;
  }
  std::filesystem::path dir;
  bool removeDir = false;
  if (argc > 2) {
    dir = argv[2];
    std::filesystem::create_directories(dir);
  } else {
    std::string pattern = (std::filesystem::temp_directory_path() / "store-crash.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      return 2;
    }
    dir = pattern;
    removeDir = true;
  }
  std::error_code ec;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  if (ec) {
    std::fprintf(stderr, "store_crash: cannot find its own executable: %s\n", ec.message().c_str());
    return 2;
  }

  const unsigned seed = std::random_device{}();
  std::mt19937 rng(seed);
  std::printf("store_crash: %ld runs on %s (seed %u)\n", count, dir.c_str(), seed);
  std::fflush(stdout);
  platform::Debug::SetEcho(false);  // the checks open the store after each kill; their log lines are not news

  long runs = 0;
  long failures = 0;
  long checked = 0;
  long killsBeforeFirstReport = 0;
  long long reported = 0;
  std::int32_t before = 0;
  const auto start = std::chrono::steady_clock::now();
  for (long run = 1; run <= count; ++run) {
    const auto plan = store_crash::RandomKill(rng);
    const auto result = store_crash::RunOnce(self, dir, before, plan.delay, plan.afterFirstReport);
    ++runs;
    if (result.ok) ++checked;
    if (!result.ok) {
      ++failures;
      std::printf("run %ld: FAILED: %s\n", run, result.failure.c_str());
      if (result.failure.find("stored") == std::string::npos) break;  // the harness itself broke: stop
    }
    if (!result.lastReported) ++killsBeforeFirstReport;
    reported += result.reportedCount;
    before = result.stored;
    if (run % 1000 == 0) {
      std::printf("  %ld runs, %ld failures, counter at %d\n", run, failures, before);
      std::fflush(stdout);
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "store_crash summary: runs %ld, failures %ld, values checked %ld (kills before any report: %ld), writes "
      "reported %lld, final counter %d, %.1f s\n",
      runs, failures, checked, killsBeforeFirstReport, reported, before, seconds);
  if (removeDir) std::filesystem::remove_all(dir, ec);
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "store_crash: %s\n", e.what());
    return 2;
  } catch (...) {
    std::fprintf(stderr, "store_crash: unknown exception\n");
    return 2;
  }
}
