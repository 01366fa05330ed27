#pragma once
// How the picture view maps between picture pixels and view positions when it is
// zoomed, and where the keyboard moves a picked point. Plain arithmetic, so it is
// tested without a window.

#include <array>
#include <optional>

#include "base/geometry.h"

namespace hexopal {

// The zoom factors the view offers, smallest first; 1 is the unscaled view.
inline constexpr std::array<int, 5> kZoomFactors{1, 2, 4, 8, 16};
// From this zoom on, a faint grid marks the pixel edges.
inline constexpr int kPixelGridZoom = 8;

// The zoom factor `steps` places further along kZoomFactors (negative: smaller),
// stopping at both ends. A factor not in the table counts as 1.
int zoomStep(int zoom, int steps);

// The picture pixel whose square holds a view position; positions are logical view
// coordinates, fractional at fractional screen scales.
Point pictureAtView(double x, double y, int zoom);

// The square a picture pixel covers in the view. The one mapping from picture to
// view: everything drawn over the picture places itself with it.
Rect viewRectOfPixel(Point pixel, int zoom);

// The scroll position after a zoom change that keeps the picture point under
// `pointer` (a distance from the viewport's edge) where it is on the screen.
// Not clamped: the scroll bar clamps to its range.
int scrollAfterZoom(int scroll, double pointer, int oldZoom, int newZoom);

// The point a keyboard nudge moves `from` to, inside a width x height picture: the
// edges stop it, and a point already outside is brought back in. Nothing for a
// picture without pixels.
std::optional<Point> nudgedPoint(Point from, int dx, int dy, int width, int height);

} // namespace hexopal
