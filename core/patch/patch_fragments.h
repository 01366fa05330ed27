#pragma once
// Patch tests written out for the user's own programs: pyautogui's locateOnScreen, OpenCV
// in Python (matchTemplate with TM_CCOEFF_NORMED), AutoHotkey v2's ImageSearch, and C++
// over Image1->Canvas->Pixels with the patch's colours as data. Lines end with a single
// line feed.
//
// Each script form names the PNG file of its own patch (patchFileName) and searches the
// picture's rectangle on the screen, the area where the patch was found to be unique; it
// passes when the place it finds is the patch's own. As with the strict test's forms,
// the scripts write screen coordinates, the picked point plus the picture's origin, and
// away from origin (0, 0) they name the origin (LEFT, TOP; in AutoHotkey Left, Top) so
// that the user can move the test to where the picture lies now. The C++ tests Image1,
// so it keeps the picture's coordinates.

#include <cstdint>
#include <string>

#include "patch/patch.h"

namespace hexopal {

enum class PatchForm : std::uint8_t {
    Pyautogui, // exact without confidence, or correlation with it
    OpenCvPython, // correlation
    AutoHotkey, // exact (*0) or within the tolerance (*n)
    Cpp, // exact or within the tolerance
};

// Whether the form tests patches of that kind of match.
bool patchFormTakes(PatchForm form, PatchMatch match);

// The form's text for the test; empty for a kind of match that the form does not take.
std::string patchFragment(PatchForm form, const PatchTest& test);

// pyautogui.locateOnScreen over the picture's rectangle: for an exact test without
// confidence (pyautogui compares pixels where OpenCV is not installed), for a correlation
// test with it (which needs OpenCV). pyautogui gives the first place found row by row;
// the correlation form takes a place that overlaps the patch's own by more than half as
// the same place, since the places next to it score almost as high.
std::string patchPyautoguiFragment(const PatchTest& test);

// The screen grabbed with Pillow as OpenCV's BGR array, matchTemplate(TM_CCOEFF_NORMED)
// over the picture's rectangle, passing where the best score lies at the patch's own
// place and above the confidence.
std::string patchOpenCvFragment(const PatchTest& test);

// ImageSearch with *0 (exact) or *n (the tolerance) over the picture's rectangle, the
// patch's file beside the script, passing where the first place found is the patch's.
std::string patchAutoHotkeyFragment(const PatchTest& test);

// The copy button's cx, cy, the patch's colours row by row and a loop that compares them
// (within the tolerance, through Near::Colour) at the patch's place around cx, cy.
std::string patchCppFragment(const PatchTest& test);

} // namespace hexopal
