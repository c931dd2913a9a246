// Small helpers for the drawing tests: Images that free themselves, the set of pixels
// that differ from a background, and a fixture that starts from both Pages filled with a
// sentinel, page 0 work and shown.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

#include "display/drawing.h"

namespace drawing_fixture {

inline constexpr Pixel sentinel = 0x123456;

struct ImageDeleter {
    void operator()(Image* image) const { destroyImage(image); }
};
using ImagePtr = std::unique_ptr<Image, ImageDeleter>;

inline ImagePtr makeImage(int width, int height, Pixel fill) {
    ImagePtr image(createImage(width, height));
    fillBox(image.get(), 0, 0, width - 1, height - 1, fill);
    return image;
}

// The coordinates of every pixel that differs from `background`.
inline std::set<std::pair<int, int>> pixelsNot(const Image& image, Pixel background) {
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

}  // namespace drawing_fixture
