#include "snippets/snippets.h"

#include "base/decimal.h"

namespace hexopal {

namespace {
const std::string& orDefault(const std::string& text, const std::string& fallback)
{
    return text.empty() ? fallback : text;
}
} // namespace

std::string pointTestSnippet(const PointTestInputs& in)
{
    static const std::string zero = "0";
    static const std::string black = "clBlack";
    std::string s;
    if (in.editX.empty())
        s += " //Warning: You are clicked an empty!\n";
    s += " int cx=" + orDefault(in.editX, zero) + "," + "cy=" + orDefault(in.editY, zero) + ";\n";
    s += " TColor color=(TColor)" + orDefault(in.editColor, black) + ";\n";
    if (!in.step)
        return s;

    const auto& c = in.step->neighbours;
    s += " TColor c1,c2,c3,c4,c5,c6,c7,c8;\n";
    s += " c1=(TColor)" + decimal(c[0]) + ";//[1] [2] [3]\n";
    s += " c2=(TColor)" + decimal(c[1]) + ";//[4] --- [5]\n";
    s += " c3=(TColor)" + decimal(c[2]) + ";//[6] [7] [8]\n";
    for (int i = 3; i < 8; ++i)
        s += " c" + decimal(i + 1) + "=(TColor)" + decimal(c[static_cast<std::size_t>(i)]) + ";\n";
    s += " int sz=" + decimal(in.step->size) + ";//size\n";
    s += " if(c1==Image1->Canvas->Pixels[x-sz][y-sz] && c2==Image1->Canvas->Pixels[x][y-sz]\n";
    s += " || c3==Image1->Canvas->Pixels[x+sz][y-sz] && c4==Image1->Canvas->Pixels[x-sz][y]\n";
    s += " || c5==Image1->Canvas->Pixels[x+sz][y]    && c6==Image1->Canvas->Pixels[x-sz][y+sz]\n";
    s += " || c7==Image1->Canvas->Pixels[x][y+sz]    && c8==Image1->Canvas->Pixels[x+sz][y+sz])\n";
    s += " {\n";
    s += "  //Place code here...\n";
    s += " }\n";
    return s;
}

std::string cellSnippet(const std::string& editColor, const std::string& editX, const std::string& editY)
{
    return "TColor color=(TColor)" + (editColor.empty() ? std::string("0") : editColor) + ";\n" + "int x=" + editX
        + ",y=" + editY + ";";
}

} // namespace hexopal
