#include <gtest/gtest.h>

#include "formats/metafile_check.h"
#include "formats/picture_files.h"
#include "support/temp_folder.h"

using namespace hexopal;

namespace {

const std::vector<std::uint8_t> kIconBytes = [] {
    // A 1 x 1 icon whose image is a 1-bit bitmap: directory, entry, header, table, rows.
    std::vector<std::uint8_t> b{0, 0, 1, 0, 1, 0, 1, 1, 2, 0, 1, 0, 1, 0, 56, 0, 0, 0, 22, 0, 0, 0};
    const std::uint8_t header[40] = {40, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 1, 0};
    b.insert(b.end(), header, header + 40);
    b.insert(b.end(), {0, 0, 0, 0, 255, 255, 255, 0, 0x80, 0, 0, 0, 0, 0, 0, 0});
    return b;
}();

Graphic iconGraphic() { return Graphic{GraphicFormat::Icon, kIconBytes, 1, 1}; }

} // namespace

TEST(PictureFiles, ExtensionIsTheTextAfterTheLastDotOfTheLastComponent)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"a.bmp", "bmp"},     {"/x/y/photo.JPG", "JPG"}, {"/x.d/name", ""}, {"name", ""},
        {"a.tar.Wmf", "Wmf"}, {"/x/.hidden", "hidden"},  {"ends.", ""},     {"", ""},
    };
    for (const auto& [name, extension] : cases)
        EXPECT_EQ(pictureExtension(name), extension) << name;
}

TEST(PictureFiles, KindsByExtensionInAnyCase)
{
    const std::vector<std::pair<std::string, std::optional<PictureFileKind>>> cases{
        {"bmp", PictureFileKind::Bitmap},
        {"BMP", PictureFileKind::Bitmap},
        {"Ico", PictureFileKind::Icon},
        {"eMf", PictureFileKind::Emf},
        {"WMF", PictureFileKind::Wmf},
        {"png", PictureFileKind::Png},
        {"PnG", PictureFileKind::Png},
        {"jpg", std::nullopt},
        {"", std::nullopt},
        {"bm", std::nullopt},
        {"bmpx", std::nullopt},
    };
    for (const auto& [extension, kind] : cases)
        EXPECT_EQ(pictureKindOf(extension), kind) << extension;
}

TEST(PictureFiles, LoadFailuresLeaveThePictureAsItWas)
{
    TempFolder folder;
    const std::string jpg = folder.write("photo.JPG", kIconBytes);
    const std::string noExtension = folder.write("picture", kIconBytes);
    const std::string notBmp = folder.write("bad.bmp", std::vector<std::uint8_t>{'X', 'Y', 0, 0});
    const std::string badIcon = folder.write("bad.ico", std::vector<std::uint8_t>{0, 0, 2, 0});
    const std::string badMetafile = folder.write("bad.emf", std::vector<std::uint8_t>(100, 0));
    const std::string notPng = folder.write("shot.png", std::vector<std::uint8_t>{'B', 'M', 0, 0});
    const std::string missing = folder.file("missing.bmp");
    std::filesystem::create_directory(folder.file("folder.bmp"));
    const std::vector<std::pair<std::string, std::string>> cases{
        {jpg, "Unknown picture file extension (.JPG)"},
        {noExtension, "Unknown picture file extension (.)"},
        {folder.file("missing.JPG"), "Unknown picture file extension (.JPG)"}, // the extension comes first
        {missing, "Cannot open file " + missing},
        {folder.file("folder.bmp"), "Cannot open file " + folder.file("folder.bmp")},
        {notBmp, "Bitmap image is not valid"},
        {badIcon, "Icon image is not valid"},
        {badMetafile, "Metafile is not valid"},
        {notPng, "PNG image " + notPng + " is not valid"},
    };
    PictureSurface picture;
    picture.replace(iconGraphic());
    const std::uint64_t revision = picture.revision();
    for (const auto& [name, message] : cases) {
        const Status status = loadPicture(picture, name);
        ASSERT_FALSE(status.ok()) << name;
        EXPECT_EQ(status.error().message, message);
        EXPECT_EQ(picture.kind(), PictureKind::Icon);
        EXPECT_EQ(picture.revision(), revision);
        EXPECT_EQ(picture.graphic()->bytes, kIconBytes);
    }
}

TEST(PictureFiles, EmptyBmpFileGivesTheEmptyBitmapWithWhiteFill)
{
    TempFolder folder;
    PictureSurface picture;
    picture.replace(iconGraphic());
    ASSERT_TRUE(loadPicture(picture, folder.write("empty.BMP", std::vector<std::uint8_t>{})).ok());
    ASSERT_EQ(picture.kind(), PictureKind::Bitmap);
    EXPECT_TRUE(picture.bitmap()->empty());
    EXPECT_EQ(picture.fillColour(), kWhite);
}

TEST(PictureFiles, DrawingCheckMayRefuseOrSizeAGraphic)
{
    TempFolder folder;
    const std::string icon = folder.write("one.ico", kIconBytes);
    PictureSurface picture;
    const Status refused = loadPicture(picture, icon,
                                       [](Graphic&) -> Status { return makeError("Icon image is not valid"); });
    EXPECT_EQ(refused.error().message, "Icon image is not valid");
    EXPECT_EQ(picture.kind(), PictureKind::Bitmap);
    ASSERT_TRUE(loadPicture(picture, icon, [](Graphic& g) -> Status {
                    g.width = 7;
                    return {};
                }).ok());
    EXPECT_EQ(picture.graphic()->width, 7);
}

TEST(PictureFiles, LoadBytesDecodesEachKind)
{
    const auto icon = loadPictureBytes(PictureFileKind::Icon, kIconBytes);
    ASSERT_TRUE(icon.ok());
    EXPECT_EQ(std::get<Graphic>(*icon).width, 1);
    EXPECT_TRUE(std::get<Bitmap>(*loadPictureBytes(PictureFileKind::Bitmap, {})).empty());
    EXPECT_EQ(loadPictureBytes(PictureFileKind::Emf, kIconBytes).error().message, "Metafile is not valid");
    EXPECT_EQ(loadPictureBytes(PictureFileKind::Wmf, kIconBytes).error().message, "Metafile is not valid");
}

TEST(PictureFiles, GraphicsSaveTheBytesThatWereReadWhateverTheName)
{
    TempFolder folder;
    PictureSurface picture;
    picture.replace(iconGraphic());
    for (const char* name : {"icon.bmp", "icon.wmf", "icon"}) {
        ASSERT_TRUE(savePicture(picture, folder.file(name), {}).ok()) << name;
        EXPECT_EQ(TempFolder::read(folder.file(name)), kIconBytes) << name;
    }
    const std::vector<std::uint8_t> wmfBytes{1, 2, 3};
    picture.replace(Graphic{GraphicFormat::Wmf, wmfBytes, 5, 5});
    ASSERT_TRUE(savePicture(picture, folder.file("as.emf"), {}).ok());
    EXPECT_EQ(TempFolder::read(folder.file("as.emf")), wmfBytes);
    const std::vector<std::uint8_t> emfBytes{4, 5, 6};
    picture.replace(Graphic{GraphicFormat::Emf, emfBytes, 5, 5});
    ASSERT_TRUE(savePicture(picture, folder.file("as.emf"), {}).ok());
    EXPECT_EQ(TempFolder::read(folder.file("as.emf")), emfBytes);
    ASSERT_TRUE(savePicture(picture, folder.file("wmf.bmp"), {}).ok());
    EXPECT_EQ(TempFolder::read(folder.file("wmf.bmp")), emfBytes);
}

TEST(PictureFiles, EnhancedMetafileSavedAsWmfHoldsItsDrawing)
{
    TempFolder folder;
    PictureSurface picture;
    picture.replace(Graphic{GraphicFormat::Emf, {4, 5, 6}, 3, 2});
    int calls = 0;
    const MetafileRasteriser rasterise = [&](const Graphic& g) -> Result<Bitmap> {
        ++calls;
        return Bitmap::create(g.width, g.height, PixelFormat::Bits24);
    };
    ASSERT_TRUE(savePicture(picture, folder.file("drawing.WMF"), rasterise).ok());
    EXPECT_EQ(calls, 1);
    const auto saved = TempFolder::read(folder.file("drawing.WMF"));
    const auto info = checkWmf(saved);
    ASSERT_TRUE(info.ok());
    EXPECT_EQ(info->width, 3);
    EXPECT_EQ(info->height, 2);

    const MetafileRasteriser failing = [](const Graphic&) -> Result<Bitmap> { return makeError("Out of memory"); };
    EXPECT_EQ(savePicture(picture, folder.file("other.wmf"), failing).error().message, "Out of memory");
    EXPECT_FALSE(std::filesystem::exists(folder.file("other.wmf")));
}

TEST(PictureFiles, EmptyBitmapSavesZeroBytes)
{
    TempFolder folder;
    PictureSurface picture;
    picture.replace(Bitmap{});
    const std::string name = folder.write("empty.bmp", std::vector<std::uint8_t>(10, 7));
    ASSERT_TRUE(savePicture(picture, name, {}).ok());
    EXPECT_EQ(std::filesystem::file_size(name), 0u);
}

TEST(PictureFiles, InitialPictureSavesAs24BitBmp)
{
    TempFolder folder;
    PictureSurface picture;
    ASSERT_TRUE(savePicture(picture, folder.file("default.bmp"), {}).ok());
    EXPECT_EQ(std::filesystem::file_size(folder.file("default.bmp")), 2359350u);
    PictureSurface reloaded;
    reloaded.replace(Bitmap{});
    ASSERT_TRUE(loadPicture(reloaded, folder.file("default.bmp")).ok());
    EXPECT_EQ(reloaded.bitmap()->width(), 1024);
    EXPECT_EQ(reloaded.pixel(1023, 767).value(), kWhite);
}

#if HEXOPAL_HAVE_PNG
TEST(PictureFiles, PngNamesSaveAsPngOfTheBitmapOrTheDrawing)
{
    TempFolder folder;
    PictureSurface picture;
    ASSERT_TRUE(savePicture(picture, folder.file("white.PNG"), {}).ok());
    ASSERT_TRUE(loadPicture(picture, folder.file("white.PNG")).ok());
    EXPECT_EQ(picture.bitmap()->width(), 1024);
    EXPECT_EQ(picture.bitmap()->pixel(1023, 767), kWhite);

    picture.replace(Graphic{GraphicFormat::Emf, {4, 5, 6}, 3, 2});
    const MetafileRasteriser rasterise = [](const Graphic& g) -> Result<Bitmap> {
        Result<Bitmap> drawing = Bitmap::create(g.width, g.height, PixelFormat::Bits24);
        drawing->setPixel(2, 1, 0x123456);
        return drawing;
    };
    ASSERT_TRUE(savePicture(picture, folder.file("drawing.png"), rasterise).ok());
    ASSERT_TRUE(loadPicture(picture, folder.file("drawing.png")).ok());
    EXPECT_EQ(picture.bitmap()->width(), 3);
    EXPECT_EQ(picture.bitmap()->pixel(2, 1), 0x123456);
    EXPECT_EQ(picture.bitmap()->pixel(0, 0), 0);
}
#endif
