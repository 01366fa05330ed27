// ColorDialog1, shared by "Color dialog" and "CDialog": options that only grow, a
// colour kept between runs, custom colours kept when confirmed with OK.
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "dialogs/colour_dialog.h"
#include "support/colour_dialog_driver.h"
#include "widgets/swatch.h"
#include "window/tform1.h"

namespace {

using Option = ColorDialogOption;

class ColourDialogSharing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt writes changed custom colours to the user's settings when a colour
        // dialog goes; keep the tests' colours out of the real ones.
        static QTemporaryDir settings;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    }

    QString text(const char* name) const { return form.readout(name)->text(); }
    hexopal::TColor colour(const char* name) const { return form.swatch(name)->brushColour(); }

    // Runs a command, notes the colour the dialog opened with, and closes it.
    QColor openedWith(void (TForm1::*command)(), const std::function<void(QColorDialog&)>& closeIt)
    {
        QColor opened;
        EXPECT_TRUE(whileColourDialogOpen([&] { (form.*command)(); },
                                          [&](QColorDialog& dialog) {
                                              opened = dialog.currentColor();
                                              closeIt(dialog);
                                          }));
        return opened;
    }

    TForm1 form;
};

TEST_F(ColourDialogSharing, OneDialogStartingBlackWithNoOptions)
{
    ColourDialog* dialog = form.ColorDialog1();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(form.ColorDialog1(), dialog);
    EXPECT_EQ(dialog->parent(), &form);
    EXPECT_EQ(dialog->Color(), 0);
    for (Option o :
         {Option::cdFullOpen, Option::cdPreventFullOpen, Option::cdShowHelp, Option::cdSolidColor, Option::cdAnyColor})
        EXPECT_FALSE(dialog->hasOption(o));
    EXPECT_TRUE(dialog->dialog()->testOption(QColorDialog::DontUseNativeDialog));
}

TEST_F(ColourDialogSharing, ColorDialogShowsTheChosenColour)
{
    EXPECT_EQ(openedWith(&TForm1::Button4Click, chooseColour(QColor(1, 2, 3))), QColor(0, 0, 0));
    EXPECT_EQ(text("Edit_dlg_color"), "197121");
    EXPECT_EQ(colour("ShapeColorB"), hexopal::makeTColor(1, 2, 3));
    // The next run opens on the colour chosen.
    EXPECT_EQ(openedWith(&TForm1::Button4Click, cancelDialog), QColor(1, 2, 3));
}

TEST_F(ColourDialogSharing, CancelledColorDialogKeepsTheFieldsButGainsOptions)
{
    openedWith(&TForm1::Button4Click, cancelDialog);
    EXPECT_EQ(text("Edit_dlg_color"), "");
    EXPECT_EQ(colour("ShapeColorB"), hexopal::kWhite);
    EXPECT_TRUE(form.ColorDialog1()->hasOption(Option::cdFullOpen));
    EXPECT_TRUE(form.ColorDialog1()->hasOption(Option::cdAnyColor));
    EXPECT_EQ(form.ColorDialog1()->Color(), 0);
}

TEST_F(ColourDialogSharing, AnyColourStaysInForceForCDialog)
{
    openedWith(&TForm1::Button7Click, cancelDialog);
    EXPECT_TRUE(form.ColorDialog1()->hasOption(Option::cdFullOpen));
    EXPECT_FALSE(form.ColorDialog1()->hasOption(Option::cdAnyColor));

    openedWith(&TForm1::Button4Click, cancelDialog);
    bool both = false;
    whileColourDialogOpen([&] { form.Button7Click(); },
                          [&](QColorDialog& dialog) {
                              both = form.ColorDialog1()->hasOption(Option::cdFullOpen)
                                  && form.ColorDialog1()->hasOption(Option::cdAnyColor);
                              dialog.reject();
                          });
    EXPECT_TRUE(both);
}

TEST_F(ColourDialogSharing, CancelledCDialogLeavesItsColourForColorDialog)
{
    form.swatch("Shape_value_to_find")->setBrushColour(hexopal::makeTColor(10, 20, 30));
    EXPECT_EQ(openedWith(&TForm1::Button7Click, cancelDialog), QColor(10, 20, 30));
    EXPECT_EQ(openedWith(&TForm1::Button4Click, cancelDialog), QColor(10, 20, 30));
    EXPECT_EQ(text("Edit_dlg_color"), "");
}

TEST_F(ColourDialogSharing, CDialogOpensOnTheSearchColourAndSharesItsChoice)
{
    // "CDialog" always opens on the colour being searched for, not the dialog's own.
    openedWith(&TForm1::Button4Click, chooseColour(QColor(9, 8, 7)));
    EXPECT_EQ(openedWith(&TForm1::Button7Click, chooseColour(QColor(4, 5, 6))), QColor(255, 255, 255));
    EXPECT_EQ(text("Edit_value_to_find"), QString::number(hexopal::makeTColor(4, 5, 6)));
    EXPECT_EQ(openedWith(&TForm1::Button4Click, cancelDialog), QColor(4, 5, 6));
    EXPECT_EQ(text("Edit_dlg_color"), QString::number(hexopal::makeTColor(9, 8, 7)));
}

// Qt stores a custom colour the moment "Add to Custom Colors" is pressed; only one
// confirmed with OK may be offered again.
TEST_F(ColourDialogSharing, OnlyCustomColoursConfirmedWithOkAreKept)
{
    const QColor added(12, 34, 56);
    const QColor first = QColorDialog::customColor(0);
    const auto addCustom = [&](QColorDialog& dialog) {
        dialog.setCurrentColor(added);
        QPushButton* add = nullptr;
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text().contains(QStringLiteral("Custom")))
                add = button;
        ASSERT_NE(add, nullptr);
        add->click();
    };
    whileColourDialogOpen([&] { form.Button4Click(); },
                          [&](QColorDialog& dialog) {
                              addCustom(dialog);
                              dialog.reject();
                          });
    EXPECT_EQ(QColorDialog::customColor(0), first);

    whileColourDialogOpen([&] { form.Button4Click(); },
                          [&](QColorDialog& dialog) {
                              EXPECT_EQ(QColorDialog::customColor(0), first);
                              addCustom(dialog);
                              dialog.accept();
                          });
    bool offered = false;
    whileColourDialogOpen([&] { form.Button7Click(); },
                          [&](QColorDialog& dialog) {
                              offered = QColorDialog::customColor(0) == added || QColorDialog::customColor(1) == added;
                              dialog.reject();
                          });
    EXPECT_TRUE(offered);
}

} // namespace
