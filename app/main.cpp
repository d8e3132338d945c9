// The `puzzle` executable: the window on the first scene of the build list, or, with --headless --script, the
// headless driver. Boot order: seed, content root, touch wiring, first scene; the settings store opens once per
// run and survives a scripted restart.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include <SDL.h>

#include "platform/assets/assets.h"
#include "platform/backend/frame_runner.h"
#include "platform/input/pointer_router.h"
#include "platform/platform.h"
#include "platform/store/sqlite_prefs_backend.h"
#include "platform/store/user_data_dir.h"
#include "app/driver.h"
#include "app/language_choice.h"
#include "app/media_commands.h"
#include "app/options.h"
#include "app/play_events.h"
#include "app/service_wiring.h"
#include "app/text_language.h"

namespace {

// When the process entered main, for the start-up benchmark's in-process figure.
const auto kMainEntered = std::chrono::steady_clock::now();

// Everything a new process of the app does before its first frame, except opening the store.
void BootProcess(const app::Options& options) {
  platform::Random::InitState(options.seed.value_or(static_cast<uint32_t>(SDL_GetTicks64())));
  app::StartLocalServices(options, platform::UserDataDir(options.dataDir));
  // A touch that no UI element takes goes to the world object whose collider is under it.
  platform::PointerRouter::SetWorldHitTest([](platform::Vec2 world) -> platform::Object* {
    platform::Collider2D* hit = platform::Physics2D::OverlapPoint(world);
    return hit ? hit->GetObject() : nullptr;
  });
  platform::Assets::SetRoot(options.assets.empty() ? platform::Assets::DefaultRoot()
                                                   : std::filesystem::path(options.assets));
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
  return opened.notice;
}

int RunHeadless(const app::Options& options) {
  std::ifstream script(options.script);
  if (!script) {
    std::fprintf(stderr, "puzzle: cannot read the script %s\n", options.script.c_str());
    return 2;
  }
  platform::Debug::SetEcho(false);  // errors become event lines
  auto runner = platform::FrameRunner::Headless();
  app::Driver::Hooks hooks;
  hooks.stepFrames = [&](int n) { runner->StepFrames(n); };
  hooks.stepSeconds = [&](double s) { runner->StepSeconds(s); };
  hooks.restart = [&] {
    const platform::DateTime now = platform::Clock::Now();  // the wall clock goes on across a restart
    platform::ProcessState::Reset();
    platform::Clock::Set(now);
    StepClockWithFrames();
    app::EchoPlayEvents();
    BootProcess(options);
    runner->StepFrames(1);
  };
  app::Driver driver(std::cout, hooks);
  app::AddMediaCommands(driver, *runner);
  app::AddServiceCommands(driver);
  std::string notice = OpenStore(options);
  if (!notice.empty()) driver.Print("notice", {{"message", notice}});
  StepClockWithFrames();
  app::EchoPlayEvents();
  BootProcess(options);
  runner->StepFrames(1);  // the first scene loads at the end of the first frame
  nlohmann::ordered_json started = {{"scene", platform::SceneManager::GetActiveScene().Name()}};
  // Opt-in, so that a recorded session's output stays the same from run to run.
  if (std::getenv("PUZZLE_BOOT_TIMING"))
    started["boot_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kMainEntered).count();
  driver.Print("started", started);
  driver.Run(script);
  runner.reset();
  platform::Prefs::Save();
  return 0;
}

int RunWindow(const app::Options& options) {
  std::string error;
  auto runner = platform::FrameRunner::OpenWindow({}, error);
  if (!runner) {
    std::fprintf(stderr, "puzzle: cannot open a window: %s\n", error.c_str());
    return 1;
  }
  platform::Audio::UseSdl();
  std::string notice = OpenStore(options);
  if (!notice.empty()) std::fprintf(stderr, "puzzle: %s\n", notice.c_str());
  BootProcess(options);
  runner->Run();
  platform::Prefs::Save();
  platform::Audio::UseHeadless();  // closes the mixer before the window layer shuts SDL down
  runner.reset();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  app::Options options;
  std::string error;
  if (!app::ParseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "puzzle: %s\n%s", error.c_str(), app::UsageText());
    return 2;
  }
  if (options.help) {
    std::fputs(app::UsageText(), stdout);
    return 0;
  }
  return options.headless ? RunHeadless(options) : RunWindow(options);
}
