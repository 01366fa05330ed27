#include "window/test_files.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>

#include "base/messages.h"
#include "dialogs/test_file_dialog.h"
#include "testfile/test_file.h"
#include "window/check_menu.h"
#include "window/error_display.h"
#include "window/status_line.h"
#include "window/tform1.h"

namespace {

std::string fileName(const QString& name) { return QFile::encodeName(name).toStdString(); }

} // namespace

TestFiles::TestFiles(TForm1& form, StatusLine& status) : form_(form), status_(status) { }

TestFileDialog* TestFiles::openDialog()
{
    if (openDialog_ == nullptr)
        openDialog_ = new TestFileDialog(&form_, TestFileDialog::Purpose::Open);
    return openDialog_;
}

TestFileDialog* TestFiles::saveDialog()
{
    if (saveDialog_ == nullptr)
        saveDialog_ = new TestFileDialog(&form_, TestFileDialog::Purpose::Save);
    return saveDialog_;
}

void TestFiles::saveTest()
{
    const auto pattern = form_.checkMenu().currentTestOrAsk();
    if (!pattern)
        return;
    TestFileDialog* dialog = saveDialog();
    const std::optional<QString> name = dialog->execute();
    if (!name)
        return;
    hexopal::PixelTest test;
    test.pattern = *pattern;
    // The strict test, or the copy button's as "step" says.
    if (dialog->saved() == TestFileDialog::Saved::Strict)
        test.form = hexopal::TestForm::Strict;
    else
        test.form = form_.ui.CheckBox_sixty->isChecked() ? hexopal::TestForm::CopiedIf : hexopal::TestForm::PointOnly;
    // A grabbed picture knows where it lay on the screen; any other is taken at (0, 0).
    hexopal::PictureSurface& picture = form_.picture();
    const hexopal::Bitmap& bitmap = *unwrap(picture.drawingAccess());
    test.place = {picture.screenOrigin().value_or(hexopal::Point{}), bitmap.width(), bitmap.height()};
    unwrap(hexopal::writeTestFile(fileName(*name), test));
    status_.show(QString::fromLatin1(hexopal::kTestSaved)
                     .arg(QString::fromLatin1(hexopal::testFormName(test.form)))
                     .arg(QFileInfo(*name).fileName()));
}

void TestFiles::openTest()
{
    const std::optional<QString> name = openDialog()->execute();
    if (!name)
        return;
    openTestFile(*name);
}

void TestFiles::openTestFile(const QString& name)
{
    const hexopal::PixelTest test = unwrap(hexopal::readTestFile(fileName(name)));
    const hexopal::PointPattern& pattern = test.pattern;
    const hexopal::Bitmap& bitmap = *unwrap(form_.picture().drawingAccess());
    if (pattern.point.x >= bitmap.width() || pattern.point.y >= bitmap.height())
        throw HandlerError(hexopal::makeError(QString::fromLatin1(hexopal::kTestOutsidePicture)
                                                  .arg(QFileInfo(name).fileName())
                                                  .arg(pattern.point.x)
                                                  .arg(pattern.point.y)
                                                  .arg(bitmap.width())
                                                  .arg(bitmap.height())
                                                  .toStdString()));
    form_.checkMenu().end(); // as a press there would
    // The copy button's form of the test; a strict test leaves "step" as it is.
    if (test.form != hexopal::TestForm::Strict)
        form_.ui.CheckBox_sixty->setChecked(test.form == hexopal::TestForm::CopiedIf);
    form_.showPick({pattern.point, pattern.centre});
    form_.checkMenu().adopt(pattern);
    status_.show(QString::fromLatin1(hexopal::kTestOpened)
                     .arg(QFileInfo(name).fileName())
                     .arg(pattern.point.x)
                     .arg(pattern.point.y)
                     .arg(pattern.step)
                     .arg(pattern.tolerance));
}
