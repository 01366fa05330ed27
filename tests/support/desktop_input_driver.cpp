#include "support/desktop_input_driver.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

// Counts the input events the X server sends to this program, as Qt reads them. Qt
// hands each on to the windows in the same turn of the event loop in which it reads
// it, so input sent by a tool has been taken in once as many have come as the tool
// sent. Pointer events come through the XInput extension where the server has it.
class InputArrivals : public QAbstractNativeEventFilter {
public:
    int keyPresses = 0;
    int buttonReleases = 0;
    int pointerMoves = 0;

    InputArrivals()
    {
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
            xcb_connection_t* connection = x11->connection();
            static constexpr char kName[] = "XInputExtension";
            xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
                connection, xcb_query_extension(connection, sizeof kName - 1, kName), nullptr);
            if (reply != nullptr && reply->present)
                xinputOpcode_ = reply->major_opcode;
            std::free(reply);
        }
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_KEY_PRESS:
            ++keyPresses;
            break;
        case XCB_BUTTON_RELEASE:
            ++buttonReleases;
            break;
        case XCB_MOTION_NOTIFY:
        case XCB_ENTER_NOTIFY:
            ++pointerMoves;
            break;
        case XCB_GE_GENERIC:
            countXInput(*reinterpret_cast<const xcb_ge_generic_event_t*>(event));
            break;
        default:
            break;
        }
        return false;
    }

private:
    void countXInput(const xcb_ge_generic_event_t& event)
    {
        // XInput 2's event types.
        enum : std::uint16_t { kButtonRelease = 5, kMotion = 6, kEnter = 7 };
        if (xinputOpcode_ < 0 || event.extension != xinputOpcode_)
            return;
        if (event.event_type == kButtonRelease)
            ++buttonReleases;
        else if (event.event_type == kMotion || event.event_type == kEnter)
            ++pointerMoves;
    }

    int xinputOpcode_ = -1;
};

InputArrivals& arrivals()
{
    // Lives as long as the program, as the application it is installed on does.
    static InputArrivals* const counter = [] {
        auto* made = new InputArrivals;
        QCoreApplication::instance()->installNativeEventFilter(made);
        return made;
    }();
    return *counter;
}

// Runs xdotool, then waits until `count` more events of the kind have come.
bool xdotoolTakenIn(const QStringList& arguments, int InputArrivals::*kind, int count)
{
    InputArrivals& counted = arrivals();
    const int before = counted.*kind;
    return xdotool(arguments) && QTest::qWaitFor([&] { return counted.*kind - before >= count; }, 5000);
}

} // namespace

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
    // A pointer that does not move sends nothing.
    QByteArray where;
    if (runTool(QStringLiteral("xdotool"), {"getmouselocation", "--shell"}, &where)
        && where.contains("X=" + QByteArray::number(at.x()) + "\nY=" + QByteArray::number(at.y()) + "\n"))
        return true;
    return xdotoolTakenIn({"mousemove", QString::number(at.x()), QString::number(at.y())}, &InputArrivals::pointerMoves,
                          1);
}

bool clickAt(const QWidget* widget, QPointF logical, int button)
{
    return clickAtDevice(screenPoint(widget, logical), button);
}

bool clickAtDevice(QPoint device, int button)
{
    return xdotoolTakenIn(
        {"mousemove", QString::number(device.x()), QString::number(device.y()), "click", QString::number(button)},
        &InputArrivals::buttonReleases, 1);
}

bool pressKeys(const QString& keys)
{
    const QStringList strokes = keys.split(u' ', Qt::SkipEmptyParts);
    // Every key of a stroke is pressed: "shift+Right" presses two.
    int presses = 0;
    for (const QString& stroke : strokes)
        presses += static_cast<int>(stroke.count(u'+')) + 1;
    return xdotoolTakenIn(QStringList{"key", "--clearmodifiers"} + strokes, &InputArrivals::keyPresses, presses);
}

bool putOnClipboard(const QByteArray& data, const QString& type)
{
    // xclip stays behind as the clipboard's owner until another program takes it. It
    // takes the clipboard a little after it has been started; the X server then tells
    // this program, whose clipboard says it changed.
    int changes = 0;
    const QMetaObject::Connection counting = QObject::connect(
        QGuiApplication::clipboard(), &QClipboard::changed,
        [&](QClipboard::Mode mode) { changes += mode == QClipboard::Clipboard; });
    const bool ok = runTool(QStringLiteral("xclip"), {"-selection", "clipboard", "-t", type, "-i"}, nullptr, data)
        && QTest::qWaitFor([&] { return changes > 0; }, 5000);
    QObject::disconnect(counting);
    return ok;
}

QByteArray clipboardText()
{
    QByteArray out;
    runTool(QStringLiteral("xclip"), {"-o", "-selection", "clipboard"}, &out);
    return out;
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
