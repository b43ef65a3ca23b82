#pragma once
// Searching the diagram's texts: the cells' descriptions, identification
// boxes and wire identifications, and the drawing layer's text boxes. The
// engine searches and keeps the hits (ACCESSSEARCH); this holds what the find
// panel keeps between searches (the last text, the hit gone to, the recent
// texts, the panel's place over each window, the area options) and its rules
// as plain functions. `RunFindSearch` runs after every edit that can change a
// text, with or without the panel, so the count stays current; the panel
// (find_panel.h) only shows what is here.

#include "shared/records/search.h"

#include <QRectF>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace relaywright {

// The area options ctRadioFindTextLayers(0..2).
enum FindArea : int32_t { kNoFindArea = -1, kFindAll = 0, kFindGrid = 1, kFindDrawing = 2 };

struct FindAreaOptions {
    std::array<bool, 3> enabled{true, true, true};
    int32_t chosen = kFindAll; // kNoFindArea when none is chosen
    bool operator==(const FindAreaOptions&) const = default;
};

// The engine's area mask of the chosen option: 1 the cells, 2 the text boxes,
// 3 both; 0 (nothing searched) when the chosen option is disabled and "All" too.
int32_t findSearchMask(const FindAreaOptions& options);
// UpdateFindAreaOptions for the shown layers: "Grid" follows the grid layer,
// "Drawing" the drawing layer, "All" needs both. A chosen option that became
// disabled moves to another (true is answered then); with none chosen the
// first enabled one is taken.
bool updateFindAreaOptions(FindAreaOptions& options, bool gridShown, bool drawingShown);

// Stepping through `count` hits from hit `index` (1-based, 0 none), wrapping.
int32_t nextFoundIndex(int32_t index, int32_t count);
int32_t previousFoundIndex(int32_t index, int32_t count);

// The recent list after a search for `text` (trimmed): a text not in the list
// goes to its front and empty entries go; the list has no length limit.
std::vector<std::string> recentFindTextsAfter(std::vector<std::string> list, const std::string& text);

// "(n Found)"; "(0 Found)" for none.
std::string findResultText(int32_t count);

// The panel's left edge over a window toolbar panel: not left of the panel,
// not over the window's vertical scroll bar. `fits` is false when even the
// rightmost place lies left of the toolbar panel (the window is too narrow).
struct FindPanelPlace {
    int32_t left = 0;
    bool fits = false;
};
FindPanelPlace placeFindPanel(int32_t wantedLeft, int32_t toolbarLeft, int32_t toolbarWidth, int32_t scrollBarWidth,
                              int32_t panelWidth);

// GoToFoundItem fills this share of the window's smaller side with the hit.
inline constexpr double kFoundItemShare = 0.9;

// What the find panel keeps for the whole run.
struct FindState {
    std::string LastFindText;                        // the text of the last search
    int32_t FoundIndex = 0;                          // the hit last gone to, 0 none
    std::array<int32_t, 2> FindPanelLeft{-1, -1};    // per window, pixels of the client area; -1 never shown
    std::vector<std::string> recentTexts;            // ctcomboFindText; the settings keep ten
    FindAreaOptions areas;
};
FindState& findState();
// Back to the start-up state (tests).
void resetFindState();

// What the find panel shows of the search; the main window's panel sets
// itself while it exists.
class FindResultView {
public:
    virtual ~FindResultView() = default;
    virtual void showResultCount(int32_t count) = 0;
    virtual void showAreaOptions() = 0;
    // Shows the panel over the diagram window under the cursor (window 0
    // when the cursor is over neither).
    virtual void showOverWindowUnderCursor() = 0;
};
FindResultView*& findResultView();
// The Edit menu's "Find Text": the panel over the window under the cursor
// (nothing without the panel).
void FindTextCommand();

// Searches `LastFindText` in the chosen area and shows the count; the number of hits.
int32_t RunFindSearch();
// The engine's number of hits on the panel, with the step buttons enabled by it.
void UpdateFindResultCount();
// The area options for the layers shown now; true when the choice moved.
bool UpdateFindAreaOptions();
// The same for the layers about to be shown (a new or loaded diagram).
bool UpdateFindAreaOptionsFor(bool gridShown, bool drawingShown);
int32_t FoundItemCount();
// Hit n of the last search, nullopt when there is none.
std::optional<rw::SEARCHHIT> FoundItem(int32_t n);
// The rectangle of a hit at zoom 1 for window `window`: a cell with its
// connecting lines, or a text box; nullopt when the hit is no longer in the
// diagram or has no size.
std::optional<QRectF> FoundItemRect(int32_t window, const rw::SEARCHHIT& hit);

} // namespace relaywright
