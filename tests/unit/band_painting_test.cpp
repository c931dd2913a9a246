// The band boxes and the resistor picture over them.
#include <gtest/gtest.h>

#include <vector>

#include "display/pixel_rows.h"
#include "frame_harness.h"

namespace {

using harness::centre;
using harness::FrameTest;

constexpr Pixel sentinel = 0x0F0F0F;
// One colour per band, none of them a table colour, so a box in the wrong band shows.
constexpr std::array<Pixel, 6> distinctBandColour = {0,        0x010203, 0x040506,
                                                     0x070809, 0x0A0B0C, 0x0D0E0F};

TEST_F(FrameTest, PaintBandsFillsExactlyTheTenBoxes) {
    bandColour = distinctBandColour;
    fillBox(frameImage, 0, 0, PageWidth - 1, PageHeight - 1, sentinel);
    paintBands();

    struct Box {
        int band;
        Rect rect;
    };
    const Box boxes[] = {
        {1, {256, 25, 268, 82}},   {2, {284, 26, 299, 80}},   {3, {314, 30, 329, 76}},
        {4, {342, 25, 354, 81}},   {5, {369, 25, 382, 81}},   {1, {24, 259, 94, 268}},
        {2, {149, 259, 219, 268}}, {3, {274, 259, 344, 268}}, {4, {399, 259, 469, 268}},
        {5, {524, 259, 594, 268}},
    };
    for (int y = 0; y < PageHeight; ++y) {
        for (int x = 0; x < PageWidth; ++x) {
            Pixel expected = sentinel;
            for (const Box& box : boxes) {
                if (box.rect.contains(x, y)) {
                    expected = distinctBandColour[static_cast<std::size_t>(box.band)];
                }
            }
            ASSERT_EQ(frameImage->at(x, y), expected) << "at (" << x << ", " << y << ")";
        }
    }
}

void drawStartOfFrame() {
    drawImage(frameImage, 0, 0, backgroundImage, DrawMode::Opaque, 0);
    paintBands();
    drawResistorPicture();
}

TEST_F(FrameTest, CrVeilsSwatch4AndCoversBodyBand4) {
    bandColour = distinctBandColour;
    drawStartOfFrame();
    const auto pixel = [](harness::Point at) { return frameImage->at(at.x, at.y); };

    // The shade blends over swatch 4 and over the background around it.
    EXPECT_EQ(pixel(centre(swatchBox(4))), blendPixel(shadeColour, distinctBandColour[4], 128));
    EXPECT_EQ(pixel({383, 223}), blendPixel(shadeColour, harness::backgroundColour, 128));
    EXPECT_EQ(pixel({506, 283}), blendPixel(shadeColour, harness::backgroundColour, 128));
    EXPECT_EQ(pixel({507, 283}), harness::backgroundColour);
    EXPECT_EQ(pixel({506, 284}), harness::backgroundColour);
    EXPECT_EQ(pixel(centre(swatchBox(5))), distinctBandColour[5]);

    // The panel's windows show bands 1, 2, 3 and 5 and, beside a band, the background.
    for (int band : {1, 2, 3, 5}) {
        SCOPED_TRACE(band);
        EXPECT_EQ(pixel(centre(bodyBandBox(band))), distinctBandColour[band]);
    }
    EXPECT_EQ(pixel(centre(bodyBandBox(4))), harness::panelColour);
    EXPECT_EQ(pixel({bodyBandBox(1).x1 - 1, 50}), harness::backgroundColour);
    EXPECT_EQ(pixel({100, 50}), harness::panelColour);

    EXPECT_EQ(pixel({36, 140}), harness::radioOffColour);
    EXPECT_EQ(pixel({59, 162}), harness::radioOffColour);
    EXPECT_EQ(pixel({36, 175}), harness::radioOnColour);
    EXPECT_EQ(pixel({59, 197}), harness::radioOnColour);
}

TEST_F(FrameTest, MfrShowsAllBandsWithoutShade) {
    bandColour = distinctBandColour;
    resistorType = ResistorType::MFR;
    drawStartOfFrame();
    const auto pixel = [](harness::Point at) { return frameImage->at(at.x, at.y); };

    EXPECT_EQ(pixel(centre(swatchBox(4))), distinctBandColour[4]);
    EXPECT_EQ(pixel({383, 223}), harness::backgroundColour);
    for (int band = 1; band <= BandCount; ++band) {
        SCOPED_TRACE(band);
        EXPECT_EQ(pixel(centre(bodyBandBox(band))), distinctBandColour[band]);
    }
    EXPECT_EQ(pixel({36, 140}), harness::radioOnColour);
    EXPECT_EQ(pixel({36, 175}), harness::radioOffColour);
}

}  // namespace
