/*
 * Holds the settings the main program pushes in through the upper-case functions at the end and
 * hands them to the rest of the engine through the lower-case accessors in namespace rw16. Both
 * groups work on the same file-level variables, so a value set on one side is seen at once on the
 * other. setUpConfiguration has to run first, because it gives the scheme, colour, scroll and
 * text-box tables their bounds. Setters drop a write outside those bounds, and readers answer zero
 * or a null pointer there. The rung-usage table is sized separately, from the diagram size.
 */
#include "engine/model/configuration.h"

#include "engine/model/constants.h"
#include "engine/model/setup.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"
#include "shared/le_codec.h"

#include <algorithm>
#include <cstring>

namespace rw16 {
namespace {

std::string programPath;
std::string temporaryPath;

EngineArray<ColorScheme> schemes;
EngineArray<int32_t> qbColors;
EngineArray<ColorParts> qbParts;

LayerSwitches layers;
int32_t diagramModified = 0;
int32_t autoSaveModified = 0;
int32_t rungFontSize = 0;
int32_t rungJustification = 0;
int32_t lastWindow = 0;
int32_t splitType = 0;
// Element 0 the hidden text box, element 1 a value kept for the main program.
EngineArray<int32_t> formatTextBoxes;

DiagramExtent diagram;
EngineArray<int32_t> verticalScrolls;
EngineArray<int32_t> horizontalScrolls;
EngineArray<RungUsage> rungUsage;

// An upper bound, not a count: indexes 0..15 make sixteen colours, so loops over them need this
// value plus one.
constexpr int32_t kLastQbColor = 15;
// 256 bytes / 4 = 64 words, so the valid word numbers are 0..63.
constexpr int32_t kSchemeWords = static_cast<int32_t>(kColorSchemeSize / 4);
constexpr int32_t kReadModifiedFlag = 2;

// A std::string must not be built from a null pointer, so null becomes the empty text.
std::string textOrEmpty(const char* text) { return text ? std::string(text) : std::string(); }

// The first index 0..count-1 whose colour equals the one asked for, -1 when none.
template <typename ColourAt>
int32_t firstColorIndex(int32_t count, int32_t colour, ColourAt colourAt)
{
    // The search runs upwards, so when a colour occurs twice the lower index wins.
    for (int32_t i = 0; i < count; ++i)
        if (colourAt(i) == colour) return i;
    return -1;
}

void storeIfInBounds(EngineArray<int32_t>& table, int32_t index, int32_t value)
{
    if (int32_t* slot = table.at(index)) *slot = value;
}

int32_t valueOrZero(const EngineArray<int32_t>& table, int32_t index)
{
    const int32_t* slot = table.at(index);
    return slot ? *slot : 0;
}

} // namespace

void setUpConfiguration()
{
    // dim takes inclusive bounds: kPrintScheme is 1 and gives two schemes, and kLastWindow is 1
    // and gives two windows.
    schemes.dim(0, kPrintScheme);
    verticalScrolls.dim(0, kLastWindow);
    horizontalScrolls.dim(0, kLastWindow);
    qbColors.dim(0, kLastQbColor);
    formatTextBoxes.dim(0, 1);
    qbParts.dim(0, kLastQbColor);
}

const std::string& programFolder() { return programPath; }
const std::string& temporaryFolder() { return temporaryPath; }

const ColorScheme* colorScheme(int32_t scheme) { return schemes.at(scheme); }

int32_t schemeWord(int32_t scheme, int32_t word)
{
    const ColorScheme* s = schemes.at(scheme);
    // The word is checked before it becomes a byte offset; the last one, 63, reads bytes 252..255.
    if (!s || word < 0 || word >= kSchemeWords) return 0;
    return rw::le::loadI32(s->data() + 4 * static_cast<size_t>(word));
}

int32_t qbColor(int32_t index) { return valueOrZero(qbColors, index); }

ColorParts qbColorParts(int32_t index)
{
    const ColorParts* parts = qbParts.at(index);
    return parts ? *parts : ColorParts{};
}

const LayerSwitches& layerSwitches() { return layers; }

// Sets the flag that ACCESSDIAGRAMMODIFIEDFLAG reads and clears; the auto-save flag is separate
// and stays as it is.
void markDiagramModified() { diagramModified = 1; }

int32_t rungNumberFontSize() { return rungFontSize; }
int32_t rungNumberJustification() { return rungJustification; }
int32_t lastWindowUsed() { return lastWindow; }
int32_t splitScreenType() { return splitType; }
int32_t formatTextWindow() { return valueOrZero(formatTextBoxes, 0); }

DiagramExtent diagramExtent() { return diagram; }

int32_t verticalScroll(int32_t window) { return valueOrZero(verticalScrolls, window); }
int32_t horizontalScroll(int32_t window) { return valueOrZero(horizontalScrolls, window); }

EngineArray<RungUsage>& rungUsageTable() { return rungUsage; }

int32_t findLongArrayIndex(const EngineArray<int32_t>& table, int32_t value)
{
    // Starting at 1 or higher keeps a result of 0 free to mean "not found", even when element 0
    // holds the value.
    for (int32_t i = std::max(1, table.lower()); i <= table.upper(); ++i)
        if (*table.at(i) == value) return i;
    return 0;
}

} // namespace rw16

using namespace rw16;

void SETDLLPATHS(const char* programFolderText, const char* temporaryFolderText)
{
    programPath = textOrEmpty(programFolderText);
    temporaryPath = textOrEmpty(temporaryFolderText);
}

void SETDLLSCHEMEINFO(int32_t scheme, const uint8_t* record)
{
    ColorScheme* target = schemes.at(scheme);
    if (!target || !record) return;
    // Copies a fixed 256 bytes, so the caller's record must be at least that long.
    std::memcpy(target->data(), record, kColorSchemeSize);
}

// Only the screen scheme is searched.
int32_t GETSCHEMEBASICCOLORINDEXFROMCOLOR(int32_t colour)
{
    // The result is the position among the basic colours, not the word number: a match in word 20
    // gives 20 - 13 = 7.
    return firstColorIndex(kBasicColorCount, colour,
                           [](int32_t i) { return schemeWord(kScreenScheme, kSchemeBasicColorWord + i); });
}

void SETDLLQBCOLORS(int32_t index, int32_t colour)
{
    ColorParts* parts = qbParts.at(index);
    // Both tables are checked before either is written, so a colour and its red, green and blue
    // parts stay in step.
    if (!parts || !qbColors.at(index)) return;
    *qbColors.at(index) = colour;
    GETRGBFROMCOLOR(colour, parts->red, parts->green, parts->blue);
}

int32_t GETQBCOLORINDEXFROMCOLOR(int32_t colour)
{
    return firstColorIndex(kLastQbColor + 1, colour, [](int32_t i) { return qbColor(i); });
}

// Kept for the main program's interface: it has always answered 0.
int32_t GETDLLQBCOLOR(int32_t) { return 0; }

void SETGLBDISPLAYGRIDLAYER(int32_t value) { layers.gridShown = value; }
void SETGLBDISPLAYDRAWINGLAYER(int32_t value) { layers.drawingShown = value; }
void SETGLBDISPLAYGRIDLAYERLOCK(int32_t value) { layers.gridLocked = value; }
void SETGLBDISPLAYDRAWINGLAYERLOCK(int32_t value) { layers.drawingLocked = value; }

// Command 2 reads the flag; any other command value becomes the new flag.
int32_t ACCESSDIAGRAMMODIFIEDFLAG(int32_t command)
{
    // Reading leaves the flag unchanged. Since 2 means "read", the flag can't be set to 2 here;
    // command 0 clears it.
    if (command == kReadModifiedFlag) return diagramModified;
    diagramModified = command;
    return 0;
}

void SETAUTOSAVEDIAGRAMMODIFIEDFLAG() { autoSaveModified = 1; }
void RESETAUTOSAVEDIAGRAMMODIFIEDFLAG() { autoSaveModified = 0; }
int32_t GETAUTOSAVEDIAGRAMMODIFIEDFLAG() { return autoSaveModified; }

void SETRUNGNUMBERFONTSIZE(int32_t size) { rungFontSize = size; }
int32_t GETRUNGNUMBERFONTSIZE() { return rungFontSize; }
void SETRUNGNUMBERJUSTIFICATION(int32_t value) { rungJustification = value; }
int32_t GETRUNGNUMBERJUSTIFICATION() { return rungJustification; }

void SETLASTWINDOWUSEDINDEX(int32_t window)
{
    // A window outside 0..1 is ignored and the previous choice stays.
    if (window >= 0 && window <= kLastWindow) lastWindow = window;
}
int32_t GETLASTWINDOWUSEDINDEX() { return lastWindow; }

void SETDLLSPLITSCREENTYPE(int32_t type) { splitType = type; }

void SETDLLFORMATTEXTHWNDS(int32_t textBox, int32_t value)
{
    storeIfInBounds(formatTextBoxes, 0, textBox);
    storeIfInBounds(formatTextBoxes, 1, value);
}

void SETDLLVSCROLLGLOBALS(int32_t value, int32_t window) { storeIfInBounds(verticalScrolls, window, value); }
void SETDLLHSCROLLGLOBALS(int32_t value, int32_t window) { storeIfInBounds(horizontalScrolls, window, value); }
int32_t GETDLLVSCROLL(int32_t window) { return verticalScroll(window); }
int32_t GETDLLHSCROLL(int32_t window) { return horizontalScroll(window); }

// Called after every change of the diagram size: rungs 0..R, all zero.
void SIZERUNGUSAGEARRAY() { rungUsage.dim(0, std::max(0, diagram.rungs)); }

// Stores the numbers only: the rung-usage table keeps its old bounds until SIZERUNGUSAGEARRAY
// runs.
void SETDLLDIAGRAMSIZESTRUCTURE(const rw::DIAGRAMSIZE& size) { diagram = {size.Rungs, size.Columns}; }

void GETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE& size)
{
    // The extent is filled only from this same structure, so narrowing it back to 16 bits loses
    // nothing.
    size.Rungs = static_cast<int16_t>(diagram.rungs);
    size.Columns = static_cast<int16_t>(diagram.columns);
}
