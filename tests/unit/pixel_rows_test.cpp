// The row loops' arithmetic: the Blend rule in every form of the loops (plain, and the
// vector forms this build has: x86's, or WebAssembly's in the browser build) and at the
// extremes of alpha.
#include <gtest/gtest.h>

#include <vector>

#include "display/drawing.h"
#include "display/pixel_rows.h"
#include "drawing_fixture.h"

namespace {

using drawing_fixture::ImagePtr;
using drawing_fixture::makeImage;

TEST(Blend, ChannelRuleAtAlpha128) {
    struct Case {
        Pixel source;
        Pixel target;
        Pixel expected;
    };
    const std::vector<Case> cases = {
        {0x00C3A1, 0x000000, 0x006251}, {0x00C3A1, 0xFFFFFF, 0x7EE0CF},
        {0xD6D8B9, 0x000000, 0x6B6C5D}, {0xD6D8B9, 0xFFFFFF, 0xEAEBDB},
        {0x000000, 0xFFFFFF, 0x7E7E7E},  // a move down rounds one step further
        {0xFFFFFF, 0x000000, 0x808080}, {0x336699, 0x336699, 0x336699},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.source << " over " << c.target);
        const ImagePtr source = makeImage(1, 1, c.source);
        const ImagePtr target = makeImage(1, 1, c.target);
        drawImage(target.get(), 0, 0, source.get(), DrawMode::Blend, 128);
        EXPECT_EQ(target->at(0, 0), c.expected);
    }
}

// Every pair of channel values, at several alphas and with MaskColour pixels among
// them, through each form of the loops the build and machine offer, against the rule in
// integers: so the vector forms equal the plain one for Blend and Masked alike.
TEST(Blend, EveryChannelPairMatchesTheRuleInEveryLoopForm) {
    const auto rule = [](int s, int t, int k) {
        const int d = (s - t) * k;
        return t + (d >= 0 ? d / 256 : -((-d + 255) / 256));  // floor division
    };
    constexpr int width = 253;  // not a multiple of any vector width: the tails run too
    constexpr int height = 260;
    const RowForm widest = widestRowForm();
#if defined(__SSE2__)
    // A build for x86 or the browser's vectors that fell back to the plain loops would
    // pass the rule and prove nothing of its vector form.
    EXPECT_GE(widest, RowForm::Sse2);
#endif
    for (const RowForm form : {RowForm::Plain, RowForm::Sse2, RowForm::Avx2}) {
        if (!useRowForm(form)) {
            continue;  // not in this build or on this processor
        }
        for (const int alpha : {1, 64, 128, 200, 255}) {
            SCOPED_TRACE(::testing::Message()
                         << "alpha " << alpha << ", form " << static_cast<int>(form));
            Image source(width, height, 0);
            Image target(width, height, 0);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const int i = (y * width + x) & 0xFFFF;
                    source.row(y)[x] =
                        (i % 37 == 0) ? MaskColour
                                      : static_cast<Pixel>(((i >> 8) << 16) | ((i & 0xFF) << 8) |
                                                           ((i * 7) & 0xFF));
                    target.row(y)[x] =
                        0xAB000000 | static_cast<Pixel>(((i & 0xFF) << 16) | ((i >> 8) << 8) |
                                                        ((i * 13 + 5) & 0xFF));
                }
            }
            const Image before = target;
            drawImage(&target, 0, 0, &source, DrawMode::Blend, alpha);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const Pixel s = source.at(x, y);
                    const Pixel t = before.at(x, y);
                    Pixel expected = t;
                    if (s != MaskColour) {
                        expected = 0;
                        for (const int shift : {16, 8, 0}) {
                            const auto channel = [shift](Pixel p) {
                                return static_cast<int>((p >> shift) & 0xFF);
                            };
                            expected |= static_cast<Pixel>(rule(channel(s), channel(t), alpha + 1))
                                        << shift;
                        }
                    }
                    ASSERT_EQ(target.at(x, y), expected) << x << ", " << y;
                }
            }
            Image masked = before;
            drawImage(&masked, 0, 0, &source, DrawMode::Masked, 0);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const Pixel s = source.at(x, y);
                    ASSERT_EQ(masked.at(x, y), s == MaskColour ? before.at(x, y) : s);
                }
            }
        }
    }
    useRowForm(widest);
}

TEST(Blend, ExtremeAlphas) {
    EXPECT_EQ(blendPixel(0x102030, 0xF0E0D0, 255), 0x102030u);
    const ImagePtr source = makeImage(1, 1, 0x000000);
    const ImagePtr target = makeImage(1, 1, 0xFFFFFF);
    drawImage(target.get(), 0, 0, source.get(), DrawMode::Blend, 0);
    EXPECT_EQ(target->at(0, 0), 0xFFFFFFu);
}

}  // namespace
