#pragma once
// Things at a name that are not regular files, made in a test's folder: a named
// pipe, a folder, a socket and a device node. Each maker gives the name, or an
// empty name when it cannot be made here (a device node needs root; Windows has no
// socket at a name, and its pipes have names of their own).

#include <filesystem>
#include <functional>
#include <string>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <vector>
#include <windows.h>
#else
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include "support/temp_folder.h"

// Something at a name that is not a regular file, made in the test's folder. A
// device such as /dev/zero reads as endless zeros while its size says 0.
struct NotARegularFile {
    const char* kind;
    std::function<std::string(const TempFolder&)> make; // empty name: cannot be made here
};

inline std::string makeFolder(const TempFolder& folder)
{
    const std::string name = folder.file("x.bmp");
    std::filesystem::create_directory(name);
    return name;
}

#ifdef _WIN32

// The server ends of the test pipes, open until the tests end: a pipe is there only
// while its server is.
inline std::vector<HANDLE>& testPipeServers()
{
    static std::vector<HANDLE> servers;
    return servers;
}

// Pipes have names of their own, outside any folder; this one is named after the
// test's folder. Each open by a client takes one instance: there are enough for a test.
inline std::string makeFifo(const TempFolder& folder)
{
    const std::string name = "\\\\.\\pipe\\" + folder.path().filename().string() + "-pipe.bmp";
    for (int instance = 0; instance < 4; ++instance) {
        const HANDLE server = ::CreateNamedPipeA(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE,
                                                 PIPE_UNLIMITED_INSTANCES, 0, 0, 0, nullptr);
        if (server == INVALID_HANDLE_VALUE)
            return {};
        testPipeServers().push_back(server);
    }
    return name;
}

inline std::string makeSocket(const TempFolder&) { return {}; }

// A device's name: NUL, with any extension and in any folder, on the systems that
// still have such names.
inline std::string makeZeroDevice(const TempFolder& folder)
{
    const std::string name = folder.file("NUL.bmp");
    const HANDLE device = ::CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                        nullptr);
    const bool isDevice = device != INVALID_HANDLE_VALUE && ::GetFileType(device) == FILE_TYPE_CHAR;
    if (device != INVALID_HANDLE_VALUE)
        ::CloseHandle(device);
    return isDevice ? name : std::string();
}

#else

inline std::string makeFifo(const TempFolder& folder)
{
    const std::string name = folder.file("pipe.bmp");
    return ::mkfifo(name.c_str(), 0600) == 0 ? name : std::string();
}

inline std::string makeSocket(const TempFolder& folder)
{
    const std::string name = folder.file("socket.bmp");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.size() >= sizeof address.sun_path)
        return {};
    name.copy(address.sun_path, name.size());
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = s >= 0 && ::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (s >= 0)
        ::close(s); // the socket file stays
    return bound ? name : std::string();
}

// A device node of the folder's own (root only), so that a failing guard could
// only ever replace this node, never the system's.
inline std::string makeZeroDevice(const TempFolder& folder)
{
    const std::string name = folder.file("zero.bmp");
    return ::mknod(name.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0 ? name : std::string();
}

#endif

inline const NotARegularFile kNotRegular[] = {
    {"named pipe", makeFifo},
    {"folder", makeFolder},
    {"socket", makeSocket},
    {"device", makeZeroDevice},
};
