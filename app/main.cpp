// The `puzzle` executable: the window on the first scene of the build list, or, with --headless --script, the
// headless driver. Boot order: seed, content root, touch wiring, first scene; the settings store opens once per
// run and survives a scripted restart.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>

#include <SDL.h>

#include "platform/assets/assets.h"
#include "platform/backend/frame_runner.h"
#include "platform/core/log_file.h"
#include "platform/input/pointer_router.h"
#include "platform/platform.h"
#include "platform/store/sqlite_prefs_backend.h"
#include "platform/store/user_data_dir.h"
#include "platform/text/text_rasterizer.h"
#include "app/driver.h"
#include "app/frame_report.h"
#include "app/language_choice.h"
#include "app/media_commands.h"
#include "app/options.h"
#include "app/play_events.h"
#include "app/recorder.h"
#include "app/service_wiring.h"
#include "app/shell_commands.h"
#include "app/stop_signal.h"
#include "app/store_notices.h"
#include "app/text_language.h"
#include "app/window_shell.h"

namespace {

// When the process entered main, for the start-up benchmark's in-process figure.
const auto kMainEntered = std::chrono::steady_clock::now();

// Everything a new process of the app does before its first frame, except opening the store.
void BootProcess(const app::Options& options) {
  platform::Random::InitState(options.seed.value_or(static_cast<uint32_t>(SDL_GetTicks64())));
  // The content root first: the local services read their settings (Settings/sdk.json) from it.
  platform::Assets::SetRoot(options.assets.empty() ? platform::Assets::DefaultRoot()
                                                   : std::filesystem::path(options.assets));
  app::StartLocalServices(options, platform::UserDataDir(options.dataDir));
  // The fonts found on one start are reused on the next while the font setup on disk is unchanged.
  platform::TextRasterizer::SetFontChoiceFile(platform::UserDataDir(options.dataDir) / "fonts.choice");
  app::WatchStore();
  // A touch that no UI element takes goes to the world object whose collider is under it.
  platform::PointerRouter::SetWorldHitTest([](platform::Vec2 world) -> platform::Object* {
    platform::Collider2D* hit = platform::Physics2D::OverlapPoint(world);
    return hit ? hit->GetObject() : nullptr;
  });
  app::InstallTextLanguageSync();
  app::ApplyLanguageOption(options);
  if (platform::SceneManager::SceneCount() == 0) {
    platform::Debug::LogError("the build list Scenes/build.json under " + platform::Assets::Root().string() +
                              " has no scene");
    return;
  }
  platform::SceneManager::LoadScene(0);
}

// Headless runs keep the wall clock in step with the frames, so waits move dates forward as they would in play
// and a script replays the same way every time.
void StepClockWithFrames() {
  if (!platform::Clock::IsSet()) platform::Clock::Set(platform::Clock::Now());
  platform::Engine::AddSystem(platform::FramePhase::Input,
                              [] { platform::Clock::Advance(platform::Time::unscaledDeltaTime); });
}

std::string OpenStore(const app::Options& options) {
  auto opened = platform::OpenPrefsStore(platform::UserDataDir(options.dataDir));
  platform::Prefs::UseBackend(opened.backend);
  app::QueueStoreOpenNotice(opened);
  return opened.notice;
}

int RunHeadless(app::Options options) {
  std::error_code ec;
  if (std::filesystem::is_directory(options.script, ec)) {
    std::fprintf(stderr, "puzzle: the script %s is a folder, not a file of JSON lines\n", options.script.c_str());
    return 2;
  }
  std::string openError;
  auto script = app::OpenStoppableInput(options.script, openError);
  if (!script) {
    if (app::StopSignal() != 0) return 128 + app::StopSignal();
    std::fprintf(stderr, "puzzle: cannot read the script %s: %s\n", options.script.c_str(), openError.c_str());
    return 2;
  }
  // A recorded session starts as the window did: its seed, clock, locale and stored settings.
  std::optional<app::SessionStart> session;
  if (std::string error; !app::ReadSessionStart(options.script, session, error)) {
    std::fprintf(stderr, "puzzle: %s\n", error.c_str());
    return 2;
  }
  if (session) session->ApplyToOptions(options);
  platform::Debug::SetEcho(false);  // errors become event lines
  auto runner = platform::FrameRunner::Headless();
  app::Driver::Hooks hooks;
  std::function<void()> watchKeys;  // set once the driver exists
  hooks.stepFrames = [&](int n) { runner->StepFrames(n); };
  // In slices, so a stop signal ends a long wait within a second of game time.
  hooks.stepSeconds = [&](double s) {
    for (double left = s; left > 0 && app::StopSignal() == 0; left -= 1) runner->StepSeconds(std::min(left, 1.0));
  };
  hooks.stopRequested = [] { return app::StopSignal() != 0; };
  hooks.restart = [&] {
    const platform::DateTime now = platform::Clock::Now();  // the wall clock goes on across a restart
    platform::ProcessState::Reset();
    platform::Clock::Set(now);
    StepClockWithFrames();
    app::EchoPlayEvents();
    BootProcess(options);
    watchKeys();
    runner->StepFrames(1);
  };
  app::Driver driver(std::cout, hooks);
  app::AddMediaCommands(driver, *runner);
  app::AddServiceCommands(driver);
  app::AddShellCommands(driver);
  app::AddStatsCommand(driver);
  app::StartFrameStats();
  app::AddReplayCommands(driver, *runner);
  watchKeys = [&driver] { app::WatchDriverBackKey(driver); };
  std::string notice = OpenStore(options);
  if (!notice.empty()) driver.Print("notice", {{"message", notice}});
  if (session) session->ApplyBeforeBoot();
  StepClockWithFrames();
  app::EchoPlayEvents();
  BootProcess(options);
  watchKeys();
  if (session) session->ApplyAfterBoot();
  runner->StepFrames(1);  // the first scene loads at the end of the first frame
  nlohmann::ordered_json started = {{"scene", platform::SceneManager::GetActiveScene().Name()}};
  // Opt-in, so that a recorded session's output stays the same from run to run.
  if (std::getenv("PUZZLE_BOOT_TIMING"))
    started["boot_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kMainEntered).count();
  driver.Print("started", started);
  driver.Run(*script);
  const int stoppedBy = app::StopSignal();
  if (stoppedBy != 0) driver.Print("stopped", {{"signal", stoppedBy}});
  if (options.stats) app::PrintStatsEvent(driver);
  runner.reset();
  platform::Prefs::Save();
  return stoppedBy != 0 ? 128 + stoppedBy : 0;
}

int RunWindow(const app::Options& options) {
  const std::filesystem::path dataDir = platform::UserDataDir(options.dataDir);
  platform::LogFile logFile(dataDir / "puzzle.log", 1 << 20, 2);
  std::string error;
  if (!logFile.Open(error)) std::fprintf(stderr, "puzzle: %s; the log goes to stderr only\n", error.c_str());
  platform::QuietConsole console(logFile, std::cerr, options.verbose || !logFile.IsOpen());
  std::string notice = OpenStore(options);
  if (!notice.empty()) platform::Debug::LogWarning(notice);
  auto runner = app::OpenAppWindow(error);
  if (!runner) {
    std::fprintf(stderr, "puzzle: %s\n", error.c_str());
    return 1;
  }
  platform::Audio::UseSdl();
  // Every window session is recorded, on the driver's frame clock, so that it replays headless.
  auto recording = app::WindowRecording::Open(options, platform::UserDataDir(options.dataDir), *runner);
  if (recording) {
    StepClockWithFrames();
    app::EchoPlayEvents();  // what the replay will be checked against
  }
  BootProcess(options);
  if (recording) recording->Begin();
  app::StartFrameStats();
  app::BackgroundHooks background;
  if (recording) {
    background.leaving = [&recording] { recording->ToBackground(); };
    background.returning = [&recording](double seconds) { recording->FromBackground(seconds); };
  }
  app::RunAppWindow(*runner, background);
  if (options.stats) app::PrintStatsText();
  if (recording) recording->End();
  recording.reset();
  platform::Prefs::Save();
  platform::Audio::UseHeadless();  // closes the mixer before the window layer shuts SDL down
  runner.reset();
  return app::StopSignal() != 0 ? 128 + app::StopSignal() : 0;
}

}  // namespace

int main(int argc, char** argv) {
  // First of all, so a stop request at any moment ends the run through its shutdown (SDL then leaves them be).
  app::InstallStopSignals();
  app::Options options;
  std::string error;
  if (!app::ParseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "puzzle: %s\n%s", error.c_str(), app::UsageText());
    return 2;
  }
  if (options.help) {
    std::fputs(app::UsageText(), stdout);
    std::printf("\nthe content folder this program uses by default: %s\n",
                platform::Assets::DefaultRoot().string().c_str());
    return 0;
  }
  if (options.version) {
    std::puts(app::VersionText());
    return 0;
  }
  return options.headless ? RunHeadless(options) : RunWindow(options);
}
