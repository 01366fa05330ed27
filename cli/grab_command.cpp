#include "grab_command.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>
#ifndef _WIN32
#include <unistd.h>
#endif

#include "base/messages.h"
#include "formats/bmp_codec.h"
#include "formats/png_codec.h"
#include "formats/whole_file.h"
#include "grab_screen.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kGrabFailed = 1;
constexpr int kBadUsage = 2;

int failWith(int status, const std::string& message)
{
    std::cerr << "hexopal-cli grab: " << message << '\n';
    return status;
}

// X,Y,W,H in screen pixels, W and H above 0.
std::optional<hexopal::Rect> regionOfText(const std::string& text)
{
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    char end = 0;
    if (std::sscanf(text.c_str(), "%d,%d,%d,%d%c", &x, &y, &w, &h, &end) != 4 || w <= 0 || h <= 0)
        return std::nullopt;
    return hexopal::Rect{x, y, x + w, y + h};
}

std::string textOf(const hexopal::Rect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.width()) + ","
        + std::to_string(r.height());
}

// The file of the number'th picture of a series: shot.png gives shot-0001.png.
std::string seriesName(const std::string& output, int number)
{
    const std::filesystem::path path(output);
    char digits[16];
    std::snprintf(digits, sizeof digits, "-%04d", number);
    std::filesystem::path name = path.stem();
    name += digits;
    name += path.extension();
    return (path.parent_path() / name).string();
}

// Why the file cannot be written, before the screen is read; empty when it can.
std::string unwritable(const std::string& fileName)
{
    namespace fs = std::filesystem;
    const fs::path path(fileName);
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return "cannot write " + fileName + ": the folder " + folder.string() + " does not exist";
#ifndef _WIN32
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "cannot write " + fileName + ": the folder " + folder.string() + " is not writable";
#endif
    if (fs::exists(path, error) && !fs::is_regular_file(path, error))
        return "cannot write " + fileName + ": it is not a regular file";
    return {};
}

// A PNG file, or a BMP file for a name that ends in .bmp (builds without libpng write
// no PNG).
hexopal::Result<std::vector<std::uint8_t>> encodedFor(const std::string& fileName, const hexopal::Bitmap& picture)
{
    std::string extension = std::filesystem::path(fileName).extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".bmp")
        return hexopal::encodeBmp(picture);
    return hexopal::encodePng(picture);
}

// What one grab takes.
struct Target {
    enum Kind { Whole, Monitor, Region } kind = Whole;
    std::string monitor;
    hexopal::Rect region;
};

struct Outcome {
    int status = 0;
    std::string message;
};

Outcome grabOnce(GrabScreen& screen, const Target& target, const std::string& fileName)
{
    hexopal::Result<hexopal::Bitmap> picture = hexopal::makeError("");
    switch (target.kind) {
    case Target::Whole:
        picture = screen.whole();
        break;
    case Target::Monitor: {
        // Looked up at each grab: monitors come and go during a series.
        hexopal::Result<std::vector<GrabMonitor>> monitors = screen.monitors();
        if (!monitors)
            return {kGrabFailed, "the monitors cannot be listed: " + monitors.error().message};
        const GrabMonitor* found = nullptr;
        std::string names;
        for (const GrabMonitor& m : *monitors) {
            names += (names.empty() ? "" : ", ") + m.name + " (" + textOf(m.area) + ")";
            if (m.name == target.monitor)
                found = &m;
        }
        if (!found)
            return {kBadUsage, "no monitor named " + target.monitor + "; the monitors are " + names};
        picture = screen.area(found->area);
        break;
    }
    case Target::Region:
        picture = screen.area(target.region);
        if (!picture && picture.error().message == hexopal::kAreaOffScreen)
            return {kBadUsage, "the region " + textOf(target.region) + " lies outside the screen"};
        if (picture && (picture->width() != target.region.width() || picture->height() != target.region.height()))
            return {kBadUsage,
                    "the region " + textOf(target.region) + " reaches outside the screen, of which only "
                        + std::to_string(picture->width()) + "x" + std::to_string(picture->height())
                        + " pixels lie inside it"};
        break;
    }
    if (!picture)
        return {kGrabFailed, "the screen cannot be read: " + picture.error().message};
    hexopal::Result<std::vector<std::uint8_t>> png = encodedFor(fileName, *picture);
    if (!png)
        return {kGrabFailed, "the picture cannot be encoded: " + png.error().message};
    if (hexopal::Status written = hexopal::replaceFile(fileName, *png); !written) {
        const std::string cause = unwritable(fileName);
        return {kBadUsage, cause.empty() ? written.error().message : cause};
    }
    return {};
}

} // namespace

GrabCommand::GrabCommand(CLI::App& program)
{
    command_ = program.add_subcommand("grab", "Take the screen into a PNG file, or a timed series of them");
    command_->footer(
        "Takes the whole desktop by default. With --every and --count a series of COUNT pictures is taken, one "
        "every MS milliseconds from the start of the series, numbered from 1 into the name given by -o: -o "
        "shot.png gives shot-0001.png, shot-0002.png and so on. A picture that is late (a grab that took longer "
        "than MS) is taken at once, and the series then keeps to its slots: a missed slot is not made up twice. "
        "Exit status: 0 when every picture is written, 1 when a grab failed, 2 for bad usage: no display, an "
        "unknown monitor, a region outside the screen, a file that cannot be written.");
    CLI::Option* whole = command_->add_flag("--whole", whole_, "The whole desktop, every monitor in it (the default)");
    CLI::Option* monitor = command_
                               ->add_option("--monitor", monitor_,
                                            "One monitor by its name, as the system gives it (DP-1, HDMI-2)")
                               ->type_name("NAME");
    CLI::Option* region =
        command_
            ->add_option("--region", region_,
                         "A region in screen pixels: X,Y the top-left pixel, W,H the width and height; it must lie "
                         "on the screen")
            ->type_name("X,Y,W,H");
    whole->excludes(monitor)->excludes(region);
    monitor->excludes(region);
    command_->add_option("-o,--output", output_, "The PNG file to write (a BMP file when the name ends in .bmp)")
        ->required()
        ->type_name("FILE.png");
    CLI::Option* every = command_
                             ->add_option("--every", every_, "Milliseconds from one picture of a series to the next")
                             ->type_name("MS")
                             ->check(CLI::Range(1, 24 * 60 * 60 * 1000));
    CLI::Option* count = command_->add_option("--count", count_, "How many pictures the series has")
                             ->type_name("N")
                             ->check(CLI::Range(1, 9999));
    every->needs(count);
    count->needs(every);
}

int GrabCommand::run() const
{
    Target target;
    if (!monitor_.empty()) {
        target.kind = Target::Monitor;
        target.monitor = monitor_;
    } else if (!region_.empty()) {
        const std::optional<hexopal::Rect> region = regionOfText(region_);
        if (!region)
            return failWith(kBadUsage,
                            "--region takes X,Y,W,H, four whole numbers with W and H above 0, not " + region_);
        target.kind = Target::Region;
        target.region = *region;
    }
    const bool series = count_ > 0;
    const std::string first = series ? seriesName(output_, 1) : output_;
    if (const std::string cause = unwritable(first); !cause.empty())
        return failWith(kBadUsage, cause);

    OpenedScreen opened = openGrabScreen();
    if (!opened.screen)
        return failWith(opened.noDisplay ? kBadUsage : kGrabFailed, opened.problem);

    if (!series) {
        const Outcome outcome = grabOnce(*opened.screen, target, output_);
        return outcome.status == 0 ? 0 : failWith(outcome.status, outcome.message);
    }
    // Picture by picture at the slots start + k * every. A grab that ends past the
    // next slot is followed at once by the next picture, counted for the last slot
    // begun, and the series then keeps to its slots: a missed slot is not made up twice.
    const Clock::duration every = std::chrono::milliseconds(every_);
    const Clock::time_point start = Clock::now();
    Clock::rep slot = 0;
    for (int number = 1; number <= count_; ++number) {
        std::this_thread::sleep_until(start + slot * every);
        const Outcome outcome = grabOnce(*opened.screen, target, seriesName(output_, number));
        if (outcome.status != 0)
            return failWith(outcome.status, outcome.message);
        slot = std::max<Clock::rep>(slot + 1, (Clock::now() - start) / every);
    }
    return 0;
}
