// Every shared icon and metafile loads and draws at its own size, or fails with its
// message; none crashes.
#include <QDirIterator>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "drawing/graphic_drawing.h"
#include "formats/metafile_check.h"
#include "formats/picture_files.h"
#include "support/temp_folder.h"

namespace {

// How many pixels of the drawing differ from the background it was drawn on.
int drawnPixels(const hexopal::Graphic& graphic)
{
    QImage image(std::min(graphic.width, 1024), std::min(graphic.height, 768), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    {
        QPainter painter(&image);
        drawGraphic(painter, graphic);
    }
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += image.pixel(x, y) != QColor(Qt::magenta).rgb();
    return drawn;
}

struct Outcome {
    int loaded = 0;
    int refused = 0;
};

Outcome loadAndDrawAll(const QString& folder, const QStringList& patterns, const QString& refusal)
{
    Outcome outcome;
    QDirIterator files(folder, patterns, QDir::Files);
    while (files.hasNext()) {
        const QString name = files.next();
        hexopal::PictureSurface picture;
        const hexopal::Status status = hexopal::loadPicture(picture, name.toStdString(), checkGraphicDrawable);
        if (!status) {
            EXPECT_EQ(status.error().message, refusal.toStdString()) << name.toStdString();
            EXPECT_EQ(picture.kind(), hexopal::PictureKind::Bitmap) << name.toStdString();
            ++outcome.refused;
            continue;
        }
        ++outcome.loaded;
        const hexopal::Graphic* graphic = picture.graphic();
        EXPECT_NE(graphic, nullptr) << name.toStdString();
        // One test file of the EMF collection holds only records that draw nothing.
        if (graphic != nullptr && !name.endsWith(QStringLiteral("/test-030.emf"))) {
            EXPECT_GT(drawnPixels(*graphic), 0) << name.toStdString();
        }
    }
    return outcome;
}

QString shared(const char* folder) { return QStringLiteral(HEXOPAL_SHARED_DIR "/") + QLatin1String(folder); }

} // namespace

TEST(FilesDrawing, SharedIcons)
{
    if (!QDir(shared("icons")).exists())
        GTEST_SKIP() << "no shared icons";
    const Outcome outcome = loadAndDrawAll(shared("icons"), {QStringLiteral("*.ico")},
                                           QStringLiteral("Icon image is not valid"));
    EXPECT_EQ(outcome.loaded, 7);
    EXPECT_EQ(outcome.refused, 1); // the decompression bomb
}

TEST(FilesDrawing, SharedMetafiles)
{
    if (!QDir(shared("metafiles")).exists())
        GTEST_SKIP() << "no shared metafiles";
    const QString notValid = QStringLiteral("Metafile is not valid");
    const Outcome emf = loadAndDrawAll(shared("metafiles/emf"), {QStringLiteral("*.emf")}, notValid);
    EXPECT_EQ(emf.loaded, 104);
    const Outcome wmf = loadAndDrawAll(shared("metafiles/wmf"), {QStringLiteral("*.wmf")}, notValid);
    EXPECT_EQ(wmf.loaded, 18);
    const Outcome damaged = loadAndDrawAll(shared("metafiles/emf-corrupted"), {QStringLiteral("*.emf")}, notValid);
    EXPECT_EQ(damaged.loaded + damaged.refused, 20);
}

TEST(FilesDrawing, IconDrawnAtItsOwnSizeFromTheTopLeft)
{
    hexopal::PictureSurface picture;
    ASSERT_TRUE(
        hexopal::loadPicture(picture, HEXOPAL_TEST_DATA_DIR "/icons/four_colours_2x2.ico", checkGraphicDrawable));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        drawGraphic(painter, *picture.graphic());
    }
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(0, 1), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(2, 2), qRgb(0, 0, 0));
}

TEST(FilesDrawing, WindowsMetafileWithoutPlaceableHeaderTakesItsDrawingsSize)
{
    const QString name = shared("metafiles/wmf/text.wmf");
    if (!QFile::exists(name))
        GTEST_SKIP() << "no shared metafiles";
    hexopal::PictureSurface picture;
    ASSERT_TRUE(hexopal::loadPicture(picture, name.toStdString(), checkGraphicDrawable));
    ASSERT_FALSE(hexopal::isPlaceableWmf(picture.graphic()->bytes));
    EXPECT_LT(picture.graphic()->width, 1024);
    EXPECT_GT(picture.graphic()->width, 0);
}

TEST(FilesDrawing, EnhancedMetafileSavedAsWmfLoadsAgainWithItsDrawing)
{
    const QString name = shared("metafiles/emf/drawing.emf");
    if (!QFile::exists(name))
        GTEST_SKIP() << "no shared metafiles";
    hexopal::PictureSurface picture;
    ASSERT_TRUE(hexopal::loadPicture(picture, name.toStdString(), checkGraphicDrawable));
    const hexopal::Graphic emf = *picture.graphic();
    TempFolder folder;
    const hexopal::Status saved = hexopal::savePicture(picture, folder.file("drawing.wmf"), rasteriseGraphic);
    ASSERT_TRUE(saved) << saved.error().message;
    hexopal::PictureSurface reloaded;
    const hexopal::Status loaded = hexopal::loadPicture(reloaded, folder.file("drawing.wmf"), checkGraphicDrawable);
    ASSERT_TRUE(loaded) << loaded.error().message;
    EXPECT_EQ(reloaded.graphic()->format, hexopal::GraphicFormat::Wmf);
    EXPECT_EQ(reloaded.graphic()->width, emf.width);
    EXPECT_EQ(reloaded.graphic()->height, emf.height);
    EXPECT_GT(drawnPixels(*reloaded.graphic()), 0);
}
