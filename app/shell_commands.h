// The driver's {"key": NAME} command: the keys of the desktop shell, through the same code as the window's.
#pragma once

#include "app/driver.h"

namespace app {

// "Escape" (or "Back") goes back as in the window (an event "back" says what it did; a confirmed quit prints
// "quit" and ends the script). "F11" is accepted and reported, as the headless display has no fullscreen.
void AddShellCommands(Driver& driver);
// Esc seen by the frames (a replayed session's key lines) goes back as the "key" command does. Once per process.
void WatchDriverBackKey(Driver& driver);

}  // namespace app
