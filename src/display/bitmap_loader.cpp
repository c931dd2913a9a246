// BMP reading: the headers are checked once into a Layout, then the rows are decoded
// either into pixels of their own (decodeBitmap, then putBitmap) or straight into the
// target (decodeBitmapInto, what loadBitmap uses, so start-up writes each picture's
// memory once). The fuzzer holds the two ways to the same result.
#include "display/bitmap_loader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/mman.h>
#endif

#include "display/screen.h"
#include "display/window_buffers.h"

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

// What the headers say, checked: where the rows lie, how many are present and how they
// are read. fault is None, or TruncatedRows when fewer rows are present than the
// picture has; any other fault means no row may be read.
struct Layout {
    int width = 0;
    int height = 0;
    int bits = 0;
    ColourTable table;
    std::size_t pixelOffset = 0;
    std::uint64_t rowBytes = 0;
    std::uint64_t stride = 0;
    int rows = 0;
    BitmapFault fault = BitmapFault::None;

    [[nodiscard]] bool holdsRows() const {
        return fault == BitmapFault::None || fault == BitmapFault::TruncatedRows;
    }
    // The picture row that the file's rows reach up to.
    [[nodiscard]] int firstDecodedRow() const { return height - rows; }
};

Layout readLayout(std::span<const std::uint8_t> bytes) {
    Layout layout;
    auto fail = [&layout](BitmapFault fault) {
        layout.fault = fault;
        return layout;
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
    layout.width = width;
    layout.height = height;
    layout.bits = bits;

    // Everything we accept is settled here, before anything is allocated or written.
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
    layout.table.size = tableEntries;
    for (std::uint32_t i = 0; i < tableEntries; ++i) {
        layout.table.entries[i] = reader.u32le() & RgbBits;  // blue, green, red, reserved
    }
    // The rows start where the offset says, also when the gap before them is not a
    // whole number of table entries.
    layout.pixelOffset = pixelOffset;

    // Row sizes in 64 bits: width * 32 bits does not fit in 32. A row counts as
    // present once its pixel bytes are; the padding after the last row may be missing.
    const std::uint64_t rowBits = std::uint64_t(width) * bits;
    layout.rowBytes = (rowBits + 7) / 8;
    layout.stride = (rowBits + 31) / 32 * 4;
    const std::uint64_t dataBytes = bytes.size() - pixelOffset;
    layout.rows = static_cast<int>(
        dataBytes < layout.rowBytes
            ? 0
            : std::min<std::uint64_t>(height, 1 + (dataBytes - layout.rowBytes) / layout.stride));
    // A row cut inside its pixel bytes is not decoded at all.
    if (layout.rows < height) {
        layout.fault = BitmapFault::TruncatedRows;
    }
    return layout;
}

// Calls visit(fileRow, bytes) for each present row in file order, the bottom row first.
template <typename Visit>
bool forEachRow(std::span<const std::uint8_t> bytes, const Layout& layout, Visit visit) {
    ByteReader reader(bytes);
    reader.skip(layout.pixelOffset);
    for (int fileRow = 0; fileRow < layout.rows; ++fileRow) {
        if (fileRow > 0) {
            reader.skip(layout.stride - layout.rowBytes);
        }
        if (!visit(fileRow, reader.take(layout.rowBytes))) {
            return false;
        }
    }
    return true;
}

// 1, 4 and 8 bits: indices packed from the most significant end of each byte.
// Bits after the last pixel of a row are padding and are not looked at.
unsigned indexAt(const std::uint8_t* source, int x, int bits) {
    const int perByte = 8 / bits;
    const int shift = 8 - bits * (x % perByte + 1);
    return (source[x / perByte] >> shift) & ((1u << bits) - 1);
}

// An index past the file's table has no colour to give: the whole file is rejected,
// so every row is checked before any is put in place.
bool indicesInTable(std::span<const std::uint8_t> bytes, const Layout& layout) {
    if (layout.bits > 8) {
        return true;
    }
    return forEachRow(bytes, layout, [&layout](int, const std::uint8_t* source) {
        for (int x = 0; x < layout.width; ++x) {
            if (indexAt(source, x, layout.bits) >= layout.table.size) {
                return false;
            }
        }
        return true;
    });
}

// The first `columns` pixels of a row whose indices have been checked.
void decodeRow(const Layout& layout, const std::uint8_t* source, int columns, Pixel* out) {
    if (layout.bits <= 8) {
        for (int x = 0; x < columns; ++x) {
            out[x] = layout.table.entries[indexAt(source, x, layout.bits)];
        }
    } else if (layout.bits == 24) {
        int x = 0;
        if constexpr (std::endian::native == std::endian::little) {
            // Four bytes at a time, the fourth masked off; the last pixel of the row may
            // end the file, so it is read byte by byte below.
            for (; x + 1 < columns; ++x, source += 3) {
                std::uint32_t value = 0;
                std::memcpy(&value, source, sizeof value);
                out[x] = value & RgbBits;
            }
        }
        for (; x < columns; ++x, source += 3) {
            out[x] = Pixel{source[0]} | Pixel{source[1]} << 8 | Pixel{source[2]} << 16;
        }
    } else {
        for (int x = 0; x < columns; ++x, source += 4) {
            out[x] = Pixel{source[0]} | Pixel{source[1]} << 8 | Pixel{source[2]} << 16 |
                     Pixel{source[3]} << 24;
        }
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

// Decodes the present rows straight into target, clipped to it, as copyRows would put
// them; returns the target rows written. The file rows below the target are skipped.
RowBand decodeRows(std::span<const std::uint8_t> bytes, const Layout& layout, Image& target) {
    const int columns = std::min(layout.width, target.width());
    const int firstRow = layout.firstDecodedRow();
    const int endRow = std::min(layout.height, target.height());
    if (columns <= 0 || firstRow >= endRow) {
        return {};
    }
    forEachRow(bytes, layout, [&](int fileRow, const std::uint8_t* source) {
        const int y = layout.height - 1 - fileRow;
        if (y < endRow) {
            decodeRow(layout, source, columns, target.row(y));
        }
        return true;
    });
    return {firstRow, endRow - 1};
}

// readLayout, with a file that names a colour its table lacks rejected.
Layout checkedLayout(std::span<const std::uint8_t> bytes) {
    Layout layout = readLayout(bytes);
    if (layout.holdsRows() && !indicesInTable(bytes, layout)) {
        layout.fault = BitmapFault::IndexBeyondTable;
    }
    return layout;
}

// The file's bytes: in the scratch of the window buffers' block, which start-up faults
// in anyway, when the file fits there, as every picture of the program does. A larger
// file gets a mapping of its own rather than heap memory: unmapping gives the memory
// back to the system at once, where glibc would keep a freed block of that size for
// the whole run. While a BitmapLoadBatch lives, the mapping stays between loads.
struct FileBuffer {
    std::uint8_t* data = nullptr;
    std::size_t capacity = 0;
    bool borrowed = false;  // the block's scratch, never unmapped

    void release() {
        if (data != nullptr && !borrowed) {
#ifdef _WIN32
            VirtualFree(data, 0, MEM_RELEASE);
#else
            munmap(data, capacity);
#endif
        }
        data = nullptr;
        capacity = 0;
        borrowed = false;
    }

    bool reserve(std::size_t size) {
        if (size <= capacity) {
            return true;
        }
        release();
        const std::span<std::uint8_t> scratch = windowBlockScratch();
        if (size <= scratch.size()) {
            data = scratch.data();
            capacity = scratch.size();
            borrowed = true;
            return true;
        }
#ifdef _WIN32
        void* mapped = VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        if (mapped == nullptr) {
            return false;
        }
#else
        // The read fills every page, so they are mapped in one go, not faulted in one by one.
        void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (mapped == MAP_FAILED) {
            return false;
        }
#endif
        data = static_cast<std::uint8_t*>(mapped);
        capacity = size;
        return true;
    }
};

FileBuffer fileBuffer;
int openBatches = 0;

#ifdef _WIN32
// Binary, or the C library would turn every CR LF of the picture into LF.
constexpr int openFlags = O_RDONLY | O_BINARY;
#else
// Not blocking: a named pipe would otherwise hold the open until a writer came.
constexpr int openFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
#endif

// Reads the whole file into fileBuffer and gives its bytes; BitmapLoaded, or the code
// for a file we will not decode.
int readFile(const std::string& path, std::span<const std::uint8_t>& bytes) {
    const int fd = open(path.c_str(), openFlags);
    if (fd < 0) {
        return BitmapCannotOpen;
    }
    const int code = [&] {
        // Only a regular file can hold a picture; a directory or a device cannot be read as one.
        struct stat status {};
        if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
            return BitmapCannotOpen;
        }
        // One buffer of the file's own size, checked against the limit before it is made.
        const auto size = static_cast<std::uintmax_t>(status.st_size);
        if (size > MaxFileBytes) {
            return BitmapMalformed;
        }
        if (!fileBuffer.reserve(std::max<std::size_t>(size, 1))) {
            return BitmapCannotOpen;
        }
        // A file that shrank while it was read keeps what could be read.
        std::size_t done = 0;
        while (done < size) {
            const ssize_t got = read(fd, fileBuffer.data + done, size - done);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                return BitmapCannotOpen;
            }
            if (got == 0) {
                break;
            }
            done += static_cast<std::size_t>(got);
        }
        bytes = {fileBuffer.data, done};
        return BitmapLoaded;
    }();
    close(fd);
    return code;
}

}  // namespace

DecodedBitmap decodeBitmap(std::span<const std::uint8_t> bytes) {
    const Layout layout = checkedLayout(bytes);
    DecodedBitmap result;
    result.width = layout.width;
    result.height = layout.height;
    result.fault = layout.fault;
    if (!layout.holdsRows()) {
        return result;
    }
    // Bounded by the bytes present: rows * width <= 8 * dataBytes.
    const auto rowPixels = static_cast<std::size_t>(layout.width);
    result.pixels.resize(static_cast<std::size_t>(layout.rows) * rowPixels);
    forEachRow(bytes, layout, [&](int fileRow, const std::uint8_t* source) {
        // The first row of the file is the bottom one.
        const auto row = static_cast<std::size_t>(layout.rows - 1 - fileRow);
        decodeRow(layout, source, layout.width, result.pixels.data() + row * rowPixels);
        return true;
    });
    result.rowsDecoded = layout.rows;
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

int decodeBitmapInto(std::span<const std::uint8_t> bytes, Image* target) {
    if (target == nullptr) {
        return BitmapCannotOpen;
    }
    const Layout layout = checkedLayout(bytes);
    if (layout.holdsRows()) {
        decodeRows(bytes, layout, *target);
    }
    return bitmapResultCode(layout.fault);
}

int decodeBitmapInto(std::span<const std::uint8_t> bytes, WorkPageTarget) {
    const Layout layout = checkedLayout(bytes);
    if (layout.holdsRows()) {
        std::lock_guard lock(displayLock);
        const int page = workPageNumber();
        const RowBand written = decodeRows(bytes, layout, pageImage(page));
        if (!written.empty()) {
            markPageRows(page, written.first, written.last);
        }
    }
    return bitmapResultCode(layout.fault);
}

BitmapLoadBatch::BitmapLoadBatch() {
    ++openBatches;
}

BitmapLoadBatch::~BitmapLoadBatch() {
    if (--openBatches == 0) {
        fileBuffer.release();
    }
}

namespace {

template <typename Target>
int loadInto(const std::string& path, Target target) {
    std::span<const std::uint8_t> bytes;
    int code = readFile(path, bytes);
    if (code == BitmapLoaded) {
        code = decodeBitmapInto(bytes, target);
    }
    if (openBatches == 0) {
        fileBuffer.release();
    }
    return code;
}

}  // namespace

int loadBitmap(const std::string& path, Image* target) {
    if (target == nullptr) {
        return BitmapCannotOpen;
    }
    return loadInto(path, target);
}

int loadBitmap(const std::string& path, WorkPageTarget) {
    return loadInto(path, onWorkPage);
}
