// "=>", "CDialog", "Find POINT" and "Clear" in the main window.
#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "support/colour_dialog_driver.h"
#include "widgets/swatch.h"
#include "window/error_display.h"
#include "window/tform1.h"

namespace {

class ColourSearchWindow : public ::testing::Test {
protected:
    QString text(const char* name) const { return form.readout(name)->text(); }
    hexopal::TColor colour(const char* name) const { return form.swatch(name)->brushColour(); }
    // The buttons by their captions.
    void moveToFind() { form.Button6Click(); } // "=>"
    void findPoint() { form.Button5Click(); } // "Find POINT"
    void clear() { form.Button8Click(); } // "Clear"

    // A 24-bit picture of one colour becomes the picture.
    void usePicture(std::int32_t width, std::int32_t height, hexopal::TColor colour)
    {
        hexopal::Bitmap bitmap = hexopal::Bitmap::create(width, height, hexopal::PixelFormat::Bits24).value();
        bitmap.fill(hexopal::Rect{0, 0, width, height}, colour);
        form.picture().replace(std::move(bitmap));
    }

    void setPixel(std::int32_t x, std::int32_t y, hexopal::TColor colour)
    {
        auto& bitmap = form.picture().bitmapAccess();
        bitmap.setPixel(x, y, colour);
    }

    // Picks the point and moves its colour into the search with "=>".
    void searchForPixelAt(int x, int y)
    {
        form.Image1MouseDown(Qt::LeftButton, Qt::NoModifier, x, y);
        moveToFind();
    }

    void expectNotFound()
    {
        EXPECT_EQ(text("Edit_found_color"), "NOT Found!");
        EXPECT_EQ(colour("ShapeColorFound"), hexopal::kWhite);
        EXPECT_EQ(text("Edit_found_x"), "---");
        EXPECT_EQ(text("Edit_found_y"), "---");
    }

    TForm1 form;
};

TEST_F(ColourSearchWindow, WhitePictureAtStartIsFoundAtTopLeft)
{
    findPoint();
    EXPECT_EQ(text("Edit_found_color"), "16777215");
    EXPECT_EQ(colour("ShapeColorFound"), hexopal::kWhite);
    EXPECT_EQ(text("Edit_found_x"), "0");
    EXPECT_EQ(text("Edit_found_y"), "0");
    EXPECT_EQ(text("Edit_value_to_find"), ""); // the search does not touch it
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ColourSearchWindow, PickedColourIsFoundColumnFirst)
{
    usePicture(1024, 768, hexopal::kWhite);
    setPixel(5, 0, 255);
    setPixel(0, 5, 255);
    searchForPixelAt(5, 0);
    EXPECT_EQ(text("Edit_value_to_find"), "255");
    EXPECT_EQ(colour("Shape_value_to_find"), 255);

    findPoint();
    EXPECT_EQ(text("Edit_found_color"), "255");
    EXPECT_EQ(colour("ShapeColorFound"), 255);
    EXPECT_EQ(text("Edit_found_x"), "0");
    EXPECT_EQ(text("Edit_found_y"), "5");
}

TEST_F(ColourSearchWindow, ColourMissingFromTheSearchedAreaIsNotFound)
{
    struct Case {
        const char* name;
        std::int32_t width, height;
        std::vector<hexopal::Point> matches;
    };
    const Case cases[] = {
        {"beyond 1024x768", 1600, 1200, {{1024, 0}, {0, 768}, {1599, 1199}}},
        {"small picture", 640, 480, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A search that found something first, so every result field must change.
        usePicture(c.width, c.height, hexopal::kWhite);
        clear();
        findPoint();
        ASSERT_EQ(text("Edit_found_x"), "0");

        setPixel(1, 1, 255);
        searchForPixelAt(1, 1);
        setPixel(1, 1, hexopal::kWhite);
        for (hexopal::Point p : c.matches)
            setPixel(p.x, p.y, 255);
        findPoint();
        expectNotFound();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(ColourSearchWindow, ClearEmptiesTheGroupAndSearchesWhite)
{
    usePicture(300, 200, 0);
    setPixel(7, 9, hexopal::kWhite);
    setPixel(3, 3, 255);
    searchForPixelAt(3, 3);
    findPoint();
    ASSERT_EQ(text("Edit_found_color"), "255");

    clear();
    for (const char* field : {"Edit_value_to_find", "Edit_found_color", "Edit_found_x", "Edit_found_y"})
        EXPECT_EQ(text(field), "") << field;
    EXPECT_EQ(colour("ShapeColorFound"), hexopal::kWhite);
    EXPECT_EQ(colour("Shape_value_to_find"), hexopal::kWhite);
    EXPECT_EQ(colour("ShapeColorA"), 255); // the pick stays

    findPoint();
    EXPECT_EQ(text("Edit_found_color"), "16777215");
    EXPECT_EQ(text("Edit_found_x"), "7");
    EXPECT_EQ(text("Edit_found_y"), "9");
}

TEST_F(ColourSearchWindow, MoveBeforeAnyPickCopiesWhite)
{
    moveToFind();
    EXPECT_EQ(text("Edit_value_to_find"), "16777215");
    EXPECT_EQ(colour("Shape_value_to_find"), hexopal::kWhite);
}

// A picture that is no bitmap cannot be searched; the error goes to the error display
// and the cursor comes back all the same.
TEST_F(ColourSearchWindow, SearchOnAnIconFailsAndGivesTheCursorBack)
{
    form.picture().replace(hexopal::Graphic{hexopal::GraphicFormat::Icon, {}, 32, 32});
    try {
        findPoint();
        ADD_FAILURE() << "the search should fail";
    } catch (const HandlerError& error) {
        EXPECT_STREQ(error.what(), "Can only modify an image if it contains a bitmap");
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(text("Edit_found_color"), "");
}

TEST_F(ColourSearchWindow, ChosenDialogColourBecomesTheSearch)
{
    QColor openedWith;
    ASSERT_TRUE(whileColourDialogOpen([&] { form.Button7Click(); },
                                      [&](QColorDialog& dialog) {
                                          openedWith = dialog.currentColor();
                                          chooseColour(QColor(255, 0, 0))(dialog);
                                      }));
    EXPECT_EQ(openedWith, QColor(255, 255, 255)); // the colour being searched for
    EXPECT_EQ(text("Edit_value_to_find"), "255");
    EXPECT_EQ(colour("Shape_value_to_find"), 255);
}

TEST_F(ColourSearchWindow, CancelledDialogChangesNoField)
{
    usePicture(50, 50, 255);
    searchForPixelAt(0, 0);
    findPoint();
    const QStringList before{text("Edit_value_to_find"), text("Edit_found_color"), text("Edit_found_x"),
                             text("Edit_found_y")};
    ASSERT_TRUE(whileColourDialogOpen([&] { form.Button7Click(); }, cancelDialog));
    EXPECT_EQ(
        (QStringList{text("Edit_value_to_find"), text("Edit_found_color"), text("Edit_found_x"), text("Edit_found_y")}),
        before);
    EXPECT_EQ(colour("Shape_value_to_find"), 255);
    EXPECT_EQ(colour("ShapeColorFound"), 255);
}

} // namespace
