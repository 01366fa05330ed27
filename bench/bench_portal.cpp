// The grab through the desktop portal, of the 1024 x 768 corner and of the whole desktop,
// beside the bare portal request and its answer,
// in the same run. Both need a Wayland session with the portal (run the benchmarks
// under tests/wayland-run); without one they are skipped. Wall time: the program
// mostly waits for the compositor.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDBusConnection>

#include "screen/portal_screenshot.h"
#include "screen/screen_image.h"
#include "screen/screen_portal.h"
#include "screen/screenshot_file.h"

namespace {

// QtDBus delivers the portal's answer through an event loop of the application object.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "hexopal-bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        static QCoreApplication app(argc, argv);
}

} // namespace

static void BM_GrabPortal(benchmark::State& state)
{
    ensureApplication();
    PortalScreen screen;
    hexopal::Bitmap buffer = hexopal::Bitmap::create(kGrabWidth, kGrabHeight, kGrabFormat).value();
    if (hexopal::Status first = screen.grab(buffer); !first) {
        state.SkipWithError(first.error().message.c_str());
        return;
    }
    for (auto _ : state) {
        hexopal::Status grabbed = screen.grab(buffer);
        benchmark::DoNotOptimize(grabbed);
        benchmark::DoNotOptimize(buffer.bytes().data());
    }
}
BENCHMARK(BM_GrabPortal)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The whole desktop through the portal: the request, the whole file decoded to the
// picture's 24 bits and removed, the monitors listed.
static void BM_GrabPortalWhole(benchmark::State& state)
{
    ensureApplication();
    PortalScreen screen;
    DesktopShot shot;
    if (hexopal::Status first = screen.grabDesktop(shot); !first) {
        state.SkipWithError(first.error().message.c_str());
        return;
    }
    for (auto _ : state) {
        hexopal::Status grabbed = screen.grabDesktop(shot);
        benchmark::DoNotOptimize(grabbed);
        benchmark::DoNotOptimize(shot.picture.bytes().data());
    }
    state.counters["width"] = shot.picture.width();
    state.counters["height"] = shot.picture.height();
}
BENCHMARK(BM_GrabPortalWhole)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The compositor's and the portal's part alone: the request and its answer, the file
// neither read nor removed until the end.
static void BM_PortalRequest(benchmark::State& state)
{
    ensureApplication();
    const QDBusConnection bus = QDBusConnection::sessionBus();
    hexopal::Result<PortalScreenshot> shot = requestScreenshot(bus, kPortalAnswerLimit);
    if (!shot) {
        state.SkipWithError(shot.error().message.c_str());
        return;
    }
    const auto firstAsked = shot->asked;
    for (auto _ : state) {
        shot = requestScreenshot(bus, kPortalAnswerLimit);
        benchmark::DoNotOptimize(shot);
    }
    if (shot)
        removeScreenshotFile(shot->path, firstAsked);
}
BENCHMARK(BM_PortalRequest)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
