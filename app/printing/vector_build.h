#pragma once
// The vector drawing build of the export window: BuildVectorDrawing rebuilds
// the current diagram as entities of a fresh vector document, measured with
// the engine's geometry at zoom 1 of its 100 % display entry and re-created
// by the adders (vector_adders.h), the text machinery (vector_text.h), the
// cells and crossovers (vector_cells.h) and the parts in VectorBuildParts.
// Everything the export window does later (pages, scaling, the exporter)
// works on what it leaves in the document.
//
// Steps, in this order (later entities draw over earlier ones):
//  1. the drawing objects' corners recomputed for display entry 2 (drawn
//     into a memory context that nobody shows);
//  2.-4. DrawingHeight and DrawingWidth from the last used rung and column,
//     the drawing objects and the legend height;
//  5. the layers "Grid" (grid layer shown), "DrawingObjects" (drawing layer
//     shown and objects there) and "Legend" (legend objects there);
//  6. with the grid shown: rung numbers and contact locations regenerated,
//     then cells, transformers, description, wire-number and terminal-ID
//     texts, junction dots and crossovers, multi-cell pictures;
//  7. with the drawing layer shown: the drawing objects;
//  8. the legend;
//  9. entities on a layer "ALIGNMENT" deleted from every block but the two
//     dimension blocks.
// A run-time error stops the build at once: its description is shown (OK
// only, the program title, no owner, at most 450 wide) and its number
// returned; what was added stays.

#include "app/printing/vector_drawing.h"

#include <cstdint>

namespace relaywright {

// The program's parts: symbols as blocks (vector_symbols.h), cell texts
// (vector_cell_texts.h), transformers (vector_transformers.h), multi-cell
// pictures, drawing objects and the legend, whose pictures go to the
// program's temporary folder (vector_objects.h).
const VectorBuildParts& standardVectorBuildParts();

// 0 when built, else the number of the error that stopped it.
int32_t BuildVectorDrawing(VectorDrawing& drawing, const VectorBuildParts& parts = standardVectorBuildParts());

// (rung pitch - 1) x the last used rung (rung-number symbols not counted).
int32_t GetLastUsedRungTotalSizeY();
// (column pitch - 1) x the last used column + half the symbol box + 1.
int32_t GetLastUsedColTotalSizeX();
// How far the cells of rung `rung` reach below its top, the most over the
// columns; 0 when either column is 0 or less.
int32_t GetRungActualHeight(int32_t rung, int32_t startColumn, int32_t endColumn);
// Step 9.
void CleanAlignmentEntities(cad::Document& document);

} // namespace relaywright
