#include "window/patch_tests.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>
#include <vector>

#include "base/messages.h"
#include "dialogs/patch_test_panel.h"
#include "patch/patch_files.h"
#include "patch/patch_search.h"
#include "testfile/test_file.h"
#include "window/check_menu.h"
#include "window/clipboard.h"
#include "window/error_display.h"
#include "window/status_line.h"
#include "window/tform1.h"

namespace {

using hexopal::PatchForm;
using hexopal::PatchMatch;

QString text(const char* message) { return QString::fromLatin1(message); }

QString score(double value) { return QString::number(value, 'f', 3); }

// The forms in the panel's order, with their names in the status line.
constexpr PatchForm kForms[] = {PatchForm::Pyautogui, PatchForm::OpenCvPython, PatchForm::AutoHotkey, PatchForm::Cpp};
constexpr const char* kFormNames[] = {"pyautogui", "OpenCV", "AutoHotkey", "C++"};
constexpr PatchMatch kKinds[] = {PatchMatch::Exact, PatchMatch::Tolerant, PatchMatch::Correlation};

// "point at 3, 3 of 7 x 7", and whether the square was clipped at an edge: then the point
// is off its centre or the patch is not square.
QString patchText(const hexopal::Patch& patch)
{
    QString shown = text(hexopal::kPatchSize).arg(patch.point.x).arg(patch.point.y).arg(patch.width).arg(patch.height);
    if (patch.width != patch.height || patch.point.x != patch.width / 2 || patch.point.y != patch.height / 2)
        shown += text(hexopal::kPatchClipped);
    return shown;
}

QString fitText(const hexopal::CorrelationFit& fit)
{
    if (fit.flat)
        return patchText(fit.patch) + QStringLiteral(", ") + text(hexopal::kPatchFlat);
    const QString scores = fit.bestElsewhere < 0
        ? text(hexopal::kPatchScoresAlone).arg(score(fit.scoreAtPlace), score(fit.confidence))
        : text(hexopal::kPatchScores)
              .arg(score(fit.scoreAtPlace), score(fit.bestElsewhere))
              .arg(fit.bestElsewherePlace.x)
              .arg(fit.bestElsewherePlace.y)
              .arg(score(fit.margin), score(fit.confidence));
    return patchText(fit.patch) + QStringLiteral(", ") + scores;
}

QString places(std::int64_t count)
{
    return count == 1 ? text(hexopal::kPatchOnePlace) : text(hexopal::kPatchPlaces).arg(count);
}

QString kindName(PatchMatch kind, int tolerance)
{
    switch (kind) {
    case PatchMatch::Exact:
        return text(hexopal::kPatchKindExact);
    case PatchMatch::Tolerant:
        return text(hexopal::kPatchKindTolerant).arg(tolerance);
    case PatchMatch::Correlation:
        break;
    }
    return text(hexopal::kPatchKindCorrelation);
}

} // namespace

PatchTests::PatchTests(TForm1& form, StatusLine& status) : form_(form), status_(status) { }

PatchTests::~PatchTests()
{
    // A correlation still running reads its own copy of the picture; its result, posted
    // to this object, goes with it.
    for (auto& [run, worker] : workers_)
        worker.join();
}

PatchTestPanel* PatchTests::makePanel()
{
    if (panel_ != nullptr)
        return panel_;
    panel_ = new PatchTestPanel(&form_);
    connect(panel_, &PatchTestPanel::kindChosen, this,
            [this](PatchMatch kind) { runHandler(&form_, [&] { showMatches(kind); }); });
    connect(panel_, &PatchTestPanel::copyChosen, this, [this](PatchForm f) { runHandler(&form_, [&] { copy(f); }); });
    connect(panel_, &PatchTestPanel::saveTestChosen, this, [this] { runHandler(&form_, [&] { saveTest(); }); });
    connect(panel_, &PatchTestPanel::savePatchesChosen, this, [this] { runHandler(&form_, [&] { savePatch(); }); });
    // Beside the window's right edge, where it hides none of the design's controls.
    panel_->move(form_.frameGeometry().topRight() + QPoint(8, 0));
    return panel_;
}

bool PatchTests::stillCurrent() const
{
    const std::optional<Pick>& pick = form_.currentPick();
    return found_ && pick && pick->point == found_->point && form_.picture().revision() == found_->revision;
}

std::optional<hexopal::PatchTest> PatchTests::test(PatchMatch kind) const
{
    if (!found_)
        return std::nullopt;
    hexopal::PatchTest t;
    t.match = kind;
    t.point = found_->point;
    t.place = found_->place;
    switch (kind) {
    case PatchMatch::Exact:
        if (!found_->exact)
            return std::nullopt;
        t.patch = *found_->exact;
        break;
    case PatchMatch::Tolerant:
        if (!found_->tolerant)
            return std::nullopt;
        t.patch = *found_->tolerant;
        t.tolerance = found_->tolerance;
        break;
    case PatchMatch::Correlation:
        if (!found_->correlation || !found_->correlation->standsClear())
            return std::nullopt;
        t.patch = found_->correlation->patch;
        t.confidence = found_->correlation->confidence;
        break;
    }
    return t;
}

std::optional<hexopal::PatchTest> PatchTests::currentTest() const
{
    if (!stillCurrent() || panel_ == nullptr)
        return std::nullopt;
    return test(panel_->kind());
}

QString PatchTests::summary(const QString& separator) const
{
    const Found& f = *found_;
    QStringList lines;
    const auto line = [&](PatchMatch kind, const QString& what) {
        lines << text(hexopal::kPatchLine).arg(kindName(kind, f.tolerance), what);
    };
    line(PatchMatch::Exact, f.exact ? patchText(*f.exact) : text(hexopal::kPatchNoneUnique));
    if (f.tolerance > 0)
        line(PatchMatch::Tolerant, f.tolerant ? patchText(*f.tolerant) : text(hexopal::kPatchNoneUnique));
    if (f.correlating)
        line(PatchMatch::Correlation, text(hexopal::kPatchCorrelating));
    else if (!f.correlationError.isEmpty())
        line(PatchMatch::Correlation, f.correlationError);
    else if (f.correlation && (f.correlation->standsClear() || f.correlation->flat))
        line(PatchMatch::Correlation, fitText(*f.correlation));
    else if (f.correlation)
        line(PatchMatch::Correlation, text(hexopal::kPatchNoneClear).arg(fitText(*f.correlation)));
    return lines.join(separator);
}

void PatchTests::showFound()
{
    PatchTestPanel* panel = makePanel();
    panel->setSummary(summary(QStringLiteral("\n")));
    std::vector<PatchTestPanel::Kind> kinds;
    for (PatchMatch kind : kKinds)
        if (test(kind))
            kinds.push_back({kind, kindName(kind, found_->tolerance)});
    panel->setKinds(kinds);
    const PatchMatch chosen = panel->kind();
    const bool any = !kinds.empty();
    for (PatchForm form : kForms)
        panel->setCopyEnabled(form, any && hexopal::patchFormTakes(form, chosen));
    panel->setSavesEnabled(any);
}

void PatchTests::patchTest()
{
    const std::optional<Pick>& pick = form_.currentPick();
    if (!pick) {
        status_.show(text(hexopal::kPickFirst));
        return;
    }
    hexopal::PictureSurface& picture = form_.picture();
    const hexopal::Bitmap& bitmap = *unwrap(picture.drawingAccess());
    Found f;
    f.point = pick->point;
    f.revision = picture.revision();
    // A grabbed picture knows where it lay on the screen; any other is taken at (0, 0).
    f.place = {picture.screenOrigin().value_or(hexopal::Point{}), bitmap.width(), bitmap.height()};
    f.exact = hexopal::smallestUniquePatch(bitmap, f.point, 0);
    f.tolerance = form_.checkMenu().tolerance();
    if (f.tolerance > 0)
        f.tolerant = hexopal::smallestUniquePatch(bitmap, f.point, f.tolerance);
    f.correlating = hexopal::correlationAvailable();
    if (!f.correlating)
        f.correlationError = text(hexopal::kNoCorrelation);
    found_ = std::move(f);

    const std::uint64_t run = ++run_;
    if (found_->correlating) {
        // The thread reads its own copy: the picture may change while it works.
        workers_.emplace(run, std::thread([this, run, copy = bitmap, point = found_->point] {
                             auto search = hexopal::smallestClearPatch(copy, point);
                             QMetaObject::invokeMethod(
                                 this,
                                 [this, run, s = std::move(search)]() mutable { correlationDone(run, std::move(s)); },
                                 Qt::QueuedConnection);
                         }));
    }
    showFound();
    panel_->show();
    panel_->chooseKind(PatchMatch::Exact);
    if (!found_->exact)
        form_.checkMenu().end();
    const QString said = summary(QStringLiteral("; "));
    status_.show(found_->correlating ? text(hexopal::kPatchWorking).arg(said) : text(hexopal::kPatchStatus).arg(said));
    workingStatus_ = status_.shownText();
}

void PatchTests::correlationDone(std::uint64_t run, hexopal::Result<hexopal::CorrelationSearch> search)
{
    if (auto worker = workers_.find(run); worker != workers_.end()) {
        worker->second.join(); // it has posted its result: its last step
        workers_.erase(worker);
    }
    if (run != run_)
        return; // a later patch test awaits its own
    Found& f = *found_;
    f.correlating = false;
    if (!stillCurrent()) {
        // A pick or picture since has made the result stale: the panel says so, and so
        // does the status line while it still says that the correlation is under way.
        f.correlationError = text(hexopal::kPatchCorrelationDropped);
        showFound();
        if (status_.shownText() == workingStatus_)
            status_.show(text(hexopal::kPatchStatus).arg(summary(QStringLiteral("; "))));
        return;
    }
    if (!search)
        f.correlationError = QString::fromStdString(search.error().message);
    else
        f.correlation = search->clear ? search->clear : search->best;
    showFound();
    status_.show(text(hexopal::kPatchStatus).arg(summary(QStringLiteral("; "))));
}

void PatchTests::showMatches(PatchMatch kind)
{
    const std::optional<hexopal::PatchTest> t = test(kind);
    if (!t || form_.picture().revision() != found_->revision) {
        status_.show(text(hexopal::kPatchNoTest));
        return;
    }
    showFound(); // the copies offered follow the kind
    const hexopal::Bitmap& bitmap = *unwrap(form_.picture().drawingAccess());
    const hexopal::TestMatches matches = kind == PatchMatch::Correlation
        ? unwrap(hexopal::findCorrelated(bitmap, t->patch, t->confidence))
        : hexopal::findPatch(bitmap, t->patch, t->tolerance);
    const QString name = kindName(kind, t->tolerance);
    const bool atPick = matches.passes(t->point);
    const QString said = matches.count() == 1 && atPick
        ? text(hexopal::kPatchMatchesOnce).arg(name)
        : text(hexopal::kPatchMatches)
              .arg(name, places(matches.count()))
              .arg(text(atPick ? hexopal::kPatchAtPick : hexopal::kPatchNotAtPick));
    form_.checkMenu().showMatches(matches, said, hexopal::kPatchWalkNote);
}

void PatchTests::copy(PatchForm form)
{
    const std::optional<hexopal::PatchTest> t = panel_ != nullptr ? test(panel_->kind()) : std::nullopt;
    if (!t || !hexopal::patchFormTakes(form, t->match)) {
        status_.show(text(hexopal::kPatchNoTest));
        return;
    }
    PutTextOnClipboard(hexopal::patchFragment(form, *t));
    status_.show(text(hexopal::kPatchCopied)
                     .arg(text(kFormNames[static_cast<std::size_t>(form)]), kindName(t->match, t->tolerance))
                 + text(hexopal::kCopiedToClipboard));
}

void PatchTests::savePatch()
{
    if (!test(PatchMatch::Exact) && !test(PatchMatch::Tolerant) && !test(PatchMatch::Correlation)) {
        status_.show(text(hexopal::kPatchNoTest));
        return;
    }
    const QString folder = QFileDialog::getExistingDirectory(&form_, text(hexopal::kSavePatchTitle), QString(),
                                                             QFileDialog::ShowDirsOnly
                                                                 | QFileDialog::DontUseNativeDialog);
    if (!folder.isEmpty())
        savePatchesInto(folder);
}

void PatchTests::savePatchesInto(const QString& folder)
{
    std::vector<hexopal::PatchTest> tests;
    for (PatchMatch kind : kKinds)
        if (auto t = test(kind))
            tests.push_back(std::move(*t));
    if (tests.empty()) {
        status_.show(text(hexopal::kPatchNoTest));
        return;
    }
    const std::vector<std::string> written = unwrap(
        hexopal::savePatches(QFile::encodeName(folder).toStdString(), tests));
    QStringList names;
    for (const std::string& name : written)
        names << QFileInfo(QString::fromStdString(name)).fileName();
    status_.show(text(hexopal::kPatchesSaved).arg(names.join(QStringLiteral(", ")), folder));
}

void PatchTests::saveTest()
{
    if (panel_ == nullptr || !test(panel_->kind())) {
        status_.show(text(hexopal::kPatchNoTest));
        return;
    }
    const QString name = QFileDialog::getSaveFileName(&form_, text(hexopal::kSaveTestTitle),
                                                      QStringLiteral("patch-test.json"), text(hexopal::kTestFilterOpen),
                                                      nullptr, QFileDialog::DontUseNativeDialog);
    if (!name.isEmpty())
        saveTestAs(name);
}

void PatchTests::saveTestAs(const QString& fileName)
{
    const std::optional<hexopal::PatchTest> t = panel_ != nullptr ? test(panel_->kind()) : std::nullopt;
    if (!t) {
        status_.show(text(hexopal::kPatchNoTest));
        return;
    }
    unwrap(hexopal::writeTestFile(QFile::encodeName(fileName).toStdString(), hexopal::SavedTest{*t}));
    status_.show(text(hexopal::kPatchTestSaved).arg(kindName(t->match, t->tolerance), QFileInfo(fileName).fileName()));
}

void PatchTests::checkAgainst(const hexopal::PatchTest& t, const hexopal::Bitmap& other, const QString& source)
{
    const hexopal::TestMatches matches = t.match == PatchMatch::Correlation
        ? unwrap(hexopal::findCorrelated(other, t.patch, t.confidence))
        : hexopal::findPatch(other, t.patch, t.tolerance);
    const bool atPlace = t.point.x < other.width() && t.point.y < other.height() && matches.passes(t.point);
    QStringList first;
    for (const hexopal::Point p : matches.firstPoints(5))
        first << QStringLiteral("(%1, %2)").arg(p.x).arg(p.y);
    status_.show(text(hexopal::kPatchAgainst)
                     .arg(source, kindName(t.match, t.tolerance))
                     .arg(places(matches.count()))
                     .arg(text(atPlace ? hexopal::kPatchAtPick : hexopal::kPatchNotAtPick))
                     .arg(first.isEmpty() ? QStringLiteral(".")
                                          : text(hexopal::kPatchAgainstFirst).arg(first.join(QStringLiteral(", ")))));
}
