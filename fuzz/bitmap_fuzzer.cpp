// Arbitrary bytes through the BMP decoder and on through both ways of putting a
// picture in place, and through the one-pass decode that loadBitmap takes once it has
// read a file. Besides the sanitizers' findings, a broken promise of the decoder's
// result stops the run, and so does a one-pass decode that leaves its target or its
// code other than the two steps do.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "display/bitmap_loader.h"
#include "display/pages.h"

namespace {

// Odd sizes, so that pictures are cropped and padded in both directions.
constexpr int TargetWidth = 24;
constexpr int TargetHeight = 23;

bool keepsItsPromises(const DecodedBitmap& bitmap, std::size_t size) {
    const bool holdsRows =
        bitmap.fault == BitmapFault::None || bitmap.fault == BitmapFault::TruncatedRows;
    const auto expectedPixels = std::int64_t{bitmap.width} * bitmap.rowsDecoded;
    return bitmap.rowsDecoded >= 0 && bitmap.rowsDecoded <= std::max(bitmap.height, 0) &&
           static_cast<std::int64_t>(bitmap.pixels.size()) == expectedPixels &&
           bitmap.pixels.size() <= 8 * size && (holdsRows || bitmap.pixels.empty()) &&
           (bitmap.fault != BitmapFault::None || bitmap.rowsDecoded == bitmap.height);
}

bool samePixels(const Image& a, const Image& b) {
    for (int y = 0; y < a.height(); ++y) {
        if (!std::equal(a.row(y), a.row(y) + a.width(), b.row(y))) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const DecodedBitmap bitmap = decodeBitmap(bytes);
    if (!keepsItsPromises(bitmap, size)) {
        std::abort();
    }

    Image* image = createImage(TargetWidth, TargetHeight);
    Image* direct = createImage(TargetWidth, TargetHeight);
    if (putBitmap(bitmap, image) != decodeBitmapInto(bytes, direct) ||
        image->width() != TargetWidth || image->height() != TargetHeight ||
        !samePixels(*image, *direct)) {
        std::abort();
    }
    destroyImage(direct);
    destroyImage(image);

    putBitmap(bitmap, onWorkPage);
    decodeBitmapInto(bytes, onWorkPage);
    return 0;
}
