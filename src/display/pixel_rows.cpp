// The row loops that every drawImage and whole-row copy ends in. Each comes as a plain
// loop and, where the processor has them, in SSE2 and AVX2 forms with the same channel
// arithmetic; each says whether it changed a pixel, which the shown page's record needs.
// A browser build gets the SSE2 forms as WebAssembly's 128-bit vectors, through the
// compiler's translation of the SSE2 intrinsics; AVX2 is x86's alone.
#include "display/pixel_rows.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#define TIRVANE_ROWS_AVX2 1
#include <immintrin.h>
#endif

namespace {

// The Blend rule t + floor((s - t) * k / 256) equals (t * (256 - k) + s * k) >> 8: no
// term is negative and none exceeds 255 * 256, so 16-bit lanes hold it exactly.
inline Pixel blendChannels(Pixel s, Pixel t, int k) {
    const auto sk = static_cast<Pixel>(k);
    const Pixel tk = 256 - sk;
    const Pixel redBlue = (((t & 0xFF00FF) * tk + (s & 0xFF00FF) * sk) >> 8) & 0xFF00FF;
    const Pixel green = (((t & 0x00FF00) * tk + (s & 0x00FF00) * sk) >> 8) & 0x00FF00;
    return redBlue | green;
}

bool maskedRowPlain(Pixel* t, const Pixel* s, std::size_t count) {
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

bool blendRowPlain(Pixel* t, const Pixel* s, std::size_t count, int k) {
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
#endif

#if defined(TIRVANE_ROWS_AVX2)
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

#endif

RowForm widestForm() {
#if defined(TIRVANE_ROWS_AVX2)
    if (__builtin_cpu_supports("avx2") != 0) {
        return RowForm::Avx2;
    }
#endif
#if defined(__SSE2__)
    return RowForm::Sse2;
#else
    return RowForm::Plain;
#endif
}

const RowForm widest = widestForm();
RowForm rowForm = widest;

bool maskedRow(Pixel* t, const Pixel* s, std::size_t count) {
    switch (rowForm) {
#if defined(TIRVANE_ROWS_AVX2)
        case RowForm::Avx2:
            return maskedRowAvx2(t, s, count);
#endif
#if defined(__SSE2__)
        case RowForm::Sse2:
            return maskedRowSse2(t, s, count);
#endif
        default:
            return maskedRowPlain(t, s, count);
    }
}

bool blendRow(Pixel* t, const Pixel* s, std::size_t count, int k) {
    switch (rowForm) {
#if defined(TIRVANE_ROWS_AVX2)
        case RowForm::Avx2:
            return blendRowAvx2(t, s, count, k);
#endif
#if defined(__SSE2__)
        case RowForm::Sse2:
            return blendRowSse2(t, s, count, k);
#endif
        default:
            return blendRowPlain(t, s, count, k);
    }
}

// The first column at which the rows differ, or count.
std::size_t firstDifference(const Pixel* a, const Pixel* b, std::size_t count) {
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4) {
        const __m128i equal =
            _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)),
                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i)));
        if (_mm_movemask_epi8(equal) != 0xFFFF) {
            break;
        }
    }
#endif
    while (i < count && a[i] == b[i]) {
        ++i;
    }
    return i;
}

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
#if defined(__EMSCRIPTEN__)
    // The browser's C library compares byte by byte, far slower than the vector scan.
    const std::size_t from = firstDifference(t, s, count);
    if (from == count) {
        return false;
    }
#else
    // memcmp is the fastest answer for the common unchanged row; a changed row is
    // copied from its first differing pixel.
    if (std::memcmp(t, s, count * sizeof(Pixel)) == 0) {
        return false;
    }
    const std::size_t from = firstDifference(t, s, count);
#endif
    std::memcpy(t + from, s + from, (count - from) * sizeof(Pixel));
    return true;
}

}  // namespace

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

Pixel blendPixel(Pixel source, Pixel target, int alpha) {
    return blendChannels(source, target, alpha + 1);
}

bool useRowForm(RowForm form) {
    if (form > widest) {
        return false;
    }
    rowForm = form;
    return true;
}

RowForm widestRowForm() {
    return widest;
}
