#pragma once
// The source fragments that the copy buttons put on the clipboard. Lines end with a
// single line feed.

#include <array>
#include <optional>
#include <string>

#include "base/tcolor.h"

namespace hexopal {

struct PointTestInputs {
    std::string editX; // the readout texts, copied unchanged
    std::string editY;
    std::string editColor;
    // With "step" checked: the step size and the colours c1 .. c8 read around the
    // last pick (see stepNeighbours); -1 for points outside the picture.
    struct Step {
        int size = 6;
        std::array<TColor, 8> neighbours{};
    };
    std::optional<Step> step;
};

// The point test snippet: the pick's declarations and, with a step, the eight
// neighbours and a ready-made if test.
std::string pointTestSnippet(const PointTestInputs& inputs);

// The cell snippet: two lines from the point readouts, no line feed after the last.
std::string cellSnippet(const std::string& editColor, const std::string& editX, const std::string& editY);

} // namespace hexopal
