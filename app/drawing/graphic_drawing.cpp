#include "drawing/graphic_drawing.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <bit>
#include <deque>
#include <memory>

#include "base/messages.h"
#include "drawing/metafile_render.h"
#include "formats/icon_reader.h"
#include "formats/metafile_check.h"
#include "image/pixel_pack.h"

namespace {

// What is drawn for one graphic; both empty when it cannot be drawn, and then
// why not.
struct Drawing {
    hexopal::GraphicFormat format;
    std::vector<std::uint8_t> bytes;
    QImage icon;
    std::shared_ptr<QSvgRenderer> svg;
    std::string failure;
    // False when the failure lies with the metafile helper, which may be mended
    // while the program runs; such a drawing is not kept.
    bool lasting = true;
    bool drawable() const { return !icon.isNull() || svg != nullptr; }
};

// The picture and the preview pane each need one; a few more spare the helper
// when the user goes back and forth between files.
constexpr std::size_t kKeptDrawings = 4;

std::deque<std::shared_ptr<const Drawing>>& keptDrawings()
{
    static std::deque<std::shared_ptr<const Drawing>> kept;
    return kept;
}

std::shared_ptr<const Drawing> makeDrawing(const hexopal::Graphic& graphic)
{
    auto drawing = std::make_shared<Drawing>(Drawing{graphic.format, graphic.bytes, {}, {}, {}, true});
    if (graphic.format == hexopal::GraphicFormat::Icon) {
        if (hexopal::checkIcon(graphic.bytes)) {
            const std::vector<std::uint8_t> first = hexopal::firstIconImage(graphic.bytes);
            drawing->icon = QImage::fromData(QByteArray::fromRawData(reinterpret_cast<const char*>(first.data()),
                                                                     static_cast<qsizetype>(first.size())),
                                             "ico");
        }
        if (drawing->icon.isNull())
            drawing->failure = hexopal::kIconNotValid;
        return drawing;
    }
    const hexopal::Result<QByteArray> svg = metafileToSvg(graphic);
    if (!svg) {
        drawing->failure = svg.error().message;
        drawing->lasting = isMetafileVerdict(svg.error());
        return drawing;
    }
    auto renderer = std::make_shared<QSvgRenderer>(*svg);
    if (renderer->isValid())
        drawing->svg = std::move(renderer);
    else
        drawing->failure = hexopal::kMetafileNotValid;
    return drawing;
}

std::shared_ptr<const Drawing> drawingOf(const hexopal::Graphic& graphic)
{
    auto& kept = keptDrawings();
    const auto found = std::find_if(kept.begin(), kept.end(), [&](const auto& d) {
        return d->format == graphic.format && d->bytes == graphic.bytes;
    });
    if (found != kept.end())
        return *found;
    auto drawing = makeDrawing(graphic);
    if (!drawing->lasting)
        return drawing;
    kept.push_front(drawing);
    if (kept.size() > kKeptDrawings)
        kept.pop_back();
    return drawing;
}

} // namespace

void drawGraphic(QPainter& painter, const hexopal::Graphic& graphic)
{
    const auto drawing = drawingOf(graphic);
    if (!drawing->icon.isNull())
        painter.drawImage(QPointF(0, 0), drawing->icon);
    else if (drawing->svg)
        drawing->svg->render(&painter, QRectF(0, 0, graphic.width, graphic.height));
}

hexopal::Status checkGraphicDrawable(hexopal::Graphic& graphic)
{
    const auto drawing = drawingOf(graphic);
    if (!drawing->drawable())
        return hexopal::makeError(drawing->failure);
    if (graphic.format == hexopal::GraphicFormat::Wmf && !hexopal::isPlaceableWmf(graphic.bytes)) {
        const QSize size = drawing->svg->defaultSize();
        graphic.width = std::max(0, size.width());
        graphic.height = std::max(0, size.height());
    }
    return {};
}

hexopal::Result<hexopal::Bitmap> rasteriseGraphic(const hexopal::Graphic& graphic)
{
    hexopal::Result<hexopal::Bitmap> bitmap = hexopal::Bitmap::create(graphic.width, graphic.height,
                                                                      hexopal::PixelFormat::Bits24);
    if (!bitmap || bitmap->empty())
        return bitmap;
    // A helper that cannot draw now must not give a blank drawing.
    if (const auto drawing = drawingOf(graphic); !drawing->drawable())
        return hexopal::makeError(drawing->failure);
    QImage image(graphic.width, graphic.height, QImage::Format_RGB32);
    if (image.isNull())
        return hexopal::makeError(hexopal::kOutOfMemory);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        drawGraphic(painter, graphic);
    }
    // An RGB32 row holds blue, green, red, pad in memory on this byte order.
    static_assert(std::endian::native == std::endian::little);
    for (int y = 0; y < image.height(); ++y)
        hexopal::packBgrxRow(image.constScanLine(y), bitmap->rowData(y), image.width());
    return bitmap;
}
