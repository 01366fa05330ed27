#pragma once
// The preview pane of the picture dialogs: the selected file loaded the way the
// program loads it, drawn scaled down to fit, with its size beneath. A file that
// does not load shows nothing.

#include <QWidget>
#include <optional>
#include <variant>

#include "formats/picture_files.h"

class QLabel;

class PicturePreview : public QWidget {
public:
    explicit PicturePreview(QWidget* parent);

    void showFile(const QString& fileName);
    // Whether a picture is shown, and the text of its size ("32 x 32").
    bool hasPicture() const { return picture_.has_value(); }
    QString sizeText() const;

private:
    class Canvas;

    std::optional<hexopal::LoadedPicture> picture_;
    QString shownName_;
    Canvas* canvas_ = nullptr;
    QLabel* size_ = nullptr;
};
