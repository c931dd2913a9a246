// The two screen Pages: which one the page operations work on, which one the window
// shows, and the record of the shown page's changed rows that presentation reads.
#pragma once

#include "display/image.h"

inline constexpr int PageWidth = 640;
inline constexpr int PageHeight = 480;
// The block that holds window-sized pixels is laid out below the Images, so it cannot
// name the Pages' size; it must agree with it.
static_assert(windowSizedPixels == std::size_t{PageWidth} * PageHeight);
inline constexpr int PageCount = 2;

// Tag for the operations whose target is the work page rather than an Image.
struct WorkPageTarget {};
inline constexpr WorkPageTarget onWorkPage{};

void selectPages(int workPage, int shownPage);

// ---- For the display layer's own use (presentation, picture loading) and tests -------

int workPageNumber();
int shownPageNumber();
// Raw access to a Page; the caller holds displayLock while a presentation may run.
Image& pageImage(int page);
// Marks rows of a Page as changed (only the shown page's record is ever presented).
void markPageRows(int page, int first, int last);
// Takes and clears the record of changed rows of the shown page; everything after a
// switch of the shown page or a repaint request. Caller holds displayLock.
RowBand takeShownPageChanges();
void requestFullRepaint();
// Called, under displayLock, when the shown page gets its first change since the last
// presentation pass; the window backend uses it to present without waiting.
void setShownPageWatcher(void (*watcher)());

// Where an operation writes: an Image or a Page, seen as rows of pixels.
struct Surface {
    Image* image;
    int page;  // -1 for an Image
};

// The work page as a Surface; the caller holds displayLock.
Surface workPageSurface();
// As markPageRows, for rows already on the page; a Surface's page of -1 marks nothing.
void noteChangedRows(int page, int first, int last);
