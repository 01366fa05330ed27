#pragma once
// Which way the grabber reads the screen.

#include <memory>
#include <string_view>

#include "base/result.h"
#include "screen/screen_reader.h"

// On Qt's Wayland platform, and anywhere inside a Wayland session (WAYLAND_DISPLAY set:
// an X server there is XWayland, whose root window does not show the desktop): the
// desktop portal. Otherwise the X server named by DISPLAY; with none, the reason why
// the screen cannot be read.
hexopal::Result<std::unique_ptr<ScreenReader>> openScreen(std::string_view platformName);
