// Image's own bookkeeping: making, reshaping and releasing Images. Writing pixels is left
// to the drawing operations and the row loops beneath them.
#include "display/image.h"

#include <cstddef>

namespace {

// Larger than anything the program makes (640 x 480); a guard against absurd requests.
constexpr std::size_t maxImagePixels = std::size_t{1} << 26;

}  // namespace

Image::Image(int width, int height, Pixel fill)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill),
      rowStates_(static_cast<std::size_t>(height)) {}

bool Image::reshape(int width, int height) {
    if (width < 1 || height < 1 ||
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > pixels_.size()) {
        return false;
    }
    width_ = width;
    height_ = height;
    // The rows now cut the pixels differently: nothing is known of any of them.
    rowStates_.assign(static_cast<std::size_t>(height), RowState{});
    return true;
}

Image* createImage(int width, int height) {
    if (width < 1 || height < 1 ||
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > maxImagePixels) {
        return nullptr;
    }
    return new Image(width, height, MaskColour);
}

void destroyImage(Image* image) {
    delete image;
}

std::uint64_t pictureChecksum(const Image& image) {
    // FNV-1a a pixel at a time. Each step maps the running sum one to one, so pictures
    // that differ in a single pixel always differ in their checksums.
    std::uint64_t sum = 0xCBF29CE484222325ULL;
    for (int y = 0; y < image.height(); ++y) {
        const Pixel* row = image.row(y);
        for (int x = 0; x < image.width(); ++x) {
            sum = (sum ^ (row[x] & RgbBits)) * 0x100000001B3ULL;
        }
    }
    return sum;
}
