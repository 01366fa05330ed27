#pragma once
// Check > Patch test: the smallest patch around the pick that is found only at its place,
// exactly, within the Check menu's tolerance and by correlation, shown in the status line
// and a panel that copies each kind's code and marks where the chosen kind matches (F3
// walks them through the Check menu). File > Save patch... writes the patches that the
// copies name.
//
// The exact and tolerant searches take a few passes over the picture and run at once;
// the correlation takes up to six passes of OpenCV's matchTemplate, close to a second
// each on a large picture, so it runs on a thread of its own and its result comes back
// through the event loop. A new pick or picture meanwhile makes that result stale: it is
// dropped when it comes.

#include <QObject>
#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <thread>

#include "check/fragments.h"
#include "patch/patch.h"
#include "patch/patch_correlation.h"
#include "patch/patch_fragments.h"

class PatchTestPanel;
class StatusLine;
class TForm1;

class PatchTests : public QObject {
    Q_OBJECT
public:
    PatchTests(TForm1& form, StatusLine& status);
    ~PatchTests() override;

    void patchTest(); // "Patch test"
    void savePatch(); // "Save patch...": asks for a folder
    // What Save patch... does with the folder chosen.
    void savePatchesInto(const QString& folder);
    // The panel's "Save test...", and what it does with the file chosen.
    void saveTest();
    void saveTestAs(const QString& fileName);
    // The panel's copies, of the kind chosen there.
    void copy(hexopal::PatchForm form);
    // Marks where the kind's test matches, for the walk of Next and Previous match.
    void showMatches(hexopal::PatchMatch kind);

    // The patch test of the kind chosen in the panel while the pick and the picture are
    // those it was made from: the test that Check against picture... checks.
    std::optional<hexopal::PatchTest> currentTest() const;
    // Where the test matches in another capture, in the status line.
    void checkAgainst(const hexopal::PatchTest& test, const hexopal::Bitmap& other, const QString& source);

    // Whether a correlation is still being worked out.
    bool correlating() const { return !workers_.empty(); }
    // The panel, made at the first patch test; null before.
    PatchTestPanel* panel() const { return panel_; }

private:
    // What the last patch test found around its point.
    struct Found {
        hexopal::Point point;
        std::uint64_t revision = 0;
        hexopal::ScreenPlace place;
        std::optional<hexopal::Patch> exact;
        int tolerance = 0; // 0: no tolerant search
        std::optional<hexopal::Patch> tolerant;
        bool correlating = false;
        std::optional<hexopal::CorrelationFit> correlation; // the clear one, else the best tried
        QString correlationError;
    };
    std::optional<hexopal::PatchTest> test(hexopal::PatchMatch kind) const;
    bool stillCurrent() const;
    void correlationDone(std::uint64_t run, hexopal::Result<hexopal::CorrelationSearch> search);
    QString summary(const QString& separator) const;
    void showFound(); // the panel's texts, kinds and buttons
    PatchTestPanel* makePanel();

    TForm1& form_;
    StatusLine& status_;
    PatchTestPanel* panel_ = nullptr;
    std::optional<Found> found_;
    std::uint64_t run_ = 0; // the patch test whose correlation is awaited
    std::uint64_t workingStatus_ = 0; // the status text that says it is under way
    std::map<std::uint64_t, std::thread> workers_; // by run; each joined when its result arrives
};
