#pragma once
// Colours and points as the texts of the desktop extras: #RRGGBB, "x, y, #RRGGBB"
// and the live readout of the pixel under the pointer.

#include <optional>
#include <string>

#include "base/geometry.h"
#include "base/tcolor.h"

namespace hexopal {

// "#" and red, green, blue as two upper-case hex digits each. A colour outside the
// picture (-1) has no such form and is written as its decimal text.
std::string hexColourText(TColor colour);

// "133, 145, #1D2433".
std::string pointColourText(Point point, TColor colour);

// "X: 133  Y: 145  TColor: 3351581  #1D2433". For a picture grabbed away from the
// screen's top-left corner, the screen point too: "X: 133  Y: 145  Screen: 2053, 145  ...".
std::string liveReadoutText(Point point, TColor colour, std::optional<Point> screenOrigin = std::nullopt);

} // namespace hexopal
