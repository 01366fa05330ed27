#pragma once
// The patch test's panel: a small window beside the main one that keeps the last patch
// test in view while the user walks its places. It shows what each kind of match found,
// lets the user choose the kind whose places are marked, and offers that kind's copies
// and files. It only shows and asks; PatchTests does the work.

#include <QWidget>
#include <array>
#include <span>

#include "patch/patch.h"
#include "patch/patch_fragments.h"

class QComboBox;
class QLabel;
class QPushButton;

class PatchTestPanel : public QWidget {
    Q_OBJECT
public:
    explicit PatchTestPanel(QWidget* parent);

    void setSummary(const QString& text);
    QString summary() const;
    // The kinds that have a test, each with its caption; the choice stays on its kind
    // while that kind is offered, else moves to the first. Raises no kindChosen.
    struct Kind {
        hexopal::PatchMatch match;
        QString caption;
    };
    void setKinds(std::span<const Kind> kinds);
    // The chosen kind; Exact when none is offered.
    hexopal::PatchMatch kind() const;
    void chooseKind(hexopal::PatchMatch match); // raises kindChosen when it is offered
    void setCopyEnabled(hexopal::PatchForm form, bool enabled);
    void setSavesEnabled(bool enabled);

    QPushButton* copyButton(hexopal::PatchForm form) const { return copies_[static_cast<std::size_t>(form)]; }
    QPushButton* saveTestButton() const { return saveTest_; }
    QPushButton* savePatchesButton() const { return savePatches_; }
    QComboBox* kindBox() const { return kind_; }

signals:
    void kindChosen(hexopal::PatchMatch match);
    void copyChosen(hexopal::PatchForm form);
    void saveTestChosen();
    void savePatchesChosen();

private:
    QLabel* summary_ = nullptr;
    QComboBox* kind_ = nullptr;
    std::array<QPushButton*, 4> copies_{};
    QPushButton* saveTest_ = nullptr;
    QPushButton* savePatches_ = nullptr;
};
