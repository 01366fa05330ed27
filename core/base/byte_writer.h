#pragma once
// Little-endian writes that build a file in memory: the encoders' output and the
// small files the tests of the readers build inline. Each write returns the writer,
// so fields chain; setU16/setU32 patch a field already written (a size known last).

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace hexopal {

// The writes are compiled apart from their callers: inlined after a reserve(), the
// vector's growth path makes GCC 14 warn (wrongly) of freeing a shifted pointer.
struct ByteWriter {
    std::vector<std::uint8_t> bytes;

    ByteWriter& u8(std::uint32_t v);
    ByteWriter& u16(std::uint32_t v);
    ByteWriter& u32(std::uint32_t v);
    ByteWriter& zeros(std::size_t n);
    ByteWriter& raw(std::span<const std::uint8_t> data);
    void setU16(std::size_t at, std::uint32_t v);
    void setU32(std::size_t at, std::uint32_t v);
};

} // namespace hexopal
