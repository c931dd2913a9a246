#include "display/window_buffers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "display/drawing.h"
#include "display/image.h"
#include "display/pages.h"

namespace {

constexpr std::size_t slotBytes = windowSizedPixels * sizeof(std::uint32_t);

const std::uint8_t* bytesOf(const void* p) {
    return static_cast<const std::uint8_t*>(p);
}

// The slots never overlap one another nor the scratch, the block holds them all, the
// scratch holds a whole window-sized picture file, and a slot given back is the next one
// taken.
TEST(WindowBuffers, SlotsAndScratchAreDisjointAndSlotsAreReused) {
    std::vector<std::uint32_t*> slots;
    while (std::uint32_t* slot = takeWindowSizedBuffer()) {
        slots.push_back(slot);
        ASSERT_LE(slots.size(), 4U);
    }
    ASSERT_FALSE(slots.empty());
    const std::span<std::uint8_t> scratch = windowBlockScratch();
    EXPECT_GE(scratch.size(), 54 + std::size_t{640} * 3 * 480);
    std::vector<const std::uint8_t*> starts;
    starts.reserve(slots.size() + 1);
    for (std::uint32_t* slot : slots) {
        starts.push_back(bytesOf(slot));
    }
    starts.push_back(scratch.data());
    std::sort(starts.begin(), starts.end());
    for (std::size_t i = 1; i < starts.size(); ++i) {
        EXPECT_GE(starts[i] - starts[i - 1], static_cast<std::ptrdiff_t>(slotBytes));
    }
    // The whole block holds them all, the scratch at its end.
    const std::span<std::uint8_t> block = windowBlock();
    EXPECT_GE(starts.front(), block.data());
    EXPECT_EQ(scratch.data() + scratch.size(), block.data() + block.size());

    std::uint32_t* middle = slots[slots.size() / 2];
    EXPECT_TRUE(giveBackWindowSizedBuffer(middle));
    EXPECT_EQ(takeWindowSizedBuffer(), middle);
    std::vector<std::uint32_t> elsewhere(windowSizedPixels);
    EXPECT_FALSE(giveBackWindowSizedBuffer(elsewhere.data()));
    for (std::uint32_t* slot : slots) {
        EXPECT_TRUE(giveBackWindowSizedBuffer(slot));
    }
}

// More window-sized Images than the block has slots: each keeps its own pixels, also
// when one is destroyed and its slot serves a new Image, which starts as MaskColour.
TEST(WindowBuffers, WindowSizedImagesNeverShareTheirPixels) {
    std::vector<Image*> images;
    for (Pixel colour = 1; colour <= 6; ++colour) {
        images.push_back(createImage(PageWidth, PageHeight));
        fillBox(images.back(), 0, 0, PageWidth - 1, PageHeight - 1, colour);
    }
    destroyImage(images[1]);
    images[1] = createImage(PageWidth, PageHeight);
    for (std::size_t i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(i);
        const Pixel expected = i == 1 ? MaskColour : static_cast<Pixel>(i + 1);
        EXPECT_EQ(images[i]->at(0, 0), expected);
        EXPECT_EQ(images[i]->at(PageWidth - 1, PageHeight - 1), expected);
    }
    for (Image* image : images) {
        destroyImage(image);
    }
}

}  // namespace
