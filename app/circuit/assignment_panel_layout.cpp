/*
 * Works out the geometry and wording of the assignment panel without touching a widget or keeping
 * state between calls. Page heights come from the kind and class of the parent; they are stacked
 * into rectangles, and those rectangles then give the number of scroll steps and the offset for a
 * scroll value. Element 0 of the rectangles is reserved for the parent even when it has no page,
 * so children start at index 1. The page functions share the twip units of the area, while the
 * placing of the title bar and page area returns pixels.
 */
#include "app/circuit/assignment_panel_layout.h"

#include "app/circuit/assignment_links.h"
#include "app/circuit/delay_time.h"
#include "platform/rw16convert/rw16convert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace relaywright {

namespace {

using namespace assignmode;

constexpr int32_t kPageHeight = 1680, kCycleOrTriggerPageHeight = 2010;
constexpr int32_t kContactOptionPageHeight = 1995, kAssociatedSwitchPageHeight = 2325;
constexpr int32_t kDelayRelayClass = 10;

bool hasTwoDelayRows(int32_t classType, int32_t symbolClass)
{
    return isRelay(1, symbolClass) || isRelay(6, symbolClass) || isRelay(3, symbolClass) ||
           symbolClass == kDelayRelayClass || classType == kPhaseMonitor;
}

std::string counted(int32_t n, const char* one, const char* many) { return std::to_string(n) + (n == 1 ? one : many); }

} // namespace

// Converts fixed twip positions to whole pixels, with the divisor held to at least 1 so a zero
// scale cannot divide by zero. At 15 twips per pixel the bar starts at 10 and is 24 high.
AssignmentPanelPlaces PlaceAssignmentPanel(int32_t paneWidth, int32_t paneHeight, int32_t twipsPerPixel)
{
    constexpr int32_t kBarTop = 150, kBarHeight = 360, kCaptionTop = 60, kCaptionHeight = 240;
    const auto pixels = [twipsPerPixel](int32_t twips) { return twips / std::max(1, twipsPerPixel); };
    const int32_t width = std::max(0, paneWidth);
    AssignmentPanelPlaces places;
    places.titleBar = {0, pixels(kBarTop), width, pixels(kBarHeight)};
    places.caption = {0, pixels(kCaptionTop), width, pixels(kCaptionHeight)};
    // The page area begins on the bar's last pixel row, so the two edges share one line: 10 + 24 -
    // 1 = 33.
    const int32_t areaTop = places.titleBar.top + places.titleBar.height - 1;
    places.pageArea = {0, areaTop, width, std::max(0, paneHeight - areaTop)};
    return places;
}

bool ParentHasPage(int32_t parentKind)
{
    return parentKind != kSwitch && parentKind != kBreaker && parentKind != kCommonPoint;
}

int32_t ParentPageHeight(int32_t classType, int32_t symbolClass, bool expanded)
{
    if (!ParentHasPage(classType)) return 0;
    if (!expanded) return kCollapsedPageHeight;
    // Association loads leave here with the plain height, before the symbol class is looked at.
    if (!isAssignmentLoad(classType) || isAssociationLoad(classType)) return kPageHeight;
    int32_t height = symbolClass == kCyclingClass || symbolClass == kTriggerClass ? kCycleOrTriggerPageHeight
                                                                                   : kPageHeight;
    if (symbolClass == 22 || symbolClass == 63) height += 330;
    // The delay rows are alternatives, so a page gains 600 or 300 twips, not both; the 330 above
    // is added independently of them.
    if (hasTwoDelayRows(classType, symbolClass))
        height += 600;
    else if (isRelay(5, symbolClass))
        height += 300;
    return height;
}

int32_t ChildPageHeight(int32_t parentKind, int32_t parentClass, bool expanded)
{
    if (!expanded) return kCollapsedPageHeight;
    // Group parents are settled first, so the parent's class matters only for kinds that have a
    // page.
    if (!ParentHasPage(parentKind)) return kPageHeight;
    if (isAssociationLoad(parentKind)) return kAssociatedSwitchPageHeight;
    if (isRelay(1, parentClass) || parentKind == kPhaseMonitor) return kContactOptionPageHeight;
    return kPageHeight;
}

// Stacks the pages with a one-pixel overlap so that neighbouring borders coincide. At 15 twips per
// pixel, a parent and a child of 1680 each occupy 0 to 1680 and 1665 to 3345.
std::vector<PanelRect> LayOutPanelPages(int32_t parentHeight, const std::vector<int32_t>& childHeights,
                                        const PanelArea& area)
{
    const int32_t pixel = area.twipsPerPixel;
    std::vector<PanelRect> items(1);
    int32_t top = 0;
    if (parentHeight > 0) {
        items[0] = {-pixel, 0, area.width, parentHeight};
        top = parentHeight - pixel;
    }
    for (const int32_t height : childHeights) {
        items.push_back({-pixel, top, area.width, top + height});
        top += height - pixel;
    }
    // Pages narrow for the scroll bar only when the last one overruns the area; an exact fit keeps
    // the full width.
    if (items.back().bottom > area.height)
        for (PanelRect& item : items) item.right = area.width - area.scrollBarWidth;
    return items;
}

int32_t PanelFirstItem(const std::vector<PanelRect>& items, bool parentHasPage)
{
    if (parentHasPage) return 0;
    return items.size() > 1 ? 1 : -1;
}

int32_t PanelItemCount(const std::vector<PanelRect>& items, bool parentHasPage)
{
    return static_cast<int32_t>(items.size()) - 1 + (parentHasPage ? 1 : 0);
}

// Counts how many leading pages must scroll away before the rest fits. With a parent and two
// children of 1680, 15 twips per pixel and an area of 3000, the last bottom is 5010; one page gone
// leaves 3345, two leave 1680, so the result is 2.
int32_t PanelScrollSteps(const std::vector<PanelRect>& items, bool parentHasPage, const PanelArea& area)
{
    const int32_t first = PanelFirstItem(items, parentHasPage);
    if (first < 0 || PanelItemCount(items, parentHasPage) == 0) return 0;
    const int32_t lastBottom = items.back().bottom;
    if (area.height >= lastBottom) return 0;
    int32_t scrolled = items[first].height() - area.twipsPerPixel;
    int32_t steps = 1;
    for (size_t i = first + 1; i < items.size() && area.height < lastBottom - scrolled; ++i) {
        scrolled += items[i].height() - area.twipsPerPixel;
        ++steps;
    }
    return steps;
}

int32_t PanelScrollOffset(const std::vector<PanelRect>& items, bool parentHasPage, int32_t value, int32_t maximum,
                          const PanelArea& area)
{
    int32_t offset = 0;
    if (value == 1) {
        if (parentHasPage)
            offset = -items[0].bottom;
        else if (items.size() > 1)
            offset = -items[1].bottom;
    } else if (value >= 2 && static_cast<size_t>(value - 1) < items.size()) {
        offset = -items[value - 1].bottom;
    }
    const int32_t lastBottom = items.back().bottom;
    // At the last step the final page is drawn down to the area's bottom edge rather than leaving
    // a gap. In the example of three pages, value 2 first gives -3345, which becomes 3000 - 5010 =
    // -2010.
    if (value == maximum && area.height > offset + lastBottom) offset = area.height - lastBottom;
    return offset;
}

std::string DelayValueText(float stored)
{
    const DelayParts p = StoredDelayParts(stored);
    std::string text;
    if (p.hours > 0) text += counted(p.hours, " Hour ", " Hours ");
    if (p.minutes > 0) text += counted(p.minutes, " Minute ", " Minutes ");
    // Hundredths force the seconds to be written even when they are 0, padded to two digits: 0
    // seconds and 5 hundredths read "0.05 Seconds".
    if (p.hundredths == 0) {
        if (p.seconds > 0) text += counted(p.seconds, " Second", " Seconds");
    } else {
        char fraction[8];
        std::snprintf(fraction, sizeof fraction, ".%02d", p.hundredths);
        text += std::to_string(p.seconds) + fraction + " Seconds";
    }
    return text.empty() ? "None" : text;
}

// Manual reset is kept in the sign of the delay: ticking turns 30 into -30 and clearing turns it
// back. Zero has no usable sign, so a special constant stands for it and must be matched before
// the absolute value is taken, or clearing would not return to 0.
float ManualResetApplied(float property2, bool ticked)
{
    if (ticked) return property2 == 0.0f ? kZeroDelayWithAlternative : -std::fabs(property2);
    return property2 == kZeroDelayWithAlternative ? 0.0f : std::fabs(property2);
}

RemovalQuestion ChildRemovalQuestion(int32_t parentKind)
{
    const auto assignment = [](const char* what) {
        return RemovalQuestion{"Remove Assignment",
                               std::string("Do you wish to remove this contact's assignment with the ") + what};
    };
    switch (parentKind) {
    case kSwitch: return {"Remove From Switch Group", "Do you wish remove this switch from the group?"};
    case kBreaker:
        return {"Remove From Circuit Breaker Group", "Do you wish remove this circuit breaker from the group?"};
    case kCommonPoint: return {"Remove From Common Point Group", "Do you wish remove this common point from the group?"};
    default: break;
    }
    // Association loads are recognised by a test rather than a single kind, so it runs before the
    // second switch, whose default would otherwise call them relays.
    if (isAssociationLoad(parentKind))
        return {"Remove Association", "Do you wish to remove this symbol's association with the load?"};
    switch (parentKind) {
    case kMultiPosition: return assignment("multi-position control head?");
    case kPushButton: return assignment("pushbutton control head?");
    case kPhaseMonitor: return assignment("phase monitor?");
    case kCounter: return assignment("counter");
    default: return assignment("relay?");
    }
}

} // namespace relaywright
