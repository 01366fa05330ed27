#include "error_display.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <new>

#include "error_text.h"
#include "messages.h"

void showErrorDisplay(QWidget* parent, const std::string& message)
{
    const std::string title = hexopal::applicationTitle(QCoreApplication::applicationFilePath().toStdString());
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title),
                    QString::fromStdString(hexopal::errorDisplayText(message)), QMessageBox::Ok, parent);
    // A file name in a message is shown as it is, never as rich text.
    box.setTextFormat(Qt::PlainText);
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
