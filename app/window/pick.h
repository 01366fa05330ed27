#pragma once
// A pick as a value: the picture point pressed and the colour read there.

#include "base/geometry.h"
#include "base/tcolor.h"

struct Pick {
    hexopal::Point point;
    hexopal::TColor colour;
};
