// BMP decoding from bytes built field by field, then loadBitmap on real files:
// which code comes back and exactly which target pixels change.
#include "display/bitmap_loader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "display/pages.h"
#include "display/screen.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Row = std::vector<std::uint8_t>;

// One BMP file's fields; a malformed case changes one of them.
struct BmpFields {
    std::uint16_t magic = 'B' | 'M' << 8;
    std::uint32_t infoSize = 40;
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t bits = 24;
    std::uint32_t compression = 0;
    // Written little-endian: blue, green, red, then the top byte as the reserved byte.
    std::vector<std::uint32_t> table;
    std::optional<std::uint32_t> pixelOffset;  // default: right after the table
    std::vector<Row> rows;                     // file order, bottom row first, unpadded
};

void put16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(Bytes& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

Bytes buildBmp(const BmpFields& f) {
    const auto offset = f.pixelOffset.value_or(54 + 4 * static_cast<std::uint32_t>(f.table.size()));
    Bytes out;
    put16(out, f.magic);
    put32(out, 0);  // file size: not read
    put32(out, 0);  // reserved
    put32(out, offset);
    put32(out, f.infoSize);
    put32(out, static_cast<std::uint32_t>(f.width));
    put32(out, static_cast<std::uint32_t>(f.height));
    put16(out, 1);  // planes
    put16(out, f.bits);
    put32(out, f.compression);
    for (int i = 0; i < 5; ++i) {
        put32(out, 0);  // image size, resolution, colours used and important
    }
    for (const std::uint32_t entry : f.table) {
        put32(out, entry);
    }
    for (Row row : f.rows) {
        row.resize((row.size() + 3) / 4 * 4, 0);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

Bytes truncated(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

// 3 x 3 at 24 bits: rows of 9 bytes padded to 12; every pixel distinct.
BmpFields picture3x3() {
    BmpFields f;
    f.width = 3;
    f.height = 3;
    f.rows = {{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09},  // bottom
              {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19},
              {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29}};  // top
    return f;
}
const std::vector<Pixel> picture3x3Pixels = {
    0x232221, 0x262524, 0x292827,  // top
    0x131211, 0x161514, 0x191817,  //
    0x030201, 0x060504, 0x090807,  // bottom
};

// 3 x 2 at 8 bits with a six-entry table.
BmpFields indexed3x2() {
    BmpFields f;
    f.width = 3;
    f.height = 2;
    f.bits = 8;
    f.table = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 0x302010};
    f.rows = {{5, 4, 3}, {2, 1, 0}};
    return f;
}

std::vector<Pixel> imagePixels(const Image& image) {
    std::vector<Pixel> out;
    for (int y = 0; y < image.height(); ++y) {
        out.insert(out.end(), image.row(y), image.row(y) + image.width());
    }
    return out;
}

// ---- Decoding each depth -------------------------------------------------------------

struct DepthCase {
    const char* name;
    BmpFields fields;
    std::vector<Pixel> topRowFirst;
};

void PrintTo(const DepthCase& c, std::ostream* out) {
    *out << c.name;
}

class DecodeDepth : public testing::TestWithParam<DepthCase> {};

TEST_P(DecodeDepth, GivesEveryPixelBottomRowFromTheFileFirst) {
    const DepthCase& c = GetParam();
    const DecodedBitmap bitmap = decodeBitmap(buildBmp(c.fields));
    EXPECT_EQ(bitmap.fault, BitmapFault::None);
    EXPECT_EQ(bitmap.width, c.fields.width);
    EXPECT_EQ(bitmap.height, c.fields.height);
    EXPECT_EQ(bitmap.rowsDecoded, c.fields.height);
    EXPECT_EQ(bitmap.pixels, c.topRowFirst);
}

constexpr Pixel A = 0x112233;
constexpr Pixel B = 0xAABBCC;

BmpFields withDepth(int width, std::uint16_t bits, std::vector<std::uint32_t> table,
                    std::vector<Row> rows) {
    BmpFields f;
    f.width = width;
    f.height = static_cast<std::int32_t>(rows.size());
    f.bits = bits;
    f.table = std::move(table);
    f.rows = std::move(rows);
    return f;
}

INSTANTIATE_TEST_SUITE_P(
    Bitmap, DecodeDepth,
    testing::Values(
        // 11 pixels: the second byte's low bits and the row's padding are set, and ignored.
        DepthCase{"OneBitOddWidth",
                  withDepth(11, 1, {A, B}, {{0b10110011, 0b10111111}, {0b01001100, 0b01011111}}),
                  {A, B, A, A, B, B, A, A, A, B, A,  //
                   B, A, B, B, A, A, B, B, B, A, B}},
        DepthCase{"FourBitOddWidth",
                  withDepth(3, 4, {0x10, 0x20, 0x30, 0x40}, {{0x31, 0x2F}, {0x02, 0x1F}}),
                  {0x10, 0x30, 0x20, 0x40, 0x20, 0x30}},
        // Index 5 is blue 0x10, green 0x20, red 0x30; the reserved byte of entry 1 is dropped.
        DepthCase{"EightBitTable",
                  withDepth(3, 8, {0x000000, 0x7F000040, 0x00FF00, 0x000000, 0x000000, 0x302010},
                            {{5, 5, 0}, {1, 5, 2}}),
                  {0x000040, 0x302010, 0x00FF00, 0x302010, 0x302010, 0x000000}},
        // Bytes blue 0x00, green 0x7F, red 0xFF make 0xFF7F00.
        DepthCase{"TwentyFourBitPadded",
                  withDepth(3, 24, {},
                            {{0x00, 0x7F, 0xFF, 0x01, 0x02, 0x03, 0xFF, 0xFF, 0xFF},
                             {0x10, 0x20, 0x30, 0x00, 0x00, 0x00, 0xFE, 0x00, 0xFF}}),
                  {0x302010, 0x000000, 0xFF00FE, 0xFF7F00, 0x030201, 0xFFFFFF}},
        DepthCase{"ThirtyTwoBitKeepsFourthByte",
                  withDepth(1, 32, {}, {{0x10, 0x20, 0x30, 0x80}, {0x01, 0x02, 0x03, 0x00}}),
                  {0x00030201, 0x80302010}},
        // A gap before the rows that is no whole table entry: the rows start at the offset.
        DepthCase{"RowsStartAtTheOffset",
                  [] {
                      BmpFields f = withDepth(1, 8, {0x0A0B0C}, {{0}});
                      f.pixelOffset = 54 + 6;
                      f.rows = {{0xEE, 0xEE, 0}};
                      return f;
                  }(),
                  {0x0A0B0C}}),
    [](const testing::TestParamInfo<DepthCase>& info) { return std::string(info.param.name); });

// ---- Rejected and hostile files ------------------------------------------------------

struct FaultCase {
    const char* name;
    std::function<Bytes()> bytes;
    BitmapFault fault;
    int code;
    int rowsDecoded = 0;
};

BmpFields with(BmpFields f, const std::function<void(BmpFields&)>& change) {
    change(f);
    return f;
}

Bytes changed(const std::function<void(BmpFields&)>& change) {
    return buildBmp(with(indexed3x2(), change));
}

TEST(DecodeBitmap, NamesTheFaultOfEachRejectedFile) {
    using F = BmpFields;
    const Bytes valid = buildBmp(indexed3x2());
    const FaultCase cases[] = {
        {"Empty", [] { return Bytes{}; }, BitmapFault::TooShortForHeaders, 3},
        {"CutInFileHeader", [&] { return truncated(valid, 10); }, BitmapFault::TooShortForHeaders,
         3},
        {"CutInInfoHeader", [&] { return truncated(valid, 53); }, BitmapFault::TooShortForHeaders,
         3},
        {"NotBM", [] { return changed([](F& f) { f.magic = 'B' | 'A' << 8; }); },
         BitmapFault::BadMagic, 3},
        {"InfoHeader12", [] { return changed([](F& f) { f.infoSize = 12; }); },
         BitmapFault::BadInfoHeaderSize, 3},
        {"InfoHeader108", [] { return changed([](F& f) { f.infoSize = 108; }); },
         BitmapFault::BadInfoHeaderSize, 3},
        {"InfoHeader124", [] { return changed([](F& f) { f.infoSize = 124; }); },
         BitmapFault::BadInfoHeaderSize, 3},
        {"Bits15", [] { return changed([](F& f) { f.bits = 15; }); }, BitmapFault::UnsupportedDepth,
         1},
        {"Bits16", [] { return changed([](F& f) { f.bits = 16; }); }, BitmapFault::UnsupportedDepth,
         1},
        // Sixteen-bit files usually carry bit fields: the depth is still what rejects them.
        {"Bits16WithBitFields",
         [] {
             return changed([](F& f) {
                 f.bits = 16;
                 f.compression = 3;
             });
         },
         BitmapFault::UnsupportedDepth, 1},
        {"Bits0", [] { return changed([](F& f) { f.bits = 0; }); }, BitmapFault::BadDepth, 3},
        {"Bits2", [] { return changed([](F& f) { f.bits = 2; }); }, BitmapFault::BadDepth, 3},
        {"Bits64", [] { return changed([](F& f) { f.bits = 64; }); }, BitmapFault::BadDepth, 3},
        {"RunLength8", [] { return changed([](F& f) { f.compression = 1; }); },
         BitmapFault::Compressed, 3},
        {"RunLength4", [] { return changed([](F& f) { f.compression = 2; }); },
         BitmapFault::Compressed, 3},
        {"BitFields", [] { return changed([](F& f) { f.compression = 3; }); },
         BitmapFault::Compressed, 3},
        {"ZeroWidth", [] { return changed([](F& f) { f.width = 0; }); }, BitmapFault::BadDimensions,
         3},
        {"ZeroHeight", [] { return changed([](F& f) { f.height = 0; }); },
         BitmapFault::BadDimensions, 3},
        {"NegativeWidth", [] { return changed([](F& f) { f.width = -3; }); },
         BitmapFault::BadDimensions, 3},
        {"TopDown", [] { return changed([](F& f) { f.height = -2; }); }, BitmapFault::BadDimensions,
         3},
        {"OffsetInsideHeaders", [] { return changed([](F& f) { f.pixelOffset = 50; }); },
         BitmapFault::BadPixelOffset, 3},
        {"OffsetPastEnd",
         [&] {
             return changed(
                 [&](F& f) { f.pixelOffset = static_cast<std::uint32_t>(valid.size() + 1); });
         },
         BitmapFault::BadPixelOffset, 3},
        {"CutInTable", [&] { return truncated(valid, 54 + 9); }, BitmapFault::BadPixelOffset, 3},
        {"Table257Entries", [] { return changed([](F& f) { f.table.resize(257, 0x302010); }); },
         BitmapFault::ColourTableTooLarge, 3},
        {"IndexBeyondTable", [] { return changed([](F& f) { f.table.resize(5); }); },
         BitmapFault::IndexBeyondTable, 3},
        {"OneBitIndexBeyondTable", [] { return buildBmp(withDepth(8, 1, {A}, {{0b00000001}})); },
         BitmapFault::IndexBeyondTable, 3},
        // Huge sizes with few bytes behind them: only the rows present are decoded,
        // and nothing is allocated for the rest.
        {"HugeWidth", [] { return changed([](F& f) { f.width = 0x7FFFFFFF; }); },
         BitmapFault::TruncatedRows, 3, 0},
        {"HugeHeight", [] { return changed([](F& f) { f.height = 0x7FFFFFFF; }); },
         BitmapFault::TruncatedRows, 3, 2},
        // 65536 x 65537 pixels is 2^32 + 65536: wraps to 65536 in 32 bits.
        {"AreaBeyond32Bits",
         [] {
             BmpFields f = withDepth(65536, 8, {0x302010}, {Row(65536, 0)});
             f.height = 65537;
             return buildBmp(f);
         },
         BitmapFault::TruncatedRows, 3, 1},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedBitmap bitmap = decodeBitmap(c.bytes());
        EXPECT_EQ(bitmap.fault, c.fault);
        EXPECT_EQ(bitmapResultCode(bitmap.fault), c.code);
        EXPECT_EQ(bitmap.rowsDecoded, c.rowsDecoded);
        EXPECT_EQ(bitmap.pixels.size(),
                  static_cast<std::size_t>(c.rowsDecoded) * static_cast<std::size_t>(bitmap.width));
    }
}

TEST(DecodeBitmap, KeepsTheCompleteRowsBeforeTheEnd) {
    const Bytes full = buildBmp(picture3x3());  // rows of 9 pixel bytes and 3 padding
    struct Cut {
        std::size_t pixelBytes;
        int rows;
        BitmapFault fault;
    };
    const Cut cuts[] = {
        {0, 0, BitmapFault::TruncatedRows},
        {8, 0, BitmapFault::TruncatedRows},
        {9, 1, BitmapFault::TruncatedRows},
        {20, 1, BitmapFault::TruncatedRows},
        {21, 2, BitmapFault::TruncatedRows},
        {32, 2, BitmapFault::TruncatedRows},
        // Only the last row's padding is missing: every pixel is there.
        {33, 3, BitmapFault::None},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.pixelBytes);
        const DecodedBitmap bitmap = decodeBitmap(truncated(full, 54 + cut.pixelBytes));
        EXPECT_EQ(bitmap.fault, cut.fault);
        EXPECT_EQ(bitmap.rowsDecoded, cut.rows);
        EXPECT_EQ(bitmap.firstDecodedRow(), 3 - cut.rows);
        const std::vector<Pixel> bottomRows(picture3x3Pixels.end() - 3 * cut.rows,
                                            picture3x3Pixels.end());
        EXPECT_EQ(bitmap.pixels, bottomRows);
    }
}

// ---- loadBitmap on files -------------------------------------------------------------

class LoadBitmap : public testing::Test {
protected:
    std::string write(const std::string& name, const Bytes& bytes) {
        const std::string path = dir_ + "/" + name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string dir_ = [] {
        const std::string dir = testing::TempDir() + "bitmap_loader_test_" +
                                testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(dir);
        return dir;
    }();
};

constexpr Pixel M = MaskColour;

TEST_F(LoadBitmap, GivesTheCodeAndLeavesTheImageAsEachOutcomeSays) {
    const Bytes full = buildBmp(picture3x3());
    const std::vector<Pixel> unchanged(9, M);
    struct Case {
        const char* name;
        std::optional<Bytes> file;  // none: the file does not exist
        int code;
        std::vector<Pixel> image;
        std::uintmax_t growFileTo = 0;  // zeros after the picture
    };
    const Case cases[] = {
        {"Loaded", full, 0, picture3x3Pixels},
        {"Missing", std::nullopt, 2, unchanged},
        {"SixteenBits", buildBmp(with(picture3x3(), [](BmpFields& f) { f.bits = 16; })), 1,
         unchanged},
        {"NotBM", buildBmp(with(picture3x3(), [](BmpFields& f) { f.magic = 0; })), 3, unchanged},
        {"CutInHeaders", truncated(full, 40), 3, unchanged},
        {"IndexBeyondTable", changed([](BmpFields& f) { f.table.resize(5); }), 3, unchanged},
        // Complete as far as the decoder goes, but beyond what is read at all.
        {"TooLargeToRead", full, 3, unchanged, (std::uintmax_t{64} << 20) + 1},
        // The two rows before the end are the picture's bottom rows.
        {"CutInRows",
         truncated(full, 54 + 30),
         3,
         {M, M, M,                       //
          0x131211, 0x161514, 0x191817,  //
          0x030201, 0x060504, 0x090807}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.file ? write(c.name, *c.file) : dir_ + "/absent.bmp";
        if (c.growFileTo > 0) {
            std::filesystem::resize_file(path, c.growFileTo);
        }
        Image* image = createImage(3, 3);
        EXPECT_EQ(loadBitmap(path, image), c.code);
        EXPECT_EQ(image->width(), 3);
        EXPECT_EQ(image->height(), 3);
        EXPECT_EQ(imagePixels(*image), c.image);
        destroyImage(image);
    }
}

TEST_F(LoadBitmap, CannotReadADirectoryOrIntoNoImage) {
    Image* image = createImage(2, 2);
    EXPECT_EQ(loadBitmap(dir_, image), BitmapCannotOpen);
// Neither node's file system, under the web build, nor Windows has named pipes.
#if !defined(__EMSCRIPTEN__) && !defined(_WIN32)
    // A named pipe without a writer: refused at once rather than waited on.
    const std::string pipe = dir_ + "/pipe.bmp";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(loadBitmap(pipe, image), BitmapCannotOpen);
#endif
    EXPECT_EQ(imagePixels(*image), std::vector<Pixel>(4, M));
    destroyImage(image);
    EXPECT_EQ(loadBitmap(write("p.bmp", buildBmp(picture3x3())), nullptr), BitmapCannotOpen);
}

// The Image keeps its size: the picture's top-left part that fits is written, and
// nothing of the Image outside the picture changes.
TEST_F(LoadBitmap, FitsAPictureOfAnotherSizeIntoTheImageFromTheTopLeft) {
    const std::string path = write("p.bmp", buildBmp(picture3x3()));
    const std::string cut = write("cut.bmp", truncated(buildBmp(picture3x3()), 54 + 9));
    struct Case {
        const char* name;
        const std::string& path;
        int width;
        int height;
        std::vector<Pixel> image;
    };
    const Case cases[] = {
        {"Larger", path, 2, 2, {0x232221, 0x262524, 0x131211, 0x161514}},
        {"Smaller",
         path,
         4,
         4,
         {0x232221, 0x262524, 0x292827, M,  //
          0x131211, 0x161514, 0x191817, M,  //
          0x030201, 0x060504, 0x090807, M,  //
          M, M, M, M}},
        // A row must not spill into the next one.
        {"Narrower",
         path,
         2,
         4,
         {0x232221, 0x262524, 0x131211, 0x161514, 0x030201, 0x060504, M, M}},
        {"Wider",
         path,
         4,
         2,
         {0x232221, 0x262524, 0x292827, M,  //
          0x131211, 0x161514, 0x191817, M}},
        // Its only decoded row is picture row 2, below the Image.
        {"CutAndLarger", cut, 2, 2, {M, M, M, M}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image* image = createImage(c.width, c.height);
        loadBitmap(c.path, image);
        EXPECT_EQ(image->width(), c.width);
        EXPECT_EQ(image->height(), c.height);
        EXPECT_EQ(imagePixels(*image), c.image);
        destroyImage(image);
    }
}

// ---- loadBitmap onto the work page ---------------------------------------------------

constexpr Pixel Sentinel = 0x5A5A5A;

void fillPage(int page, Pixel colour) {
    const std::lock_guard lock(displayLock);
    Image& image = pageImage(page);
    for (int y = 0; y < PageHeight; ++y) {
        std::fill(image.row(y), image.row(y) + PageWidth, colour);
    }
}

// A picture whose pixel (x, y) tells where it came from.
Bytes positionPicture(int width, int height) {
    BmpFields f;
    f.width = width;
    f.height = height;
    for (int y = height - 1; y >= 0; --y) {
        Row row;
        for (int x = 0; x < width; ++x) {
            row.insert(row.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                   static_cast<std::uint8_t>(x >> 8 | (y >> 8) << 4)});
        }
        f.rows.push_back(row);
    }
    return buildBmp(f);
}

Pixel positionPixel(int x, int y) {
    return static_cast<Pixel>((x >> 8 | (y >> 8) << 4) << 16 | (y & 0xFF) << 8 | (x & 0xFF));
}

// Counts the page pixels that differ from what the picture of width x height at
// (0, 0) over the sentinel should give; EXPECT messages name the first few.
int pageMismatches(int page, int width, int height) {
    const Image& image = pageImage(page);
    int mismatches = 0;
    for (int y = 0; y < PageHeight; ++y) {
        for (int x = 0; x < PageWidth; ++x) {
            const Pixel expected = x < width && y < height ? positionPixel(x, y) : Sentinel;
            if (image.at(x, y) != expected && ++mismatches <= 3) {
                ADD_FAILURE() << "page " << page << " (" << x << ", " << y << ")";
            }
        }
    }
    return mismatches;
}

TEST_F(LoadBitmap, PutsThePictureAtTheWorkPageTopLeftAndChangesNothingElse) {
    selectPages(0, 0);
    fillPage(0, Sentinel);
    takeShownPageChanges();

    EXPECT_EQ(loadBitmap(write("p.bmp", positionPicture(100, 50)), onWorkPage), BitmapLoaded);

    EXPECT_EQ(pageMismatches(0, 100, 50), 0);
    const RowBand changes = takeShownPageChanges();
    EXPECT_EQ(changes.first, 0);
    EXPECT_EQ(changes.last, 49);
}

TEST_F(LoadBitmap, DropsWhatLiesBeyondTheWorkPage) {
    fillPage(0, Sentinel);
    fillPage(1, Sentinel);
    selectPages(1, 0);
    const int code =
        loadBitmap(write("p.bmp", positionPicture(PageWidth + 3, PageHeight + 2)), onWorkPage);
    selectPages(0, 0);

    EXPECT_EQ(code, BitmapLoaded);
    EXPECT_EQ(pageMismatches(1, PageWidth, PageHeight), 0);
    EXPECT_EQ(pageMismatches(0, 0, 0), 0);
}

TEST_F(LoadBitmap, LeavesTheWorkPageAsItWasOnFailureAndKeepsRowsBeforeTheEnd) {
    selectPages(0, 0);
    fillPage(0, Sentinel);
    EXPECT_EQ(loadBitmap(dir_ + "/absent.bmp", onWorkPage), BitmapCannotOpen);
    const Bytes full = positionPicture(5, 4);  // rows of 15 bytes padded to 16
    EXPECT_EQ(loadBitmap(write("bad.bmp", truncated(full, 20)), onWorkPage), BitmapMalformed);
    EXPECT_EQ(pageMismatches(0, 0, 0), 0);

    // Two rows present: they are the picture's rows 2 and 3.
    EXPECT_EQ(loadBitmap(write("cut.bmp", truncated(full, 54 + 16 + 15)), onWorkPage),
              BitmapMalformed);
    const Image& page = pageImage(0);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ")");
            EXPECT_EQ(page.at(x, y), x < 5 && y >= 2 && y < 4 ? positionPixel(x, y) : Sentinel);
        }
    }
}

}  // namespace
