#pragma once
// Form1: the main window with every control, its menus and actions, and the event
// handlers. The handlers live in one file per subsystem (form_*.cpp).

#include <QHash>
#include <QMainWindow>
#include <array>
#include <cstdint>

#include "form_design.h"
#include "neighbourhood.h"
#include "picture_surface.h"

class QAction;
class QLabel;
class QLineEdit;
class QScrollArea;
class PictureView;
class Swatch;
class ColourDialog;
class PictureDialog;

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

    hexopal::PictureSurface& PictureSurface() { return picture_; }

    // A control of the design by its name; null if there is none of that type.
    template <typename W>
    W* control(const char* name) const
    {
        return qobject_cast<W*>(controls_.value(QLatin1String(name)));
    }
    QLineEdit* readout(const char* name) const;
    Swatch* swatch(const char* name) const;
    Swatch* cell(hexopal::GridCell cell) const;
    QAction* action(const char* name) const;
    QLabel* statusText() const { return statusText_; }
    QScrollArea* scrollBox() const;
    PictureView* image() const { return image1_; }
    // The readout with the keyboard focus, or null.
    QLineEdit* focusedReadout() const;

    // Point pick and neighbourhood grid.
    void Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int X, int Y);
    void CaptureNeighbourhood(int X, int Y);
    void ShapeCellMouseDown(hexopal::GridCell cell); // Shape_p11 .. Shape_p99
    void ShowPointCoordinates(std::int32_t x, std::int32_t y);
    void ShowPointColor(const Swatch& cell);

    // Snippets and copies.
    void BitBtn11Click();
    void BitBtn13Click();
    void CopyFieldToClipboard(QLineEdit* field);

    // Picture files.
    void ActionOpenExecute();
    void ActionSaveExecute();

    // Screen capture.
    void Button1Click();
    void Button2Click();

    // Colour tools.
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void BitBtn12Click();
    void ListBox_def_colorsClick();

    // Menu.
    void ActionExitExecute();
    void ActionContentsExecute();
    void ActionAboutExecute();
    void EditCopy1Execute();
    void EditCut1Execute();
    void EditSelectAll1Execute();
    void EditDelete1Execute();
    void EditUndo1Execute();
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

private:
    void buildClient(QWidget* client);
    void buildGrid(QWidget* client);
    void buildMenus();
    void buildStatusBar();
    QWidget* makeControl(const struct ControlSpec& spec, QWidget* parent);

    hexopal::PictureSurface picture_;
    QHash<QString, QWidget*> controls_;
    std::array<Swatch*, hexopal::kGridCells> cells_{};
    QHash<QString, QAction*> actions_;
    PictureView* image1_ = nullptr;
    QLabel* statusText_ = nullptr;
};

