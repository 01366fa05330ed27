#include "support/form_fixture.h"

#include <QAbstractButton>
#include <QLineEdit>

QString FormTest::text(const char* readoutName) const { return form->readout(readoutName)->text(); }

std::vector<ShownMessage> collectMessages(const std::function<void()>& action)
{
    std::vector<ShownMessage> shown;
    QTimer watcher;
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown.push_back({box->windowTitle(), box->text(), box->icon(), box->textFormat()});
            box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->accept();
        }
    });
    watcher.start();
    action();
    watcher.stop();
    return shown;
}
