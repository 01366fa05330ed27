#pragma once
// Form1: the main window with every control of its design, its menus and actions, the
// design's handlers (one file per subsystem, form_*.cpp) and the program's globals.
// Each feature beyond the design is a class of its own that the form owns: the Check
// menu, the Screen menu, the whole picture in its own window, the desktop extras, test
// files and patch tests.

#include <QMainWindow>
#include <cstdint>
#include <memory>
#include <optional>

#include "image/picture_surface.h"
#include "snippets/neighbourhood.h"
#include "window/command.h"
#include "window/form_ui.h"
#include "window/pick.h"

class QLabel;
class QLineEdit;
class QScrollArea;
class PictureView;
class Swatch;
class ColourDialog;
class PictureDialog;
class CheckMenu;
class DesktopExtras;
class PatchTests;
class ScreenMenu;
class StatusLine;
class TestFiles;
class WholePicture;
struct ControlSpec;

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
    const hexopal::PictureSurface& picture() const { return picture_; }
    QScrollArea* scrollBox() const { return ui.ScrollBox1; }
    PictureView* image() const { return ui.Image1; }
    // The status bar's text, and the one way to show a status text.
    QLabel* statusText() const;
    StatusLine& statusLine() { return *statusLine_; }
    // The last pick whose pixel read gave a colour, for what the window does beyond
    // its design; none before the first.
    const std::optional<Pick>& currentPick() const { return pick_; }
    // The readout with the keyboard focus, or null.
    QLineEdit* focusedReadout() const;

    // The features beyond the window design.
    CheckMenu& checkMenu() { return *checkMenu_; }
    ScreenMenu& screenMenu() { return *screenMenu_; }
    WholePicture& wholePicture() { return *wholePicture_; }
    DesktopExtras& desktopExtras() { return *desktopExtras_; }
    TestFiles& testFiles() { return *testFiles_; }
    PatchTests& patchTests() { return *patchTests_; }

    // Point pick and neighbourhood grid.
    void Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int X, int Y);
    // Shows a pick in the readouts, the grid and the picture window, as a press that
    // read its colour there does.
    void showPick(const Pick& pick);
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

    // Screen capture.
    void Button1Click(); // "Copy Screen"
    void Button2Click(); // "Test - FOR"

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
    // The found readouts and swatch of "Find POINT", for a search's answer.
    void showFound(const hexopal::Bitmap& bitmap, std::optional<hexopal::Point> found);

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

    // The picture was replaced: its top-left corner comes into view on both views.
    void showNewPicture();
    // The picture was replaced or drawn on: both views show it again.
    void pictureRedrawn();

    // Runs a handler or command; an error that escapes it goes to the error display.
    void handle(Handler handler);
    void handle(Command command);

    // The one colour dialog for the whole run, shared by "CDialog" and "Color dialog";
    // made at its first use, owned by the form.
    ColourDialog* ColorDialog1();
    // The picture dialogs, each keeping its last chosen name; made at first use.
    PictureDialog* OpenPictureDialog1();
    PictureDialog* SavePictureDialog1();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildClient(QWidget* client);
    void buildGrid(QWidget* client);
    void buildMenus();
    void buildStatusBar();
    // Accessible names for every control and a Tab order that reads the window.
    void describeControls();
    void orderTabs();
    QWidget* makeControl(const ControlSpec& spec, QWidget* parent);
    QScrollArea* buildPictureArea(QWidget* parent);

    hexopal::PictureSurface picture_;
    std::optional<Pick> pick_;
    ColourDialog* colorDialog1_ = nullptr;
    PictureDialog* openPictureDialog1_ = nullptr;
    PictureDialog* savePictureDialog1_ = nullptr;
    std::unique_ptr<StatusLine> statusLine_;
    std::unique_ptr<WholePicture> wholePicture_;
    std::unique_ptr<CheckMenu> checkMenu_;
    std::unique_ptr<ScreenMenu> screenMenu_;
    std::unique_ptr<DesktopExtras> desktopExtras_;
    std::unique_ptr<TestFiles> testFiles_;
    std::unique_ptr<PatchTests> patchTests_;
};
