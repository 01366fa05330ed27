#include <gtest/gtest.h>

#include <csignal>
#include <future>
#include <iostream>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "formats/picture_files.h"
#include "formats/whole_file.h"
#include "support/not_regular_files.h"
#include "support/platform_files.h"
#include "support/temp_folder.h"

using namespace hexopal;

namespace {

#ifndef _WIN32
// Makes every write past the given file size fail for real (EFBIG), as a full
// disk would, for as long as it lives; root is not exempt.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, old_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit old_{};
    void (*previous_)(int) = nullptr;
};
#endif

const std::vector<std::uint8_t> kOld{'o', 'l', 'd'};

} // namespace

TEST(WholeFile, ReadsTheWholeFile)
{
    TempFolder folder;
    std::vector<std::uint8_t> bytes(300000);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7);
    EXPECT_EQ(readWholeFile(folder.write("big", bytes)).value(), bytes);
    EXPECT_TRUE(readWholeFile(folder.write("empty", {})).value().empty());
}

TEST(WholeFile, FailedWriteKeepsTheOldFileAndLeavesNothingBehind)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows cannot limit the size of a process's files to make a write fail";
#else
    TempFolder folder;
    const std::string name = folder.write("picture.ico", kOld);
    PictureSurface picture;
    picture.replace(Graphic{GraphicFormat::Icon, std::vector<std::uint8_t>(100000, 1), 16, 16});
    Status status;
    {
        const FileSizeLimit limit(4096);
        status = savePicture(picture, name, {});
    }
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().message, "Stream write error");
    EXPECT_EQ(TempFolder::read(name), kOld);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"picture.ico"});
#endif
}

TEST(WholeFile, UncreatableFileIsReportedWithItsName)
{
    TempFolder folder;
    const std::string inMissingFolder = folder.file("no/such/folder/x.bmp");
    EXPECT_EQ(replaceFile(inMissingFolder, kOld).error().message, "Cannot create file " + inMissingFolder);
    const std::string aFolder = folder.file("folder.bmp");
    std::filesystem::create_directory(aFolder);
    std::filesystem::create_directory(folder.file("folder.bmp/inside"));
    EXPECT_EQ(replaceFile(aFolder, kOld).error().message, "Cannot create file " + aFolder);
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("folder.bmp/inside")));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"folder.bmp"});
}

TEST(WholeFile, ReplacedFileKeepsItsPermissionsAndLinks)
{
    TempFolder folder;
    const std::string name = folder.write("target.bmp", kOld);
    setUnusualPermissions(name);
    const std::string link = folder.file("link.bmp");
    const bool linked = makeLink(name, link);
    if (!linked)
        std::cout << "[ NOTE     ] no symbolic link can be made here; the file is replaced by its own name\n";
    const std::vector<std::uint8_t> fresh{'n', 'e', 'w'};
    ASSERT_TRUE(replaceFile(linked ? link : name, fresh).ok());
    EXPECT_EQ(isLink(link), linked);
    EXPECT_EQ(TempFolder::read(name), fresh);
    EXPECT_TRUE(hasUnusualPermissions(name));
}

TEST(WholeFile, FileOverOneGibibyteIsRefusedBeforeAnythingIsAllocated)
{
    TempFolder folder;
    const std::string name = folder.write("huge.bmp", kOld);
    // A sparse file: its size costs no disk space.
    std::filesystem::resize_file(name, kMaxFileBytes + 1);
    EXPECT_EQ(readWholeFile(name).error().message, "Out of memory");
    PictureSurface picture;
    EXPECT_EQ(loadPicture(picture, name).error().message, "Out of memory");
    EXPECT_EQ(picture.bitmap()->width(), 1024);
}

namespace {

std::filesystem::file_type typeOf(const std::string& name) { return std::filesystem::symlink_status(name).type(); }

// Runs the read on a thread and gives its error message ("" when it read); a read
// still waiting after a few seconds is a failure (a writer is then opened on a
// pipe so that the thread ends).
std::string readWithoutWaiting(const std::string& name)
{
    auto reading = std::async(std::launch::async, [name] {
        const Result<std::vector<std::uint8_t>> read = readWholeFile(name);
        return read ? std::string() : read.error().message;
    });
    if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << name << ": the read waits";
        letWaitingReadGo(name);
    }
    return reading.get();
}

} // namespace

TEST(WholeFile, AnythingButARegularFileIsRefusedAtOnceAndTheOldPictureStays)
{
    TempFolder folder;
    // The system's own device, read through a link with a picture's extension.
    std::vector<std::string> names;
    const std::string systemDevice = folder.file("system device.bmp");
    if (makeLink(kSystemDevice, systemDevice))
        names.push_back(systemDevice);
    else
        std::cout << "[ NOTE     ] no link to " << kSystemDevice << " can be made here; not tested\n";
    for (const NotARegularFile& c : kNotRegular) {
        const std::string name = c.make(folder);
        if (name.empty())
            std::cout << "[ NOTE     ] no " << c.kind << " can be made here; not tested\n";
        else
            names.push_back(name);
    }
    for (const std::string& name : names) {
        EXPECT_EQ(readWithoutWaiting(name), "Cannot open file " + name);
        PictureSurface picture;
        const std::uint64_t revision = picture.revision();
        EXPECT_EQ(loadPicture(picture, name).error().message, "Cannot open file " + name);
        EXPECT_EQ(picture.revision(), revision) << name;
        EXPECT_EQ(picture.bitmap()->width(), 1024) << name;
    }
}

TEST(WholeFile, SaveOverAnythingButARegularFileIsRefusedAndLeavesItAsItWas)
{
    TempFolder folder;
    PictureSurface picture;
    for (const NotARegularFile& c : kNotRegular) {
        const std::string name = c.make(folder);
        if (name.empty()) {
            std::cout << "[ NOTE     ] no " << c.kind << " can be made here; not tested\n";
            continue;
        }
        const std::filesystem::file_type before = typeOf(name);
        EXPECT_EQ(savePicture(picture, name, {}).error().message, "Cannot create file " + name) << c.kind;
        EXPECT_EQ(typeOf(name), before) << c.kind;
        // The same through a link to it: the link and what it points to stay.
        const std::string link = folder.file(std::string("link to ") + c.kind + ".bmp");
        if (!makeLink(name, link))
            continue;
        EXPECT_EQ(replaceFile(link, kOld).error().message, "Cannot create file " + link) << c.kind;
        EXPECT_EQ(typeOf(name), before) << c.kind;
        EXPECT_TRUE(isLink(link)) << c.kind;
    }
    // Nothing was left behind beside them.
    for (const std::string& n : folder.names())
        EXPECT_NE(n.front(), '.') << n;
}
