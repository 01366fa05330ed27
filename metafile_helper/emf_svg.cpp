#include <cstdlib>
#include <emf2svg.h>
#include <vector>

#include "metafile_svg.h"

std::string emfToSvg(std::span<const std::uint8_t> bytes, std::int32_t width, std::int32_t height)
{
    // The library takes a writable buffer; it gets its own copy.
    std::vector<char> contents(bytes.begin(), bytes.end());
    char nameSpace[] = "";
    generatorOptions options{};
    options.nameSpace = nameSpace;
    options.verbose = false;
    // EMF+ records come with plain EMF ones that draw the same; the plain ones are
    // the better-tested path of the library.
    options.emfplus = false;
    options.svgDelimiter = true;
    options.imgWidth = width;
    options.imgHeight = height;
    char* out = nullptr;
    std::size_t outLength = 0;
    const int ok = emf2svg(contents.data(), contents.size(), &out, &outLength, &options);
    std::string svg = ok == 1 && out != nullptr ? std::string(out, outLength) : std::string();
    std::free(out);
    return svg;
}
