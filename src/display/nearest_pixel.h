// The one rule between the page's pixels and the pixels that show it, in a window or on
// a canvas of any size: each shown pixel shows the page pixel under its centre, which
// gives it at least half its colour. Presentation, the desktop pointer and the page's
// pointer and touch all go through it, so what a click or a finger lands on is exactly
// the page pixel shown there.
#pragma once

#include <vector>

// The page pixel under shown pixel `position` of `shownExtent`, for a page `pageExtent`
// across: floor((2 position + 1) page / (2 shown)). At a whole factor N this is
// floor(position / N); positions left of or above the shown area stay negative.
constexpr int toPagePosition(int position, int shownExtent, int pageExtent) {
    const long long numerator = (2LL * position + 1) * pageExtent;
    const long long denominator = 2LL * shownExtent;
    const long long quotient = numerator / denominator;
    return static_cast<int>(numerator % denominator < 0 ? quotient - 1 : quotient);
}

// toPagePosition for every shown pixel 0 to shownExtent - 1, to look up in a row loop.
std::vector<int> nearestPagePositions(int shownExtent, int pageExtent);
