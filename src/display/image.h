// Off-screen Images: plain row-major arrays of 0x00RRGGBB pixels, each row with a note of
// what it is known to hold, so that a whole-row copy skips what is already in place. Also
// what every drawing operation shares: pixel values, modes, rectangles and coordinates.
#pragma once

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "display/window_buffers.h"

using Pixel = std::uint32_t;  // 0x00RRGGBB; only a 32-bit picture file brings a top byte

// Compared on the low 24 bits only.
inline constexpr Pixel MaskColour = 0xFF00FF;
inline constexpr Pixel RgbBits = 0xFFFFFF;

enum class DrawMode { Masked = 0, Opaque = 1, Blend = 6 };

// Inclusive at both ends: (x1, y1) to (x2, y2) covers (x2 - x1 + 1) x (y2 - y1 + 1) pixels.
struct Rect {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;

    [[nodiscard]] constexpr int width() const { return x2 - x1 + 1; }
    [[nodiscard]] constexpr int height() const { return y2 - y1 + 1; }
    [[nodiscard]] constexpr bool contains(int x, int y) const {
        return x >= x1 && x <= x2 && y >= y1 && y <= y2;
    }
    [[nodiscard]] static constexpr Rect fromSize(int x, int y, int width, int height) {
        return {x, y, x + width - 1, y + height - 1};
    }
};

// The rows an operation changed, first to last, as one band.
struct RowBand {
    int first = 0;
    int last = -1;
    [[nodiscard]] bool empty() const { return last < first; }
};

// An off-screen picture. grabRect and loadBitmap may shrink width x height within
// the pixels it was created with, never grow past them.
class Image {
public:
    Image(int width, int height, Pixel fill);

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] std::size_t capacity() const { return pixels_.size(); }

    // Writable access to the whole row: forgets what the row was known to hold.
    [[nodiscard]] Pixel* row(int y) {
        assert(y >= 0 && y < height_);
        rowStates_[static_cast<std::size_t>(y)].tag = 0;
        return pixelsOfRow(y);
    }
    // Writable access for a writer that changes only columns [from, to) of the row.
    [[nodiscard]] Pixel* rowColumns(int y, int from, int to) {
        markColumns(y, from, to);
        return pixelsOfRow(y);
    }
    // Records that columns [from, to) of the row were written, for a writer that learns
    // how far it wrote only while writing; recorded before the row is next copied.
    void markColumns(int y, int from, int to) {
        assert(y >= 0 && y < height_ && 0 <= from && from <= to && to <= width_);
        RowState& state = rowStates_[static_cast<std::size_t>(y)];
        state.changedFrom = std::min(state.changedFrom, from);
        state.changedTo = std::max(state.changedTo, to);
    }
    [[nodiscard]] const Pixel* row(int y) const {
        assert(y >= 0 && y < height_);
        return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    }
    [[nodiscard]] Pixel at(int x, int y) const {
        assert(x >= 0 && x < width_);
        return row(y)[x];
    }

    // Takes a new shape of at most capacity() pixels; returns false and keeps the
    // old shape otherwise.
    bool reshape(int width, int height);

    // Makes row y equal to row sourceRow of source, an Image of the same width. When
    // `compare` is set, pixels already equal are not written. Returns whether any pixel
    // changed (always true without `compare`, unless nothing needed writing). Defined
    // beside the row loops (pixel_rows.cpp), so that a frame's whole-row copies inline it.
    bool takeRow(int y, const Image& source, int sourceRow, bool compare);

private:
    // What is known of a row. A tag names a row's content at the moment the tag was
    // given out; tags are never reused, so two rows bearing one tag held the same pixels
    // then, and still do outside the columns written since, [changedFrom, changedTo).
    // Copying whole rows between rows of one tag therefore only needs those columns:
    // a frame rebuilt from the same background costs what its steps draw, not the page.
    struct RowState {
        std::uint64_t tag = 0;  // 0: nothing known
        int changedFrom = 0;
        int changedTo = 0;
    };

    [[nodiscard]] Pixel* pixelsOfRow(int y) {
        return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    }

    int width_;
    int height_;
    std::vector<Pixel, WindowBufferAllocator<Pixel>> pixels_;
    mutable std::vector<RowState> rowStates_;  // a source row gets its tag when first copied
};

// A new Image with every pixel MaskColour; nullptr when a side is below 1.
Image* createImage(int width, int height);
void destroyImage(Image* image);

// A checksum of what the Image shows, the low 24 bits of every pixel: the presentation
// log names pages by it, so that a test can tell which picture was on show from the log.
std::uint64_t pictureChecksum(const Image& image);

// Far beyond any Page or Image, yet small enough that sums and products of two
// coordinates stay exact in 64 bits and in a double.
inline constexpr float coordinatePin = 16777216.0F;  // 2^24

// Halves away from zero; far-off values are pinned so that integer arithmetic on
// them cannot overflow (no position beyond the pin can touch a Page or an Image).
// Inline: every operation starts with it.
inline int roundCoordinate(float value) {
    if (std::isnan(value)) {
        return static_cast<int>(-coordinatePin);
    }
    return static_cast<int>(std::lround(std::clamp(value, -coordinatePin, coordinatePin)));
}
