// The scaling factor found in XSETTINGS blobs of either byte order, and nothing found
// in one that is cut short or malformed.
#include "display/xsettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

// An XSETTINGS blob in either byte order, one setting at a time.
class SettingsBlob {
public:
    explicit SettingsBlob(bool bigEndian) : bigEndian_(bigEndian) {
        bytes_ = {static_cast<unsigned char>(bigEndian ? 1 : 0), 0, 0, 0};
        u32(7);  // serial
        u32(0);  // number of settings, counted as they are added
    }
    SettingsBlob& integer(const std::string& name, std::int32_t value) {
        header(0, name);
        u32(static_cast<std::uint32_t>(value));
        return *this;
    }
    SettingsBlob& text(const std::string& name, const std::string& value) {
        header(1, name);
        u32(static_cast<std::uint32_t>(value.size()));
        padded(value);
        return *this;
    }
    SettingsBlob& colour(const std::string& name) {
        header(2, name);
        for (int i = 0; i < 4; ++i) {
            u16(0xFFFF);
        }
        return *this;
    }
    [[nodiscard]] std::vector<unsigned char> bytes() const { return bytes_; }

private:
    void header(unsigned char type, const std::string& name) {
        bytes_.push_back(type);
        bytes_.push_back(0);
        u16(static_cast<std::uint16_t>(name.size()));
        padded(name);
        u32(3);  // last-change serial
        ++count_;
        const std::size_t at = 8;
        for (int i = 0; i < 4; ++i) {
            const int shift = bigEndian_ ? 24 - 8 * i : 8 * i;
            bytes_[at + i] = static_cast<unsigned char>(count_ >> shift);
        }
    }
    void padded(const std::string& text) {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        while (bytes_.size() % 4 != 0) {
            bytes_.push_back(0);
        }
    }
    void u16(std::uint16_t value) { put(value, 2); }
    void u32(std::uint32_t value) { put(value, 4); }
    void put(std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            const int shift = bigEndian_ ? 8 * (size - 1 - i) : 8 * i;
            bytes_.push_back(static_cast<unsigned char>(value >> shift));
        }
    }

    bool bigEndian_;
    std::uint32_t count_ = 0;
    std::vector<unsigned char> bytes_;
};

class XSettings : public ::testing::TestWithParam<bool> {};

TEST_P(XSettings, FindsTheScalingFactorAmongStringsColoursAndOtherIntegers) {
    const auto blob = SettingsBlob(GetParam())
                          .text("Net/ThemeName", "Adwaita")
                          .integer("Gdk/UnscaledDPI", 98304)
                          .colour("Gtk/Colour")
                          .integer("Gdk/WindowScalingFactor", 2)
                          .text("Gtk/FontName", "Cantarell 11")
                          .bytes();
    EXPECT_EQ(readWindowScalingFactor(blob), 2);
}

TEST_P(XSettings, GivesNothingWithoutAFactorOfAtLeastOne) {
    EXPECT_EQ(readWindowScalingFactor(SettingsBlob(GetParam()).bytes()), std::nullopt);
    EXPECT_EQ(readWindowScalingFactor(
                  SettingsBlob(GetParam()).integer("Gdk/WindowScalingFactor", 0).bytes()),
              std::nullopt);
    // The name as a string setting is not the integer setting.
    EXPECT_EQ(readWindowScalingFactor(
                  SettingsBlob(GetParam()).text("Gdk/WindowScalingFactor", "2").bytes()),
              std::nullopt);
}

TEST_P(XSettings, TruncatedAnywhereGivesNothing) {
    const auto blob = SettingsBlob(GetParam())
                          .integer("Gdk/WindowScalingFactor", 3)
                          .text("Net/ThemeName", "Adwaita")
                          .bytes();
    ASSERT_EQ(readWindowScalingFactor(blob), 3);
    for (std::size_t size = 0; size < blob.size(); ++size) {
        SCOPED_TRACE(size);
        EXPECT_EQ(readWindowScalingFactor(std::span(blob.data(), size)), std::nullopt);
    }
}

INSTANTIATE_TEST_SUITE_P(ByteOrder, XSettings, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "MSBFirst" : "LSBFirst"; });

TEST(XSettingsBlob, AnUnknownByteOrderOrTypeGivesNothing) {
    auto blob = SettingsBlob(false).integer("Gdk/WindowScalingFactor", 2).bytes();
    blob[0] = 2;
    EXPECT_EQ(readWindowScalingFactor(blob), std::nullopt);
    blob[0] = 0;
    blob[12] = 3;  // the setting's type
    EXPECT_EQ(readWindowScalingFactor(blob), std::nullopt);
}

}  // namespace
