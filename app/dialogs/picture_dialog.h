#pragma once
// OpenPictureDialog1 and SavePictureDialog1: Qt's own file dialog (not the desktop's,
// so a preview pane can sit beside the file list) with the picture filter. Each
// keeps the last name chosen in it for its next use.

#include <QFileDialog>
#include <QStringList>
#include <optional>

class PicturePreview;
class QAbstractItemView;
class QComboBox;
class QFileSystemModel;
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

    // The parts of Qt's dialog that the window and its tests reach, found here once
    // rather than by Qt's own child names wherever they are needed.
    // The name field, where a file name is typed.
    QLineEdit* nameField() const { return nameEdit_; }
    // The file type list's entries as the user sees them.
    QStringList fileTypes() const;
    // The area that lists the folder's files, and the view that lists them now (the
    // list or the details, which share one selection).
    QWidget* fileArea() const { return fileArea_; }
    QAbstractItemView* fileView() const;
    // The files listed; it says when a folder has been read.
    QFileSystemModel* fileSystem() const { return fileSystem_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QString lastName_;
    PicturePreview* preview_ = nullptr;
    QLineEdit* nameEdit_ = nullptr; // the dialog's own name field
    QComboBox* typeList_ = nullptr;
    QWidget* fileArea_ = nullptr;
    QAbstractItemView* listView_ = nullptr;
    QAbstractItemView* detailView_ = nullptr;
    QFileSystemModel* fileSystem_ = nullptr;
};
