#include "base/byte_writer.h"

namespace hexopal {

ByteWriter& ByteWriter::u8(std::uint32_t v)
{
    bytes.push_back(static_cast<std::uint8_t>(v));
    return *this;
}

ByteWriter& ByteWriter::u16(std::uint32_t v) { return u8(v).u8(v >> 8); }

ByteWriter& ByteWriter::u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }

ByteWriter& ByteWriter::zeros(std::size_t n)
{
    bytes.insert(bytes.end(), n, 0);
    return *this;
}

ByteWriter& ByteWriter::raw(std::span<const std::uint8_t> data)
{
    bytes.insert(bytes.end(), data.begin(), data.end());
    return *this;
}

void ByteWriter::setU16(std::size_t at, std::uint32_t v)
{
    bytes[at] = static_cast<std::uint8_t>(v);
    bytes[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void ByteWriter::setU32(std::size_t at, std::uint32_t v)
{
    setU16(at, v & 0xFFFF);
    setU16(at + 2, v >> 16);
}

} // namespace hexopal
