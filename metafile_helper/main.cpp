// hexopal-metafile-render: draws one metafile as SVG, apart from the program.
//   hexopal-metafile-render emf|wmf < metafile > svg
// The drawing libraries are not safe against damaged files, so they run in this
// short-lived process: the program gives it a time limit and treats a crash or a
// refusal as a metafile that is not valid. The bytes are checked here again before
// a library sees them, and the process limits its own memory and time. The exit
// code tells a refused file from a library that cannot draw at all.

#include <cstdio>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "formats/metafile_check.h"
#include "formats/metafile_helper_exit.h"
#include "metafile_svg.h"

#if defined(__SANITIZE_ADDRESS__)
// The libraries leak on some files; the process ends at once, so leaks are harmless.
extern "C" int __lsan_is_turned_off() { return 1; }
#endif

namespace {

constexpr std::size_t kMaxInput = std::size_t{1} << 30;

void limitResources()
{
    const rlimit cpu{10, 10};
    setrlimit(RLIMIT_CPU, &cpu);
#if !defined(__SANITIZE_ADDRESS__)
    // The address sanitizer reserves far more address space than this.
    const rlimit memory{rlim_t{2} << 30, rlim_t{2} << 30};
    setrlimit(RLIMIT_AS, &memory);
#endif
}

std::vector<std::uint8_t> readInput()
{
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t got = read(0, chunk, sizeof chunk);
        if (got <= 0 || bytes.size() + static_cast<std::size_t>(got) > kMaxInput)
            return got == 0 ? bytes : std::vector<std::uint8_t>{};
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
}

int exitCode(hexopal::HelperExit e) { return static_cast<int>(e); }

// Why a Windows metafile gave no drawing: the file, unless the library draws
// nothing of the helper's own small metafiles either.
int wmfFailure()
{
    switch (wmfLibraryTrouble()) {
    case WmfTrouble::CannotDraw:
        return exitCode(hexopal::HelperExit::LibraryCannotDraw);
    case WmfTrouble::NoFonts:
        return exitCode(hexopal::HelperExit::FontsMissing);
    case WmfTrouble::None:
        break;
    }
    return exitCode(hexopal::HelperExit::NotValid);
}

} // namespace

int main(int argc, char** argv)
{
    limitResources();
    if (argc != 2)
        return 2;
    const std::string_view kind = argv[1];
    const std::vector<std::uint8_t> bytes = readInput();
    const bool enhanced = kind == "emf";
    const auto info = enhanced ? hexopal::checkEmf(bytes) : hexopal::checkWmf(bytes);
    if (!info)
        return exitCode(hexopal::HelperExit::NotValid);
    const std::span<const std::uint8_t> drawn(bytes.data(), info->length);
    const std::string svg = enhanced ? emfToSvg(drawn, info->width, info->height) : wmfToSvg(drawn);
    if (svg.empty())
        return enhanced ? exitCode(hexopal::HelperExit::NotValid) : wmfFailure();
    return std::fwrite(svg.data(), 1, svg.size(), stdout) == svg.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
