#include "support/desktop_input_driver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <cmath>

QString missingInputTools()
{
    QStringList missing;
    for (const char* tool : {"xdotool", "xclip"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            missing << QString::fromLatin1(tool);
    return missing.join(u' ');
}

bool runTool(const QString& program, const QStringList& arguments, QByteArray* output, const QByteArray& input)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(5000))
        return false;
    if (!input.isNull())
        process.write(input);
    process.closeWriteChannel();
    const bool ended = QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 10000);
    if (!ended) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    if (output != nullptr)
        *output = process.readAllStandardOutput();
    const bool ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!ok)
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
    return ok;
}

bool xdotool(const QStringList& arguments) { return runTool(QStringLiteral("xdotool"), arguments); }

QPoint screenPoint(const QWidget* widget, QPointF logical)
{
    // At a screen scale the X server counts device pixels; the window's logical
    // place scales with it from the screen's origin.
    const QPointF global = widget->mapToGlobal(logical);
    const qreal ratio = widget->devicePixelRatioF();
    return QPoint(static_cast<int>(std::floor(global.x() * ratio)), static_cast<int>(std::floor(global.y() * ratio)));
}

bool movePointer(const QWidget* widget, QPointF logical)
{
    const QPoint at = screenPoint(widget, logical);
    const bool ok = xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
    settle(50);
    return ok;
}

bool clickAt(const QWidget* widget, QPointF logical, int button)
{
    const QPoint at = screenPoint(widget, logical);
    const bool ok = xdotool(
        {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", QString::number(button)});
    settle(50);
    return ok;
}

bool pressKeys(const QString& keys)
{
    const bool ok = xdotool(QStringList{"key", "--clearmodifiers"} + keys.split(u' ', Qt::SkipEmptyParts));
    settle(50);
    return ok;
}

bool putOnClipboard(const QByteArray& data, const QString& type)
{
    // xclip stays behind as the clipboard's owner until another program takes it.
    const bool ok = runTool(QStringLiteral("xclip"), {"-selection", "clipboard", "-t", type, "-i"}, nullptr, data);
    settle(100);
    return ok;
}

QByteArray clipboardText()
{
    QByteArray out;
    runTool(QStringLiteral("xclip"), {"-o", "-selection", "clipboard"}, &out);
    return out;
}

void settle(int milliseconds)
{
    QDeadlineTimer until(milliseconds);
    while (!until.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

QPoint windowOrigin(const QString& windowId)
{
    QByteArray out;
    if (!runTool("xdotool", {"getwindowgeometry", "--shell", windowId}, &out))
        return {};
    int x = 0, y = 0;
    for (const QByteArray& line : out.split('\n')) {
        if (line.startsWith("X="))
            x = line.mid(2).toInt();
        if (line.startsWith("Y="))
            y = line.mid(2).toInt();
    }
    return {x, y};
}
