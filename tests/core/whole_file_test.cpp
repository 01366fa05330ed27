#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "picture_files.h"
#include "temp_folder.h"
#include "whole_file.h"

using namespace hexopal;

namespace {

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
    ::chmod(name.c_str(), 0640);
    std::filesystem::create_symlink(name, folder.file("link.bmp"));
    const std::vector<std::uint8_t> fresh{'n', 'e', 'w'};
    ASSERT_TRUE(replaceFile(folder.file("link.bmp"), fresh).ok());
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("link.bmp")));
    EXPECT_EQ(TempFolder::read(name), fresh);
    struct stat info {};
    ::stat(name.c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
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
