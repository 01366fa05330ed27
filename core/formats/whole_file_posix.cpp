#include "formats/whole_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/error_text.h"
#include "base/messages.h"

namespace hexopal {

namespace {

// Closes a descriptor on every path out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) { }
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and tells whether the last buffered writes reached the file.
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

// A symbolic link stays a link: the file it points to is the one replaced.
std::string resolvedTarget(const std::string& fileName)
{
    struct stat link { };
    if (::lstat(fileName.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
        return fileName;
    char resolved[PATH_MAX];
    return ::realpath(fileName.c_str(), resolved) != nullptr ? std::string(resolved) : fileName;
}

// Only a regular file is replaced: renaming over a pipe, a device or a socket
// would put a plain file in its place.
bool isRegularFile(const std::string& target)
{
    struct stat info { };
    return ::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A replaced file keeps its permissions; a new one gets the usual ones.
mode_t modeFor(const std::string& target)
{
    struct stat old { };
    if (::stat(target.c_str(), &old) == 0)
        return old.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

Result<std::vector<std::uint8_t>> readWholeFile(const std::string& fileName)
{
    // Opening without waiting: a named pipe would otherwise wait for a writer. Only
    // a regular file is read; a pipe, a device (whose size says nothing of what it
    // gives), a folder or a socket cannot be opened as a picture.
    FileDescriptor file(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat info { };
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return makeError(formatMessage(kCannotOpenFile, fileName));
    if (static_cast<std::uint64_t>(info.st_size) > kMaxFileBytes)
        return makeError(kOutOfMemory);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return makeError(kStreamReadError);
        if (got == 0)
            break; // the file became shorter while it was read
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

Status replaceFile(const std::string& fileName, std::span<const std::uint8_t> bytes)
{
    const auto cannotCreate = makeError(formatMessage(kCannotCreateFile, fileName));
    const std::string target = resolvedTarget(fileName);
    if (::access(target.c_str(), F_OK) == 0 && (!isRegularFile(target) || ::access(target.c_str(), W_OK) != 0))
        return cannotCreate;
    const auto slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temporary = folder + "." + name + ".XXXXXX";
    FileDescriptor file(::mkstemp(temporary.data()));
    if (file.get() < 0)
        return cannotCreate;
    const bool written = ::fchmod(file.get(), modeFor(target)) == 0 && writeAll(file.get(), bytes)
        && ::fsync(file.get()) == 0;
    if (!file.close() || !written) {
        ::unlink(temporary.c_str());
        return makeError(kStreamWriteError);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return cannotCreate;
    }
    return {};
}

} // namespace hexopal
