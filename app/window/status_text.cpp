#include "window/status_text.h"

#include <QLabel>
#include <QPointer>
#include <QStatusBar>

#include "window/pause.h"

namespace {
QPointer<QStatusBar> statusBar;
QPointer<QLabel> statusText;
} // namespace

void setStatusTextTarget(QStatusBar* bar, QLabel* text)
{
    statusBar = bar;
    statusText = text;
}

void ShowStatusText(std::string text)
{
    if (statusText)
        statusText->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    if (statusBar)
        statusBar->repaint();
    pauseFor(std::chrono::milliseconds(399));
}
