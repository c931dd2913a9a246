// The colour the start-up floor (tools/floor_window.cpp) fills its window with, and the
// figures tools wait to see on screen before they time it.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t floorColour = 0x336699;
