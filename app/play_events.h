// What the headless driver reports of play beyond the engine's own events: each scene that loads, and the chase
// board's turn as a person watching it would follow it (the level that came up, the nodes lit for a move or a
// barrier, each figure's move, the steps left and each turn's end). It only watches; nothing here changes the game.
#pragma once

namespace app {

// Starts the reports for this process; a new process (a scripted restart) calls it again.
void EchoPlayEvents();

}  // namespace app
