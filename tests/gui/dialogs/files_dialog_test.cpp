// The picture dialogs: their settings, the preview pane and the names they keep.
#include <QAbstractItemView>
#include <QApplication>
#include <QEventLoop>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QTimer>

#include "dialogs/picture_dialog.h"
#include "dialogs/picture_preview.h"
#include "support/form_fixture.h"
#include "support/modal_steps.h"
#include "support/temp_folder.h"

namespace {

const QStringList kFilter{
    QStringLiteral("All (*.bmp;*.ico;*.emf;*.wmf)"),
    QStringLiteral("Bitmaps (*.bmp)"),
    QStringLiteral("Icons (*.ico)"),
    QStringLiteral("Enhanced Metafiles (*.emf)"),
    QStringLiteral("Metafiles (*.wmf)"),
};

const QString kIcon = QStringLiteral(HEXOPAL_TEST_DATA_DIR "/icons/four_colours_2x2.ico");

} // namespace

using PictureDialogs = FormTest;

TEST_F(PictureDialogs, AreMadeOnceAsChildrenOfTheForm)
{
    PictureDialog* open = form->OpenPictureDialog1();
    PictureDialog* save = form->SavePictureDialog1();
    ASSERT_NE(open, nullptr);
    ASSERT_NE(save, nullptr);
    EXPECT_NE(open, save);
    EXPECT_EQ(form->OpenPictureDialog1(), open);
    EXPECT_EQ(form->SavePictureDialog1(), save);
    EXPECT_EQ(open->parent(), form.get());
    EXPECT_EQ(save->parent(), form.get());
}

TEST_F(PictureDialogs, Settings)
{
    for (PictureDialog* dialog : {form->OpenPictureDialog1(), form->SavePictureDialog1()}) {
        // What the user sees in the file type list.
        EXPECT_EQ(dialog->fileTypes(), kFilter);
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
        EXPECT_TRUE(dialog->isSizeGripEnabled());
    }
    PictureDialog* open = form->OpenPictureDialog1();
    PictureDialog* save = form->SavePictureDialog1();
    EXPECT_EQ(open->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_TRUE(open->defaultSuffix().isEmpty());
    EXPECT_TRUE(open->lastName().isEmpty());
    EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(save->defaultSuffix(), QStringLiteral("bmp"));
    EXPECT_TRUE(save->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(save->lastName(), QStringLiteral("default"));
}

TEST_F(PictureDialogs, FirstFilterIsSelectedWheneverTheDialogOpens)
{
    PictureDialog* dialog = form->OpenPictureDialog1();
    QString selected;
    runWithModalSteps([&] { dialog->execute(); }, {[&](QWidget*) {
                          dialog->selectNameFilter(kFilter[2]);
                          dialog->reject();
                      }});
    runWithModalSteps([&] { dialog->execute(); }, {[&](QWidget*) {
                          selected = dialog->selectedNameFilter();
                          dialog->reject();
                      }});
    EXPECT_EQ(selected, kFilter[0]);
}

TEST_F(PictureDialogs, PreviewSitsBesideTheFileListAndFollowsTheSelection)
{
    TempFolder folder;
    QFile::copy(kIcon, QString::fromStdString(folder.file("icon.ico")));
    PictureDialog* dialog = form->SavePictureDialog1();
    bool beside = false;
    QString shownSize;
    runWithModalSteps([&] { dialog->execute(); }, {[&](QWidget*) {
                          QWidget* files = dialog->fileArea();
                          ASSERT_NE(files, nullptr);
                          const QRect filesRect(files->mapTo(dialog, QPoint(0, 0)), files->size());
                          const QRect previewRect(dialog->preview()->mapTo(dialog, QPoint(0, 0)),
                                                  dialog->preview()->size());
                          beside = previewRect.left() >= filesRect.right() && previewRect.width() >= 150
                              && previewRect.height() >= filesRect.height();
                          // The folder's files are listed once the file system has been read.
                          QEventLoop loaded;
                          QFileSystemModel* model = dialog->fileSystem();
                          ASSERT_NE(model, nullptr);
                          QObject::connect(model, &QFileSystemModel::directoryLoaded, &loaded, &QEventLoop::quit);
                          QTimer::singleShot(5000, &loaded, &QEventLoop::quit);
                          dialog->setDirectory(QString::fromStdString(folder.path().string()));
                          loaded.exec();
                          // The user clicks the file in whichever view shows the list.
                          QAbstractItemView* view = dialog->fileView();
                          ASSERT_NE(view, nullptr);
                          view->setCurrentIndex(model->index(QString::fromStdString(folder.file("icon.ico"))));
                          shownSize = dialog->preview()->sizeText();
                          dialog->reject();
                      }});
    EXPECT_TRUE(beside);
    EXPECT_EQ(shownSize, QStringLiteral("2 x 2"));
}

TEST_F(PictureDialogs, PreviewShowsWhatLoadsAndNothingElse)
{
    TempFolder folder;
    PicturePreview preview(nullptr);
    const std::vector<std::pair<std::string, QString>> cases{
        {folder.write("empty.bmp", {}), QStringLiteral("0 x 0")},
        {kIcon.toStdString(), QStringLiteral("2 x 2")},
        {folder.write("bad.ico", std::vector<std::uint8_t>{1, 2, 3}), QString()},
        {folder.write("bad.emf", std::vector<std::uint8_t>(200, 1)), QString()},
        {folder.write("picture.jpg", std::vector<std::uint8_t>{1}), QString()},
        {folder.file("missing.bmp"), QString()},
        {folder.path().string(), QString()},
    };
    for (const auto& [name, size] : cases) {
        preview.showFile(QString::fromStdString(name));
        EXPECT_EQ(preview.hasPicture(), !size.isEmpty()) << name;
        EXPECT_EQ(preview.sizeText(), size) << name;
        preview.grab(); // paints without crashing
    }
}
