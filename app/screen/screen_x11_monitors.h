#pragma once
// The monitors of an X screen as RandR 1.5 lists them: one for each output a user sees,
// or those a user named with xrandr --setmonitor, in the root window's device pixels.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/geometry.h"
#include "base/result.h"
#include "screen/screen_reader.h"

struct xcb_connection_t;

// The name of the one monitor of a screen whose server lists none.
inline constexpr const char* kWholeScreenMonitor = "screen";

class X11Monitors {
public:
    X11Monitors(xcb_connection_t* connection, std::uint32_t root);

    // The monitors now, in the server's order. Where the server has no RandR 1.5 or lists
    // no monitor, the whole root window is one monitor named "screen".
    hexopal::Result<std::vector<Monitor>> list(hexopal::Rect wholeRoot);

private:
    bool serverListsMonitors();
    // Monitor names are atoms; an atom keeps its name while the server runs, so each is
    // asked for once.
    hexopal::Status learnNames(const std::vector<std::uint32_t>& atoms);

    xcb_connection_t* connection_;
    std::uint32_t root_;
    std::optional<bool> listsMonitors_; // asked at the first list
    std::unordered_map<std::uint32_t, std::string> names_;
};
