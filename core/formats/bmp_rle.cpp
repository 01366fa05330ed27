#include "formats/bmp_rle.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/byte_reader.h"

namespace hexopal {

namespace {

struct Colour24 {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
};

// The pixels of a 24-bit bitmap seen from the run-length data: a cursor with x to
// the right and y counted up from the bottom row. Every write is checked against
// the bitmap, so no command can write outside it.
class RleCanvas {
public:
    RleCanvas(Bitmap& target, std::span<const PaletteEntry> palette) : target_(target)
    {
        const std::size_t n = std::min(palette.size(), colours_.size());
        for (std::size_t i = 0; i < n; ++i)
            colours_[i] = Colour24{palette[i].blue, palette[i].green, palette[i].red};
    }

    // Nothing more can be written once the cursor is above the top row.
    bool full() const { return y_ >= target_.height(); }

    // count pixels alternating between two palette indices (the same one for RLE8).
    void run(std::int64_t count, std::uint8_t first, std::uint8_t second)
    {
        const std::int64_t n = writable(count);
        if (n > 0) {
            std::uint8_t* p = rowStart() + 3 * x_;
            const Colour24 a = colours_[first];
            const Colour24 b = colours_[second];
            // Two pixels at a time, so the loop needs no choice between the colours.
            const std::uint8_t pair[6] = {a.blue, a.green, a.red, b.blue, b.green, b.red};
            for (std::int64_t i = 0; i + 1 < n; i += 2, p += 6)
                std::memcpy(p, pair, 6);
            if (n % 2 == 1)
                std::memcpy(p, pair, 3);
        }
        x_ += count;
    }

    // count pixels stored one per byte, or two per byte (high nibble first).
    void literal(std::span<const std::uint8_t> stored, std::int64_t count, bool nibbles)
    {
        const std::int64_t n = writable(count);
        std::uint8_t* p = n > 0 ? rowStart() + 3 * x_ : nullptr;
        for (std::int64_t i = 0; i < n; ++i, p += 3) {
            const std::uint8_t b = stored[static_cast<std::size_t>(nibbles ? i / 2 : i)];
            const Colour24 c = colours_[!nibbles ? b : (i & 1) ? (b & 0xF) : (b >> 4)];
            p[0] = c.blue;
            p[1] = c.green;
            p[2] = c.red;
        }
        x_ += count;
    }
    void endOfLine()
    {
        x_ = 0;
        ++y_;
    }
    void move(std::uint8_t dx, std::uint8_t dy)
    {
        x_ += dx;
        y_ += dy;
    }

private:
    // How many of count pixels from the cursor lie inside the bitmap.
    std::int64_t writable(std::int64_t count) const
    {
        if (full() || x_ >= target_.width())
            return 0;
        return std::min<std::int64_t>(count, target_.width() - x_);
    }
    std::uint8_t* rowStart() { return target_.rowData(static_cast<std::int32_t>(target_.height() - 1 - y_)); }

    Bitmap& target_;
    std::array<Colour24, 256> colours_{};
    std::int64_t x_ = 0;
    std::int64_t y_ = 0;
};

enum class RleState { Command, Escape, Delta, Absolute, Finished };

enum Escape : std::uint8_t { kEndOfLine = 0, kEndOfBitmap = 1, kDelta = 2 };

} // namespace

void expandRunLength(std::span<const std::uint8_t> data, BmpCompression compression,
                     std::span<const PaletteEntry> palette, Bitmap& target)
{
    const bool nibbles = compression == BmpCompression::Rle4;
    ByteReader in(data);
    RleCanvas canvas(target, palette);
    RleState state = RleState::Command;
    std::uint8_t count = 0;
    std::uint8_t value = 0;

    while (state != RleState::Finished) {
        switch (state) {
        case RleState::Command:
            // Data that ends without an end-of-bitmap mark ends the picture there.
            if (canvas.full() || !in.hasRoom(2)) {
                state = RleState::Finished;
                break;
            }
            count = in.u8();
            value = in.u8();
            if (count == 0) {
                state = RleState::Escape;
            } else if (nibbles) {
                canvas.run(count, static_cast<std::uint8_t>(value >> 4), static_cast<std::uint8_t>(value & 0xF));
            } else {
                canvas.run(count, value, value);
            }
            break;
        case RleState::Escape:
            state = RleState::Command;
            if (value == kEndOfLine) {
                canvas.endOfLine();
            } else if (value == kEndOfBitmap) {
                state = RleState::Finished;
            } else if (value == kDelta) {
                state = RleState::Delta;
            } else {
                count = value;
                state = RleState::Absolute;
            }
            break;
        case RleState::Delta: {
            if (!in.hasRoom(2)) {
                state = RleState::Finished;
                break;
            }
            const std::uint8_t dx = in.u8();
            const std::uint8_t dy = in.u8();
            canvas.move(dx, dy);
            state = RleState::Command;
            break;
        }
        case RleState::Absolute: {
            // count pixels stored one per byte (two per byte for RLE4), padded to a
            // 16-bit boundary. A cut-off run writes what is there.
            const std::size_t length = nibbles ? (count + 1u) / 2 : count;
            const std::span<const std::uint8_t> literal = in.upTo(length);
            const std::size_t pixels = nibbles ? std::min<std::size_t>(count, 2 * literal.size()) : literal.size();
            canvas.literal(literal, static_cast<std::int64_t>(pixels), nibbles);
            if (length % 2 == 1)
                in.upTo(1);
            state = RleState::Command;
            break;
        }
        case RleState::Finished:
            break;
        }
    }
}

} // namespace hexopal
