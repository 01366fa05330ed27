#pragma once
// OpenPictureDialog1 and SavePictureDialog1: Qt's own file dialog (not the desktop's,
// so a preview pane can sit beside the file list) with the picture filter. Each
// keeps the last name chosen in it for its next use.

#include <QFileDialog>
#include <optional>

class PicturePreview;
class QLineEdit;

class PictureDialog : public QFileDialog {
    Q_OBJECT
public:
    enum class Purpose { Open, Save };

    PictureDialog(QWidget* parent, Purpose purpose);

    // Shows the dialog modally: the chosen full file name, or nothing when cancelled.
    std::optional<QString> execute();

    // The last name chosen, empty before the first.
    QString lastName() const { return lastName_; }
    PicturePreview* preview() const { return preview_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QString lastName_;
    PicturePreview* preview_ = nullptr;
    QLineEdit* nameEdit_ = nullptr; // the dialog's own name field
};
