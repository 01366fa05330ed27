#pragma once
// Little-endian writes that build a file in memory: the encoders' output and the
// small files the tests of the readers build inline. Each write returns the writer,
// so fields chain; setU16/setU32 patch a field already written (a size known last).

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace hexopal {

struct ByteWriter {
    std::vector<std::uint8_t> bytes;

    ByteWriter& u8(std::uint32_t v)
    {
        bytes.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    ByteWriter& u16(std::uint32_t v) { return u8(v).u8(v >> 8); }
    ByteWriter& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    ByteWriter& zeros(std::size_t n)
    {
        bytes.insert(bytes.end(), n, 0);
        return *this;
    }
    ByteWriter& raw(std::span<const std::uint8_t> data)
    {
        bytes.insert(bytes.end(), data.begin(), data.end());
        return *this;
    }
    void setU16(std::size_t at, std::uint32_t v)
    {
        bytes[at] = static_cast<std::uint8_t>(v);
        bytes[at + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    void setU32(std::size_t at, std::uint32_t v)
    {
        setU16(at, v & 0xFFFF);
        setU16(at + 2, v >> 16);
    }
};

} // namespace hexopal
