#pragma once
// The one renderer of the vector document: draws the model space through a
// view onto any QPainter (a window, an image, a printer page). Frozen layers
// and hidden entities are skipped, inserts are drawn from their blocks,
// polyline bulges and elliptic arcs as curves, pens of width 0 one device
// pixel wide and wider pens in drawing units, dashes in drawing units, fills
// under their outlines, texts as their glyph outlines (or glyphs) in their
// style's face and width factor, images from their files.

#include "platform/cad/document.h"

#include <QColor>
#include <QImage>
#include <QSize>

class QPainter;

namespace cad {

struct RenderOptions {
    QColor paper = Qt::white;      // what the device shows where nothing is drawn
    QColor foreground = Qt::black; // palette number 7
    bool antialiased = true;
    // Texts as font glyphs, which a PDF keeps as text, rather than as their
    // outlines; placed by the same measure either way.
    bool textAsGlyphs = false;
};

// The view that shows `box` whole and centred in a device of `size` pixels,
// with `margin` pixels left free on every side.
View viewOfBox(const Box& box, QSize size, int margin = 0);

// Draws onto `painter`, whose device is `size` pixels, through `view`; the
// paper is filled first.
void render(QPainter& painter, QSize size, const Document& document, const View& view,
            const RenderOptions& options = {});
QImage renderImage(const Document& document, const View& view, QSize size, const RenderOptions& options = {});

} // namespace cad
