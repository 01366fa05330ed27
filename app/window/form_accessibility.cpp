// Accessible names for the controls whose look says nothing to a screen reader, and a
// Tab order that reads the window area by area, each area in rows from left to right.
#include <QLabel>
#include <QScrollArea>
#include <QStatusBar>
#include <algorithm>
#include <string_view>
#include <vector>

#include "base/reading_order.h"
#include "widgets/picture_view.h"
#include "widgets/swatch.h"
#include "window/form_design.h"
#include "window/tform1.h"

namespace {

// Labels, captioned buttons and check boxes are named by their own text.
const std::pair<const char*, const char*> kAccessibleNames[] = {
    {"ScrollBox1", "Picture area"},
    {"Image1", "Picture"},
    {"Edit_color", "Picked colour (TColor)"},
    {"BitBtn1", "Copy the picked colour"},
    {"Edit_x", "Picked X"},
    {"Edit_y", "Picked Y"},
    {"BitBtn11", "Copy C++ declarations of the picked point"},
    {"ShapeColorA", "Picked colour swatch"},
    {"Button6", "Move to find"},
    {"Edit_R", "Red of the picked colour"},
    {"BitBtn4", "Copy the red value"},
    {"Edit_G", "Green of the picked colour"},
    {"BitBtn5", "Copy the green value"},
    {"Edit_B", "Blue of the picked colour"},
    {"BitBtn6", "Copy the blue value"},
    {"Bevel3", "Grid frame"},
    {"Edit_color_point", "Cell colour (TColor)"},
    {"Shape_point_color", "Cell colour swatch"},
    {"Bevel4", "Separator line"},
    {"Edit_color_point_x", "Cell X"},
    {"Edit_color_point_y", "Cell Y"},
    {"BitBtn13", "Copy C++ declarations of the pressed cell"},
    {"Bevel2", "Separator line"},
    {"CColorGrid1", "Color box"},
    {"Edit_fg", "Foreground colour (TColor)"},
    {"BitBtn2", "Copy the foreground colour"},
    {"Edit_bg", "Background colour (TColor)"},
    {"BitBtn3", "Copy the background colour"},
    {"ShapeColorB", "Dialog colour swatch"},
    {"Edit_dlg_color", "Dialog colour (TColor)"},
    {"BitBtn7", "Copy the dialog colour"},
    {"Bevel1", "Separator line"},
    {"Edit_value_to_find", "Value to find (TColor)"},
    {"Shape_value_to_find", "Value to find swatch"},
    {"BitBtn9", "Copy the value to find"},
    {"ShapeColorFound", "Found colour swatch"},
    {"Edit_found_color", "Found colour (TColor)"},
    {"BitBtn8", "Copy the found colour"},
    {"Edit_found_x", "Found X"},
    {"Edit_found_y", "Found Y"},
    {"Shape_def_colors", "Named colour swatch"},
    {"ListBox_def_colors", "Named colors"},
    {"Edit_def_colors", "Colour name"},
    {"BitBtn10", "Copy the colour name"},
};

// The window's areas, each named by its first control in the design.
const char* const kAreaStarts[] = {"Label6",  "Label1",      "RadioGroup_step", "CheckBox_hide",
                                   "Label17", "ShapeColorB", "Button7",         "Label18"};

bool startsArea(const char* name)
{
    return std::any_of(std::begin(kAreaStarts), std::end(kAreaStarts),
                       [&](const char* start) { return std::string_view(start) == name; });
}

// The widgets Tab stops at inside a control: the control itself, or the focusable
// widgets it holds (the radio buttons of a group, the picture in its scroll box).
std::vector<QWidget*> tabStopsOf(QWidget* control)
{
    if (control->focusPolicy() & Qt::TabFocus)
        return {control};
    std::vector<QWidget*> stops;
    for (QWidget* child : control->findChildren<QWidget*>())
        if ((child->focusPolicy() & Qt::TabFocus) && child->isVisibleTo(control))
            stops.push_back(child);
    return stops;
}

} // namespace

void TForm1::describeControls()
{
    for (auto [name, accessible] : kAccessibleNames)
        if (QWidget* w = control<QWidget>(name))
            w->setAccessibleName(QString::fromUtf8(accessible));
    for (int i = 0; i < hexopal::kGridCells; ++i) {
        const hexopal::GridCell at = hexopal::cellAt(i);
        cell(at)->setAccessibleName(QStringLiteral("Grid cell row %1, column %2").arg(at.row).arg(at.column));
    }
    for (const ControlSpec& spec : formDesign())
        if (spec.kind == ControlKind::Marker)
            control<QWidget>(spec.name)->setAccessibleName(QStringLiteral("Grid frame marker"));
    statusBar()->setAccessibleName(QStringLiteral("Status bar"));
    liveReadout_->setAccessibleName(QStringLiteral("Pixel under the pointer"));
}

void TForm1::orderTabs()
{
    // Only the picture itself takes the focus in the picture area, so that the arrow
    // keys move the pick there.
    image1_->setFocusPolicy(Qt::StrongFocus);
    scrollBox()->setFocusPolicy(Qt::NoFocus);
    centralWidget()->setFocusPolicy(Qt::NoFocus);

    std::vector<std::vector<const ControlSpec*>> areas;
    for (const ControlSpec& spec : formDesign()) {
        if (areas.empty() || startsArea(spec.name))
            areas.emplace_back();
        areas.back().push_back(&spec);
    }
    // Only controls that take the focus count: a tall frame or line beside a column
    // of fields would otherwise pull them all into one row.
    QWidget* previous = nullptr;
    for (const auto& area : areas) {
        std::vector<std::vector<QWidget*>> stops;
        std::vector<hexopal::Rect> boxes;
        for (const ControlSpec* spec : area)
            if (auto found = tabStopsOf(control<QWidget>(spec->name)); !found.empty()) {
                stops.push_back(std::move(found));
                boxes.push_back({spec->left, spec->top, spec->left + spec->width, spec->top + spec->height});
            }
        for (std::size_t i : hexopal::readingOrder(boxes))
            for (QWidget* stop : stops[i]) {
                if (previous != nullptr)
                    setTabOrder(previous, stop);
                previous = stop;
            }
    }
}
