/*
 * Writes a patch test out as source text in four forms: a pyautogui script, an OpenCV Python
 * script, an AutoHotkey script and a C++ fragment. patchFragment checks that the form can express
 * the kind of match and hands over to that form's writer, which appends line after line to one
 * string. The three script forms work in screen coordinates, refer to the patch by its file name
 * and share the helpers that name the picture's origin; the C++ form works in picture coordinates
 * and carries the pixels itself.
 */
#include "patch/patch_fragments.h"

#include <charconv>

#include "base/decimal.h"
#include "patch/patch_files.h"

namespace hexopal {

namespace {

// The picked point on the screen.
Point screenPoint(const PatchTest& test)
{
    return {test.point.x + test.place.origin.x, test.point.y + test.place.origin.y};
}

// Away from the screen's top-left corner the script forms name the origin.
bool namesOrigin(const PatchTest& test) { return test.place.origin != Point{}; }

// "LEFT + 10" where the form names the origin as LEFT, or "10".
std::string fromOrigin(const PatchTest& test, const char* name, std::int32_t offset)
{
    // One non-zero coordinate is enough to name both: with the origin at (0, 900) x is still
    // written "LEFT + 10", with LEFT set to 0.
    return namesOrigin(test) ? std::string(name) + " + " + decimal(offset) : decimal(offset);
}

// The shortest text that reads back as the same number: "0.937".
std::string number(double value)
{
    char text[32];
    // The shortest form of a double takes at most 24 characters, so 32 are enough. to_chars writes
    // no terminating zero, hence the string made from the two pointers.
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc{} ? std::string(text, end) : decimal(static_cast<std::int64_t>(value));
}

// "Patch test of the point (1510, 920): the 5x5 patch around it, found pixel for pixel."
std::string headline(const PatchTest& test, Point at)
{
    std::string s = "Patch test of the point (" + decimal(at.x) + ", " + decimal(at.y) + "): the "
        + decimal(test.patch.width) + "x" + decimal(test.patch.height) + " patch around it, ";
    // Correlation leaves the switch for the return below it, so the function ends in a return
    // whatever the value.
    switch (test.match) {
    case PatchMatch::Exact:
        return s + "found pixel for pixel.";
    case PatchMatch::Tolerant:
        return s + "found with red, green and blue each within " + decimal(test.tolerance) + ".";
    case PatchMatch::Correlation:
        break;
    }
    return s + "found by normalised correlation above " + number(test.confidence) + ".";
}

// The comment lines that say where the patch's file comes from, where it belongs
// (`where`, a line of its own) and where the picture lies, each after `mark`.
std::string fileAndOrigin(const PatchTest& test, const std::string& mark, const char* where, const char* left,
                          const char* top)
{
    std::string s;
    // `mark` starts each line, as "#" or ";", so that the text stays a comment in the script's own
    // language; a line added here needs it too.
    s += mark + " The patch: " + patchFileName(test) + ", written by File > Save patch...\n";
    s += mark + " " + where + "\n";
    if (namesOrigin(test)) {
        s += mark + " The picture lies at " + left + ", " + top + "; where it is shown elsewhere (the saved picture\n";
        s += mark + " opened full screen: 0, 0), set " + left + ", " + top + " there.\n";
    }
    return s;
}

// "LEFT, TOP = 1500, 900  # ..." where the form names the origin.
std::string pythonOrigin(const PatchTest& test)
{
    return namesOrigin(test) ? "LEFT, TOP = " + decimal(test.place.origin.x) + ", " + decimal(test.place.origin.y)
            + "  # the screen point of the picture's top-left pixel\n"
                             : std::string();
}

// The default arguments x=..., y=...: the picked point on the screen.
std::string pythonPick(const PatchTest& test)
{
    // With the origin at (1500, 900) and the point at (10, 20) this gives "x=LEFT + 10, y=TOP +
    // 20". Python evaluates default arguments when it reaches the def, so the script must set LEFT
    // and TOP above it.
    return "x=" + fromOrigin(test, "LEFT", test.point.x) + ", y=" + fromOrigin(test, "TOP", test.point.y);
}

std::string pythonPatchLines(const PatchTest& test)
{
    return "PATCH = \"" + patchFileName(test) + "\"\nPX, PY = " + decimal(test.patch.point.x) + ", "
        + decimal(test.patch.point.y) + "  # the picked point in the patch\n";
}

const char* const kPythonWhere = "Run the script in the folder that holds the patch, or give its path.";
const char* const kPythonPlaceCode = "    pass  # Place code here...\n";

} // namespace

bool patchFormTakes(PatchForm form, PatchMatch match)
{
    // A form takes the kinds its code can express: the AutoHotkey and C++ forms compare colours
    // with or without a tolerance but compute no correlation, while the OpenCV form does nothing
    // else.
    switch (form) {
    case PatchForm::Pyautogui:
        return match != PatchMatch::Tolerant;
    case PatchForm::OpenCvPython:
        return match == PatchMatch::Correlation;
    case PatchForm::AutoHotkey:
    case PatchForm::Cpp:
        return match != PatchMatch::Correlation;
    }
    return false;
}

std::string patchFragment(PatchForm form, const PatchTest& test)
{
    // An empty string tells the caller that the form does not suit the match. The writers do not
    // check this themselves: patchPyautoguiFragment, for one, treats every kind but Correlation as
    // exact.
    if (!patchFormTakes(form, test.match))
        return {};
    switch (form) {
    case PatchForm::Pyautogui:
        return patchPyautoguiFragment(test);
    case PatchForm::OpenCvPython:
        return patchOpenCvFragment(test);
    case PatchForm::AutoHotkey:
        return patchAutoHotkeyFragment(test);
    case PatchForm::Cpp:
        return patchCppFragment(test);
    }
    return {};
}

std::string patchPyautoguiFragment(const PatchTest& test)
{
    const bool correlation = test.match == PatchMatch::Correlation;
    // Only the start of the region tuple; the width, the height and the closing brackets are added
    // in the locateOnScreen line, as in "region=(LEFT, TOP, 800, 600))". pyautogui takes a size
    // here, not a second corner.
    const std::string region = namesOrigin(test) ? "(LEFT, TOP, " : "(0, 0, ";
    std::string s;
    s += "# " + headline(test, screenPoint(test)) + "\n";
    s += fileAndOrigin(test, "#", kPythonWhere, "LEFT", "TOP");
    if (correlation) {
        s += "# confidence needs OpenCV (pip install opencv-python): without it locateOnScreen refuses it.\n";
    } else {
        s += "# locateOnScreen compares the pixels exactly where OpenCV is not installed; with OpenCV it\n";
        s += "# matches by correlation above 0.999 instead. The correlation form's confidence needs OpenCV.\n";
    }
    s += "# The search covers the picture's " + decimal(test.place.width) + "x" + decimal(test.place.height)
        + " rectangle on the screen and gives the first place\n";
    if (correlation) {
        s += "# found, row by row from the top. The places next to the patch's own score almost as\n";
        s += "# high: the test passes where the place found overlaps the patch's own by more than half.\n";
    } else {
        s += "# found, row by row from the top; the test passes where that is the patch's own place.\n";
    }
    s += "import pyautogui\n\n";
    // Must come before the def, whose default arguments use LEFT and TOP.
    s += pythonOrigin(test);
    s += pythonPatchLines(test);
    s += "\n\n";
    s += "def patch_test(" + pythonPick(test) + "):\n";
    s += correlation ? "    \"\"\"True when the place found overlaps by more than half the one with the picked point "
                       "at (x, y).\"\"\"\n"
                     : "    \"\"\"True when the place found has the picked point at (x, y).\"\"\"\n";
    s += "    try:\n";
    s += "        box = pyautogui.locateOnScreen(PATCH, "
        + (correlation ? "confidence=" + number(test.confidence) + ", " : std::string()) + "region=" + region
        + decimal(test.place.width) + ", " + decimal(test.place.height) + "))\n";
    // Depending on its version and settings, pyautogui raises this or returns None when nothing is
    // found, so the script handles both.
    s += "    except pyautogui.ImageNotFoundException:\n";
    s += "        return False\n";
    if (correlation) {
        s += "    if box is None:\n";
        s += "        return False\n";
        // The same rule as overlapsByMoreThanHalf, written in Python. box.left + PX - x is how far
        // the place found lies from the patch's own, and max(0, ...) keeps two negative sides from
        // making a positive area. A 20x10 box off by 4 across and 1 down overlaps by 16 * 9 = 144,
        // and 288 > 200 passes.
        s += "    overlap = (max(0, box.width - abs(box.left + PX - x))\n";
        s += "               * max(0, box.height - abs(box.top + PY - y)))\n";
        s += "    return 2 * overlap > box.width * box.height\n";
    } else {
        // No shift is allowed here: the picked point in the box found must be exactly (x, y). The
        // None check comes first because box.left would fail on None.
        s += "    return box is not None and (box.left + PX, box.top + PY) == (x, y)\n";
    }
    s += "\n\n";
    s += "if patch_test():\n";
    s += kPythonPlaceCode;
    return s;
}

std::string patchOpenCvFragment(const PatchTest& test)
{
    const bool named = namesOrigin(test);
    std::string s;
    s += "# " + headline(test, screenPoint(test)) + "\n";
    s += fileAndOrigin(test, "#", kPythonWhere, "LEFT", "TOP");
    s += "# The search covers the picture's rectangle on the screen with OpenCV's TM_CCOEFF_NORMED;\n";
    s += "# the test passes where the best score there lies at the patch's own place and above\n";
    s += "# CONFIDENCE.\n";
    s += "import cv2\n";
    s += "import numpy\n";
    s += "from PIL import ImageGrab\n\n";
    s += pythonOrigin(test);
    s += "WIDTH, HEIGHT = " + decimal(test.place.width) + ", " + decimal(test.place.height)
        + "  # the picture's size\n";
    s += pythonPatchLines(test);
    s += "CONFIDENCE = " + number(test.confidence) + "\n";
    s += "\n\n";
    s += "def patch_test(screen, " + pythonPick(test) + "):\n";
    s += "    \"\"\"True when the best match has the picked point at (x, y) and scores above CONFIDENCE.\n\n";
    s += "    screen: the whole screen as OpenCV's BGR array, its top-left pixel at (0, 0).\n";
    s += "    \"\"\"\n";
    s += "    patch = cv2.imread(PATCH, cv2.IMREAD_COLOR)\n";
    // cv2.imread returns None for a file it cannot read instead of raising, so the script raises
    // by itself and names the file.
    s += "    if patch is None:\n";
    s += "        raise FileNotFoundError(PATCH)\n";
    // NumPy arrays are indexed by row first, so TOP comes before LEFT.
    s += named ? "    area = screen[TOP:TOP + HEIGHT, LEFT:LEFT + WIDTH]\n" : "    area = screen[:HEIGHT, :WIDTH]\n";
    // A slice that runs past the array's edge is cut short without an error, so the area can come
    // out smaller than the patch; the test then fails before matchTemplate is called.
    s += "    if area.shape[0] < patch.shape[0] or area.shape[1] < patch.shape[1]:\n";
    s += "        return False  # the picture's rectangle lies partly off the screen\n";
    s += "    scores = cv2.matchTemplate(area, patch, cv2.TM_CCOEFF_NORMED)\n";
    // minMaxLoc gives the lowest score, the highest, and the place of each as (x, y). That place
    // counts from the area's corner, so LEFT and TOP are added back before it is compared with the
    // screen point.
    s += "    _, best, _, (left, top) = cv2.minMaxLoc(scores)\n";
    s += named ? "    return best > CONFIDENCE and (LEFT + left + PX, TOP + top + PY) == (x, y)\n"
               : "    return best > CONFIDENCE and (left + PX, top + PY) == (x, y)\n";
    s += "\n\n";
    s += named ? "# The whole screen; for the saved picture itself, cv2.imread(\"picture.png\") with\n"
                 "# LEFT, TOP = 0, 0.\n"
               : "# The whole screen; for the saved picture itself, cv2.imread(\"picture.png\").\n";
    // ImageGrab gives red first while cv2.imread gives blue first; without the conversion the
    // patch would be matched against swapped channels.
    s += "screen = cv2.cvtColor(numpy.array(ImageGrab.grab().convert(\"RGB\")), cv2.COLOR_RGB2BGR)\n";
    s += "if patch_test(screen):\n";
    s += kPythonPlaceCode;
    return s;
}

std::string patchAutoHotkeyFragment(const PatchTest& test)
{
    const bool named = namesOrigin(test);
    const Patch& patch = test.patch;
    // An exact match is searched with "*0", whatever tolerance the test carries.
    const int variation = test.match == PatchMatch::Tolerant ? test.tolerance : 0;
    std::string s;
    s += "; " + headline(test, screenPoint(test)) + "\n";
    s += fileAndOrigin(test, ";", "Keep the patch beside the script.", "Left", "Top");
    // Each wording brings its own line break and the ";" that follows it, so the next line stays a
    // comment. A tolerant test with a tolerance of 0 also reads "no variation".
    s += "; ImageSearch covers the picture's " + decimal(test.place.width) + "x" + decimal(test.place.height)
        + " rectangle on the screen with "
        + (variation > 0 ? decimal(variation) + " shades of\n; variation" : std::string("no variation\n;")) + " (*"
        + decimal(variation) + ") and gives the first place found, row by row from the top;\n";
    s += "; the test passes where that is the patch's own place.\n";
    // Makes ImageSearch take and give screen coordinates, which the corners and the comparison
    // with x and y rely on.
    s += "CoordMode \"Pixel\", \"Screen\"\n";
    if (named)
        s += "Left := " + decimal(test.place.origin.x) + ", Top := " + decimal(test.place.origin.y)
            + " ; the screen point of the picture's top-left pixel\n";
    s += "\n";
    s += "; True when the first place found has the picked point, " + decimal(patch.point.x) + ", "
        + decimal(patch.point.y) + " into the patch, at x, y.\n";
    // As in the strict test's form: naming the origin, the if gives the point from Left
    // and Top, so that setting those moves the whole test.
    s += named ? "PatchTest(x, y) {\n"
               : "PatchTest(x := " + decimal(test.point.x) + ", y := " + decimal(test.point.y) + ") {\n";
    // ImageSearch's corners are both inside the rectangle searched.
    const std::string corners = named
        ? "Left, Top, Left + " + decimal(test.place.width - 1) + ", Top + " + decimal(test.place.height - 1)
        : "0, 0, " + decimal(test.place.width - 1) + ", " + decimal(test.place.height - 1);
    // Writes the image argument as "*10 " A_ScriptDir "\patch-...png", which AutoHotkey joins into
    // one string. The space after the number parts the option from the path, and A_ScriptDir makes
    // the search independent of the working directory.
    s += "    if !ImageSearch(&foundX, &foundY, " + corners + ", \"*" + decimal(variation) + " \" A_ScriptDir \"\\"
        + patchFileName(test) + "\")\n";
    s += "        return false\n";
    // ImageSearch gives the top-left pixel of the place found, so the picked point's offset in the
    // patch is added before comparing.
    s += "    return foundX + " + decimal(patch.point.x) + " = x && foundY + " + decimal(patch.point.y) + " = y\n";
    s += "}\n";
    s += "\n";
    s += named ? "if PatchTest(" + fromOrigin(test, "Left", test.point.x) + ", " + fromOrigin(test, "Top", test.point.y)
            + ") {\n"
               : "if PatchTest() {\n";
    s += "    ; Place code here...\n";
    s += "}\n";
    return s;
}

std::string patchCppFragment(const PatchTest& test)
{
    const Patch& patch = test.patch;
    const bool tolerant = test.match == PatchMatch::Tolerant;
    const std::string w = decimal(patch.width);
    const std::string h = decimal(patch.height);
    std::string s;
    // Takes test.point and not the screen point: the fragment reads Image1's canvas, where the
    // picture's own coordinates hold.
    s += " //" + headline(test, test.point) + "\n";
    s += " //patch: its colours row by row; the point lies at px, py in it.\n";
    s += " int cx=" + decimal(test.point.x) + ",cy=" + decimal(test.point.y) + ";\n";
    s += " const int pw=" + w + ",ph=" + h + ",px=" + decimal(patch.point.x) + ",py=" + decimal(patch.point.y) + ";\n";
    // The patch is one flat array, row after row, which the loop below reads as patch[j*pw+i]; the
    // order written here must stay the same.
    s += " static const int patch[" + w + "*" + h + "]={";
    // A line per row of the patch, broken after every 16 colours.
    constexpr std::int32_t kPerLine = 16;
    for (std::int32_t y = 0; y < patch.height; ++y)
        for (std::int32_t x = 0; x < patch.width; ++x) {
            // x starts again at 0 in each row, so each row opens a new line: a patch 20 wide is
            // written as 16 colours and then 4.
            if (x % kPerLine == 0)
                s += "\n  ";
            s += decimal(patch.at(x, y));
            // The comma is left out only after the last pixel of the last row.
            if (x + 1 < patch.width || y + 1 < patch.height)
                s += ",";
        }
    s += "};\n";
    // Goes in ahead of the loop, which in the tolerant form uses Near::Colour and tol; nothing
    // else in the fragment declares them.
    if (tolerant)
        s += cppNearHelper(test.tolerance);
    s += " int x=cx-px,y=cy-py;//the patch's top-left pixel\n";
    s += " bool same=true;\n";
    // Both loops test `same`, so the first pixel that differs ends the whole comparison.
    s += " for(int j=0;j<ph&&same;++j)\n";
    s += "  for(int i=0;i<pw&&same;++i)\n";
    s += tolerant ? "   same=Near::Colour((TColor)patch[j*pw+i],Image1->Canvas->Pixels[x+i][y+j],tol);\n"
                  : "   same=patch[j*pw+i]==(int)Image1->Canvas->Pixels[x+i][y+j];\n";
    s += " if(same)\n";
    s += " {\n";
    s += "  //Place code here...\n";
    s += " }\n";
    return s;
}

} // namespace hexopal
