// The `puzzle` executable. For now it runs the engine headless for a few frames; the window and the driver
// arrive with the media layer.
#include <cstdio>

#include "platform/platform.h"

int main() {
  platform::Engine::StepFrames(1);
  std::printf("puzzle: engine core ready\n");
  return 0;
}
