// The app's frame statistics: the heap counter it installs, the driver's `stats` command, and the summary a run
// prints when it ends with --stats (the figures themselves are platform::FrameStats).
#pragma once

#include <cstddef>

namespace app {

class Driver;

// Heap allocations the process has made so far (counted by the app's operator new).
std::size_t HeapAllocations();

// With PUZZLE_HEAP_TRACE set, writes the call stacks of the allocations of quiet frames to standard error.
void StartHeapTraceIfAsked();

// Installs the heap counter and starts recording frames.
void StartFrameStats();

// {"stats": true} prints the figures so far as a "stats" event; {"stats": "reset"} starts them afresh, so a
// script can measure from a point of its choosing (after a warm-up, say).
void AddStatsCommand(Driver& driver);

// The summary at the end of a run: a "stats" event for the driver, a few lines on standard output for a window.
void PrintStatsEvent(Driver& driver);
void PrintStatsText();

}  // namespace app
