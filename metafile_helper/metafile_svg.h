#pragma once
// Metafile to SVG through the drawing libraries. Each takes bytes that passed the
// structural check; an empty result means the library refused them.

#include <cstdint>
#include <span>
#include <string>

std::string emfToSvg(std::span<const std::uint8_t> bytes, std::int32_t width, std::int32_t height);
// The library's error reports are put in errors when it is given.
std::string wmfToSvg(std::span<const std::uint8_t> bytes, std::string* errors = nullptr);

// What keeps the Windows metafile library from drawing any file, asked after it
// failed on one.
enum class WmfTrouble { None, CannotDraw, NoFonts };
WmfTrouble wmfLibraryTrouble();
