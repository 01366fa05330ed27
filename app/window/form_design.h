#pragma once
// The main window's design: every control with its name, kind, caption, place, size
// and initial state, and the menus with their actions. The window is built from it
// and a test checks the built window against it.

#include <span>
#include <string>

#include "base/geometry.h"
#include "base/tcolor.h"
#include "snippets/neighbourhood.h"
#include "window/command.h"

class QAction;
class QLineEdit;
class QMenu;
class QWidget;
struct FormUi;

// Ties a design row to its member of FormUi (bound<&FormUi::Edit_x>, form_ui_binding.h):
// keeps the row's widget there, and reads it back for code that walks the design.
struct ControlBinding {
    bool (*keep)(FormUi& ui, QWidget* widget); // false if the widget is not of the member's type
    QWidget* (*widget)(const FormUi& ui);
};
using ActionMember = QAction* FormUi::*;

enum class ControlKind {
    Label,
    Readout,
    Button,
    CopyButton, // glyph of two sheets, no caption
    CaptionBitButton, // the copy buttons' class, with a caption and no glyph
    CheckBox,
    RadioGroup,
    ListBox,
    Swatch, // solid border
    DottedSwatch,
    Marker, // navy swatch of the grid's frame, no events
    FrameBevel,
    LineBevel,
    ScrollBox,
    ColourBox,
};

struct ControlSpec {
    const char* name;
    ControlBinding member;
    ControlKind kind;
    const char* caption; // or the readout's initial text
    int left, top, width, height;
    hexopal::TColor fill = hexopal::kWhite; // swatches
    bool checked = false; // check boxes
    Handler click = nullptr; // buttons
    QLineEdit* FormUi::*copies = nullptr; // copy buttons: the readout they copy
    const char* tip = nullptr; // tooltip
};

// Every control of the client area except the 81 grid cells, which follow a rule.
std::span<const ControlSpec> formDesign();

// The grid cells' rule. Cell (r, c) is named "Shape_p" followed by the row digit and
// the column digit.
inline std::string cellName(hexopal::GridCell cell)
{
    return "Shape_p" + std::to_string(cell.row) + std::to_string(cell.column);
}

// Where cell (r, c) sits in the window: 12 x 12, 16 pixels apart.
constexpr hexopal::Rect cellGeometry(hexopal::GridCell cell)
{
    const int left = 296 + 16 * (cell.column - 1);
    const int top = 440 + 16 * (cell.row - 1);
    return {left, top, left + 12, top + 12};
}

inline constexpr int kClientWidth = 805;
inline constexpr int kClientHeight = 674; // under the menu bar, status bar included
inline constexpr int kStatusBarHeight = 19;
inline constexpr int kFormLeft = 193;
inline constexpr int kFormTop = 0;
inline constexpr hexopal::TColor kReadoutColour = 4647167; // red 255, green 232, blue 70
inline constexpr hexopal::TColor kListColour = 10223615; // red 255, green 255, blue 155
inline constexpr hexopal::TColor kNavy = 8388608;
inline constexpr hexopal::TColor kSilver = 12632256;

struct ActionSpec {
    const char* name;
    ActionMember member;
    const char* caption;
    const char* shortcut; // in QKeySequence's portable text, or empty
    Command execute; // null for an action that opens its submenu
    const char* tip = nullptr; // shown in the status line while the menu item is highlighted
    bool toggle = false; // a menu item with a check mark, checked at start
};

struct MenuItemSpec {
    const char* name;
    ActionMember action; // null for a separator
};

struct MenuSpec {
    const char* name;
    QMenu* FormUi::*member;
    const char* caption;
    std::span<const MenuItemSpec> items;
};

std::span<const ActionSpec> actionDesign();
std::span<const MenuSpec> menuDesign();
