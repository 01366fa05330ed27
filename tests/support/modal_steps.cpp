#include "support/modal_steps.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <gtest/gtest.h>

#include "dialogs/picture_dialog.h"

int runWithModalSteps(const std::function<void()>& action, std::vector<ModalStep> steps)
{
    std::deque<ModalStep> pending(steps.begin(), steps.end());
    int ran = 0;
    QPointer<QWidget> last;
    QTimer watcher;
    watcher.setInterval(5);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) {
            last = nullptr;
            return;
        }
        if (modal == last)
            return;
        last = modal;
        if (pending.empty()) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            return;
        }
        const ModalStep step = pending.front();
        pending.pop_front();
        ++ran;
        step(modal);
        // A step that did not close its window failed: cancel it so the test goes on.
        if (auto* dialog = qobject_cast<QDialog*>(modal); dialog != nullptr && dialog->isVisible())
            dialog->reject();
    });
    watcher.start();
    action();
    watcher.stop();
    return ran;
}

ModalStep typeFileName(const QString& name)
{
    return [name](QWidget* window) {
        auto* dialog = qobject_cast<PictureDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        QLineEdit* edit = dialog->nameField();
        QAbstractItemView* files = dialog->fileView();
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(files, nullptr);
        // A file still selected in the list would win over the typed name; a user who
        // types has the focus in the name field, which deselects it, a test has not.
        // The list and the details share one selection.
        const auto clearSelections = [files] { files->clearSelection(); };
        // Names selected in the list other than the typed one.
        const QString typed = QFileInfo(name).fileName();
        const auto otherSelected = [files, typed] {
            QStringList others;
            if (files->selectionModel() != nullptr)
                for (const QModelIndex& row : files->selectionModel()->selectedRows())
                    if (row.data().toString() != typed)
                        others << row.data().toString();
            return others;
        };
        clearSelections();
        edit->setText(name);
        // A busy machine can finish listing the folder only now and select the name
        // offered before; the typed name must be what the dialog returns.
        if (!otherSelected().isEmpty()) {
            clearSelections();
            edit->setText(name);
        }
        EXPECT_EQ(otherSelected(), QStringList{}) << "the dialog would return another file";
        // The file dialog's own accept reads the typed name, as the Open or Save button does.
        static_cast<QDialog*>(dialog)->accept();
    };
}

ModalStep cancelDialog()
{
    return [](QWidget* window) { qobject_cast<QDialog*>(window)->reject(); };
}

ModalStep readMessage(QString& title, QString& text)
{
    return [&title, &text](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        box->accept();
    };
}
