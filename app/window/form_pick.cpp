// The point pick and the neighbourhood grid.
#include <QLineEdit>

#include "window/tform1.h"

#include <QCheckBox>

#include "base/decimal.h"
#include "widgets/swatch.h"
#include "window/decimal_text.h"
#include "window/error_display.h"
#include "window/status_text.h"
#include "window/whole_picture.h"

void TForm1::Image1MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y)
{
    // Every button and modifier picks alike. A point outside the picture changes nothing.
    const hexopal::TColor colour = unwrap(picture_.pixel(X, Y));
    if (colour == hexopal::kNoColour)
        return;
    showPick(Pick{{X, Y}, colour});
}

void TForm1::showPick(const Pick& pick)
{
    pick_ = pick;
    const auto [X, Y] = pick.point;
    const hexopal::TColor colour = pick.colour;
    ui.Edit_color->setText(decimalText(colour));
    LastPickX = X;
    ui.Edit_x->setText(decimalText(X));
    LastPickY = Y;
    ui.Edit_y->setText(decimalText(Y));
    ui.ShapeColorA->setBrushColour(colour);
    // The red, green and blue bytes of the picked colour, whatever the pixel format.
    ui.Edit_R->setText(decimalText(hexopal::redOf(colour)));
    ui.Edit_G->setText(decimalText(hexopal::greenOf(colour)));
    ui.Edit_B->setText(decimalText(hexopal::blueOf(colour)));
    if (ui.CheckBox_catch_color->isChecked())
        CaptureNeighbourhood(X, Y);
    wholePicture_->followPick();
}

void TForm1::CaptureNeighbourhood(int X, int Y)
{
    const hexopal::Bitmap& bitmap = *unwrap(picture_.drawingAccess());
    for (int i = 0; i < hexopal::kGridCells; ++i) {
        const hexopal::GridCell at = hexopal::cellAt(i);
        const hexopal::Point p = hexopal::cellPoint({X, Y}, at);
        ui.cells[static_cast<std::size_t>(i)]->setBrushColour(bitmap.pixel(p.x, p.y));
        NeighbourCoords[static_cast<std::size_t>(i)] = p;
    }
}

void TForm1::ShapeCellMouseDown(hexopal::GridCell at)
{
    const hexopal::Point p = NeighbourCoords[static_cast<std::size_t>(hexopal::cellIndex(at))];
    ShowPointCoordinates(p.x, p.y);
    ShowPointColor(*ui.cell(at));
}

void TForm1::ShowPointCoordinates(std::int32_t x, std::int32_t y)
{
    ShowStatusText("[X:" + hexopal::decimal(x) + "]--" + "[Y:" + hexopal::decimal(y) + "]");
    ui.Edit_color_point_x->setText(decimalText(x));
    ui.Edit_color_point_y->setText(decimalText(y));
}

void TForm1::ShowPointColor(const Swatch& cell)
{
    Swatch* target = ui.Shape_point_color;
    target->setBrushColour(cell.brushColour());
    target->repaint();
    ui.Edit_color_point->setText(decimalText(cell.brushColour()));
}
