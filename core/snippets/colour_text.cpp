#include "snippets/colour_text.h"

#include "base/decimal.h"
#include "base/messages.h"

namespace hexopal {

std::string hexColourText(TColor colour)
{
    if (colour == kNoColour)
        return decimal(colour);
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "#";
    for (std::uint8_t byte : {redOf(colour), greenOf(colour), blueOf(colour)}) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

std::string pointColourText(Point point, TColor colour)
{
    return decimal(point.x) + ", " + decimal(point.y) + ", " + hexColourText(colour);
}

std::string liveReadoutText(Point point, TColor colour, std::optional<Point> screenOrigin)
{
    std::string screen;
    if (screenOrigin && *screenOrigin != Point{0, 0})
        screen = kReadoutScreen + decimal(point.x + screenOrigin->x) + ", " + decimal(point.y + screenOrigin->y);
    return kReadoutX + decimal(point.x) + kReadoutY + decimal(point.y) + screen + kReadoutTColor + decimal(colour)
        + "  " + hexColourText(colour);
}

} // namespace hexopal
