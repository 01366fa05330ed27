// The named-colour list and "Clear image".
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

#include "snippets/named_colours.h"
#include "widgets/swatch.h"
#include "window/tform1.h"

namespace {

class NamedColoursAndFill : public ::testing::Test {
protected:
    QListWidget& list() const { return *form.control<QListWidget>("ListBox_def_colors"); }
    QString text(const char* name) const { return form.readout(name)->text(); }
    void selectRow(int row)
    {
        list().setCurrentRow(row);
        form.ListBox_def_colorsClick();
    }
    void checkAsColors(bool checked) { form.control<QCheckBox>("CheckBox_as_colors")->setChecked(checked); }
    void clearImage() { form.BitBtn12Click(); } // "Clear image"

    // Every pixel of the picture has the colour.
    ::testing::AssertionResult allPixels(hexopal::TColor colour)
    {
        const hexopal::Bitmap& bitmap = *form.picture().bitmap();
        for (std::int32_t y = 0; y < bitmap.height(); ++y)
            for (std::int32_t x = 0; x < bitmap.width(); ++x)
                if (bitmap.pixel(x, y) != colour)
                    return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << bitmap.pixel(x, y);
        return ::testing::AssertionSuccess();
    }

    TForm1 form;
};

TEST_F(NamedColoursAndFill, SelectingARowShowsItsNameAndColour)
{
    for (int row = 0; row < 16; ++row) {
        selectRow(row);
        EXPECT_EQ(text("Edit_def_colors"), hexopal::NamedColourTable[row].name);
        EXPECT_EQ(form.swatch("Shape_def_colors")->brushColour(), hexopal::NamedColourTable[row].value);
    }
    selectRow(8);
    EXPECT_EQ(text("Edit_def_colors"), "clSilver");
    EXPECT_EQ(form.swatch("Shape_def_colors")->brushColour(), 12632256);
}

TEST_F(NamedColoursAndFill, NoSelectedRowEmptiesTheName)
{
    list().clearSelection();
    form.ListBox_def_colorsClick();
    EXPECT_EQ(text("Edit_def_colors"), "");
}

TEST_F(NamedColoursAndFill, ClearImageFillsTealOrTheSelectedColour)
{
    struct Case {
        const char* name;
        bool asColors;
        int row; // -1: the start selection
        hexopal::TColor fill;
    };
    const Case cases[] = {
        {"as colors unchecked", false, 15, 8421376},
        {"as colors right after start", true, -1, 12632256},
        {"as colors, white row", true, 15, 16777215},
        {"as colors, no row", true, -2, 8421376},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm1 fresh;
        auto* freshList = fresh.control<QListWidget>("ListBox_def_colors");
        if (c.row >= 0)
            freshList->setCurrentRow(c.row);
        if (c.row == -2)
            freshList->clearSelection();
        fresh.control<QCheckBox>("CheckBox_as_colors")->setChecked(c.asColors);
        fresh.BitBtn12Click();
        const hexopal::Bitmap& bitmap = *fresh.picture().bitmap();
        EXPECT_EQ(bitmap.width(), 1024);
        EXPECT_EQ(bitmap.height(), 768);
        EXPECT_EQ(bitmap.pixel(0, 0), c.fill);
        EXPECT_EQ(bitmap.pixel(1023, 767), c.fill);
        EXPECT_EQ(fresh.picture().fillColour(), c.fill);
    }
}

TEST_F(NamedColoursAndFill, PickAfterAWhiteFillReadsWhite)
{
    form.picture().bitmapAccess().fill(hexopal::Rect{0, 0, 1024, 768}, 0);
    checkAsColors(true);
    selectRow(15);
    clearImage();
    form.Image1MouseDown(Qt::LeftButton, Qt::NoModifier, 500, 400);
    EXPECT_EQ(text("Edit_color"), "16777215");
}

TEST_F(NamedColoursAndFill, FillCoversExactlyASmallerPicture)
{
    hexopal::Bitmap small = hexopal::Bitmap::create(100, 50, hexopal::PixelFormat::Bits24).value();
    form.picture().replace(std::move(small));
    clearImage();
    EXPECT_EQ(form.picture().width(), 100);
    EXPECT_EQ(form.picture().height(), 50);
    EXPECT_TRUE(allPixels(8421376));
}

TEST_F(NamedColoursAndFill, FillOfAnIconLeavesTheEmptyBitmap)
{
    form.picture().replace(hexopal::Graphic{hexopal::GraphicFormat::Icon, {}, 32, 32});
    clearImage();
    EXPECT_EQ(form.picture().kind(), hexopal::PictureKind::Bitmap);
    EXPECT_EQ(form.picture().width(), 0);
    EXPECT_EQ(form.picture().height(), 0);
}

} // namespace
