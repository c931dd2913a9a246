// The shown page's record of changed rows, which is all that presentation reads.
#include <gtest/gtest.h>

#include "display/drawing.h"
#include "display/pages.h"
#include "drawing_fixture.h"

namespace {

using drawing_fixture::ImagePtr;
using drawing_fixture::makeImage;
using drawing_fixture::PageTest;
using drawing_fixture::sentinel;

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

}  // namespace
