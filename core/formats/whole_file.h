#pragma once
// Reading a whole file into memory and replacing a file's contents safely.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"

namespace hexopal {

// The largest file the program reads: a bigger one fails with "Out of memory"
// before anything is allocated.
inline constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 30;

// The whole file in one read. Fails with "Cannot open file %s", "Stream read error"
// or "Out of memory". Anything but a regular file (a named pipe, a device, a folder,
// a socket) fails at once with "Cannot open file %s", without waiting on it.
Result<std::vector<std::uint8_t>> readWholeFile(const std::string& fileName);

// Writes the bytes to a new file in the same folder and renames it over the file
// only when every byte is written, so a failed save never spoils the old file.
// Fails with "Cannot create file %s" or "Stream write error"; on failure the new
// file is removed. A name that holds something other than a regular file (after
// following links) fails with "Cannot create file %s" and is left as it was.
Status replaceFile(const std::string& fileName, std::span<const std::uint8_t> bytes);

} // namespace hexopal
