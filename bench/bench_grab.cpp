// The screen grab beside a bare image request of the same area, in the same run.
// Both need an X server (run under xvfb-run); without one they are skipped.
//
// Each keeps one connection for the whole run: an X server with no clients left
// resets itself and drops the connections that arrive meanwhile.
#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <cstdlib>

#include "screen/screen_grabber.h"
#include "screen/screen_image.h"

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
