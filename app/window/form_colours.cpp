// The colour tools: search, colour box, colour dialog, named colours, fill.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>

#include "base/messages.h"
#include "dialogs/colour_dialog.h"
#include "search/colour_search.h"
#include "snippets/named_colours.h"
#include "widgets/colour_grid.h"
#include "widgets/picture_view.h"
#include "widgets/swatch.h"
#include "window/decimal_text.h"
#include "window/error_display.h"
#include "window/hourglass.h"
#include "window/tform1.h"

namespace {

// The selected row of the named-colour list, or -1.
int selectedNamedRow(const QListWidget& list)
{
    const QList<QListWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? -1 : list.row(selected.first());
}

// A colour shown as its number, then in its swatch.
void showColour(QLineEdit* field, Swatch* swatch, hexopal::TColor colour)
{
    field->setText(decimalText(colour));
    swatch->setBrushColour(colour);
}

} // namespace

ColourDialog* TForm1::ColorDialog1()
{
    if (colorDialog1_ == nullptr)
        colorDialog1_ = new ColourDialog(this);
    return colorDialog1_;
}

// "=>": the picked colour becomes the colour to search for.
void TForm1::Button6Click()
{
    showColour(ui.Edit_value_to_find, ui.Shape_value_to_find, ui.ShapeColorA->brushColour());
}

// "CDialog": the dialog opens on the colour being searched for.
void TForm1::Button7Click()
{
    ColourDialog* dialog = ColorDialog1();
    dialog->include(ColorDialogOption::cdFullOpen);
    dialog->setColor(ui.Shape_value_to_find->brushColour());
    if (dialog->Execute())
        showColour(ui.Edit_value_to_find, ui.Shape_value_to_find, dialog->Color());
}

// "Find POINT": the first point of the colour, column by column.
void TForm1::Button5Click()
{
    // The guard is in place before the picture is prepared, so a picture that is no
    // bitmap also gives the cursor back.
    const Hourglass hourglass;
    const hexopal::TColor wanted = ui.Shape_value_to_find->brushColour();
    const hexopal::Bitmap& bitmap = *unwrap(picture_.drawingAccess());
    showFound(bitmap, hexopal::findColour(bitmap, wanted));
}

// The found readouts and swatch, which the copy buttons beside them copy.
void TForm1::showFound(const hexopal::Bitmap& bitmap, std::optional<hexopal::Point> found)
{
    if (found) {
        const hexopal::TColor colour = bitmap.pixel(found->x, found->y);
        showColour(ui.Edit_found_color, ui.ShapeColorFound, colour);
        ui.Edit_found_x->setText(decimalText(found->x));
        ui.Edit_found_y->setText(decimalText(found->y));
    } else {
        ui.Edit_found_color->setText(QString::fromLatin1(hexopal::kColourNotFound));
        ui.ShapeColorFound->setBrushColour(hexopal::kWhite);
        ui.Edit_found_x->setText(QString::fromLatin1(hexopal::kNoCoordinate));
        ui.Edit_found_y->setText(QString::fromLatin1(hexopal::kNoCoordinate));
    }
}

// "Clear": the search group back to its start state.
void TForm1::Button8Click()
{
    ui.Edit_value_to_find->clear();
    ui.Edit_found_color->clear();
    ui.ShapeColorFound->setBrushColour(hexopal::kWhite);
    ui.Edit_found_x->clear();
    ui.Edit_found_y->clear();
    ui.Shape_value_to_find->setBrushColour(hexopal::kWhite);
}

// "Get": the colour box's two picks as numbers.
void TForm1::Button3Click()
{
    const ColourGrid* box = ui.CColorGrid1;
    ui.Edit_fg->setText(decimalText(box->GetForegroundColor()));
    ui.Edit_bg->setText(decimalText(box->GetBackgroundColor()));
}

// "Color dialog": opens on the dialog's own colour.
void TForm1::Button4Click()
{
    ColourDialog* dialog = ColorDialog1();
    dialog->include(ColorDialogOption::cdFullOpen);
    dialog->include(ColorDialogOption::cdAnyColor);
    if (dialog->Execute())
        showColour(ui.Edit_dlg_color, ui.ShapeColorB, dialog->Color());
}

void TForm1::ListBox_def_colorsClick()
{
    const int row = selectedNamedRow(*ui.ListBox_def_colors);
    if (row < 0) {
        // The swatch keeps its colour; only the name is gone.
        ui.Edit_def_colors->clear();
        return;
    }
    const hexopal::NamedColour& named = hexopal::NamedColourTable[static_cast<std::size_t>(row)];
    ui.Edit_def_colors->setText(QString::fromLatin1(named.name));
    ui.Shape_def_colors->setBrushColour(named.value);
}

// "Clear image": the whole picture in teal, or in the selected named colour.
void TForm1::BitBtn12Click()
{
    picture_.setFillColour(hexopal::kTeal);
    const int row = selectedNamedRow(*ui.ListBox_def_colors);
    if (ui.CheckBox_as_colors->isChecked() && row >= 0)
        picture_.setFillColour(hexopal::NamedColourTable[static_cast<std::size_t>(row)].value);
    const std::int32_t height = picture_.height();
    const std::int32_t width = picture_.width();
    picture_.fill(hexopal::Rect{0, 0, width, height});
    pictureRedrawn();
}
