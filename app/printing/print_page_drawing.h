#pragma once
// Drawing one page of the diagram print: the diagram drawn by the engine
// into a device context whose mapping turns diagram units into preview or
// printer pixels at the print scale, the legend and the border frames.
// Each routine answers 0, or -1 after a run-time error.

#include "app/printing/print_page_layout.h"
#include "platform/gdi/gdi_types.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace relaywright {

// An engine clip rectangle (left, top, right, bottom); the whole diagram.
using EngineClip = std::array<int32_t, 4>;
inline constexpr EngineClip kWholeDiagramClip{0, 0, 32767, 32767};

// A page's two ranges widened by one cell on every side, held inside the effective range.
PagePlanes drawingRanges(const PagePlanes& page, const CellRange& effective);

// The page's cells and drawing layer as the engine prints them: the grid
// layer (symbols, transformers, texts, crossovers, multi-cell pictures) when
// shown, then the drawing layer when shown. Target 1 the preview, 2 the
// printer; the pen width option is the width of the engine's line pens in
// logical units.
int32_t DrawPageContents(gdi::HDC dc, const PagePlanes& ranges, const EngineClip& clip, int32_t xOffset,
                         int32_t yOffset, int32_t shortStub, int32_t target, int32_t penWidth);

// The short-stub flag of the preview: set below scale 1.3 (printing always
// passes it clear).
int32_t previewShortStubFlag(float scale);

// One black rectangle outline for every set bit n (0 to 14) of the code, n
// units inside the frame (page_lc, page_ur)..(page_rc, page_lr) less the edge
// offset; absolute corners, or relative to the page offsets.
void PrintBorder(gdi::HDC dc, int32_t borderCode, int32_t pageLc, int32_t pageUr, int32_t pageRc, int32_t pageLr,
                 int32_t edgeOffset, bool absolute);

// The legend at the bottom right of a page of `pageWidth` by `pageHeight`
// units, `xInset` and `yInset` in from its edges (plus 5); legend texts of
// the page-number kind show `pageText`.
int32_t DrawLegend(gdi::HDC dc, const EngineClip& clip, int32_t xInset, int32_t yInset, std::string_view pageText,
                   int32_t pageWidth, int32_t pageHeight);

// MM_ISOTROPIC with both origins at 0 and the window extent; the viewport
// extent is set with setViewport.
void mapPage(gdi::HDC dc, int32_t windowWidth, int32_t windowHeight);
void setViewport(gdi::HDC dc, double width, double height);
// The clip region, in device pixels.
void setClipRegion(gdi::HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);

} // namespace relaywright
