#include "platform/gdi/text_face.h"

#include "platform/gdi/object_table.h"

#include <QGlyphRun>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace gdi::detail {
namespace {

constexpr double kDefaultCharacterHeight = 12;

int rounded(double value) { return static_cast<int>(std::lround(value)); }

// The lowercase letters and the space with their weights per thousand, the
// average width Windows reports for Arial and the other older TrueType faces.
// Faces with newer tables (the Liberation faces that stand in for Arial among
// them) state an average over all their glyphs instead, a third wider, so it
// is computed from the advances here, alike for every face.
constexpr std::string_view kWeightedCharacters = "abcdefghijklmnopqrstuvwxyz ";
constexpr std::array<int, 27> kCharacterWeights{64, 14, 27, 35, 100, 20, 14, 42, 63, 3,  6,  35, 20, 56,
                                                56, 17, 4,  49, 56, 71,  31, 10, 18, 3,  18, 2,  166};

double weightedAverageWidth(const QRawFont& raw)
{
    const QVector<quint32> glyphs = raw.glyphIndexesForString(QString::fromLatin1(kWeightedCharacters));
    const QVector<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    if (advances.size() != static_cast<qsizetype>(kCharacterWeights.size())) return raw.averageCharWidth();
    double sum = 0;
    for (size_t i = 0; i < kCharacterWeights.size(); ++i) sum += advances[static_cast<qsizetype>(i)].x() * kCharacterWeights[i];
    return sum / 1000.0;
}

} // namespace

// Height < 0 is the character (em) height; > 0 the cell height, met exactly by
// a fractional em; 0 a default.
TextFace::TextFace(const QFont& family, const FontSpec& spec) : raw_(QRawFont::fromFont(family))
{
    underline_ = spec.underline;
    strikeOut_ = spec.strikeOut;
    if (spec.height < 0) em_ = -spec.height;
    else if (spec.height == 0) em_ = kDefaultCharacterHeight;
    if (!raw_.isValid()) return;
    if (spec.height > 0) {
        raw_.setPixelSize(100);
        em_ = spec.height * 100.0 / (raw_.ascent() + raw_.descent());
    }
    raw_.setPixelSize(em_);
    ascent_ = rounded(raw_.ascent());
    // A cell height is met exactly, whatever the rounding of the ascent.
    descent_ = spec.height > 0 ? spec.height - ascent_ : rounded(raw_.descent());
}

int TextFace::internalLeading() const { return std::max(0, height() - rounded(em_)); }
int TextFace::externalLeading() const { return raw_.isValid() ? std::max(0, rounded(raw_.leading())) : 0; }
int TextFace::averageCharWidth() const { return raw_.isValid() ? rounded(weightedAverageWidth(raw_)) : 0; }
int TextFace::maxCharWidth() const { return raw_.isValid() ? rounded(raw_.maxCharWidth()) : 0; }

TextFace::Glyphs TextFace::glyphsOf(const QString& text) const
{
    Glyphs glyphs;
    if (!raw_.isValid() || text.isEmpty()) return glyphs;
    glyphs.indexes = raw_.glyphIndexesForString(text);
    const QVector<QPointF> advances = raw_.advancesForGlyphIndexes(glyphs.indexes);
    glyphs.positions.reserve(advances.size());
    for (const QPointF& advance : advances) {
        glyphs.positions.append(QPointF(glyphs.advance, 0));
        glyphs.advance += advance.x();
    }
    return glyphs;
}

int TextFace::width(const QString& text) const { return rounded(glyphsOf(text).advance); }

void TextFace::drawLine(QPainter& painter, double left, double right, int y, int thickness) const
{
    painter.fillRect(QRect(QPoint(rounded(left), y), QPoint(rounded(right) - 1, y + thickness - 1)),
                     painter.pen().color());
}

void TextFace::draw(QImage& mask, const QPoint& origin, const QString& text, int underlined) const
{
    QPainter painter(&mask);
    painter.setPen(Qt::black);
    draw(painter, origin, text, underlined);
}

void TextFace::draw(QPainter& painter, const QPoint& origin, const QString& text, int underlined) const
{
    const Glyphs glyphs = glyphsOf(text);
    if (glyphs.indexes.isEmpty()) return;
    const int baseline = origin.y() + ascent_;
    QGlyphRun run;
    run.setRawFont(raw_);
    run.setGlyphIndexes(glyphs.indexes);
    run.setPositions(glyphs.positions);
    painter.drawGlyphRun(QPointF(origin.x(), baseline), run);
    const int thickness = std::max(1, rounded(raw_.lineThickness()));
    const int underlineY = baseline + std::max(1, rounded(raw_.underlinePosition()) - thickness / 2);
    if (underline_) drawLine(painter, origin.x(), origin.x() + glyphs.advance, underlineY, thickness);
    if (strikeOut_) drawLine(painter, origin.x(), origin.x() + glyphs.advance, baseline - ascent_ / 3, thickness);
    if (underlined >= 0 && underlined < glyphs.positions.size()) {
        const double left = origin.x() + glyphs.positions[underlined].x();
        const double right = underlined + 1 < glyphs.positions.size() ? origin.x() + glyphs.positions[underlined + 1].x()
                                                                       : origin.x() + glyphs.advance;
        drawLine(painter, left, right, underlineY, thickness);
    }
}

} // namespace gdi::detail
