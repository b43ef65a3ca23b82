/*
 * Turns the bytes of a multi-cell symbol data file into a new symbol in the diagram. loadMcsData
 * leads the way: readHead checks the header and yields the size, a free block of that size is
 * looked for, readBody collects the pictures and cell records, and placeSymbol then writes
 * everything. Up to placeSymbol, all that was read lives in a McsDataFileContent, so each earlier
 * return leaves the shared tables alone. Placing appends to the symbol table, to the picture
 * object set with its placement records, and to the text and font tables, and it changes the
 * ladder cells of the block.
 */
#include "engine/model/multicell_data_file.h"

#include "shared/multicell_data_file.h"
#include "engine/model/caller_text.h"
#include "engine/model/configuration.h"
#include "engine/model/constants.h"
#include "engine/model/drawing_layer.h"
#include "engine/model/file_routines.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/multicell_symbols.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"

#include <algorithm>
#include <cstring>

namespace rw16 {
namespace {

namespace mcs = rw::mcsdata;
using rw::le::Reader;

// A sample file is a few kilobytes; anything far larger is not one.
constexpr size_t kLargestMcsDataFile = size_t{16} << 20;
// The fewest bytes an object takes in the file (a text box with empty texts).
constexpr size_t kSmallestObjectBytes = 25 * 4;

// Reads n objects; false when the file ends early or a count does not fit.
bool readObjects(Reader& in, int32_t n, std::vector<mcs::FileObject>& objects)
{
    // A negative count is taken like zero: no object is read, and the reader stays right behind
    // the count.
    if (n <= 0) return true;
    // Bounds the count before the loop starts growing the vector. With 1000 bytes left at most 10
    // objects pass, as each takes at least 100. Dividing the remainder, not multiplying n, keeps
    // the test free of overflow.
    if (static_cast<uint64_t>(n) > in.remaining() / kSmallestObjectBytes) return false;
    // Reads a length and then that many bytes. The length is tested before the cast to size_t,
    // because a negative one would turn into a huge size there.
    auto counted = [&in](std::string& text) {
        const int32_t length = in.i32();
        if (!in.ok() || length < 0 || static_cast<uint64_t>(length) > in.remaining()) return false;
        const auto bytes = in.span(static_cast<size_t>(length));
        text.assign(bytes.begin(), bytes.end());
        return true;
    };
    for (int32_t k = 0; k < n; ++k) {
        mcs::FileObject f;
        rw::DRAWINGOBJECT& o = f.object;
        rw::MCSOBJECTINFO& i = f.info;
        o.ObjectType = in.i32();
        o.Spare2 = in.i32();
        // The order of this list is the order in the file: offset, cell offset and anchor for X1,
        // Y1, X2 and Y2 in turn. Moving an entry would put values into the wrong fields without
        // any error.
        for (int32_t* v : {&i.X1Offset, &i.X1CellOffset, &i.X1Anchor, &i.Y1Offset, &i.Y1CellOffset, &i.Y1Anchor,
                           &i.X2Offset, &i.X2CellOffset, &i.X2Anchor, &i.Y2Offset, &i.Y2CellOffset, &i.Y2Anchor})
            *v = in.i32();
        // The type just read decides the layout of what follows. A text box carries its text and
        // font name but no Param1, Param4 or FlowColourFlag; appendObjects fills those in. Any
        // other type has nine plain values here, which makes it one value longer than the smallest
        // text box.
        if (o.ObjectType == mcs::kTextBoxType) {
            if (!counted(f.text)) return false;
            o.LineWidth = in.i32();
            o.FillColor = in.i32();
            if (!counted(f.fontName)) return false;
            for (int32_t* v : {&o.Param2, &o.LineStyle, &o.ForeColor, &o.Param3}) *v = in.i32();
        } else {
            for (int32_t* v : {&i.FlowColourFlag, &o.Param1, &o.Param2, &o.Param3, &o.Param4, &o.LineStyle,
                               &o.LineWidth, &o.ForeColor, &o.FillColor})
                *v = in.i32();
        }
        for (int32_t* v : {&o.Flags, &o.GroupNumber, &o.Status}) *v = in.i32();
        // One test covers all the plain values of the object, so an object cut off by the end of
        // the file is never added to the list.
        if (!in.ok()) return false;
        objects.push_back(std::move(f));
    }
    return true;
}

// Header and the symbol's description (steps up to the name and the reserved values).
McsLoadResult readHead(Reader& in, int32_t kind, mcs::McsDataFileContent& content)
{
    const auto header = rw::FileHeader::decode(in.span(rw::FileHeader::kSize));
    if (!header) return kMcsUnreadable;
    // The tag is a float but is compared by its bits, so only the exact pattern matches; a float
    // comparison would also take values such as 0 and -0 for equal.
    if (rw::le::floatBits(header->tag) != rw::le::floatBits(rw::kFileTag) ||
        header->fileType != static_cast<int16_t>(rw::FileHeaderType::MultiCellSymbolData))
        return kMcsNotThisKind;
    // Only a higher version is refused; files of the same or an older version are read with the
    // one layout below.
    if (header->version > mcs::kMcsDataFileVersion) return kMcsNewerVersion;
    // Four tag and value pairs, accepted in just this order: width, height, value, kind.
    for (auto [tag, value] : {std::pair{mcs::kWidthTag, &content.width}, std::pair{mcs::kHeightTag, &content.height},
                              std::pair{mcs::kValueTag, &content.value}, std::pair{mcs::kKindTag, &content.kind}}) {
        const int32_t read = in.i32();
        *value = in.i32();
        // The end of the data is tested before the tag, so a file that is cut short answers
        // kMcsUnreadable and not kMcsTagOutOfPlace.
        if (!in.ok()) return kMcsUnreadable;
        if (read != tag) return kMcsTagOutOfPlace;
    }
    if (content.kind != kind) return kMcsNotThisKind;
    // A size below 1 is raised to 1. blockCells answers no cells for a width below 1, so without
    // this the symbol could be placed without covering a cell.
    content.width = std::max(content.width, int32_t{1});
    content.height = std::max(content.height, int32_t{1});
    const int32_t nameTag = in.i32();
    // The name is a field of fixed length without a count of its own, unlike the counted texts of
    // the objects.
    const auto name = in.span(mcs::kNameLength);
    in.skip(mcs::kReservedValues * sizeof(int32_t));
    if (!in.ok()) return kMcsUnreadable;
    if (nameTag != mcs::kNameTag) return kMcsTagOutOfPlace;
    content.name.assign(name.begin(), name.end());
    return kMcsLoaded;
}

// The pictures and the cell records, up to the tag that ends the file.
McsLoadResult readBody(Reader& in, mcs::McsDataFileContent& content)
{
    const int32_t pictureTag = in.i32();
    if (!in.ok()) return kMcsUnreadable;
    if (pictureTag != mcs::kMainPictureTag) return kMcsTagOutOfPlace;
    if (!readObjects(in, in.i32(), content.mainPicture)) return kMcsUnreadable;
    // One tag is always read ahead. Each loop below runs while that tag is its own and leaves the
    // first foreign one in `tag` for the next loop to test.
    int32_t tag = in.i32();
    while (in.ok() && tag == mcs::kPictureItemTag) {
        mcs::PictureItem item;
        item.item = in.i32();
        if (!readObjects(in, in.i32(), item.objects)) return kMcsUnreadable;
        // An item number outside 1..25 names no range: its objects are dropped.
        if (item.item >= 1 && item.item <= mcs::kLastPictureItem) content.items.push_back(std::move(item));
        tag = in.i32();
    }
    // The sections are tried in table order. One that is missing costs no read, as its loop ends
    // at once and the tag passes on to the next; a section that comes earlier in the table is not
    // tried again.
    for (const mcs::CellSection& section : mcs::kCellSections) {
        while (in.ok() && tag == section.tag) {
            mcs::CellRecord cell;
            cell.tag = tag;
            cell.rungOffset = in.i32();
            cell.plane = in.i32();
            cell.columnOffset = in.i32();
            for (int v = 0; v < section.values; ++v) cell.values[static_cast<size_t>(v)] = in.i32();
            content.cells.push_back(cell);
            tag = in.i32();
        }
    }
    // The loops also stop when the reader fails, so the end of the loops alone does not tell a
    // complete file from a short one.
    return in.ok() ? kMcsLoaded : kMcsUnreadable;
}

// Counts the main picture and the kept picture items, which are exactly the objects that
// placeSymbol will append.
size_t objectCount(const mcs::McsDataFileContent& content)
{
    size_t count = content.mainPicture.size();
    for (const mcs::PictureItem& item : content.items) count += item.objects.size();
    return count;
}

// --- Placing the read symbol -----------------------------------------------

int32_t appendSymbol(const mcs::McsDataFileContent& content, CellAddress at)
{
    MultiCellSymbolArray& symbols = multiCellSymbols();
    // Numbers start at 1 even when the table's upper bound is below zero: an upper bound of 3
    // gives symbol 4, one of -1 gives symbol 1.
    const int32_t n = std::max(symbols.upper(), int32_t{0}) + 1;
    symbols.redimPreserve(n);
    rw::MULTICELLSYMBOL& s = *symbols.at(n);
    // Clears the whole record first, because placeSymbol later writes only the picture ranges that
    // received objects.
    s = rw::MULTICELLSYMBOL{};
    // The name field has a fixed width: a shorter name is filled up with spaces, a longer one is
    // cut.
    std::memset(s.Name, ' ', sizeof s.Name);
    std::memcpy(s.Name, content.name.data(), std::min(content.name.size(), sizeof s.Name));
    s.StartColumn = at.column;
    s.StartRung = at.rung;
    s.Width = content.width;
    s.Height = content.height;
    s.Tag29Value = content.value;
    s.Kind = content.kind;
    return n;
}

// Appends the objects to set 1 with their placement records at the same
// indexes; the range they occupy.
rw::McsObjectRange appendObjects(const std::vector<mcs::FileObject>& objects)
{
    // First 0 is the mark for "no objects", which placeSymbol tests for.
    if (objects.empty()) return {0, 0};
    DrawingObjectArray& set = *drawingObjects(kSymbolPictureObjectSet);
    TextArray& texts = *drawingTexts(kSymbolPictureObjectSet);
    // With 10 objects present and 3 to add, the range is 11..13. Both tables are then sized to the
    // same last index, as placement record i must describe object i.
    const int32_t first = std::max(set.upper(), int32_t{0}) + 1;
    const int32_t last = first + static_cast<int32_t>(objects.size()) - 1;
    set.redimPreserve(last);
    mcsObjectInfos().redimPreserve(last);
    for (int32_t i = first; i <= last; ++i) {
        const mcs::FileObject& f = objects[static_cast<size_t>(i - first)];
        rw::DRAWINGOBJECT& o = *set.at(i);
        o = f.object;
        rw::MCSOBJECTINFO& info = *mcsObjectInfos().at(i);
        info = f.info;
        // The file holds the text and the font name themselves, so both are entered into the
        // tables of this diagram and the object gets the resulting indexes, the text in Param4 and
        // the font in Param1.
        if (o.ObjectType == kTextBoxObject) {
            o.Param4 = editTextElement(texts, 0, f.text);
            o.Param1 = addFontName(rw::le::trim(f.fontName));
            info.FlowColourFlag = 0;
        }
    }
    return {first, last};
}

// Entry k of this table and of the next takes value k of the cell record, so their order is fixed
// by the file.
constexpr CellField kPictureItemChoices[4] = {{rw::LadIndexOffset::PictureItemPlain, 1},
                                              {rw::LadIndexOffset::PictureItemFirstSide, 1},
                                              {rw::LadIndexOffset::PictureItemSecondSide, 1},
                                              {rw::LadIndexOffset::PictureItemBothSides, 1}};
constexpr CellField kFlowReference[4] = {cellfield::kWireIdText1, cellfield::kWireIdText2, cellfield::kIdBoxText1,
                                         cellfield::kIdBoxText2};

bool blockHolds(const MultiCellBlock& b, CellAddress a)
{
    // Asks blockCells and not a plain rectangle test, because the vertical cells of a block reach
    // one column further right than the horizontal ones and are absent on its first rung.
    const std::vector<CellAddress> cells = blockCells(b);
    return std::any_of(cells.begin(), cells.end(), [&](CellAddress c) {
        return c.rung == a.rung && c.plane == a.plane && c.column == a.column;
    });
}

void applyCellRecord(const mcs::CellRecord& record, const MultiCellBlock& block)
{
    if (record.plane != kVerticalPlane && record.plane != kHorizontalPlane) return;
    // Offsets count from 1, and vertical cells begin one rung lower because the block has none on
    // its first rung. For a block at rung 5, offset 1 means rung 5 in the horizontal plane and
    // rung 6 in the vertical. The sum is made in 64 bits, so an extreme offset cannot overflow
    // before the range test below.
    const int64_t rung = int64_t{block.rung} + record.rungOffset - 1 + (record.plane == kVerticalPlane ? 1 : 0);
    const int64_t column = int64_t{block.column} + record.columnOffset - 1;
    if (rung < 1 || rung > INT32_MAX || column < 1 || column > INT32_MAX) return;
    const CellAddress at{int32_t(rung), record.plane, int32_t(column)};
    PackedCell* cell = ladderCell(at);
    // A record may only reach cells that the new symbol covers; without this test an offset could
    // change a neighbour's cell.
    if (!cell || !blockHolds(block, at)) return;
    const auto& v = record.values;
    switch (record.tag) {
    case mcs::kItemChoiceTag:
        // Only 0..25 name a range (or none); anything else is stored as none.
        for (size_t k = 0; k < 4; ++k)
            setCellValue(*cell, kPictureItemChoices[k], v[k] >= 0 && v[k] <= kLastPictureItem ? v[k] : 0);
        break;
    case mcs::kFlowReferenceTag:
        for (size_t k = 0; k < 4; ++k) setCellValue(*cell, kFlowReference[k], v[k]);
        break;
    case mcs::kItemXTag:
        setCellFloat(*cell, rw::LadIndexOffset::Property1, static_cast<float>(v[0]));
        break;
    case mcs::kItemYTag:
        setCellFloat(*cell, rw::LadIndexOffset::Property2, static_cast<float>(v[0]));
        break;
    case mcs::kRunStateTag:
        // Zero means "leave as it is" for the run state and for the two lines below; it does not
        // clear them.
        if (v[0] != 0) setCellValue(*cell, cellfield::kRunState, 1);
        break;
    case mcs::kLineTag:
        if (v[0] != 0) SETCONNECTINGLINE((*cell)[rw::LadIndexOffset::LTLine], 1, 0, 0, 0, 0);
        if (v[1] != 0) SETCONNECTINGLINE((*cell)[rw::LadIndexOffset::RBLine], 1, 0, 0, 0, 0);
        break;
    default:
        break;
    }
}

int32_t placeSymbol(const mcs::McsDataFileContent& content, CellAddress at)
{
    const int32_t n = appendSymbol(content, at);
    const MultiCellBlock block = blockOf(*multiCellSymbol(n));
    // The cells can be dereferenced without a test, since isBlockFree accepted this very block
    // only after finding every one of its cells in the table. From here on their symbol code makes
    // them count as occupied.
    for (const CellAddress& a : blockCells(block))
        setCellValue(*ladderCell(a), cellfield::kSymbolCode, kMultiCellSymbolCode);
    multiCellSymbol(n)->PictureRanges[0] = appendObjects(content.mainPicture);
    // Range 0 belongs to the main picture and ranges 1..25 to the picture items by their number;
    // an item without objects leaves its range as appendSymbol cleared it.
    for (const mcs::PictureItem& item : content.items) {
        const rw::McsObjectRange range = appendObjects(item.objects);
        if (range.First != 0) multiCellSymbol(n)->PictureRanges[item.item] = range;
    }
    for (const mcs::CellRecord& record : content.cells) applyCellRecord(record, block);
    markDiagramModified();
    // These calls come last, when the symbol record, its objects and its cell values are all in
    // place.
    SETALLMULTICELLSYMBOLOBJECTVALUES();
    SETMULTICELLSYMBOLOUTLINERECT(n);
    SETALLMULTICELLSYMBOLPICTUREITEMPTRS();
    return n;
}

} // namespace

McsLoadResult loadMcsData(std::span<const uint8_t> bytes, int32_t kind, CellAddress start, McsPlacement& placed)
{
    if (bytes.empty()) return kMcsEmptyFile;
    Reader in(bytes);
    mcs::McsDataFileContent content;
    if (const McsLoadResult head = readHead(in, kind, content); head != kMcsLoaded) return head;
    // The head already gives the size, so the search runs before the body is read. A file with a
    // damaged body therefore answers kMcsNoFreeBlock when there is no room for it.
    const auto at = freeBlockPosition(start.rung, start.column, content.width, content.height);
    if (!at) return kMcsNoFreeBlock;
    if (const McsLoadResult body = readBody(in, content); body != kMcsLoaded) return body;
    const int32_t objectsNow = std::max(drawingObjects(kSymbolPictureObjectSet)->upper(), int32_t{0});
    // The limit counts the objects already in the set plus the new ones. It is tested before
    // placeSymbol, which has no way to fail or undo; going over it is reported as kMcsUnreadable.
    if (objectCount(content) > static_cast<size_t>(kMostDrawingObjects - objectsNow)) return kMcsUnreadable;
    placed = {placeSymbol(content, *at), at->rung, at->column};
    return kMcsLoaded;
}

McsLoadResult loadMcsDataFile(const std::string& path, int32_t kind, CellAddress start, McsPlacement& placed)
{
    rw::ByteBuffer bytes;
    if (readWholeFile(path, bytes, kLargestMcsDataFile) != 0) return kMcsUnreadable;
    return loadMcsData(bytes, kind, start, placed);
}

} // namespace rw16

using namespace rw16;

int32_t LOADMULTICELLSYMBOLDATAFILE(const char* path, int32_t kind, int32_t startRung, int32_t startColumn,
                                    int32_t& symbol, int32_t& outRung, int32_t& outColumn)
{
    McsPlacement placed;
    // The plane of the start address is not used by the search, so 0 merely fills the field.
    const McsLoadResult result = loadMcsDataFile(callerText(path), kind, {startRung, 0, startColumn}, placed);
    // The three outputs are written on success only; after any other result the caller's variables
    // keep their old values.
    if (result == kMcsLoaded) {
        symbol = placed.symbol;
        outRung = placed.rung;
        outColumn = placed.column;
    }
    return result;
}
