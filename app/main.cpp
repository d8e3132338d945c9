// The `puzzle` executable: the window on the first scene of the build list, or, with --headless --script, the
// headless driver. Boot order: seed, content root, settings store, first scene.
#include <cstdio>
#include <fstream>
#include <iostream>

#include <SDL.h>

#include "platform/assets/assets.h"
#include "platform/platform.h"
#include "platform/store/sqlite_prefs_backend.h"
#include "platform/store/user_data_dir.h"
#include "app/driver.h"
#include "app/options.h"

namespace {

// Everything a new process of the app does before its first frame, except opening the store (a restart keeps it).
void BootProcess(const app::Options& options) {
  platform::Random::InitState(options.seed.value_or(static_cast<uint32_t>(SDL_GetTicks64())));
  platform::Assets::SetRoot(options.assets.empty() ? platform::Assets::DefaultRoot()
                                                   : std::filesystem::path(options.assets));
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
  app::Driver driver(std::cout, [&] {
    const platform::DateTime now = platform::Clock::Now();  // the wall clock goes on across a restart
    platform::ProcessState::Reset();
    platform::Clock::Set(now);
    StepClockWithFrames();
    BootProcess(options);
    platform::Engine::StepFrames(1);
  });
  std::string notice = OpenStore(options);
  if (!notice.empty()) driver.Print("notice", {{"message", notice}});
  StepClockWithFrames();
  BootProcess(options);
  platform::Engine::StepFrames(1);  // the first scene loads at the end of the first frame
  driver.Print("started", {{"scene", platform::SceneManager::GetActiveScene().Name()}});
  driver.Run(script);
  return 0;
}

int RunWindow(const app::Options& options) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "puzzle: cannot start SDL video: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Pocket Puzzles", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 405, 750,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    std::fprintf(stderr, "puzzle: cannot open a window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  std::string notice = OpenStore(options);
  if (!notice.empty()) std::fprintf(stderr, "puzzle: %s\n", notice.c_str());
  BootProcess(options);
  uint64_t last = SDL_GetPerformanceCounter();
  for (bool running = true; running;) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) running = false;
    const uint64_t now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
    last = now;
    platform::Engine::Step(static_cast<float>(dt > 0.1 ? 0.1 : dt));
    SDL_Delay(16);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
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
