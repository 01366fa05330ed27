#include "support/screen_desktop.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

#include "support/desktop_input_driver.h"
#include "support/screen_xcb.h"

using hexopal::Bitmap;
using hexopal::Rect;

namespace {

QString geometryOf(const Monitor& m)
{
    // xrandr wants a size in millimetres too; a tenth of the pixels is as good as any.
    return QStringLiteral("%1/%2x%3/%4+%5+%6")
        .arg(m.area.width())
        .arg(m.area.width() / 10)
        .arg(m.area.height())
        .arg(m.area.height() / 10)
        .arg(m.area.left)
        .arg(m.area.top);
}

std::string hexOf(hexopal::TColor c)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", hexopal::redOf(c), hexopal::greenOf(c), hexopal::blueOf(c));
    return text;
}

} // namespace

std::optional<Bitmap> rootImportedByImageMagick(Rect whole)
{
    if (QStandardPaths::findExecutable(QStringLiteral("import")).isEmpty())
        return std::nullopt;
    // Plain red, green, blue bytes, row after row.
    QByteArray rgb;
    if (!runTool(QStringLiteral("import"), {"-silent", "-window", "root", "-depth", "8", "rgb:-"}, &rgb))
        return std::nullopt;
    const auto pixels = static_cast<qsizetype>(whole.width()) * whole.height();
    if (rgb.size() != pixels * 3)
        return std::nullopt;
    Bitmap picture = Bitmap::create(whole.width(), whole.height(), hexopal::PixelFormat::Bits24).value();
    const auto* from = reinterpret_cast<const std::uint8_t*>(rgb.constData());
    for (std::int32_t y = 0; y < whole.height(); ++y)
        for (std::int32_t x = 0; x < whole.width(); ++x, from += 3)
            picture.setPixel(x, y, hexopal::makeTColor(from[0], from[1], from[2]));
    return picture;
}

std::optional<Bitmap> rootImageRequest(Rect area)
{
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> closer(c, xcb_disconnect);
    if (xcb_connection_has_error(c))
        return std::nullopt;
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, rootOf(c, screenNumber), static_cast<std::int16_t>(area.left),
                      static_cast<std::int16_t>(area.top), static_cast<std::uint16_t>(area.width()),
                      static_cast<std::uint16_t>(area.height()), ~0u),
        nullptr);
    const std::unique_ptr<xcb_get_image_reply_t, void (*)(void*)> image(reply, std::free);
    const auto pixels = static_cast<std::size_t>(area.width()) * static_cast<std::size_t>(area.height());
    if (!image || image->depth != 24 || static_cast<std::size_t>(xcb_get_image_data_length(reply)) != pixels * 4)
        return std::nullopt;
    // 32 bits a pixel, least significant byte first: 0x00RRGGBB.
    Bitmap picture = Bitmap::create(area.width(), area.height(), hexopal::PixelFormat::Bits24).value();
    const std::uint8_t* data = xcb_get_image_data(reply);
    for (std::int32_t y = 0; y < area.height(); ++y)
        for (std::int32_t x = 0; x < area.width(); ++x) {
            std::uint32_t v = 0;
            std::memcpy(&v, data + 4 * (static_cast<std::size_t>(y) * area.width() + x), 4);
            picture.setPixel(x, y,
                             hexopal::makeTColor(static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                                                 static_cast<std::uint8_t>(v)));
        }
    return picture;
}

std::string pixelDifferences(const Bitmap& got, const Bitmap& want)
{
    std::ostringstream text;
    if (got.width() != want.width() || got.height() != want.height()) {
        text << "sizes differ: " << got.width() << "x" << got.height() << " against " << want.width() << "x"
             << want.height();
        return text.str();
    }
    std::size_t count = 0;
    for (std::int32_t y = 0; y < got.height(); ++y)
        for (std::int32_t x = 0; x < got.width(); ++x)
            if (got.pixel(x, y) != want.pixel(x, y) && count++ == 0)
                text << ", the first at (" << x << ", " << y << "): " << hexOf(got.pixel(x, y)) << ", not "
                     << hexOf(want.pixel(x, y));
    return count == 0 ? std::string() : std::to_string(count) + " pixels differ" + text.str();
}

bool haveXrandr() { return !QStandardPaths::findExecutable(QStringLiteral("xrandr")).isEmpty(); }

NamedMonitors::NamedMonitors(std::vector<Monitor> monitors) : monitors_(std::move(monitors))
{
    for (const Monitor& m : monitors_)
        ok_ = runTool(QStringLiteral("xrandr"), {"--setmonitor", QString::fromStdString(m.name), geometryOf(m), "none"})
            && ok_;
}

NamedMonitors::~NamedMonitors()
{
    for (const Monitor& m : monitors_)
        runTool(QStringLiteral("xrandr"), {"--delmonitor", QString::fromStdString(m.name)});
}

std::vector<Monitor> monitorsListedByXrandr()
{
    QByteArray text;
    if (!runTool(QStringLiteral("xrandr"), {"--listmonitors"}, &text))
        return {};
    // " 0: +*DP-1 1920/527x1080/296+0+0  DP-1": flags, name, then the geometry.
    static const QRegularExpression line(
        QStringLiteral(R"(^\s*\d+:\s+[+*]*(\S+)\s+(\d+)/\d+x(\d+)/\d+([+-]\d+)([+-]\d+))"),
        QRegularExpression::MultilineOption);
    std::vector<Monitor> listed;
    for (QRegularExpressionMatchIterator it = line.globalMatch(QString::fromLocal8Bit(text)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int left = m.captured(4).toInt();
        const int top = m.captured(5).toInt();
        listed.push_back(
            {m.captured(1).toStdString(), {left, top, left + m.captured(2).toInt(), top + m.captured(3).toInt()}});
    }
    return listed;
}
