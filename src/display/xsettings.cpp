// The XSETTINGS reader: every read is bounded by the blob's end, and a setting of an
// unknown type ends the reading, since its length cannot be known.
#include "display/xsettings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "display/presentation.h"

namespace {

constexpr std::string_view scalingFactorName = "Gdk/WindowScalingFactor";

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

}  // namespace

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
