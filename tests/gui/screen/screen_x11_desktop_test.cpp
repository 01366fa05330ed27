// The X11 reader beyond the 1024 x 768 grab: the whole desktop and its monitors, a part
// of it, and the two ways its pixels arrive (memory shared with the server, or plain
// replies), against what other programs read from the same X server.
#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <vector>

#include "screen/screen_image.h"
#include "screen/screen_x11.h"
#include "support/screen_colour_windows.h"
#include "support/screen_desktop.h"
#include "support/screen_test_scene.h"

using hexopal::Bitmap;
using hexopal::Rect;
using hexopal::TColor;

namespace {

constexpr TColor kCyan = hexopal::makeTColor(0, 255, 255);
constexpr TColor kGrey = hexopal::makeTColor(128, 128, 128);

std::unique_ptr<X11Screen> connectOrNull(X11Transfer transfer = X11Transfer::SharedMemory)
{
    hexopal::Result<std::unique_ptr<X11Screen>> screen = X11Screen::connect(nullptr, transfer);
    return screen ? std::move(screen.value()) : nullptr;
}

Bitmap grabBuffer() { return Bitmap::create(kGrabWidth, kGrabHeight, kGrabFormat).value(); }

bool sameBytes(const Bitmap& a, const Bitmap& b)
{
    return a.width() == b.width() && a.height() == b.height() && a.bytes().size() == b.bytes().size()
        && std::memcmp(a.bytes().data(), b.bytes().data(), a.bytes().size()) == 0;
}

// One System V segment as /proc/sysvipc/shm lists it.
struct Segment {
    int key = 0;
    unsigned mode = 0;
    unsigned long attached = 0;
};
constexpr unsigned kMarkedForRemoval = 01000; // SHM_DEST, kept in the mode

std::vector<Segment> segmentsMadeBy(pid_t pid)
{
    std::ifstream table("/proc/sysvipc/shm");
    std::string line;
    std::getline(table, line); // the heading
    std::vector<Segment> found;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        Segment s;
        int id = 0;
        unsigned long size = 0;
        pid_t creator = 0, lastUser = 0;
        fields >> s.key >> id >> std::oct >> s.mode >> std::dec >> size >> creator >> lastUser >> s.attached;
        if (fields && creator == pid)
            found.push_back(s);
    }
    return found;
}

} // namespace

// A 3840 x 2160 screen (its own Xvfb) split into three monitors of different sizes,
// each covered by a window of its own colour, with marks on their corners.
class X11LargeDesktop : public ::testing::Test {
protected:
    static constexpr Rect kWhole{0, 0, 3840, 2160};
    const std::vector<Monitor> named_{
        {"LEFT", {0, 0, 1280, 1024}}, {"MAIN", {1280, 0, 3200, 2160}}, {"SIDE", {3200, 540, 3840, 1620}}};
    const TColor colours_[3] = {kRed, kGreen, kBlue};

    void SetUp() override
    {
        if (!windows_.connected())
            GTEST_SKIP() << "No X server: run under Xvfb";
        const ColourWindows::Size size = windows_.screenSize();
        if (size.width != kWhole.width() || size.height != kWhole.height())
            GTEST_SKIP() << "Needs a 3840x2160 screen, this one is " << size.width << "x" << size.height;
        if (!haveXrandr())
            GTEST_SKIP() << "Needs xrandr (package x11-xserver-utils)";
        monitors_ = std::make_unique<NamedMonitors>(named_);
        ASSERT_TRUE(monitors_->ok());
        windows_.put(kWhole, kGrey);
        for (std::size_t i = 0; i < named_.size(); ++i) {
            const Rect a = named_[i].area;
            monitorWindows_.push_back(windows_.put(a, colours_[i]));
            windows_.put({a.left, a.top, a.left + 1, a.top + 1}, kYellow);
            windows_.put({a.right - 1, a.bottom - 1, a.right, a.bottom}, kCyan);
        }
        screen_ = connectOrNull();
        ASSERT_NE(screen_, nullptr);
    }

    ColourWindows windows_;
    std::unique_ptr<NamedMonitors> monitors_;
    std::vector<std::uint32_t> monitorWindows_;
    std::unique_ptr<X11Screen> screen_;
};

TEST_F(X11LargeDesktop, MonitorsAreThoseTheServerLists)
{
    const hexopal::Result<std::vector<Monitor>> listed = screen_->monitors();
    ASSERT_TRUE(listed.ok()) << listed.error().message;
    EXPECT_EQ(*listed, monitorsListedByXrandr());
    // The named ones come with their geometry; Xvfb's own output stays a monitor of its own.
    for (const Monitor& m : named_)
        EXPECT_NE(std::find(listed->begin(), listed->end(), m), listed->end()) << m.name;
    EXPECT_NE(std::find(listed->begin(), listed->end(), Monitor{"screen", kWhole}), listed->end());
    EXPECT_EQ(listed->size(), named_.size() + 1);

    // A monitor named later, under a name the reader has not met, is in the next list.
    const Monitor later{"LATER", {100, 1100, 1200, 2000}};
    {
        const NamedMonitors more({later});
        ASSERT_TRUE(more.ok());
        const std::vector<Monitor> now = screen_->monitors().value();
        EXPECT_EQ(now, monitorsListedByXrandr());
        EXPECT_NE(std::find(now.begin(), now.end(), later), now.end());
    }
    const std::vector<Monitor> after = screen_->monitors().value();
    EXPECT_EQ(after, *listed);
}

TEST_F(X11LargeDesktop, DesktopIsTheScreenPixelForPixel)
{
    DesktopShot shot;
    const hexopal::Status grabbed = screen_->grabDesktop(shot);
    ASSERT_TRUE(grabbed.ok()) << grabbed.error().message;
    ASSERT_EQ(screen_->transfer(), X11Transfer::SharedMemory);
    EXPECT_EQ(shot.monitors, screen_->monitors().value());
    for (std::size_t i = 0; i < named_.size(); ++i) {
        const Rect a = named_[i].area;
        EXPECT_EQ(shot.picture.pixel((a.left + a.right) / 2, (a.top + a.bottom) / 2), colours_[i]) << named_[i].name;
        EXPECT_EQ(shot.picture.pixel(a.left, a.top), kYellow) << named_[i].name;
        EXPECT_EQ(shot.picture.pixel(a.right - 1, a.bottom - 1), kCyan) << named_[i].name;
    }
    const std::optional<Bitmap> imported = rootImportedByImageMagick(kWhole);
    if (!imported)
        GTEST_SKIP() << "ImageMagick's import could not read the screen";
    EXPECT_EQ(pixelDifferences(shot.picture, *imported), "");
}

TEST_F(X11LargeDesktop, AreaIsClippedToTheScreenAndReadAlone)
{
    DesktopShot shot;
    ASSERT_TRUE(screen_->grabDesktop(shot).ok());
    const struct {
        const char* what;
        Rect area;
        Rect clipped;
    } cases[] = {
        {"across LEFT and MAIN, and below LEFT", {1180, 900, 1380, 1100}, {1180, 900, 1380, 1100}},
        {"across MAIN and SIDE at SIDE's top", {3100, 500, 3300, 600}, {3100, 500, 3300, 600}},
        {"past the bottom right corner", {3800, 2100, 3900, 2200}, {3800, 2100, 3840, 2160}},
        {"before the top left corner", {-10, -20, 30, 40}, {0, 0, 30, 40}},
        {"a single pixel", {3839, 2159, 3840, 2160}, {3839, 2159, 3840, 2160}},
        {"the whole screen and more", {-1, -1, 4000, 3000}, kWhole},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const hexopal::Result<Bitmap> part = screen_->grabArea(c.area);
        ASSERT_TRUE(part.ok()) << part.error().message;
        const std::optional<Bitmap> plain = rootImageRequest(c.clipped);
        ASSERT_TRUE(plain.has_value());
        EXPECT_EQ(pixelDifferences(*part, *plain), "");
        EXPECT_TRUE(sameBytes(*part, cutFromShot(shot, c.area).value()));
    }
    // Straddling: LEFT up to its bottom-right mark at (1279, 1023), the background below
    // it, MAIN from column 1280 on.
    const Bitmap straddling = screen_->grabArea({1180, 900, 1380, 1100}).value();
    const Probe probes[] = {{0, 0, kRed},     {99, 122, kRed},  {99, 123, kCyan},
                            {99, 124, kGrey}, {100, 0, kGreen}, {100, 199, kGreen}};
    for (const Probe& p : probes)
        EXPECT_EQ(straddling.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;

    for (const Rect outside : {Rect{3840, 0, 3900, 10}, Rect{0, -50, 10, 0}, Rect{10, 10, 10, 20}}) {
        const hexopal::Result<Bitmap> none = screen_->grabArea(outside);
        ASSERT_FALSE(none.ok());
        EXPECT_EQ(none.error().message, "The area lies outside the screen");
    }
}

TEST_F(X11LargeDesktop, SharedMemoryAndPlainRepliesGiveTheSamePixels)
{
    const std::unique_ptr<X11Screen> plain = connectOrNull(X11Transfer::Plain);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->transfer(), X11Transfer::Plain);
    EXPECT_EQ(screen_->transfer(), X11Transfer::SharedMemory);

    DesktopShot shared, replied;
    ASSERT_TRUE(screen_->grabDesktop(shared).ok());
    ASSERT_TRUE(plain->grabDesktop(replied).ok());
    EXPECT_EQ(pixelDifferences(shared.picture, replied.picture), "");
    EXPECT_EQ(shared.monitors, replied.monitors);

    Bitmap sharedGrab = grabBuffer(), repliedGrab = grabBuffer();
    ASSERT_TRUE(screen_->grab(sharedGrab).ok());
    ASSERT_TRUE(plain->grab(repliedGrab).ok());
    EXPECT_TRUE(sameBytes(sharedGrab, repliedGrab));
    EXPECT_TRUE(sameBytes(sharedGrab, cutFromShot(shared, kGrabRect).value()));

    const Rect area{1000, 300, 3500, 1900};
    const Bitmap sharedArea = screen_->grabArea(area).value();
    EXPECT_EQ(pixelDifferences(sharedArea, plain->grabArea(area).value()), "");
    EXPECT_EQ(screen_->transfer(), X11Transfer::SharedMemory);
    EXPECT_EQ(plain->sharedBytes(), 0u);
}

TEST_F(X11LargeDesktop, RepeatedGrabsReuseThePictureAndTheSegment)
{
    Bitmap buffer = grabBuffer();
    ASSERT_TRUE(screen_->grab(buffer).ok());
    const std::size_t forTheGrab = screen_->sharedBytes();
    EXPECT_GE(forTheGrab, std::size_t{1024} * 768 * 4);
    EXPECT_LT(forTheGrab, std::size_t{3840} * 2160 * 4);
    ASSERT_TRUE(screen_->grabArea({100, 100, 300, 300}).ok());
    EXPECT_EQ(screen_->sharedBytes(), forTheGrab) << "a smaller area remade the segment";

    DesktopShot shot;
    ASSERT_TRUE(screen_->grabDesktop(shot).ok());
    const std::size_t forTheDesktop = screen_->sharedBytes();
    EXPECT_GE(forTheDesktop, std::size_t{3840} * 2160 * 4);
    const std::uint8_t* pixels = shot.picture.bytes().data();

    // The next grabs show what changed, in the same picture and segment.
    windows_.recolour(monitorWindows_[2], kMagenta);
    ASSERT_TRUE(screen_->grabDesktop(shot).ok());
    EXPECT_EQ(shot.picture.bytes().data(), pixels);
    EXPECT_EQ(shot.picture.pixel(3500, 1000), kMagenta);
    EXPECT_EQ(shot.picture.pixel(2000, 1000), kGreen);
    ASSERT_TRUE(screen_->grab(buffer).ok());
    EXPECT_EQ(screen_->sharedBytes(), forTheDesktop);
    EXPECT_EQ(buffer.pixel(0, 0), kYellow);
    EXPECT_EQ(buffer.pixel(1023, 767), kRed);
}

// The tests of the shared segment run on any X server that offers MIT-SHM, partly in a
// child process: it answers its parent with one byte and then ends at once or, kept
// alive, waits to be killed (no destructor of its runs).
class X11SharedMemory : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::unique_ptr<X11Screen> probe = connectOrNull();
        if (!probe)
            GTEST_SKIP() << "No X server: run under Xvfb";
        if (probe->transfer() != X11Transfer::SharedMemory)
            GTEST_SKIP() << "The X server offers no shared memory";
    }

    struct Child {
        pid_t pid = -1;
        std::optional<char> answer; // none when the child said nothing
    };
    enum class Afterwards { End, WaitToBeKilled };

    static Child runInChild(const std::function<char()>& work, Afterwards afterwards)
    {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0)
            return {};
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(pipeEnds[0]);
            const char answer = work();
            (void)!::write(pipeEnds[1], &answer, 1);
            if (afterwards == Afterwards::End)
                ::_exit(0);
            for (;;)
                ::pause();
        }
        ::close(pipeEnds[1]);
        Child child{pid, std::nullopt};
        if (char answer = 0; pid > 0 && ::read(pipeEnds[0], &answer, 1) == 1)
            child.answer = answer;
        ::close(pipeEnds[0]);
        return child;
    }
};

TEST_F(X11SharedMemory, SegmentIsMarkedForRemovalAndGoesWhenTheProgramDies)
{
    // A child grabs once, says so and waits to be killed.
    const Child child = runInChild(
        [] {
            // Kept, with its segment, until the child is killed.
            X11Screen* screen = connectOrNull().release();
            Bitmap buffer = grabBuffer();
            return static_cast<char>(screen && screen->grab(buffer).ok()
                                     && screen->transfer() == X11Transfer::SharedMemory);
        },
        Afterwards::WaitToBeKilled);
    ASSERT_GT(child.pid, 0);
    const std::vector<Segment> whileRunning = segmentsMadeBy(child.pid);
    ::kill(child.pid, SIGKILL);
    ::waitpid(child.pid, nullptr, 0);
    ASSERT_TRUE(child.answer == char{1}) << "the child could not grab through shared memory";

    // One segment, attached by the child and the server, no longer findable by key and
    // already marked to go once both let go.
    ASSERT_EQ(whileRunning.size(), 1u);
    EXPECT_EQ(whileRunning[0].key, 0);
    EXPECT_EQ(whileRunning[0].attached, 2u);
    EXPECT_TRUE(whileRunning[0].mode & kMarkedForRemoval) << std::oct << whileRunning[0].mode;

    // The server lets go when it sees the child's connection close.
    QDeadlineTimer deadline(5000);
    while (!segmentsMadeBy(child.pid).empty() && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_TRUE(segmentsMadeBy(child.pid).empty()) << "the dead child's segment stayed";
}

// A server that cannot attach the segment (another machine, as a program in an IPC
// namespace of its own sees it): the reader finds out at its first grab and reads plain
// replies from then on, with the same pixels. In a child, since the namespace is for good.
TEST_F(X11SharedMemory, ASegmentTheServerCannotAttachGivesWayToPlainReplies)
{
    enum : char { kSkipped = 's', kWorked = 'y', kFailed = 'n' };
    const Child child = runInChild(
        [] {
            if (::unshare(CLONE_NEWIPC) != 0)
                return kSkipped;
            const std::unique_ptr<X11Screen> screen = connectOrNull();
            const std::unique_ptr<X11Screen> plain = connectOrNull(X11Transfer::Plain);
            Bitmap shared = grabBuffer();
            Bitmap replied = grabBuffer();
            const bool offered = screen && screen->transfer() == X11Transfer::SharedMemory;
            const bool grabbed = offered && screen->grab(shared).ok() && plain && plain->grab(replied).ok();
            return grabbed && screen->transfer() == X11Transfer::Plain && screen->sharedBytes() == 0
                    && sameBytes(shared, replied)
                ? kWorked
                : kFailed;
        },
        Afterwards::End);
    ASSERT_GT(child.pid, 0);
    ::waitpid(child.pid, nullptr, 0);
    ASSERT_TRUE(child.answer) << "the child said nothing";
    if (*child.answer == kSkipped)
        GTEST_SKIP() << "This system makes no IPC namespace for a test (needs CAP_SYS_ADMIN)";
    EXPECT_EQ(*child.answer, kWorked) << "the grab did not fall back to plain replies with the same pixels";
}

// Run by its own Xvfb without the MIT-SHM and RANDR extensions, as a server on another
// machine or an old one is: images come as replies, the root is one monitor.
class X11BareServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::string why; !sceneFits(windows_, &why))
            GTEST_SKIP() << why;
        screen_ = connectOrNull();
        ASSERT_NE(screen_, nullptr);
        if (screen_->transfer() == X11Transfer::SharedMemory)
            GTEST_SKIP() << "Needs an X server without MIT-SHM";
        putGrabScene(windows_);
        const ColourWindows::Size size = windows_.screenSize();
        whole_ = {0, 0, size.width, size.height};
    }

    ColourWindows windows_;
    std::unique_ptr<X11Screen> screen_;
    Rect whole_;
};

TEST_F(X11BareServer, EveryGrabWorksThroughPlainReplies)
{
    Bitmap buffer = grabBuffer();
    ASSERT_TRUE(screen_->grab(buffer).ok());
    for (const Probe& p : kCorners)
        EXPECT_EQ(buffer.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;

    DesktopShot shot;
    const hexopal::Status grabbed = screen_->grabDesktop(shot);
    ASSERT_TRUE(grabbed.ok()) << grabbed.error().message;
    EXPECT_EQ(pixelDifferences(shot.picture, rootImageRequest(whole_).value()), "");
    EXPECT_TRUE(sameBytes(buffer, cutFromShot(shot, kGrabRect).value()));

    const Rect area{1000, 700, 1100, 800}; // the corner of the grab area, the strip past it
    EXPECT_EQ(pixelDifferences(screen_->grabArea(area).value(), rootImageRequest(area).value()), "");
    EXPECT_EQ(screen_->transfer(), X11Transfer::Plain);
    EXPECT_EQ(screen_->sharedBytes(), 0u);
}

TEST_F(X11BareServer, WithoutRandrTheWholeRootIsOneMonitor)
{
    const std::vector<Monitor> whole{{"screen", whole_}};
    EXPECT_EQ(screen_->monitors().value(), whole);
    DesktopShot shot;
    ASSERT_TRUE(screen_->grabDesktop(shot).ok());
    EXPECT_EQ(shot.monitors, whole);
}
