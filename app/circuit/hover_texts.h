#pragma once
// What the hover says about the thing under the pointer, as plain functions
// of what the engine reported: the names of the hot-area kinds and module
// kinds, the status text, the tool tip and pointer kind of a cell, the
// symbol's name line and its relation sentence with the highlight groups it
// sets, and the rectangle the troubleshooting border runs around. hover.h
// reads the engine and applies these; GetDescriptionSingleLine, which the
// run's texts share, is the one routine here that reads the engine.

#include "platform/gdi/gdi_types.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace relaywright {

// HotAreaKind values of the engine's hot-area test.
namespace hotarea {
inline constexpr int32_t kNone = 0;
inline constexpr int32_t kSymbolBox = 1;
inline constexpr int32_t kDescription = 2;
inline constexpr int32_t kFirstIdBox = 3;
inline constexpr int32_t kLastIdBox = 6;
inline constexpr int32_t kFirstStub = 7;
inline constexpr int32_t kSecondStub = 8;
inline constexpr int32_t kCrossover = 9;
inline constexpr int32_t kPowerPoint = 10;
inline constexpr int32_t kTransformer = 11;
inline constexpr int32_t kWireDescription = 19;
} // namespace hotarea

// The name of hot-area kind 1..19 ("Description", "Terminal ID 1", ...); ""
// for a kind without one. The names are the program's own: the global data
// file holds none.
const std::string& HotAreaKindName(int32_t kind);

// "PLC I/O" (1), "Terminal Strip" (2), "Variable Speed" (3), "Soft Starter"
// (4); "" otherwise: the kind of a multi-cell symbol (module).
std::string ModuleKindName(int32_t kind);

// Line breaks and runs of blanks become single blanks, the ends are trimmed.
std::string singleLineText(std::string_view text);
// The engine's description text `descriptionIndex` on one line; `fallback`
// when the index is 0 or less or the text is empty.
std::string GetDescriptionSingleLine(int32_t descriptionIndex, const std::string& fallback);

// The texts of a hot area; `show` false: none are shown (the pointer kinds
// are hoverPointerKind's, app/input/diagram_polling.h).
struct HoverTexts {
    std::string status;
    std::string tip;
    bool show = true;
};

// A changed hot area of a cell other than a symbol's box (empty cells,
// wires, other references and every kind but 1): the status text and tool
// tip. `emptyCellFlag` 0 leaves empty cells without texts.
HoverTexts cellHoverTexts(int32_t kind, int32_t symbolReference, int32_t emptyCellFlag);

// The class type of common points: a parent's assignment names its group.
inline constexpr int32_t kCommonPointClassType = 5;

// What the hover knows of a symbol (a cell of kind 1 with a reference above 0).
struct SymbolHoverFacts {
    int32_t symbolReference = 0;
    std::string symbolName;        // as stored (blank-padded)
    std::string classTypeName;     // of the symbol's class type
    int32_t classType = 0;         // T
    int32_t symbolClass = 0;       // C
    std::optional<int32_t> rungValue;       // rung-number symbols (class type 12)
    std::optional<std::string> locations;   // contact-location symbols (13): the engine's text
    int32_t assignment = 0;        // A: above 0 a parent, below 0 a child of parent -A
    int32_t group = 0;             // G
    // Counts and names the sentence may need (read only when it does).
    int32_t switchGroupTotal = 0;   // GETGROUPTOTAL(0, G)
    int32_t breakerGroupTotal = 0;  // GETGROUPTOTAL(1, G)
    int32_t commonPointMembers = 0; // of group A
    int32_t totalAssignments = 0;   // of the parent cell
    std::string parentName;         // a child's parent: its description on one line, upper case
    // The RW16Convert class group the symbol's class belongs to among 13
    // (motor), 14 (relay), 5 (pushbutton) and 3 (multi-position switch); 0 none.
    int32_t classGroup = 0;
};

// The engine's highlight groups 1 and 2 a hover sets (number and type; type
// 1 assignment links, 2 common-point group, 3 switch group, 4 breaker group).
struct HighlightGroups {
    std::array<int32_t, 2> number{};
    std::array<int32_t, 2> type{};
    bool operator==(const HighlightGroups&) const = default;
};

struct RelationSentence {
    std::string text;
    std::optional<HighlightGroups> highlight; // set when the sentence draws links
};
RelationSentence relationSentence(const SymbolHoverFacts& facts);

// The name line: the quoted name, "Rung Value = n" or "Locations = a, b".
std::string symbolNameLine(const SymbolHoverFacts& facts);
// A contact-location text cut into pieces of 6 characters, each trimmed,
// joined with ", ".
std::string locationList(std::string_view text);

// The status text and tool tip of a symbol: class line LF name line, and LF
// the sentence when there is one.
HoverTexts symbolHoverTexts(const SymbolHoverFacts& facts, const std::string& sentence);

// The troubleshooting border's rectangle around what the hot area `rect`
// (window pixels) covers: a whole wire cell for a wire (stubs and box, 7 px
// wider across), the symbol box grown by 6 px for a symbol of another class
// type than 12 and 13 (kind 1 only); nullopt when no border fits.
// s = the window's symbol box size, g = its horizontal line length.
std::optional<gdi::RECT> troubleshootingBorderRect(const gdi::RECT& rect, int32_t plane, int32_t kind,
                                                   int32_t symbolReference, int32_t classType, int32_t s, int32_t g);

} // namespace relaywright
