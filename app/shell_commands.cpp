/*
 * Gives the headless driver its keys. The "key" command and the watch on Esc both go through the
 * back-key code with the same QuitScript, and both report what going back did as a "back" event.
 */
#include "app/shell_commands.h"

#include "app/back_key.h"

namespace app {

namespace {

void QuitScript(Driver& driver) {
  driver.Print("quit", {});
  driver.Stop();
}

}  // namespace

// The callbacks keep `driver` by reference, so it must outlive the watch.
void WatchDriverBackKey(Driver& driver) {
  WatchBackKey([&driver] { QuitScript(driver); },
               [&driver](const std::string& did) {
                 driver.Print("back", {{"did", did}});
               });
}

void AddShellCommands(Driver& driver) {
  // An empty result means success; other text is the error.
  driver.AddCommand("key", [&driver](const Driver::Json& c) {
    if (!c["key"].is_string()) return std::string("key: expected a key name (\"Escape\", \"F11\")");
    const std::string key = c["key"].get<std::string>();
    if (key == "Escape" || key == "Back") {
      const std::string did = GoBack([&driver] { QuitScript(driver); });
      driver.Print("back", {{"did", did}});
      return std::string();
    }
    if (key == "F11") {
      driver.Print("fullscreen", {{"did", "nothing (no window)"}});
      return std::string();
    }
    return "key: unknown key \"" + key + "\" (expected \"Escape\", \"Back\" or \"F11\")";
  });
}

}  // namespace app
