// Reading and replacing whole files on Windows, through the Win32 API; the POSIX form
// beside it does the same with descriptors.
#include "formats/whole_file.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string_view>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "base/error_text.h"
#include "base/messages.h"

namespace hexopal {

namespace {

namespace fs = std::filesystem;

// Closes a handle on every path out.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) { }
    ~FileHandle()
    {
        if (valid())
            ::CloseHandle(handle_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    // Closes now and tells whether it went well.
    bool close()
    {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return ::CloseHandle(handle) != 0;
    }

private:
    HANDLE handle_;
};

// File names come as UTF-8; Windows takes them as UTF-16. A name that is not UTF-8
// gives an empty path, which no call opens.
fs::path pathOf(std::string_view utf8)
{
    try {
        return fs::path(std::u8string(utf8.begin(), utf8.end()));
    } catch (const std::exception&) {
        return {};
    }
}

// The largest piece one ReadFile or WriteFile call takes.
constexpr std::size_t kMaxPiece = std::size_t{1} << 30;

bool writeAll(HANDLE file, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        DWORD written = 0;
        const auto piece = static_cast<DWORD>(std::min(bytes.size(), kMaxPiece));
        if (!::WriteFile(file, bytes.data(), piece, &written, nullptr) || written == 0)
            return false;
        bytes = bytes.subspan(written);
    }
    return true;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The attributes a replaced file keeps, as permissions are kept on other systems.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE
    | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The file a name leads to, and whether it may be replaced.
struct Target {
    fs::path path;
    bool replaceable = true; // nothing is there, or a regular file that may be written
    DWORD attributes = 0; // of the file there
};

// A symbolic link stays a link: the file it points to is the one replaced. Only a
// regular file is replaced: moving a file over a folder, a pipe or a device fails or
// puts a plain file in its place. A read-only file stays as its owner wants it.
Target targetOf(const fs::path& name)
{
    Target target{name};
    // Opening for no access at all reads what is there without disturbing it; the
    // backup flag lets a folder open as well.
    FileHandle file(
        ::CreateFileW(name.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) {
        const DWORD error = ::GetLastError();
        target.replaceable = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return target;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    constexpr DWORD kNotReplaced = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_READONLY;
    target.replaceable = ::GetFileType(file.get()) == FILE_TYPE_DISK && ::GetFileInformationByHandle(file.get(), &info)
        && (info.dwFileAttributes & kNotReplaced) == 0;
    target.attributes = info.dwFileAttributes;
    const DWORD own = ::GetFileAttributesW(name.c_str()); // of a link itself, not of what it points to
    if (target.replaceable && own != INVALID_FILE_ATTRIBUTES && (own & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        const DWORD needed = ::GetFinalPathNameByHandleW(file.get(), nullptr, 0, VOLUME_NAME_DOS);
        std::wstring resolved(needed, L'\0');
        const DWORD length = needed == 0
            ? 0
            : ::GetFinalPathNameByHandleW(file.get(), resolved.data(), needed, VOLUME_NAME_DOS);
        resolved.resize(length < needed ? length : 0);
        target.replaceable = !resolved.empty();
        target.path = resolved;
    }
    return target;
}

// A new file beside the target, named after it with a leading "." and a suffix no
// other file has, created with the target's kept attributes.
HANDLE createTemporary(const fs::path& target, DWORD attributes, fs::path& temporary)
{
    static std::atomic<unsigned> counter{0};
    const unsigned long long seed = ::GetTickCount64()
        ^ (static_cast<unsigned long long>(::GetCurrentProcessId()) << 32);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring suffix = std::to_wstring(seed + ++counter);
        temporary = target.parent_path() / (L"." + target.filename().wstring() + L"." + suffix);
        const HANDLE file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes, nullptr);
        if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

} // namespace

Result<std::vector<std::uint8_t>> readWholeFile(const std::string& fileName)
{
    // Others may go on writing, renaming or deleting the file meanwhile, as on other
    // systems. A folder does not open this way; a pipe or a device opens without
    // waiting and is refused by its type.
    FileHandle file(::CreateFileW(pathOf(fileName).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file.valid() || ::GetFileType(file.get()) != FILE_TYPE_DISK || !::GetFileSizeEx(file.get(), &size))
        return makeError(formatMessage(kCannotOpenFile, fileName));
    if (static_cast<std::uint64_t>(size.QuadPart) > kMaxFileBytes)
        return makeError(kOutOfMemory);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.QuadPart));
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        DWORD got = 0;
        const auto piece = static_cast<DWORD>(std::min(bytes.size() - filled, kMaxPiece));
        if (!::ReadFile(file.get(), bytes.data() + filled, piece, &got, nullptr))
            return makeError(kStreamReadError);
        if (got == 0)
            break; // the file became shorter while it was read
        filled += got;
    }
    bytes.resize(filled);
    return bytes;
}

Status replaceFile(const std::string& fileName, std::span<const std::uint8_t> bytes)
{
    const auto cannotCreate = makeError(formatMessage(kCannotCreateFile, fileName));
    const Target target = targetOf(pathOf(fileName));
    if (target.path.empty() || !target.replaceable)
        return cannotCreate;
    fs::path temporary;
    FileHandle file(createTemporary(target.path, target.attributes & kKeptAttributes, temporary));
    if (!file.valid())
        return cannotCreate;
    const bool written = writeAll(file.get(), bytes) && ::FlushFileBuffers(file.get());
    if (!file.close() || !written) {
        ::DeleteFileW(temporary.c_str());
        return makeError(kStreamWriteError);
    }
    if (!::MoveFileExW(temporary.c_str(), target.path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ::DeleteFileW(temporary.c_str());
        return cannotCreate;
    }
    return {};
}

} // namespace hexopal
