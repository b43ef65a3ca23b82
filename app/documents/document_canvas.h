#pragma once
// Where a document pane shows its text: the canvas (the whole scrolled
// surface, in view pixels) of one view mode at one zoom, and the mapping
// between the canvas and the layout of the body or of a header or footer area
// (layout units, document_page.h). Plain arithmetic: the pane
// (document_pane.h) and the rulers use it; tests check it without a window.
//
// - Normal (0) and floating text (3): the body in one column, `kTextPad`
//   from the canvas's top-left corner.
// - Page layout (2): the pages one below the other, `kPageGap` apart and
//   around, centred across when the window is wider; page n's body slice
//   (document_layout.h) at its body's place on the paper.

#include "app/documents/document_page.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <cstdint>

namespace relaywright {

inline constexpr double kPageGap = 16; // view pixels
inline constexpr double kTextPad = 8;  // view pixels

struct DocumentCanvas {
    int32_t viewMode = kNormalView;
    double scale = 1;        // view pixels per layout unit
    QSizeF viewport;         // view pixels
    PageFrame frame;         // page layout
    int32_t pages = 1;       // page layout
    QSizeF textSize;         // the body's laid-out size in layout units (normal and floating text)

    bool paged() const { return viewMode == kPageLayoutView; }
    QSizeF size() const;     // at least the viewport
    // Page layout: the paper's left edge and page n's top edge on the canvas.
    double pageLeft() const;
    double pageTop(int32_t page) const;
    QRectF paperRect(int32_t page) const;
    // The page nearest to a canvas height (from 0, within the pages).
    int32_t pageAt(double canvasY) const;

    // The body: layout units of the body's text <-> canvas. A canvas point
    // outside every body (a margin, a gap) maps to the nearest body point.
    QPointF bodyToCanvas(QPointF body) const;
    QPointF canvasToBody(QPointF canvas) const;
    // A header or footer area of page `page` whose text starts at `origin`
    // (layout units on the paper, areaOrigin) and is `height` tall.
    QPointF areaToCanvas(QPointF origin, int32_t page, QPointF text) const;
    QPointF canvasToArea(QPointF origin, double height, int32_t page, QPointF canvas) const;
};

// The page on which area 1, 2, 4 or 8 of an area set is edited: the first
// page's areas (and the only areas of a set without first-page ones) on page
// 0, the following pages' areas on page 1 (page 0 while there is one page).
int32_t pageOfEditedArea(int32_t area, int32_t areaSet, int32_t pages);

// The scale of a zoom: view pixels per layout unit on a screen of
// `screenDpi` logical dots per inch.
double zoomScale(int32_t zoomPercent, double screenDpi);

} // namespace relaywright
