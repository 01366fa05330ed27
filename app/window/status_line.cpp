#include "window/status_line.h"

#include <QLabel>
#include <QStatusBar>

void StatusLine::show(const QString& text)
{
    text_.setText(text);
    ++shown_;
}

void StatusLine::showNow(const QString& text)
{
    show(text);
    bar_.repaint();
}
