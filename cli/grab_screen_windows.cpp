// The Windows screen for hexopal-cli grab through GDI: the screen's device context
// copied by BitBlt into a DIB section of the program's own. The desktop is the virtual
// screen, every monitor in it, its top-left pixel the point (0, 0) of the grab; the
// monitors are named as the system names their display devices (DISPLAY1, ...).
#include <windows.h>

#include "base/messages.h"
#include "base/tcolor.h"
#include "grab_screen.h"

namespace {

std::string utf8Of(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string converted(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, converted.data(), size, nullptr, nullptr);
    converted.resize(static_cast<std::size_t>(size - 1));
    return converted;
}

std::string lastErrorText(const char* what)
{
    return std::string(what) + " failed, error " + std::to_string(GetLastError());
}

class GdiScreen : public GrabScreen {
public:
    hexopal::Result<hexopal::Bitmap> whole() override { return area(desktop()); }

    hexopal::Result<hexopal::Bitmap> area(hexopal::Rect area) override
    {
        const hexopal::Rect all = desktop();
        const hexopal::Rect r{std::max(area.left, all.left), std::max(area.top, all.top),
                              std::min(area.right, all.right), std::min(area.bottom, all.bottom)};
        if (r.width() <= 0 || r.height() <= 0)
            return hexopal::makeError(hexopal::kAreaOffScreen);
        return copyOfScreen(r);
    }

    hexopal::Result<std::vector<GrabMonitor>> monitors() override
    {
        struct Listing {
            POINT origin;
            std::vector<GrabMonitor> monitors;
        } listing{{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN)}, {}};
        const auto each = [](HMONITOR monitor, HDC, LPRECT, LPARAM data) -> BOOL {
            auto& l = *reinterpret_cast<Listing*>(data);
            MONITORINFOEXW info{};
            info.cbSize = sizeof info;
            if (!GetMonitorInfoW(monitor, &info))
                return TRUE;
            std::string name = utf8Of(info.szDevice);
            if (name.starts_with("\\\\.\\"))
                name.erase(0, 4);
            const RECT& m = info.rcMonitor;
            l.monitors.push_back(
                {name, {m.left - l.origin.x, m.top - l.origin.y, m.right - l.origin.x, m.bottom - l.origin.y}});
            return TRUE;
        };
        if (!EnumDisplayMonitors(nullptr, nullptr, each, reinterpret_cast<LPARAM>(&listing)))
            return hexopal::makeError(lastErrorText("EnumDisplayMonitors"));
        return listing.monitors;
    }

private:
    // The virtual screen, (0, 0) at its top-left.
    static hexopal::Rect desktop()
    {
        return {0, 0, GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    }

    static hexopal::Result<hexopal::Bitmap> copyOfScreen(hexopal::Rect r)
    {
        hexopal::Result<hexopal::Bitmap> picture = hexopal::Bitmap::create(r.width(), r.height(),
                                                                           hexopal::PixelFormat::Bits24);
        if (!picture)
            return picture.error();
        HDC screen = GetDC(nullptr);
        if (!screen)
            return hexopal::makeError(lastErrorText("GetDC"));
        HDC memory = CreateCompatibleDC(screen);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = r.width();
        info.bmiHeader.biHeight = -r.height(); // rows from the top
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP section = memory ? CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
        hexopal::Status copied;
        if (!section) {
            copied = hexopal::makeError(lastErrorText("CreateDIBSection"));
        } else {
            HGDIOBJ old = SelectObject(memory, section);
            const int x = GetSystemMetrics(SM_XVIRTUALSCREEN) + r.left;
            const int y = GetSystemMetrics(SM_YVIRTUALSCREEN) + r.top;
            if (!BitBlt(memory, 0, 0, r.width(), r.height(), screen, x, y, SRCCOPY | CAPTUREBLT)) {
                copied = hexopal::makeError(lastErrorText("BitBlt"));
            } else {
                GdiFlush();
                const auto* pixels = static_cast<const std::uint8_t*>(bits);
                for (std::int32_t row = 0; row < r.height(); ++row) {
                    const std::uint8_t* p = pixels + static_cast<std::size_t>(row) * r.width() * 4;
                    for (std::int32_t col = 0; col < r.width(); ++col, p += 4)
                        picture->setPixel(col, row, hexopal::makeTColor(p[2], p[1], p[0]));
                }
            }
            SelectObject(memory, old);
            DeleteObject(section);
        }
        if (memory)
            DeleteDC(memory);
        ReleaseDC(nullptr, screen);
        if (!copied)
            return copied.error();
        return picture;
    }
};

} // namespace

OpenedScreen openGrabScreen()
{
    // Device pixels, not the pixels of a scaled desktop.
    SetProcessDPIAware();
    OpenedScreen opened;
    opened.screen = std::make_unique<GdiScreen>();
    return opened;
}
