#pragma once
// Form1: the main window with every control, its menus and actions, and the event
// handlers. The handlers live in one file per subsystem (form_*.cpp).

#include <QMainWindow>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "check/point_pattern.h"
#include "image/picture_surface.h"
#include "snippets/neighbourhood.h"
#include "window/form_design.h"
#include "window/form_ui.h"
#include "window/pick.h"

class QAction;
class QLabel;
class QLineEdit;
class QScrollArea;
class PictureView;
class Swatch;
class ColourDialog;
class PictureDialog;
class PictureWindow;
struct CheckOverlay;
namespace hexopal {
struct ScreenPlace;
}

// The last pick whose pixel read gave a colour; 0 at start.
extern std::int32_t LastPickX;
extern std::int32_t LastPickY;
// The picture point of each grid cell at the last neighbourhood capture, row by row.
extern hexopal::NeighbourTable NeighbourCoords;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The design's controls, actions and menus, filled once by the constructor.
    FormUi ui;

    hexopal::PictureSurface& picture() { return picture_; }

    QLabel* statusText() const { return statusText_; }
    QScrollArea* scrollBox() const { return ui.ScrollBox1; }
    PictureView* image() const { return ui.Image1; }
    // The last pick whose pixel read gave a colour, for what the window does beyond
    // its design; none before the first.
    const std::optional<Pick>& currentPick() const { return pick_; }
    // The readout with the keyboard focus, or null.
    QLineEdit* focusedReadout() const;

    // Point pick and neighbourhood grid.
    void Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int X, int Y);
    void CaptureNeighbourhood(int X, int Y);
    void ShapeCellMouseDown(hexopal::GridCell cell); // Shape_p11 .. Shape_p99
    void ShowPointCoordinates(std::int32_t x, std::int32_t y);
    void ShowPointColor(const Swatch& cell);

    // Snippets and copies.
    void BitBtn11Click(); // copy button beside the point: the point test snippet
    void BitBtn13Click(); // copy button under the grid: the cell snippet
    void CopyFieldToClipboard(QLineEdit* field);

    // Picture files.
    void ActionOpenExecute(); // "Open image..."
    void ActionSaveExecute(); // "Save image..."
    // Loads a picture file as "Open image..." does after its dialog; every failure,
    // a missing file included, goes to the error display. For the command line and drops.
    void OpenPictureFile(const QString& name);

    // Desktop extras: keyboard nudge, zoom, live readout, paste and the hex copies.
    void Image1KeyNudge(int dx, int dy);
    void Image1Zoom(int zoom, QPointF about);
    void Image1MouseMove(int x, int y);
    void ActionZoomInExecute();
    void ActionZoomOutExecute();
    void ActionZoomResetExecute();
    void EditPastePictureExecute();
    void EditCopyHexExecute();
    void EditCopyPointColourExecute();
    QLabel* liveReadout() const { return liveReadout_; }

    // Screen capture.
    void Button1Click(); // "Copy Screen"
    void Button2Click(); // "Test - FOR"
    // The Screen menu beside it: the whole desktop, one monitor, a region chosen on the
    // frozen screen. Each becomes the picture, which remembers where it lay.
    void ActionCopyScreenExecute();
    void ActionCopyWholeScreenExecute();
    void ActionCopyRegionExecute();
    void copyMonitor(const std::string& name);

    // Colour tools. Handlers keep the names of the window design; the comment gives
    // each button's caption.
    void Button3Click(); // "Get"
    void Button4Click(); // "Color dialog"
    void Button5Click(); // "Find POINT"
    void Button6Click(); // "=>"
    void Button7Click(); // "CDialog"
    void Button8Click(); // "Clear"
    void BitBtn12Click(); // "Clear image"
    void ListBox_def_colorsClick(); // a named colour chosen in the list

    // Pixel tests that hold: the check, stepping through its matches, the strict test.
    void ActionCheckTestExecute();
    void ActionNextMatchExecute();
    void ActionPreviousMatchExecute();
    void ActionStrictCppExecute();
    void ActionStrictPythonExecute();
    void ActionStrictAutoHotkeyExecute();
    void ActionNinePointsExecute();
    void ActionStrictPyautoguiExecute();
    // Tests that hold on other captures.
    void ActionToleranceExecute(); // "Tolerance...": of the strict test, 0 to 255
    void ActionCheckAgainstPictureExecute();
    void ActionCheckAgainstClipboardExecute();
    void ActionShowMarksExecute();
    int tolerance() const { return tolerance_; }

    // The whole picture: its own window, and "Find POINT" over all of it.
    void ActionPictureWindowExecute();
    void ActionFindInWholePictureExecute();
    // A press and the arrow keys in the picture window, as on Image1 at that point,
    // but over the whole picture.
    void PictureWindowMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int X, int Y);
    void PictureWindowKeyNudge(int dx, int dy);
    // The picture window, or null while it has never been opened.
    PictureWindow* pictureWindow() const { return pictureWindow_.get(); }

    // Menu.
    void ActionExitExecute(); // "E&xit"
    void ActionContentsExecute(); // "&Contents"
    void ActionAboutExecute(); // "&About"
    void EditCopy1Execute(); // "&Copy"
    void EditCut1Execute(); // "Cu&t"
    void EditSelectAll1Execute(); // "Select &All"
    void EditDelete1Execute(); // "&Delete"
    void EditUndo1Execute(); // "&Undo"
    // Greys the edit actions unless a readout has the focus and something to act on.
    void updateEditActions();

    // Runs a handler; an error that escapes it goes to the error display.
    void handle(Handler handler);

    // The one colour dialog for the whole run, shared by "CDialog" and "Color dialog";
    // made at its first use, owned by the form.
    ColourDialog* ColorDialog1();
    // The picture dialogs, each keeping its last chosen name; made at first use.
    PictureDialog* OpenPictureDialog1();
    PictureDialog* SavePictureDialog1();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildClient(QWidget* client);
    void buildGrid(QWidget* client);
    void buildMenus();
    void buildStatusBar();
    void buildDesktopActions();
    void wireImage1();
    // Accessible names for every control and a Tab order that reads the window.
    void describeControls();
    // The live readout's text, which is also what a screen reader hears of it.
    void showLiveReadout(const QString& text);
    void orderTabs();
    // Brings the picture's top-left corner into view after a new picture.
    void showNewPicture();
    // The picture was replaced or drawn on: both views show it again.
    void pictureRedrawn();
    // The marks of a check, on both views.
    void setCheckMarks(std::shared_ptr<const CheckOverlay> overlay);
    void clearCheckMarks();
    // After a pick: the picture window frames the picked point and scrolls to it.
    void followPick();
    // Opens the picture window, or brings it to the front, scrolled to the point.
    void showInPictureWindow(hexopal::Point point);
    // Takes a part of the screen as Copy Screen takes its corner: out of the way when
    // "Hide on copy" says so, after the same pause; the picture changes only when the
    // grab gives a picture, which then remembers the screen point of its corner.
    struct ScreenPart {
        hexopal::Bitmap picture;
        hexopal::Point origin;
    };
    void takeScreenPart(const std::function<hexopal::Result<ScreenPart>()>& grab);
    // The Copy monitor submenu, listed afresh each time it opens.
    void listMonitors();
    // The found readouts and swatch of "Find POINT", for a search's answer.
    void showFound(const hexopal::Bitmap& bitmap, std::optional<hexopal::Point> found);
    void zoomAboutPointer(int steps);
    QWidget* makeControl(const struct ControlSpec& spec, QWidget* parent);
    QScrollArea* buildPictureArea(QWidget* parent);
    // The pattern of the picked point at the chosen step, or none before a pick.
    std::optional<hexopal::PointPattern> pickedPattern(const hexopal::Bitmap& bitmap) const;
    // Picks the next or previous match of the last check and shows where it is.
    void stepToMatch(bool forward);
    // Puts the text written from the picked pattern on the clipboard and says so; the
    // writer learns where the picture lies on the screen (at (0, 0) when it was not grabbed).
    using PatternWriter = std::string (*)(const hexopal::PointPattern&, const hexopal::ScreenPlace&);
    void copyStrictText(const QString& what, PatternWriter write);
    // Ends the last check's results whenever the test they describe changes.
    void wireCheck();
    // The last check's results end: its marks and match list go, and the status text
    // that told them says so.
    void endCheck();
    void checkEnded();
    // Sets a status text that tells the results of the last check.
    void showCheckStatus(const QString& text);
    // Reports where the strict test of the picked point passes in another picture.
    void checkAgainst(const hexopal::Bitmap& other, const QString& source);

    int tolerance_ = 0;
    QString checkStatus_; // the status text telling the last check's results

    hexopal::PictureSurface picture_;
    std::optional<Pick> pick_;
    ColourDialog* colorDialog1_ = nullptr;
    PictureDialog* openPictureDialog1_ = nullptr;
    PictureDialog* savePictureDialog1_ = nullptr;
    QLabel* statusText_ = nullptr;
    QLabel* liveReadout_ = nullptr;
    QString draggedFile_; // the file a drag over the window carries
    std::unique_ptr<PictureWindow> pictureWindow_; // a top-level window of its own
    QMenu* monitorMenu_ = nullptr; // Screen > Copy monitor
};

// Whether a picture point lies outside what Image1 shows (its top-left 1024 x 768).
bool outsideImage1(hexopal::Point point);
