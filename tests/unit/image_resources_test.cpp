// Start-up's pictures: what lands in which Image and on which Page, also when the
// pictures are missing. Each test runs in a scratch folder of its own pictures.
#include "shell/image_resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "display/drawing.h"
#include "model/band_tables.h"
#include "shell/program_flow.h"

namespace {

namespace fs = std::filesystem;

// A minimal uncompressed 24-bit bottom-up picture.
void writeBitmap(const fs::path& path, int width, int height,
                 const std::function<Pixel(int, int)>& pixel) {
    const int stride = (width * 3 + 3) / 4 * 4;
    const auto u32 = [](std::ofstream& out, std::uint32_t v) {
        const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8),
                           static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
        out.write(b, 4);
    };
    const auto u16 = [](std::ofstream& out, std::uint16_t v) {
        const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
        out.write(b, 2);
    };
    std::ofstream out(path, std::ios::binary);
    out.write("BM", 2);
    u32(out, static_cast<std::uint32_t>(54 + stride * height));
    u32(out, 0);
    u32(out, 54);
    u32(out, 40);
    u32(out, static_cast<std::uint32_t>(width));
    u32(out, static_cast<std::uint32_t>(height));
    u16(out, 1);
    u16(out, 24);
    for (int i = 0; i < 6; ++i) {
        u32(out, 0);
    }
    std::vector<char> row(static_cast<std::size_t>(stride), 0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const Pixel p = pixel(x, y);
            row[static_cast<std::size_t>(x) * 3] = static_cast<char>(p);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<char>(p >> 8);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<char>(p >> 16);
        }
        out.write(row.data(), stride);
    }
}

// A glyph-sheet pixel that tells where it came from.
Pixel sheetPixel(int x, int y) {
    return 0x100000 + static_cast<Pixel>(x * 32 + y);
}
Pixel hitMapPixel(int x, int y) {
    return static_cast<Pixel>((x ^ y) & 0xFF) * 0x010100;
}

class ImageResources : public ::testing::Test {
protected:
    void SetUp() override {
        home = fs::current_path();
        scratch = fs::path(::testing::TempDir()) /
                  ("tirvane-resources-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(scratch);
        fs::create_directories(scratch / "Resources");
        fs::current_path(scratch);
        // Both Pages as the display opens them.
        for (int page = 0; page < PageCount; ++page) {
            selectPages(page, 0);
            clearScreen();
        }
        selectPages(0, 0);
    }
    void TearDown() override {
        destroyImageResources();
        fs::current_path(home);
        fs::remove_all(scratch);
    }
    static bool allEqual(const Image* image, Pixel colour) {
        for (int y = 0; y < image->height(); ++y) {
            for (int x = 0; x < image->width(); ++x) {
                if (image->at(x, y) != colour) {
                    return false;
                }
            }
        }
        return true;
    }
    fs::path home;
    fs::path scratch;
};

TEST_F(ImageResources, CutsGlyphsGrabsFlatImagesAndLeavesPageZeroClear) {
    writeBitmap("Resources/Characters.bmp", glyphSheetPicture.width, glyphSheetPicture.height,
                sheetPixel);
    writeBitmap("Resources/Collision.bmp", 640, 480, hitMapPixel);
    writeBitmap("Resources/RB-On.bmp", 24, 23, [](int, int) { return 0x00AA00; });
    loadImageResources();

    for (int n = 0; n < glyphCount; ++n) {
        SCOPED_TRACE(n);
        const GlyphCell& cell = glyphCells[static_cast<std::size_t>(n)];
        const Image* glyph = glyphImages[static_cast<std::size_t>(n)];
        ASSERT_NE(glyph, nullptr);
        ASSERT_EQ(glyph->width(), cell.x2 - cell.x1 + 1);
        ASSERT_EQ(glyph->height(), 17);
        for (int y = 0; y < 17; ++y) {
            for (int x = 0; x < glyph->width(); ++x) {
                ASSERT_EQ(glyph->at(x, y), sheetPixel(cell.x1 + x, y));
            }
        }
    }
    EXPECT_EQ(glyphImages[1]->width(), 8);
    EXPECT_EQ(glyphImages[10]->width(), 4);
    EXPECT_TRUE(allEqual(itemHighlightImage, 0x00C3A1));
    EXPECT_EQ(itemHighlightImage->width(), 88);
    EXPECT_EQ(itemHighlightImage->height(), 18);
    EXPECT_TRUE(allEqual(shadeImage, 0xD6D8B9));
    EXPECT_EQ(shadeImage->width(), 124);
    EXPECT_EQ(shadeImage->height(), 61);
    EXPECT_TRUE(allEqual(radioOnImage, 0x00AA00));
    EXPECT_TRUE(allEqual(radioOffImage, MaskColour));  // its picture is missing

    EXPECT_EQ(workPageNumber(), 0);
    EXPECT_EQ(shownPageNumber(), 0);
    EXPECT_TRUE(allEqual(&pageImage(0), 0));
    for (int y = 0; y < PageHeight; ++y) {
        for (int x = 0; x < PageWidth; ++x) {
            ASSERT_EQ(pageImage(1).at(x, y), hitMapPixel(x, y));
        }
    }
}

TEST_F(ImageResources, WithEveryPictureMissingStartUpCompletesAndFramesRun) {
    loadImageResources();
    for (const Image* image :
         {backgroundImage, radioOffImage, radioOnImage, digitMenuImage, multiplierMenuImage,
          toleranceMenuImage, menuGlowImage, mfrPanelImage, crPanelImage}) {
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(allEqual(image, MaskColour));
    }
    for (const Image* glyph : glyphImages) {
        EXPECT_TRUE(allEqual(glyph, 0));  // cut from page 0 as the display opened it
    }
    EXPECT_TRUE(allEqual(&pageImage(1), 0));
    EXPECT_TRUE(allEqual(shadeImage, 0xD6D8B9));
    setStartSelection();
    setStartState();
    runFrame();
    runFrame();
    EXPECT_EQ(pageImage(0).at(0, 0), MaskColour);  // every frame starts from the missing background
}

}  // namespace
