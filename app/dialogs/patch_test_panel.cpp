#include "dialogs/patch_test_panel.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "base/messages.h"

namespace {

QString text(const char* message) { return QString::fromLatin1(message); }

// The copy buttons in the order of PatchForm.
constexpr std::array<const char*, 4> kCopyCaptions = {hexopal::kPatchCopyPyautogui, hexopal::kPatchCopyOpenCv,
                                                      hexopal::kPatchCopyAutoHotkey, hexopal::kPatchCopyCpp};

} // namespace

PatchTestPanel::PatchTestPanel(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("PatchTestPanel"));
    setWindowTitle(text(hexopal::kPatchPanelTitle));
    // A window of its own: the plain window colours, not the main window's controls'.
    setPalette(QApplication::palette());
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("PatchSummary"));
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    summary_->setWordWrap(true);
    summary_->setMinimumWidth(420);
    layout->addWidget(summary_);
    kind_ = new QComboBox(this);
    kind_->setObjectName(QStringLiteral("PatchKind"));
    layout->addWidget(kind_);
    connect(kind_, &QComboBox::activated, this, [this] { emit kindChosen(kind()); });

    auto* buttons = new QGridLayout;
    for (std::size_t i = 0; i < copies_.size(); ++i) {
        auto* button = new QPushButton(text(kCopyCaptions[i]), this);
        const auto form = static_cast<hexopal::PatchForm>(i);
        connect(button, &QPushButton::clicked, this, [this, form] { emit copyChosen(form); });
        buttons->addWidget(button, static_cast<int>(i / 2), static_cast<int>(i % 2));
        copies_[i] = button;
    }
    saveTest_ = new QPushButton(text(hexopal::kPatchSaveTest), this);
    savePatches_ = new QPushButton(text(hexopal::kPatchSavePatches), this);
    connect(saveTest_, &QPushButton::clicked, this, &PatchTestPanel::saveTestChosen);
    connect(savePatches_, &QPushButton::clicked, this, &PatchTestPanel::savePatchesChosen);
    buttons->addWidget(saveTest_, 2, 0);
    buttons->addWidget(savePatches_, 2, 1);
    layout->addLayout(buttons);
}

void PatchTestPanel::setSummary(const QString& text)
{
    summary_->setText(text);
    adjustSize(); // as tall as the lines need
}

QString PatchTestPanel::summary() const { return summary_->text(); }

void PatchTestPanel::setKinds(std::span<const Kind> kinds)
{
    const hexopal::PatchMatch was = kind();
    const QSignalBlocker quiet(kind_);
    kind_->clear();
    for (const Kind& k : kinds) {
        kind_->addItem(k.caption, static_cast<int>(k.match));
        if (k.match == was)
            kind_->setCurrentIndex(kind_->count() - 1);
    }
}

hexopal::PatchMatch PatchTestPanel::kind() const
{
    return kind_->count() == 0 ? hexopal::PatchMatch::Exact
                               : static_cast<hexopal::PatchMatch>(kind_->currentData().toInt());
}

void PatchTestPanel::chooseKind(hexopal::PatchMatch match)
{
    const int at = kind_->findData(static_cast<int>(match));
    if (at < 0)
        return;
    kind_->setCurrentIndex(at);
    emit kindChosen(match);
}

void PatchTestPanel::setCopyEnabled(hexopal::PatchForm form, bool enabled) { copyButton(form)->setEnabled(enabled); }

void PatchTestPanel::setSavesEnabled(bool enabled)
{
    saveTest_->setEnabled(enabled);
    savePatches_->setEnabled(enabled);
}
