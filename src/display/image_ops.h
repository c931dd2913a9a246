// Off-screen Images, the two screen Pages and the drawing operations on them.
// Every pixel the program shows passes through these operations; their arithmetic
// (rounding, clipping, blending, line stepping, fill regions) is exact and fixed.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "display/window_buffers.h"

using Pixel = std::uint32_t;  // 0x00RRGGBB; only a 32-bit picture file brings a top byte

// Compared on the low 24 bits only.
inline constexpr Pixel MaskColour = 0xFF00FF;
inline constexpr Pixel RgbBits = 0xFFFFFF;
// What readPixel gives off the page: differs from every 0xRRGGBB colour.
inline constexpr Pixel OffPage = 0xFFFFFFFF;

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
    // changed (always true without `compare`, unless nothing needed writing).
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

// ---- Pages ---------------------------------------------------------------------------

inline constexpr int PageWidth = 640;
inline constexpr int PageHeight = 480;
inline constexpr int PageCount = 2;

// Tag for the operations whose target is the work page rather than an Image.
struct WorkPageTarget {};
inline constexpr WorkPageTarget onWorkPage{};

// Rows of the shown page changed since the last presentation pass: one band.
struct RowBand {
    int first = 0;
    int last = -1;
    [[nodiscard]] bool empty() const { return last < first; }
};

// ---- The operations ------------------------------------------------------------------

// A new Image with every pixel MaskColour; nullptr when a side is below 1.
Image* createImage(int width, int height);
void destroyImage(Image* image);

void selectPages(int workPage, int shownPage);
// Copies the rectangle of the work page into image; nothing when it is not wholly on the page.
void grabRect(float x1, float y1, float x2, float y2, Image* image);
void fillBox(Image* target, float x1, float y1, float x2, float y2, Pixel colour);
void fillBox(WorkPageTarget, float x1, float y1, float x2, float y2, Pixel colour);
void drawLine(Image* target, float x1, float y1, float x2, float y2, Pixel colour);
void drawLine(WorkPageTarget, float x1, float y1, float x2, float y2, Pixel colour);
// The work page pixel, all 32 bits; OffPage off the page.
Pixel readPixel(float x, float y);
void floodFill(float x, float y, Pixel fillColour, Pixel borderColour);
void drawImage(Image* target, float x, float y, const Image* source, DrawMode mode, int alpha);
void drawImage(WorkPageTarget, float x, float y, const Image* source, DrawMode mode, int alpha);
// Every pixel of the work page becomes black.
void clearScreen();

// ---- For the display layer's own use (presentation, picture loading) and tests -------

int workPageNumber();
int shownPageNumber();
// Raw access to a Page; the caller holds displayLock while a presentation may run.
Image& pageImage(int page);
// Marks rows of a Page as changed (only the shown page's record is ever presented).
void markPageRows(int page, int first, int last);
// Takes and clears the record of changed rows of the shown page; everything after a
// switch of the shown page or a repaint request. Caller holds displayLock.
RowBand takeShownPageChanges();
void requestFullRepaint();
// Called, under displayLock, when the shown page gets its first change since the last
// presentation pass; the window backend uses it to present without waiting.
void setShownPageWatcher(void (*watcher)());

// Lets tests run the drawing loops without the widest vectors the processor has, so
// both forms are proven; true when the widest are in use afterwards.
bool useWideVectors(bool enabled);

// Halves away from zero; far-off values are pinned so that integer arithmetic on
// them cannot overflow (no position beyond the pin can touch a Page or an Image).
int roundCoordinate(float value);

// The Blend rule for one 0x00RRGGBB pair: each channel t + floor((s - t) * (alpha + 1) / 256).
Pixel blendPixel(Pixel source, Pixel target, int alpha);
