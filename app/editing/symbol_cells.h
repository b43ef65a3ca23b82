#pragma once
// Writing single cells: a library symbol placed into a cell with its
// connecting-line stubs, a symbol or wire removed with everything that refers
// to it, and the orientation routines of the rotate and flip commands. The
// cell data lives in the engine; these routines read and write one cell at a
// time through its exports.

#include "app/circuit/assignment_links.h"
#include "app/records/engine_codes.h"
#include "shared/records/ladindex.h"
#include "shared/records/symbol.h"

#include <array>
#include <cstdint>
#include <string>

namespace relaywright {

// Orientation bits of a cell.
inline constexpr int32_t kRotated180 = 1;
inline constexpr int32_t kFlippedVertically = 4;
inline constexpr int32_t kFlippedHorizontally = 8;

// Flag k of a connection point's line-code entry (0 draws its stub, 1 takes a wire).
constexpr bool lineCodeFlag(int32_t entry, int32_t flag) { return ((entry >> flag) & 1) != 0; }

// Fills the stub bits and the two line bytes of `cell` from the line code and
// the cell's orientation bits.
void SetSymbolLineStubs(rw::LADINDEX& cell, const rw::LINECODE& lineCode, int32_t plane);
// Every text reference whose bit is clear in the class's text-box word becomes
// -1 (bit k belongs to the k-th reference: ID boxes 3, 4, 1, 2, description).
void ClearUnsupportedTextBoxes(rw::LADINDEX& cell, int32_t textBoxWord);
// How many connection points take a wire.
int32_t CountClassConnections(const rw::LINECODE& lineCode);

// Writes a new symbol cell (the symbol table index; 0: the symbol library
// window's current symbol, loaded into the table unless it is there). Marks
// the diagram modified. Answers the symbol index placed, 0 when nothing was
// placed (no current symbol, or it could not be loaded: the loader said why).
int32_t PlaceSymbolInCell(int32_t rung, int32_t plane, int32_t column, int32_t symbol, bool setShortBits);

// Removes the symbol of the cell with its assignments, groups, panel-button
// assignments, action links, probes, clips, texts and, when no other cell
// uses it, its symbol table entry. Wire cells and transformer end cells are
// left alone.
void RemoveSymbolFromCell(int32_t rung, int32_t plane, int32_t column);
// Empties a cell (probes and clips detached, texts deleted, record erased).
// Marks nothing modified.
void EraseCell(int32_t rung, int32_t plane, int32_t column);
// While one is open, RemoveSymbolFromCell and EraseCell leave to its end
// what would cost a pass over the whole table for every cell: the texts of
// the removed cells leave their arrays and the other cells' indexes follow in
// one pass; a symbol whose last cell went leaves the symbol table then (in the
// order those cells went); the assignments are renumbered among the linked
// cells only; the find search runs once. The stored result is the one the
// removals one by one leave. The probe and clip buttons are left to the
// caller. For a walk that only removes (deleting a block); batches nest, the
// outermost one counts.
class CellRemovalBatch {
public:
    CellRemovalBatch();
    ~CellRemovalBatch();
    CellRemovalBatch(const CellRemovalBatch&) = delete;
    CellRemovalBatch& operator=(const CellRemovalBatch&) = delete;

private:
    AssignmentRemovalScope assignments_;
    bool owner_ = false;
};

// The right-click erase of a wire cell: EraseCell, then the diagram is marked
// modified and undo and redo are cleared, so a later Undo cannot bring back a
// state the user never saw; rung usage and multi-cell pictures refreshed.
void EraseWireCell(int32_t rung, int32_t plane, int32_t column);

// The symbol menu's Delete: asks first for a parent with assignments; records
// undo kind 1 and removes. Answers true when the symbol was removed.
bool DeleteSymbol(int32_t rung, int32_t plane, int32_t column);
// The question DeleteSymbol asks for a parent of the class with `count`
// assignments.
std::string DeleteSymbolQuestion(int32_t symbolClass, int32_t count);

// The engine's rung usage of one rung and plane; rung 0: all rungs, both planes.
void UpdateRungUsage(int32_t rung, int32_t plane);
void RefreshMultiCellSymbolPictures();

// Orientation routines of the rotate and flip commands.
void ClearSymbolLineBytes(rw::LADINDEX& cell);
int32_t NormalizeSymbolOrientation(int32_t orientation);
// Exchanges the wire-style bytes of connection pairs as the orientation moves
// them (elements 0..5: connection points 1..6).
void SwapConnectionWireStyles(int32_t plane, int32_t orientation, const rw::LINECODE& lineCode,
                              std::array<uint8_t, 6>& styles);

} // namespace relaywright
