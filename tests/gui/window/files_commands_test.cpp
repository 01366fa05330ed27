// "Open image..." and "Save image..." driven through their dialogs.
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include "base/error_text.h"
#include "dialogs/picture_dialog.h"
#include "formats/bmp_codec.h"
#include "support/form_fixture.h"
#include "support/modal_steps.h"
#include "support/not_regular_files.h"
#include "support/temp_folder.h"

namespace {

const QString kIcon = QStringLiteral(HEXOPAL_TEST_DATA_DIR "/icons/four_colours_2x2.ico");

QString applicationTitle()
{
    return QString::fromStdString(hexopal::applicationTitle(QCoreApplication::applicationFilePath().toStdString()));
}

class FilesCommands : public FormTest {
protected:
    void scrollTo(int x, int y)
    {
        form->scrollBox()->horizontalScrollBar()->setValue(x);
        form->scrollBox()->verticalScrollBar()->setValue(y);
    }
    std::pair<int, int> scroll() const
    {
        return {form->scrollBox()->horizontalScrollBar()->value(), form->scrollBox()->verticalScrollBar()->value()};
    }
    int open(std::vector<ModalStep> steps)
    {
        return runWithModalSteps([&] { form->handle(&TForm1::ActionOpenExecute); }, std::move(steps));
    }
    int save(std::vector<ModalStep> steps)
    {
        return runWithModalSteps([&] { form->handle(&TForm1::ActionSaveExecute); }, std::move(steps));
    }
    QString path(const char* name) const { return QString::fromStdString(folder.file(name)); }

    TempFolder folder;
};

} // namespace

TEST_F(FilesCommands, OpenLoadsTheFileAndScrollsToTheTopLeft)
{
    hexopal::Bitmap bitmap = hexopal::Bitmap::create(100, 50, hexopal::PixelFormat::Bits24).value();
    bitmap.fill({0, 0, 100, 50}, hexopal::makeTColor(10, 20, 30));
    const QString bmp = QString::fromStdString(folder.write("small.bmp", hexopal::encodeBmp(bitmap)));
    form->show();
    for (const QString& name : {kIcon, bmp}) {
        form->picture().replace(hexopal::Bitmap::create(1024, 768, hexopal::PixelFormat::Bits24).value());
        scrollTo(40, 30);
        ASSERT_EQ(scroll(), std::pair(40, 30)) << "the scroll box must be able to scroll";
        EXPECT_EQ(open({typeFileName(name)}), 1);
        EXPECT_EQ(scroll(), std::pair(0, 0));
    }
    EXPECT_EQ(form->picture().pixel(99, 49).value(), hexopal::makeTColor(10, 20, 30));
    EXPECT_EQ(form->picture().pixel(100, 0).value(), hexopal::kNoColour);
    EXPECT_EQ(form->statusText()->text(), QStringLiteral("Ready"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(FilesCommands, OpenedIconIsThePicture)
{
    EXPECT_EQ(open({typeFileName(kIcon)}), 1);
    ASSERT_EQ(form->picture().kind(), hexopal::PictureKind::Icon);
    EXPECT_EQ(form->picture().graphic()->width, 2);
}

TEST_F(FilesCommands, OpenFailureShowsItsMessageAndChangesNothing)
{
    const std::vector<std::uint8_t> notBmp{'N', 'O', 'T', ' ', 'B', 'M', 'P'};
    const std::vector<std::pair<QString, QString>> cases{
        {QString::fromStdString(folder.write("photo.JPG", notBmp)),
         QStringLiteral("Unknown picture file extension (.JPG)")},
        {QString::fromStdString(folder.write("noextension", notBmp)),
         QStringLiteral("Unknown picture file extension (.)")},
        {QString::fromStdString(folder.write("bad.bmp", notBmp)), QStringLiteral("Bitmap image is not valid.")},
        {QString::fromStdString(folder.write("bad.ico", notBmp)), QStringLiteral("Icon image is not valid.")},
        {QString::fromStdString(folder.write("bad.wmf", notBmp)), QStringLiteral("Metafile is not valid.")},
    };
    form->show();
    for (const auto& [name, message] : cases) {
        scrollTo(40, 30);
        const std::uint64_t revision = form->picture().revision();
        QString title;
        QString text;
        EXPECT_EQ(open({typeFileName(name), readMessage(title, text)}), 2) << name.toStdString();
        EXPECT_EQ(text, message);
        EXPECT_EQ(title, applicationTitle());
        EXPECT_EQ(form->picture().revision(), revision);
        EXPECT_EQ(form->picture().kind(), hexopal::PictureKind::Bitmap);
        EXPECT_EQ(scroll(), std::pair(40, 30));
    }
}

// The error box right after the dialog has closed, many times over. On Wayland the
// closed dialog can still be the focus window for a moment, without its surface.
TEST_F(FilesCommands, ErrorBoxRightAfterTheDialogClosesShowsEveryTime)
{
    const QString bad = QString::fromStdString(folder.write("bad.bmp", std::vector<std::uint8_t>{'N', 'O', 'T'}));
    form->show();
    for (int i = 0; i < 25; ++i) {
        QString title;
        QString text;
        ASSERT_EQ(open({typeFileName(bad), readMessage(title, text)}), 2) << i;
        ASSERT_EQ(text, QStringLiteral("Bitmap image is not valid.")) << i;
    }
}

TEST_F(FilesCommands, OpenOfAMissingFileOrCancelDoesNothing)
{
    const std::uint64_t revision = form->picture().revision();
    // A second step would catch any message box.
    QString title;
    QString text;
    EXPECT_EQ(open({typeFileName(path("missing.bmp")), readMessage(title, text)}), 1);
    EXPECT_EQ(open({cancelDialog(), readMessage(title, text)}), 1);
    EXPECT_EQ(form->picture().revision(), revision);
    EXPECT_TRUE(text.isEmpty());
}

TEST_F(FilesCommands, OpenDialogStartsEmptyThenOffersTheLastName)
{
    QString offered = QStringLiteral("unset");
    const ModalStep look = [&](QWidget* w) {
        offered = qobject_cast<PictureDialog*>(w)->nameField()->text();
        typeFileName(kIcon)(w);
    };
    open({look});
    EXPECT_TRUE(offered.isEmpty());
    open({look});
    EXPECT_EQ(offered, QStringLiteral("four_colours_2x2.ico"));
    EXPECT_EQ(form->OpenPictureDialog1()->directory().absolutePath(), QFileInfo(kIcon).absolutePath());
}

TEST_F(FilesCommands, SaveShowsHourglassThenWritesAndReports)
{
    std::optional<Qt::CursorShape> shapeDuringDialog;
    QString offered;
    const ModalStep check = [&](QWidget* w) {
        if (const QCursor* cursor = QApplication::overrideCursor())
            shapeDuringDialog = cursor->shape();
        offered = qobject_cast<PictureDialog*>(w)->nameField()->text();
        typeFileName(path("picture"))(w);
    };
    EXPECT_EQ(save({check}), 1);
    EXPECT_EQ(shapeDuringDialog, Qt::WaitCursor);
    EXPECT_EQ(offered, QStringLiteral("default"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(form->statusText()->text(), QStringLiteral("Ok save to ") + path("picture.bmp"));
    EXPECT_EQ(QFileInfo(path("picture.bmp")).size(), 2359350);
}

TEST_F(FilesCommands, SavedIconKeepsItsBytesUnderAnyName)
{
    open({typeFileName(kIcon)});
    ASSERT_EQ(form->picture().kind(), hexopal::PictureKind::Icon);
    save({typeFileName(path("icon.bmp"))});
    QFile original(kIcon);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QFile saved(path("icon.bmp"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), original.readAll());
}

TEST_F(FilesCommands, CancelledSaveKeepsStatusTextAndRestoresCursor)
{
    form->statusText()->setText(QStringLiteral("before"));
    EXPECT_EQ(save({cancelDialog()}), 1);
    EXPECT_EQ(form->statusText()->text(), QStringLiteral("before"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(folder.names().empty());
}

TEST_F(FilesCommands, FailedSaveShowsErrorKeepsStatusAndRestoresCursor)
{
    form->statusText()->setText(QStringLiteral("before"));
    const QString name = path("no-such-folder/x.bmp");
    QString title;
    QString text;
    EXPECT_EQ(save({typeFileName(name), readMessage(title, text)}), 2);
    EXPECT_EQ(text, QStringLiteral("Cannot create file ") + name + QStringLiteral("."));
    EXPECT_EQ(form->statusText()->text(), QStringLiteral("before"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(FilesCommands, PressOnAnIconNeedsABitmap)
{
    open({typeFileName(kIcon)});
    ASSERT_EQ(form->picture().kind(), hexopal::PictureKind::Icon);
    const std::vector<ShownMessage> shown = collectMessages([&] { pressImage(1, 1); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Can only modify an image if it contains a bitmap."));
    EXPECT_EQ(shown[0].title, applicationTitle());
    EXPECT_EQ(form->ui.Edit_color->text(), QString());
}

// A named pipe, a device or a socket given a picture's name: Open and Save refuse
// it at once with its name, and the picture, the status text and the thing itself
// stay as they were. (A folder is opened by the dialog, not returned.)
TEST_F(FilesCommands, OpenAndSaveOfWhatIsNotARegularFileAreRefusedAtOnce)
{
    form->show();
    int tried = 0;
    for (const NotARegularFile& c : kNotRegular) {
        const QString name = QString::fromStdString(c.make(folder));
        if (name.isEmpty() || QFileInfo(name).isDir())
            continue;
        SCOPED_TRACE(c.kind);
        ++tried;
        const std::uint64_t revision = form->picture().revision();
        form->statusText()->setText(QStringLiteral("before"));
        QString title;
        QString text;
        EXPECT_EQ(open({typeFileName(name), readMessage(title, text)}), 2);
        EXPECT_EQ(text, QStringLiteral("Cannot open file ") + name + QStringLiteral("."));
        EXPECT_EQ(form->picture().revision(), revision);
        EXPECT_EQ(form->picture().width(), 1024);
        text.clear();
        EXPECT_EQ(save({typeFileName(name), readMessage(title, text)}), 2);
        EXPECT_EQ(text, QStringLiteral("Cannot create file ") + name + QStringLiteral("."));
        EXPECT_EQ(form->statusText()->text(), QStringLiteral("before"));
        EXPECT_FALSE(QFileInfo(name).isFile());
        EXPECT_TRUE(QFileInfo::exists(name));
    }
    EXPECT_GE(tried, 2); // a pipe and a socket can be made anywhere
}
