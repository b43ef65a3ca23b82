/*
 * Tells a reader which stored form each kind of record has in a file, given the file's kind and
 * version number. storedFormsFor is the way in and picks one of three rules: a single accepted
 * version for the oldest diagram, a table of version ranges for clipboard files and templates, and
 * one version test for symbol libraries. A version outside its rule gives nullopt. No file is read
 * here and no state is kept.
 */
#include "app/records/stored_records_versions.h"

#include <array>

namespace relaywright {
namespace {

using Cell = StoredCellForm;
using Symbol = StoredSymbolForm;
using Draw = StoredDrawForm;
using Xfmr = StoredXfmrForm;
using Power = StoredPowerPointForm;

// File versions are stored as 32-bit reals; the limits are compared as such.
constexpr float kFirstVersion = 1.0f;
// The f suffix matters: 1.01 has no exact binary form, so a float version would never equal the
// double 1.01.
constexpr float kDiagram101 = 1.01f;
constexpr float kWrittenVersion = 1.9f;

// A row holds for versions from `from` (inclusive; above it when `fromExclusive`)
// up to the next row's start.
struct ClipboardRow {
    float from;
    bool fromExclusive;
    StoredForms forms;
};

// Fields not set here, such as the properties form, keep the defaults of StoredForms.
constexpr StoredForms clipboardForms(Cell cell, Symbol symbol, Draw draw, Xfmr xfmr, Power power, bool highlightAreaOld,
                                     bool symbolSizes)
{
    StoredForms f;
    f.cell = cell;
    f.symbol = symbol;
    f.draw = draw;
    f.xfmr = xfmr;
    f.powerPoint = power;
    // The count follows from the power point form: version 1.4 has stored points and gets 3,
    // version 1.6 has wide ones and gets 4.
    f.powerPointsPerSet = power == Power::Stored ? 3 : 4;
    f.assignments = true;
    f.highlightAreaOld = highlightAreaOld;
    f.symbolSizes = symbolSizes;
    return f;
}

// Newest first.
constexpr std::array<ClipboardRow, 6> kClipboardRows{{
    {1.9f, false, clipboardForms(Cell::Current, Symbol::Current, Draw::Current, Xfmr::Current, Power::Wide, false, true)},
    {1.8f, false, clipboardForms(Cell::Rev3, Symbol::Current, Draw::Current, Xfmr::Current, Power::Wide, false, false)},
    {1.6f, false, clipboardForms(Cell::Rev3, Symbol::Current, Draw::V12, Xfmr::Current, Power::Wide, false, false)},
    {1.4f, false, clipboardForms(Cell::Rev3, Symbol::Old, Draw::V12, Xfmr::Current, Power::Stored, false, false)},
    {1.0f, true, clipboardForms(Cell::Rev2, Symbol::Old, Draw::V12, Xfmr::Current, Power::Stored, true, false)},
    {1.0f, false, clipboardForms(Cell::Rev1, Symbol::Old, Draw::V12, Xfmr::Old, Power::Stored, true, false)},
}};

// Mixes ages: the oldest cells and transformers stand beside current symbols and draw primitives,
// so no clipboard row can serve here.
StoredForms diagram101Forms()
{
    StoredForms f;
    f.cell = Cell::Rev1;
    f.symbol = Symbol::Current;
    f.draw = Draw::Current;
    f.xfmr = Xfmr::Old;
    f.powerPoint = Power::Stored;
    f.assignments = true;
    f.symbolSizes = true;
    f.oldDiagramRecords = true;
    return f;
}

StoredForms symbolLibraryForms(float version)
{
    StoredForms f;
    f.draw = Draw::Current;
    // Only exactly 1.0 has the old properties block; 1.1 already has the current one.
    f.properties = version == kFirstVersion ? StoredPropertiesForm::Old : StoredPropertiesForm::Current;
    return f;
}

std::optional<StoredForms> clipboardFormsFor(float version)
{
    if (!(version >= kFirstVersion && version <= kWrittenVersion)) return std::nullopt; // NaN fails too
    // The first match wins, so the rows must stay newest first. Version 1.5 fails 1.9, 1.8 and 1.6
    // and takes the 1.4 row; 1.2 takes the exclusive 1.0 row, while exactly 1.0 falls through to
    // the last.
    for (const ClipboardRow& row : kClipboardRows)
        if (row.fromExclusive ? version > row.from : version >= row.from) return row.forms;
    return std::nullopt;
}

} // namespace

std::optional<StoredForms> storedFormsFor(StoredFileKind kind, float version)
{
    switch (kind) {
    case StoredFileKind::Diagram101:
        if (version != kDiagram101) return std::nullopt;
        return diagram101Forms();
    case StoredFileKind::ClipboardOrTemplate:
        return clipboardFormsFor(version);
    case StoredFileKind::SymbolLibrary:
        // There is no upper limit, unlike for the clipboard; the negated test also turns NaN away.
        if (!(version >= kFirstVersion)) return std::nullopt;
        return symbolLibraryForms(version);
    }
    return std::nullopt;
}

} // namespace relaywright
