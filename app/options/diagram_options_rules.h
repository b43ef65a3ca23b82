#pragma once
// The Ladder Diagram Options dialog's decisions as plain functions: the
// size list's nearest size, the samples, the legend page's buttons, scroll
// ranges, text alignment, picture pick and size check, and the order in
// which "Ok" hands everything to the engine (ApplyDiagramOptions, through a
// record of steps a test can record).

#include "shared/records/display.h"
#include "shared/records/font_options.h"

#include <QRect>
#include <Qt>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace relaywright {

// The three text styles the dialog edits: 0 description texts, 1 wire
// numbers, 2 ID boxes.
using DiagramTextStyles = std::array<rw::FONTOPTIONS, 3>;

// Style bits of a text style and of a legend text box.
inline constexpr int32_t kStyleBold = 0x10, kStyleItalic = 0x20, kStyleUnderline = 0x40;

// The text without one trailing line break: CR LF or LF CR go together, else
// a last CR or LF.
std::string RemoveTextEndLineFeedCharacters(const std::string& text);

// Whether a sample shows "-Sample Text-": a size above 0 and a font name
// that is not blank.
bool sampleShown(double size, const std::string& fontName);

// The alignment a legend text box's style bits give (bit 1 right, else bit 0
// centred; bit 3 bottom, else bit 2 middle).
Qt::Alignment legendTextAlignment(int32_t styleBits);

// The legend page's buttons.
struct LegendButtons {
    const char* addCaption = "Add A Legend...";
    bool saveAndRemoveEnabled = false;
    bool changePictureVisible = false;
    bool clearPictureVisible = false;
};
LegendButtons legendButtons(size_t objectCount, int32_t selectedSlot, bool selectedHasPicture);

// A scroll bar over a canvas of `canvas` pixels in a viewport of `viewport`.
struct LegendScrollRange {
    bool enabled = false;
    int largeChange = 0;
    int maximum = 0; // includes one page
};
LegendScrollRange legendScrollRange(int canvas, int viewport);

// The hot rectangles of the nine picture boxes (canvas pixels; an invalid
// QRect is none) and the slot a press at (x, y) selects, tried from 9 down
// to 1; 0 when none holds the point.
using LegendHotRectangles = std::array<QRect, 9>;
int32_t pickLegendPicture(const LegendHotRectangles& hot, int x, int y);

// The message of a picture larger than its W x H box, the size at 96 DPI in
// inches or, with measurementScale 1, in millimetres.
std::string imageTooLargeMessage(int width, int height, int32_t measurementScale);

// What "Ok" stores: the three styles with the font name of each set the
// user changed ("" keeps the style's font index), the symbol size of display
// entry 2 and whether the dialog changed anything.
struct DiagramOptionsValues {
    DiagramTextStyles styles{};
    std::array<std::string, 3> fontNames;
    rw::SymbolSize symbolSize{};
    bool changed = false;
};

// The engine and main-window steps of "Ok", each defaulting to its owner.
struct DiagramOptionsApplySteps {
    std::function<int32_t(const std::string&)> addFontName; // its index in the diagram's font table
    std::function<void(const DiagramTextStyles&)> storeZoom100Styles;
    std::function<void(int32_t window, const rw::SymbolSize&, const DiagramTextStyles&)> storeWindowStyles;
    std::function<void()> checkDiagramTextStyles;
    std::function<float(int32_t window, float zoom)> setScreenZoom; // answers the previous zoom
    std::function<void(int32_t window)> setDisplayStructure;
    std::function<void()> applyLegend;
    std::function<void()> saveDiagramBitmapObjects;
    std::function<void()> setTerminalIdBoxSizes;
    std::function<void()> setAllScrollBarValues;
    std::function<void()> refreshMultiCellSymbolPictures;
    std::function<void()> markDiagramModified;
};
DiagramOptionsApplySteps defaultDiagramOptionsApplySteps();

// Enters the changed sets' font names into the font table, stores the styles at 100 % and in both windows (at zoom 1, then back at
// each window's zoom so they are rescaled), the legend and its pictures, and
// marks the diagram modified when something changed.
void ApplyDiagramOptions(const DiagramOptionsValues& values, const DiagramOptionsApplySteps& steps);

} // namespace relaywright
