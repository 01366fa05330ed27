#pragma once
// Metafile to SVG through the drawing libraries. Each takes bytes that passed the
// structural check; an empty result means the library refused them.

#include <cstdint>
#include <span>
#include <string>

std::string emfToSvg(std::span<const std::uint8_t> bytes, std::int32_t width, std::int32_t height);
std::string wmfToSvg(std::span<const std::uint8_t> bytes);
