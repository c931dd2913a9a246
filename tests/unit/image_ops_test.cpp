// Drawing operations: exact arithmetic, clipping and the work page / shown page rules.
#include "display/image_ops.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr Pixel sentinel = 0x123456;

struct ImageDeleter {
    void operator()(Image* image) const { destroyImage(image); }
};
using ImagePtr = std::unique_ptr<Image, ImageDeleter>;

ImagePtr makeImage(int width, int height, Pixel fill) {
    ImagePtr image(createImage(width, height));
    fillBox(image.get(), 0, 0, width - 1, height - 1, fill);
    return image;
}

// The coordinates of every pixel that differs from `background`.
std::set<std::pair<int, int>> pixelsNot(const Image& image, Pixel background) {
    std::set<std::pair<int, int>> found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.at(x, y) != background) {
                found.emplace(x, y);
            }
        }
    }
    return found;
}

// Every test starts from both Pages filled with a sentinel, page 0 work and shown.
class PageTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int page = 0; page < PageCount; ++page) {
            selectPages(page, 0);
            fillBox(onWorkPage, 0, 0, PageWidth - 1, PageHeight - 1, sentinel);
        }
        selectPages(0, 0);
    }
};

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
// them, through each vector width the machine offers, against the rule in integers.
TEST(Blend, EveryChannelPairMatchesTheRuleInEveryVectorForm) {
    const auto rule = [](int s, int t, int k) {
        const int d = (s - t) * k;
        return t + (d >= 0 ? d / 256 : -((-d + 255) / 256));  // floor division
    };
    constexpr int width = 253;  // not a multiple of any vector width: the tails run too
    constexpr int height = 260;
    for (const bool wide : {false, true}) {
        const bool widened = useWideVectors(wide);
        if (wide && !widened) {
            continue;  // this machine has only the narrow form
        }
        for (const int alpha : {1, 64, 128, 200, 255}) {
            SCOPED_TRACE(::testing::Message() << "alpha " << alpha << (wide ? " wide" : " narrow"));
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
    useWideVectors(true);
}

TEST(Blend, ExtremeAlphas) {
    EXPECT_EQ(blendPixel(0x102030, 0xF0E0D0, 255), 0x102030u);
    const ImagePtr source = makeImage(1, 1, 0x000000);
    const ImagePtr target = makeImage(1, 1, 0xFFFFFF);
    drawImage(target.get(), 0, 0, source.get(), DrawMode::Blend, 0);
    EXPECT_EQ(target->at(0, 0), 0xFFFFFFu);
}

TEST(DrawImage, MaskColourIsComparedOnTheLow24BitsInEveryMode) {
    struct Case {
        Pixel source;
        DrawMode mode;
        Pixel expected;
    };
    const std::vector<Case> cases = {
        {0xFF00FF, DrawMode::Masked, sentinel},
        {0xFF00FF, DrawMode::Opaque, 0xFF00FF},
        {0xFF00FF, DrawMode::Blend, sentinel},
        {0xAAFF00FF, DrawMode::Masked, sentinel},
        {0xAAFF00FF, DrawMode::Opaque, 0xAAFF00FF},
        {0xFE00FF, DrawMode::Masked, 0xFE00FF},
        {0xFF00FE, DrawMode::Masked, 0xFF00FE},
        {0xAA123456, DrawMode::Masked, 0x123456},
        {0xFE00FF, DrawMode::Blend, blendPixel(0xFE00FF, sentinel, 128)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << std::hex << c.source << " mode " << static_cast<int>(c.mode));
        const ImagePtr target = makeImage(1, 1, sentinel);
        // A top byte only comes in with a picture file, so the source is built directly.
        const Image raw(1, 1, c.source);
        drawImage(target.get(), 0, 0, &raw, c.mode, 128);
        EXPECT_EQ(target->at(0, 0), c.expected);
    }
}

TEST(DrawImage, FreshImageIsInvisibleMaskedAndMaskColourOpaque) {
    const ImagePtr fresh(createImage(3, 2));
    const ImagePtr target = makeImage(4, 3, sentinel);
    drawImage(target.get(), 0, 0, fresh.get(), DrawMode::Masked, 0);
    EXPECT_TRUE(pixelsNot(*target, sentinel).empty());
    drawImage(target.get(), 1, 1, fresh.get(), DrawMode::Opaque, 0);
    EXPECT_EQ(pixelsNot(*target, sentinel),
              (std::set<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}));
}

TEST_F(PageTest, DrawImageClipsAtThePageBorders) {
    const ImagePtr source = makeImage(20, 20, 0x00AA00);
    struct Case {
        float x;
        float y;
        Rect expected;  // what changes; an empty rectangle for nothing
    };
    const std::vector<Case> cases =
        {
            {630, 470, {630, 470, 639, 479}}, {-5, 0, {0, 0, 14, 19}},
            {640, 0, {0, 0, -1, -1}},         {0, -20, {0, 0, -1, -1}},
            {-2.5F, 1.5F, {0, 2, 16, 21}},  // halves round away from zero: -3 and 2
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "at " << c.x << ", " << c.y);
        SetUp();
        drawImage(onWorkPage, c.x, c.y, source.get(), DrawMode::Opaque, 0);
        const auto changed = pixelsNot(pageImage(0), sentinel);
        std::set<std::pair<int, int>> expected;
        for (int y = c.expected.y1; y <= c.expected.y2; ++y) {
            for (int x = c.expected.x1; x <= c.expected.x2; ++x) {
                expected.emplace(x, y);
            }
        }
        EXPECT_EQ(changed, expected);
    }
}

TEST(FillBox, InclusiveCornersInEitherOrderAndClipped) {
    const ImagePtr a = makeImage(100, 30, sentinel);
    fillBox(a.get(), 0, 0, 87, 17, 0x00C3A1);
    const auto filled = pixelsNot(*a, sentinel);
    EXPECT_EQ(filled.size(), 88u * 18u);
    EXPECT_TRUE(filled.count({87, 17}) == 1 && filled.count({88, 17}) == 0 &&
                filled.count({87, 18}) == 0);
    const ImagePtr b = makeImage(100, 30, sentinel);
    fillBox(b.get(), 87, 17, 0, 0, 0x00C3A1);
    EXPECT_EQ(pixelsNot(*b, sentinel), filled);

    const ImagePtr c = makeImage(4, 3, sentinel);
    fillBox(c.get(), -10, -10, 1, 100, 0x1);
    EXPECT_EQ(pixelsNot(*c, sentinel).size(), 6u);
    fillBox(c.get(), 4, 0, 9, 2, 0x2);  // wholly outside
    EXPECT_EQ(pixelsNot(*c, sentinel).size(), 6u);
}

TEST(DrawLine, BresenhamStepsInBothDirections) {
    const std::vector<std::pair<Rect, std::set<std::pair<int, int>>>> cases = {
        {{0, 0, 4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {{4, 2, 0, 0}, {{4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {{0, 0, 2, 4}, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
        {{3, 1, 3, 1}, {{3, 1}}},
        {{5, 3, 1, 3}, {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}}},
    };
    for (const auto& [line, expected] : cases) {
        SCOPED_TRACE(::testing::Message()
                     << line.x1 << "," << line.y1 << " to " << line.x2 << "," << line.y2);
        const ImagePtr image = makeImage(8, 6, sentinel);
        drawLine(image.get(), line.x1, line.y1, line.x2, line.y2, 0);
        EXPECT_EQ(pixelsNot(*image, sentinel), expected);
    }
}

TEST_F(PageTest, DrawLineClipsAtThePageBorder) {
    drawLine(onWorkPage, 319, 239, 319, 559, 0);
    std::set<std::pair<int, int>> expected;
    for (int y = 239; y <= 479; ++y) {
        expected.emplace(319, y);
    }
    EXPECT_EQ(pixelsNot(pageImage(0), sentinel), expected);

    // A clipped diagonal: the part on the page ends on the border rows and columns.
    SetUp();
    drawLine(onWorkPage, 319, 239, -161, 239 + 480, 0);
    const auto diagonal = pixelsNot(pageImage(0), sentinel);
    EXPECT_EQ(diagonal.count({319, 239}), 1u);
    EXPECT_EQ(diagonal.count({79, 479}), 1u);  // -161 + 240 rows from the centre
    for (const auto& [x, y] : diagonal) {
        EXPECT_EQ(x + y, 319 + 239);
    }

    // Wholly outside on one side: nothing at all.
    SetUp();
    drawLine(onWorkPage, -5, -5, -100, 300, 0);
    drawLine(onWorkPage, 700, 10, 900, 10, 0);
    EXPECT_TRUE(pixelsNot(pageImage(0), sentinel).empty());
}

TEST_F(PageTest, FloodFillStopsAtDiagonalWallsAndThePageEdge) {
    // A diagonal wall from the top edge to the bottom edge splits the page in two.
    drawLine(onWorkPage, 100, 0, 579, 479, 0);
    floodFill(10, 400, 0, 0);
    const Image& page = pageImage(0);
    for (int y = 0; y < PageHeight; ++y) {
        const int wall = 100 + y;
        EXPECT_EQ(page.at(0, y), 0u);
        if (wall + 1 < PageWidth) {
            ASSERT_EQ(page.at(wall + 1, y), sentinel) << "the fill leaked through row " << y;
        }
        EXPECT_EQ(page.at(wall - 1 < 0 ? 0 : wall - 1, y), 0u);
    }
}

TEST_F(PageTest, FloodFillFindsTheRegionBeforePainting) {
    // Fill-coloured pixels inside the region neither stop nor redirect the fill: a line
    // of them across the whole page must not keep it from the right-hand part.
    fillBox(onWorkPage, 0, 0, PageWidth - 1, PageHeight - 1, MaskColour);
    drawLine(onWorkPage, 500, 0, 420, 479, 0x00FF00);
    drawLine(onWorkPage, 319, 239, 319, 479, 0);
    floodFill(318, 329, 0x00FF00, 0);
    EXPECT_TRUE(pixelsNot(pageImage(0), 0x00FF00).size() == 241u);  // only the wall stays black
    EXPECT_EQ(pageImage(0).at(639, 479), 0x00FF00u);

    SetUp();
    floodFill(-1, 5, 0, 0);  // off the page
    fillBox(onWorkPage, 5, 5, 5, 5, 0x000001);
    floodFill(5, 5, 0, 0x000001);  // on a border pixel
    EXPECT_EQ(pixelsNot(pageImage(0), sentinel).size(), 1u);
}

TEST_F(PageTest, FloodFillFindsEachRegionAfreshAfterEarlierFills) {
    // The fill keeps its map of found pixels from call to call; a map left unclear would
    // make later fills of the same region stop short.
    drawLine(onWorkPage, 320, 0, 320, 479, 0);
    for (const Pixel colour : {0x0000FFu, 0x00FF00u, 0xFF0000u}) {
        SCOPED_TRACE(::testing::Message() << std::hex << colour);
        floodFill(10, 10, colour, 0);
        floodFill(600, 470, colour + 1, 0);
        const Image& page = pageImage(0);
        for (int y = 0; y < PageHeight; ++y) {
            for (int x = 0; x < PageWidth; ++x) {
                const Pixel expected = x < 320 ? colour : x > 320 ? colour + 1 : 0;
                ASSERT_EQ(page.at(x, y), expected) << x << ", " << y;
            }
        }
    }
}

TEST_F(PageTest, FloodFillReachesTheSameRegionWhateverItsFillColour) {
    // Random walls of lines; a fill whose colour is the border colour must blacken
    // exactly the pixels that a fill of another colour reaches.
    unsigned seed = 12345;
    const auto next = [&seed](int range) {
        seed = seed * 1103515245U + 12345U;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(range));
    };
    for (int i = 0; i < 40; ++i) {
        drawLine(onWorkPage, next(800) - 80, next(600) - 60, next(800) - 80, next(600) - 60, 0);
    }
    const Image walls = pageImage(0);
    floodFill(320, 240, 0x0000FF, 0);
    const Image general = pageImage(0);
    drawImage(onWorkPage, 0, 0, &walls, DrawMode::Opaque, 0);
    floodFill(320, 240, 0, 0);
    const Image& inPlace = pageImage(0);
    long reached = 0;
    for (int y = 0; y < PageHeight; ++y) {
        for (int x = 0; x < PageWidth; ++x) {
            const bool generalReached = general.at(x, y) == 0x0000FF;
            const bool inPlaceReached = walls.at(x, y) != 0 && inPlace.at(x, y) == 0;
            ASSERT_EQ(generalReached, inPlaceReached) << x << ", " << y;
            reached += generalReached ? 1 : 0;
        }
    }
    EXPECT_GT(reached, 1000);
}

TEST_F(PageTest, ReadPixelGrabRectAndClearScreenUseTheWorkPageOnly) {
    fillBox(onWorkPage, 639, 479, 639, 479, 0x010203);
    EXPECT_EQ(readPixel(639, 479), 0x010203u);
    EXPECT_EQ(readPixel(-1, -1), OffPage);
    EXPECT_EQ(readPixel(640, 0), OffPage);
    EXPECT_EQ(readPixel(0, 480), OffPage);

    const ImagePtr small = makeImage(641, 11, 0x777777);
    grabRect(0, 0, 640, 10, small.get());  // reaches off the page: nothing copied
    EXPECT_EQ(small->width(), 641);
    EXPECT_TRUE(pixelsNot(*small, 0x777777).empty());

    const ImagePtr whole(createImage(PageWidth, PageHeight));
    grabRect(639, 479, 0, 0, whole.get());
    EXPECT_EQ(whole->at(639, 479), 0x010203u);
    EXPECT_EQ(whole->at(0, 0), sentinel);

    const ImagePtr tooSmall = makeImage(4, 4, 0x777777);
    grabRect(0, 0, 9, 9, tooSmall.get());  // never written past its pixels
    EXPECT_EQ(tooSmall->width(), 4);

    selectPages(1, 0);
    clearScreen();
    EXPECT_TRUE(pixelsNot(pageImage(1), 0).empty());
    EXPECT_TRUE(pixelsNot(pageImage(0), sentinel).size() == 1u);
    selectPages(0, 0);
}

TEST(CreateImage, SizesAndDefaultFill) {
    EXPECT_EQ(createImage(0, 5), nullptr);
    EXPECT_EQ(createImage(5, -1), nullptr);
    const ImagePtr image(createImage(3, 2));
    EXPECT_TRUE(pixelsNot(*image, MaskColour).empty());
}

TEST(RoundCoordinate, HalvesAwayFromZeroAndPinned) {
    EXPECT_EQ(roundCoordinate(2.5F), 3);
    EXPECT_EQ(roundCoordinate(-2.5F), -3);
    EXPECT_EQ(roundCoordinate(2.49F), 2);
    EXPECT_EQ(roundCoordinate(1e30F), 16777216);
    EXPECT_EQ(roundCoordinate(-1e30F), -16777216);
}

TEST_F(PageTest, ShownPageRecordsOnlyRowsThatReallyChanged) {
    takeShownPageChanges();
    const ImagePtr frame = makeImage(PageWidth, PageHeight, sentinel);
    fillBox(frame.get(), 0, 100, 639, 120, 0x1);
    drawImage(onWorkPage, 0, 0, frame.get(), DrawMode::Opaque, 0);
    RowBand band = takeShownPageChanges();
    EXPECT_EQ(band.first, 100);
    EXPECT_EQ(band.last, 120);
    drawImage(onWorkPage, 0, 0, frame.get(), DrawMode::Opaque, 0);  // the same frame again
    EXPECT_TRUE(takeShownPageChanges().empty());

    // An overlay that is MaskColour but for one row changes that row only.
    const ImagePtr overlay(createImage(PageWidth, PageHeight));
    drawImage(onWorkPage, 0, 0, overlay.get(), DrawMode::Masked, 0);
    EXPECT_TRUE(takeShownPageChanges().empty());
    fillBox(overlay.get(), 600, 300, 601, 300, 0x2);
    drawImage(onWorkPage, 0, 0, overlay.get(), DrawMode::Masked, 0);
    band = takeShownPageChanges();
    EXPECT_EQ(band.first, 300);
    EXPECT_EQ(band.last, 300);

    selectPages(1, 0);  // drawing on the hidden page costs the window nothing
    fillBox(onWorkPage, 0, 0, 10, 10, 0x2);
    EXPECT_TRUE(takeShownPageChanges().empty());
    selectPages(1, 1);
    band = takeShownPageChanges();
    EXPECT_EQ(band.first, 0);
    EXPECT_EQ(band.last, PageHeight - 1);
    selectPages(0, 0);
}

// A frame skips copying rows that it knows to hold already, so every way of writing a
// row must be remembered. Random writes of every kind, with few colours so that equal
// rows of different history are common; every whole-page copy must come out exact and
// the shown page's record must cover every row that changed.
TEST_F(PageTest, WholePageCopiesStayExactWhateverWroteTheRowsBefore) {
    std::mt19937 random(20261216);
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const std::array<Pixel, 3> colours = {sentinel, 0x000001, MaskColour};
    const auto colour = [&] { return colours[static_cast<std::size_t>(pick(0, 2))]; };
    std::array<ImagePtr, 3> images = {makeImage(PageWidth, PageHeight, sentinel),
                                      makeImage(PageWidth, PageHeight, sentinel),
                                      makeImage(PageWidth, PageHeight, 0x000001)};
    const ImagePtr small(createImage(40, 7));
    const auto sameAs = [](const Image& a, const Image& b) {
        for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                if (a.at(x, y) != b.at(x, y)) {
                    return ::testing::AssertionFailure() << "differ at " << x << "," << y;
                }
            }
        }
        return ::testing::AssertionSuccess();
    };
    takeShownPageChanges();
    for (int step = 0; step < 600; ++step) {
        Image& target = *images[static_cast<std::size_t>(pick(0, 2))];
        const Image& source = *images[static_cast<std::size_t>(pick(0, 2))];
        const int x = pick(0, PageWidth - 1);
        const int y = pick(0, PageHeight - 1);
        const Image before = pageImage(0);
        const auto overlayMode = [&] {
            return pick(0, 1) == 0 ? DrawMode::Masked : DrawMode::Blend;
        };
        switch (pick(0, 11)) {
            case 0:
                fillBox(&target, x, y, x + pick(0, 200), y + pick(0, 30), colour());
                break;
            case 1:
                // Runs of MaskColour at either end and in the middle of the source rows.
                fillBox(small.get(), pick(0, 39), pick(0, 6), pick(0, 39), pick(0, 6), colour());
                drawImage(&target, pick(-20, PageWidth), y, small.get(),
                          static_cast<DrawMode>(std::array{0, 1, 6}[pick(0, 2)]), 128);
                break;
            case 2:
                target.row(y)[x] = colour();  // as a picture being loaded writes
                break;
            case 3:
                drawLine(&target, x, y, pick(0, PageWidth - 1), pick(0, PageHeight - 1), colour());
                break;
            case 4:
                fillBox(onWorkPage, x, y, x + pick(0, 100), y, colour());
                break;
            case 5:
                grabRect(0, 0, PageWidth - 1, pick(0, 1) == 0 ? PageHeight - 1 : y, &target);
                EXPECT_TRUE(sameAs(target, pageImage(0))) << "step " << step;
                break;
            case 6:
                drawImage(onWorkPage, 0, 0, &source, DrawMode::Opaque, 0);
                EXPECT_TRUE(sameAs(pageImage(0), source)) << "step " << step;
                break;
            case 7:
                drawImage(&target, 0, 0, &source, overlayMode(), 128);
                break;
            case 8:
                drawImage(onWorkPage, 0, 0, &source, overlayMode(), 128);
                break;
            default:
                if (target.height() == PageHeight) {
                    drawImage(&target, 0, 0, &source, DrawMode::Opaque, 0);
                    EXPECT_TRUE(sameAs(target, source)) << "step " << step;
                }
                break;
        }
        const RowBand band = takeShownPageChanges();
        for (int row = 0; row < PageHeight; ++row) {
            const bool changed =
                std::memcmp(before.row(row), pageImage(0).row(row), PageWidth * sizeof(Pixel)) != 0;
            EXPECT_TRUE(!changed || (row >= band.first && row <= band.last))
                << "row " << row << " changed unrecorded at step " << step;
        }
        if (::testing::Test::HasFailure()) {
            break;
        }
    }
}

// An overlay across the page marks only the columns it covers; putting the frame back
// must still restore every pixel it covered, to the first and the last.
TEST_F(PageTest, AFrameDrawnBackAfterAnOverlayRestoresEveryCoveredPixel) {
    const ImagePtr frame = makeImage(PageWidth, PageHeight, sentinel);
    const ImagePtr overlay(createImage(PageWidth, PageHeight));
    fillBox(overlay.get(), 100, 10, 300, 10, 0x000001);
    fillBox(overlay.get(), 0, 20, PageWidth - 1, 20, 0x000001);
    fillBox(overlay.get(), PageWidth - 1, 21, PageWidth - 1, 21, 0x000001);
    for (const DrawMode mode : {DrawMode::Masked, DrawMode::Blend}) {
        drawImage(onWorkPage, 0, 0, frame.get(), DrawMode::Opaque, 0);
        takeShownPageChanges();
        drawImage(onWorkPage, 0, 0, overlay.get(), mode, 128);
        RowBand band = takeShownPageChanges();
        EXPECT_EQ(band.first, 10);
        EXPECT_EQ(band.last, 21);
        drawImage(onWorkPage, 0, 0, frame.get(), DrawMode::Opaque, 0);
        band = takeShownPageChanges();
        EXPECT_EQ(band.first, 10);
        EXPECT_EQ(band.last, 21);
        EXPECT_EQ(pixelsNot(pageImage(0), sentinel).size(), 0U);
    }
}

}  // namespace
