/*
 * Turns facts about the thing under the pointer into a status text, a tool tip, highlight groups
 * and a border rectangle. For a symbol the caller fills the facts, builds the relation sentence
 * from them and passes its text on to the tip builder; empty cells, wires and labels take their
 * texts straight from kind and reference. No state is kept between calls apart from constant name
 * tables, so the same input gives the same texts as long as the engine's descriptions do not
 * change.
 */
#include "app/circuit/hover_texts.h"

#include "app/records/engine_codes.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"
#include "shared/text_building.h"

#include <algorithm>

namespace relaywright {

namespace {

constexpr std::string_view kLineFeed = "\n";
constexpr int32_t kLastSpecialReference = 7;
constexpr int32_t kRungNumberClassType = 12;
constexpr int32_t kSwitchClassType = 2;
constexpr int32_t kHornClassType = 3;
constexpr int32_t kIndicatorLightClassType = 4;
constexpr int32_t kBreakerClassType = 16;
constexpr int32_t kTimerSwitchClassType = 18;
constexpr int32_t kCircuitBreakerClass = 69;
constexpr size_t kLocationPieceLength = 6;

// Highlight group types.
constexpr int32_t kAssignmentLinks = 1;
constexpr int32_t kCommonPointGroup = 2;
constexpr int32_t kSwitchGroup = 3;
constexpr int32_t kBreakerGroup = 4;

HighlightGroups groups(int32_t first, int32_t firstType, int32_t second, int32_t secondType)
{
    return HighlightGroups{{first, second}, {firstType, secondType}};
}

std::string membersText(int32_t count) { return rw::joined({" which has ", std::to_string(count), " members"}); }

// "This motor has " and the like before a parent's count; "" for a class in none of the groups.
std::string parentFront(const SymbolHoverFacts& f)
{
    // Class type is tested before class group, so a light or horn keeps its own wording whatever
    // group its class falls in.
    if (f.classType == kIndicatorLightClassType) return "This indicator light has ";
    if (f.classType == kHornClassType) return "This horn/buzzer has ";
    switch (f.classGroup) {
    case 13: return "This motor has ";
    case 14: return "This relay has ";
    case 5: return "This pushbutton has ";
    case 3: return "This multi-position switch has ";
    default: return {};
    }
}

std::string parentCount(const SymbolHoverFacts& f)
{
    // These three class types are operated through switches, the others through contacts; the
    // wording follows that.
    const bool switches = f.classType == kHornClassType || f.classType == kIndicatorLightClassType ||
                          f.classType == kTimerSwitchClassType;
    const int32_t n = f.totalAssignments;
    if (switches) return n < 2 ? "1 switch associated to it." : std::to_string(n) + " switches associated to it.";
    return n < 2 ? "1 contact assigned to it." : std::to_string(n) + " contacts assigned to it.";
}

} // namespace

const std::string& HotAreaKindName(int32_t kind)
{
    // The index is the kind itself, so the blank entries must stay to keep "Wire Description" at
    // 19. Kinds 7 and 8, the two stubs of a cell, share one name.
    static const std::array<std::string, 20> names = {
        "",
        "Symbol",
        "Description",
        "Terminal ID 1",
        "Terminal ID 2",
        "Terminal ID 3",
        "Terminal ID 4",
        "Connecting Wire",
        "Connecting Wire",
        "Wire Crossover",
        "Power Point",
        "Transformer",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "Wire Description",
    };
    // Returned by reference for kinds outside the table, so it has to outlive the call.
    static const std::string none;
    return kind >= 0 && static_cast<size_t>(kind) < names.size() ? names[static_cast<size_t>(kind)] : none;
}

std::string ModuleKindName(int32_t kind)
{
    switch (kind) {
    case 1: return "PLC I/O";
    case 2: return "Terminal Strip";
    case 3: return "Variable Speed";
    case 4: return "Soft Starter";
    default: return {};
    }
}

std::string singleLineText(std::string_view text)
{
    std::string line;
    line.reserve(text.size());
    for (const char ch : text) {
        const bool blank = ch == ' ' || ch == '\r' || ch == '\n';
        if (!blank) {
            // A blank is added only after a non-blank, so "A \r\n B" becomes "A B", leading blanks
            // vanish and at most one trailing blank is left for the trim.
            line += ch;
        } else if (!line.empty() && line.back() != ' ') {
            line += ' ';
        }
    }
    return rw::le::trim(line);
}

std::string GetDescriptionSingleLine(int32_t descriptionIndex, const std::string& fallback)
{
    if (descriptionIndex <= 0) return fallback;
    const int32_t length = GETDESCRIPTIONTEXTLENGTH(descriptionIndex);
    if (length <= 0) return fallback;
    // The engine fills a caller's buffer up to its present length.
    std::string text(static_cast<size_t>(length), ' ');
    // The buffer must already have the reported length, because the engine writes into it in place
    // and does not resize the string.
    GETDESCRIPTIONTEXT(descriptionIndex, text.data());
    std::string line = singleLineText(text);
    // A description of nothing but blanks has a length above 0 yet ends up empty here, so the
    // fallback is needed a second time.
    return line.empty() ? fallback : line;
}

HoverTexts cellHoverTexts(int32_t kind, int32_t symbolReference, int32_t emptyCellFlag)
{
    using namespace hotarea;
    if (symbolReference == 0) {
        // This is the one result with show false; the other branches leave it true even when their
        // texts are empty.
        if (emptyCellFlag == 0) return HoverTexts{{}, {}, false};
        if (kind == kSymbolBox)
            return {"Empty Cell",
                    rw::joined({"Empty Cell", kLineFeed,
                                "(Left click to add the current symbol or right click to display the library)"})};
        if (kind == kFirstStub || kind == kSecondStub)
            return {"Empty Cell",
                    rw::joined({"Empty Cell Connecting Wire", kLineFeed,
                                "(Left click here to make this cell a wire or right click for other options)"})};
        return {"Empty Cell", {}};
    }
    if (kind == kSymbolBox) {
        if (symbolReference == kWireCell) return {"Line", rw::joined({"Line", kLineFeed, "(Right click to delete)"})};
        // A real symbol's box gets no texts here because symbolHoverTexts builds them from the
        // symbol's facts.
        return {};
    }
    const std::string name = rw::le::trim(HotAreaKindName(kind));
    if (kind == kDescription) return {name, rw::joined({name, " Text Box"})};
    if (kind >= kFirstIdBox && kind <= kLastIdBox) return {name, rw::joined({name, " Label"})};
    if (kind == kCrossover) return {name, rw::joined({name, kLineFeed, "(Left click to change the intersect type)"})};
    return {name, name};
}

// Picks the first matching sentence, so the order of the tests matters. The sign of the assignment
// separates children (below 0) from parents (above 0), and 0 leaves only group membership to
// report. The highlight slots are fixed: the first holds the assignment or common-point group, the
// second the switch or breaker group.
RelationSentence relationSentence(const SymbolHoverFacts& f)
{
    const int32_t a = f.assignment, g = f.group;
    if (g > 0 && a == 0 && f.classType == kSwitchClassType)
        return {rw::joined({"This switch is part of the switch group #", std::to_string(g),
                            membersText(f.switchGroupTotal), "."}),
                groups(0, 0, g, kSwitchGroup)};
    if (g >= 1 && a == 0 && f.classType == kBreakerClassType && f.symbolClass == kCircuitBreakerClass)
        return {rw::joined({"This circuit breaker is part of the switch group #", std::to_string(g),
                            membersText(f.breakerGroupTotal), "."}),
                groups(0, 0, g, kBreakerGroup)};
    // Must come before the general test for a parent below: for a common point the assignment is a
    // group number, and that branch would word it as a contact count. With assignment 4 the
    // highlight is number {4, 0}, type {2, 0}.
    if (a > 0 && f.classType == kCommonPointClassType)
        return {rw::joined({"This common point is part of the group #", std::to_string(a),
                            membersText(f.commonPointMembers), "."}),
                groups(a, kCommonPointGroup, 0, 0)};
    if (a < 0) {
        // Both slots are used here: assignment -3 in switch group 2 gives number {-3, 2}, type {1,
        // 3}. The assignment keeps its minus sign, which marks it as a child's.
        if (f.classType == kSwitchClassType && g > 0)
            return {rw::joined({"This switch is part of the switch group #", std::to_string(g),
                                membersText(f.switchGroupTotal), " and is associated to ", f.parentName, "."}),
                    groups(a, kAssignmentLinks, g, kSwitchGroup)};
        if (f.classType == kSwitchClassType)
            return {rw::joined({"This switch is associated to ", f.parentName, "."}),
                    groups(a, kAssignmentLinks, 0, 0)};
        return {rw::joined({"This contact is assigned to ", f.parentName, "."}), groups(a, kAssignmentLinks, 0, 0)};
    }
    if (a > 0) return {parentFront(f) + parentCount(f), groups(a, kAssignmentLinks, 0, 0)};
    // No relation: the text is empty and highlight stays unset, which differs from a highlight
    // whose numbers are all 0.
    return {};
}

std::string locationList(std::string_view text)
{
    std::string list;
    for (size_t at = 0; at < text.size(); at += kLocationPieceLength) {
        // substr stops at the end of the text, so a short last piece is fine: "12    7" is cut
        // into "12    " and "7" and gives "12, 7".
        const std::string piece = rw::le::trim(std::string(text.substr(at, kLocationPieceLength)));
        if (!list.empty()) list += ", ";
        list += piece;
    }
    return list;
}

std::string symbolNameLine(const SymbolHoverFacts& f)
{
    // The optional facts decide the form of the line; a rung value wins over locations, and the
    // name is used only when neither is set.
    if (f.rungValue) return rw::joined({"Rung Value = ", std::to_string(*f.rungValue)});
    if (f.locations) return rw::joined({"Locations = ", locationList(*f.locations)});
    return rw::joined({"\"", rw::le::trim(f.symbolName), "\""});
}

HoverTexts symbolHoverTexts(const SymbolHoverFacts& f, const std::string& sentence)
{
    HoverTexts texts;
    std::string classLine;
    // For references up to 7 the status and class line stay empty, but the line feed below is
    // still written, so the name line is always the tip's second.
    if (f.symbolReference > kLastSpecialReference) {
        texts.status = f.classTypeName;
        classLine = rw::joined({"(", f.classTypeName, " Class)"});
    }
    texts.tip = rw::joined({classLine, kLineFeed, symbolNameLine(f)});
    if (!sentence.empty()) texts.tip.append(kLineFeed).append(sentence);
    return texts;
}

std::optional<gdi::RECT> troubleshootingBorderRect(const gdi::RECT& rect, int32_t plane, int32_t kind,
                                                   int32_t symbolReference, int32_t classType, int32_t s, int32_t g)
{
    using namespace hotarea;
    constexpr int32_t kWireWidening = 7, kSymbolMargin = 6;
    gdi::RECT r = rect;
    if (symbolReference == kWireCell && (kind == kSymbolBox || kind == kFirstStub || kind == kSecondStub)) {
        // Along the wire (left to right in plane 1, top to bottom in plane 0)
        // the stubs and the box; across it 7 px either side.
        const bool horizontal = plane == 1;
        // These are references into r, so changing them changes the result, and one set of steps
        // serves both wire directions.
        int32_t& acrossLow = horizontal ? r.top : r.left;
        int32_t& acrossHigh = horizontal ? r.bottom : r.right;
        int32_t& alongLow = horizontal ? r.left : r.top;
        int32_t& alongHigh = horizontal ? r.right : r.bottom;
        acrossLow -= kWireWidening;
        acrossHigh += kWireWidening;
        // Whichever part of the wire is hit, the result spans the whole cell. With s 40, g 10 and
        // a horizontal wire from 100 to 160, the first stub 100..110 grows right by 50, the second
        // 150..160 grows left by 50, and the box 110..150 grows by 10 at each end; all three give
        // 100..160, so the border does not jump as the pointer moves along the wire.
        if (kind == kFirstStub) {
            alongHigh += s + g;
        } else if (kind == kSecondStub) {
            alongLow -= s + g;
        } else {
            alongLow -= g;
            alongHigh += g;
        }
        return r;
    }
    if (symbolReference > kLastSpecialReference && kind == kSymbolBox && classType != kRungNumberClassType &&
        classType != kContactLocationClassType) {
        r.left -= kSymbolMargin;
        r.top -= kSymbolMargin;
        r.right += kSymbolMargin;
        r.bottom += kSymbolMargin;
        return r;
    }
    // Reached by descriptions, labels and crossovers, by rung-number and contact-location symbols,
    // and by the other special references.
    return std::nullopt;
}

} // namespace relaywright
