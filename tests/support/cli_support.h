#pragma once
// What the command line's tests share: its output as lines, whether a program is
// installed, an HTML report drawn by headless Chromium, and the shared screenshots.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "formats/picture_files.h"
#include "formats/png_codec.h"
#include "formats/whole_file.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

inline bool hasProgram(const std::string& name)
{
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

inline std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Chromium's program, or none when it is not installed.
inline std::string chromiumProgram()
{
    for (const char* name : {"chromium", "chromium-browser"})
        if (hasProgram(name))
            return name;
    return {};
}

// The page as Chromium draws it in a window of the given size, without a network or a
// profile of the user's. HEXOPAL_KEEP_REPORT_SHOT names a file to keep the picture in.
inline hexopal::Result<hexopal::Bitmap> drawnByChromium(const TempFolder& folder, const std::string& chromium,
                                                        const std::string& page, int width, int height)
{
    std::filesystem::create_directories(folder.file("profile"));
    const ProgramRun drawn = runProgram(
        folder, chromium,
        {"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--user-data-dir=" + folder.file("profile"),
         "--screenshot=" + folder.file("shot.png"),
         "--window-size=" + std::to_string(width) + "," + std::to_string(height), "file://" + page});
    if (drawn.status != 0)
        return hexopal::makeError(chromium + " ended with " + std::to_string(drawn.status) + ": " + drawn.err);
    const hexopal::Result<std::vector<std::uint8_t>> bytes = hexopal::readWholeFile(folder.file("shot.png"));
    if (!bytes)
        return bytes.error();
    if (const char* keep = std::getenv("HEXOPAL_KEEP_REPORT_SHOT"))
        std::filesystem::copy_file(folder.file("shot.png"), keep, std::filesystem::copy_options::overwrite_existing);
    return hexopal::decodePng(*bytes);
}

// The shared screenshots and their folder; none when they are absent.
struct SharedScreens {
    std::filesystem::path folder;
    hexopal::Bitmap full; // 1920 x 1080, first in the folder's name order
    hexopal::Bitmap large; // 3840 x 2160
};

inline std::optional<SharedScreens> sharedScreens()
{
    const std::filesystem::path folder = HEXOPAL_SHARED_DIR "/screens";
    const std::filesystem::path full = folder / "desktop-1920x1080.png";
    const std::filesystem::path large = folder / "desktop-3840x2160.png";
    if (!std::filesystem::exists(full) || !std::filesystem::exists(large))
        return std::nullopt;
    return SharedScreens{folder, std::get<hexopal::Bitmap>(hexopal::readPictureFile(full.string()).value()),
                         std::get<hexopal::Bitmap>(hexopal::readPictureFile(large.string()).value())};
}
