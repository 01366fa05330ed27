#pragma once

#include <QString>
#include <cstdint>

// Every number the window shows: signed decimal, no padding.
inline QString decimalText(std::int64_t value) { return QString::number(value); }
