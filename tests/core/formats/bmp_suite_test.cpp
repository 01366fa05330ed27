// The public BMP test suite: files nobody on this project wrote, with reference
// pictures of how each should look.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "base/messages.h"
#include "formats/bmp_codec.h"
#include "support/bmp_test_files.h"

using namespace hexopal;
using namespace hexopal::test;

namespace {

// reference.tsv: the BMP, its reference picture, then acceptable alternatives.
std::map<std::string, std::vector<std::string>> readReferenceTable()
{
    std::map<std::string, std::vector<std::string>> table;
    std::ifstream in(bmpSuiteDir() / "reference.tsv");
    std::string line;
    std::getline(in, line); // column names
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string bmp, reference, alternatives;
        std::getline(fields, bmp, '\t');
        std::getline(fields, reference, '\t');
        std::getline(fields, alternatives, '\t');
        std::vector<std::string> pngs;
        if (!reference.empty())
            pngs.push_back(reference);
        std::istringstream more(alternatives);
        for (std::string name; more >> name;)
            pngs.push_back(name);
        table[bmp] = pngs;
    }
    return table;
}

// "" when the bitmap has the picture's size and every pixel its colour, each channel
// within tolerance; otherwise the first difference. Alpha is not compared (the
// program's colours have none), and fully transparent reference pixels are
// skipped: their colour is undefined.
std::string differenceFrom(const Bitmap& bitmap, const std::string& png, int tolerance = 0)
{
    const QImage reference(QString::fromStdString((bmpSuiteDir() / "references" / png).string()));
    if (reference.isNull())
        return png + " can't be read";
    if (reference.width() != bitmap.width() || reference.height() != bitmap.height())
        return png + " has another size";
    for (int y = 0; y < reference.height(); ++y)
        for (int x = 0; x < reference.width(); ++x) {
            const QRgb want = reference.pixel(x, y);
            if (qAlpha(want) == 0)
                continue;
            const TColor got = bitmap.pixel(x, y);
            if (std::abs(redOf(got) - qRed(want)) > tolerance || std::abs(greenOf(got) - qGreen(want)) > tolerance
                || std::abs(blueOf(got) - qBlue(want)) > tolerance) {
                std::ostringstream s;
                s << png << " differs at (" << x << ", " << y << "): got " << std::hex << got << ", want "
                  << makeTColor(static_cast<std::uint8_t>(qRed(want)), static_cast<std::uint8_t>(qGreen(want)),
                                static_cast<std::uint8_t>(qBlue(want)));
                return s.str();
            }
        }
    return "";
}

// "" when the bitmap matches one of the pictures.
std::string differenceFromAny(const Bitmap& bitmap, const std::vector<std::string>& pngs)
{
    std::string differences = pngs.empty() ? "no reference picture" : "";
    for (const std::string& png : pngs) {
        const std::string d = differenceFrom(bitmap, png);
        if (d.empty())
            return "";
        differences += d + "; ";
    }
    return differences;
}

std::vector<std::string> bmpFilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(bmpSuiteDir() / folder))
        if (entry.path().extension() == ".bmp")
            names.push_back(folder + "/" + entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The bits per pixel and compression written in a file's information header.
bool coreHeader(const std::vector<std::uint8_t>& file) { return file[14] == 12; }
int headerBits(const std::vector<std::uint8_t>& file)
{
    const std::size_t at = coreHeader(file) ? 24 : 28;
    return file[at] | (file[at + 1] << 8);
}
bool headerRunLength(const std::vector<std::uint8_t>& file)
{
    return !coreHeader(file) && (file[30] == 1 || file[30] == 2);
}

class BmpSuite : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(bmpSuiteDir() / "reference.tsv"))
            GTEST_SKIP() << "the BMP test suite is not in " << bmpSuiteDir();
    }
};

enum class Expect { Matches, MatchesWithinOne, Decodes, Fails };

// What the program makes of every questionable, bad and foreign file. A reference
// named here overrides reference.tsv: where the format leaves pixels undefined, the
// program's choice (black) must be the listed alternative.
struct SuiteCase {
    const char* file;
    Expect expect;
    const char* detail; // the reference picture, or the message of a failure
};

const SuiteCase kSuiteCases[] = {
    {"q/pal1huffmsb.bmp", Expect::Fails, kBitmapNotValid}, // OS/2 Huffman
    {"q/pal1p1.bmp", Expect::Matches, nullptr},
    {"q/pal2.bmp", Expect::Fails, kBitmapNotValid}, // 2 bits per pixel
    {"q/pal2color.bmp", Expect::Fails, kBitmapNotValid},
    {"q/pal4rlecut.bmp", Expect::Matches, "pal4rlecut-b.png"},
    {"q/pal4rletrns.bmp", Expect::Matches, "pal4rletrns-b.png"},
    {"q/pal8offs.bmp", Expect::Matches, nullptr},
    {"q/pal8os2-hs.bmp", Expect::Matches, nullptr},
    {"q/pal8os2-sz.bmp", Expect::Matches, nullptr},
    {"q/pal8os2sp.bmp", Expect::Matches, nullptr},
    {"q/pal8os2v2-16.bmp", Expect::Matches, nullptr},
    {"q/pal8os2v2-40sz.bmp", Expect::Matches, nullptr},
    {"q/pal8os2v2-sz.bmp", Expect::Matches, nullptr},
    {"q/pal8os2v2.bmp", Expect::Matches, nullptr},
    {"q/pal8oversizepal.bmp", Expect::Matches, nullptr},
    {"q/pal8rlecut.bmp", Expect::Matches, "pal8rlecut-b.png"},
    {"q/pal8rletrns.bmp", Expect::Matches, "pal8rletrns-b.png"},
    {"q/rgb16-231.bmp", Expect::Matches, nullptr},
    {"q/rgb16-3103.bmp", Expect::Matches, nullptr},
    {"q/rgb16faketrns.bmp", Expect::Matches, nullptr},
    {"q/rgb24jpeg.bmp", Expect::Fails, kBitmapNotValid},
    {"q/rgb24largepal.bmp", Expect::Matches, nullptr},
    {"q/rgb24lprof.bmp", Expect::Matches, nullptr},
    {"q/rgb24png.bmp", Expect::Fails, kBitmapNotValid},
    {"q/rgb24prof.bmp", Expect::Matches, nullptr},
    {"q/rgb24prof2.bmp", Expect::Decodes, nullptr}, // its colour profile is not applied
    {"q/rgb24rle24.bmp", Expect::Fails, kBitmapNotValid}, // OS/2 24-bit RLE
    // An 11-bit channel can't say which of two 8-bit values its source had.
    {"q/rgb32-111110.bmp", Expect::MatchesWithinOne, nullptr},
    {"q/rgb32-7187.bmp", Expect::Matches, nullptr},
    {"q/rgb32-xbgr.bmp", Expect::Matches, nullptr},
    {"q/rgb32fakealpha.bmp", Expect::Matches, nullptr},
    {"q/rgb32h52.bmp", Expect::Matches, nullptr},
    {"q/rgba16-1924.bmp", Expect::Matches, nullptr},
    {"q/rgba16-4444.bmp", Expect::Matches, nullptr},
    {"q/rgba16-5551.bmp", Expect::Matches, nullptr},
    {"q/rgba32-1.bmp", Expect::Matches, nullptr},
    {"q/rgba32-1010102.bmp", Expect::Matches, nullptr},
    {"q/rgba32-2.bmp", Expect::Matches, nullptr},
    {"q/rgba32-61754.bmp", Expect::Matches, nullptr},
    {"q/rgba32-81284.bmp", Expect::Matches, nullptr},
    {"q/rgba32abf.bmp", Expect::Matches, nullptr},
    {"q/rgba32h56.bmp", Expect::Matches, nullptr},
    {"q/rgba64.bmp", Expect::Fails, kBitmapNotValid},
    {"b/badbitcount.bmp", Expect::Fails, kBitmapNotValid},
    // Fields the decoder has no use for may be wrong.
    {"b/badbitssize.bmp", Expect::Matches, "pal1.png"},
    {"b/baddens1.bmp", Expect::Matches, "pal1.png"},
    {"b/baddens2.bmp", Expect::Matches, "pal1.png"},
    {"b/badfilesize.bmp", Expect::Matches, "pal1.png"},
    {"b/badheadersize.bmp", Expect::Fails, kBitmapNotValid},
    // The colour table ends where the pixel data begins.
    {"b/badpalettesize.bmp", Expect::Matches, "pal8.png"},
    {"b/badplanes.bmp", Expect::Fails, kBitmapNotValid},
    {"b/badrle.bmp", Expect::Decodes, nullptr},
    {"b/badrle4.bmp", Expect::Decodes, nullptr},
    {"b/badrle4bis.bmp", Expect::Decodes, nullptr},
    {"b/badrle4ter.bmp", Expect::Decodes, nullptr},
    {"b/badrlebis.bmp", Expect::Decodes, nullptr},
    {"b/badrleter.bmp", Expect::Decodes, nullptr},
    {"b/badwidth.bmp", Expect::Fails, kBitmapNotValid},
    {"b/pal8badindex.bmp", Expect::Decodes, nullptr},
    {"b/reallybig.bmp", Expect::Fails, kOutOfMemory},
    {"b/rgb16-880.bmp", Expect::Matches, nullptr},
    {"b/rletopdown.bmp", Expect::Fails, kBitmapNotValid},
    {"b/shortfile.bmp", Expect::Decodes, nullptr},
    {"x/ba-bm.bmp", Expect::Fails, kBitmapNotValid},
};

} // namespace

TEST_F(BmpSuite, EveryGoodFileMatchesItsReferencePixelForPixel)
{
    const auto references = readReferenceTable();
    for (const std::string& name : bmpFilesIn("g")) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> file = readFileBytes(bmpSuiteDir() / name);
        const Result<Bitmap> decoded = decodeBmp(file);
        ASSERT_TRUE(decoded.ok()) << decoded.error().message;
        const auto row = references.find(name);
        ASSERT_NE(row, references.end()) << "not in reference.tsv";
        EXPECT_EQ(differenceFromAny(*decoded, row->second), "");
        // Uncompressed files keep their pixel format; run-length files are expanded.
        const int expectedBits = headerRunLength(file) ? bitsPerPixel(kScreenFormat) : headerBits(file);
        EXPECT_EQ(bitsPerPixel(decoded->format()), expectedBits);
    }
}

TEST_F(BmpSuite, EveryOtherFileDecodesOrFailsWithAProgramMessage)
{
    auto references = readReferenceTable();
    std::vector<std::string> listed;
    for (const SuiteCase& c : kSuiteCases) {
        SCOPED_TRACE(c.file);
        listed.push_back(c.file);
        const Result<Bitmap> decoded = decodeBmp(readFileBytes(bmpSuiteDir() / c.file));
        if (c.expect == Expect::Fails) {
            ASSERT_FALSE(decoded.ok());
            EXPECT_EQ(decoded.error().message, c.detail);
            continue;
        }
        ASSERT_TRUE(decoded.ok()) << decoded.error().message;
        EXPECT_EQ(decoded->width(), 127);
        EXPECT_EQ(decoded->height(), 64);
        const std::vector<std::string> pngs = c.detail ? std::vector<std::string>{c.detail} : references[c.file];
        if (c.expect == Expect::Matches) {
            EXPECT_EQ(differenceFromAny(*decoded, pngs), "");
        } else if (c.expect == Expect::MatchesWithinOne) {
            EXPECT_EQ(differenceFrom(*decoded, pngs.at(0), 1), "");
        }
    }
    // Every file of the suite has its expectation here.
    for (const char* folder : {"q", "b", "x"})
        for (const std::string& name : bmpFilesIn(folder))
            EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << name << " has no case";
}

TEST_F(BmpSuite, ShortFileKeepsItsPixelsAndZeroesTheRest)
{
    // 273 of 1086 bytes: the 1-bit rows that are there decode, the others are index 0.
    const Result<Bitmap> cut = decodeBmp(readFileBytes(bmpSuiteDir() / "b/shortfile.bmp"));
    const Result<Bitmap> whole = decodeBmp(readFileBytes(bmpSuiteDir() / "g/pal1.bmp"));
    ASSERT_TRUE(cut.ok());
    ASSERT_TRUE(whole.ok());
    const std::size_t present = 273 - 62;
    const std::size_t stride = cut->stride();
    for (std::int32_t i = 0; i < 64; ++i) {
        const std::int32_t y = 63 - i; // bottom row first
        const std::size_t start = static_cast<std::size_t>(i) * stride;
        for (std::size_t k = 0; k < stride; ++k) {
            const std::uint8_t expected = start + k < present ? whole->row(y)[k] : 0;
            ASSERT_EQ(cut->row(y)[k], expected) << "row " << y << " byte " << k;
        }
    }
}

TEST_F(BmpSuite, EveryGoodFileSavesAndReadsBackUnchanged)
{
    for (const std::string& name : bmpFilesIn("g")) {
        SCOPED_TRACE(name);
        const Result<Bitmap> decoded = decodeBmp(readFileBytes(bmpSuiteDir() / name));
        ASSERT_TRUE(decoded.ok());
        const Result<Bitmap> back = decodeBmp(encodeBmp(*decoded));
        ASSERT_TRUE(back.ok()) << back.error().message;
        EXPECT_EQ(back->format(), decoded->format());
        EXPECT_EQ(back->palette(), decoded->palette());
        EXPECT_EQ(back->masks(), decoded->masks());
        EXPECT_TRUE(std::ranges::equal(back->bytes(), decoded->bytes()));
    }
}
