#pragma once
// Little-endian reads over bytes in memory. Every read first asks whether there is
// room for it. A read past the end yields 0 and leaves the reader failed, so a
// caller may read a group of fields and check once afterwards.

#include <cstddef>
#include <cstdint>
#include <span>

namespace hexopal {

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) { }

    std::size_t position() const { return position_; }
    std::size_t remaining() const { return bytes_.size() - position_; }
    bool hasRoom(std::uint64_t count) const { return count <= remaining(); }
    bool failed() const { return failed_; }

    std::uint8_t u8()
    {
        const auto b = bytes(1);
        return b.empty() ? 0 : b[0];
    }
    std::uint16_t u16()
    {
        const auto b = bytes(2);
        return b.empty() ? 0 : static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    }
    std::uint32_t u32()
    {
        const auto b = bytes(4);
        if (b.empty())
            return 0;
        return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8)
            | (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    }

    // Exactly count bytes, or an empty span and a failed reader.
    std::span<const std::uint8_t> bytes(std::uint64_t count)
    {
        if (failed_ || !hasRoom(count)) {
            failed_ = true;
            return {};
        }
        const auto taken = bytes_.subspan(position_, static_cast<std::size_t>(count));
        position_ += taken.size();
        return taken;
    }

    // As many bytes as there are, up to count, without failing the reader: for data
    // that is read as far as it goes.
    std::span<const std::uint8_t> upTo(std::uint64_t count) { return bytes(count < remaining() ? count : remaining()); }

    void skip(std::uint64_t count) { bytes(count); }

    // Moves to an absolute offset; past the end the reader is left at the end, failed.
    void seek(std::uint64_t offset)
    {
        if (offset > bytes_.size()) {
            position_ = bytes_.size();
            failed_ = true;
            return;
        }
        position_ = static_cast<std::size_t>(offset);
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
    bool failed_ = false;
};

} // namespace hexopal
