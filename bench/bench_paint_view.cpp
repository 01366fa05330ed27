// The picture window's view drawing a 1920 x 1080 part of a 3840 x 2160 picture at
// 1x, 4x and 16x, beside QPainter drawing a 1920 x 1080 image at 1x (the least any
// drawing of that area costs). On Qt's offscreen platform unless another is chosen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "image/picture_surface.h"
#include "widgets/picture_view.h"

namespace {

void ensureWidgets()
{
    static int argc = 1;
    static char name[] = "hexopal-bench";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static QApplication app(argc, argv);
    }
}

hexopal::Bitmap gradient(std::int32_t width, std::int32_t height)
{
    hexopal::Bitmap bitmap = hexopal::Bitmap::create(width, height, hexopal::PixelFormat::Bits24).value();
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            bitmap.setPixel(x, y, hexopal::makeTColor(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
    return bitmap;
}

} // namespace

static void BM_PaintView(benchmark::State& state)
{
    ensureWidgets();
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        state.SkipWithError("another benchmark made a non-widget application first");
        return;
    }
    hexopal::PictureSurface picture;
    picture.replace(gradient(3840, 2160));
    PictureView view(nullptr, picture, PictureView::Extent::WholePicture);
    const int zoom = static_cast<int>(state.range(0));
    view.setZoom(zoom);
    // The part about the middle of the picture, as a maximised window on a 1080p screen shows it.
    const QRect part(QPoint(1920 * zoom - 960, 1080 * zoom - 540), QSize(1920, 1080));
    QImage target(1920, 1080, QImage::Format_RGB32);
    const auto draw = [&] {
        QPainter painter(&target);
        view.render(&painter, QPoint(), QRegion(part), QWidget::RenderFlags());
    };
    draw(); // the picture's image is made once per picture, not per drawing
    for (auto _ : state) {
        draw();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PaintView)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

static void BM_DrawImageQt(benchmark::State& state)
{
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
    QImage target(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.drawImage(QPoint(0, 0), image);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_DrawImageQt)->Unit(benchmark::kMillisecond);
