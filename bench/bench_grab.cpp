// The screen grab beside a bare image request of the same area, and the whole desktop
// beside a copy of as many bytes as the server's image of it holds, in the same run.
// The grabs need an X server (run under xvfb-run, with a 3840x2160 screen for the
// whole desktop to be that large); without one they are skipped.
//
// Each keeps one connection for the whole run: an X server with no clients left
// resets itself and drops the connections that arrive meanwhile.
#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "screen/screen_grabber.h"
#include "screen/screen_image.h"
#include "screen/screen_x11.h"

static void BM_Grab(benchmark::State& state)
{
    static QelScreen grabber;
    if (hexopal::Status first = grabber.Grab(); !first) {
        state.SkipWithError(first.error().message.c_str());
        return;
    }
    for (auto _ : state) {
        hexopal::Status grabbed = grabber.Grab();
        benchmark::DoNotOptimize(grabbed);
        benchmark::DoNotOptimize(grabber.GetCanvas().bytes().data());
    }
}
BENCHMARK(BM_Grab)->Unit(benchmark::kMillisecond);

namespace {

struct BareConnection {
    BareConnection() : connection(xcb_connect(nullptr, &screenNumber)) { }
    ~BareConnection() { xcb_disconnect(connection); }
    int screenNumber = 0;
    xcb_connection_t* connection;
};

} // namespace

// The server's part alone: one ZPixmap image of the grab area, clipped to the screen
// as the grabber clips it, into memory that xcb allocates and the loop frees.
static void BM_GrabXcb(benchmark::State& state)
{
    static BareConnection bare;
    xcb_connection_t* c = bare.connection;
    if (xcb_connection_has_error(c)) {
        state.SkipWithError("Screen capture needs an X11 session");
        return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < bare.screenNumber; ++i)
        xcb_screen_next(&it);
    const xcb_screen_t* screen = it.data;
    const hexopal::Rect area = grabAreaOn(screen->width_in_pixels, screen->height_in_pixels);
    for (auto _ : state) {
        xcb_get_image_reply_t* image = xcb_get_image_reply(
            c,
            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0, static_cast<std::uint16_t>(area.width()),
                          static_cast<std::uint16_t>(area.height()), ~0u),
            nullptr);
        benchmark::DoNotOptimize(image);
        std::free(image);
    }
}
BENCHMARK(BM_GrabXcb)->Unit(benchmark::kMillisecond);

namespace {

// One reader for the whole run, as the grabber keeps one.
X11Screen* readerFor(X11Transfer transfer, benchmark::State& state)
{
    static std::unique_ptr<X11Screen> readers[2];
    std::unique_ptr<X11Screen>& reader = readers[transfer == X11Transfer::Plain ? 1 : 0];
    if (!reader) {
        hexopal::Result<std::unique_ptr<X11Screen>> connected = X11Screen::connect(nullptr, transfer);
        if (!connected) {
            state.SkipWithError(connected.error().message.c_str());
            return nullptr;
        }
        reader = std::move(connected.value());
    }
    return reader.get();
}

} // namespace

// The grab through plain replies, as on a server without shared memory.
static void BM_GrabPlain(benchmark::State& state)
{
    X11Screen* reader = readerFor(X11Transfer::Plain, state);
    if (!reader)
        return;
    hexopal::Bitmap buffer = hexopal::Bitmap::create(kGrabWidth, kGrabHeight, kGrabFormat).value();
    for (auto _ : state) {
        hexopal::Status grabbed = reader->grab(buffer);
        benchmark::DoNotOptimize(grabbed);
        benchmark::DoNotOptimize(buffer.bytes().data());
    }
}
BENCHMARK(BM_GrabPlain)->Unit(benchmark::kMillisecond);

// The whole desktop into one shot that every grab reuses; the label says its size.
static void grabWhole(benchmark::State& state, X11Transfer transfer)
{
    X11Screen* reader = readerFor(transfer, state);
    if (!reader)
        return;
    DesktopShot shot;
    if (hexopal::Status first = reader->grabDesktop(shot); !first) {
        state.SkipWithError(first.error().message.c_str());
        return;
    }
    for (auto _ : state) {
        hexopal::Status grabbed = reader->grabDesktop(shot);
        benchmark::DoNotOptimize(grabbed);
        benchmark::DoNotOptimize(shot.picture.bytes().data());
    }
    state.SetLabel(std::to_string(shot.picture.width()) + "x" + std::to_string(shot.picture.height()));
}
static void BM_GrabWhole(benchmark::State& state) { grabWhole(state, X11Transfer::SharedMemory); }
static void BM_GrabWholePlain(benchmark::State& state) { grabWhole(state, X11Transfer::Plain); }
BENCHMARK(BM_GrabWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrabWholePlain)->Unit(benchmark::kMillisecond);

// The floor for BM_GrabWhole: one copy of the bytes of the server's image of a
// 3840x2160 screen (32 bits a pixel, what the server writes), between two buffers
// that stay from copy to copy as the shot's picture and the shared segment do.
static void BM_CopyBytes(benchmark::State& state)
{
    const std::size_t bytes = std::size_t{3840} * 2160 * 4;
    std::vector<std::uint8_t> from(bytes, 0x5A);
    std::vector<std::uint8_t> to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_CopyBytes)->Unit(benchmark::kMillisecond);
