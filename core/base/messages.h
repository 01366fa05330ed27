#pragma once
// Every message the user can see, in one place (the controls' own captions, tips and
// accessible names are rows of their design tables). The texts are the program's own and
// are used exactly, bytes included; "%s" is filled by formatMessage (error_text.h),
// "%1" and on by QString::arg.

namespace hexopal {

// The main window's title.
inline constexpr const char* kFormCaption = "Hexopal -- Version 3.2";

// Errors of the picture and its files, shown by the error display.
inline constexpr const char* kOutOfMemory = "Out of memory";
inline constexpr const char* kNeedsBitmap = "Can only modify an image if it contains a bitmap";
inline constexpr const char* kScanLineOutOfRange = "Scan line index out of range";
inline constexpr const char* kBitmapNotValid = "Bitmap image is not valid";
inline constexpr const char* kIconNotValid = "Icon image is not valid";
inline constexpr const char* kMetafileNotValid = "Metafile is not valid";
inline constexpr const char* kPngNotValid = "PNG image is not valid";
inline constexpr const char* kPngFileNotValid = "PNG image %s is not valid";
inline constexpr const char* kUnknownExtension = "Unknown picture file extension (.%s)";
inline constexpr const char* kCannotOpenFile = "Cannot open file %s";
inline constexpr const char* kCannotCreateFile = "Cannot create file %s";
inline constexpr const char* kStreamReadError = "Stream read error";
inline constexpr const char* kStreamWriteError = "Stream write error";

// Errors of the metafile helper process when it cannot draw at all, for a reason
// that is not the file's.
inline constexpr const char* kHelperNotRunnable =
    "Cannot draw metafiles: the helper program %s is missing or is not executable";
inline constexpr const char* kHelperNotStarted = "Cannot draw metafiles: the helper program %s did not start in time";
inline constexpr const char* kHelperLibraryMissing =
    "Cannot draw metafiles: the library %s, which the helper program %s needs, is missing or cannot be loaded";
inline constexpr const char* kHelperFontsMissing =
    "Cannot draw Windows metafiles: the fonts for their text are missing "
    "(the URW base fonts, package fonts-urw-base35)";
inline constexpr const char* kHelperLibraryDrawsNothing =
    "Cannot draw Windows metafiles: the drawing library libwmf of the helper program %s draws nothing";
inline constexpr const char* kHelperEnded =
    "Cannot draw metafiles: the helper program %s ended without a drawing (exit code %s)";

// Errors of the screen grab.
inline constexpr const char* kNeedsX11 = "Screen capture needs an X11 or a Wayland session";
inline constexpr const char* kLostXServer = "Lost the connection to the X server";
inline constexpr const char* kImageRefused = "The X server refused to send the screen image";
inline constexpr const char* kUnsupportedScreenFormat = "The screen's pixel format is not supported";
inline constexpr const char* kIncompleteImage = "The screen image is incomplete";
inline constexpr const char* kAreaOffScreen = "The area lies outside the screen";
inline constexpr const char* kRegionHint =
    "Drag a rectangle, or place it with the arrow keys and size it with Ctrl+arrow keys (Shift: 10 pixels). "
    "Enter takes it, Escape cancels.";
// Filled in with the width, height and the screen point of the top-left pixel.
inline constexpr const char* kStatusScreenCopied = "Copied %1 x %2 pixels of the screen at %3, %4.";
inline constexpr const char* kRegionCancelled = "Copy region cancelled: the picture is unchanged.";
// Beside the rectangle being chosen: its width, height and the screen point of its corner.
inline constexpr const char* kRegionSize = "%1 x %2 at %3, %4";
inline constexpr const char* kNoSuchMonitor = "That monitor is no longer connected";

// Errors of the screen grab through the desktop portal (Wayland, XWayland).
inline constexpr const char* kNoPortal =
    "Screen capture on Wayland needs the desktop portal (xdg-desktop-portal), and none answers";
inline constexpr const char* kNoScreenshotPortal = "The desktop portal here offers no screenshots";
inline constexpr const char* kScreenshotRefused = "The desktop portal refused to take a screenshot";
inline constexpr const char* kPortalTooSlow = "The desktop portal did not answer in time";
// A request the portal left unanswered: its own dialog gives up after about 25 seconds
// without a word, while the desktop may still show it.
inline constexpr const char* kPortalUnanswered =
    "The desktop portal did not answer within %s seconds. Its dialog may still be open: answer it, then copy "
    "again";
// The permission store keeps a Deny for programs outside a sandbox (app id ""): every
// later request is refused at once.
inline constexpr const char* kScreenshotDenied =
    "The desktop portal refused to take a screenshot: screenshots were denied to Hexopal once, and the desktop "
    "keeps that answer. Allow them again with this command (package flatpak): flatpak permission-set screenshot "
    "screenshot \"\" yes";
// A portal that saves into the Pictures folder answers "cancelled" when there is none.
inline constexpr const char* kScreenshotNoPictures =
    "The desktop cancelled the screenshot, not you: it saves screenshots into the Pictures folder %s, which "
    "does not exist. Create it, then copy again";
inline constexpr const char* kNoScreenshotFile = "The desktop portal sent no screenshot file";
inline constexpr const char* kPortalFailed = "The desktop portal failed: %s";
inline constexpr const char* kScreenshotUnreadable = "Cannot read the screenshot file %s from the desktop portal";
inline constexpr const char* kScreenshotNotPng = "The screenshot file %s from the desktop portal is not a PNG picture";

// The status line.
inline constexpr const char* kStatusReady = "Ready";
inline constexpr const char* kStatusTestFor = "Start Test FOR...";
inline constexpr const char* kStatusSavedTo = "Ok save to "; // followed by the file name
// The desktop portal's screenshot was cancelled, by the user or by the desktop itself
// (the answer does not say which): a note, not an error.
inline constexpr const char* kScreenshotCancelled = "Screen capture cancelled, by you or by the desktop";
// After a grab through a portal that draws the mouse pointer into its picture (KDE Plasma).
inline constexpr const char* kStatusPointerInPicture =
    "The desktop drew the mouse pointer into the picture: where it rested, the picture shows the pointer, not "
    "the screen";
// While a request to the desktop portal is pending.
inline constexpr const char* kStatusAskingDesktop =
    "Waiting for the desktop to take the screenshot; it may ask you first whether Hexopal may take screenshots";

// The picture window and the search of the whole picture.
inline constexpr const char* kPictureWindowTitle = "Hexopal - whole picture";
inline constexpr const char* kFoundAt = "Found at %s."; // the point as "X 3839, Y 2159"
inline constexpr const char* kShownInPictureWindow = "Outside Image1: shown in the picture window.";

// Errors of Edit > Paste picture.
inline constexpr const char* kNoClipboardImage = "The clipboard holds no image";
inline constexpr const char* kClipboardImageNotValid = "The image on the clipboard is not valid";

// The Check menu's status line; the copies say what went to the clipboard.
inline constexpr const char* kPickFirst = "Pick a point first: the tests are made from the picked point.";
inline constexpr const char* kNoCheckYet = "No check of this picture: run Check test first.";
inline constexpr const char* kNoMatches = "The checked test passes nowhere in this picture.";
inline constexpr const char* kMatchAt = "Match %1 of %2 at X %3, Y %4%5"; // rank, count, x, y, then one of:
inline constexpr const char* kMatchStrictPasses = "; the strict test passes here too.";
inline constexpr const char* kMatchStrictFails = "; the strict test fails here.";
inline constexpr const char* kCopiedToClipboard = " copied to the clipboard."; // after what was copied
inline constexpr const char* kStrictCppCopy = "Strict test (C++)";
inline constexpr const char* kStrictPythonCopy = "Strict test (Python)";
inline constexpr const char* kStrictAutoHotkeyCopy = "Strict test (AutoHotkey)";
inline constexpr const char* kNinePointsCopy = "The nine points";

// The command line's help and version, the program's name filling "%s".
inline constexpr const char* kUsage = "Usage: %s [FILE]\n"
                                      "Shows a picture and reads the colours of its pixels.\n"
                                      "\n"
                                      "  FILE       a picture to open at start (.bmp, .ico, .emf, .wmf or .png)\n"
                                      "  --help     show this help and exit\n"
                                      "  --version  show the version and exit\n";
inline constexpr const char* kVersion = "hexopal %s\n";

// Problems with the command line, printed before the usage.
inline constexpr const char* kUnknownOption = "unknown option '%s'";
inline constexpr const char* kOnePictureOnly = "only one picture can be opened";
inline constexpr const char* kEmptyFileName = "an empty file name";

// The colour search's readouts when the colour is not in the picture.
inline constexpr const char* kColourNotFound = "NOT Found!";
inline constexpr const char* kNoCoordinate = "---";

// The live readout of the pixel under the pointer, as in "X: 7  Y: 3  TColor: 197127
// #070324"; "  Screen: 1031, 771" follows Y where the picture is a grab that does not
// start at the screen's corner.
inline constexpr const char* kReadoutX = "X: ";
inline constexpr const char* kReadoutY = "  Y: ";
inline constexpr const char* kReadoutScreen = "  Screen: "; // then x, ", " and y
inline constexpr const char* kReadoutTColor = "  TColor: "; // then the number, two spaces and #RRGGBB

// The marks on the squares of the colour box: the foreground's, the background's, both.
inline constexpr const char* kMarkForeground = "FG";
inline constexpr const char* kMarkBackground = "BG";
inline constexpr const char* kMarkBoth = "FB";

// The picture dialogs: the entries of their file type list, the name the save dialog
// offers first, and the size of the picture in the preview beside the files.
inline constexpr const char* kFilterAll = "All (*.bmp;*.ico;*.emf;*.wmf)";
inline constexpr const char* kFilterBitmaps = "Bitmaps (*.bmp)";
inline constexpr const char* kFilterIcons = "Icons (*.ico)";
inline constexpr const char* kFilterEnhancedMetafiles = "Enhanced Metafiles (*.emf)";
inline constexpr const char* kFilterMetafiles = "Metafiles (*.wmf)";
inline constexpr const char* kSaveFirstName = "default";
inline constexpr const char* kPreviewSize = "%1 x %2"; // width and height

// The check of a pixel test (Check menu): the strict test's tolerance and how robust
// the test is, after the counts of the check.
inline constexpr const char* kStrictTolerance = ", tolerance %s"; // after "(step 6"
inline constexpr const char* kUniqueUpTo = " Robustness: unique up to tolerance %s.";
inline constexpr const char* kExactCopyElsewhere = " Robustness: an exact copy exists elsewhere.";
inline constexpr const char* kNeverUnique =
    " Robustness: another point is at least as near to the test as the picked one, at any tolerance.";
// Check against picture: where the strict test passes in another capture.
inline constexpr const char* kAgainstPicture = "Against %s: strict test "; // then "(step 6): "
inline constexpr const char* kClipboardsPicture = "the clipboard's picture";
inline constexpr const char* kPassesNowhere = "passes nowhere.";
inline constexpr const char* kPassesWithPick = ", the picked one among them: "; // after "passes at 3 points"
inline constexpr const char* kPassesWithoutPick = ", not at the picked one: ";
inline constexpr const char* kAndMore = " and %s more";
// The pieces of a check's summary around its numbers, as in "Copied test (step 2): 3
// points; strict test (step 2, tolerance 16): 2 points. Smallest unique step: 1."
inline constexpr const char* kCheckCopiedTest = "Copied test "; // then the step and ": "
inline constexpr const char* kCheckColourOnly = "(colour only)"; // the copied test of the point alone
inline constexpr const char* kCheckStep = "(step %s"; // closed by ")" after any tolerance
inline constexpr const char* kCheckStrictTest = "; strict test "; // then the step and ": "
inline constexpr const char* kCheckOnePoint = " point"; // after the count 1
inline constexpr const char* kCheckPoints = " points"; // after any other count
inline constexpr const char* kCheckNotAtPick = ", not the picked one";
inline constexpr const char* kCheckOnlyAtPick = ", only the picked one";
inline constexpr const char* kCheckSmallestUniqueStep = " Smallest unique step: %s.";
inline constexpr const char* kCheckNoUniqueStep = " No unique step from 1 to 6.";
inline constexpr const char* kCheckPassesAt = "passes at %s"; // then " point" or " points"

// The Check menu's further commands: their captions, the tips the status line shows
// while they are highlighted, and what they report.
inline constexpr const char* kToleranceCaption = "Tolerance...";
inline constexpr const char* kToleranceTip =
    "Set how far each of red, green and blue may differ for the strict test to pass (0 to 255)";
inline constexpr const char* kToleranceTitle = "Tolerance";
inline constexpr const char* kToleranceLabel = "Tolerance of each of red, green and blue (0 to 255):";
inline constexpr const char* kToleranceSet = "Tolerance of the strict test: %s in each of red, green and blue.";
inline constexpr const char* kAgainstPictureCaption = "Check against picture...";
inline constexpr const char* kAgainstPictureTip =
    "Count where the strict test passes in another picture file, which stays closed";
inline constexpr const char* kAgainstClipboardCaption = "Check against clipboard picture";
inline constexpr const char* kAgainstClipboardTip =
    "Count where the strict test passes in the picture on the clipboard, which is not pasted";
inline constexpr const char* kShowMarksCaption = "Show marks";
inline constexpr const char* kShowMarksTip = "Show or hide the marks of the last check over the picture";
inline constexpr const char* kStrictPyautoguiCaption = "Copy strict test (pyautogui)";
inline constexpr const char* kStrictPyautoguiTip =
    "Copy the strict test as Python over pyautogui.pixelMatchesColor on the screen to the clipboard";
inline constexpr const char* kStrictPyautoguiCopied = "Strict test (pyautogui)"; // then " copied to the clipboard."
// A check's results end when the pick, the picture or the test they describe changes.
inline constexpr const char* kCheckEnded =
    "Check ended: the pick, the picture or the test changed. Check test (Ctrl+T) checks again.";
// Over the picture, where the marks of every passing point would hide most of it.
inline constexpr const char* kMarksSummary = "%s points pass: zoom in to see them marked";

// The menus and commands beyond the window design: captions, and the tips that the
// status line shows while a menu item is highlighted.
inline constexpr const char* kScreenMenuCaption = "&Screen";
inline constexpr const char* kCheckMenuCaption = "&Check";
inline constexpr const char* kViewMenuCaption = "&View";
inline constexpr const char* kCheckTestCaption = "Check test";
inline constexpr const char* kCheckTestTip =
    "Count the points where the copy button's test and the strict test pass, and mark them on the picture";
inline constexpr const char* kNextMatchCaption = "Next match";
inline constexpr const char* kNextMatchTip = "Pick the next point where the checked test passes, column by column";
inline constexpr const char* kPreviousMatchCaption = "Previous match";
inline constexpr const char* kPreviousMatchTip =
    "Pick the previous point where the checked test passes, column by column";
inline constexpr const char* kStrictCppCaption = "Copy strict test (C++)";
inline constexpr const char* kStrictCppTip =
    "Copy a C++ test of the picked point and all eight neighbours, joined by &&, to the clipboard";
inline constexpr const char* kStrictPythonCaption = "Copy strict test (Python)";
inline constexpr const char* kStrictPythonTip = "Copy the strict test as Python over a Pillow image to the clipboard";
inline constexpr const char* kStrictAutoHotkeyCaption = "Copy strict test (AutoHotkey)";
inline constexpr const char* kStrictAutoHotkeyTip =
    "Copy the strict test as AutoHotkey v2 over PixelGetColor to the clipboard";
inline constexpr const char* kNinePointsCaption = "Copy the nine points as data";
inline constexpr const char* kNinePointsTip =
    "Copy the picked point and its eight neighbours as lines of x, y, TColor, #RRGGBB to the clipboard";
inline constexpr const char* kPictureWindowCaption = "Picture window";
inline constexpr const char* kPictureWindowTip =
    "Show the whole picture in a window of its own, where a press picks as on Image1";
inline constexpr const char* kFindInWholePictureCaption = "Find in whole picture";
inline constexpr const char* kFindInWholePictureTip =
    "Find the first point of the value to find in the whole picture, column by column, as Find POINT does in Image1";
inline constexpr const char* kCopyScreenCaption = "Copy Screen";
inline constexpr const char* kCopyScreenTip =
    "Copy the top-left 1024 x 768 of the screen into the picture, as the Copy Screen button does";
inline constexpr const char* kCopyWholeScreenCaption = "Copy whole screen";
inline constexpr const char* kCopyWholeScreenTip = "Copy the whole desktop, every monitor, into the picture";
inline constexpr const char* kCopyMonitorCaption = "Copy monitor";
inline constexpr const char* kCopyMonitorTip = "Copy one monitor into the picture";
inline constexpr const char* kCopyRegionCaption = "Copy region...";
inline constexpr const char* kCopyRegionTip = "Choose a rectangle of the frozen screen and copy it into the picture";
// Test files: File > Open test... and Save test..., their dialogs and what they report.
inline constexpr const char* kOpenTestCaption = "Open test...";
inline constexpr const char* kOpenTestTip =
    "Read a pixel test from its file and make it the test of the picked point in this picture";
inline constexpr const char* kSaveTestCaption = "Save test...";
inline constexpr const char* kSaveTestTip = "Save the test of the picked point as a file that hexopal-cli check reads";
inline constexpr const char* kOpenTestTitle = "Open test";
inline constexpr const char* kSaveTestTitle = "Save test";
inline constexpr const char* kTestFilterOpen = "Tests (*.json)";
inline constexpr const char* kTestFilterStrict = "Strict test (*.json)";
inline constexpr const char* kTestFilterCopied = "Copy button's test (*.json)";
inline constexpr const char* kTestFirstName = "test.json";
// The test's form as a file names it, then the file's name.
inline constexpr const char* kTestSaved = "Test (%1) saved to %2.";
// The file's name, the point, step and tolerance.
inline constexpr const char* kTestOpened = "Test opened from %1: X %2, Y %3, step %4, tolerance %5.";
// The file's name, the test's point, and the picture's width and height.
inline constexpr const char* kTestOutsidePicture =
    "The test in %1 lies outside this picture: X %2, Y %3 in a picture of %4 x %5 pixels";
// An item of Screen > Copy monitor: its name, width, height and the screen point of its corner.
inline constexpr const char* kMonitorItem = "%1 (%2 x %3 at %4, %5)";
// The desktop extras: the Edit menu's further items and the zoom, by its shortcuts alone.
inline constexpr const char* kPastePictureCaption = "&Paste picture";
inline constexpr const char* kCopyHexCaption = "Copy colour as #RRGGBB";
inline constexpr const char* kCopyPointColourCaption = "Copy &X, Y and colour";
inline constexpr const char* kZoomInCaption = "Zoom in";
inline constexpr const char* kZoomOutCaption = "Zoom out";
inline constexpr const char* kZoomResetCaption = "Actual size";

// Accessible names and descriptions that are not rows of a design table.
inline constexpr const char* kLiveReadoutPurpose = "Pixel under the pointer";
inline constexpr const char* kGridCellName = "Grid cell row %1, column %2";
inline constexpr const char* kGridMarkerName = "Grid frame marker";
inline constexpr const char* kStatusBarName = "Status bar";

// Test files: why one is refused, its name filling the first "%s".
inline constexpr const char* kTestFileEmpty = "Test file %s is empty";
inline constexpr const char* kTestFileTruncated = "Test file %s ends too early, at line %s, column %s";
inline constexpr const char* kTestFileDamaged = "Test file %s is not valid JSON: %s"; // the parser's cause
inline constexpr const char* kTestFileForeign = "Test file %s is not a Hexopal test file: %s";
inline constexpr const char* kTestFileVersion = "Test file %s is of version %s; this program reads version 1 only";
inline constexpr const char* kTestFileField = "Test file %s: %s"; // which field, and what is wrong with it
inline constexpr const char* kTestFilePatch = "Test file %s has a damaged patch: %s";

// The command line's checks of test files against captures.
inline constexpr const char* kCannotReadFolder = "Cannot read folder %s";
inline constexpr const char* kNoPicturesInFolder = "Folder %s holds no BMP or PNG pictures";
inline constexpr const char* kCaptureNotPixels =
    "%s is an icon or metafile: the command line checks BMP and PNG captures, whose pixels need no drawing";
// A patch test that cannot be checked: the test file's name, then the cause.
inline constexpr const char* kCannotCheckPatch = "Cannot check the patch test %s";
inline constexpr const char* kFlatPatch = "Its patch is flat: red, green or blue is the same in every pixel, and "
                                          "correlation scores such a patch the same everywhere";

// Patch tests.
inline constexpr const char* kNoCorrelation =
    "Correlation patch tests need OpenCV's image processing, which this build of Hexopal lacks";
// Save patch...: the patch's file name, then why it was not written.
inline constexpr const char* kPatchNotSaved = "Cannot save the patch file %s";

// Check > Patch test and its panel: the smallest patch around the pick that is found only
// at its place, for each kind of match, with what copies and saves it.
inline constexpr const char* kPatchTestCaption = "Patch test";
inline constexpr const char* kPatchTestTip =
    "Find the smallest patch around the picked point that matches only at its place: exactly, within the "
    "tolerance and by correlation";
inline constexpr const char* kSavePatchCaption = "Save patch...";
inline constexpr const char* kSavePatchTip =
    "Save the patches of the last patch test as PNG files, under the names their copied code uses, into a folder";
inline constexpr const char* kSavePatchTitle = "Save patch into folder";
inline constexpr const char* kPatchPanelTitle = "Hexopal - patch test";
inline constexpr const char* kPatchKindExact = "Exact";
inline constexpr const char* kPatchKindTolerant = "Within tolerance %1";
inline constexpr const char* kPatchKindCorrelation = "Correlation";
inline constexpr const char* kPatchCopyPyautogui = "Copy pyautogui";
inline constexpr const char* kPatchCopyOpenCv = "Copy OpenCV (Python)";
inline constexpr const char* kPatchCopyAutoHotkey = "Copy AutoHotkey";
inline constexpr const char* kPatchCopyCpp = "Copy C++";
inline constexpr const char* kPatchSaveTest = "Save test...";
inline constexpr const char* kPatchSavePatches = "Save patch...";
// Each kind's line: its name, then what was found.
inline constexpr const char* kPatchLine = "%1: %2";
// The patch's size and where the point lies in it: x, y, width, height.
inline constexpr const char* kPatchSize = "point at %1, %2 of %3 x %4";
inline constexpr const char* kPatchClipped = " (clipped at the picture's edge)";
inline constexpr const char* kPatchNoneUnique = "none up to 65 x 65 is found only here";
inline constexpr const char* kPatchNoneClear = "none up to 65 x 65 stands clear (at 65 x 65: %1)";
inline constexpr const char* kPatchFlat = "the patch is flat, unfit for correlation";
// Correlation: the score here, the best elsewhere and its place, the margin, the confidence.
inline constexpr const char* kPatchScores = "score %1 here, best elsewhere %2 at X %3, Y %4, margin %5; confidence=%6";
inline constexpr const char* kPatchScoresAlone = "score %1 here, no other place; confidence=%2";
inline constexpr const char* kPatchCorrelating = "correlating...";
inline constexpr const char* kPatchCorrelationDropped = "not worked out: the pick or the picture changed meanwhile";
inline constexpr const char* kPatchWorking = "Patch test: %1; correlation is being worked out...";
inline constexpr const char* kPatchStatus = "Patch test: %1."; // the kinds' lines joined by "; "
inline constexpr const char* kPatchNoTest = "No patch test of this picture: run Patch test (Ctrl+Shift+U) first.";
inline constexpr const char* kPatchCopied = "Patch test (%1, %2)"; // form, kind; then " copied to the clipboard."
// Save patch...: how many files and the folder.
inline constexpr const char* kPatchesSaved = "Patch files saved into %2: %1.";
inline constexpr const char* kPatchTestSaved = "Patch test (%1) saved to %2.";
// The marks of one kind: its name, how many places, whether the pick is one of them.
inline constexpr const char* kPatchMatches = "Patch test (%1) matches at %2%3. F3 steps through them.";
inline constexpr const char* kPatchOnePlace = "1 place";
inline constexpr const char* kPatchPlaces = "%1 places"; // any other count
inline constexpr const char* kPatchMatchesOnce = "Patch test (%1) matches only at its place.";
inline constexpr const char* kPatchAtPick = ", its own among them";
inline constexpr const char* kPatchNotAtPick = ", not at its own";
// After "Match i of n at X, Y" when walking a patch test's places.
inline constexpr const char* kPatchWalkNote = ": a place of the patch test.";
// Check against picture with a patch test shown: the source, the kind, the count, whether
// it matches at its place, the first places.
inline constexpr const char* kPatchAgainst = "Against %1: patch test (%2) matches at %3%4%5";
inline constexpr const char* kPatchAgainstFirst = ": %1.";

} // namespace hexopal
