// The nearest-pixel table, made once per size so that the row loops only look it up.
#include "display/nearest_pixel.h"

#include <cstddef>

std::vector<int> nearestPagePositions(int shownExtent, int pageExtent) {
    std::vector<int> positions(static_cast<std::size_t>(shownExtent > 0 ? shownExtent : 0));
    for (int i = 0; i < shownExtent; ++i) {
        positions[static_cast<std::size_t>(i)] = toPagePosition(i, shownExtent, pageExtent);
    }
    return positions;
}
