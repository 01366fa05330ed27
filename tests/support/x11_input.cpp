#include "support/x11_input.h"

#include <QApplication>
#include <QEvent>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

#include "support/desktop_input_driver.h"

bool haveXdotool() { return !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(); }

bool realClick(const QWidget* widget, QPoint at, int button, const QStringList& heldKeys)
{
    const QPoint global = screenPoint(widget, QPointF(at));
    // The server takes the move before the press that follows it. (Waiting for the
    // move with --sync would wait long when the pointer is already there.)
    QStringList arguments{QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())};
    for (const QString& key : heldKeys)
        arguments << QStringLiteral("keydown") << key;
    arguments << QStringLiteral("click") << QString::number(button);
    for (const QString& key : heldKeys)
        arguments << QStringLiteral("keyup") << key;
    return xdotool(arguments);
}

bool realClick(const QWidget* widget) { return realClick(widget, widget->rect().center()); }

bool realType(const QString& text)
{
    return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

bool realKey(const QString& key) { return xdotool({QStringLiteral("key"), key}); }

QString clipboardSeenByAnotherProgram()
{
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
        return {};
    return QString::fromLocal8Bit(clipboardText());
}

ReleaseCounter::ReleaseCounter(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }

bool ReleaseCounter::waitForMore(int before, int timeoutMs) const
{
    return QTest::qWaitFor([&] { return count_ > before; }, timeoutMs);
}

bool ReleaseCounter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease)
        ++count_;
    return QObject::eventFilter(watched, event);
}

bool waitForKeyboard(const QWidget* widget, int timeoutMs)
{
    const QString window = QString::number(widget->window()->winId());
    return QTest::qWaitFor(
        [&] {
            QByteArray focus;
            runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}, &focus);
            return QString::fromLatin1(focus).trimmed() == window && QApplication::focusWidget() == widget;
        },
        timeoutMs);
}
