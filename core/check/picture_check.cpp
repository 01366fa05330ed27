#include "check/picture_check.h"

#include <algorithm>
#include <array>

#include "check/row_masks.h"

namespace hexopal {

namespace {

// One comparison of a test: the colour (an index into the test's distinct colours)
// expected at the offset (dx, dy) from the point tested.
struct Term {
    int colour;
    std::int32_t dx;
    std::int32_t dy;
};

// A test is passed when all terms of any one group pass.
struct TestShape {
    std::vector<TColor> colours; // distinct
    std::vector<std::vector<Term>> groups;
};

TestShape shapeOf(const PointPattern& p, TestForm form)
{
    TestShape shape;
    const auto colourIndex = [&](TColor c) {
        const auto at = std::find(shape.colours.begin(), shape.colours.end(), c);
        if (at != shape.colours.end())
            return static_cast<int>(at - shape.colours.begin());
        shape.colours.push_back(c);
        return static_cast<int>(shape.colours.size() - 1);
    };
    const Term centre{colourIndex(p.centre), 0, 0};
    const auto offsets = stepNeighbours({0, 0}, p.step);
    std::array<Term, 8> around{};
    for (std::size_t i = 0; i < 8; ++i)
        around[i] = {colourIndex(p.neighbours[i]), offsets[i].x, offsets[i].y};
    switch (form) {
    case TestForm::PointOnly:
        shape.groups = {{centre}};
        break;
    case TestForm::CopiedIf:
        for (std::size_t i = 0; i < 8; i += 2)
            shape.groups.push_back({around[i], around[i + 1]});
        break;
    case TestForm::Strict:
        // The centre first: in most pictures few points have it, so most rows end there.
        shape.groups = {
            {centre, around[3], around[4], around[0], around[1], around[2], around[5], around[6], around[7]}};
        break;
    }
    return shape;
}

// The bits of each colour (within the tolerance) for the rows near the one being
// checked, made when first asked for. Each row's bits are kept with one word of the
// outside value on either side, so that a neighbour past the left or right edge reads
// as -1 like any other.
class RowBits {
public:
    RowBits(const Bitmap& bitmap, const std::vector<TColor>& colours, int reach, int tolerance)
        : bitmap_(bitmap),
          decoder_(bitmap),
          colours_(colours),
          tolerance_(tolerance),
          words_(decoder_.paddedWidth() / kPixelsPerWord),
          slots_(static_cast<std::size_t>(2 * reach + 1))
    {
        for (TColor c : colours) {
            keys_.push_back(decoder_.key(c));
            outside_.push_back(c == kNoColour ? ~std::uint64_t{0} : 0);
            outsideRows_.emplace_back(words_ + 2, outside_.back());
        }
        for (Slot& s : slots_) {
            s.values.resize(decoder_.paddedWidth());
            s.bits.resize(colours.size() * (words_ + 2));
            s.ready.resize(colours.size());
        }
    }

    std::size_t words() const { return words_; }

    // The padded bits of the colour in row y: word k + 1 holds pixels 64 k .. 64 k + 63.
    const std::uint64_t* bits(std::int32_t y, int colour)
    {
        const auto c = static_cast<std::size_t>(colour);
        if (y < 0 || y >= bitmap_.height())
            return outsideRows_[c].data();
        Slot& s = slots_[static_cast<std::size_t>(y) % slots_.size()];
        if (s.row != y) {
            s.row = y;
            s.decoded = false;
            std::fill(s.ready.begin(), s.ready.end(), false);
        }
        std::uint64_t* b = s.bits.data() + c * (words_ + 2);
        if (!s.ready[c]) {
            if (!s.decoded) {
                decoder_.decode(y, s.values.data());
                s.decoded = true;
            }
            if (tolerance_ == 0)
                equalBits(s.values.data(), s.values.size(), keys_[c], b + 1);
            else
                nearBits(s.values.data(), s.values.size(), keys_[c], tolerance_, b + 1);
            b[0] = outside_[c];
            b[words_ + 1] = outside_[c];
            // Pixels past the right edge, in the last word, are outside too.
            const auto used = static_cast<unsigned>(bitmap_.width() % kPixelsPerWord);
            if (used != 0)
                b[words_] |= outside_[c] & (~std::uint64_t{0} << used);
            s.ready[c] = true;
        }
        return b;
    }

private:
    struct Slot {
        std::int32_t row = -1;
        bool decoded = false;
        std::vector<std::uint32_t> values;
        std::vector<std::uint64_t> bits;
        std::vector<bool> ready;
    };

    const Bitmap& bitmap_;
    RowDecoder decoder_;
    const std::vector<TColor>& colours_;
    int tolerance_;
    std::size_t words_;
    std::vector<std::uint32_t> keys_;
    std::vector<std::uint64_t> outside_;
    std::vector<std::vector<std::uint64_t>> outsideRows_;
    std::vector<Slot> slots_;
};

// 64 bits of padded row bits starting at pixel 64 j + dx, |dx| < 64.
inline std::uint64_t bitsAt(const std::uint64_t* padded, std::size_t j, std::int32_t dx)
{
    const std::int64_t start = static_cast<std::int64_t>(64 * j) + 64 + dx;
    const auto k = static_cast<std::size_t>(start >> 6);
    const auto o = static_cast<unsigned>(start & 63);
    return o == 0 ? padded[k] : (padded[k] >> o) | (padded[k + 1] << (64 - o));
}

} // namespace

TestMatches checkTest(const Bitmap& bitmap, const PointPattern& pattern, TestForm form)
{
    TestMatches matches(bitmap.width(), bitmap.height());
    if (bitmap.empty())
        return matches;
    const TestShape shape = shapeOf(pattern, form);
    RowBits rows(bitmap, shape.colours, form == TestForm::PointOnly ? 0 : pattern.step,
                 form == TestForm::Strict ? pattern.tolerance : 0);
    const std::size_t words = matches.row(0).size();
    // The bits of the points inside the picture, for the last word of a row.
    const auto used = static_cast<unsigned>(bitmap.width() % 64);
    const std::uint64_t lastWord = used == 0 ? ~std::uint64_t{0} : (std::uint64_t{1} << used) - 1;
    std::vector<std::uint64_t> group(words);
    for (std::int32_t y = 0; y < bitmap.height(); ++y) {
        std::span<std::uint64_t> out = matches.row(y);
        for (const std::vector<Term>& terms : shape.groups) {
            std::fill(group.begin(), group.end(), ~std::uint64_t{0});
            group.back() = lastWord;
            std::uint64_t any = 1;
            for (const Term& t : terms) {
                const std::uint64_t* b = rows.bits(y + t.dy, t.colour);
                any = 0;
                for (std::size_t j = 0; j < words; ++j) {
                    group[j] &= bitsAt(b, j, t.dx);
                    any |= group[j];
                }
                if (any == 0)
                    break;
            }
            if (any != 0)
                for (std::size_t j = 0; j < words; ++j)
                    out[j] |= group[j];
        }
    }
    matches.recount();
    return matches;
}

std::optional<int> smallestUniqueStep(const Bitmap& bitmap, Point point, TColor centre, int tolerance)
{
    for (int step = kSmallestStep; step <= kLargestStep; ++step) {
        PointPattern pattern = readPattern(bitmap, point, centre, step);
        pattern.tolerance = tolerance;
        const TestMatches m = checkTest(bitmap, pattern, TestForm::Strict);
        if (m.count() == 1 && m.passes(point))
            return step;
    }
    return std::nullopt;
}

} // namespace hexopal
