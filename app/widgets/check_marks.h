#pragma once
// The marks of a check over the picture, drawn so that every pixel stays readable:
// thin lines that never cover a passing pixel itself, and at small zooms, where the
// marks of many points would cover most of the view, a short summary in their place.

#include <QRect>

#include "widgets/check_overlay.h"

class QPainter;

// Draws the marks of the points in the exposed part of the view at the zoom; `visible`
// is the part of the view on screen, where the summary goes.
void paintCheckMarks(QPainter& painter, const CheckOverlay& overlay, int zoom, const QRect& exposed,
                     const QRect& visible);
