#include "window/check_menu.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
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
#include "widgets/check_overlay.h"
#include "widgets/picture_view.h"
#include "widgets/radio_group.h"
#include "window/clipboard.h"
#include "window/clipboard_picture.h"
#include "window/error_display.h"
#include "window/patch_tests.h"
#include "window/status_line.h"
#include "window/tform1.h"
#include "window/whole_picture.h"

namespace {

QString text(const char* message) { return QString::fromLatin1(message); }

QString message(const char* pattern, std::int64_t value)
{
    return QString::fromStdString(hexopal::formatMessage(pattern, hexopal::decimal(value)));
}

} // namespace

CheckMenu::CheckMenu(TForm1& form, StatusLine& status, WholePicture& wholePicture)
    : form_(form), status_(status), wholePicture_(wholePicture)
{
    // Image1 drops the marks when the picture changes under them.
    connect(form.ui.Image1, &PictureView::checkEnded, this, &CheckMenu::ended);
    // The copied test's form and the step are part of the test that a check describes.
    connect(form.ui.CheckBox_sixty, &QCheckBox::toggled, this, &CheckMenu::end);
    connect(form.ui.RadioGroup_step, &RadioGroup::itemIndexChanged, this, &CheckMenu::end);
}

const CheckOverlay* CheckMenu::results() const
{
    return results_ != nullptr && results_->pictureRevision == form_.picture().revision() ? results_.get() : nullptr;
}

void CheckMenu::end()
{
    form_.ui.Image1->clearCheckOverlay();
    wholePicture_.clearCheckMarks();
    ended();
}

void CheckMenu::ended()
{
    if (results_ == nullptr)
        return;
    results_.reset();
    if (resultStatus_ == status_.shownText())
        status_.show(text(hexopal::kCheckEnded));
    resultStatus_.reset();
}

void CheckMenu::showResultStatus(const QString& text)
{
    status_.show(text);
    resultStatus_ = status_.shownText();
}

std::optional<hexopal::PointPattern> CheckMenu::pickedPattern(const hexopal::Bitmap& bitmap) const
{
    const std::optional<Pick>& pick = form_.currentPick();
    if (!pick)
        return std::nullopt;
    const int step = form_.ui.RadioGroup_step->itemIndex() + 1;
    if (opened_ && opened_->point == pick->point && opened_->step == step && opened_->tolerance == tolerance_)
        return opened_;
    // The colour the copy button writes (the pick's), and the neighbours it would read now.
    auto pattern = hexopal::readPattern(bitmap, pick->point, pick->colour, step);
    pattern.tolerance = tolerance_;
    return pattern;
}

std::optional<hexopal::PointPattern> CheckMenu::pickedPatternOrAsk()
{
    auto pattern = pickedPattern(*unwrap(form_.picture().drawingAccess()));
    if (!pattern)
        status_.show(text(hexopal::kPickFirst));
    return pattern;
}

void CheckMenu::checkTest()
{
    const auto pattern = pickedPatternOrAsk();
    if (!pattern)
        return;
    const hexopal::Bitmap& bitmap = *unwrap(form_.picture().drawingAccess());
    hexopal::CheckFindings found;
    found.copiedForm = form_.ui.CheckBox_sixty->isChecked() ? hexopal::TestForm::CopiedIf
                                                            : hexopal::TestForm::PointOnly;
    found.step = pattern->step;
    found.tolerance = pattern->tolerance;
    auto overlay = std::make_shared<CheckOverlay>();
    overlay->pictureRevision = form_.picture().revision();
    overlay->copied = hexopal::checkTest(bitmap, *pattern, found.copiedForm);
    overlay->strict = hexopal::checkTest(bitmap, *pattern, hexopal::TestForm::Strict);
    found.copied = {overlay->copied.count(), overlay->copied.passes(pattern->point)};
    found.strict = {overlay->strict.count(), overlay->strict.passes(pattern->point)};
    if (hexopal::strictNeedsUniqueStep(found.strict))
        found.uniqueStep = hexopal::smallestUniqueStep(bitmap, pattern->point, pattern->centre, pattern->tolerance);
    found.robustness = hexopal::strictRobustness(bitmap, *pattern);
    results_ = std::move(overlay);
    wholePicture_.setCheckMarks(results_);
    form_.ui.Image1->setCheckOverlay(results_);
    showResultStatus(QString::fromStdString(hexopal::checkSummary(found)));
}

void CheckMenu::stepToMatch(bool forward)
{
    const CheckOverlay* overlay = results();
    if (overlay == nullptr) {
        status_.show(text(hexopal::kNoCheckYet));
        return;
    }
    // A check is made from a pick, so there is one.
    const std::optional<Pick>& pick = form_.currentPick();
    const hexopal::Point from = pick ? pick->point : hexopal::Point{};
    const auto to = forward ? overlay->copied.next(from) : overlay->copied.previous(from);
    if (!to) {
        status_.show(text(hexopal::kNoMatches));
        return;
    }
    // Picked as a press there would pick it; the marks stay for the next step.
    form_.Image1MouseDown(Qt::LeftButton, Qt::NoModifier, to->x, to->y);
    const QRectF at = form_.image()->pictureToView(QRectF(to->x, to->y, 1, 1));
    form_.scrollBox()->ensureVisible(static_cast<int>(at.center().x()), static_cast<int>(at.center().y()), 40, 40);
    const bool strict = overlay->strict.passes(*to);
    const char* note = overlay->walkNote != nullptr ? overlay->walkNote
        : strict                                    ? hexopal::kMatchStrictPasses
                                                    : hexopal::kMatchStrictFails;
    const QString shown = outsideImage1(*to) ? u' ' + text(hexopal::kShownInPictureWindow) : QString();
    if (!shown.isEmpty())
        wholePicture_.showPoint(*to);
    showResultStatus(text(hexopal::kMatchAt)
                         .arg(overlay->copied.rank(*to) + 1)
                         .arg(overlay->copied.count())
                         .arg(to->x)
                         .arg(to->y)
                         .arg(text(note))
                     + shown);
}

void CheckMenu::nextMatch() { stepToMatch(true); }

void CheckMenu::previousMatch() { stepToMatch(false); }

void CheckMenu::copyStrictText(const char* what, PatternWriter write)
{
    const auto pattern = pickedPatternOrAsk();
    if (!pattern)
        return;
    // A grabbed picture knows where it lay on the screen; any other is taken at (0, 0).
    hexopal::PictureSurface& picture = form_.picture();
    const hexopal::Bitmap& bitmap = *unwrap(picture.drawingAccess());
    const hexopal::ScreenPlace place{picture.screenOrigin().value_or(hexopal::Point{}), bitmap.width(),
                                     bitmap.height()};
    PutTextOnClipboard(write(*pattern, place));
    status_.show(text(what) + text(hexopal::kCopiedToClipboard));
}

void CheckMenu::copyStrictCpp()
{
    // Image1's own coordinates, wherever the picture came from.
    copyStrictText(hexopal::kStrictCppCopy, [](const hexopal::PointPattern& p, const hexopal::ScreenPlace&) {
        return hexopal::strictCppFragment(p);
    });
}

void CheckMenu::copyStrictPython() { copyStrictText(hexopal::kStrictPythonCopy, hexopal::strictPythonFragment); }

void CheckMenu::copyStrictAutoHotkey()
{
    copyStrictText(hexopal::kStrictAutoHotkeyCopy, hexopal::strictAutoHotkeyFragment);
}

void CheckMenu::copyStrictPyautogui()
{
    copyStrictText(hexopal::kStrictPyautoguiCopied, hexopal::strictPyautoguiFragment);
}

void CheckMenu::copyNinePoints() { copyStrictText(hexopal::kNinePointsCopy, hexopal::ninePointsData); }

void CheckMenu::chooseTolerance()
{
    bool accepted = false;
    const int chosen = QInputDialog::getInt(&form_, text(hexopal::kToleranceTitle), text(hexopal::kToleranceLabel),
                                            tolerance_, 0, hexopal::kLargestTolerance, 1, &accepted);
    if (!accepted)
        return;
    if (chosen != tolerance_)
        end(); // the strict test is another one now
    tolerance_ = chosen;
    status_.show(message(hexopal::kToleranceSet, chosen));
}

void CheckMenu::adopt(const hexopal::PointPattern& opened)
{
    if (opened.tolerance != tolerance_)
        end();
    tolerance_ = opened.tolerance;
    form_.ui.RadioGroup_step->setItemIndex(opened.step - 1); // ends the results when it changes
    opened_ = opened;
}

void CheckMenu::checkAgainst(const hexopal::PointPattern& pattern, const hexopal::Bitmap& other, const QString& source)
{
    const hexopal::TestMatches m = hexopal::checkTest(other, pattern, hexopal::TestForm::Strict);
    hexopal::SecondCaptureFindings found{
        source.toStdString(), pattern.step, pattern.tolerance, {m.count(), m.passes(pattern.point)}, m.firstPoints(5)};
    status_.show(QString::fromStdString(hexopal::secondCaptureSummary(found)));
}

void CheckMenu::checkAgainstPicture()
{
    const std::optional<hexopal::PatchTest> patch = form_.patchTests().currentTest();
    const auto pattern = patch ? std::nullopt : pickedPatternOrAsk();
    if (!patch && !pattern)
        return;
    const std::optional<QString> name = form_.OpenPictureDialog1()->execute();
    if (!name || !QFileInfo::exists(*name))
        return;
    // Read as Open image reads it, but kept aside: the shown picture stays.
    auto loaded = unwrap(hexopal::readPictureFile(QFile::encodeName(*name).toStdString(), checkGraphicDrawable));
    if (auto* graphic = std::get_if<hexopal::Graphic>(&loaded))
        loaded = unwrap(rasteriseGraphic(*graphic));
    const hexopal::Bitmap& other = std::get<hexopal::Bitmap>(loaded);
    if (patch)
        form_.patchTests().checkAgainst(*patch, other, QFileInfo(*name).fileName());
    else
        checkAgainst(*pattern, other, QFileInfo(*name).fileName());
}

void CheckMenu::checkAgainstClipboard()
{
    const std::optional<hexopal::PatchTest> patch = form_.patchTests().currentTest();
    const auto pattern = patch ? std::nullopt : pickedPatternOrAsk();
    if (!patch && !pattern)
        return;
    const hexopal::Bitmap other = unwrap(bitmapOfMimeData(QGuiApplication::clipboard()->mimeData()));
    if (patch)
        form_.patchTests().checkAgainst(*patch, other, text(hexopal::kClipboardsPicture));
    else
        checkAgainst(*pattern, other, text(hexopal::kClipboardsPicture));
}

void CheckMenu::showMatches(hexopal::TestMatches matches, const QString& statusText, const char* walkNote)
{
    auto overlay = std::make_shared<CheckOverlay>();
    overlay->pictureRevision = form_.picture().revision();
    overlay->strict = matches;
    overlay->copied = std::move(matches);
    overlay->walkNote = walkNote;
    results_ = std::move(overlay);
    wholePicture_.setCheckMarks(results_);
    form_.ui.Image1->setCheckOverlay(results_);
    showResultStatus(statusText);
}

void CheckMenu::showMarks() { form_.ui.Image1->setMarksShown(form_.ui.ActionShowMarks->isChecked()); }
