#pragma once
// Picture files: the kind chosen by the file name's extension, loading a picture
// from a file and saving it in its own kind.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/result.h"
#include "image/bitmap.h"
#include "image/picture_surface.h"

namespace hexopal {

enum class PictureFileKind { Bitmap, Icon, Emf, Wmf, Png };

// The text after the last "." of the name's last path component; empty when there is none.
std::string_view pictureExtension(std::string_view fileName);

// bmp, ico, emf, wmf and png in any case; anything else has no kind.
std::optional<PictureFileKind> pictureKindOf(std::string_view extension);

// A picture read from a file, before it takes the place of the shown one.
using LoadedPicture = std::variant<Bitmap, Graphic>;

// The bytes of a whole file decoded as a picture of the kind: the load without the
// file read. The file's name, when given, goes into the message of a damaged PNG.
Result<LoadedPicture> loadPictureBytes(PictureFileKind kind, std::span<const std::uint8_t> bytes,
                                       std::string_view fileName = {});

// A further check of an icon or metafile by whoever will draw it, which may also
// give a size to a metafile that has no physical size of its own.
using GraphicCheck = std::function<Status(Graphic&)>;

// The extension's kind, then the whole file read once, then decoded, then an icon or
// metafile passed through the check when there is one.
Result<LoadedPicture> readPictureFile(const std::string& fileName, const GraphicCheck& check = {});

// Loads the file into the picture. On any failure the picture stays as it was.
Status loadPicture(PictureSurface& picture, const std::string& fileName, const GraphicCheck& check = {});

// Draws a metafile into a bitmap of its own size, for a Windows metafile made from
// an enhanced one.
using MetafileRasteriser = std::function<Result<Bitmap>(const Graphic&)>;

// The file's bytes for the picture saved under the name: under a name ending in
// ".png" a PNG file of the bitmap or of the icon's or metafile's drawing; otherwise a
// bitmap as a BMP file, an icon as the bytes that were read, a metafile as read,
// except an enhanced metafile saved under a name ending in ".wmf", which becomes a
// Windows metafile holding its drawing as a bitmap.
Result<std::vector<std::uint8_t>> pictureFileBytes(const PictureSurface& picture, std::string_view fileName,
                                                   const MetafileRasteriser& rasterise);

// Saves the picture; the old file is replaced only when the whole new one is written.
Status savePicture(const PictureSurface& picture, const std::string& fileName, const MetafileRasteriser& rasterise);

} // namespace hexopal
