#pragma once
// Drives the modal colour dialog from a test: while a command runs, the dialog is
// found as soon as it shows and handed to a step that must close it.

#include <QApplication>
#include <QColorDialog>
#include <QTimer>
#include <functional>

// Runs command; when a colour dialog is shown modally, calls closeIt(dialog) once.
// Gives whether a dialog was shown.
inline bool whileColourDialogOpen(const std::function<void()>& command,
                                  const std::function<void(QColorDialog&)>& closeIt)
{
    bool shown = false;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        poll.stop();
        shown = true;
        closeIt(*dialog);
    });
    poll.start();
    command();
    poll.stop();
    return shown;
}

// Closes the dialog with OK after choosing the colour.
inline std::function<void(QColorDialog&)> chooseColour(QColor colour)
{
    return [colour](QColorDialog& dialog) {
        dialog.setCurrentColor(colour);
        dialog.accept();
    };
}

inline void cancelDialog(QColorDialog& dialog) { dialog.reject(); }
