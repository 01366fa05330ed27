#pragma once
// Real input through the X server, in the terms of the window tests (on top of
// desktop_input): xdotool sends it with the XTEST extension, so
// the program receives it as it receives a person's presses and keys, in the
// order and with the side effects (grabs, focus, popups) that those bring.

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

class QWidget;

// Whether xdotool is installed; a test skips without it.
bool haveXdotool();

// Moves the pointer onto the widget's point and presses and releases a button
// (1 left, 3 right), with the keys held (such as "ctrl") while it does.
bool realClick(const QWidget* widget, QPoint at, int button = 1, const QStringList& heldKeys = {});
// The centre of the widget.
bool realClick(const QWidget* widget);

// Types the text into whatever has the keyboard focus, key by key.
bool realType(const QString& text);
// Presses and releases one key by its X name, such as "Return".
bool realKey(const QString& key);

// The clipboard's text as another program (xclip) reads it; empty without xclip.
// The program's event loop runs meanwhile, as the clipboard's owner must answer.
QString clipboardSeenByAnotherProgram();

// Counts the mouse button releases that reach a widget, so that a test waits until
// a real press has been taken in rather than for a guessed time.
class ReleaseCounter : public QObject {
public:
    explicit ReleaseCounter(QWidget* widget);
    int count() const { return count_; }
    // Waits until more than `before` releases have arrived.
    bool waitForMore(int before, int timeoutMs = 5000) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int count_ = 0;
};

// Waits until the X server gives the keyboard to the widget's window, which may
// come later than the window's activation inside the program; keys sent before go
// to the window that had the keyboard.
bool waitForKeyboard(const QWidget* widget, int timeoutMs = 5000);
