#pragma once
// The whole X screen as other programs see and arrange it: its picture as ImageMagick's
// import writes it and as one plain image request on a connection of the test's own
// reads it, and monitors named with xrandr --setmonitor.

#include <optional>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "image/bitmap.h"
#include "screen/screen_reader.h"

// The root window whole as `import -window root` writes it; nullopt where ImageMagick
// is missing or fails.
std::optional<hexopal::Bitmap> rootImportedByImageMagick(hexopal::Rect whole);

// The area of the root window through one plain GetImage request, each pixel decoded on
// its own; nullopt where the server refuses or its screen is not 32-bit TrueColor.
std::optional<hexopal::Bitmap> rootImageRequest(hexopal::Rect area);

// Empty when both pictures have the same size and pixels, else how many pixels differ
// and where the first one is.
std::string pixelDifferences(const hexopal::Bitmap& got, const hexopal::Bitmap& want);

bool haveXrandr();

// Monitors named with xrandr --setmonitor (without outputs), taken away again when the
// object goes: they stay on the X server otherwise.
class NamedMonitors {
public:
    explicit NamedMonitors(std::vector<Monitor> monitors);
    ~NamedMonitors();
    NamedMonitors(const NamedMonitors&) = delete;
    NamedMonitors& operator=(const NamedMonitors&) = delete;
    bool ok() const { return ok_; }

private:
    std::vector<Monitor> monitors_;
    bool ok_ = true;
};

// The monitors as `xrandr --listmonitors` prints them, in its order.
std::vector<Monitor> monitorsListedByXrandr();
