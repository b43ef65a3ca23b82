#pragma once
// The free shapes of the export's vector drawing, all stored by the engine
// as drawing objects: the diagram's drawing layer (on "DrawingObjects"), the
// pictures of multi-cell symbols (on "Grid") and the legend (on "Legend").
//
// Exported kinds: line, rectangle and box, ellipse and circle, rounded
// rectangle and box (each plain or filled), the text box's text (wrapped in
// the box) and, in the legend, pictures. Points, arcs, chords and polygons of
// the drawing layer, and the frame the screen draws around a text box, are
// not exported.
//
// Drawing-layer shapes keep their pen width; picture and legend shapes draw
// with the thinnest pen. A legend picture is the engine's bitmap of its
// index, saved as "_temp_export_bitmap_<index>.bmp" in the temporary folder
// and shown by an image entity that names that file; the file stays until
// the program deletes its temporary files.

#include "app/printing/vector_drawing.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace relaywright {

// Every drawing object of the diagram, after the engine has placed them for
// its 100 % entry; nothing when there is none.
void DisplayDrawVDDrawingObjects(cad::Document& document, double invertHeight);

// Each multi-cell symbol in order: its fixed objects where they lie, then
// the picture items of its member cells (plane 1 only on its first rung),
// each at its cell's box plus the cell's offsets. The objects are placed for
// the engine's 100 % entry first (whatever window last placed them), and only
// those shown on printed pages are exported.
void DisplayDrawVDMultiCellSymbolObjects(cad::Document& document, double invertHeight);
// Object `n` of the picture set: flipped with `invertHeight` (0: not), moved
// by (hOffset, vOffset).
void DrawVDMultiCellSymbolObjectPictureItem(cad::Document& document, int32_t n, double hOffset, double vOffset,
                                            int32_t invertHeight);

// Every legend object but the page-number kind; pictures saved into
// `temporaryFolder`. A picture file that cannot be written ends the build
// (error 75).
void DisplayDrawVDLegendObjects(cad::Document& document, double invertHeight, const std::string& temporaryFolder);

// "_temp_export_bitmap_" + index + ".bmp".
std::string ExportBitmapFileName(int32_t index);
// Whether a file name is one ExportBitmapFileName makes (any case).
bool IsExportBitmapFileName(std::string_view fileName);

} // namespace relaywright
