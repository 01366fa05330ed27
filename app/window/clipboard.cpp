#include "window/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

void PutTextOnClipboard(const std::string& text)
{
    try {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard == nullptr)
            return;
        // The texts are plain 8-bit text: each byte is one character.
        clipboard->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())),
                           QClipboard::Clipboard);
    } catch (...) {
        // The clipboard write never reports a failure.
    }
}
