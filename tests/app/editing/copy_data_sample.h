/*
 * Builds one CopyDataFile in memory whose counts, indices and positions agree with each other, so
 * a test can encode it as it is or spoil a single value first. sampleCopyDataFile fills the area,
 * then the cells and the lists they point into, then the objects and the multi-cell symbols, using
 * symbolNamed and cellWith for zeroed records with a few fields set. List entries that cells and
 * objects refer to count from 1, with an empty record at 0 meaning none. Each call returns a new
 * file, so changes in one test do not reach another.
 */
#pragma once
// A clipboard file with every section (a block of two rungs and three
// columns: a coil and its contact, a common-point pair, a switch-group pair,
// texts, a power point set, a transformer, a text box and a multi-cell symbol
// with one picture), as the format tests and the fuzz seeds start from it.
// Every symbol class is taken to have kSampleFrames frames.

#include "app/editing/copy_data_file.h"

#include <algorithm>
#include <cstring>

namespace relaywright::copy_test {

// Sets the length of each symbol's run of draw pointers, two per frame, and is also what the
// format tests tell the reader; the two must stay equal.
inline constexpr int32_t kSampleFrames = 2;

// The name fields have a fixed width and are padded with spaces, not ended by a zero. The name
// must fit SymbolName, as its length is not checked here.
inline rw::LADSYMBOL symbolNamed(const char* name, int32_t symbolClass, int32_t classType)
{
    rw::LADSYMBOL s{};
    std::fill(std::begin(s.LibraryName), std::end(s.LibraryName), ' ');
    std::fill(std::begin(s.SymbolName), std::end(s.SymbolName), ' ');
    std::copy_n(name, std::strlen(name), s.SymbolName);
    s.Class = symbolClass;
    s.ClassType = classType;
    s.FirstDrawRange = 1;
    return s;
}

// Fields the setter leaves alone stay 0, which for the indices means no reference.
template <class Set> inline rw::LADINDEX cellWith(Set set)
{
    rw::LADINDEX cell{};
    set(cell);
    return cell;
}

inline CopyDataFile sampleCopyDataFile()
{
    CopyDataFile f;
    f.header = rw::FileHeader::make("The Relaywright Diagram Copy Data, by ZPK Software", rw::FileHeaderType::DiagramCopyData,
                                    kCopyDataVersion);
    // Set by hand, so these must be kept in step with the sections filled below: cells present,
    // one object.
    f.cellsFlag = 1;
    f.objectCount = 1;
    f.symbolSize = {12, 14};
    CopyDataCells& c = f.cells.emplace();
    c.area = {};
    c.area.Present = 1, c.area.FirstRung = 3, c.area.FirstColumn = 2, c.area.FirstPlane = 1;
    c.area.ColumnsSpanned = 3, c.area.RungsSpanned = 2, c.area.Plane0Cells = 3, c.area.Plane1Cells = 3, c.area.Rows = 3;
    // Takes its dimensions from the area, so it comes after the area is filled and before the
    // first use of cell().
    c.resize();
    c.symbols.push_back(symbolNamed("COIL", 7, 7));
    c.symbols.push_back(symbolNamed("COMMON", 6, 5));
    c.symbols.push_back(symbolNamed("SWITCH", 40, 2));
    // Three symbols with 2 * 2 pointers each give 12, all naming primitive 1. The runs start at 1,
    // 5 and 9, hence the two starts set below.
    for (int k = 0; k < 3 * 2 * kSampleFrames; ++k) c.drawPointers.push_back({1, 1});
    c.symbols[2].FirstDrawRange = 1 + 2 * kSampleFrames;
    c.symbols[3].FirstDrawRange = 1 + 4 * kSampleFrames;
    rw::SYMBOLDRAWINGOBJECT line{};
    line.Kind = 1, line.X2 = 10;
    c.primitives.push_back(line);
    c.texts = {"", "CR1", "START"};
    // Cells are addressed as column, plane, rung, counted from 1 within the block. The parent
    // carries its set number as it is, and the child on the next line carries the same number
    // negated.
    c.cell(1, 1, 1) = cellWith([](rw::LADINDEX& x) { x.SymbolCode = 1; x.DescriptionText = 1; x.AssignmentLink = 1; });
    c.cell(2, 1, 1) = cellWith([](rw::LADINDEX& x) { x.SymbolCode = 1; x.IdBoxText1 = 2; x.AssignmentLink = -1; });
    c.cell(3, 1, 1) = cellWith([](rw::LADINDEX& x) { x.SymbolCode = 2; x.AssignmentLink = 1; });
    c.cell(3, 1, 2) = cellWith([](rw::LADINDEX& x) { x.SymbolCode = 2; x.AssignmentLink = 1; });
    c.cell(1, 0, 2) = cellWith([](rw::LADINDEX& x) { x.SymbolCode = 3; x.DeviceGroup = 1; });
    c.cell(2, 0, 2) = cellWith([](rw::LADINDEX& x) { x.SymbolCode = 3; x.DeviceGroup = 1; });
    c.cell(2, 1, 2) = cellWith([](rw::LADINDEX& x) { x.SymbolCode = -1; x.LTLine = 1; x.RBLine = 1; });
    c.crossover(1, 1) = 2;
    rw::LADASSIGNMENT child{};
    // Names the cell at column 2, plane 1, rung 1, the one with link -1; the position is relative
    // to the block.
    child.ChildRung = 1, child.ChildPlane = 1, child.ChildColumn = 2;
    c.assignments.members.push_back(child);
    c.assignments.sets.push_back({1, 1});
    // Members are given as rung, plane, column, the reverse of cell(), so these are cell(3, 1, 1)
    // and cell(3, 1, 2).
    c.commonPoints.members.push_back({1, 1, 3});
    c.commonPoints.members.push_back({2, 1, 3});
    c.commonPoints.sets.push_back({1, 2});
    c.groups[0].members.push_back({5, 2, 0, 1});
    c.groups[0].members.push_back({5, 2, 0, 2});
    c.groups[0].sets.push_back({1, 2});
    // A set takes four records, with lines and wire styles in parallel lists. Rung and Column are
    // offsets from 0 here, unlike the cell positions above.
    for (int k = 0; k < 4; ++k) {
        rw::POWERPOINT p{};
        p.PowerType = 1, p.PointCount = 2, p.Rung = 0, p.Plane = 0, p.Column = k, p.FlowColour = 0x0000FF;
        c.powerPoints.push_back(p);
        c.powerPointLines.push_back({1, 16});
        c.powerPointWireStyles.push_back({3, 4});
    }
    rw::XFMR x{};
    x.Rung = 1, x.Plane = 1, x.Column = 0, x.Kind = 4, x.WindingType = 1;
    std::fill_n(x.Label1, 4 * 7, ' ');
    x.Label1[0] = 'H', x.Label1[1] = '1';
    c.transformers.push_back(x);
    c.transformerFlowColours.push_back({1, 2, 3});
    c.transformerWireStyles.push_back({1, 2, 3, 4, 5, 6});

    CopyDataObjects& o = f.objects.emplace();
    rw::DRAWINGOBJECT box{};
    // For a text box Param1 is the font and Param4 the text, so this one is "NOTE" in Courier New.
    box.ObjectType = 10, box.Status = 1, box.Param1 = 2, box.Param4 = 2, box.GroupNumber = 4;
    box.X1 = 10, box.Y1 = 10, box.X2 = 60, box.Y2 = 30;
    o.objects.push_back(box);
    rw::DrawingObjectGridReference reference{};
    reference.Rung[0] = 3, reference.Column[0] = 2, reference.Rung[1] = 4, reference.Column[1] = 3;
    o.references.push_back(reference);
    o.texts = {"", "", "NOTE"};
    f.fonts = {"", "Arial", "Courier New"};

    rw::MULTICELLSYMBOL module{};
    std::fill(std::begin(module.Name), std::end(module.Name), ' ');
    module.StartRung = 1, module.StartColumn = 1, module.Width = 2, module.Height = 1;
    module.PictureRanges[0] = {1, 1};
    f.multiCell.symbols.push_back(module);
    rw::DRAWINGOBJECT picture = box;
    // Pictures index their own text list, where 1 is "TAG"; the 2 copied from the box would lie
    // past its end.
    picture.Param4 = 1;
    f.multiCell.pictures = {rw::DRAWINGOBJECT{}, picture};
    rw::MCSOBJECTINFO info{};
    info.X1Offset = 4;
    f.multiCell.pictureInfos = {rw::MCSOBJECTINFO{}, info};
    f.multiCell.texts = {"", "TAG"};
    return f;
}

} // namespace relaywright::copy_test
