#include "window/status_text.h"

#include <QString>

#include "window/pause.h"
#include "window/status_line.h"

namespace {
StatusLine* target = nullptr;
} // namespace

void setStatusTextTarget(StatusLine* line) { target = line; }

void ShowStatusText(std::string text)
{
    if (target != nullptr)
        target->showNow(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    pauseFor(std::chrono::milliseconds(399));
}
