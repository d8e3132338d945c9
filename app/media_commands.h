// Driver commands that need the window layer (tap, drag, tap_object, click, screenshot).
#pragma once

#include "app/driver.h"

namespace platform {
class FrameRunner;
}

namespace app {

// Adds the commands to `driver`; both must outlive every command run.
void AddMediaCommands(Driver& driver, platform::FrameRunner& runner);

}  // namespace app
