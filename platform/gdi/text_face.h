#pragma once
// The one text metric of the drawing services (internal): a font at an exact,
// possibly fractional, character height, with whole-pixel ascent and descent
// and string widths that measuring and drawing both use. Text is laid out
// glyph by glyph from these advances (no kerning), so what GetTextExtentPoint32A
// and GetTextMetricsA report is where DrawTextA puts the ink.

#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QString>
#include <QVector>

namespace gdi::detail {

struct FontSpec;

class TextFace {
public:
    TextFace(const QFont& family, const FontSpec& spec);

    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    // tmHeight: the line pitch and the height of a text cell.
    int height() const { return ascent_ + descent_; }
    int internalLeading() const;
    int externalLeading() const;
    // The weighted width of the lowercase letters and the space (text_face.cpp).
    int averageCharWidth() const;
    int maxCharWidth() const;
    // Width of a string in whole pixels.
    int width(const QString& text) const;

    // Draws `text` in alpha onto `mask` with its cell's top-left at `origin`;
    // `underlined` is the index of one character to underline (-1: none).
    void draw(QImage& mask, const QPoint& origin, const QString& text, int underlined) const;
    // The same on any painter, in its pen colour: on a printer page the glyphs
    // stay text (a PDF keeps them as real text).
    void draw(QPainter& painter, const QPoint& origin, const QString& text, int underlined) const;

private:
    struct Glyphs {
        QVector<quint32> indexes;
        QVector<QPointF> positions; // pen positions along the baseline from 0
        double advance = 0;
    };
    Glyphs glyphsOf(const QString& text) const;
    void drawLine(QPainter& painter, double left, double right, int y, int thickness) const;

    QRawFont raw_;
    double em_ = 0;
    int ascent_ = 0;
    int descent_ = 0;
    bool underline_ = false;
    bool strikeOut_ = false;
};

} // namespace gdi::detail
