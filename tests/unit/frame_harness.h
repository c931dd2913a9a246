// Stand-ins for the program's pictures and a hit map on page 1, so that the frame steps
// run as in the program without picture files. Every picture is one flat colour of its
// own, which lets a test tell from a single pixel what was drawn where; the two resistor
// panels get MaskColour windows over the body bands, one column wider on each side.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <mutex>
#include <vector>

#include "display/drawing.h"
#include "display/input_state.h"
#include "display/screen.h"
#include "model/band_tables.h"
#include "model/resistance_value.h"
#include "shell/image_resources.h"
#include "shell/program_flow.h"
#include "ui/band_painting.h"
#include "ui/click_handling.h"
#include "ui/colour_menus.h"
#include "ui/readout.h"
#include "ui/resistor_picture.h"

namespace harness {

inline constexpr Pixel backgroundColour = 0x203040;
inline constexpr Pixel glowColour = 0x405060;
inline constexpr Pixel digitMenuColour = 0x506070;
inline constexpr Pixel multiplierMenuColour = 0x607080;
inline constexpr Pixel toleranceMenuColour = 0x708090;
inline constexpr Pixel panelColour = 0x8090A0;
inline constexpr Pixel radioOffColour = 0x112233;
inline constexpr Pixel radioOnColour = 0x223344;
inline constexpr Pixel hitMapNeutral = 0x404040;

inline constexpr Pixel glyphColour(int glyph) {
    return 0x300000 | (static_cast<Pixel>(glyph) << 8) | static_cast<Pixel>(glyph);
}

struct Point {
    int x;
    int y;
};

inline constexpr Point centre(const Rect& box) {
    return {(box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2};
}

// Off every control of the hit map and off every menu.
inline constexpr Point nowhere = {600, 150};

inline Point swatch(int band) {
    return centre(swatchBox(band));
}
inline Point item(int band, ResistorType type, int number) {
    return centre(menuLayoutFor(band, type)->itemBox(number));
}
inline constexpr Point mfrButton = {mfrButtonX + radioWidth / 2, mfrButtonY + radioHeight / 2};
inline constexpr Point crButton = {crButtonX + radioWidth / 2, crButtonY + radioHeight / 2};

// The mouse as the window would leave it before a frame: pointer there, exactly these
// buttons down.
inline void setMouse(Point at, int buttons) {
    const std::lock_guard lock(displayLock);
    feedPointerMoved(at.x, at.y);
    for (int bit : {primaryButton, secondaryButton, middleButton}) {
        feedButton(bit, (buttons & bit) != 0);
    }
}

inline Image* flatImage(int width, int height, Pixel colour) {
    Image* image = createImage(width, height);
    fillBox(image, 0, 0, static_cast<float>(width - 1), static_cast<float>(height - 1), colour);
    return image;
}

inline Image* panelImage(std::initializer_list<int> windowBands) {
    Image* panel = flatImage(panelWidth, panelHeight, panelColour);
    for (int band : windowBands) {
        const Rect& body = bodyBandBox(band);
        fillBox(panel, static_cast<float>(body.x1 - panelX - 1), 0,
                static_cast<float>(body.x2 - panelX + 1), static_cast<float>(panelHeight - 1),
                MaskColour);
    }
    return panel;
}

inline void fillRect(WorkPageTarget, const Rect& box, Pixel colour) {
    fillBox(onWorkPage, static_cast<float>(box.x1), static_cast<float>(box.y1),
            static_cast<float>(box.x2), static_cast<float>(box.y2), colour);
}

// One whole frame of the program's steps; the tests read frameImage afterwards.
inline void composeFrame() {
    runFrame();
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        backgroundImage = flatImage(PageWidth, PageHeight, backgroundColour);
        frameImage = createImage(PageWidth, PageHeight);
        radioOffImage = flatImage(radioWidth, radioHeight, radioOffColour);
        radioOnImage = flatImage(radioWidth, radioHeight, radioOnColour);
        digitMenuImage = flatImage(menuWidth, digitMenuHeight, digitMenuColour);
        multiplierMenuImage = flatImage(menuWidth, multiplierMenuHeight, multiplierMenuColour);
        toleranceMenuImage = flatImage(menuWidth, toleranceMenuHeight, toleranceMenuColour);
        menuGlowImage = flatImage(glowWidth, glowHeight, glowColour);
        // CR covers body band 4, the band it does not use.
        crPanelImage = panelImage({1, 2, 3, 5});
        mfrPanelImage = panelImage({1, 2, 3, 4, 5});
        for (int glyph = 0; glyph < glyphCount; ++glyph) {
            const GlyphCell& cell = glyphCells[static_cast<std::size_t>(glyph)];
            glyphImages[static_cast<std::size_t>(glyph)] =
                flatImage(cell.x2 - cell.x1 + 1, glyphHeight, glyphColour(glyph));
        }
        itemHighlightImage = flatImage(menuItemWidth, menuItemHeight, itemHighlightColour);
        shadeImage = flatImage(shadeWidth, shadeHeight, shadeColour);

        selectPages(1, 0);
        fillRect(onWorkPage, {0, 0, PageWidth - 1, PageHeight - 1}, hitMapNeutral);
        fillRect(onWorkPage, Rect::fromSize(mfrButtonX, mfrButtonY, radioWidth, radioHeight),
                 mfrButtonHitColour);
        fillRect(onWorkPage, Rect::fromSize(crButtonX, crButtonY, radioWidth, radioHeight),
                 crButtonHitColour);
        for (int band = 1; band <= BandCount; ++band) {
            fillRect(onWorkPage, swatchBox(band), swatchHitColour[static_cast<std::size_t>(band)]);
        }
        selectPages(0, 0);

        {
            const std::lock_guard lock(displayLock);
            resetInputState();
            feedActivation(true);
        }
        setStartSelection();
        setStartState();
        openMenu = 0;
        clickLatched = 0;
        readoutText.clear();
    }

    void TearDown() override {
        for (Image** image :
             {&backgroundImage, &frameImage, &radioOffImage, &radioOnImage, &digitMenuImage,
              &multiplierMenuImage, &toleranceMenuImage, &menuGlowImage, &mfrPanelImage,
              &crPanelImage, &itemHighlightImage, &shadeImage}) {
            destroyImage(*image);
            *image = nullptr;
        }
        for (Image*& glyph : glyphImages) {
            destroyImage(glyph);
            glyph = nullptr;
        }
        selectPages(0, 0);
        const std::lock_guard lock(displayLock);
        resetInputState();
    }

    [[nodiscard]] static Pixel framePixel(Point at) { return frameImage->at(at.x, at.y); }
};

}  // namespace harness
