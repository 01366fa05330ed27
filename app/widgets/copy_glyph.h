#pragma once

#include <QPixmap>

// The copy buttons' picture: two overlapping sheets of paper, 16 x 18.
QPixmap copyGlyph();
