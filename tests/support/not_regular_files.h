#pragma once
// Things at a name that are not regular files, made in a test's folder: a named
// pipe, a folder, a socket and a device node. Each maker gives the name, or an
// empty name when it cannot be made here (a device node needs root).

#include <filesystem>
#include <functional>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include "support/temp_folder.h"

// Something at a name that is not a regular file, made in the test's folder. A
// device such as /dev/zero reads as endless zeros while its size says 0.
struct NotARegularFile {
    const char* kind;
    std::function<std::string(const TempFolder&)> make; // empty name: cannot be made here
};

inline std::string makeFifo(const TempFolder& folder)
{
    const std::string name = folder.file("pipe.bmp");
    return ::mkfifo(name.c_str(), 0600) == 0 ? name : std::string();
}

inline std::string makeFolder(const TempFolder& folder)
{
    const std::string name = folder.file("x.bmp");
    std::filesystem::create_directory(name);
    return name;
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

inline const NotARegularFile kNotRegular[] = {
    {"named pipe", makeFifo},
    {"folder", makeFolder},
    {"socket", makeSocket},
    {"device", makeZeroDevice},
};
