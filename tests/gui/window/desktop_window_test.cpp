// The desktop extras inside the window: the added Edit items below the designed ones,
// the picture taken from clipboard data, accessible names, and 1x as designed.
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>

#include "support/form_fixture.h"
#include "support/png_bytes.h"
#include "window/clipboard_picture.h"
#include "window/desktop_extras.h"
#include "window/form_design.h"

using namespace hexopal;

using DesktopWindow = FormTest;

TEST_F(DesktopWindow, EditMenuKeepsItsDesignedItemsFirst)
{
    QMenu* edit = form->menuBar()->actions().at(1)->menu();
    QStringList captions;
    for (QAction* a : edit->actions())
        captions << (a->isSeparator() ? QString("-") : a->text());
    EXPECT_EQ(captions,
              (QStringList{"&Undo", "-", "Cu&t", "&Copy", "Select &All", "-", "&Paste picture",
                           "Copy colour as #RRGGBB", "Copy &X, Y and colour"}));
    EXPECT_EQ(form->ui.EditPastePicture->shortcut(), QKeySequence("Ctrl+V"));
    EXPECT_EQ(form->ui.ActionZoomIn->shortcuts(),
              (QList<QKeySequence>{QKeySequence("Ctrl++"), QKeySequence("Ctrl+=")}));
    EXPECT_EQ(form->ui.ActionZoomOut->shortcut(), QKeySequence("Ctrl+-"));
    EXPECT_EQ(form->ui.ActionZoomReset->shortcut(), QKeySequence("Ctrl+0"));
    // Paste gives way to a focused readout.
    ASSERT_TRUE(showActive());
    form->ui.Edit_x->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(form->ui.EditPastePicture->isEnabled());
    form->ui.Button5->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(form->ui.EditPastePicture->isEnabled());
}

TEST_F(DesktopWindow, CopiesNeedAPickAndWriteHexAndPoint)
{
    EXPECT_FALSE(form->ui.EditCopyHex->isEnabled());
    Bitmap b = Bitmap::create(200, 200, PixelFormat::Bits24).value();
    b.fill({0, 0, 200, 200}, 3351581);
    form->picture().replace(std::move(b));
    pressImage(133, 145);
    form->ui.EditCopyHex->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "#1D2433");
    form->ui.EditCopyPointColour->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "133, 145, #1D2433");
}

TEST_F(DesktopWindow, OneTimesIsTheDesignedView)
{
    EXPECT_EQ(form->image()->zoom(), 1);
    EXPECT_EQ(form->image()->size(), QSize(1024, 768));
    form->desktopExtras().zoom(16, QPointF(0, 0));
    EXPECT_EQ(form->image()->size(), QSize(16384, 12288));
    EXPECT_EQ(form->image()->pixelRect({3, 2}), QRect(48, 32, 16, 16));
    // Marks over the picture follow the zoom through the same mapping.
    EXPECT_EQ(form->image()->pictureToView(QRectF(3, 2, 2, 1)), QRectF(48, 32, 32, 16));
    form->desktopExtras().zoom(1, QPointF(0, 0));
    EXPECT_EQ(form->image()->size(), QSize(1024, 768));
    EXPECT_EQ(form->image()->pixelRect({3, 2}), QRect(3, 2, 1, 1));
    EXPECT_EQ(form->image()->pictureToView(QRectF(3, 2, 2, 1)), QRectF(3, 2, 2, 1));
}

TEST(ClipboardPicture, ImagesOfEveryKindAndTheirFailures)
{
    QImage colours(3, 2, QImage::Format_ARGB32);
    colours.fill(QColor(10, 20, 30, 128));
    colours.setPixelColor(2, 1, QColor(200, 100, 50));

    auto bitmapFrom = [](QMimeData& data) { return bitmapOfMimeData(&data); };
    {
        QMimeData png;
        png.setData("image/png", pngOf(colours));
        png.setText("the file's name");
        Result<Bitmap> b = bitmapFrom(png);
        ASSERT_TRUE(b) << b.error().message;
        EXPECT_EQ(b->format(), PixelFormat::Bits24);
        EXPECT_EQ(b->width(), 3);
        EXPECT_EQ(b->height(), 2);
        EXPECT_EQ(b->pixel(2, 1), makeTColor(200, 100, 50));
        EXPECT_EQ(b->pixel(0, 0), makeTColor(10, 20, 30)); // alpha dropped, colour kept
    }
    {
        QMimeData inProcess;
        inProcess.setImageData(colours);
        Result<Bitmap> b = bitmapFrom(inProcess);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->pixel(2, 1), makeTColor(200, 100, 50));
    }
    struct Failure {
        const char* what;
        QByteArray bytes; // empty: text only
        const char* message;
    };
    QByteArray huge = pngOf(colours);
    patchPngSize(huge, 20000, 20000); // 1.2 GB as 24 bits
    // clang-format off
    const Failure failures[] = {
        {"text only", {}, kNoClipboardImage},
        {"huge", huge, kOutOfMemory},
        {"not an image", QByteArray("plain words"), kClipboardImageNotValid},
    };
    // clang-format on
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.what);
        QMimeData data;
        data.setText("words");
        if (!f.bytes.isEmpty())
            data.setData("image/png", f.bytes);
        Result<Bitmap> b = bitmapFrom(data);
        ASSERT_FALSE(b);
        EXPECT_EQ(b.error().message, f.message);
    }
    EXPECT_EQ(bitmapOfMimeData(nullptr).error().message, kNoClipboardImage);
}

// Every control says what it is to a screen reader: its own text, or a name given.
TEST_F(DesktopWindow, EveryControlHasAnAccessibleName)
{
    QStringList names;
    auto nameOf = [](QWidget* w) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        return a != nullptr ? a->text(QAccessible::Name) : QString();
    };
    for (const ControlSpec& spec : formDesign()) {
        QWidget* w = spec.member.widget(form->ui);
        EXPECT_FALSE(nameOf(w).isEmpty()) << spec.name;
        if (spec.kind == ControlKind::CopyButton) {
            names << nameOf(w);
            EXPECT_TRUE(nameOf(w).startsWith("Copy ")) << spec.name;
            // The tooltip says the rest, as the description.
            EXPECT_EQ(QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description), w->toolTip())
                << spec.name;
        }
    }
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 12) << "each copy button says what it copies";
    EXPECT_EQ(nameOf(form->ui.cell({9, 1})), "Grid cell row 9, column 1");
    EXPECT_EQ(nameOf(form->image()), "Picture");
}
