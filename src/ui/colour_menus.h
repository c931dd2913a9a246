// The drop-down colour menus: glow, menu picture, hover highlight, and the hovered
// item becoming the band's selection.
#pragma once

#include <array>

#include "display/image.h"
#include "model/band_tables.h"

inline constexpr int menuItemWidth = 88;
inline constexpr int menuItemHeight = 18;
inline constexpr int menuWidth = 88;
inline constexpr int glowWidth = 120;
inline constexpr int glowHeight = 36;
inline constexpr Pixel itemHighlightColour = 0x00C3A1;
inline constexpr int highlightAlpha = 128;

enum class MenuPicture { Digit, Multiplier, Tolerance };

inline constexpr int digitMenuHeight = 189;
inline constexpr int multiplierMenuHeight = 168;
inline constexpr int toleranceMenuHeight = 75;

struct ItemPosition {
    int x;
    int y;
};

struct MenuLayout {
    int band;
    bool anyType;  // false: shown only under `type`
    ResistorType type;
    ItemPosition glow;
    MenuPicture picture;
    ItemPosition menu;
    int itemCount;
    std::array<ItemPosition, 10> items;  // item 1 first; unused entries past itemCount

    [[nodiscard]] constexpr Rect itemBox(int item) const {
        const ItemPosition& at = items[static_cast<std::size_t>(item - 1)];
        return Rect::fromSize(at.x, at.y, menuItemWidth, menuItemHeight);
    }
};

// Column A steps by 18, but by 19 after items 3 and 9; column B steps by 18.
inline constexpr std::array<int, 10> columnA = {281, 299, 317, 336, 354, 372, 390, 408, 426, 445};
inline constexpr std::array<int, 4> columnB = {279, 297, 315, 333};

namespace menu_detail {
constexpr MenuLayout columnALayout(int band, bool anyType, ResistorType type, int x,
                                   MenuPicture picture, int itemCount) {
    MenuLayout layout{band, anyType, type, {x - 16, 246}, picture, {x, 278}, itemCount, {}};
    for (int i = 0; i < itemCount; ++i) {
        layout.items[static_cast<std::size_t>(i)] = {x, columnA[static_cast<std::size_t>(i)]};
    }
    return layout;
}
constexpr MenuLayout toleranceLayout() {
    MenuLayout layout{5, true, ResistorType::CR, {510, 246}, MenuPicture::Tolerance, {526, 278},
                      4, {}};
    for (int i = 0; i < 4; ++i) {
        layout.items[static_cast<std::size_t>(i)] = {526, columnB[static_cast<std::size_t>(i)]};
    }
    return layout;
}
}  // namespace menu_detail

// Band 3 has one layout per type; band 4 has a menu only in MFR.
inline constexpr std::array<MenuLayout, 6> menuLayouts = {
    menu_detail::columnALayout(1, true, ResistorType::CR, 26, MenuPicture::Digit, 10),
    menu_detail::columnALayout(2, true, ResistorType::CR, 151, MenuPicture::Digit, 10),
    menu_detail::columnALayout(3, false, ResistorType::CR, 276, MenuPicture::Multiplier, 9),
    menu_detail::columnALayout(3, false, ResistorType::MFR, 276, MenuPicture::Digit, 10),
    menu_detail::columnALayout(4, false, ResistorType::MFR, 401, MenuPicture::Multiplier, 9),
    menu_detail::toleranceLayout(),
};

// The Image that shows a menu picture.
Image* menuPictureImage(MenuPicture picture);

// The layout shown for a band under a type, or nullptr (band 4 in CR).
const MenuLayout* menuLayoutFor(int band, ResistorType type);

// Frame step: glow, menu and highlight of the open menu into frameImage.
void drawOpenMenu();
void trackOpenMenu(int itemCount, int band);
