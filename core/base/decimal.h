#pragma once

#include <cstdint>
#include <string>

namespace hexopal {

// Every number the program shows or writes: signed decimal, no padding.
inline std::string decimal(std::int64_t value) { return std::to_string(value); }

} // namespace hexopal
