#include "window/form_design.h"

#include <array>

#include "base/messages.h"
#include "window/check_menu.h"
#include "window/form_ui_binding.h"
#include "window/patch_tests.h"
#include "window/screen_menu.h"
#include "window/test_files.h"
#include "window/tform1.h"
#include "window/whole_picture.h"

namespace {

using K = ControlKind;
using U = FormUi;
using C = CheckMenu;
using S = ScreenMenu;
using T = TestFiles;
using P = PatchTests;
using W = WholePicture;
using namespace hexopal; // the captions and tips of the commands beyond the design
constexpr auto check = &TForm1::checkMenu;
constexpr auto screen = &TForm1::screenMenu;
constexpr auto whole = &TForm1::wholePicture;
constexpr auto tests = &TForm1::testFiles;
constexpr auto patches = &TForm1::patchTests;

// clang-format off
const ControlSpec kControls[] = {
    // Picture area.
    {"Label6", bound<&U::Label6>, K::Label, "Image:", 8, 8, 39, 13},
    {"ScrollBox1", bound<&U::ScrollBox1>, K::ScrollBox, "", 8, 25, 553, 392},

    // Pick readouts.
    {"Label1", bound<&U::Label1>, K::Label, "TColor:", 11, 424, 42, 13},
    {"Edit_color", bound<&U::Edit_color>, K::Readout, "", 56, 424, 129, 21},
    {"BitBtn1", bound<&U::BitBtn1>, K::CopyButton, "", 192, 421, 25, 26, {}, false, nullptr, &U::Edit_color,
     "Copy the picked colour (TColor number) to the clipboard"},
    {"Label2", bound<&U::Label2>, K::Label, "X:", 40, 456, 13, 13},
    {"Edit_x", bound<&U::Edit_x>, K::Readout, "", 56, 456, 49, 21},
    {"Label3", bound<&U::Label3>, K::Label, "Y:", 40, 488, 13, 13},
    {"Edit_y", bound<&U::Edit_y>, K::Readout, "", 56, 488, 49, 21},
    {"BitBtn11", bound<&U::BitBtn11>, K::CopyButton, "", 112, 486, 25, 25, {}, false, &TForm1::BitBtn11Click, nullptr,
     "Copy C++ declarations of the picked point and its colour to the clipboard; with \"step\" checked,\n"
     "also its eight neighbours and an if test over them"},
    {"Label16", bound<&U::Label16>, K::Label, "Screen color", 129, 456, 73, 13},
    {"ShapeColorA", bound<&U::ShapeColorA>, K::DottedSwatch, "", 155, 473, 30, 30},
    {"Button6", bound<&U::Button6>, K::Button, "=>", 192, 483, 23, 20, {}, false, &TForm1::Button6Click, nullptr,
     "Make the picked colour the value to find"},
    {"Label15", bound<&U::Label15>, K::Label, "Move to find", 143, 510, 72, 13},
    {"Label7", bound<&U::Label7>, K::Label, "R:", 39, 534, 14, 13},
    {"Edit_R", bound<&U::Edit_R>, K::Readout, "", 55, 530, 81, 21},
    {"BitBtn4", bound<&U::BitBtn4>, K::CopyButton, "", 143, 527, 25, 26, {}, false, nullptr, &U::Edit_R,
     "Copy the red value of the picked colour to the clipboard"},
    {"Label8", bound<&U::Label8>, K::Label, "G:", 39, 566, 14, 13},
    {"Edit_G", bound<&U::Edit_G>, K::Readout, "", 55, 562, 81, 21},
    {"BitBtn5", bound<&U::BitBtn5>, K::CopyButton, "", 143, 559, 25, 26, {}, false, nullptr, &U::Edit_G,
     "Copy the green value of the picked colour to the clipboard"},
    {"Label10", bound<&U::Label10>, K::Label, "B:", 40, 598, 13, 13},
    {"Edit_B", bound<&U::Edit_B>, K::Readout, "", 55, 594, 81, 21},
    {"BitBtn6", bound<&U::BitBtn6>, K::CopyButton, "", 143, 591, 25, 26, {}, false, nullptr, &U::Edit_B,
     "Copy the blue value of the picked colour to the clipboard"},

    // Step settings and neighbourhood grid (the cells follow their rule).
    {"RadioGroup_step", bound<&U::RadioGroup_step>, K::RadioGroup, "Steps", 224, 418, 49, 157},
    {"CheckBox_sixty", bound<&U::CheckBox_sixty>, K::CheckBox, "step", 224, 579, 49, 17},
    {"Bevel3", bound<&U::Bevel3>, K::FrameBevel, "", 280, 424, 172, 172},
    {"Shape29", bound<&U::Shape29>, K::Marker, "", 280, 424, 12, 12, kNavy},
    {"Shape109", bound<&U::Shape109>, K::Marker, "", 360, 424, 12, 12, kNavy},
    {"Shape84", bound<&U::Shape84>, K::Marker, "", 440, 424, 12, 12, kNavy},
    {"Shape95", bound<&U::Shape95>, K::Marker, "", 280, 504, 12, 12, kNavy},
    {"Shape65", bound<&U::Shape65>, K::Marker, "", 440, 504, 12, 12, kNavy},
    {"Shape103", bound<&U::Shape103>, K::Marker, "", 280, 584, 12, 12, kNavy},
    {"Shape118", bound<&U::Shape118>, K::Marker, "", 360, 584, 12, 12, kNavy},
    {"Shape6", bound<&U::Shape6>, K::Marker, "", 440, 584, 12, 12, kNavy},
    {"CheckBox_catch_color", bound<&U::CheckBox_catch_color>, K::CheckBox, "Catch colors", 288, 600, 97, 17, {}, true},
    {"Label19", bound<&U::Label19>, K::Label, "TColor:", 241, 624, 42, 13},
    {"Edit_color_point", bound<&U::Edit_color_point>, K::Readout, "", 288, 624, 129, 21},
    {"Shape_point_color", bound<&U::Shape_point_color>, K::DottedSwatch, "", 424, 619, 30, 30},
    {"Bevel4", bound<&U::Bevel4>, K::LineBevel, "", 464, 572, 97, 10},
    {"Label20", bound<&U::Label20>, K::Label, "X:", 462, 592, 13, 13},
    {"Edit_color_point_x", bound<&U::Edit_color_point_x>, K::Readout, "", 478, 592, 49, 21},
    {"Label21", bound<&U::Label21>, K::Label, "Y:", 462, 624, 13, 13},
    {"Edit_color_point_y", bound<&U::Edit_color_point_y>, K::Readout, "", 478, 624, 49, 21},
    {"BitBtn13", bound<&U::BitBtn13>, K::CopyButton, "", 536, 621, 25, 26, {}, false, &TForm1::BitBtn13Click, nullptr,
     "Copy C++ declarations of the pressed grid cell's point and colour to the clipboard"},

    // Screen copy commands.
    {"CheckBox_hide", bound<&U::CheckBox_hide>, K::CheckBox, "Hide on copy", 463, 424, 97, 17},
    {"Button1", bound<&U::Button1>, K::Button, "Copy Screen", 463, 448, 97, 25, {}, false, &TForm1::Button1Click, nullptr,
     "After a short pause, replace the picture with the top-left 1024x768 area of the screen"},
    {"Button2", bound<&U::Button2>, K::Button, "Test - FOR", 463, 479, 97, 25, {}, false, &TForm1::Button2Click, nullptr,
     "Write a test message to the status bar; changes nothing else"},
    {"BitBtn12", bound<&U::BitBtn12>, K::CaptionBitButton, "Clear image", 463, 511, 97, 25, {}, false, &TForm1::BitBtn12Click, nullptr,
     "Fill the whole picture with teal, or with the colour selected in the list when \"As colors...\" is checked"},
    {"CheckBox_as_colors", bound<&U::CheckBox_as_colors>, K::CheckBox, "As colors...", 463, 544, 97, 17},

    // Colour box.
    {"Label17", bound<&U::Label17>, K::Label, "Color box:", 574, 8, 58, 13},
    {"Bevel2", bound<&U::Bevel2>, K::LineBevel, "", 571, 12, 132, 249},
    {"CColorGrid1", bound<&U::CColorGrid1>, K::ColourBox, "", 574, 24, 100, 100},
    {"Label4", bound<&U::Label4>, K::Label, "Foreground (FG):", 574, 131, 97, 13},
    {"Edit_fg", bound<&U::Edit_fg>, K::Readout, "", 574, 148, 97, 21},
    {"BitBtn2", bound<&U::BitBtn2>, K::CopyButton, "", 678, 145, 25, 26, {}, false, nullptr, &U::Edit_fg,
     "Copy the foreground colour (TColor number) to the clipboard"},
    {"Label5", bound<&U::Label5>, K::Label, "Background (BG):", 574, 179, 102, 13},
    {"Edit_bg", bound<&U::Edit_bg>, K::Readout, "", 574, 196, 97, 21},
    {"BitBtn3", bound<&U::BitBtn3>, K::CopyButton, "", 678, 193, 25, 26, {}, false, nullptr, &U::Edit_bg,
     "Copy the background colour (TColor number) to the clipboard"},
    {"Button3", bound<&U::Button3>, K::Button, "Get", 574, 228, 97, 25, {}, false, &TForm1::Button3Click, nullptr,
     "Read the foreground and background colours marked in the colour box"},

    // Dialog colour.
    {"ShapeColorB", bound<&U::ShapeColorB>, K::DottedSwatch, "", 574, 268, 30, 30},
    {"Label9", bound<&U::Label9>, K::Label, "Dialog color:", 574, 302, 73, 13},
    {"Edit_dlg_color", bound<&U::Edit_dlg_color>, K::Readout, "", 574, 322, 97, 21},
    {"BitBtn7", bound<&U::BitBtn7>, K::CopyButton, "", 678, 319, 25, 26, {}, false, nullptr, &U::Edit_dlg_color,
     "Copy the colour chosen in the colour dialog (TColor number) to the clipboard"},
    {"Button4", bound<&U::Button4>, K::Button, "Color dialog", 574, 350, 97, 25, {}, false, &TForm1::Button4Click},
    {"Bevel1", bound<&U::Bevel1>, K::LineBevel, "", 572, 136, 120, 249},

    // Value to find and found point.
    {"Button7", bound<&U::Button7>, K::Button, "CDialog", 703, 376, 66, 25, {}, false, &TForm1::Button7Click, nullptr,
     "Choose the colour to search for in the colour dialog"},
    {"Label14", bound<&U::Label14>, K::Label, "Value to find:", 608, 392, 77, 13},
    {"Edit_value_to_find", bound<&U::Edit_value_to_find>, K::Readout, "", 608, 413, 92, 21},
    {"Shape_value_to_find", bound<&U::Shape_value_to_find>, K::Swatch, "", 707, 408, 30, 30},
    {"BitBtn9", bound<&U::BitBtn9>, K::CopyButton, "", 744, 410, 25, 26, {}, false, nullptr, &U::Edit_value_to_find,
     "Copy the value to find (TColor number) to the clipboard"},
    {"ShapeColorFound", bound<&U::ShapeColorFound>, K::DottedSwatch, "", 571, 408, 30, 30},
    {"Label11", bound<&U::Label11>, K::Label, "C-found:", 576, 449, 49, 13},
    {"Edit_found_color", bound<&U::Edit_found_color>, K::Readout, "", 628, 445, 109, 21},
    {"BitBtn8", bound<&U::BitBtn8>, K::CopyButton, "", 744, 442, 25, 26, {}, false, nullptr, &U::Edit_found_color,
     "Copy the found colour (TColor number) to the clipboard"},
    {"Label12", bound<&U::Label12>, K::Label, "X:", 576, 481, 13, 13},
    {"Edit_found_x", bound<&U::Edit_found_x>, K::Readout, "", 595, 477, 65, 21},
    {"Label13", bound<&U::Label13>, K::Label, "Y:", 576, 513, 13, 13},
    {"Edit_found_y", bound<&U::Edit_found_y>, K::Readout, "", 595, 509, 65, 21},
    {"Button8", bound<&U::Button8>, K::Button, "Clear", 667, 475, 81, 25, {}, false, &TForm1::Button8Click, nullptr,
     "Empty the value to find and the found point"},
    {"Button5", bound<&U::Button5>, K::Button, "Find POINT", 667, 507, 81, 25, {}, false, &TForm1::Button5Click, nullptr,
     "Find the first point of the picture that has the value to find, column by column"},

    // Named colours.
    {"Label18", bound<&U::Label18>, K::Label, "Colors:", 715, 25, 40, 13},
    {"Shape_def_colors", bound<&U::Shape_def_colors>, K::DottedSwatch, "", 763, 16, 30, 30, kSilver},
    {"ListBox_def_colors", bound<&U::ListBox_def_colors>, K::ListBox, "", 715, 51, 81, 222},
    {"Edit_def_colors", bound<&U::Edit_def_colors>, K::Readout, "clSilver", 715, 282, 81, 21},
    {"BitBtn10", bound<&U::BitBtn10>, K::CopyButton, "", 771, 309, 25, 26, {}, false, nullptr, &U::Edit_def_colors,
     "Copy the name of the selected colour (such as clSilver) to the clipboard"},
};

const ActionSpec kActions[] = {
    {"ActionExit", &U::ActionExit, "E&xit", "", on<&TForm1::ActionExitExecute>},
    {"ActionOpen", &U::ActionOpen, "Open image...", "", on<&TForm1::ActionOpenExecute>},
    {"EditCopy1", &U::EditCopy1, "&Copy", "Ctrl+C", on<&TForm1::EditCopy1Execute>},
    {"EditCut1", &U::EditCut1, "Cu&t", "Ctrl+X", on<&TForm1::EditCut1Execute>},
    {"EditSelectAll1", &U::EditSelectAll1, "Select &All", "", on<&TForm1::EditSelectAll1Execute>},
    {"EditDelete1", &U::EditDelete1, "&Delete", "Del", on<&TForm1::EditDelete1Execute>},
    {"EditUndo1", &U::EditUndo1, "&Undo", "Alt+Backspace", on<&TForm1::EditUndo1Execute>},
    {"ActionSave", &U::ActionSave, "Save image...", "", on<&TForm1::ActionSaveExecute>},
    {"ActionContents", &U::ActionContents, "&Contents", "", on<&TForm1::ActionContentsExecute>},
    {"ActionAbout", &U::ActionAbout, "&About", "", on<&TForm1::ActionAboutExecute>},
    // Pixel tests that hold; none of them changes the picture.
    {"ActionCheckTest", &U::ActionCheckTest, kCheckTestCaption, "Ctrl+T", on<check, &C::checkTest>, kCheckTestTip},
    {"ActionNextMatch", &U::ActionNextMatch, kNextMatchCaption, "F3", on<check, &C::nextMatch>, kNextMatchTip},
    {"ActionPreviousMatch", &U::ActionPreviousMatch, kPreviousMatchCaption, "Shift+F3", on<check, &C::previousMatch>,
     kPreviousMatchTip},
    {"ActionStrictCpp", &U::ActionStrictCpp, kStrictCppCaption, "Ctrl+Shift+C", on<check, &C::copyStrictCpp>,
     kStrictCppTip},
    {"ActionStrictPython", &U::ActionStrictPython, kStrictPythonCaption, "Ctrl+Shift+P", on<check, &C::copyStrictPython>,
     kStrictPythonTip},
    {"ActionStrictAutoHotkey", &U::ActionStrictAutoHotkey, kStrictAutoHotkeyCaption, "Ctrl+Shift+A",
     on<check, &C::copyStrictAutoHotkey>, kStrictAutoHotkeyTip},
    {"ActionNinePoints", &U::ActionNinePoints, kNinePointsCaption, "Ctrl+Shift+D", on<check, &C::copyNinePoints>,
     kNinePointsTip},
    // Tests that hold on other captures: tolerance, a second picture, pyautogui.
    {"ActionTolerance", &U::ActionTolerance, kToleranceCaption, "Ctrl+Shift+T", on<check, &C::chooseTolerance>,
     kToleranceTip},
    {"ActionCheckAgainstPicture", &U::ActionCheckAgainstPicture, kAgainstPictureCaption, "Ctrl+Shift+O",
     on<check, &C::checkAgainstPicture>, kAgainstPictureTip},
    {"ActionCheckAgainstClipboard", &U::ActionCheckAgainstClipboard, kAgainstClipboardCaption, "Ctrl+Shift+V",
     on<check, &C::checkAgainstClipboard>, kAgainstClipboardTip},
    {"ActionShowMarks", &U::ActionShowMarks, kShowMarksCaption, "Ctrl+M", on<check, &C::showMarks>, kShowMarksTip,
     true},
    {"ActionStrictPyautogui", &U::ActionStrictPyautogui, kStrictPyautoguiCaption, "Ctrl+Shift+Y",
     on<check, &C::copyStrictPyautogui>, kStrictPyautoguiTip},
    // The whole picture, whatever its size; Image1 keeps showing its top-left 1024 x 768.
    {"ActionPictureWindow", &U::ActionPictureWindow, kPictureWindowCaption, "F4", on<whole, &W::showWindow>,
     kPictureWindowTip},
    {"ActionFindInWholePicture", &U::ActionFindInWholePicture, kFindInWholePictureCaption, "Ctrl+Shift+F",
     on<whole, &W::findInWholePicture>, kFindInWholePictureTip},
    // Today's screens: all of it, one monitor, or a region, remembering where it lay.
    {"ActionCopyScreen", &U::ActionCopyScreen, kCopyScreenCaption, "", on<&TForm1::Button1Click>, kCopyScreenTip},
    {"ActionCopyWholeScreen", &U::ActionCopyWholeScreen, kCopyWholeScreenCaption, "Ctrl+Shift+W",
     on<screen, &S::copyWholeScreen>, kCopyWholeScreenTip},
    {"ActionCopyMonitor", &U::ActionCopyMonitor, kCopyMonitorCaption, "", nullptr, kCopyMonitorTip},
    {"ActionCopyRegion", &U::ActionCopyRegion, kCopyRegionCaption, "Ctrl+Shift+R", on<screen, &S::copyRegion>,
     kCopyRegionTip},
    // Tests saved as files, for the command line where the automation runs.
    {"ActionOpenTest", &U::ActionOpenTest, kOpenTestCaption, "", on<tests, &T::openTest>, kOpenTestTip},
    {"ActionSaveTest", &U::ActionSaveTest, kSaveTestCaption, "", on<tests, &T::saveTest>, kSaveTestTip},
    // Patch tests: the smallest patch found only at its place, its code and its files.
    {"ActionPatchTest", &U::ActionPatchTest, kPatchTestCaption, "Ctrl+Shift+U", on<patches, &P::patchTest>,
     kPatchTestTip},
    {"ActionSavePatch", &U::ActionSavePatch, kSavePatchCaption, "", on<patches, &P::savePatch>, kSavePatchTip},
};

const MenuItemSpec kFileItems[] = {
    {"Openimage1", &U::ActionOpen}, {"Saveimage1", &U::ActionSave},  {"N6", nullptr},
    {"OpenTest1", &U::ActionOpenTest}, {"SaveTest1", &U::ActionSaveTest}, {"SavePatch1", &U::ActionSavePatch},
    {"N2", nullptr}, {"Exit1", &U::ActionExit}};
const MenuItemSpec kEditItems[] = {{"Undo1", &U::EditUndo1}, {"N1", nullptr}, {"Cut1", &U::EditCut1},
                                   {"Copy1", &U::EditCopy1}, {"SelectAll1", &U::EditSelectAll1}};
const MenuItemSpec kScreenItems[] = {
    {"CopyScreen1", &U::ActionCopyScreen}, {"CopyWholeScreen1", &U::ActionCopyWholeScreen},
    {"CopyMonitor1", &U::ActionCopyMonitor}, {"CopyRegion1", &U::ActionCopyRegion}};
const MenuItemSpec kCheckItems[] = {
    {"CheckTest1", &U::ActionCheckTest},         {"NextMatch1", &U::ActionNextMatch},
    {"PreviousMatch1", &U::ActionPreviousMatch}, {"N4", nullptr},
    {"StrictCpp1", &U::ActionStrictCpp},         {"StrictPython1", &U::ActionStrictPython},
    {"StrictAutoHotkey1", &U::ActionStrictAutoHotkey}, {"NinePoints1", &U::ActionNinePoints},
    {"StrictPyautogui1", &U::ActionStrictPyautogui},  {"N5", nullptr},
    {"Tolerance1", &U::ActionTolerance},              {"CheckAgainstPicture1", &U::ActionCheckAgainstPicture},
    {"CheckAgainstClipboard1", &U::ActionCheckAgainstClipboard}, {"ShowMarks1", &U::ActionShowMarks},
    {"N7", nullptr},                                  {"PatchTest1", &U::ActionPatchTest}};
const MenuItemSpec kViewItems[] = {
    {"PictureWindow1", &U::ActionPictureWindow}, {"FindInWholePicture1", &U::ActionFindInWholePicture}};
const MenuItemSpec kHelpItems[] = {{"Contents1", &U::ActionContents}, {"N3", nullptr}, {"About1", &U::ActionAbout}};

const MenuSpec kMenus[] = {
    {"File1", &U::File1, "File", kFileItems},
    {"Edit1", &U::Edit1, "Edit", kEditItems},
    {"Screen1", &U::Screen1, kScreenMenuCaption, kScreenItems},
    {"Check1", &U::Check1, kCheckMenuCaption, kCheckItems},
    {"View1", &U::View1, kViewMenuCaption, kViewItems},
    {"Help1", &U::Help1, "&Help", kHelpItems},
};
// clang-format on

} // namespace

std::span<const ControlSpec> formDesign() { return kControls; }
std::span<const ActionSpec> actionDesign() { return kActions; }
std::span<const MenuSpec> menuDesign() { return kMenus; }
