#pragma once
// The one measure of texts of the vector document: a text entity's face,
// size, cell and glyph outlines, which its bounding box and the renderer
// both use. Needs the Qt GUI application (the font database).
//
// A text of height h is set at the em whose ascent is h / 0.77 in its style's
// face (bold, italic and underline from the style's flags); glyphs follow
// each other by their design advances (no kerning), stretched across by the
// width factor. Its cell is ascent + descent high and as wide as the glyphs'
// advances.

#include "platform/cad/document.h"

#include <QGlyphRun>
#include <QPainterPath>
#include <QString>
#include <QTransform>

#include <array>

namespace cad {

// Texts are stored as single-byte texts in the system code page.
QString textString(std::string_view text);

struct TextPlacement {
    double em = 0;      // the font's pixel size in drawing units
    double ascent = 0;  // drawing units
    double descent = 0;
    double width = 0;   // the cell's width, width factor applied
    Point baselineStart; // where the first glyph sits, before rotation
    double rotation = 0; // about the insertion point
    Point insertion;
    bool underline = false;
};

// Where and how big `text` (the entity's string) is drawn.
TextPlacement placeText(const Text& text, const TextStyle& style, std::string_view string);
// The four corners of the text's cell (lower left, lower right, upper right,
// upper left), turned with the text.
std::array<Point, 4> textCell(const TextPlacement& placement);
// The glyph outlines of `string` at pixel size 1 with the baseline at y = 0,
// y upwards, advances from x = 0, followed by the underline when the style
// asks for one; the caller scales by the em and the width factor.
QPainterPath textOutline(const TextStyle& style, std::string_view string);

// The same text as font glyphs, for a device that keeps text as text (a PDF):
// the run at the face's measuring size, y downwards, the transform that
// brings it to the outline's units, and the underline (empty without one)
// in those units.
struct TextGlyphs {
    QGlyphRun run;
    QTransform toUnits;
    QPainterPath underline;
};
TextGlyphs textGlyphs(const TextStyle& style, std::string_view string);

} // namespace cad
