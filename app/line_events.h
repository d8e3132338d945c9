// What the headless driver reports of the line game, as a person watching the board would follow it: the level
// that came up with its figures, each line drawn (and whether its destination takes the figure) or erased, the
// walks starting, each arrival, a meeting or a hazard ending the level, and the outcome page. It only watches.
#pragma once

namespace app {

// Starts the reports for this process; a new process (a scripted restart) calls it again.
void EchoLineEvents();

}  // namespace app
