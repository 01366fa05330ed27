#include "screen/screen_x11_shm.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "base/messages.h"

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

constexpr std::size_t kPage = 4096;
// A grab's image comes back within a fraction of a millisecond. Sleeping until then
// adds the time the system takes to wake this thread again, which on a virtual machine
// is as long as the copy itself; so for images up to a few megabytes the reply is looked
// for without sleeping for a while first, where another processor runs the server
// meanwhile. Larger ones take longer than that while anyway.
constexpr std::chrono::microseconds kEagerWait{1000};
constexpr std::size_t kEagerBytes = 8 << 20;
// How a read is split into bands of rows.
constexpr std::size_t kBandBytes = 384 << 10;
constexpr std::int32_t kMostBands = 32;

// The reply to a request, null with the error or when the connection is lost.
void* waitForReply(xcb_connection_t* connection, unsigned int sequence, xcb_generic_error_t** error, bool eager)
{
    static const bool otherProcessors = std::thread::hardware_concurrency() > 1;
    if (eager && otherProcessors) {
        xcb_flush(connection);
        const auto until = std::chrono::steady_clock::now() + kEagerWait;
        do {
            void* reply = nullptr;
            if (xcb_poll_for_reply(connection, sequence, &reply, error))
                return reply;
        } while (std::chrono::steady_clock::now() < until);
    }
    return xcb_wait_for_reply(connection, sequence, error);
}

} // namespace

bool X11SharedImage::offered(xcb_connection_t* connection)
{
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection, &xcb_shm_id);
    if (!shm || !shm->present)
        return false;
    Reply<xcb_shm_query_version_reply_t> version(
        xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr));
    return version != nullptr;
}

X11SharedImage::X11SharedImage(xcb_connection_t* connection) : connection_(connection) { }

X11SharedImage::~X11SharedImage() { release(); }

void X11SharedImage::release()
{
    if (segment_ != 0)
        xcb_shm_detach(connection_, segment_);
    if (memory_)
        ::shmdt(memory_);
    segment_ = 0;
    memory_ = nullptr;
    capacity_ = 0;
}

bool X11SharedImage::reserve(std::size_t bytes)
{
    if (bytes <= capacity_)
        return true;
    release();
    // Offsets into the segment are 32-bit in the protocol.
    if (bytes > std::numeric_limits<std::uint32_t>::max())
        return false;
    const std::size_t size = (bytes + kPage - 1) / kPage * kPage;
    const int id = ::shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (id < 0)
        return false;
    void* at = ::shmat(id, nullptr, 0);
    if (at == reinterpret_cast<void*>(-1)) {
        ::shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    const xcb_shm_seg_t segment = xcb_generate_id(connection_);
    xcb_generic_error_t* refused = xcb_request_check(
        connection_, xcb_shm_attach_checked(connection_, segment, static_cast<std::uint32_t>(id), 0));
    const bool attached = refused == nullptr && !xcb_connection_has_error(connection_);
    std::free(refused);
    // The request check waited for the server, so its attachment counts by now. A server
    // on another machine attaches its own segment of that number, or none: then the
    // kernel counts only this program's.
    shmid_ds state{};
    const bool shared = attached && ::shmctl(id, IPC_STAT, &state) == 0 && state.shm_nattch >= 2;
    // From here the segment goes once the last side detaches, even if this program dies.
    ::shmctl(id, IPC_RMID, nullptr);
    if (!shared) {
        if (attached)
            xcb_shm_detach(connection_, segment);
        ::shmdt(at);
        return false;
    }
    segment_ = segment;
    memory_ = static_cast<std::uint8_t*>(at);
    capacity_ = size;
    return true;
}

hexopal::Result<bool> X11SharedImage::read(std::uint32_t window, hexopal::Rect area, std::size_t rowBytes,
                                           const BandTaker& take)
{
    const std::int32_t height = area.height();
    if (!reserve(rowBytes * static_cast<std::size_t>(std::max(height, 1))))
        return false;
    // Bands of a few hundred kilobytes: large enough that a request costs little beside
    // its pixels, small enough that the first is copied out soon.
    const auto bandRows = static_cast<std::int32_t>(
        std::max<std::size_t>({1, kBandBytes / std::max<std::size_t>(rowBytes, 1),
                               static_cast<std::size_t>((height + kMostBands - 1) / kMostBands)}));
    std::vector<xcb_shm_get_image_cookie_t> cookies;
    xcb_grab_server(connection_);
    for (std::int32_t top = 0; top < height; top += bandRows) {
        const std::int32_t rows = std::min(bandRows, height - top);
        cookies.push_back(xcb_shm_get_image(
            connection_, window, static_cast<std::int16_t>(area.left), static_cast<std::int16_t>(area.top + top),
            static_cast<std::uint16_t>(area.width()), static_cast<std::uint16_t>(rows), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP,
            segment_, static_cast<std::uint32_t>(rowBytes * static_cast<std::size_t>(top))));
    }
    xcb_ungrab_server(connection_);
    // Replies not waited for once a band fails are dropped as they come.
    std::size_t next = 0;
    const auto dropTheRest = [&] {
        for (; next < cookies.size(); ++next)
            xcb_discard_reply(connection_, cookies[next].sequence);
    };
    for (; next < cookies.size(); ++next) {
        const std::int32_t top = static_cast<std::int32_t>(next) * bandRows;
        const std::int32_t rows = std::min(bandRows, height - top);
        const std::size_t bytes = rowBytes * static_cast<std::size_t>(rows);
        xcb_generic_error_t* error = nullptr;
        Reply<xcb_shm_get_image_reply_t> image(static_cast<xcb_shm_get_image_reply_t*>(
            waitForReply(connection_, cookies[next].sequence, &error, bytes <= kEagerBytes)));
        if (error) {
            ++next;
            dropTheRest();
            // BadMatch is the area's fault (not inside the window), and a plain read would
            // get it too; anything else is the segment's.
            const bool areaRefused = error->error_code == XCB_MATCH;
            std::free(error);
            if (areaRefused)
                return hexopal::makeError(hexopal::kImageRefused);
            release();
            return false;
        }
        if (!image)
            return hexopal::makeError(hexopal::kLostXServer);
        const std::uint8_t* band = memory_ + rowBytes * static_cast<std::size_t>(top);
        const std::size_t written = std::min<std::size_t>(image->size, bytes);
        if (hexopal::Status taken = take(ServerImage{{band, written}, image->depth, image->visual}, top, rows);
            !taken) {
            ++next;
            dropTheRest();
            return taken.error();
        }
    }
    return true;
}
