#pragma once
// The multi-cell symbol data file (terminal strips, PLC I/O modules, drives,
// soft starters) and its one writer: the build tool that ships the program's
// sample files and the tests that write small files both encode through
// `encodeMcsDataFile`. The engine reads it (engine/model/multicell_data_file).
//
// Layout (little-endian; every value a signed 32-bit integer unless stated):
//   the 133-byte FileHeader, type 11, version at most 1.0;
//   15 width, 16 height, 29 value, 30 kind, 28 and the 48-byte name;
//   ten reserved values;
//   24 and the object count n, then the n objects of the main picture;
//   any number of 26 blocks: picture item p (1..25), count n, n objects;
//   cell records, each led by its tag, in sections 17, 18, 21, 22, 20, 19;
//   any other tag (the writer uses 10) ends the file.
// A cell record is rung offset, plane, column offset (1-based within the
// block) and the section's values: 17 the four picture item choices (plain,
// first side, second side, both sides), 18 the item's flow reference (rung
// offset, plane, column offset, side), 21 and 22 the item's x and y pixel
// offset, 20 a run-state flag, 19 the left/top and right/bottom line flags.
// An object is its type, its visibility bits (Spare2) and the twelve
// placement values; then a text box has its text (length, bytes), LineWidth,
// FillColor, font name (length, bytes), Param2, LineStyle, ForeColor, Param3,
// every other type its flow-colour flag, Param1..Param4, LineStyle,
// LineWidth, ForeColor, FillColor; then Flags, GroupNumber, Status.
// Header only, so the engine's tests use it without linking a build tool.

#include "shared/file_header.h"
#include "shared/writer/file_replace.h"
#include "shared/le_codec.h"
#include "shared/records/drawing_object.h"
#include "shared/records/multicell.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rw::mcsdata {

inline constexpr float kMcsDataFileVersion = 1.0f;
inline constexpr size_t kNameLength = 48;
inline constexpr int kReservedValues = 10;
inline constexpr int32_t kTextBoxType = 10;
inline constexpr int32_t kLastPictureItem = 25;

enum Tag : int32_t {
    kEndTag = 10,
    kWidthTag = 15,
    kHeightTag = 16,
    kItemChoiceTag = 17,
    kFlowReferenceTag = 18,
    kLineTag = 19,
    kRunStateTag = 20,
    kItemXTag = 21,
    kItemYTag = 22,
    kMainPictureTag = 24,
    kPictureItemTag = 26,
    kNameTag = 28,
    kValueTag = 29,
    kKindTag = 30,
};

enum Kind : int32_t {
    kPlcIoModule = 1,
    kTerminalStrip = 2,
    kVariableSpeedDrive = 3,
    kSoftStarter = 4,
    kLegend = 5,
};

// The cell sections in file order, with the number of values after the cell.
struct CellSection {
    Tag tag;
    int values;
};
inline constexpr std::array<CellSection, 6> kCellSections{{
    {kItemChoiceTag, 4},
    {kFlowReferenceTag, 4},
    {kItemXTag, 1},
    {kItemYTag, 1},
    {kRunStateTag, 1},
    {kLineTag, 2},
}};

// Position of the tag in kCellSections; -1 for a tag that leads no cell record.
inline int cellSectionIndex(int32_t tag)
{
    for (size_t i = 0; i < kCellSections.size(); ++i)
        if (kCellSections[i].tag == tag) return static_cast<int>(i);
    return -1;
}

// One picture object: the drawing-object fields the file carries, its
// placement record and, for a text box, its text and font name.
struct FileObject {
    DRAWINGOBJECT object{};
    MCSOBJECTINFO info{};
    std::string text;
    std::string fontName;
};

struct PictureItem {
    int32_t item = 0;
    std::vector<FileObject> objects;
};

struct CellRecord {
    int32_t tag = 0;
    int32_t rungOffset = 1;
    int32_t plane = 1;
    int32_t columnOffset = 1;
    std::array<int32_t, 4> values{}; // as many as the section has
};

struct McsDataFileContent {
    FileHeader header = FileHeader::make("Relaywright Multi-Cell Symbol Data File", FileHeaderType::MultiCellSymbolData,
                                         kMcsDataFileVersion);
    int32_t width = 1;
    int32_t height = 1;
    int32_t value = 0; // tag 29
    int32_t kind = kTerminalStrip;
    std::string name;
    std::vector<FileObject> mainPicture;
    std::vector<PictureItem> items;
    std::vector<CellRecord> cells; // written in this order
    int32_t endTag = kEndTag;
};

inline void putCounted(le::Writer& out, const std::string& text)
{
    out.i32(static_cast<int32_t>(text.size()));
    out.bytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

inline void putObject(le::Writer& out, const FileObject& f)
{
    const DRAWINGOBJECT& o = f.object;
    const MCSOBJECTINFO& i = f.info;
    out.i32(o.ObjectType);
    out.i32(o.Spare2);
    for (int32_t v : {i.X1Offset, i.X1CellOffset, i.X1Anchor, i.Y1Offset, i.Y1CellOffset, i.Y1Anchor, i.X2Offset,
                      i.X2CellOffset, i.X2Anchor, i.Y2Offset, i.Y2CellOffset, i.Y2Anchor})
        out.i32(v);
    if (o.ObjectType == kTextBoxType) {
        putCounted(out, f.text);
        out.i32(o.LineWidth);
        out.i32(o.FillColor);
        putCounted(out, f.fontName);
        for (int32_t v : {o.Param2, o.LineStyle, o.ForeColor, o.Param3}) out.i32(v);
    } else {
        for (int32_t v : {i.FlowColourFlag, o.Param1, o.Param2, o.Param3, o.Param4, o.LineStyle, o.LineWidth,
                          o.ForeColor, o.FillColor})
            out.i32(v);
    }
    for (int32_t v : {o.Flags, o.GroupNumber, o.Status}) out.i32(v);
}

inline void putObjects(le::Writer& out, const std::vector<FileObject>& objects)
{
    out.i32(static_cast<int32_t>(objects.size()));
    for (const FileObject& object : objects) putObject(out, object);
}

inline std::vector<uint8_t> encodeMcsDataFile(const McsDataFileContent& content)
{
    le::Writer out;
    out.bytes(content.header.encode());
    for (auto [tag, value] : {std::pair{kWidthTag, content.width}, std::pair{kHeightTag, content.height},
                              std::pair{kValueTag, content.value}, std::pair{kKindTag, content.kind}}) {
        out.i32(tag);
        out.i32(value);
    }
    out.i32(kNameTag);
    out.text(content.name, kNameLength);
    for (int n = 0; n < kReservedValues; ++n) out.i32(0);
    out.i32(kMainPictureTag);
    putObjects(out, content.mainPicture);
    for (const PictureItem& item : content.items) {
        out.i32(kPictureItemTag);
        out.i32(item.item);
        putObjects(out, item.objects);
    }
    for (const CellRecord& cell : content.cells) {
        out.i32(cell.tag);
        out.i32(cell.rungOffset);
        out.i32(cell.plane);
        out.i32(cell.columnOffset);
        const int section = cellSectionIndex(cell.tag);
        const int values = section < 0 ? 0 : kCellSections[static_cast<size_t>(section)].values;
        for (int v = 0; v < values; ++v) out.i32(cell.values[static_cast<size_t>(v)]);
    }
    out.i32(content.endTag);
    return out.take();
}

inline bool writeMcsDataFile(const std::filesystem::path& path, const McsDataFileContent& content, std::string& error)
{
    return writeFileReplacing(path, encodeMcsDataFile(content), &error);
}

} // namespace rw::mcsdata
