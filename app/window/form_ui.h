#pragma once
// Every control, action and menu of the window design as a typed member named as the
// design names it, as Qt's generated Ui classes hold them: ui.Edit_x, ui.ActionOpen.
// The window fills it once, from the design tables (form_design.cpp binds each row to
// its member), so a name spelt wrong does not compile.

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <array>

#include "snippets/neighbourhood.h"
#include "widgets/bevel.h"
#include "widgets/colour_grid.h"
#include "widgets/picture_view.h"
#include "widgets/radio_group.h"
#include "widgets/swatch.h"

struct FormUi {
    // The grid cell at (row, column).
    Swatch* cell(hexopal::GridCell at) const { return cells[static_cast<std::size_t>(hexopal::cellIndex(at))]; }

    // Picture area.
    QLabel* Label6 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    PictureView* Image1 = nullptr; // inside ScrollBox1

    // Pick readouts.
    QLabel* Label1 = nullptr;
    QLineEdit* Edit_color = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Edit_x = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Edit_y = nullptr;
    QPushButton* BitBtn11 = nullptr;
    QLabel* Label16 = nullptr;
    Swatch* ShapeColorA = nullptr;
    QPushButton* Button6 = nullptr;
    QLabel* Label15 = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* Edit_R = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* Edit_G = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QLabel* Label10 = nullptr;
    QLineEdit* Edit_B = nullptr;
    QPushButton* BitBtn6 = nullptr;

    // Step settings and neighbourhood grid (the cells follow their rule).
    RadioGroup* RadioGroup_step = nullptr;
    QCheckBox* CheckBox_sixty = nullptr;
    Bevel* Bevel3 = nullptr;
    std::array<Swatch*, hexopal::kGridCells> cells{}; // Shape_p11 .. Shape_p99, row by row
    Swatch* Shape29 = nullptr;
    Swatch* Shape109 = nullptr;
    Swatch* Shape84 = nullptr;
    Swatch* Shape95 = nullptr;
    Swatch* Shape65 = nullptr;
    Swatch* Shape103 = nullptr;
    Swatch* Shape118 = nullptr;
    Swatch* Shape6 = nullptr;
    QCheckBox* CheckBox_catch_color = nullptr;
    QLabel* Label19 = nullptr;
    QLineEdit* Edit_color_point = nullptr;
    Swatch* Shape_point_color = nullptr;
    Bevel* Bevel4 = nullptr;
    QLabel* Label20 = nullptr;
    QLineEdit* Edit_color_point_x = nullptr;
    QLabel* Label21 = nullptr;
    QLineEdit* Edit_color_point_y = nullptr;
    QPushButton* BitBtn13 = nullptr;

    // Screen copy commands.
    QCheckBox* CheckBox_hide = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* BitBtn12 = nullptr;
    QCheckBox* CheckBox_as_colors = nullptr;

    // Colour box.
    QLabel* Label17 = nullptr;
    Bevel* Bevel2 = nullptr;
    ColourGrid* CColorGrid1 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Edit_fg = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* Edit_bg = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* Button3 = nullptr;

    // Dialog colour.
    Swatch* ShapeColorB = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* Edit_dlg_color = nullptr;
    QPushButton* BitBtn7 = nullptr;
    QPushButton* Button4 = nullptr;
    Bevel* Bevel1 = nullptr;

    // Value to find and found point.
    QPushButton* Button7 = nullptr;
    QLabel* Label14 = nullptr;
    QLineEdit* Edit_value_to_find = nullptr;
    Swatch* Shape_value_to_find = nullptr;
    QPushButton* BitBtn9 = nullptr;
    Swatch* ShapeColorFound = nullptr;
    QLabel* Label11 = nullptr;
    QLineEdit* Edit_found_color = nullptr;
    QPushButton* BitBtn8 = nullptr;
    QLabel* Label12 = nullptr;
    QLineEdit* Edit_found_x = nullptr;
    QLabel* Label13 = nullptr;
    QLineEdit* Edit_found_y = nullptr;
    QPushButton* Button8 = nullptr;
    QPushButton* Button5 = nullptr;

    // Named colours.
    QLabel* Label18 = nullptr;
    Swatch* Shape_def_colors = nullptr;
    QListWidget* ListBox_def_colors = nullptr;
    QLineEdit* Edit_def_colors = nullptr;
    QPushButton* BitBtn10 = nullptr;

    // The designed actions.
    QAction* ActionExit = nullptr;
    QAction* ActionOpen = nullptr;
    QAction* EditCopy1 = nullptr;
    QAction* EditCut1 = nullptr;
    QAction* EditSelectAll1 = nullptr;
    QAction* EditDelete1 = nullptr;
    QAction* EditUndo1 = nullptr;
    QAction* ActionSave = nullptr;
    QAction* ActionContents = nullptr;
    QAction* ActionAbout = nullptr;
    QAction* ActionCheckTest = nullptr;
    QAction* ActionNextMatch = nullptr;
    QAction* ActionPreviousMatch = nullptr;
    QAction* ActionStrictCpp = nullptr;
    QAction* ActionStrictPython = nullptr;
    QAction* ActionStrictAutoHotkey = nullptr;
    QAction* ActionNinePoints = nullptr;
    QAction* ActionTolerance = nullptr;
    QAction* ActionCheckAgainstPicture = nullptr;
    QAction* ActionCheckAgainstClipboard = nullptr;
    QAction* ActionShowMarks = nullptr;
    QAction* ActionStrictPyautogui = nullptr;
    QAction* ActionPictureWindow = nullptr;
    QAction* ActionFindInWholePicture = nullptr;
    QAction* ActionCopyScreen = nullptr;
    QAction* ActionCopyWholeScreen = nullptr;
    QAction* ActionCopyMonitor = nullptr;
    QAction* ActionCopyRegion = nullptr;
    QAction* ActionOpenTest = nullptr;
    QAction* ActionSaveTest = nullptr;
    QAction* ActionPatchTest = nullptr;
    QAction* ActionSavePatch = nullptr;
    // The desktop extras' actions.
    QAction* EditPastePicture = nullptr;
    QAction* EditCopyHex = nullptr;
    QAction* EditCopyPointColour = nullptr;
    QAction* ActionZoomIn = nullptr;
    QAction* ActionZoomOut = nullptr;
    QAction* ActionZoomReset = nullptr;

    // The menus.
    QMenu* File1 = nullptr;
    QMenu* Edit1 = nullptr;
    QMenu* Screen1 = nullptr;
    QMenu* Check1 = nullptr;
    QMenu* View1 = nullptr;
    QMenu* Help1 = nullptr;
};
