// Accessible names for the controls whose look says nothing to a screen reader, and a
// Tab order that reads the window area by area, each area in rows from left to right.
#include <QLabel>
#include <QScrollArea>
#include <QStatusBar>
#include <algorithm>
#include <string_view>
#include <vector>

#include "base/messages.h"
#include "base/reading_order.h"
#include "widgets/picture_view.h"
#include "widgets/swatch.h"
#include "window/form_design.h"
#include "window/form_ui_binding.h"
#include "window/tform1.h"

namespace {

using U = FormUi;

// Labels, captioned buttons and check boxes are named by their own text.
// clang-format off
const std::pair<ControlBinding, const char*> kAccessibleNames[] = {
    {bound<&U::ScrollBox1>, "Picture area"},
    {bound<&U::Image1>, "Picture"},
    {bound<&U::Edit_color>, "Picked colour (TColor)"},
    {bound<&U::BitBtn1>, "Copy the picked colour"},
    {bound<&U::Edit_x>, "Picked X"},
    {bound<&U::Edit_y>, "Picked Y"},
    {bound<&U::BitBtn11>, "Copy C++ declarations of the picked point"},
    {bound<&U::ShapeColorA>, "Picked colour swatch"},
    {bound<&U::Button6>, "Move to find"},
    {bound<&U::Edit_R>, "Red of the picked colour"},
    {bound<&U::BitBtn4>, "Copy the red value"},
    {bound<&U::Edit_G>, "Green of the picked colour"},
    {bound<&U::BitBtn5>, "Copy the green value"},
    {bound<&U::Edit_B>, "Blue of the picked colour"},
    {bound<&U::BitBtn6>, "Copy the blue value"},
    {bound<&U::Bevel3>, "Grid frame"},
    {bound<&U::Edit_color_point>, "Cell colour (TColor)"},
    {bound<&U::Shape_point_color>, "Cell colour swatch"},
    {bound<&U::Bevel4>, "Separator line"},
    {bound<&U::Edit_color_point_x>, "Cell X"},
    {bound<&U::Edit_color_point_y>, "Cell Y"},
    {bound<&U::BitBtn13>, "Copy C++ declarations of the pressed cell"},
    {bound<&U::Bevel2>, "Separator line"},
    {bound<&U::CColorGrid1>, "Color box"},
    {bound<&U::Edit_fg>, "Foreground colour (TColor)"},
    {bound<&U::BitBtn2>, "Copy the foreground colour"},
    {bound<&U::Edit_bg>, "Background colour (TColor)"},
    {bound<&U::BitBtn3>, "Copy the background colour"},
    {bound<&U::ShapeColorB>, "Dialog colour swatch"},
    {bound<&U::Edit_dlg_color>, "Dialog colour (TColor)"},
    {bound<&U::BitBtn7>, "Copy the dialog colour"},
    {bound<&U::Bevel1>, "Separator line"},
    {bound<&U::Edit_value_to_find>, "Value to find (TColor)"},
    {bound<&U::Shape_value_to_find>, "Value to find swatch"},
    {bound<&U::BitBtn9>, "Copy the value to find"},
    {bound<&U::ShapeColorFound>, "Found colour swatch"},
    {bound<&U::Edit_found_color>, "Found colour (TColor)"},
    {bound<&U::BitBtn8>, "Copy the found colour"},
    {bound<&U::Edit_found_x>, "Found X"},
    {bound<&U::Edit_found_y>, "Found Y"},
    {bound<&U::Shape_def_colors>, "Named colour swatch"},
    {bound<&U::ListBox_def_colors>, "Named colors"},
    {bound<&U::Edit_def_colors>, "Colour name"},
    {bound<&U::BitBtn10>, "Copy the colour name"},
};
// clang-format on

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
    for (auto [member, accessible] : kAccessibleNames)
        member.widget(ui)->setAccessibleName(QString::fromUtf8(accessible));
    for (int i = 0; i < hexopal::kGridCells; ++i) {
        const hexopal::GridCell at = hexopal::cellAt(i);
        ui.cell(at)->setAccessibleName(QString::fromLatin1(hexopal::kGridCellName).arg(at.row).arg(at.column));
    }
    for (const ControlSpec& spec : formDesign())
        if (spec.kind == ControlKind::Marker)
            spec.member.widget(ui)->setAccessibleName(QString::fromLatin1(hexopal::kGridMarkerName));
    // A name on the bar itself; the texts in it keep theirs.
    statusBar()->setAccessibleName(QString::fromLatin1(hexopal::kStatusBarName));
}

void TForm1::orderTabs()
{
    // Only the picture itself takes the focus in the picture area, so that the arrow
    // keys move the pick there.
    ui.Image1->setFocusPolicy(Qt::StrongFocus);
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
            if (auto found = tabStopsOf(spec->member.widget(ui)); !found.empty()) {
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
