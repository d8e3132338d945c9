// What Esc (or a device's back key) does, the same in the window and in the headless driver's {"key": "Escape"}:
// the topmost thing on screen goes back one step, as its own button would.
//   1. an open dialog or advert card: its Cancel or Close button;
//   2. the topmost page: its close, back or home button (a page with none, such as the loading page, keeps the
//      key: nothing happens);
//   3. no page open: the scene's own back or home button, else the start page;
//   4. the start page with nothing open: a dialog asks whether to quit; `quit` runs when the player says yes.
#pragma once

#include <functional>
#include <string>

namespace app {

// Goes back one step; returns what it did, for the log and the driver: "clicked PATH", "asked to quit",
// "start page", or "nothing (REASON)".
std::string GoBack(std::function<void()> quit);

// Goes back whenever a frame sees Esc (or a device's back key) go down, and hands what it did to `report`. Keys
// reach the frame through platform::Keyboard, so a window and a replay of its recorded session go back on the same
// frame. Installed once per process (again after a restart).
void WatchBackKey(std::function<void()> quit, std::function<void(const std::string&)> report);

}  // namespace app
