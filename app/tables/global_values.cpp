/*
 * Fills and serves the program-wide tables: file header templates, undo captions, wire styles and
 * the contents of the global data file. LoadGlobalValues builds the fixed tables from the
 * constants here, copies the wire styles to the engine and reads the data file last; its result is
 * that of the file alone. Everything lands in the single object behind globalValues(), so the
 * lookups give useful texts only after that call. Text lookups answer a number out of range with
 * an empty text instead of failing.
 */
#include "app/tables/global_values.h"

#include "app/files/paths.h"
#include "app/tables/global_data_file.h"
#include "engine/rw16.h"
#include "platform/user/user.h"
#include "shared/le_codec.h"

#include <cstring>
#include <string_view>

namespace relaywright {
namespace {

using rw::FileHeaderType;
using namespace rw::globaldata;

constexpr const char* kBoxTitle = "The Relaywright";
constexpr const char* kCannotContinue = "Unable to continue loading The Relaywright.";

struct HeaderTemplate {
    FileHeaderType type;
    const char* title;
    float version;
};

// The order of the rows is free, because makeFileHeaderTemplates places each one by its type.
constexpr std::array<HeaderTemplate, kLastFileHeaderTemplate> kHeaderTemplates{{
    {FileHeaderType::LadderDiagram, "The Relaywright Ladder Diagram File, by ZPK Software", 1.14f},
    {FileHeaderType::DiagramFormat, "The Relaywright Diagram Format File, by ZPK Software", 1.0f},
    {FileHeaderType::SymbolLibrary, "The Relaywright Symbol Library, by ZPK Software", 1.1f},
    {FileHeaderType::SymbolLibraryCopyData, "The Relaywright Symbol Library Copy Data, by ZPK Software", 1.0f},
    {FileHeaderType::DiagramCopyData, "The Relaywright Diagram Copy Data, by ZPK Software", 1.9f},
    {FileHeaderType::Legend, "The Relaywright Legend File, by ZPK Software", 1.0f},
    {FileHeaderType::Template, "The Relaywright Template File, by ZPK Software", 1.9f},
}};

// What each undo kind 1..20 undoes; kind 0 has its own captions.
constexpr std::array<const char*, kLastUndoKind> kUndoActions{
    "Delete",
    "Cut",
    "Paste",
    "Insert Rung",
    "Delete Rung",
    "Insert Column",
    "Delete Column",
    "Insert Template",
    "Fill With Rung Numbers",
    "Fill Line",
    "Move",
    "Renumber",
    "Insert Terminal Strip",
    "Insert PLC I/O",
    "Insert Variable Speed",
    "Insert Soft Starter",
    "Change Connecting Wire Color",
    "Clear Wire Labels",
    "Generate Wire Numbers",
    "Generate Wire Labels",
};

struct WireColour {
    const char* name;
    uint8_t red, green, blue;
};

// The position is the style number less one, so moving or inserting a row renumbers the wire
// styles after it.
constexpr std::array<WireColour, kLastWireStyle> kWireColours{{
    {"Black", 0, 0, 0},
    {"Grey (Dark)", 76, 76, 76},
    {"Grey (Medium)", 153, 153, 153},
    {"Grey (Light)", 229, 229, 229},
    {"Red (Dark)", 128, 0, 0},
    {"Red (Bright)", 255, 0, 0},
    {"Red (Light)", 255, 204, 204},
    {"Green (Dark)", 0, 102, 51},
    {"Green (Bright)", 0, 255, 0},
    {"Green (Light)", 204, 255, 102},
    {"Blue (Dark)", 0, 0, 255},
    {"Blue (Bright)", 0, 204, 255},
    {"Blue (Light)", 154, 255, 255},
    {"Brown (Dark)", 153, 102, 51},
    {"Brown (Medium)", 212, 142, 91},
    {"Brown (Light)", 255, 204, 153},
    {"Purple (Dark)", 0, 51, 153},
    {"Purple (Light)", 164, 164, 255},
    {"Orange", 250, 164, 3},
    {"Yellow", 255, 255, 0},
    {"White", 255, 255, 255},
}};

// Packs a colour with red in the lowest byte, as a Windows COLORREF does. Orange (250, 164, 3)
// becomes 250 + 164 * 256 + 3 * 65536 = 238842.
constexpr int32_t rgb(uint8_t red, uint8_t green, uint8_t blue)
{
    return static_cast<int32_t>(red | (green << 8) | (blue << 16));
}

// Fills a fixed-length field of a record: blanks first, then the text over them, cut at N
// characters. No terminating zero is added, so readers must go by the field's size, as
// wireStyleName does.
template <size_t N> void storeField(char (&field)[N], std::string_view text)
{
    std::memset(field, ' ', N);
    std::memcpy(field, text.data(), std::min(N, text.size()));
}

// The text lookups return references, so their empty answer has to be an object that outlives the
// call.
const std::string& emptyText()
{
    static const std::string empty;
    return empty;
}

// The index is tested for being negative before the cast, which would otherwise turn -1 into a
// huge number. The reference returned points into the table and lasts only as long as the entry
// does.
template <class Table> const std::string& textAt(const Table& table, int index)
{
    return index >= 0 && static_cast<size_t>(index) < table.size() ? table[static_cast<size_t>(index)] : emptyText();
}

int showBox(const std::string& text, std::uint32_t type)
{
    return user::MessageBoxA(0, text.c_str(), kBoxTitle, type);
}

// Reads the global data file into `data`, asking again while it cannot be
// opened. False after the messages when the program cannot go on.
bool readGlobalDataFileWithMessages(const std::string& path, GlobalDataFileContent& data)
{
    for (;;) {
        switch (readGlobalDataFile(path, data)) {
        case GlobalDataFileStatus::Read: return true;
        case GlobalDataFileStatus::CannotOpen:
            // The continue belongs to the for loop, so Retry opens the file afresh; any other
            // answer goes on to the closing message and false.
            if (showBox("The file '" + path + "' is in use by another user or is locked.",
                        user::MB_RETRYCANCEL | user::MB_ICONEXCLAMATION) == user::IDRETRY)
                continue;
            showBox(kCannotContinue, user::MB_ICONHAND);
            return false;
        case GlobalDataFileStatus::ReadError:
            showBox("An unknown error has occurred while accessing the file '" + path + "'.",
                    user::MB_ICONEXCLAMATION);
            showBox(kCannotContinue, user::MB_ICONHAND);
            return false;
        case GlobalDataFileStatus::BadTag:
            showBox("Error reading file '" + path + "'. Unable to continue without this file.", user::MB_ICONHAND);
            return false;
        }
    }
}

} // namespace

// The array has one slot more than the highest template type, so that a type's number is its
// index. Slots without a template stay value-initialised.
std::array<rw::FileHeader, kLastFileHeaderTemplate + 1> makeFileHeaderTemplates()
{
    std::array<rw::FileHeader, kLastFileHeaderTemplate + 1> headers{};
    for (const HeaderTemplate& t : kHeaderTemplates)
        headers[static_cast<size_t>(t.type)] = rw::FileHeader::make(t.title, t.type, t.version);
    return headers;
}

std::string makeLibraryIndexHeaderLine()
{
    const std::string margin(100, ' ');
    return margin + "~~~~~~~~~index_header_line~~~~~~~~~~~" + margin;
}

// Kind k keeps its undo caption at 2k and its redo caption at 2k + 1. Kind 3 takes
// kUndoActions[2], "Paste", and so fills texts[6] with "&Undo Paste" and texts[7] with "&Redo
// Paste". Kind 0 holds the two captions for having nothing to undo or redo.
UndoCaptions makeUndoCaptions()
{
    UndoCaptions captions;
    captions.texts[0] = "Can't Undo";
    captions.texts[1] = "Can't Redo";
    for (int kind = 1; kind <= kLastUndoKind; ++kind) {
        const std::string action = kUndoActions[static_cast<size_t>(kind - 1)];
        captions.texts[static_cast<size_t>(2 * kind)] = "&Undo " + action;
        captions.texts[static_cast<size_t>(2 * kind + 1)] = "&Redo " + action;
    }
    return captions;
}

const std::string& UndoCaptions::undoCaption(int kind) const
{
    return kind >= 0 && kind <= kLastUndoKind ? texts[static_cast<size_t>(2 * kind)] : emptyText();
}

const std::string& UndoCaptions::redoCaption(int kind) const
{
    return kind >= 0 && kind <= kLastUndoKind ? texts[static_cast<size_t>(2 * kind + 1)] : emptyText();
}

// Blank text fields hold spaces, not zeros, which is why a new entry has to be cleared before use.
// Colour 0 is black.
void ClearWireStyleEntry(rw::WireStyleEntry& entry)
{
    storeField(entry.Name, "");
    storeField(entry.Text1, "");
    storeField(entry.Text2, "");
    storeField(entry.Text3, "");
    entry.Value1 = 0;
    entry.WireColour = 0;
    entry.Value2 = 0;
}

void ClearWireStyleTable(WireStyleTable& table)
{
    for (rw::WireStyleEntry& entry : table) ClearWireStyleEntry(entry);
}

// Entry 0 stays cleared, so that a style number is its own index. Style 6 takes kWireColours[5],
// "Red (Bright)", and gets the colour value 255.
WireStyleTable makeStandardWireStyles()
{
    WireStyleTable table(kLastWireStyle + 1);
    ClearWireStyleTable(table);
    for (int n = 1; n <= kLastWireStyle; ++n) {
        const WireColour& colour = kWireColours[static_cast<size_t>(n - 1)];
        storeField(table[static_cast<size_t>(n)].Name, colour.name);
        table[static_cast<size_t>(n)].WireColour = rgb(colour.red, colour.green, colour.blue);
    }
    return table;
}

// Copies styles 1 and up to the engine; entry 0 is not sent. The engine is handed each entry by
// this call alone, so a later change to the table needs another call.
void storeWireStylesInEngine(const WireStyleTable& table)
{
    for (size_t n = 1; n < table.size(); ++n) {
        rw::WireStyleEntry entry = table[n]; // the export takes a modifiable record
        ACCESSDIAGRAMWIRESTYLESTRUCTUREINARRAY(1, static_cast<int32_t>(n), entry);
    }
}

// The field need not end in a zero, so its full size bounds the view; trimming then takes off the
// padding of storeField.
std::string wireStyleName(const rw::WireStyleEntry& entry)
{
    return rw::le::trim(std::string_view(entry.Name, sizeof entry.Name));
}

// A type beyond the table gets the header in slot 0 instead of an exception from at().
const rw::FileHeader& GlobalValues::fileHeader(rw::FileHeaderType type) const
{
    const auto n = static_cast<size_t>(type);
    return fileHeaders.at(n < fileHeaders.size() ? n : 0);
}

const std::string& GlobalValues::classTypeName(int classType) const
{
    return classType >= 0 && classType < kClassTypeCount ? data.classTypes[static_cast<size_t>(classType)].name
                                                          : emptyText();
}

const std::string& GlobalValues::drawingObjectTypeName(int objectType) const
{
    return textAt(data.drawingObjectNames, objectType);
}

const std::string& GlobalValues::primitiveName(int primitiveType) const
{
    return textAt(data.primitiveNames, primitiveType);
}

// The pair is tested first because frameCaptionIndex is only asked for frames that have a caption.
const std::string& GlobalValues::frameCaption(int classNumber, int frame) const
{
    return isCaptionedFrame(classNumber, frame) ? data.frameCaptions[frameCaptionIndex(classNumber, frame)]
                                                : emptyText();
}

// Only the low byte of the stored number counts: 258 gives 2 and -1 gives 255. An unknown line
// style gives 0.
int GlobalValues::lineStylePen(int lineStyle) const
{
    if (lineStyle < 0 || lineStyle >= kLineStyleCount) return 0;
    return data.lineStylePens[static_cast<size_t>(lineStyle)] & 0xFF;
}

// Made on the first call and kept until the program ends; every caller shares this one object.
GlobalValues& globalValues()
{
    static GlobalValues values;
    return values;
}

bool LoadGlobalValues(const std::string& programFolder)
{
    GlobalValues& values = globalValues();
    values.editSymbolClassType = 1;
    values.editSymbolClass = 1;
    SETGLBPOWERSWITCH(0);
    values.drawingObjectSizeLimit = kDrawingObjectSizeLimit;

    values.fileHeaders = makeFileHeaderTemplates();
    values.libraryIndexHeaderLine = makeLibraryIndexHeaderLine();
    values.libraryIndexEntrySize = kLibraryIndexEntrySize;
    values.undo = makeUndoCaptions();

    values.wireStyles = makeStandardWireStyles();
    storeWireStylesInEngine(values.wireStyles);

    // False means that the user has already seen the messages. The tables set above stay filled
    // even then.
    return readGlobalDataFileWithMessages(JoinPath(programFolder, kGlobalDataFileName), values.data);
}

} // namespace relaywright
