#pragma once
// CColorGrid1: the 16-colour box with a foreground and a background pick.

#include <QWidget>

#include "tcolor.h"

class ColourGrid : public QWidget {
    Q_OBJECT
public:
    explicit ColourGrid(QWidget* parent = nullptr);

    hexopal::TColor GetForegroundColor() const;
    hexopal::TColor GetBackgroundColor() const;
    int foregroundIndex() const { return foreground_; }
    int backgroundIndex() const { return background_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int foreground_ = 0;
    int background_ = 0;
};
