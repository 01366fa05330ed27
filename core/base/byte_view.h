#pragma once
// Little-endian fields of a file held in memory. Every read asks first whether the
// bytes are there; offsets and lengths are 64-bit so no sum can wrap.

#include <cstdint>
#include <span>

namespace hexopal {

class ByteView {
public:
    explicit ByteView(std::span<const std::uint8_t> bytes) : bytes_(bytes) { }

    std::uint64_t size() const { return bytes_.size(); }
    bool has(std::uint64_t offset, std::uint64_t length) const
    {
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }

    // The callers check has() first. A read that would still pass the end of the
    // view gives 0 rather than reading what lies beyond it.
    std::uint8_t u8(std::uint64_t offset) const { return offset < bytes_.size() ? bytes_[offset] : 0; }
    std::uint16_t u16(std::uint64_t offset) const
    {
        return static_cast<std::uint16_t>(u8(offset) | (u8(offset + 1) << 8));
    }
    std::int16_t i16(std::uint64_t offset) const { return static_cast<std::int16_t>(u16(offset)); }
    std::uint32_t u32(std::uint64_t offset) const
    {
        return static_cast<std::uint32_t>(u16(offset)) | (static_cast<std::uint32_t>(u16(offset + 2)) << 16);
    }
    std::int32_t i32(std::uint64_t offset) const { return static_cast<std::int32_t>(u32(offset)); }

    std::span<const std::uint8_t> sub(std::uint64_t offset, std::uint64_t length) const
    {
        return bytes_.subspan(offset, length);
    }

private:
    std::span<const std::uint8_t> bytes_;
};

} // namespace hexopal
