#pragma once
// The actions that the desktop extras add: zoom, paste a picture and the hex copies.
// They come after the window's designed actions; the Edit menu lists three of them
// below its designed items, and the zoom actions work by their shortcuts alone.

#include <span>

#include "window/command.h"
#include "window/form_design.h"

struct DesktopActionSpec {
    const char* name;
    ActionMember member;
    const char* caption;
    const char* shortcuts; // ';'-separated, in QKeySequence's portable text
    Command execute;
    const char* menuItem; // the Edit menu item's name; null for none
};

std::span<const DesktopActionSpec> desktopActions();
