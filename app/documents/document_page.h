#pragma once
// The arithmetic of a document's pages, apart from any window: the page as it
// lies (a landscape page is the portrait page turned a quarter turn
// clockwise), the frame of a page in layout units with its header and footer
// bands, the zoom steps, and the header and footer areas and their moves.
//
// Layout units: every document is laid out at 96 units to the inch (a pixel
// of a 100 % screen), whatever the screen, the zoom or the printer; views and
// printers scale the finished layout, so the pages break alike everywhere.

#include "app/documents/document_container.h"

#include <array>
#include <cstdint>
#include <string>

namespace relaywright {

inline constexpr int32_t kTwipsPerInch = 1440;
inline constexpr double kLayoutUnitsPerInch = 96.0;
constexpr double layoutUnits(double twips) { return twips * kLayoutUnitsPerInch / kTwipsPerInch; }

// View modes of a document.
inline constexpr int32_t kNormalView = 0, kPageLayoutView = 2, kFloatingTextView = 3;

// Zoom percentages of the menus (1149..1159, popup 248..258).
inline constexpr std::array<int32_t, 11> kZoomSteps{10, 20, 25, 50, 75, 100, 150, 200, 250, 300, 400};
inline constexpr int32_t kMinimumZoom = 10, kMaximumZoom = 400;

// Header and footer areas as the component reports the one being edited.
namespace area {
inline constexpr int32_t kHeader = 1, kFirstHeader = 2, kFooter = 4, kFirstFooter = 8, kBody = 16;
// The area sets the program writes: header and footer (5), with their own first-page versions (15).
inline constexpr int32_t kHeaderAndFooter = 5, kWithFirstPage = 15;
} // namespace area

// A page's size and margins in twips, as it lies.
struct PageBox {
    int32_t width = 0, height = 0, left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const PageBox&) const = default;
};
// The page as it lies: in landscape its width is the stored height, its top
// margin the stored left one, its right the stored top, its bottom the stored
// right and its left the stored bottom.
PageBox shownPage(const docfile::PageSettings& page);
// `page` set to lie as `shown` lies, in landscape when `landscape` (turned
// back to stand in portrait); its other settings stay.
docfile::PageSettings pageLyingAs(docfile::PageSettings page, const PageBox& shown, bool landscape);

// One page in layout units: the paper, the margins of the body text (pushed
// inwards where a header or footer band needs the room) and the bands.
struct PageFrame {
    double paperWidth = 0, paperHeight = 0;
    double left = 0, right = 0;      // margins
    double bodyTop = 0, bodyBottom = 0; // from the paper's top and bottom edges
    double headerTop = 0;            // the header band's top
    double footerBottom = 0;         // the footer band's bottom, from the paper's bottom edge

    double textWidth() const { return paperWidth - left - right; }
    double bodyHeight() const { return paperHeight - bodyTop - bodyBottom; }
    bool operator==(const PageFrame&) const = default;
};
// The frame of `page` with header and footer bands of the given heights
// (layout units; the tallest of the areas a page may show). Header and
// footer distances below 0 count as 0; a body never shrinks below one
// twentieth of an inch.
PageFrame pageFrame(const docfile::PageSettings& page, double headerHeight, double footerHeight);

// The header (1 or 2) and footer (4 or 8) page `pageIndex` (from 0) shows for
// an area set; 0 when the set has none.
int32_t headerAreaOfPage(int32_t areaSet, int32_t pageIndex);
int32_t footerAreaOfPage(int32_t areaSet, int32_t pageIndex);
bool isHeaderArea(int32_t area);
// Toolbar 16: 1 <-> 4 and 2 <-> 8; anything else stays.
int32_t otherBandOfPage(int32_t area);
// Toolbar 17: 1 -> 2, 4 -> 8; toolbar 18: 2 -> 1, 8 -> 4; anything else stays.
int32_t firstPageArea(int32_t area);
int32_t followingPagesArea(int32_t area);
// The area button 19 and popup 242 open: the first page's header when the
// set has first-page areas, else the header of the following pages.
int32_t areaToOpen(int32_t areaSet);
// The area being edited after the header and footer dialog changed the set
// from `before` to `after`.
int32_t areaAfterSetChange(int32_t area, int32_t before, int32_t after);
// The name shown on a band being edited: "Header", "First Page Header", ...
std::string areaCaption(int32_t area);

} // namespace relaywright
