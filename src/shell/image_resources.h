// The program's 28 Images: created and filled from the Resources pictures at
// start-up, destroyed at shut-down. Also puts the hit map on page 1.
#pragma once

#include <array>

#include "display/image.h"

struct GlyphCell {
    int x1;
    int x2;  // inclusive; every cell spans rows 0 to 16 of the glyph sheet
};

inline constexpr int glyphHeight = 17;
inline constexpr int glyphCount = 16;
// Not evenly spaced: some cells touch, others leave gaps of up to eight columns.
inline constexpr std::array<GlyphCell, glyphCount> glyphCells = {{
    {0, 15},     // "0"
    {17, 24},    // "1"
    {29, 41},    // "2"
    {44, 58},    // "3"
    {59, 73},    // "4"
    {75, 88},    // "5"
    {91, 104},   // "6"
    {107, 118},  // "7"
    {122, 135},  // "8"
    {138, 151},  // "9"
    {153, 156},  // "."
    {165, 177},  // "k"
    {178, 195},  // "M"
    {197, 213},  // ohm sign
    {214, 231},  // plus-minus sign
    {232, 253},  // "%"
}};

struct PictureFile {
    const char* path;
    int width;
    int height;
};

inline constexpr PictureFile mainPicture = {"Resources/Main.bmp", 640, 480};
inline constexpr PictureFile hitMapPicture = {"Resources/Collision.bmp", 640, 480};
inline constexpr PictureFile radioOffPicture = {"Resources/RB-Off.bmp", 24, 23};
inline constexpr PictureFile radioOnPicture = {"Resources/RB-On.bmp", 24, 23};
inline constexpr PictureFile digitMenuPicture = {"Resources/ColourMenu.bmp", 88, 189};
inline constexpr PictureFile multiplierMenuPicture = {"Resources/ColourMenuX.bmp", 88, 168};
inline constexpr PictureFile toleranceMenuPicture = {"Resources/ColourMenuT.bmp", 88, 75};
inline constexpr PictureFile menuGlowPicture = {"Resources/DropMenuGlow.bmp", 120, 36};
inline constexpr PictureFile mfrPanelPicture = {"Resources/MFR.bmp", 504, 58};
inline constexpr PictureFile crPanelPicture = {"Resources/CR.bmp", 504, 58};
// At least as wide as the last glyph cell; the generator draws exactly this size.
inline constexpr PictureFile glyphSheetPicture = {"Resources/Characters.bmp", 256, 17};

extern Image* backgroundImage;
extern Image* frameImage;
extern Image* radioOffImage;
extern Image* radioOnImage;
extern Image* digitMenuImage;
extern Image* multiplierMenuImage;
extern Image* toleranceMenuImage;
extern Image* menuGlowImage;
extern Image* mfrPanelImage;
extern Image* crPanelImage;
extern std::array<Image*, glyphCount> glyphImages;
extern Image* itemHighlightImage;
extern Image* shadeImage;

void loadImageResources();
// Every Image once, in the shut-down order; each pointer is left null.
void destroyImageResources();
