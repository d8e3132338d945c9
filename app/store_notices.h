// What the player is told about the settings store, on screen: a damaged store moved aside, a store that could
// not be opened at all, writes that fail during play (progress cannot be saved), values found damaged. Each is
// a dialog with plain words, shown once per run, in the player's language. Also retries failed writes while
// the app runs, so progress reaches the disk as soon as the disk takes it again.
#pragma once

#include "platform/store/sqlite_prefs_backend.h"

namespace app {

// Queues the notice of how the store opened (nothing when it opened as it was). Call once per run, after the
// store is in use and before the first frame.
void QueueStoreOpenNotice(const platform::PrefsStoreOpenResult& opened);
// Hooks the store's problems and the retry into this process (again after each simulated restart). The queued
// notices are shown from the next frame on, one dialog at a time, above every page.
void WatchStore();

}  // namespace app
