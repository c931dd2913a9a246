// BMP reading in two steps: decodeBitmap turns the bytes into pixels or a fault
// without touching anything else, and putBitmap copies what was decoded into an
// Image or onto the work page. loadBitmap only reads the file in between, so the
// tests and the fuzzer drive the same path as the program does.
#include "display/bitmap_loader.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <utility>

#include <malloc.h>

#include "display/screen.h"

namespace {

constexpr std::size_t FileHeaderBytes = 14;
constexpr std::uint32_t InfoHeaderBytes = 40;
constexpr std::uint32_t HeadersBytes = FileHeaderBytes + InfoHeaderBytes;
constexpr std::uint32_t TableEntryBytes = 4;
constexpr std::uint32_t MaxTableEntries = 256;
constexpr std::uint32_t Uncompressed = 0;

// Ten times the largest picture the program could show (640 x 480 at 32 bits
// is 1.2 MB); reading anything bigger whole would only cost memory.
constexpr std::size_t MaxFileBytes = std::size_t{64} << 20;

// Every read of the file's bytes goes through here, so no read can pass the end.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    [[nodiscard]] bool has(std::size_t n) const { return bytes_.size() - position_ >= n; }

    std::uint16_t u16le() {
        assert(has(2));
        const std::uint8_t* p = bytes_.data() + position_;
        position_ += 2;
        return static_cast<std::uint16_t>(p[0] | p[1] << 8);
    }

    std::uint32_t u32le() {
        assert(has(4));
        const std::uint8_t* p = bytes_.data() + position_;
        position_ += 4;
        return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
               std::uint32_t{p[3]} << 24;
    }

    void skip(std::size_t n) {
        assert(has(n));
        position_ += n;
    }

    // The next n bytes, which the caller has checked with has(n).
    const std::uint8_t* take(std::size_t n) {
        assert(has(n));
        const std::uint8_t* p = bytes_.data() + position_;
        position_ += n;
        return p;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

struct ColourTable {
    std::array<Pixel, MaxTableEntries> entries{};
    std::uint32_t size = 0;
};

// 1, 4 and 8 bits: indices packed from the most significant end of each byte.
// Bits after the last pixel of a row are padding and are not looked at.
bool decodeIndexedRow(const std::uint8_t* source, int width, int bits, const ColourTable& table,
                      Pixel* out) {
    const int perByte = 8 / bits;
    const unsigned valueMask = (1u << bits) - 1;
    for (int x = 0; x < width; ++x) {
        const int shift = 8 - bits * (x % perByte + 1);
        const unsigned index = (source[x / perByte] >> shift) & valueMask;
        if (index >= table.size) {
            return false;
        }
        out[x] = table.entries[index];
    }
    return true;
}

void decodeBgrRow(const std::uint8_t* source, int width, Pixel* out) {
    for (int x = 0; x < width; ++x, source += 3) {
        out[x] = Pixel{source[0]} | Pixel{source[1]} << 8 | Pixel{source[2]} << 16;
    }
}

void decodeBgraRow(const std::uint8_t* source, int width, Pixel* out) {
    for (int x = 0; x < width; ++x, source += 4) {
        out[x] = Pixel{source[0]} | Pixel{source[1]} << 8 | Pixel{source[2]} << 16 |
                 Pixel{source[3]} << 24;
    }
}

bool holdsRows(const DecodedBitmap& bitmap) {
    return bitmap.fault == BitmapFault::None || bitmap.fault == BitmapFault::TruncatedRows;
}

// Copies the decoded rows into target with the picture's top-left corner at (0, 0),
// clipped to the target; returns the target rows written.
RowBand copyRows(const DecodedBitmap& bitmap, Image& target) {
    const int columns = std::min(bitmap.width, target.width());
    const int firstRow = bitmap.firstDecodedRow();
    const int endRow = std::min(bitmap.height, target.height());
    if (columns <= 0 || firstRow >= endRow) {
        return {};
    }
    const auto width = static_cast<std::size_t>(bitmap.width);
    for (int y = firstRow; y < endRow; ++y) {
        const Pixel* source = bitmap.pixels.data() + static_cast<std::size_t>(y - firstRow) * width;
        std::memcpy(target.row(y), source, static_cast<std::size_t>(columns) * sizeof(Pixel));
    }
    return {firstRow, endRow - 1};
}

// Reads the whole file; BitmapLoaded, or the code for a file we will not decode.
int readFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    // Only a regular file can hold a picture; a directory or a device cannot be read as one.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return BitmapCannotOpen;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        return BitmapCannotOpen;
    }
    // One allocation of the file's own size, checked against the limit before it is made.
    if (size > MaxFileBytes) {
        return BitmapMalformed;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return BitmapCannotOpen;
    }
    bytes.resize(static_cast<std::size_t>(size));
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    if (file.bad()) {
        return BitmapCannotOpen;
    }
    // A file that shrank while it was read keeps what could be read.
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return BitmapLoaded;
}

}  // namespace

DecodedBitmap decodeBitmap(std::span<const std::uint8_t> bytes) {
    DecodedBitmap result;
    auto fail = [&result](BitmapFault fault) {
        result.fault = fault;
        return std::move(result);
    };

    ByteReader reader(bytes);
    if (!reader.has(FileHeaderBytes + 4)) {
        return fail(BitmapFault::TooShortForHeaders);
    }
    const std::uint16_t magic = reader.u16le();
    reader.skip(8);  // skip bfSize, bfReserved1, bfReserved2
    const std::uint32_t pixelOffset = reader.u32le();
    const std::uint32_t infoSize = reader.u32le();
    if (magic != ('B' | 'M' << 8)) {
        return fail(BitmapFault::BadMagic);
    }
    if (infoSize != InfoHeaderBytes) {
        return fail(BitmapFault::BadInfoHeaderSize);
    }
    if (!reader.has(InfoHeaderBytes - 4)) {
        return fail(BitmapFault::TooShortForHeaders);
    }
    const auto width = static_cast<std::int32_t>(reader.u32le());
    const auto height = static_cast<std::int32_t>(reader.u32le());
    reader.skip(2);  // skip biPlanes
    const std::uint16_t bits = reader.u16le();
    const std::uint32_t compression = reader.u32le();
    // skip biSizeImage, biXPelsPerMeter, biYPelsPerMeter, biClrUsed, biClrImportant: the
    // table size comes from the pixel offset alone
    reader.skip(20);
    result.width = width;
    result.height = height;

    // Everything we accept is settled here, before anything is allocated.
    if (bits == 15 || bits == 16) {
        return fail(BitmapFault::UnsupportedDepth);
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
        return fail(BitmapFault::BadDepth);
    }
    if (compression != Uncompressed) {
        return fail(BitmapFault::Compressed);
    }
    // A negative height marks a top-down file, which we do not read.
    if (width < 1 || height < 1) {
        return fail(BitmapFault::BadDimensions);
    }
    if (pixelOffset < HeadersBytes || pixelOffset > bytes.size()) {
        return fail(BitmapFault::BadPixelOffset);
    }
    const std::uint32_t tableEntries = (pixelOffset - HeadersBytes) / TableEntryBytes;
    if (tableEntries > MaxTableEntries) {
        return fail(BitmapFault::ColourTableTooLarge);
    }

    // Row sizes in 64 bits: width * 32 bits does not fit in 32. A row counts as
    // present once its pixel bytes are; the padding after the last row may be missing.
    const std::uint64_t rowBits = std::uint64_t(width) * bits;
    const std::uint64_t rowBytes = (rowBits + 7) / 8;
    const std::uint64_t stride = (rowBits + 31) / 32 * 4;
    const std::uint64_t dataBytes = bytes.size() - pixelOffset;
    const std::uint64_t rowsPresent =
        dataBytes < rowBytes ? 0
                             : std::min<std::uint64_t>(height, 1 + (dataBytes - rowBytes) / stride);
    const int rows = static_cast<int>(rowsPresent);

    ColourTable table;
    table.size = tableEntries;
    for (std::uint32_t i = 0; i < tableEntries; ++i) {
        table.entries[i] = reader.u32le() & RgbBits;  // blue, green, red, reserved
    }
    // The rows start where the offset says, also when the gap before them is not a
    // whole number of table entries.
    reader.skip(pixelOffset - HeadersBytes - tableEntries * TableEntryBytes);

    // Bounded by the bytes present: rows * width <= 8 * dataBytes.
    const auto rowPixels = static_cast<std::size_t>(width);
    result.pixels.resize(static_cast<std::size_t>(rows) * rowPixels);
    for (int fileRow = 0; fileRow < rows; ++fileRow) {
        if (fileRow > 0) {
            reader.skip(stride - rowBytes);
        }
        const std::uint8_t* source = reader.take(rowBytes);
        // The first row of the file is the bottom one.
        Pixel* out =
            result.pixels.data() + static_cast<std::size_t>(rows - 1 - fileRow) * rowPixels;
        if (bits <= 8) {
            // An index past the file's table has no colour to give: the file is rejected.
            if (!decodeIndexedRow(source, width, bits, table, out)) {
                result.pixels.clear();
                return fail(BitmapFault::IndexBeyondTable);
            }
        } else if (bits == 24) {
            decodeBgrRow(source, width, out);
        } else {
            decodeBgraRow(source, width, out);
        }
    }
    result.rowsDecoded = rows;
    // A row cut inside its pixel bytes is not decoded at all.
    if (rows < height) {
        return fail(BitmapFault::TruncatedRows);
    }
    return result;
}

int bitmapResultCode(BitmapFault fault) {
    switch (fault) {
        case BitmapFault::None:
            return BitmapLoaded;
        case BitmapFault::UnsupportedDepth:
            return BitmapUnsupportedDepth;
        default:
            return BitmapMalformed;
    }
}

int putBitmap(const DecodedBitmap& bitmap, Image* target) {
    if (target == nullptr) {
        return BitmapCannotOpen;
    }
    if (holdsRows(bitmap)) {
        copyRows(bitmap, *target);
    }
    return bitmapResultCode(bitmap.fault);
}

int putBitmap(const DecodedBitmap& bitmap, WorkPageTarget) {
    if (holdsRows(bitmap)) {
        std::lock_guard lock(displayLock);
        const int page = workPageNumber();
        const RowBand written = copyRows(bitmap, pageImage(page));
        if (!written.empty()) {
            markPageRows(page, written.first, written.last);
        }
    }
    return bitmapResultCode(bitmap.fault);
}

namespace {

// The file and its decoded pixels live only while one picture is loaded. Once glibc has
// freed a block that large it serves later ones of that size from the heap, which it
// then keeps: a window-sized picture would stay resident for the whole run, twice over.
template <typename Target>
int loadAndRelease(const std::string& path, Target target) {
    int code = BitmapLoaded;
    {
        std::vector<std::uint8_t> bytes;
        code = readFile(path, bytes);
        if (code == BitmapLoaded) {
            code = putBitmap(decodeBitmap(bytes), target);
        }
    }
    malloc_trim(0);
    return code;
}

}  // namespace

int loadBitmap(const std::string& path, Image* target) {
    if (target == nullptr) {
        return BitmapCannotOpen;
    }
    return loadAndRelease(path, target);
}

int loadBitmap(const std::string& path, WorkPageTarget) {
    return loadAndRelease(path, onWorkPage);
}
