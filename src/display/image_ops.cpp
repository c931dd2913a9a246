// Images and Pages are plain row-major arrays of 0x00RRGGBB pixels. Every operation
// rounds its coordinates, clips once against its target and then walks rows. An
// operation on a Page holds the display lock from its first to its last pixel and
// records the rows of the shown page it changed: that record is all presentation reads.
#include "display/image_ops.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "display/screen.h"

namespace {

// Far beyond any Page or Image, yet small enough that sums and products of two
// coordinates stay exact in 64 bits and in a double.
constexpr float coordinatePin = 16777216.0F;  // 2^24
// Larger than anything the program makes (640 x 480); a guard against absurd requests.
constexpr std::size_t maxImagePixels = std::size_t{1} << 26;

// Made at their first use rather than before main: filling 2.4 MB of fresh memory is
// hundreds of page faults, which would hold back the window that the program opens on
// its display thread. Never destroyed, so a presentation may run until the very end.
std::array<Image, PageCount>& pages() {
    static auto* const all = new std::array<Image, PageCount>{Image(PageWidth, PageHeight, 0),
                                                              Image(PageWidth, PageHeight, 0)};
    return *all;
}
int workPage = 0;
int shownPage = 0;
RowBand shownChanges;
bool fullRepaintPending = true;
void (*shownPageWatcher)() = nullptr;

// Where an operation writes: an Image or a Page, seen as rows of pixels.
struct Surface {
    Image* image;
    int page;  // -1 for an Image
};

void noteChangedRows(int page, int first, int last) {
    if (page != shownPage || last < first) {
        return;
    }
    if (shownChanges.empty()) {
        shownChanges = {first, last};
        if (shownPageWatcher != nullptr) {
            shownPageWatcher();
        }
    } else {
        shownChanges.first = std::min(shownChanges.first, first);
        shownChanges.last = std::max(shownChanges.last, last);
    }
}

// ---- drawImage ----

// The Blend rule t + floor((s - t) * k / 256) equals (t * (256 - k) + s * k) >> 8: no
// term is negative and none exceeds 255 * 256, so 16-bit lanes hold it exactly.
inline Pixel blendChannels(Pixel s, Pixel t, int k) {
    const auto sk = static_cast<Pixel>(k);
    const Pixel tk = 256 - sk;
    const Pixel redBlue = (((t & 0xFF00FF) * tk + (s & 0xFF00FF) * sk) >> 8) & 0xFF00FF;
    const Pixel green = (((t & 0x00FF00) * tk + (s & 0x00FF00) * sk) >> 8) & 0x00FF00;
    return redBlue | green;
}

#if defined(__SSE2__)
// True when any lane of the accumulated differences is set.
inline bool anyBits(__m128i bits) {
    return _mm_movemask_epi8(_mm_cmpeq_epi32(bits, _mm_setzero_si128())) != 0xFFFF;
}

// Four pixels at a time; the scalar forms above finish each row. Both say whether they
// changed any pixel, which the shown page's record of changed rows needs.
bool maskedRowSse2(Pixel* t, const Pixel* s, std::size_t count) {
    const __m128i rgb = _mm_set1_epi32(static_cast<int>(RgbBits));
    const __m128i mask = _mm_set1_epi32(static_cast<int>(MaskColour));
    __m128i differences = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i source =
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), rgb);
        const __m128i target = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
        const __m128i keep = _mm_cmpeq_epi32(source, mask);
        const __m128i result =
            _mm_or_si128(_mm_and_si128(keep, target), _mm_andnot_si128(keep, source));
        differences = _mm_or_si128(differences, _mm_xor_si128(result, target));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(t + i), result);
    }
    bool changed = anyBits(differences);
    for (; i < count; ++i) {
        const Pixel colour = s[i] & RgbBits;
        if (colour != MaskColour) {
            changed |= t[i] != colour;
            t[i] = colour;
        }
    }
    return changed;
}

bool blendRowSse2(Pixel* t, const Pixel* s, std::size_t count, int k) {
    const __m128i rgb = _mm_set1_epi32(static_cast<int>(RgbBits));
    const __m128i mask = _mm_set1_epi32(static_cast<int>(MaskColour));
    const __m128i zero = _mm_setzero_si128();
    const __m128i sourceWeight = _mm_set1_epi16(static_cast<short>(k));
    const __m128i targetWeight = _mm_set1_epi16(static_cast<short>(256 - k));
    const auto mix = [&](__m128i sw, __m128i tw) {
        return _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(sw, sourceWeight), _mm_mullo_epi16(tw, targetWeight)), 8);
    };
    __m128i differences = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i source =
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), rgb);
        const __m128i target = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
        const __m128i low = mix(_mm_unpacklo_epi8(source, zero), _mm_unpacklo_epi8(target, zero));
        const __m128i high = mix(_mm_unpackhi_epi8(source, zero), _mm_unpackhi_epi8(target, zero));
        // The source's top byte is cleared, so the result's is cleared by the mask.
        const __m128i blended = _mm_and_si128(_mm_packus_epi16(low, high), rgb);
        const __m128i keep = _mm_cmpeq_epi32(source, mask);
        const __m128i result =
            _mm_or_si128(_mm_and_si128(keep, target), _mm_andnot_si128(keep, blended));
        differences = _mm_or_si128(differences, _mm_xor_si128(result, target));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(t + i), result);
    }
    bool changed = anyBits(differences);
    for (; i < count; ++i) {
        if ((s[i] & RgbBits) != MaskColour) {
            const Pixel colour = blendChannels(s[i], t[i], k);
            changed |= t[i] != colour;
            t[i] = colour;
        }
    }
    return changed;
}

// The same rows eight pixels at a time where the processor has AVX2; unpacking and
// packing work within each 128-bit half, so the channel arithmetic is the same.
__attribute__((target("avx2"))) bool maskedRowAvx2(Pixel* t, const Pixel* s, std::size_t count) {
    const __m256i rgb = _mm256_set1_epi32(static_cast<int>(RgbBits));
    const __m256i mask = _mm256_set1_epi32(static_cast<int>(MaskColour));
    __m256i differences = _mm256_setzero_si256();
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i source =
            _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i)), rgb);
        const __m256i target = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + i));
        const __m256i result = _mm256_blendv_epi8(source, target, _mm256_cmpeq_epi32(source, mask));
        differences = _mm256_or_si256(differences, _mm256_xor_si256(result, target));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(t + i), result);
    }
    const bool changed = _mm256_testz_si256(differences, differences) == 0;
    return maskedRowSse2(t + i, s + i, count - i) || changed;
}

__attribute__((target("avx2"))) bool blendRowAvx2(Pixel* t, const Pixel* s, std::size_t count,
                                                  int k) {
    const __m256i rgb = _mm256_set1_epi32(static_cast<int>(RgbBits));
    const __m256i mask = _mm256_set1_epi32(static_cast<int>(MaskColour));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i sourceWeight = _mm256_set1_epi16(static_cast<short>(k));
    const __m256i targetWeight = _mm256_set1_epi16(static_cast<short>(256 - k));
    __m256i differences = _mm256_setzero_si256();
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i source =
            _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i)), rgb);
        const __m256i target = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + i));
        const __m256i low = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(source, zero), sourceWeight),
                             _mm256_mullo_epi16(_mm256_unpacklo_epi8(target, zero), targetWeight)),
            8);
        const __m256i high = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(source, zero), sourceWeight),
                             _mm256_mullo_epi16(_mm256_unpackhi_epi8(target, zero), targetWeight)),
            8);
        const __m256i blended = _mm256_and_si256(_mm256_packus_epi16(low, high), rgb);
        const __m256i result =
            _mm256_blendv_epi8(blended, target, _mm256_cmpeq_epi32(source, mask));
        differences = _mm256_or_si256(differences, _mm256_xor_si256(result, target));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(t + i), result);
    }
    const bool changed = _mm256_testz_si256(differences, differences) == 0;
    return blendRowSse2(t + i, s + i, count - i, k) || changed;
}

const bool haveAvx2 = __builtin_cpu_supports("avx2") != 0;
bool useAvx2 = haveAvx2;

bool maskedRow(Pixel* t, const Pixel* s, std::size_t count) {
    return useAvx2 ? maskedRowAvx2(t, s, count) : maskedRowSse2(t, s, count);
}

bool blendRow(Pixel* t, const Pixel* s, std::size_t count, int k) {
    return useAvx2 ? blendRowAvx2(t, s, count, k) : blendRowSse2(t, s, count, k);
}

// The first column at which the rows differ, or count.
std::size_t firstDifference(const Pixel* a, const Pixel* b, std::size_t count) {
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i equal =
            _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)),
                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i)));
        if (_mm_movemask_epi8(equal) != 0xFFFF) {
            break;
        }
    }
    while (i < count && a[i] == b[i]) {
        ++i;
    }
    return i;
}
#else
bool maskedRow(Pixel* t, const Pixel* s, std::size_t count) {
    bool changed = false;
    for (std::size_t i = 0; i < count; ++i) {
        const Pixel colour = s[i] & RgbBits;
        if (colour != MaskColour) {
            changed |= t[i] != colour;
            t[i] = colour;
        }
    }
    return changed;
}

bool blendRow(Pixel* t, const Pixel* s, std::size_t count, int k) {
    bool changed = false;
    for (std::size_t i = 0; i < count; ++i) {
        if ((s[i] & RgbBits) != MaskColour) {
            const Pixel colour = blendChannels(s[i], t[i], k);
            changed |= t[i] != colour;
            t[i] = colour;
        }
    }
    return changed;
}

std::size_t firstDifference(const Pixel* a, const Pixel* b, std::size_t count) {
    std::size_t i = 0;
    while (i < count && a[i] == b[i]) {
        ++i;
    }
    return i;
}
#endif

// The first column whose pixel is not MaskColour (on the low 24 bits), or count.
std::size_t firstVisible(const Pixel* s, std::size_t count) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i rgb = _mm_set1_epi32(static_cast<int>(RgbBits));
    const __m128i mask = _mm_set1_epi32(static_cast<int>(MaskColour));
    for (; i + 4 <= count; i += 4) {
        const __m128i pixels =
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), rgb);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(pixels, mask)) != 0xFFFF) {
            break;
        }
    }
#endif
    while (i < count && (s[i] & RgbBits) == MaskColour) {
        ++i;
    }
    return i;
}

// The last column whose pixel is not MaskColour; only called when there is one.
std::size_t lastVisible(const Pixel* s, std::size_t count) {
    std::size_t end = count;
#if defined(__SSE2__)
    const __m128i rgb = _mm_set1_epi32(static_cast<int>(RgbBits));
    const __m128i mask = _mm_set1_epi32(static_cast<int>(MaskColour));
    for (; end >= 4; end -= 4) {
        const __m128i pixels =
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + end - 4)), rgb);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(pixels, mask)) != 0xFFFF) {
            break;
        }
    }
#endif
    while ((s[end - 1] & RgbBits) == MaskColour) {
        --end;
    }
    return end - 1;
}

// On the shown page pixels are compared before they are copied, so an unchanged row
// costs a compare and no copy; returns whether the target changed (always true when
// not comparing).
bool copyPixels(Pixel* t, const Pixel* s, std::size_t count, bool compare) {
    if (!compare) {
        std::memcpy(t, s, count * sizeof(Pixel));
        return true;
    }
    // memcmp is the fastest answer for the common unchanged row; a changed row is
    // copied from its first differing pixel.
    if (std::memcmp(t, s, count * sizeof(Pixel)) == 0) {
        return false;
    }
    const std::size_t from = firstDifference(t, s, count);
    std::memcpy(t + from, s + from, (count - from) * sizeof(Pixel));
    return true;
}

// Draws source rows [firstRow, endRow) and columns [firstColumn, endColumn) at the
// target position (x + column, y + row); the range is already clipped. Returns the
// first and last target rows whose pixels changed.
RowBand drawRows(Image& target, bool trackChanges, int x, int y, const Image& source,
                 int firstColumn, int endColumn, int firstRow, int endRow, DrawMode mode,
                 int alpha) {
    RowBand changed;
    const auto noteRow = [&changed](int row) {
        if (changed.empty()) {
            changed.first = row;
        }
        changed.last = row;
    };
    // Masked and Blend leave the target alone wherever the source is MaskColour.
    const auto overlay = [mode, alpha](Pixel* t, const Pixel* from, std::size_t n) {
        return mode == DrawMode::Masked ? maskedRow(t, from, n) : blendRow(t, from, n, alpha + 1);
    };
    const auto count = static_cast<std::size_t>(endColumn - firstColumn);
    // Whole rows go through the rows' tags, so that a frame costs what changed in it.
    const bool wholeRows = mode == DrawMode::Opaque && x + firstColumn == 0 &&
                           static_cast<int>(count) == source.width() &&
                           static_cast<int>(count) == target.width();
    for (int j = firstRow; j < endRow; ++j) {
        if (wholeRows) {
            if (target.takeRow(y + j, source, j, trackChanges)) {
                noteRow(y + j);
            }
            continue;
        }
        const Pixel* s = source.row(j) + firstColumn;
        const int targetColumn = x + firstColumn;
        bool rowChanged = false;
        if (mode != DrawMode::Opaque && static_cast<int>(count) == target.width()) {
            // An overlay across whole rows, like the closing wipe's: a row of MaskColour is
            // left alone, tag and all, and only the columns from the first to the last other
            // pixel count as written, so the whole-row copy that follows only copies those.
            // The end is found after drawing, while the row is still in cache.
            const std::size_t from = firstVisible(s, count);
            if (from == count) {
                continue;
            }
            const int first = static_cast<int>(from);
            Pixel* t = target.rowColumns(y + j, first, first + 1) + first;
            rowChanged = overlay(t, s + from, count - from);
            target.markColumns(y + j, first, static_cast<int>(lastVisible(s, count)) + 1);
        } else {
            // Narrower overlays, like the resistor panel, run over every column: on pictures
            // that small, scanning for the runs of MaskColour costs more than it saves.
            Pixel* t =
                target.rowColumns(y + j, targetColumn, targetColumn + static_cast<int>(count)) +
                targetColumn;
            rowChanged = mode == DrawMode::Opaque ? copyPixels(t, s, count, trackChanges)
                                                  : overlay(t, s, count);
        }
        if (rowChanged) {
            noteRow(y + j);
        }
    }
    return changed;
}

void drawImageOnto(Surface target, float fx, float fy, const Image* source, DrawMode mode,
                   int alpha) {
    if (source == nullptr || target.image == nullptr) {
        return;
    }
    if (mode == DrawMode::Blend) {
        if (alpha <= 0) {
            return;  // an alpha of 0 draws nothing
        }
        alpha = std::min(alpha, 255);
    }
    const int x = roundCoordinate(fx);
    const int y = roundCoordinate(fy);
    Image& t = *target.image;
    const int firstColumn = std::max(0, -x);
    const int firstRow = std::max(0, -y);
    const int endColumn =
        static_cast<int>(std::min<std::int64_t>(source->width(), std::int64_t{t.width()} - x));
    const int endRow =
        static_cast<int>(std::min<std::int64_t>(source->height(), std::int64_t{t.height()} - y));
    if (endColumn <= firstColumn || endRow <= firstRow) {
        return;
    }
    const bool trackChanges = target.page == shownPage;
    const RowBand changed = drawRows(t, trackChanges, x, y, *source, firstColumn, endColumn,
                                     firstRow, endRow, mode, alpha);
    if (trackChanges) {
        noteChangedRows(target.page, changed.first, changed.last);
    }
}

// ---- fillBox ----

void fillBoxOnto(Surface target, float fx1, float fy1, float fx2, float fy2, Pixel colour) {
    if (target.image == nullptr) {
        return;
    }
    Image& t = *target.image;
    int x1 = roundCoordinate(fx1);
    int y1 = roundCoordinate(fy1);
    int x2 = roundCoordinate(fx2);
    int y2 = roundCoordinate(fy2);
    if (x2 < x1) {
        std::swap(x1, x2);
    }
    if (y2 < y1) {
        std::swap(y1, y2);
    }
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, t.width() - 1);
    y2 = std::min(y2, t.height() - 1);
    if (x2 < x1 || y2 < y1) {
        return;
    }
    const auto count = static_cast<std::size_t>(x2 - x1 + 1);
    for (int y = y1; y <= y2; ++y) {
        std::fill_n(t.rowColumns(y, x1, x2 + 1) + x1, count, colour);
    }
    noteChangedRows(target.page, y1, y2);
}

// ---- drawLine ----

enum Outcode : unsigned { Inside = 0, Left = 1, Right = 2, Top = 4, Bottom = 8 };

unsigned outcode(std::int64_t x, std::int64_t y, int width, int height) {
    unsigned code = Inside;
    if (x < 0) {
        code |= Left;
    } else if (x > width - 1) {
        code |= Right;
    }
    if (y < 0) {
        code |= Top;
    } else if (y > height - 1) {
        code |= Bottom;
    }
    return code;
}

// Cohen-Sutherland; the moved endpoint is always the first, truncating towards zero.
// Returns false when nothing of the segment lies on the target.
bool clipLine(std::int64_t& x1, std::int64_t& y1, std::int64_t& x2, std::int64_t& y2, int width,
              int height) {
    // Each pass puts the first endpoint on a border line; a handful of passes always
    // settles a segment that crosses the target, so more means it misses it.
    for (int pass = 0; pass < 8; ++pass) {
        unsigned code1 = outcode(x1, y1, width, height);
        const unsigned code2 = outcode(x2, y2, width, height);
        if ((code1 | code2) == Inside) {
            return true;
        }
        if ((code1 & code2) != 0) {
            return false;
        }
        if (code1 == Inside) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            code1 = code2;
        }
        const double m = static_cast<double>(y2 - y1) / static_cast<double>(x2 - x1);
        const auto truncated = [](double value) { return static_cast<std::int64_t>(value); };
        if ((code1 & Left) != 0) {
            y1 = truncated(static_cast<double>(y1) + m * static_cast<double>(0 - x1));
            x1 = 0;
        } else if ((code1 & Right) != 0) {
            y1 = truncated(static_cast<double>(y1) + m * static_cast<double>(width - 1 - x1));
            x1 = width - 1;
        } else if ((code1 & Top) != 0) {
            if (x1 != x2) {
                x1 = truncated(static_cast<double>(x1) + static_cast<double>(0 - y1) / m);
            }
            y1 = 0;
        } else {
            if (x1 != x2) {
                x1 = truncated(static_cast<double>(x1) + static_cast<double>(height - 1 - y1) / m);
            }
            y1 = height - 1;
        }
    }
    return false;
}

void drawLineOnto(Surface target, float fx1, float fy1, float fx2, float fy2, Pixel colour) {
    if (target.image == nullptr) {
        return;
    }
    Image& t = *target.image;
    std::int64_t x1 = roundCoordinate(fx1);
    std::int64_t y1 = roundCoordinate(fy1);
    std::int64_t x2 = roundCoordinate(fx2);
    std::int64_t y2 = roundCoordinate(fy2);
    if (!clipLine(x1, y1, x2, y2, t.width(), t.height())) {
        return;
    }
    int x = static_cast<int>(x1);
    int y = static_cast<int>(y1);
    const int endX = static_cast<int>(x2);
    const int endY = static_cast<int>(y2);
    if (x == endX) {
        for (int row = std::min(y, endY); row <= std::max(y, endY); ++row) {
            t.row(row)[x] = colour;
        }
    } else if (y == endY) {
        const int from = std::min(x, endX);
        std::fill_n(t.row(y) + from, std::max(x, endX) - from + 1, colour);
    } else {
        const int dx = std::abs(endX - x);
        const int dy = std::abs(endY - y);
        const int sx = endX > x ? 1 : -1;
        const int sy = endY > y ? 1 : -1;
        if (dx >= dy) {
            int e = 2 * dy - dx;
            for (int i = 0; i <= dx; ++i) {
                t.row(y)[x] = colour;
                if (e >= 0) {
                    y += sy;
                    e -= 2 * dx;
                }
                x += sx;
                e += 2 * dy;
            }
        } else {
            int e = 2 * dx - dy;
            for (int i = 0; i <= dy; ++i) {
                t.row(y)[x] = colour;
                if (e >= 0) {
                    x += sx;
                    e -= 2 * dy;
                }
                y += sy;
                e += 2 * dx;
            }
        }
    }
    noteChangedRows(target.page, static_cast<int>(std::min(y1, y2)),
                    static_cast<int>(std::max(y1, y2)));
}

// ---- floodFill ----

// First column in [from, end) whose pixel is (or, with `equal` false, is not) `colour`;
// end when there is none.
int scanRight(const Pixel* row, int from, int end, Pixel colour, bool equal) {
    int x = from;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi32(static_cast<int>(colour));
    const int hitMask = equal ? 0 : 0xFFFF;
    for (; x + 4 <= end; x += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(pixels, wanted)) != hitMask) {
            break;
        }
    }
#endif
    while (x < end && (row[x] == colour) != equal) {
        ++x;
    }
    return x;
}

// The leftmost column of the run of non-border pixels that ends at `from`.
int runStart(const Pixel* row, int from, Pixel border) {
    int x = from;
    while (x > 0 && row[x - 1] != border) {
        --x;
    }
    return x;
}

struct FillSeed {
    int x;
    int y;
};

// Reused between fills so that a fill allocates nothing once the stacks have grown.
std::vector<FillSeed> fillSeeds;

// Pushes one seed for every run of pixels in [left, right] of row y that `open` accepts.
template <typename Open>
void seedRuns(int y, int left, int right, Open open) {
    int px = left;
    while (px <= right) {
        while (px <= right && !open(px)) {
            ++px;
        }
        if (px > right) {
            return;
        }
        fillSeeds.push_back({px, y});
        while (px <= right && open(px)) {
            ++px;
        }
    }
}

// When the fill colour is the border colour, a painted run is a border at once: it
// bounds the rest of the fill exactly as the run found before painting would, so
// painting as we go reaches the same region without a record of what was found.
// Each span to explore remembers the painted run it came from, so a row is scanned
// again beside its parent only where the region leaks round the parent's ends.
struct FillSpan {
    int y;     // the row to explore
    int left;  // the parent run's columns, on row y - dy
    int right;
    int dy;
};
std::vector<FillSpan> fillSpans;

RowBand fillRegionInPlace(Image& page, int x, int y, Pixel border) {
    RowBand changed{y, y};
    const auto push = [](int row, int left, int right, int dy) {
        if (row + dy >= 0 && row + dy < PageHeight) {
            fillSpans.push_back({row + dy, left, right, dy});
        }
    };
    fillSpans.clear();
    push(y, x, x, 1);
    fillSpans.push_back({y, x, x, -1});
    while (!fillSpans.empty()) {
        const FillSpan span = fillSpans.back();
        fillSpans.pop_back();
        Pixel* row = page.row(span.y);
        int cx = span.left;
        int left = cx;
        bool inRun = row[cx] != border;
        if (inRun) {
            left = runStart(row, cx, border);
            if (left < span.left) {
                push(span.y, left, span.left - 1, -span.dy);  // leaks round the left end
            }
        }
        for (;;) {
            if (inRun) {
                cx = scanRight(row, cx, PageWidth, border, true);
                std::fill(row + left, row + cx, border);
                changed.first = std::min(changed.first, span.y);
                changed.last = std::max(changed.last, span.y);
                push(span.y, left, cx - 1, span.dy);
                if (cx - 1 > span.right) {
                    push(span.y, span.right + 1, cx - 1, -span.dy);  // and round the right end
                }
            }
            cx = scanRight(row, cx + 1, span.right + 1, border, false);
            if (cx > span.right) {
                break;
            }
            left = cx;
            inRun = true;
        }
    }
    return changed;
}

// The general case: the region's runs are all found, marked in a map, before any is
// painted, so pixels already of the fill colour neither stop nor change the fill.
RowBand fillRegionFoundFirst(Image& page, int x, int y, Pixel fillColour, Pixel border) {
    struct Run {
        int y;
        int left;
        int right;
    };
    // All clear between fills: each fill clears exactly the runs it marked.
    static std::vector<std::uint8_t> found(static_cast<std::size_t>(PageWidth) * PageHeight, 0);
    const auto foundRow = [](int row) {
        return found.data() + static_cast<std::size_t>(row) * PageWidth;
    };
    // Finding only reads: the rows keep what is known of them until they are painted.
    const Image& region = page;
    std::vector<Run> runs;
    fillSeeds.clear();
    fillSeeds.push_back({x, y});
    while (!fillSeeds.empty()) {
        const FillSeed seed = fillSeeds.back();
        fillSeeds.pop_back();
        const Pixel* row = region.row(seed.y);
        if (foundRow(seed.y)[seed.x] != 0 || row[seed.x] == border) {
            continue;
        }
        const int left = runStart(row, seed.x, border);
        const int right = scanRight(row, seed.x, PageWidth, border, true) - 1;
        std::memset(foundRow(seed.y) + left, 1, static_cast<std::size_t>(right - left + 1));
        runs.push_back({seed.y, left, right});
        for (const int ny : {seed.y - 1, seed.y + 1}) {
            if (ny < 0 || ny > PageHeight - 1) {
                continue;
            }
            const Pixel* next = region.row(ny);
            const std::uint8_t* seen = foundRow(ny);
            seedRuns(ny, left, right, [&](int px) { return next[px] != border && seen[px] == 0; });
        }
    }
    RowBand changed{y, y};
    for (const Run& run : runs) {
        std::fill_n(page.row(run.y) + run.left, run.right - run.left + 1, fillColour);
        std::memset(foundRow(run.y) + run.left, 0,
                    static_cast<std::size_t>(run.right - run.left + 1));
        changed.first = std::min(changed.first, run.y);
        changed.last = std::max(changed.last, run.y);
    }
    return changed;
}

Surface workPageSurface() {
    return {&pages()[static_cast<std::size_t>(workPage)], workPage};
}

}  // namespace

// ---- Image ---------------------------------------------------------------------------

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

bool Image::takeRow(int y, const Image& source, int sourceRow, bool compare) {
    assert(source.width_ == width_);
    if (&source == this && sourceRow == y) {
        return false;
    }
    RowState& from = source.rowStates_[static_cast<std::size_t>(sourceRow)];
    if (from.tag == 0) {
        static std::atomic<std::uint64_t> lastTag{0};
        from = {lastTag.fetch_add(1, std::memory_order_relaxed) + 1, width_, 0};
    }
    RowState& to = rowStates_[static_cast<std::size_t>(y)];
    int first = 0;
    int end = width_;
    if (to.tag == from.tag) {
        first = std::min(to.changedFrom, from.changedFrom);
        end = std::max(to.changedTo, from.changedTo);
    }
    bool changed = false;
    if (first < end) {
        changed = copyPixels(pixelsOfRow(y) + first, source.row(sourceRow) + first,
                             static_cast<std::size_t>(end - first), compare);
    }
    to = from;
    return changed;
}

// ---- The operations ------------------------------------------------------------------

int roundCoordinate(float value) {
    if (std::isnan(value)) {
        return static_cast<int>(-coordinatePin);
    }
    return static_cast<int>(std::lround(std::clamp(value, -coordinatePin, coordinatePin)));
}

Pixel blendPixel(Pixel source, Pixel target, int alpha) {
    return blendChannels(source, target, alpha + 1);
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

void selectPages(int work, int shown) {
    if (work < 0 || work >= PageCount || shown < 0 || shown >= PageCount) {
        return;
    }
    const std::lock_guard lock(displayLock);
    workPage = work;
    if (shown != shownPage) {
        shownPage = shown;
        fullRepaintPending = true;
    }
}

void grabRect(float fx1, float fy1, float fx2, float fy2, Image* image) {
    if (image == nullptr) {
        return;
    }
    int x1 = roundCoordinate(fx1);
    int y1 = roundCoordinate(fy1);
    int x2 = roundCoordinate(fx2);
    int y2 = roundCoordinate(fy2);
    if (x2 < x1) {
        std::swap(x1, x2);
    }
    if (y2 < y1) {
        std::swap(y1, y2);
    }
    if (x1 < 0 || y1 < 0 || x2 > PageWidth - 1 || y2 > PageHeight - 1) {
        return;
    }
    // An Image too small for the rectangle receives nothing rather than a write past its end.
    if (!image->reshape(x2 - x1 + 1, y2 - y1 + 1)) {
        return;
    }
    const std::lock_guard lock(displayLock);
    const Image& page = pages()[static_cast<std::size_t>(workPage)];
    const auto count = static_cast<std::size_t>(x2 - x1 + 1);
    for (int y = y1; y <= y2; ++y) {
        std::memcpy(image->row(y - y1), page.row(y) + x1, count * sizeof(Pixel));
    }
}

void fillBox(Image* target, float x1, float y1, float x2, float y2, Pixel colour) {
    fillBoxOnto({target, -1}, x1, y1, x2, y2, colour);
}

void fillBox(WorkPageTarget, float x1, float y1, float x2, float y2, Pixel colour) {
    const std::lock_guard lock(displayLock);
    fillBoxOnto(workPageSurface(), x1, y1, x2, y2, colour);
}

void drawLine(Image* target, float x1, float y1, float x2, float y2, Pixel colour) {
    drawLineOnto({target, -1}, x1, y1, x2, y2, colour);
}

void drawLine(WorkPageTarget, float x1, float y1, float x2, float y2, Pixel colour) {
    const std::lock_guard lock(displayLock);
    drawLineOnto(workPageSurface(), x1, y1, x2, y2, colour);
}

Pixel readPixel(float fx, float fy) {
    const int x = roundCoordinate(fx);
    const int y = roundCoordinate(fy);
    if (x < 0 || y < 0 || x > PageWidth - 1 || y > PageHeight - 1) {
        return OffPage;
    }
    const std::lock_guard lock(displayLock);
    return pages()[static_cast<std::size_t>(workPage)].at(x, y);
}

void floodFill(float fx, float fy, Pixel fillColour, Pixel borderColour) {
    const int x = roundCoordinate(fx);
    const int y = roundCoordinate(fy);
    if (x < 0 || y < 0 || x > PageWidth - 1 || y > PageHeight - 1) {
        return;
    }
    const std::lock_guard lock(displayLock);
    Image& page = pages()[static_cast<std::size_t>(workPage)];
    if (page.at(x, y) == borderColour) {
        return;
    }
    const RowBand changed = fillColour == borderColour
                                ? fillRegionInPlace(page, x, y, borderColour)
                                : fillRegionFoundFirst(page, x, y, fillColour, borderColour);
    noteChangedRows(workPage, changed.first, changed.last);
}

void drawImage(Image* target, float x, float y, const Image* source, DrawMode mode, int alpha) {
    drawImageOnto({target, -1}, x, y, source, mode, alpha);
}

void drawImage(WorkPageTarget, float x, float y, const Image* source, DrawMode mode, int alpha) {
    const std::lock_guard lock(displayLock);
    drawImageOnto(workPageSurface(), x, y, source, mode, alpha);
}

void clearScreen() {
    const std::lock_guard lock(displayLock);
    Image& page = pages()[static_cast<std::size_t>(workPage)];
    for (int y = 0; y < PageHeight; ++y) {
        std::fill_n(page.row(y), PageWidth, Pixel{0});
    }
    noteChangedRows(workPage, 0, PageHeight - 1);
}

// ---- Display layer internals ---------------------------------------------------------

int workPageNumber() {
    return workPage;
}
int shownPageNumber() {
    return shownPage;
}
Image& pageImage(int page) {
    return pages()[static_cast<std::size_t>(page)];
}

void markPageRows(int page, int first, int last) {
    noteChangedRows(page, std::max(first, 0), std::min(last, PageHeight - 1));
}

RowBand takeShownPageChanges() {
    RowBand band = shownChanges;
    if (fullRepaintPending) {
        band = {0, PageHeight - 1};
        fullRepaintPending = false;
    }
    shownChanges = {};
    return band;
}

void requestFullRepaint() {
    fullRepaintPending = true;
}

void setShownPageWatcher(void (*watcher)()) {
    shownPageWatcher = watcher;
}

bool useWideVectors(bool enabled) {
#if defined(__SSE2__)
    useAvx2 = enabled && haveAvx2;
    return useAvx2;
#else
    (void)enabled;
    return false;
#endif
}
