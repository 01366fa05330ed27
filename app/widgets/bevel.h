#pragma once
// A lowered 3-D frame around its rectangle, or a lowered line along its bottom edge.

#include <QWidget>

class Bevel : public QWidget {
    Q_OBJECT
public:
    enum class Shape { Frame, Line };
    Bevel(QWidget* parent, Shape shape);
    Shape shape() const { return shape_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Shape shape_;
};
