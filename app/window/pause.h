#pragma once
// The fixed pauses on the GUI thread (after a cell's status text, before a screen
// grab). Tests replace the pause so the suite does not sleep.

#include <chrono>
#include <functional>

using PauseFunction = std::function<void(std::chrono::milliseconds)>;

// Blocks the calling thread; handles no events.
void pauseFor(std::chrono::milliseconds duration);

// Replaces the pause; returns the one it replaced. An empty function restores the real sleep.
PauseFunction setPauseFunction(PauseFunction pause);
