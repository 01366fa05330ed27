#include "screen/screen_x11.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "base/messages.h"

namespace {

// xcb hands replies and errors over as malloc'ed blocks.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

const xcb_screen_t* screenOf(xcb_connection_t* c, int number)
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; it.rem > 0; xcb_screen_next(&it), ++i)
        if (i == number)
            return it.data;
    return nullptr;
}

const xcb_visualtype_t* visualOf(const xcb_screen_t* screen, xcb_visualid_t id)
{
    for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(screen); d.rem > 0; xcb_depth_next(&d))
        for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem > 0; xcb_visualtype_next(&v))
            if (v.data->visual_id == id)
                return v.data;
    return nullptr;
}

// The layout of a ZPixmap image of the given depth and visual, or nullopt for a screen
// that is not TrueColor or DirectColor (the masks would mean nothing).
std::optional<ServerImageFormat> imageFormatOf(xcb_connection_t* c, const xcb_screen_t* screen, std::uint8_t depth,
                                               xcb_visualid_t visualId)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_visualtype_t* visual = visualOf(screen, visualId);
    if (!visual || (visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR && visual->_class != XCB_VISUAL_CLASS_DIRECT_COLOR))
        return std::nullopt;
    for (xcb_format_iterator_t f = xcb_setup_pixmap_formats_iterator(setup); f.rem > 0; xcb_format_next(&f)) {
        if (f.data->depth != depth)
            continue;
        ServerImageFormat format;
        format.bitsPerPixel = f.data->bits_per_pixel;
        format.scanlinePad = f.data->scanline_pad;
        format.mostSignificantByteFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
        format.redMask = visual->red_mask;
        format.greenMask = visual->green_mask;
        format.blueMask = visual->blue_mask;
        return format;
    }
    return std::nullopt;
}

bool isXWayland(xcb_connection_t* c)
{
    static constexpr char kName[] = "XWAYLAND";
    Reply<xcb_query_extension_reply_t> ext(
        xcb_query_extension_reply(c, xcb_query_extension(c, sizeof kName - 1, kName), nullptr));
    return ext && ext->present;
}

xcb_atom_t atomNamed(xcb_connection_t* c, const std::string& name)
{
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

} // namespace

hexopal::Result<std::unique_ptr<X11Screen>> X11Screen::connect(const char* displayName, X11Transfer transfer)
{
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(displayName, &screenNumber);
    const bool usable = !xcb_connection_has_error(c) && screenOf(c, screenNumber);
    const bool xwayland = usable && isXWayland(c);
    if (!usable || xwayland) {
        xcb_disconnect(c); // also frees a connection that failed
        return xwayland ? hexopal::makeError(kXWayland, hexopal::ErrorKind::XWayland)
                        : hexopal::makeError(hexopal::kNeedsX11);
    }
    return std::unique_ptr<X11Screen>(new X11Screen(c, screenNumber, transfer));
}

X11Screen::X11Screen(xcb_connection_t* connection, int screenNumber, X11Transfer transfer)
    : connection_(connection),
      screenNumber_(screenNumber),
      monitors_(connection, screenOf(connection, screenNumber)->root)
{
    const xcb_screen_t* screen = screenOf(connection_, screenNumber_);
    root_ = screen->root;
    width_ = screen->width_in_pixels;
    height_ = screen->height_in_pixels;
    rootFormat_ = {screen->root_depth, screen->root_visual,
                   imageFormatOf(connection_, screen, screen->root_depth, screen->root_visual)};
    if (transfer == X11Transfer::SharedMemory && X11SharedImage::offered(connection_))
        shared_ = std::make_unique<X11SharedImage>(connection_);
    // Resizes of the screen then come as events (several clients may ask for these).
    const std::uint32_t watch = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &watch);
}

X11Screen::~X11Screen()
{
    shared_.reset(); // it speaks over the connection as it goes
    xcb_disconnect(connection_);
}

bool X11Screen::broken() const { return xcb_connection_has_error(connection_) != 0; }

void X11Screen::takeEvent(const void* event)
{
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    if ((generic->response_type & 0x7F) != XCB_CONFIGURE_NOTIFY)
        return;
    const auto* configure = static_cast<const xcb_configure_notify_event_t*>(event);
    if (configure->window == root_) {
        width_ = configure->width;
        height_ = configure->height;
    }
}

void X11Screen::takeEvents()
{
    while (Reply<xcb_generic_event_t> event{xcb_poll_for_event(connection_)})
        takeEvent(event.get());
}

hexopal::Status X11Screen::grab(hexopal::Bitmap& buffer)
{
    takeEvents();
    const hexopal::Rect area = grabAreaOn(width_, height_);
    hexopal::Status grabbed = grabInto(buffer, area);
    // The server reports a resize before it answers a later request, so one that
    // happened meanwhile is heard by now and the grab is taken again at the new size
    // (when it shrank the screen, the server refused the old area).
    takeEvents();
    if (const hexopal::Rect now = grabAreaOn(width_, height_); now != area)
        grabbed = grabInto(buffer, now);
    return grabbed;
}

hexopal::Status X11Screen::grabInto(hexopal::Bitmap& buffer, hexopal::Rect area)
{
    // The server has no image of an empty area; the buffer then holds only black.
    if (area.width() <= 0 || area.height() <= 0)
        return copyServerImage({}, ServerImageFormat{}, 0, 0, buffer);
    return readArea(area, buffer);
}

std::optional<ServerImageFormat> X11Screen::formatOf(std::uint8_t depth, std::uint32_t visual) const
{
    if (depth == rootFormat_.depth && visual == rootFormat_.visual)
        return rootFormat_.format;
    return imageFormatOf(connection_, screenOf(connection_, screenNumber_), depth, visual);
}

hexopal::Status X11Screen::readArea(hexopal::Rect area, hexopal::Bitmap& into)
{
    if (shared_) {
        if (std::optional<hexopal::Status> read = readShared(area, into))
            return *read;
        shared_.reset(); // shared memory failed on this connection: the plain way from now on
    }
    return readPlain(area, into);
}

std::optional<hexopal::Status> X11Screen::readShared(hexopal::Rect area, hexopal::Bitmap& into)
{
    // The segment's room is reckoned in the root's layout; the root's image never has another.
    if (!rootFormat_.format)
        return hexopal::Status{hexopal::makeError(hexopal::kUnsupportedScreenFormat)};
    const std::size_t rowBytes = serverRowStride(area.width(), *rootFormat_.format);
    std::optional<ServerImageFormat> format;
    hexopal::Result<bool> read = shared_->read(
        root_, area, rowBytes,
        [&](const ServerImage& band, std::int32_t firstRow, std::int32_t rows) -> hexopal::Status {
            if (!format)
                format = formatOf(band.depth, band.visual);
            if (!format)
                return hexopal::makeError(hexopal::kUnsupportedScreenFormat);
            return copyServerRows(band.data, *format, area.width(), firstRow, rows, into);
        });
    if (!read)
        return hexopal::Status{read.error()};
    if (!*read)
        return std::nullopt;
    fillOffScreen(into, area.width(), area.height());
    return hexopal::Status{};
}

hexopal::Status X11Screen::readPlain(hexopal::Rect area, hexopal::Bitmap& into)
{
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_image_reply_t> image(xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, static_cast<std::int16_t>(area.left),
                      static_cast<std::int16_t>(area.top), static_cast<std::uint16_t>(area.width()),
                      static_cast<std::uint16_t>(area.height()), ~0u),
        &error));
    if (error) {
        std::free(error);
        return hexopal::makeError(hexopal::kImageRefused);
    }
    if (!image)
        return hexopal::makeError(hexopal::kLostXServer);

    const std::optional<ServerImageFormat> format = formatOf(image->depth, image->visual);
    if (!format)
        return hexopal::makeError(hexopal::kUnsupportedScreenFormat);
    const std::span<const std::uint8_t> data(xcb_get_image_data(image.get()),
                                             static_cast<std::size_t>(xcb_get_image_data_length(image.get())));
    return copyServerImage(data, *format, area.width(), area.height(), into);
}

hexopal::Status X11Screen::grabDesktop(DesktopShot& shot)
{
    takeEvents();
    hexopal::Result<std::vector<Monitor>> listed = monitors_.list(wholeScreen());
    if (!listed)
        return listed.error();
    const hexopal::Rect whole = wholeScreen();
    if (whole.width() <= 0 || whole.height() <= 0)
        return hexopal::makeError(hexopal::kAreaOffScreen);
    // A new size needs a new picture, taken in full before the shot changes.
    if (shot.picture.width() != whole.width() || shot.picture.height() != whole.height()
        || shot.picture.format() != kGrabFormat) {
        hexopal::Result<hexopal::Bitmap> made = hexopal::Bitmap::create(whole.width(), whole.height(), kGrabFormat);
        if (!made)
            return made.error();
        if (hexopal::Status read = readArea(whole, *made); !read)
            return read;
        shot.picture = std::move(made.value());
    } else if (hexopal::Status read = readArea(whole, shot.picture); !read) {
        return read;
    }
    shot.monitors = std::move(listed.value());
    return {};
}

hexopal::Result<hexopal::Bitmap> X11Screen::grabArea(hexopal::Rect area)
{
    takeEvents();
    const hexopal::Rect screen = wholeScreen();
    const hexopal::Rect clipped{std::max(area.left, screen.left), std::max(area.top, screen.top),
                                std::min(area.right, screen.right), std::min(area.bottom, screen.bottom)};
    if (clipped.width() <= 0 || clipped.height() <= 0)
        return hexopal::makeError(hexopal::kAreaOffScreen);
    hexopal::Result<hexopal::Bitmap> part = hexopal::Bitmap::create(clipped.width(), clipped.height(), kGrabFormat);
    if (!part)
        return part.error();
    if (hexopal::Status read = readArea(clipped, *part); !read)
        return read.error();
    return part;
}

hexopal::Result<std::vector<Monitor>> X11Screen::monitors()
{
    takeEvents();
    return monitors_.list(wholeScreen());
}

bool X11Screen::hasWindowManager()
{
    // Atoms that do not exist yet are not made: then nobody uses them.
    // An ICCCM manager owns the WM_Sn selection of its screen.
    const xcb_atom_t selection = atomNamed(connection_, "WM_S" + std::to_string(screenNumber_));
    if (selection != XCB_ATOM_NONE) {
        Reply<xcb_get_selection_owner_reply_t> owner(
            xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, selection), nullptr));
        if (owner && owner->owner != XCB_WINDOW_NONE)
            return true;
    }
    // An EWMH manager names its check window on the root.
    const xcb_atom_t check = atomNamed(connection_, "_NET_SUPPORTING_WM_CHECK");
    if (check == XCB_ATOM_NONE)
        return false;
    Reply<xcb_get_property_reply_t> prop(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, root_, check, XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (!prop || xcb_get_property_value_length(prop.get()) < 4)
        return false;
    xcb_window_t window = 0;
    std::memcpy(&window, xcb_get_property_value(prop.get()), 4);
    return window != XCB_WINDOW_NONE;
}

bool X11Screen::windowShows(std::uint32_t window)
{
    Reply<xcb_get_window_attributes_reply_t> a(
        xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr));
    // A window that is gone shows nothing; IsUnviewable means an ancestor is unmapped.
    return a && a->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool X11Screen::waitUntilHidden(std::uint32_t window, std::chrono::milliseconds limit)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + limit;
    // Selecting events on a window is per client, so Qt's own selection is untouched.
    const std::uint32_t watch = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &watch);

    bool hidden = false;
    for (;;) {
        // The check comes after the selection, so a change after it sends an event.
        hidden = !windowShows(window);
        if (hidden || broken())
            break;
        Reply<xcb_generic_event_t> event(xcb_poll_for_event(connection_));
        if (!event) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                break;
            pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
            ::poll(&fd, 1, static_cast<int>(left.count()));
            event.reset(xcb_poll_for_event(connection_));
        }
        if (event)
            takeEvent(event.get());
    }

    const std::uint32_t none = 0;
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &none);
    xcb_flush(connection_);
    takeEvents();
    return hidden;
}
