// Pixel tests that hold: the check of the copy button's test and of the strict test
// against the whole picture, stepping through the points where they pass, the strict
// test written out for other languages, its tolerance, and its check against another
// capture. None of these changes the picture.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>

#include "base/decimal.h"
#include "base/error_text.h"
#include "base/messages.h"
#include "check/check_summary.h"
#include "check/fragments.h"
#include "check/picture_check.h"
#include "check/strict_robustness.h"
#include "dialogs/picture_dialog.h"
#include "drawing/graphic_drawing.h"
#include "formats/picture_files.h"
#include "widgets/picture_view.h"
#include "widgets/radio_group.h"
#include "widgets/swatch.h"
#include "window/clipboard.h"
#include "window/clipboard_picture.h"
#include "window/error_display.h"
#include "window/tform1.h"

namespace {

QString message(const char* pattern, std::int64_t value)
{
    return QString::fromStdString(hexopal::formatMessage(pattern, hexopal::decimal(value)));
}

} // namespace

void TForm1::wireCheck()
{
    connect(ui.Image1, &PictureView::checkEnded, this, &TForm1::checkEnded);
    // The copied test's form and the step are part of the test that a check describes.
    connect(ui.CheckBox_sixty, &QCheckBox::toggled, this, &TForm1::endCheck);
    connect(ui.RadioGroup_step, &RadioGroup::itemIndexChanged, this, &TForm1::endCheck);
}

void TForm1::endCheck() { ui.Image1->clearCheckOverlay(); }

void TForm1::checkEnded()
{
    if (!checkStatus_.isEmpty() && statusText()->text() == checkStatus_)
        statusText()->setText(QString::fromLatin1(hexopal::kCheckEnded));
    checkStatus_.clear();
}

void TForm1::showCheckStatus(const QString& text)
{
    statusText()->setText(text);
    checkStatus_ = text;
}

std::optional<hexopal::PointPattern> TForm1::pickedPattern(const hexopal::Bitmap& bitmap) const
{
    if (!pick_)
        return std::nullopt;
    // The colour the copy button writes (the pick's), and the neighbours it would read now.
    const int step = ui.RadioGroup_step->itemIndex() + 1;
    auto pattern = hexopal::readPattern(bitmap, pick_->point, pick_->colour, step);
    pattern.tolerance = tolerance_;
    return pattern;
}

void TForm1::ActionCheckTestExecute()
{
    const hexopal::Bitmap& bitmap = *unwrap(picture_.drawingAccess());
    const auto pattern = pickedPattern(bitmap);
    if (!pattern) {
        statusText()->setText(QString::fromLatin1(hexopal::kPickFirst));
        return;
    }
    hexopal::CheckFindings found;
    found.copiedForm = ui.CheckBox_sixty->isChecked() ? hexopal::TestForm::CopiedIf : hexopal::TestForm::PointOnly;
    found.step = pattern->step;
    found.tolerance = pattern->tolerance;
    auto overlay = std::make_shared<CheckOverlay>();
    overlay->pictureRevision = picture_.revision();
    overlay->copied = hexopal::checkTest(bitmap, *pattern, found.copiedForm);
    overlay->strict = hexopal::checkTest(bitmap, *pattern, hexopal::TestForm::Strict);
    found.copied = {overlay->copied.count(), overlay->copied.passes(pattern->point)};
    found.strict = {overlay->strict.count(), overlay->strict.passes(pattern->point)};
    if (hexopal::strictNeedsUniqueStep(found.strict))
        found.uniqueStep = hexopal::smallestUniqueStep(bitmap, pattern->point, pattern->centre, pattern->tolerance);
    found.robustness = hexopal::strictRobustness(bitmap, *pattern);
    setCheckMarks(std::move(overlay));
    showCheckStatus(QString::fromStdString(hexopal::checkSummary(found)));
}

void TForm1::stepToMatch(bool forward)
{
    const CheckOverlay* overlay = ui.Image1->checkOverlay();
    if (overlay == nullptr) {
        statusText()->setText(QString::fromLatin1(hexopal::kNoCheckYet));
        return;
    }
    // A check is made from a pick, so there is one.
    const hexopal::Point from = pick_ ? pick_->point : hexopal::Point{};
    const auto to = forward ? overlay->copied.next(from) : overlay->copied.previous(from);
    if (!to) {
        statusText()->setText(QString::fromLatin1(hexopal::kNoMatches));
        return;
    }
    // Picked as a press there would pick it; the marks stay for the next step.
    Image1MouseDown(Qt::LeftButton, Qt::NoModifier, to->x, to->y);
    const QRectF at = ui.Image1->pictureToView(QRectF(to->x, to->y, 1, 1));
    scrollBox()->ensureVisible(static_cast<int>(at.center().x()), static_cast<int>(at.center().y()), 40, 40);
    const bool strict = overlay->strict.passes(*to);
    const QString shown = outsideImage1(*to) ? u' ' + QString::fromLatin1(hexopal::kShownInPictureWindow) : QString();
    if (!shown.isEmpty())
        showInPictureWindow(*to);
    showCheckStatus(QString::fromLatin1(hexopal::kMatchAt)
                        .arg(overlay->copied.rank(*to) + 1)
                        .arg(overlay->copied.count())
                        .arg(to->x)
                        .arg(to->y)
                        .arg(QString::fromLatin1(strict ? hexopal::kMatchStrictPasses : hexopal::kMatchStrictFails))
                    + shown);
}

void TForm1::ActionNextMatchExecute() { stepToMatch(true); }

void TForm1::ActionPreviousMatchExecute() { stepToMatch(false); }

void TForm1::copyStrictText(const QString& what, PatternWriter write)
{
    const hexopal::Bitmap& bitmap = *unwrap(picture_.drawingAccess());
    const auto pattern = pickedPattern(bitmap);
    if (!pattern) {
        statusText()->setText(QString::fromLatin1(hexopal::kPickFirst));
        return;
    }
    // A grabbed picture knows where it lay on the screen; any other is taken at (0, 0).
    const hexopal::ScreenPlace place{picture_.screenOrigin().value_or(hexopal::Point{}), bitmap.width(),
                                     bitmap.height()};
    PutTextOnClipboard(write(*pattern, place));
    statusText()->setText(what + QString::fromLatin1(hexopal::kCopiedToClipboard));
}

void TForm1::ActionStrictCppExecute()
{
    // Image1's own coordinates, wherever the picture came from.
    copyStrictText(
        QString::fromLatin1(hexopal::kStrictCppCopy),
        [](const hexopal::PointPattern& p, const hexopal::ScreenPlace&) { return hexopal::strictCppFragment(p); });
}

void TForm1::ActionStrictPythonExecute()
{
    copyStrictText(QString::fromLatin1(hexopal::kStrictPythonCopy), hexopal::strictPythonFragment);
}

void TForm1::ActionStrictAutoHotkeyExecute()
{
    copyStrictText(QString::fromLatin1(hexopal::kStrictAutoHotkeyCopy), hexopal::strictAutoHotkeyFragment);
}

void TForm1::ActionStrictPyautoguiExecute()
{
    copyStrictText(QString::fromLatin1(hexopal::kStrictPyautoguiCopied), hexopal::strictPyautoguiFragment);
}

void TForm1::ActionNinePointsExecute()
{
    copyStrictText(QString::fromLatin1(hexopal::kNinePointsCopy), hexopal::ninePointsData);
}

void TForm1::ActionToleranceExecute()
{
    bool accepted = false;
    const int chosen = QInputDialog::getInt(this, QString::fromLatin1(hexopal::kToleranceTitle),
                                            QString::fromLatin1(hexopal::kToleranceLabel), tolerance_, 0,
                                            hexopal::kLargestTolerance, 1, &accepted);
    if (!accepted)
        return;
    if (chosen != tolerance_)
        endCheck(); // the strict test is another one now
    tolerance_ = chosen;
    statusText()->setText(message(hexopal::kToleranceSet, chosen));
}

void TForm1::checkAgainst(const hexopal::Bitmap& other, const QString& source)
{
    const auto pattern = pickedPattern(*unwrap(picture_.drawingAccess()));
    const hexopal::TestMatches m = hexopal::checkTest(other, *pattern, hexopal::TestForm::Strict);
    hexopal::SecondCaptureFindings found{source.toStdString(),
                                         pattern->step,
                                         pattern->tolerance,
                                         {m.count(), m.passes(pattern->point)},
                                         m.firstPoints(5)};
    statusText()->setText(QString::fromStdString(hexopal::secondCaptureSummary(found)));
}

void TForm1::ActionCheckAgainstPictureExecute()
{
    if (!pickedPattern(*unwrap(picture_.drawingAccess()))) {
        statusText()->setText(QString::fromLatin1(hexopal::kPickFirst));
        return;
    }
    const std::optional<QString> name = OpenPictureDialog1()->execute();
    if (!name || !QFileInfo::exists(*name))
        return;
    // Read as Open image reads it, but kept aside: the shown picture stays.
    auto loaded = unwrap(hexopal::readPictureFile(QFile::encodeName(*name).toStdString(), checkGraphicDrawable));
    if (auto* graphic = std::get_if<hexopal::Graphic>(&loaded))
        loaded = unwrap(rasteriseGraphic(*graphic));
    checkAgainst(std::get<hexopal::Bitmap>(loaded), QFileInfo(*name).fileName());
}

void TForm1::ActionCheckAgainstClipboardExecute()
{
    if (!pickedPattern(*unwrap(picture_.drawingAccess()))) {
        statusText()->setText(QString::fromLatin1(hexopal::kPickFirst));
        return;
    }
    const hexopal::Bitmap other = unwrap(bitmapOfMimeData(QGuiApplication::clipboard()->mimeData()));
    checkAgainst(other, QString::fromLatin1(hexopal::kClipboardsPicture));
}

void TForm1::ActionShowMarksExecute() { ui.Image1->setMarksShown(ui.ActionShowMarks->isChecked()); }
