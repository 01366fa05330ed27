// The picture dialogs used with the real keyboard and mouse through the X server:
// a name typed into the name field brings up its completion popup, which must
// close with its dialog, so that the next press on the window is the window's.
#include <QAbstractItemView>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/picture_dialog.h"
#include "formats/bmp_codec.h"
#include "support/form_fixture.h"
#include "support/modal_steps.h"
#include "support/temp_folder.h"
#include "support/x11_input.h"

namespace {

class X11FileDialogs : public FormTest {
protected:
    void SetUp() override
    {
        if (!haveXdotool())
            GTEST_SKIP() << "xdotool is not installed";
        FormTest::SetUp();
        // A folder with the file to type and others that share its first letters.
        hexopal::Bitmap small = hexopal::Bitmap::create(3, 2, hexopal::PixelFormat::Bits24).value();
        for (const char* name : {"picture.bmp", "picture2.bmp", "pictures.bmp"})
            folder.write(name, hexopal::encodeBmp(small));
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    // Types the name with the keys into the dialog's name field (whatever it held is
    // replaced) and, once the completion popup is up, presses Return, as a person
    // does who sees it.
    static ModalStep typeWithKeysAndReturn(const QString& name)
    {
        return [name](QWidget* window) {
            auto* dialog = qobject_cast<PictureDialog*>(window);
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(waitForKeyboard(dialog->nameField())) << "the name field never had the keyboard";
            ASSERT_TRUE(realKey(QStringLiteral("ctrl+a")));
            ASSERT_TRUE(realType(name));
            EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000))
                << "no completion popup came up";
            ASSERT_TRUE(realKey(QStringLiteral("Return")));
            EXPECT_TRUE(QTest::qWaitFor([window] { return !window->isVisible(); }, 10000)) << "Return did not close it";
        };
    }

    static QWidget* completionPopup(PictureDialog* dialog)
    {
        QLineEdit* edit = dialog->nameField();
        return edit != nullptr && edit->completer() != nullptr ? edit->completer()->popup() : nullptr;
    }

    // After the dialog has closed: no popup shows now, nor once the folder listing
    // has had time to arrive, and a real press on "Clear image" fills the picture.
    void expectNoPopupAndTheNextPressWorks(PictureDialog* dialog)
    {
        // A wait that checks an absence: for a second, no popup may come up.
        bool popupSeen = false;
        for (int i = 0; i < 10; ++i) {
            QTest::qWait(100);
            popupSeen = popupSeen || QApplication::activePopupWidget() != nullptr;
        }
        EXPECT_FALSE(popupSeen) << "a popup outlived its dialog";
        QWidget* popup = completionPopup(dialog);
        EXPECT_TRUE(popup == nullptr || !popup->isVisible());
        auto* clear = form->ui.BitBtn12;
        int clicks = 0;
        const QObject counting;
        QObject::connect(clear, &QPushButton::clicked, &counting, [&] { ++clicks; });
        ASSERT_TRUE(realClick(clear));
        EXPECT_TRUE(QTest::qWaitFor([&] { return clicks == 1; }, 5000)) << "the first press after the dialog was lost";
        EXPECT_EQ(form->picture().pixel(0, 0).value(), hexopal::kTeal);
    }

    QString folderPath() const { return QString::fromStdString(folder.path().string()); }

    TempFolder folder;
};

} // namespace

TEST_F(X11FileDialogs, SaveUnderATypedExistingNameLeavesNoPopupBehind)
{
    PictureDialog* dialog = form->SavePictureDialog1();
    dialog->setDirectory(folderPath());
    // Twice: the dialog's name field completes again when it opens again.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        form->picture().bitmapAccess().fill(hexopal::Rect{0, 0, 1024, 768}, hexopal::kWhite);
        EXPECT_EQ(runWithModalSteps([&] { form->handle(&TForm1::ActionSaveExecute); },
                                    {typeWithKeysAndReturn(QStringLiteral("picture.bmp"))}),
                  1);
        EXPECT_EQ(form->statusText()->text(),
                  QStringLiteral("Ok save to ") + folderPath() + QStringLiteral("/picture.bmp"));
        expectNoPopupAndTheNextPressWorks(dialog);
    }
}

TEST_F(X11FileDialogs, OpenOfATypedNameLeavesNoPopupBehind)
{
    PictureDialog* dialog = form->OpenPictureDialog1();
    dialog->setDirectory(folderPath());
    EXPECT_EQ(runWithModalSteps([&] { form->handle(&TForm1::ActionOpenExecute); },
                                {typeWithKeysAndReturn(QStringLiteral("picture.bmp"))}),
              1);
    EXPECT_EQ(form->picture().width(), 3);
    expectNoPopupAndTheNextPressWorks(dialog);
}
