// The Pages live until the program ends. An operation on a Page holds the display lock
// from its first to its last pixel and records the rows of the shown page it changed:
// that record is all presentation reads.
#include "display/pages.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <mutex>

#include "display/screen.h"

namespace {

// Made at their first use rather than before main: filling 2.4 MB of fresh memory is
// hundreds of page faults, which would hold back the window that the program opens on
// its display thread. Never destroyed, so a presentation may run until the very end.
std::array<Image, PageCount>& pages() {
    static auto* const all = new std::array<Image, PageCount>{Image(PageWidth, PageHeight, 0),
                                                              Image(PageWidth, PageHeight, 0)};
    return *all;
}
int workPage = 0;
int shownPage = 0;
RowBand shownPageChanges;
bool fullRepaintPending = true;
void (*shownPageWatcher)() = nullptr;

}  // namespace

void noteChangedRows(int page, int first, int last) {
    if (page != shownPage || last < first) {
        return;
    }
    if (shownPageChanges.empty()) {
        shownPageChanges = {first, last};
        if (shownPageWatcher != nullptr) {
            shownPageWatcher();
        }
    } else {
        shownPageChanges.first = std::min(shownPageChanges.first, first);
        shownPageChanges.last = std::max(shownPageChanges.last, last);
    }
}

Surface workPageSurface() {
    return {&pages()[static_cast<std::size_t>(workPage)], workPage};
}

void selectPages(int work, int shown) {
    if (work < 0 || work >= PageCount || shown < 0 || shown >= PageCount) {
        return;
    }
    const std::lock_guard lock(displayLock);
    workPage = work;
    if (shown != shownPage) {
        shownPage = shown;
        fullRepaintPending = true;
    }
}

int workPageNumber() {
    return workPage;
}
int shownPageNumber() {
    return shownPage;
}
Image& pageImage(int page) {
    return pages()[static_cast<std::size_t>(page)];
}

void markPageRows(int page, int first, int last) {
    noteChangedRows(page, std::max(first, 0), std::min(last, PageHeight - 1));
}

RowBand takeShownPageChanges() {
    RowBand band = shownPageChanges;
    if (fullRepaintPending) {
        band = {0, PageHeight - 1};
        fullRepaintPending = false;
    }
    shownPageChanges = {};
    return band;
}

void requestFullRepaint() {
    fullRepaintPending = true;
}

void setShownPageWatcher(void (*watcher)()) {
    shownPageWatcher = watcher;
}
