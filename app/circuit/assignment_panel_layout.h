#pragma once
// The assignment panel's geometry and texts as plain functions: page heights
// in twips, the page column, the scroll positions and offsets, the delay
// texts and the removal questions. The panel widget draws what these say.

#include <cstdint>
#include <string>
#include <vector>

namespace relaywright {

inline constexpr int32_t kCollapsedPageHeight = 1020;

// A place in pixels.
struct PixelRect {
    int32_t left = 0, top = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

// The panel in the properties pane (pixels, the pane's coordinates): the
// title bar where the drawing-object face has its own (150 twips down, 360
// high), the caption across the bar (within it, 60 twips down, 240 high) and
// the page area under the bar, sharing its bottom line, down to the pane's
// bottom. Nothing is negative in a pane too small for it.
struct AssignmentPanelPlaces {
    PixelRect titleBar, caption, pageArea;
};
AssignmentPanelPlaces PlaceAssignmentPanel(int32_t paneWidth, int32_t paneHeight, int32_t twipsPerPixel);

struct PanelRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t height() const { return bottom - top; }
    bool operator==(const PanelRect&) const = default;
};

// The page area in twips and the screen's twips per pixel.
struct PanelArea {
    int32_t width = 0, height = 0, scrollBarWidth = 0, twipsPerPixel = 15;
};

// The parent's page height; 0 for parents without a page (switch, breaker
// and common-point groups).
int32_t ParentPageHeight(int32_t classType, int32_t symbolClass, bool expanded);
// A child page's height under a parent of that kind and class.
int32_t ChildPageHeight(int32_t parentKind, int32_t parentClass, bool expanded);
bool ParentHasPage(int32_t parentKind);

// Elements 0 (the parent, bottom 0 without a page) to n (the children) in
// twips; pages overlap by one pixel, and leave room for the scroll bar when
// they run below the area.
std::vector<PanelRect> LayOutPanelPages(int32_t parentHeight, const std::vector<int32_t>& childHeights,
                                        const PanelArea& area);
// 0 when the parent has a page, else -1 without children, else 1.
int32_t PanelFirstItem(const std::vector<PanelRect>& items, bool parentHasPage);
int32_t PanelItemCount(const std::vector<PanelRect>& items, bool parentHasPage);
// The scroll positions needed (0: no scrolling).
int32_t PanelScrollSteps(const std::vector<PanelRect>& items, bool parentHasPage, const PanelArea& area);
// The offset (0 or negative) for scroll value `value` of a bar whose maximum is `maximum`.
int32_t PanelScrollOffset(const std::vector<PanelRect>& items, bool parentHasPage, int32_t value, int32_t maximum,
                          const PanelArea& area);

// "1 Hour 2 Minutes 3.05 Seconds", "None" for 0.
std::string DelayValueText(float stored);
// Property 2 after "Manual Reset" was ticked or cleared.
float ManualResetApplied(float property2, bool ticked);

struct RemovalQuestion {
    std::string title, text;
};
RemovalQuestion ChildRemovalQuestion(int32_t parentKind);

} // namespace relaywright
