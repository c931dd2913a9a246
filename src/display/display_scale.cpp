// The scale rules. Each desktop convention is read the way its own toolkit reads it,
// so the tool comes up at the size every other program on that desktop has; the
// physical dpi of the screen is never used, since desktops deliberately override it.
#include "display/display_scale.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr double referenceDpi = 96.0;
// A dpi of 1.75 x 96 or more reads as the next factor: 168 is a 2x desktop that made
// its text a little smaller, while 144 (1.5x) is still shown at 1.
constexpr double roundUpFraction = 0.75;

constexpr std::string_view scalingFactorName = "Gdk/WindowScalingFactor";

std::string_view trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Reads an XSETTINGS blob in the byte order its first byte names; every read is
// checked against the end, and a failed read leaves the reader failed for good.
class SettingsReader {
public:
    explicit SettingsReader(std::span<const unsigned char> blob) : blob_(blob) {}

    [[nodiscard]] bool failed() const { return failed_; }
    void setBigEndian(bool bigEndian) { bigEndian_ = bigEndian; }

    bool has(std::size_t count) {
        if (failed_ || blob_.size() - position_ < count) {
            failed_ = true;
        }
        return !failed_;
    }
    std::uint32_t u8() { return has(1) ? blob_[position_++] : 0; }
    std::uint32_t u16() { return read(2); }
    std::uint32_t u32() { return read(4); }
    // The next `count` bytes as text, then the padding to a multiple of four.
    std::string_view paddedText(std::size_t count) {
        const std::size_t padded = (count + 3) & ~std::size_t{3};
        if (!has(padded)) {
            return {};
        }
        const std::string_view text(reinterpret_cast<const char*>(blob_.data() + position_), count);
        position_ += padded;
        return text;
    }
    void skip(std::size_t count) {
        if (has(count)) {
            position_ += count;
        }
    }

private:
    std::uint32_t read(std::size_t count) {
        if (!has(count)) {
            return 0;
        }
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t at = bigEndian_ ? i : count - 1 - i;
            value = (value << 8) | blob_[position_ + at];
        }
        position_ += count;
        return value;
    }

    std::span<const unsigned char> blob_;
    std::size_t position_ = 0;
    bool bigEndian_ = false;
    bool failed_ = false;
};

// With the factor known at compile time the inner loop unrolls and the compiler can
// widen several pixels per step; a loop over a run-time count writes one at a time.
template <int Scale>
void widenBy(const Pixel* source, Pixel* target, int width) {
    for (int x = 0; x < width; ++x) {
        for (int k = 0; k < Scale; ++k) {
            target[x * Scale + k] = source[x];
        }
    }
}

// How one window column or row is made from the page: it starts in page pixel `first`,
// and `nextShare` of its length, counted in pageExtent parts, lies in the next one (0
// when it lies in one page pixel). A page pixel is at least as long as a window pixel,
// so no window pixel spans three.
struct Tap {
    int first;
    int nextShare;
};

// Counted in units in which a page pixel is windowExtent long and a window pixel
// pageExtent long, so every edge lies on a whole unit and the shares are exact.
Tap tapFor(int position, int pageExtent, int windowExtent) {
    const long long start = static_cast<long long>(position) * pageExtent;
    const auto first = static_cast<int>(start / windowExtent);
    const long long nextEdge = static_cast<long long>(first + 1) * windowExtent;
    return {first, static_cast<int>(std::max(0LL, start + pageExtent - nextEdge))};
}

// The colour of a window pixel from up to four page pixels and their shares, which add
// up to `parts`; rounded to the nearest.
Pixel average(const std::array<Pixel, 4>& pixels, const std::array<std::uint32_t, 4>& shares,
              std::uint32_t parts) {
    Pixel result = 0;
    for (const int shift : {16, 8, 0}) {
        std::uint32_t sum = parts / 2;
        for (std::size_t i = 0; i < 4; ++i) {
            sum += shares[i] * ((pixels[i] >> shift) & 0xFF);
        }
        result |= (sum / parts) << shift;
    }
    return result;
}

// Window rows `rows` of a drawing area of another size than the page's, each pixel the
// average of the page pixels under it.
void resampleRows(const Image& page, const RowBand& rows, Presentation area, unsigned char* target,
                  std::ptrdiff_t pitch) {
    const int pageWidth = page.width();
    const int pageHeight = page.height();
    std::vector<Tap> columns(static_cast<std::size_t>(area.width));
    for (int x = 0; x < area.width; ++x) {
        columns[static_cast<std::size_t>(x)] = tapFor(x, pageWidth, area.width);
    }
    // Each share is out of pageWidth across and pageHeight down: 307,200 parts for the
    // page, so a sum of 255 times that stays far inside 32 bits.
    const auto parts = static_cast<std::uint32_t>(pageWidth) * pageHeight;
    for (int y = rows.first; y <= rows.last; ++y) {
        const Tap down = tapFor(y, pageHeight, area.height);
        const Pixel* above = page.row(down.first);
        const Pixel* below = down.nextShare > 0 ? page.row(down.first + 1) : above;
        const auto belowShare = static_cast<std::uint32_t>(down.nextShare);
        const std::uint32_t aboveShare = pageHeight - belowShare;
        auto* out = reinterpret_cast<Pixel*>(target + (y - rows.first) * pitch);
        for (int x = 0; x < area.width; ++x) {
            const Tap across = columns[static_cast<std::size_t>(x)];
            if (across.nextShare == 0 && belowShare == 0) {
                out[x] = above[across.first];  // inside one page pixel: its colour exactly
                continue;
            }
            const int right = across.nextShare > 0 ? across.first + 1 : across.first;
            const auto rightShare = static_cast<std::uint32_t>(across.nextShare);
            const std::uint32_t leftShare = pageWidth - rightShare;
            out[x] = average({above[across.first], above[right], below[across.first], below[right]},
                             {leftShare * aboveShare, rightShare * aboveShare,
                              leftShare * belowShare, rightShare * belowShare},
                             parts);
        }
    }
}

}  // namespace

std::optional<int> readTirvaneScale(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || stop != end || value < 1) {
        return std::nullopt;
    }
    return std::min(value, MaxScale);
}

std::optional<int> readGdkScale(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    // As atol() reads it: blanks, a sign, then digits up to the first other character;
    // GTK takes anything below 1 as 1.
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n')) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    int value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = std::min(value * 10 + (text[at] - '0'), MaxScale);
    }
    return negative || value < 1 ? 1 : value;
}

std::optional<int> readWindowScalingFactor(std::span<const unsigned char> blob) {
    SettingsReader reader(blob);
    const std::uint32_t byteOrder = reader.u8();
    if (byteOrder > 1) {
        return std::nullopt;
    }
    reader.setBigEndian(byteOrder == 1);  // MSBFirst
    reader.skip(3);                       // unused
    reader.skip(4);                       // serial
    const std::uint32_t count = reader.u32();
    std::optional<int> factor;
    for (std::uint32_t i = 0; i < count && !reader.failed(); ++i) {
        const std::uint32_t type = reader.u8();
        reader.skip(1);  // unused
        const std::string_view name = reader.paddedText(reader.u16());
        reader.skip(4);  // last-change serial
        switch (type) {
            case 0: {  // integer
                const auto value = static_cast<std::int32_t>(reader.u32());
                if (!reader.failed() && name == scalingFactorName) {
                    factor =
                        value >= 1 ? std::optional<int>(std::min(value, MaxScale)) : std::nullopt;
                }
                break;
            }
            case 1:  // string
                reader.paddedText(reader.u32());
                break;
            case 2:  // colour: four 16-bit channels
                reader.skip(8);
                break;
            default:
                return std::nullopt;
        }
    }
    if (reader.failed()) {
        return std::nullopt;
    }
    return factor;
}

std::optional<double> readXftDpi(std::string_view resources) {
    std::optional<double> dpi;
    while (!resources.empty()) {
        const std::size_t newline = resources.find('\n');
        const std::string_view line = resources.substr(0, newline);
        resources.remove_prefix(newline == std::string_view::npos ? resources.size() : newline + 1);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || trim(line.substr(0, colon)) != "Xft.dpi") {
            continue;
        }
        // A later entry for the same name replaces an earlier one, as in the resource database.
        const std::string_view value = trim(line.substr(colon + 1));
        double number = 0;
        const auto [stop, error] =
            std::from_chars(value.data(), value.data() + value.size(), number);
        dpi = error == std::errc{} && stop == value.data() + value.size() &&
                      std::isfinite(number) && number > 0
                  ? std::optional<double>(number)
                  : std::nullopt;
    }
    return dpi;
}

int scaleForDpi(double dpi) {
    const double ratio = std::min(dpi / referenceDpi, static_cast<double>(MaxScale));
    const double whole = std::floor(ratio);
    const int scale = static_cast<int>(ratio - whole >= roundUpFraction ? whole + 1 : whole);
    return std::max(scale, 1);
}

Presentation presentationForDpi(int dpi) {
    dpi = std::min(dpi, MaxScale * static_cast<int>(referenceDpi));
    const int whole = scaleForDpi(dpi);
    if (whole * referenceDpi >= dpi) {
        return wholePresentation(whole);
    }
    // Rounded to the nearest pixel, as the desktop sizes a stretched window.
    const auto exact = [dpi](int extent) {
        const auto reference = static_cast<long long>(referenceDpi);
        return static_cast<int>((static_cast<long long>(extent) * dpi + reference / 2) / reference);
    };
    return {exact(PageWidth), exact(PageHeight)};
}

namespace {

std::optional<int> wholeScaleSignal(const ScaleSignals& signals) {
    if (signals.tirvaneScale) {
        if (const auto scale = readTirvaneScale(*signals.tirvaneScale)) {
            return *scale;
        }
    }
    if (signals.gdkScale) {
        if (const auto scale = readGdkScale(*signals.gdkScale)) {
            return *scale;
        }
    }
    if (signals.windowScalingFactor && *signals.windowScalingFactor >= 1) {
        return std::min(*signals.windowScalingFactor, MaxScale);
    }
    if (signals.resources) {
        if (const auto dpi = readXftDpi(*signals.resources)) {
            return scaleForDpi(*dpi);
        }
    }
    return std::nullopt;
}

}  // namespace

Presentation choosePresentation(const ScaleSignals& signals) {
    if (const auto scale = wholeScaleSignal(signals)) {
        return wholePresentation(*scale);
    }
    if (signals.windowsDpi && *signals.windowsDpi > 0) {
        return presentationForDpi(*signals.windowsDpi);
    }
    return {};
}

int fitScale(int scale, int workWidth, int workHeight, int frameWidth, int frameHeight) {
    int fitting = std::min(scale, MaxScale);
    while (fitting > 1 && (PageWidth * fitting + frameWidth > workWidth ||
                           PageHeight * fitting + frameHeight > workHeight)) {
        --fitting;
    }
    return std::max(fitting, 1);
}

Presentation fitPresentation(Presentation wanted, int workWidth, int workHeight, int frameWidth,
                             int frameHeight) {
    if (wanted.width + frameWidth <= workWidth && wanted.height + frameHeight <= workHeight) {
        return wanted;
    }
    // The whole factor just below the wanted size, as rounding up would make it larger.
    const int below = std::min((wanted.width - 1) / PageWidth, (wanted.height - 1) / PageHeight);
    return wholePresentation(fitScale(below, workWidth, workHeight, frameWidth, frameHeight));
}

Rect placeInside(const Rect& window, const Rect& workArea) {
    const auto place = [](int start, int length, int areaStart, int areaEnd) {
        return std::max(areaStart, std::min(start, areaEnd - length + 1));
    };
    const int x = place(window.x1, window.width(), workArea.x1, workArea.x2);
    const int y = place(window.y1, window.height(), workArea.y1, workArea.y2);
    return Rect::fromSize(x, y, window.width(), window.height());
}

void widenRow(const Pixel* source, Pixel* target, int width, int scale) {
    switch (scale) {
        case 2:
            widenBy<2>(source, target, width);
            break;
        case 3:
            widenBy<3>(source, target, width);
            break;
        case 4:
            widenBy<4>(source, target, width);
            break;
        default:
            for (int x = 0; x < width; ++x) {
                std::fill_n(target, scale, source[x]);
                target += scale;
            }
            break;
    }
}

void copyScaledRows(const Image& page, int first, int last, int scale, unsigned char* target,
                    std::ptrdiff_t pitch) {
    const std::size_t rowBytes = static_cast<std::size_t>(page.width()) * scale * sizeof(Pixel);
    for (int y = first; y <= last; ++y) {
        unsigned char* widened = target + static_cast<std::ptrdiff_t>(y - first) * scale * pitch;
        if (scale == 1) {
            std::memcpy(widened, page.row(y), rowBytes);
            continue;
        }
        widenRow(page.row(y), reinterpret_cast<Pixel*>(widened), page.width(), scale);
        for (int copy = 1; copy < scale; ++copy) {
            std::memcpy(widened + copy * pitch, widened, rowBytes);
        }
    }
}

RowBand presentedRows(int first, int last, int pageHeight, int windowHeight) {
    // The window rows whose span, pageHeight / windowHeight of a page row each, meets
    // page rows first to last.
    const auto scaled = [&](int row) { return static_cast<long long>(row) * windowHeight; };
    return {static_cast<int>(scaled(first) / pageHeight),
            static_cast<int>((scaled(last + 1) + pageHeight - 1) / pageHeight) - 1};
}

void copyPresentedRows(const Image& page, int first, int last, Presentation presentation,
                       unsigned char* target, std::ptrdiff_t pitch) {
    if (presentation.width < page.width() || presentation.height < page.height()) {
        return;
    }
    const int scale = presentation.width / page.width();
    if (presentation.width == page.width() * scale &&
        presentation.height == page.height() * scale) {
        copyScaledRows(page, first, last, scale, target, pitch);
        return;
    }
    resampleRows(page, presentedRows(first, last, page.height(), presentation.height), presentation,
                 target, pitch);
}
