// SIGTERM and SIGINT as a request to stop: the handler only sets a flag, which the run loops check, so the app
// ends through its normal shutdown (pending writes retried, the store flushed) in whatever state it was.
#pragma once

namespace app {

// Installs the handlers (without SA_RESTART, so a blocking read of the script returns at once).
void InstallStopSignals();
// The signal that asked the app to stop, 0 when none has.
int StopSignal();

}  // namespace app
