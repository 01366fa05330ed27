#pragma once
// What the file tests do differently on POSIX systems and on Windows: symbolic links,
// the permissions a replaced file keeps, and letting a read that waits on a pipe go.

#include <filesystem>
#include <string>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "support/not_regular_files.h" // brings <windows.h> on Windows, and the test pipes

#ifdef _WIN32

// The system's device that reads as nothing.
inline const std::string kSystemDevice = "\\\\.\\NUL";

// Windows makes links only for those allowed to, and wine not at all: false when none
// was made.
inline bool makeLink(const std::string& target, const std::string& link)
{
    const std::filesystem::path from(link);
    const std::filesystem::path to(target);
    ::CreateSymbolicLinkW(from.c_str(), to.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
    const DWORD attributes = ::GetFileAttributesW(from.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

inline bool isLink(const std::string& name)
{
    const DWORD attributes = ::GetFileAttributesW(std::filesystem::path(name).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Hidden: an attribute that a file written anew would not have.
inline void setUnusualPermissions(const std::string& name)
{
    ::SetFileAttributesW(std::filesystem::path(name).c_str(), FILE_ATTRIBUTE_HIDDEN);
}

inline bool hasUnusualPermissions(const std::string& name)
{
    const DWORD attributes = ::GetFileAttributesW(std::filesystem::path(name).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
}

// A reader that waits on one of the test pipes fails once its pipe is disconnected.
inline void letWaitingReadGo(const std::string&)
{
    for (HANDLE server : testPipeServers())
        ::DisconnectNamedPipe(server);
}

#else

// The system's device that reads as endless zeros while its size says 0.
inline const std::string kSystemDevice = "/dev/zero";

inline bool makeLink(const std::string& target, const std::string& link)
{
    std::filesystem::create_symlink(target, link);
    return true;
}

inline bool isLink(const std::string& name) { return std::filesystem::is_symlink(name); }

// Read and write for the owner, read for the group: not what a new file gets.
inline void setUnusualPermissions(const std::string& name) { ::chmod(name.c_str(), 0640); }

inline bool hasUnusualPermissions(const std::string& name)
{
    struct stat info { };
    return ::stat(name.c_str(), &info) == 0 && (info.st_mode & 0777) == 0640;
}

// A read that waits on a named pipe goes on once a writer opens it.
inline void letWaitingReadGo(const std::string& name)
{
    const int writer = ::open(name.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
        ::close(writer);
}

#endif
