#pragma once
// A small rectangle whose brush shows a TColor, with a solid or dotted border.

#include <QWidget>

#include "base/tcolor.h"

class Swatch : public QWidget {
    Q_OBJECT
public:
    enum class Border { Solid, Dotted };
    explicit Swatch(QWidget* parent = nullptr, Border border = Border::Solid, hexopal::TColor colour = hexopal::kWhite);

    hexopal::TColor brushColour() const { return colour_; }
    void setBrushColour(hexopal::TColor colour);
    Border border() const { return border_; }

signals:
    void pressed(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    hexopal::TColor colour_;
    Border border_;
};

// The QColor of a TColor's red, green and blue bytes.
QColor toQColor(hexopal::TColor colour);
