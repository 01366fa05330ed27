#include "window/error_display.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QWindow>
#include <new>

#include "base/error_text.h"
#include "base/messages.h"

void showErrorDisplay(QWidget* parent, const std::string& message)
{
    const std::string title = hexopal::applicationTitle(QCoreApplication::applicationFilePath().toStdString());
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title),
                    QString::fromStdString(hexopal::errorDisplayText(message)), QMessageBox::Ok, parent);
    // A file name in a message is shown as it is, never as rich text.
    box.setTextFormat(Qt::PlainText);
    // The box often shows right after a file dialog has closed. On Wayland, that
    // dialog's window can still be the focus window for a moment with its surface gone,
    // and Qt 6.8 crashes when it asks that window for an activation token on showing
    // the box. The box is then shown without the request; the compositor still
    // focuses a new window.
    if (const QWindow* focus = QGuiApplication::focusWindow(); focus != nullptr && focus->handle() == nullptr)
        box.setAttribute(Qt::WA_ShowWithoutActivating);
    box.exec();
}

void runHandler(QWidget* parent, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const HandlerError& error) {
        showErrorDisplay(parent, error.what());
    } catch (const std::bad_alloc&) {
        showErrorDisplay(parent, hexopal::kOutOfMemory);
    }
}
