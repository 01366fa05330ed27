#pragma once
// The Check menu: pixel tests that hold. It checks the copy button's test and the
// strict test against the whole picture and marks where they pass, steps through those
// points, writes the strict test for other languages, keeps the strict test's
// tolerance, and checks the test against another capture. None of it changes the
// picture. A check's results last until the pick, the picture or the test changes.

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "check/match_set.h"
#include "check/point_pattern.h"

class StatusLine;
class TForm1;
class WholePicture;
struct CheckOverlay;
namespace hexopal {
class Bitmap;
struct ScreenPlace;
} // namespace hexopal

class CheckMenu : public QObject {
    Q_OBJECT
public:
    CheckMenu(TForm1& form, StatusLine& status, WholePicture& wholePicture);

    // Check test, and Next match and Previous match among the points it found.
    void checkTest();
    void nextMatch();
    void previousMatch();
    // The strict test written out, on the clipboard.
    void copyStrictCpp();
    void copyStrictPython();
    void copyStrictAutoHotkey();
    void copyStrictPyautogui();
    void copyNinePoints();
    // Tests that hold on other captures.
    void chooseTolerance(); // "Tolerance...": of the strict test, 0 to 255
    void checkAgainstPicture();
    void checkAgainstClipboard();
    void showMarks();
    // Marks the places where another kind of test matches (a patch test's), with its
    // status text, for Next and Previous match; the walk says the note at each place.
    void showMatches(hexopal::TestMatches matches, const QString& statusText, const char* walkNote);

    int tolerance() const { return tolerance_; }
    // The test of the pick as the Check menu checks it and copies it, or none before a
    // pick (the status line then asks for one).
    std::optional<hexopal::PointPattern> currentTestOrAsk() { return pickedPatternOrAsk(); }
    // A test read from a file: its tolerance and step become the menu's, and while the
    // pick stays at its point with them, its colours are the test, wherever the picture
    // that is checked came from.
    void adopt(const hexopal::PointPattern& opened);
    // The last check's results while they describe the picture, or null.
    const CheckOverlay* results() const;
    std::shared_ptr<const CheckOverlay> marks() const { return results() != nullptr ? results_ : nullptr; }

    // The results end: the test they describe changed, or a press picked elsewhere.
    void end();

private:
    // The pattern of the picked point at the chosen step; before a pick, none, and the
    // status line asks for one.
    std::optional<hexopal::PointPattern> pickedPatternOrAsk();
    std::optional<hexopal::PointPattern> pickedPattern(const hexopal::Bitmap& bitmap) const;
    void stepToMatch(bool forward);
    // Puts the text written from the picked pattern on the clipboard and says so; the
    // writer learns where the picture lies on the screen (at (0, 0) when it was not grabbed).
    using PatternWriter = std::string (*)(const hexopal::PointPattern&, const hexopal::ScreenPlace&);
    void copyStrictText(const char* what, PatternWriter write);
    // Reports where the strict test of the picked point passes in another picture.
    void checkAgainst(const hexopal::PointPattern& pattern, const hexopal::Bitmap& other, const QString& source);
    // A status text that tells the results, and so ends with them.
    void showResultStatus(const QString& text);
    // The results are gone: a status text that told them says that they ended.
    void ended();

    TForm1& form_;
    StatusLine& status_;
    WholePicture& wholePicture_;
    int tolerance_ = 0;
    std::optional<hexopal::PointPattern> opened_; // the test read from a file, if any
    std::shared_ptr<const CheckOverlay> results_;
    std::optional<std::uint64_t> resultStatus_; // the status text that tells the results
};
