// SIGTERM and SIGINT as a request to stop: the handler only sets a flag, which the run loops check, so the app
// ends through its normal shutdown (pending writes retried, the store flushed) in whatever state it was.
#pragma once

#include <istream>
#include <memory>
#include <string>

namespace app {

// Installs the handlers (without SA_RESTART, so a blocking read of the script returns at once).
void InstallStopSignals();
// The signal that asked the app to stop, 0 when none has.
int StopSignal();

// A stream over the file at `path` (a FIFO or a terminal too) whose reads end, as at end of file, once a stop
// signal has come: a blocked read returns at once instead of waiting for input. Null with `error` when it cannot be
// opened.
std::unique_ptr<std::istream> OpenStoppableInput(const std::string& path, std::string& error);

}  // namespace app
