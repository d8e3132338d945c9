// Start-up of the whole app: `puzzle --headless` from exec to its first frame (the "started" event, printed
// after the first scene loaded at the end of frame 1), the whole process's wall time, and its peak memory.
// A plain program that reports its own medians (not Google Benchmark: each sample is a new process).
//   bench_startup [PUZZLE_BINARY] [RUNS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Sample {
  double bootMs = 0;  // main() to the first frame, as the process measured it
  double firstFrameMs = 0;
  double processMs = 0;
  double maxRssMb = 0;
};

bool RunOnce(const std::string& puzzle, const std::string& script, const std::string& dataDir, Sample& out) {
  int pipeFd[2];
  if (pipe(pipeFd) != 0) return false;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    setenv("PUZZLE_BOOT_TIMING", "1", 1);
    dup2(pipeFd[1], STDOUT_FILENO);
    close(pipeFd[0]);
    close(pipeFd[1]);
    execl(puzzle.c_str(), puzzle.c_str(), "--headless", "--script", script.c_str(), "--data-dir", dataDir.c_str(),
          "--seed", "1", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeFd[1]);
  std::string seen;
  char buf[4096];
  bool started = false;
  while (!started) {
    const ssize_t n = read(pipeFd[0], buf, sizeof buf);
    if (n <= 0) break;
    seen.append(buf, static_cast<std::size_t>(n));
    if (seen.find("\"event\":\"started\"") != std::string::npos) {
      started = true;
      out.firstFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
  }
  while (read(pipeFd[0], buf, sizeof buf) > 0) {
  }
  close(pipeFd[0]);
  if (const auto at = seen.find("\"boot_ms\":"); at != std::string::npos)
    out.bootMs = std::atof(seen.c_str() + at + 10);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  out.processMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  out.maxRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return started && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  const std::string puzzle = argc > 1 ? argv[1] : (self.parent_path().parent_path() / "app" / "puzzle").string();
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("bench-startup-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string script = (dir / "empty.jsonl").string();
  std::FILE* f = std::fopen(script.c_str(), "w");
  if (!f) return 1;
  std::fclose(f);

  std::vector<double> boot, first, whole, rss;
  Sample warm;
  if (!RunOnce(puzzle, script, dir.string(), warm)) {
    std::fprintf(stderr, "bench_startup: %s did not start (is it built?)\n", puzzle.c_str());
    return 1;
  }
  for (int i = 0; i < runs; ++i) {
    Sample s;
    if (!RunOnce(puzzle, script, dir.string(), s)) {
      std::fprintf(stderr, "bench_startup: run %d failed\n", i);
      return 1;
    }
    boot.push_back(s.bootMs);
    first.push_back(s.firstFrameMs);
    whole.push_back(s.processMs);
    rss.push_back(s.maxRssMb);
  }
  std::filesystem::remove_all(dir);
  const double bootMs = Median(boot), firstMs = Median(first), wholeMs = Median(whole), rssMb = Median(rss);
  // The peer's recorded medians on this machine: 56 ms from its OS layer's start to the first idle frame (its
  // clock starts after the dynamic loader is done), 86 ms for the whole process, 53 MB.
  std::printf(
      "{\"bench\": \"startup\", \"runs\": %d, \"boot_to_first_frame_ms_median\": %.2f, "
      "\"exec_to_first_frame_ms_median\": %.2f, \"process_wall_ms_median\": %.2f, \"max_rss_mb_median\": %.1f, "
      "\"x_faster_boot_vs_godot_ready\": %.1f, \"x_faster_exec_to_frame_vs_godot_ready\": %.1f, "
      "\"x_faster_process_vs_godot\": %.1f, \"memory_fraction_of_godot\": %.2f}\n",
      runs, bootMs, firstMs, wholeMs, rssMb, 56.3 / bootMs, 56.3 / firstMs, 86.3 / wholeMs, rssMb / 53.2);
  return 0;
}
