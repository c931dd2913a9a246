// The band colours painted into the frame: five bands on the resistor body, five
// swatches heading the colour-menu columns.
#pragma once

#include <array>

#include "display/image.h"

struct BandBox {
    int band;
    Rect box;
};

// In painting order. The body bands lie under the resistor panel, which lets them
// show through its MaskColour windows only.
inline constexpr std::array<BandBox, 10> bandBoxes = {{
    {1, {256, 25, 268, 82}},    // body band 1
    {2, {284, 26, 299, 80}},    // body band 2
    {3, {314, 30, 329, 76}},    // body band 3
    {4, {342, 25, 354, 81}},    // body band 4
    {5, {369, 25, 382, 81}},    // body band 5
    {1, {24, 259, 94, 268}},    // swatch 1
    {2, {149, 259, 219, 268}},  // swatch 2
    {3, {274, 259, 344, 268}},  // swatch 3
    {4, {399, 259, 469, 268}},  // swatch 4
    {5, {524, 259, 594, 268}},  // swatch 5
}};

[[nodiscard]] constexpr const Rect& bodyBandBox(int band) {
    return bandBoxes[band - 1].box;
}
[[nodiscard]] constexpr const Rect& swatchBox(int band) {
    return bandBoxes[band + 4].box;
}

// Frame step: the ten boxes into frameImage in bandColour.
void paintBands();
