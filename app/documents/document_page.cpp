/*
 * Turns stored page settings into the page as it lies and into a frame in layout units, and picks
 * the header or footer area a page shows. pageFrame() works from shownPage(), so its margins are
 * already turned for landscape; it then pushes the body inwards for the bands and shrinks what no
 * longer fits. The area functions are plain lookups on the bits of an area set and keep no state.
 */
#include "app/documents/document_page.h"

#include <algorithm>

namespace relaywright {

PageBox shownPage(const docfile::PageSettings& page)
{
    if (page.landscape == 0) return {page.width, page.height, page.left, page.right, page.top, page.bottom};
    // Stored 12240 by 15840 twips with a top margin of 720 lies as 15840 by 12240 with 720 as its
    // right margin. pageLyingAs() undoes exactly this mapping, so the two must change together.
    return {page.height, page.width, page.bottom, page.top, page.left, page.right};
}

docfile::PageSettings pageLyingAs(docfile::PageSettings page, const PageBox& shown, bool landscape)
{
    page.landscape = landscape ? 1 : 0;
    if (!landscape) {
        page.width = shown.width;
        page.height = shown.height;
        page.left = shown.left;
        page.right = shown.right;
        page.top = shown.top;
        page.bottom = shown.bottom;
        return page;
    }
    page.width = shown.height;
    page.height = shown.width;
    page.left = shown.top;
    page.right = shown.bottom;
    page.top = shown.right;
    page.bottom = shown.left;
    return page;
}

namespace {

// Lowers two margins of a length in proportion so that at least a twentieth
// of an inch is left between them.
void shrinkToLeave(double& first, double& second, double length)
{
    const double least = kLayoutUnitsPerInch / 20;
    const double room = std::max(0.0, length - least);
    // Room is at least 0, so a sum of 0 leaves here and the division below never meets a zero
    // divisor.
    if (first + second <= room) return;
    // Margins of 60 and 60 on a length of 96 have 91.2 of room: the factor is 0.76, each becomes
    // 45.6 and 4.8 stays between them.
    const double factor = room / (first + second);
    first *= factor;
    second *= factor;
}

} // namespace

PageFrame pageFrame(const docfile::PageSettings& page, double headerHeight, double footerHeight)
{
    const PageBox box = shownPage(page);
    PageFrame f;
    f.paperWidth = layoutUnits(box.width);
    f.paperHeight = layoutUnits(box.height);
    f.left = layoutUnits(box.left);
    f.right = layoutUnits(box.right);
    f.headerTop = layoutUnits(std::max(0, page.headerDistance));
    f.footerBottom = layoutUnits(std::max(0, page.footerDistance));
    // A height of 0 means no band, and the header distance then pushes nothing. With a margin of
    // 96, a band from 48 that is 60 high starts the body at 108.
    f.bodyTop = std::max(layoutUnits(box.top), headerHeight > 0 ? f.headerTop + headerHeight : 0.0);
    f.bodyBottom = std::max(layoutUnits(box.bottom), footerHeight > 0 ? f.footerBottom + footerHeight : 0.0);
    // Margins or bands that leave no room keep the body a sliver, taken from both sides alike.
    shrinkToLeave(f.left, f.right, f.paperWidth);
    shrinkToLeave(f.bodyTop, f.bodyBottom, f.paperHeight);
    return f;
}

int32_t headerAreaOfPage(int32_t areaSet, int32_t pageIndex)
{
    if (pageIndex == 0 && (areaSet & area::kFirstHeader)) return area::kFirstHeader;
    return (areaSet & area::kHeader) ? area::kHeader : 0;
}

int32_t footerAreaOfPage(int32_t areaSet, int32_t pageIndex)
{
    if (pageIndex == 0 && (areaSet & area::kFirstFooter)) return area::kFirstFooter;
    return (areaSet & area::kFooter) ? area::kFooter : 0;
}

bool isHeaderArea(int32_t a) { return a == area::kHeader || a == area::kFirstHeader; }

int32_t otherBandOfPage(int32_t a)
{
    switch (a) {
    case area::kHeader: return area::kFooter;
    case area::kFooter: return area::kHeader;
    case area::kFirstHeader: return area::kFirstFooter;
    case area::kFirstFooter: return area::kFirstHeader;
    default: return a;
    }
}

int32_t firstPageArea(int32_t a)
{
    if (a == area::kHeader) return area::kFirstHeader;
    if (a == area::kFooter) return area::kFirstFooter;
    return a;
}

int32_t followingPagesArea(int32_t a)
{
    if (a == area::kFirstHeader) return area::kHeader;
    if (a == area::kFirstFooter) return area::kFooter;
    return a;
}

int32_t areaToOpen(int32_t areaSet) { return (areaSet & area::kFirstHeader) ? area::kFirstHeader : area::kHeader; }

int32_t areaAfterSetChange(int32_t a, int32_t before, int32_t after)
{
    if (before == after) return a;
    // The first header's bit alone decides, for footers too: from set 5 to 15 area 4 becomes 8,
    // and from 15 to 5 it goes back.
    return (after & area::kFirstHeader) ? firstPageArea(a) : followingPagesArea(a);
}

std::string areaCaption(int32_t a)
{
    switch (a) {
    case area::kHeader: return "Header";
    case area::kFirstHeader: return "First Page Header";
    case area::kFooter: return "Footer";
    case area::kFirstFooter: return "First Page Footer";
    default: return "";
    }
}

} // namespace relaywright
