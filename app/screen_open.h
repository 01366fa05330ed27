#pragma once
// Which way the grabber reads the screen.

#include <memory>
#include <string_view>

#include "result.h"
#include "screen_reader.h"

// On Qt's Wayland platform, and where the X server is XWayland or missing inside a
// Wayland session: the desktop portal. Otherwise the X server named by DISPLAY; with
// neither, the reason why the screen cannot be read.
hexopal::Result<std::unique_ptr<ScreenReader>> openScreen(std::string_view platformName);
