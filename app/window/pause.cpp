#include "window/pause.h"

#include <thread>
#include <utility>

namespace {
PauseFunction& currentPause()
{
    static PauseFunction pause;
    return pause;
}
} // namespace

void pauseFor(std::chrono::milliseconds duration)
{
    if (const PauseFunction& pause = currentPause())
        pause(duration);
    else
        std::this_thread::sleep_for(duration);
}

PauseFunction setPauseFunction(PauseFunction pause) { return std::exchange(currentPause(), std::move(pause)); }
