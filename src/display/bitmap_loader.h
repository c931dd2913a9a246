// Reading of Windows BMP pictures: a pure decoder from bytes to pixels, and
// loadBitmap, which reads a file and decodes it straight into an Image or onto the
// work page.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "display/pages.h"

// loadBitmap's result codes.
inline constexpr int BitmapLoaded = 0;
inline constexpr int BitmapUnsupportedDepth = 1;  // 15 or 16 bits per pixel
inline constexpr int BitmapCannotOpen = 2;
inline constexpr int BitmapMalformed = 3;  // not a BMP we read, or cut short

// Why a decode stopped; every reason maps onto one of the codes above.
enum class BitmapFault {
    None,
    TooShortForHeaders,
    BadMagic,
    BadInfoHeaderSize,
    UnsupportedDepth,  // 15 or 16
    BadDepth,          // any other depth we do not read
    Compressed,
    BadDimensions,        // zero or negative width or height (negative height: top-down)
    BadPixelOffset,       // before the colour table's start or past the end of the file
    ColourTableTooLarge,  // more than 256 entries
    IndexBeyondTable,
    TruncatedRows,  // file ends inside the pixel rows: rows before the end are kept
};

struct DecodedBitmap {
    // The header's picture size, set once the headers have been read.
    int width = 0;
    int height = 0;
    // The bottom rowsDecoded rows of the picture, top one first, width pixels each:
    // the whole picture when nothing was cut off. Never larger than the bytes could fill.
    std::vector<Pixel> pixels;
    int rowsDecoded = 0;
    BitmapFault fault = BitmapFault::None;

    // The picture row that pixels begins with.
    [[nodiscard]] int firstDecodedRow() const { return height - rowsDecoded; }
};

// Turns BMP bytes into pixels or a fault; never reads outside bytes and never
// allocates more than the bytes can fill.
DecodedBitmap decodeBitmap(std::span<const std::uint8_t> bytes);

int bitmapResultCode(BitmapFault fault);

// Put a decoded picture in place as loadBitmap does after reading the file, and
// return loadBitmap's code. Nothing is written unless the picture decoded in full
// or was cut short in its rows; then the decoded rows land with the picture's
// top-left corner at (0, 0) and everything outside them stays as it was.
// An Image keeps its size: a larger picture is cropped to it, a smaller one
// fills only its top-left part.
int putBitmap(const DecodedBitmap& bitmap, Image* target);
int putBitmap(const DecodedBitmap& bitmap, WorkPageTarget);

// decodeBitmap and putBitmap in one pass, with no pixels in between: the target ends
// as putBitmap(decodeBitmap(bytes), target) leaves it, and the code is the same.
int decodeBitmapInto(std::span<const std::uint8_t> bytes, Image* target);
int decodeBitmapInto(std::span<const std::uint8_t> bytes, WorkPageTarget);

// While one lives, loadBitmap keeps the memory it reads files into from one load to the
// next, so that a run of loads pays for fresh memory once; the last one to end gives
// it back. Without one, every load gives it back at once.
class BitmapLoadBatch {
public:
    BitmapLoadBatch();
    ~BitmapLoadBatch();
    BitmapLoadBatch(const BitmapLoadBatch&) = delete;
    BitmapLoadBatch& operator=(const BitmapLoadBatch&) = delete;
};

int loadBitmap(const std::string& path, Image* target);
int loadBitmap(const std::string& path, WorkPageTarget);
