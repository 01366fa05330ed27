#include "formats/picture_files.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "base/error_text.h"
#include "base/messages.h"
#include "formats/bmp_codec.h"
#include "formats/icon_reader.h"
#include "formats/metafile_check.h"
#include "formats/png_codec.h"
#include "formats/whole_file.h"
#include "formats/wmf_writer.h"

namespace hexopal {

namespace {

struct KindOfExtension {
    std::string_view extension;
    PictureFileKind kind;
};

constexpr std::array<KindOfExtension, 5> kKinds{{
    {"wmf", PictureFileKind::Wmf},
    {"emf", PictureFileKind::Emf},
    {"ico", PictureFileKind::Icon},
    {"bmp", PictureFileKind::Bitmap},
    {"png", PictureFileKind::Png},
}};

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

Result<LoadedPicture> graphicOf(GraphicFormat format, std::span<const std::uint8_t> bytes, std::int32_t width,
                                std::int32_t height)
{
    return LoadedPicture{Graphic{format, std::vector<std::uint8_t>(bytes.begin(), bytes.end()), width, height}};
}

Result<Bitmap> drawingOf(const Graphic& graphic, const MetafileRasteriser& rasterise)
{
    return rasterise ? rasterise(graphic) : Result<Bitmap>(makeError(kMetafileNotValid, ErrorKind::MetafileNotValid));
}

} // namespace

std::string_view pictureExtension(std::string_view fileName)
{
    const auto slash = fileName.find_last_of('/');
    const std::string_view last = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const auto dot = last.find_last_of('.');
    return dot == std::string_view::npos ? std::string_view{} : last.substr(dot + 1);
}

std::optional<PictureFileKind> pictureKindOf(std::string_view extension)
{
    for (const KindOfExtension& k : kKinds)
        if (equalIgnoringCase(k.extension, extension))
            return k.kind;
    return std::nullopt;
}

Result<LoadedPicture> loadPictureBytes(PictureFileKind kind, std::span<const std::uint8_t> bytes,
                                       std::string_view fileName)
{
    if (bytes.size() > kMaxFileBytes)
        return makeError(kOutOfMemory);
    switch (kind) {
    case PictureFileKind::Bitmap: {
        Result<Bitmap> bitmap = decodeBmp(bytes);
        if (!bitmap)
            return bitmap.error();
        return LoadedPicture{std::move(bitmap).value()};
    }
    case PictureFileKind::Png: {
        Result<Bitmap> bitmap = decodePng(bytes, fileName);
        if (!bitmap)
            return bitmap.error();
        return LoadedPicture{std::move(bitmap).value()};
    }
    case PictureFileKind::Icon: {
        const Result<IconSize> size = checkIcon(bytes);
        if (!size)
            return size.error();
        return graphicOf(GraphicFormat::Icon, bytes, size->width, size->height);
    }
    case PictureFileKind::Emf:
    case PictureFileKind::Wmf: {
        const bool enhanced = kind == PictureFileKind::Emf;
        const Result<MetafileInfo> info = enhanced ? checkEmf(bytes) : checkWmf(bytes);
        if (!info)
            return info.error();
        return graphicOf(enhanced ? GraphicFormat::Emf : GraphicFormat::Wmf, bytes, info->width, info->height);
    }
    }
    return makeError(kMetafileNotValid, ErrorKind::MetafileNotValid);
}

Result<LoadedPicture> readPictureFile(const std::string& fileName, const GraphicCheck& check)
{
    const std::string_view extension = pictureExtension(fileName);
    const std::optional<PictureFileKind> kind = pictureKindOf(extension);
    if (!kind)
        return makeError(formatMessage(kUnknownExtension, extension));
    const Result<std::vector<std::uint8_t>> bytes = readWholeFile(fileName);
    if (!bytes)
        return bytes.error();
    Result<LoadedPicture> loaded = loadPictureBytes(*kind, *bytes, fileName);
    if (auto* graphic = loaded ? std::get_if<Graphic>(&*loaded) : nullptr; graphic != nullptr && check)
        if (const Status checked = check(*graphic); !checked)
            return checked.error();
    return loaded;
}

Status loadPicture(PictureSurface& picture, const std::string& fileName, const GraphicCheck& check)
{
    Result<LoadedPicture> loaded = readPictureFile(fileName, check);
    if (!loaded)
        return loaded.error();
    std::visit([&](auto&& loadedPicture) { picture.replace(std::move(loadedPicture)); }, std::move(*loaded));
    return {};
}

Result<std::vector<std::uint8_t>> pictureFileBytes(const PictureSurface& picture, std::string_view fileName,
                                                   const MetafileRasteriser& rasterise)
{
    const Bitmap* bitmap = picture.bitmap();
    if (pictureKindOf(pictureExtension(fileName)) == PictureFileKind::Png) {
        if (bitmap != nullptr)
            return encodePng(*bitmap);
        const Result<Bitmap> drawing = drawingOf(*picture.graphic(), rasterise);
        if (!drawing)
            return drawing.error();
        return encodePng(*drawing);
    }
    if (bitmap != nullptr)
        return encodeBmp(*bitmap);
    const Graphic& graphic = *picture.graphic();
    const bool toWmf = equalIgnoringCase(pictureExtension(fileName), "wmf");
    if (graphic.format != GraphicFormat::Emf || !toWmf)
        return graphic.bytes;
    if (graphic.width > kMaxWmfSide || graphic.height > kMaxWmfSide)
        return makeError(kStreamWriteError);
    const Result<Bitmap> drawing = drawingOf(graphic, rasterise);
    if (!drawing)
        return drawing.error();
    return wmfHoldingBitmap(*drawing);
}

Status savePicture(const PictureSurface& picture, const std::string& fileName, const MetafileRasteriser& rasterise)
{
    const Result<std::vector<std::uint8_t>> bytes = pictureFileBytes(picture, fileName, rasterise);
    if (!bytes)
        return bytes.error();
    return replaceFile(fileName, *bytes);
}

} // namespace hexopal
