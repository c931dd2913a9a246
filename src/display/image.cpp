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
