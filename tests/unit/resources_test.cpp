// The committed pictures keep the promises that the program's drawing relies on: their
// sizes, the hit map's control colours, the resistor panels' windows over the body
// bands, the readout's panel colour, and overlays that sit in the background without
// a seam. Read from Resources/ as the program reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "display/bitmap_loader.h"
#include "shell/image_resources.h"
#include "ui/band_painting.h"
#include "ui/click_handling.h"
#include "ui/colour_menus.h"
#include "ui/readout.h"
#include "ui/resistor_picture.h"

namespace {

DecodedBitmap decodeFile(const PictureFile& file) {
    std::ifstream in(file.path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    return decodeBitmap(bytes);
}

// The whole picture at its promised size. Any other ends the test that asked with a
// message, since every check below reads pixels by the promised coordinates.
const DecodedBitmap& picture(const PictureFile& file) {
    static std::map<std::string, DecodedBitmap> decoded;
    auto found = decoded.find(file.path);
    if (found == decoded.end()) {
        DecodedBitmap bitmap = decodeFile(file);
        if (bitmap.fault != BitmapFault::None || bitmap.width != file.width ||
            bitmap.height != file.height ||
            bitmap.pixels.size() != static_cast<std::size_t>(file.width) * file.height) {
            throw std::runtime_error(std::string(file.path) +
                                     " is missing, damaged or not of its promised size");
        }
        found = decoded.emplace(file.path, std::move(bitmap)).first;
    }
    return found->second;
}

Pixel at(const DecodedBitmap& bitmap, int x, int y) {
    return bitmap.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.width) +
                         static_cast<std::size_t>(x)];
}

std::vector<Pixel> controlColours() {
    std::vector<Pixel> colours = {mfrButtonHitColour, crButtonHitColour};
    colours.insert(colours.end(), swatchHitColour.begin() + 1, swatchHitColour.end());
    return colours;
}

// Calls check(x, y) for every pixel of the rectangle, stopping at the first false.
template <typename Check>
void forEachPixel(const Rect& box, Check check) {
    for (int y = box.y1; y <= box.y2; ++y) {
        for (int x = box.x1; x <= box.x2; ++x) {
            if (!check(x, y)) {
                return;
            }
        }
    }
}

constexpr std::array<PictureFile, 11> allPictures = {
    mainPicture,      hitMapPicture,         radioOffPicture,      radioOnPicture,
    digitMenuPicture, multiplierMenuPicture, toleranceMenuPicture, menuGlowPicture,
    mfrPanelPicture,  crPanelPicture,        glyphSheetPicture};

TEST(Resources, EveryPictureIsAWhole24BitFileOfItsImagesSize) {
    for (const PictureFile& file : allPictures) {
        SCOPED_TRACE(file.path);
        std::ifstream in(file.path, std::ios::binary);
        std::array<char, 30> header{};
        in.read(header.data(), header.size());
        ASSERT_TRUE(in) << "missing or short";
        // 24 bits keep the exact colours that the hit map and the masks depend on.
        EXPECT_EQ(header[28], 24);
        EXPECT_EQ(header[29], 0);

        const DecodedBitmap bitmap = decodeFile(file);
        EXPECT_EQ(bitmap.fault, BitmapFault::None);
        EXPECT_EQ(bitmap.width, file.width);
        EXPECT_EQ(bitmap.height, file.height);
    }
}

// ---- The hit map -----------------------------------------------------------------------

TEST(HitMapPicture, EveryControlHasItsColourOverItsWholeArea) {
    const DecodedBitmap& hitMap = picture(hitMapPicture);
    struct Control {
        const char* name;
        Rect box;
        Pixel colour;
    };
    std::vector<Control> controls = {
        {"upper type button", Rect::fromSize(mfrButtonX, mfrButtonY, radioWidth, radioHeight),
         mfrButtonHitColour},
        {"lower type button", Rect::fromSize(crButtonX, crButtonY, radioWidth, radioHeight),
         crButtonHitColour},
    };
    for (int band = 1; band <= 5; ++band) {
        controls.push_back(
            {"swatch", swatchBox(band), swatchHitColour[static_cast<std::size_t>(band)]});
    }
    for (const Control& control : controls) {
        forEachPixel(control.box, [&](int x, int y) {
            EXPECT_EQ(at(hitMap, x, y), control.colour)
                << control.name << " at (" << x << ", " << y << ")";
            return at(hitMap, x, y) == control.colour;
        });
    }
}

TEST(HitMapPicture, NoControlColourLiesUnderAnyMenuItem) {
    // A click on an item must close its menu, whatever layout is open.
    const DecodedBitmap& hitMap = picture(hitMapPicture);
    const std::vector<Pixel> controls = controlColours();
    for (const MenuLayout& layout : menuLayouts) {
        for (int item = 1; item <= layout.itemCount; ++item) {
            forEachPixel(layout.itemBox(item), [&](int x, int y) {
                const bool control =
                    std::find(controls.begin(), controls.end(), at(hitMap, x, y)) != controls.end();
                EXPECT_FALSE(control) << "band " << layout.band << " item " << item << " at (" << x
                                      << ", " << y << ")";
                return !control;
            });
        }
    }
}

// ---- The resistor panels ----------------------------------------------------------------

struct PanelCase {
    const char* name;
    PictureFile file;
    std::array<bool, 6> bandShows;  // by band number
};

void PrintTo(const PanelCase& c, std::ostream* os) {
    *os << c.name;
}

class ResistorPanel : public ::testing::TestWithParam<PanelCase> {};

// A body band is painted over its whole box, so the panel may let it through only
// inside the body: in every column of a shown band's box, each run of MaskColour must
// have the resistor itself (not the background) right above and below it.
TEST_P(ResistorPanel, BodyBandsShowThroughWindowsInsideTheBodyOnly) {
    const PanelCase& c = GetParam();
    const DecodedBitmap& panel = picture(c.file);
    const DecodedBitmap& background = picture(mainPicture);
    ASSERT_EQ(panel.width, panelWidth);
    ASSERT_EQ(background.width, PageWidth);

    for (int band = 1; band <= 5; ++band) {
        SCOPED_TRACE("band " + std::to_string(band));
        const Rect& box = bodyBandBox(band);
        int windowPixels = 0;
        for (int x = box.x1; x <= box.x2; ++x) {
            int columnWindow = 0;
            for (int y = box.y1; y <= box.y2; ++y) {
                if (at(panel, x - panelX, y - panelY) != MaskColour) {
                    continue;
                }
                const int top = y;
                while (y <= box.y2 && at(panel, x - panelX, y - panelY) == MaskColour) {
                    ++y;
                }
                const int bottom = y - 1;
                columnWindow += bottom - top + 1;
                ASSERT_GT(top, box.y1) << "window reaches the box's top at x " << x;
                ASSERT_LT(bottom, box.y2) << "window reaches the box's bottom at x " << x;
                for (int edge : {top - 1, bottom + 1}) {
                    const Pixel beside = at(panel, x - panelX, edge - panelY);
                    EXPECT_NE(beside, at(background, x, edge))
                        << "background borders the window at (" << x << ", " << edge << ")";
                }
            }
            if (c.bandShows[static_cast<std::size_t>(band)]) {
                // Every column of the band shows, over most of the body's height.
                EXPECT_GE(columnWindow, 30) << "at x " << x;
            }
            windowPixels += columnWindow;
        }
        if (!c.bandShows[static_cast<std::size_t>(band)]) {
            EXPECT_EQ(windowPixels, 0) << "an unused band shows";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Resources, ResistorPanel,
    ::testing::Values(PanelCase{"CR", crPanelPicture, {false, true, true, true, false, true}},
                      PanelCase{"MFR", mfrPanelPicture, {false, true, true, true, true, true}}),
    [](const ::testing::TestParamInfo<PanelCase>& info) { return std::string(info.param.name); });

// ---- The readout ------------------------------------------------------------------------

TEST(ReadoutPictures, TheBackgroundUnderTheReadoutIsThePanelColour) {
    // The column after a "1" and every space show the background, not a glyph.
    const DecodedBitmap& background = picture(mainPicture);
    forEachPixel(readoutArea, [&](int x, int y) {
        EXPECT_EQ(at(background, x, y), readoutPanelColour) << "at (" << x << ", " << y << ")";
        return at(background, x, y) == readoutPanelColour;
    });
}

TEST(ReadoutPictures, GlyphsStayInsideTheirCellsOnThePanelColour) {
    const DecodedBitmap& sheet = picture(glyphSheetPicture);
    ASSERT_EQ(sheet.height, glyphHeight);
    auto inCell = [](int x) {
        return std::any_of(glyphCells.begin(), glyphCells.end(),
                           [x](const GlyphCell& cell) { return x >= cell.x1 && x <= cell.x2; });
    };
    for (int x = 0; x < sheet.width; ++x) {
        // A glyph is cut with its whole cell, so its first and last rows are background
        // in the readout; columns between cells are never cut at all.
        for (int y : {0, glyphHeight - 1}) {
            EXPECT_EQ(at(sheet, x, y), readoutPanelColour) << "at (" << x << ", " << y << ")";
        }
        if (!inCell(x)) {
            for (int y = 0; y < glyphHeight; ++y) {
                EXPECT_EQ(at(sheet, x, y), readoutPanelColour) << "between cells at x " << x;
            }
        }
    }
    for (int glyph = 0; glyph < glyphCount; ++glyph) {
        const GlyphCell& cell = glyphCells[static_cast<std::size_t>(glyph)];
        int ink = 0;
        forEachPixel({cell.x1, 0, cell.x2, glyphHeight - 1}, [&](int x, int y) {
            ink += at(sheet, x, y) != readoutPanelColour ? 1 : 0;
            return true;
        });
        EXPECT_GT(ink, 0) << "cell of glyph " << glyph << " is empty";
    }
}

// ---- Menus and overlays -----------------------------------------------------------------

const PictureFile& menuFile(MenuPicture menu) {
    switch (menu) {
        case MenuPicture::Digit:
            return digitMenuPicture;
        case MenuPicture::Multiplier:
            return multiplierMenuPicture;
        case MenuPicture::Tolerance:
            return toleranceMenuPicture;
    }
    return digitMenuPicture;
}

Pixel itemColour(const MenuLayout& layout, int item) {
    const auto entry = static_cast<std::size_t>(item);
    switch (layout.picture) {
        case MenuPicture::Digit:
            return digitColour[entry];
        case MenuPicture::Multiplier:
            return multiplierColour[entry];
        case MenuPicture::Tolerance:
            return toleranceColour[entry];
    }
    return 0;
}

TEST(MenuPictures, EachItemRowShowsTheColourItPaints) {
    for (const MenuLayout& layout : menuLayouts) {
        const DecodedBitmap& menu = picture(menuFile(layout.picture));
        for (int item = 1; item <= layout.itemCount; ++item) {
            // A swatch of at least 6 x 6 pixels in the item's own rows.
            const Rect box = layout.itemBox(item);
            const Pixel colour = itemColour(layout, item);
            bool found = false;
            for (int y = box.y1 - layout.menu.y; y + 5 <= box.y2 - layout.menu.y && !found; ++y) {
                for (int x = 0; x + 5 < menu.width && !found; ++x) {
                    bool block = true;
                    forEachPixel({x, y, x + 5, y + 5}, [&](int bx, int by) {
                        block = at(menu, bx, by) == colour;
                        return block;
                    });
                    found = block;
                }
            }
            EXPECT_TRUE(found) << "band " << layout.band << " item " << item;
        }
    }
}

TEST(OverlayPictures, OpaqueOverlaysMeetTheBackgroundWithoutASeam) {
    const DecodedBitmap& background = picture(mainPicture);
    struct Placement {
        const PictureFile* file;
        int x;
        int y;
    };
    std::vector<Placement> placements = {{&radioOnPicture, mfrButtonX, mfrButtonY},
                                         {&radioOnPicture, crButtonX, crButtonY},
                                         {&radioOffPicture, mfrButtonX, mfrButtonY},
                                         {&radioOffPicture, crButtonX, crButtonY}};
    for (const MenuLayout& layout : menuLayouts) {
        placements.push_back({&menuGlowPicture, layout.glow.x, layout.glow.y});
    }
    for (const Placement& placement : placements) {
        const DecodedBitmap& overlay = picture(*placement.file);
        SCOPED_TRACE(std::string(placement.file->path) + " at " + std::to_string(placement.x) +
                     ", " + std::to_string(placement.y));
        // The outermost ring of the overlay equals what it covers.
        const Rect ring = Rect::fromSize(0, 0, overlay.width, overlay.height);
        forEachPixel(ring, [&](int x, int y) {
            if (x != 0 && y != 0 && x != ring.x2 && y != ring.y2) {
                return true;
            }
            EXPECT_EQ(at(overlay, x, y), at(background, placement.x + x, placement.y + y))
                << "at (" << x << ", " << y << ")";
            return at(overlay, x, y) == at(background, placement.x + x, placement.y + y);
        });
    }
}

}  // namespace
