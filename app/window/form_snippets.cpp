// The copy buttons: the two snippets and the field copies.
#include <QCheckBox>
#include <QLineEdit>

#include "snippets/snippets.h"
#include "widgets/radio_group.h"
#include "window/clipboard.h"
#include "window/error_display.h"
#include "window/tform1.h"

namespace {
std::string textOf(const QLineEdit* field) { return field->text().toLatin1().toStdString(); }
} // namespace

void TForm1::BitBtn11Click()
{
    hexopal::PointTestInputs in{textOf(readout("Edit_x")), textOf(readout("Edit_y")), textOf(readout("Edit_color")),
                                std::nullopt};
    if (control<QCheckBox>("CheckBox_sixty")->isChecked()) {
        hexopal::PointTestInputs::Step step;
        step.size = control<RadioGroup>("RadioGroup_step")->itemIndex() + 1;
        // All eight reads come before anything is written, so a failed read leaves
        // the clipboard alone.
        const auto points = hexopal::stepNeighbours({LastPickX, LastPickY}, step.size);
        for (std::size_t i = 0; i < points.size(); ++i)
            step.neighbours[i] = unwrap(picture_.pixel(points[i].x, points[i].y));
        in.step = step;
    }
    PutTextOnClipboard(hexopal::pointTestSnippet(in));
}

void TForm1::BitBtn13Click()
{
    PutTextOnClipboard(hexopal::cellSnippet(textOf(readout("Edit_color_point")), textOf(readout("Edit_color_point_x")),
                                            textOf(readout("Edit_color_point_y"))));
}

void TForm1::CopyFieldToClipboard(QLineEdit* field)
{
    // The field's own copy of its whole text; the focus stays where it was.
    field->selectAll();
    field->copy();
}
