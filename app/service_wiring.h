// The local outside services in the app: started at every boot with the player's data folder and the command
// line's locale, their answers echoed as driver events, and the driver's {"ads": {...}} and {"online": bool}.
#pragma once

#include <filesystem>

#include "app/driver.h"
#include "app/options.h"

namespace app {

// Uses the local services for this process (a new process after a restart calls it again).
void StartLocalServices(const Options& options, const std::filesystem::path& dataDir);
// Adds the commands that script the local services and read back their event files.
void AddServiceCommands(Driver& driver);

}  // namespace app
