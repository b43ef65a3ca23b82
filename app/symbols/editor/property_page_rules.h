#pragma once
// What the symbol editor's two property pages and its connection points show,
// and what their controls change, as plain functions of the edit buffer, the
// drawing-tool defaults and the class: the Object Properties rows for the
// selection or the tool, the Symbol Properties rows by class type, the
// version box's spin rules, the connection points of a line code and where
// they stand around the grid. The widgets (property_pages.h) only show these.

#include "app/symbols/editor/symbol_editor_model.h"
#include "shared/records/symbol.h"

#include <QPoint>
#include <QSize>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace relaywright {

// ---- Object Properties -------------------------------------------------------

// Rows of the Object Properties page, stacked in this order when shown.
enum ObjectPropertyRow : int32_t {
    kEditingRow = 0,
    kRunningRow = 1,
    kPrintingRow = 2,
    kRotateRow = 3,
    kFontSizeRow = 4,
    kTextRow = 5,
    kColourRow = 6,
    kFillRow = 7,
};
inline constexpr std::array<int32_t, 8> kObjectRowOrder{0, 1, 2, 3, 6, 7, 4, 5};

inline constexpr int32_t kMixedOption = -1;   // neither "Yes" nor "No"
inline constexpr int32_t kCheckGrey = 2;      // a check box's mixed state
inline constexpr int32_t kConnectionPoints = 6;

struct ObjectPropertiesView {
    bool nothingSelected = false; // only "( No Objects Selected )"
    // Rows 0..3: 0 "Yes", 1 "No", kMixedOption neither.
    std::array<int32_t, 4> displayOptions{};
    std::string colourCaption;    // "Border Color", "Line Color" or "Text Color:"
    int32_t colour = 0;           // swatch 0 (white stands for -1)
    bool fillShown = false;
    int32_t fill = 0;
    bool fontShown = false;
    int32_t fontSize = 0;         // -1 mixed
    bool textShown = false;
    std::string text;
    bool checksShown = false;
    // Check boxes 1..6 (element 0 unused): 0, 1 or kCheckGrey; untouched for a tool.
    std::array<int32_t, kConnectionPoints + 1> flowChecks{};
};

// The pointer tool: the objects with status 1 or 2 of `objects` (0..n).
ObjectPropertiesView objectPropertiesOfSelection(const std::vector<rw::DRAWINGOBJECT>& objects);
// A drawing tool: the defaults the next object of `tool` gets.
ObjectPropertiesView objectPropertiesOfTool(const DrawingToolDefaults& defaults, int32_t tool);

// The font-size list: 4 to 12, then 14 to 28 by 2, each with one leading blank.
std::vector<std::string> fontSizeListTexts();
// A number as the page writes it: one leading blank for a positive number.
std::string pageNumberText(int32_t value);

// Bit `bit` (display bits 0..3, power-flow bits 1..6) of every object with
// status 1 or 2 set or cleared.
void SetHighlightedDisplayModeBit(std::vector<rw::DRAWINGOBJECT>& objects, int32_t bit_num, int32_t set_type);
void SetSEHighlightedPowerFlowBit(std::vector<rw::DRAWINGOBJECT>& objects, int32_t bit_num, int32_t set_type);
// Up to four characters, the first in the low byte, the bytes after the text 0.
int32_t PackTextCode(const std::string& text);

// ---- Symbol Properties -------------------------------------------------------

enum SymbolPropertyRow : int32_t {
    kSearchWordsRow = 0,
    kAmperageRow = 1,
    kMaxContactsRow = 3,
    kStyleRow = 4,
    kResetTypeRow = 5,
    kCountDirectionRow = 6,
    kVersionRow = 7,
};

struct StyleOption {
    std::string caption;
    int32_t picture = 0; // the style picture's number; 0 none
};

struct SymbolPropertiesLayout {
    std::vector<int32_t> rows;        // top to bottom: the version first, the search words last
    std::vector<StyleOption> styles;  // the style row's options (two or three)
    int32_t chosenStyle = 0;
};

// `inStyleGroup`: the class belongs to group 7 of the class groups.
SymbolPropertiesLayout symbolPropertiesLayout(int32_t symbolClass, int32_t classType, bool inStyleGroup,
                                              const rw::SymbolProperties& properties);
// The style row's height in twips: taller when a third option has a picture.
int32_t styleRowTwips(const SymbolPropertiesLayout& layout);

// The version box: the spin's steps (nothing at 1.0 going down or 99.9 going
// up) and the value kept when the box loses the focus (at least 1).
inline constexpr double kLeastVersion = 1.0;
inline constexpr double kMostVersion = 99.9;
double versionSpunDown(double value);
double versionSpunUp(double value);
double versionOnLeaving(double value);
// Whether a numeric box showing `shown` with `decimals` places stands for
// another value than the stored float (a stored value the box cannot show
// exactly is not changed by showing it).
bool boxValueChanges(double shown, float stored, int32_t decimals);
// A stored amperage of 0 shows, and is kept, as 1.
float shownAmperage(float amperage);

// ---- connection points -------------------------------------------------------

// Points 1..6 (element 0 unused) shown for a line code: bit 1 of its entry.
std::array<bool, kConnectionPoints + 1> connectionPointsShown(const rw::LINECODE& lineCode);
// The description number shown on point `point`: classes 27 and 60 with a
// non-zero style show each other's descriptions on points 3 and 6.
int32_t connectionDescriptionNumber(int32_t symbolClass, int32_t style, int32_t point);
// Top-left corners of panels 1..6 around a grid at `gridTopLeft` with
// `gridSize` (outer) and `gridInnerHeight`, for panels of `panelSize` whose
// picture is `pictureHeight` high.
std::array<QPoint, kConnectionPoints + 1> connectionPointPlaces(QPoint gridTopLeft, QSize gridSize,
                                                                int32_t gridInnerHeight, QSize panelSize,
                                                                int32_t pictureHeight);

} // namespace relaywright
