#pragma once
// The name field of Qt's own file dialog completes what is typed in a popup that is a
// window of its own, which would otherwise outlive its dialog and take the next press
// on the main window only to close. It closes with the dialog, and its completer lets
// go of the hidden field, so that a folder listing that arrives late cannot bring it up
// again; the field takes it back when the dialog shows.

#include <QCompleter>
#include <QLineEdit>

// When the dialog shows.
inline void attachNameCompleter(QLineEdit* field)
{
    if (field != nullptr && field->completer() != nullptr)
        field->completer()->setWidget(field);
}

// When the dialog hides; this also hides the popup.
inline void detachNameCompleter(QLineEdit* field)
{
    if (field != nullptr && field->completer() != nullptr)
        field->completer()->setWidget(nullptr);
}
