#pragma once
// Real input and the real clipboard for the desktop tests under Xvfb: xdotool presses keys,
// moves and clicks the pointer through the X server; xclip owns or reads the
// clipboard from another process. This process keeps handling events meanwhile, so
// the window sees the input and can answer clipboard requests.

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>

class QWidget;

// The tools the tests need; empty when all are there, else what is missing.
QString missingInputTools();

// Runs a program to its end while events are handled; its standard output, or
// nothing with a failure when it fails or takes more than ten seconds.
bool runTool(const QString& program, const QStringList& arguments, QByteArray* output = nullptr,
             const QByteArray& input = {});

bool xdotool(const QStringList& arguments);
// Where the X server has put a window (by its X id) on the screen, in device pixels;
// (0, 0) when xdotool cannot say.
QPoint windowOrigin(const QString& windowId);
// Where a point of a widget lies on the X screen, in device pixels.
QPoint screenPoint(const QWidget* widget, QPointF logical);

// The input below returns once the program has taken it in: the X server's events for
// it have reached the program and gone to its windows (false when they do not come
// within five seconds). What the windows do later, they do later.
// Moves the pointer onto the point; at once when it is there already.
bool movePointer(const QWidget* widget, QPointF logical);
// Moves the pointer and presses and releases the button there.
bool clickAt(const QWidget* widget, QPointF logical, int button = 1);
bool clickAtDevice(QPoint device, int button = 1);
// Keys in xdotool's names, one after another: "ctrl+v", "shift+Right Right".
bool pressKeys(const QString& keys);

// xclip: puts data of a type on the clipboard, returning once the program has heard
// of its new owner; and reads the clipboard's text.
bool putOnClipboard(const QByteArray& data, const QString& type);
QByteArray clipboardText();
