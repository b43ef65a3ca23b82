/*
 * Measures texts and builds their outlines or glyph runs from faces held at one reference size.
 * faceOf() finds or creates the cached Face for a style, and its lengths come back as shares of
 * the em. placeText() turns these into drawing units and settles the alignment, while textCell()
 * applies the rotation. Widths and glyph positions both come from advancesOf(), so the cell and
 * the drawn text agree.
 */
#include "platform/cad/text_layout.h"

#include "shared/code_page.h"

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>

#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace cad {
namespace {

// A text of height h shows an ascent of h / 0.77.
constexpr double kHeightFactor = 0.77;
// The pixel size the faces are measured at; every length is then divided by it.
constexpr int kReferenceEm = 512;
// Faces kept at once; a document names a handful, a hostile file any number.
constexpr size_t kMostFaces = 64;

// A face at the reference em, unhinted, so its measures scale exactly.
class Face {
public:
    Face(const std::string& family, uint32_t flags)
    {
        QFont font(QString::fromStdString(rw::codepage::toUtf8(family)));
        font.setBold((flags & kStyleBold) != 0);
        font.setItalic((flags & kStyleItalic) != 0);
        font.setPixelSize(kReferenceEm);
        font.setHintingPreference(QFont::PreferNoHinting);
        raw_ = QRawFont::fromFont(font);
        // The raw font draws no underline, so the flag is kept here and underline() adds the bar
        // itself.
        underline_ = (flags & kStyleUnderline) != 0;
    }

    // An unusable face answers 0, which placeText() turns into an em of 0 instead of dividing by
    // it.
    double ascent() const { return raw_.isValid() ? raw_.ascent() / kReferenceEm : 0; }
    double descent() const { return raw_.isValid() ? raw_.descent() / kReferenceEm : 0; }
    bool underline() const { return underline_; }

    double advance(const QString& text) const
    {
        double sum = 0;
        for (const double step : advancesOf(glyphsOf(text))) sum += step;
        return sum / kReferenceEm;
    }

    QPainterPath outline(const QString& text) const
    {
        const QGlyphRun run = glyphRun(text);
        QPainterPath path;
        const QVector<quint32> glyphs = run.glyphIndexes();
        const QVector<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) path.addPath(raw_.pathForGlyph(glyphs[i]).translated(positions[i]));
        // The underline is already in em units, so only the glyphs are mapped. Qt's + is a union:
        // a descender crossing the bar merges with it, where the odd-even fill of a merely
        // appended path would leave a hole.
        return toUnits().map(path) + underline(text);
    }

    // The glyphs at the reference em, y downwards, each at the pen position
    // the design advances give.
    QGlyphRun glyphRun(const QString& text) const
    {
        QGlyphRun run;
        if (!raw_.isValid()) return run;
        const QVector<quint32> glyphs = glyphsOf(text);
        const std::vector<double> steps = advancesOf(glyphs);
        QVector<QPointF> positions;
        positions.reserve(glyphs.size());
        // Each glyph sits at the sum of the advances before it: steps of 300, 200 and 250 give
        // positions 0, 300 and 500.
        double pen = 0;
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            positions.append(QPointF(pen, 0));
            pen += steps[i];
        }
        run.setRawFont(raw_);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        return run;
    }

    QPainterPath underline(const QString& text) const
    {
        QPainterPath path;
        // advance() gives a share of the em, so it is scaled back to the reference size in which
        // the font states its line thickness and position. An invalid face has width 0 and stops
        // here, before raw_ is asked.
        const double width = advance(text) * kReferenceEm;
        if (!underline_ || width <= 0) return path;
        const double thickness = std::max(raw_.lineThickness(), 1.0);
        path.addRect(QRectF(0, raw_.underlinePosition() - thickness / 2, width, thickness));
        return toUnits().map(path);
    }

    // Glyphs come y downwards at the reference em.
    static QTransform toUnits() { return QTransform::fromScale(1.0 / kReferenceEm, -1.0 / kReferenceEm); }

private:
    QVector<quint32> glyphsOf(const QString& text) const
    {
        return raw_.isValid() ? raw_.glyphIndexesForString(text) : QVector<quint32>();
    }

    // The design advance of each glyph at the reference em; the face is asked
    // once for each glyph it has not measured before (a diagram repeats few).
    std::vector<double> advancesOf(const QVector<quint32>& glyphs) const
    {
        // emplace() succeeds only for a glyph not seen before, so one repeated within the text is
        // also asked for once. Its 0 stands until the font answers, and remains if the font
        // returns fewer advances than asked.
        QVector<quint32> unmeasured;
        for (const quint32 glyph : glyphs)
            if (advances_.emplace(glyph, 0.0).second) unmeasured.append(glyph);
        if (!unmeasured.isEmpty()) {
            const QVector<QPointF> steps = raw_.advancesForGlyphIndexes(unmeasured, QRawFont::UseDesignMetrics);
            for (qsizetype i = 0; i < unmeasured.size() && i < steps.size(); ++i)
                advances_[unmeasured[i]] = steps[i].x();
        }
        std::vector<double> result;
        result.reserve(static_cast<size_t>(glyphs.size()));
        for (const quint32 glyph : glyphs) result.push_back(advances_.at(glyph));
        return result;
    }

    QRawFont raw_;
    bool underline_ = false;
    // Filled by const measuring calls, hence mutable; the advances are in reference pixels, not
    // yet divided by the em.
    mutable std::unordered_map<quint32, double> advances_;
};

const Face& faceOf(const TextStyle& style)
{
    static std::map<std::pair<std::string, uint32_t>, std::unique_ptr<Face>> faces;
    // The upper-cased name lets spellings that differ only in case share a face, and the mask
    // keeps unrelated flag bits from making duplicates.
    auto key = std::make_pair(rw::codepage::toUpper(style.face), style.flags & kStyleFlags);
    auto found = faces.find(key);
    if (found == faces.end()) {
        // A new face beyond the limit empties the whole cache. A reference returned earlier is
        // then dangling, so use a face before calling faceOf() again and do not store it.
        if (faces.size() >= kMostFaces) faces.clear();
        found = faces.emplace(key, std::make_unique<Face>(style.face, style.flags)).first;
    }
    return *found->second;
}

Point turned(Point p, Point about, double angle)
{
    // Unrotated texts keep their exact coordinates, free of rounding.
    if (angle == 0) return p;
    const double c = std::cos(angle), s = std::sin(angle);
    const double dx = p.x - about.x, dy = p.y - about.y;
    return {about.x + dx * c - dy * s, about.y + dx * s + dy * c};
}

} // namespace

QString textString(std::string_view text) { return QString::fromStdString(rw::codepage::toUtf8(text)); }

TextPlacement placeText(const Text& text, const TextStyle& style, std::string_view string)
{
    const Face& face = faceOf(style);
    TextPlacement p;
    p.ascent = text.height / kHeightFactor;
    // The em is chosen so that the face's ascent comes out as wanted: height 7.7 asks for an
    // ascent of 10, and a face with ascent 0.8 gives an em of 12.5. With a descent of 0.2 the text
    // then reaches 2.5 below the baseline.
    p.em = face.ascent() > 0 ? p.ascent / face.ascent() : 0;
    p.descent = face.descent() * p.em;
    p.width = face.advance(textString(string)) * p.em * text.widthFactor;
    p.insertion = text.insertion;
    p.rotation = text.rotation;
    p.underline = face.underline();
    double left = text.insertion.x;
    if (text.horizontal == kAlignRight) left -= p.width;
    else if (text.horizontal == kAlignCentre) left -= p.width / 2;
    // Middle alignment centres the whole cell, descent included; otherwise the insertion point is
    // at the cell's top. With ascent 10 and descent 2.5 the top lies 6.25 above the insertion
    // point and the baseline 3.75 below it.
    const double top = text.vertical == kAlignMiddle ? text.insertion.y + (p.ascent + p.descent) / 2
                                                     : text.insertion.y;
    p.baselineStart = {left, top - p.ascent};
    return p;
}

std::array<Point, 4> textCell(const TextPlacement& p)
{
    const double left = p.baselineStart.x, right = left + p.width;
    const double bottom = p.baselineStart.y - p.descent, top = p.baselineStart.y + p.ascent;
    // The corners turn about the insertion point and not the baseline start, because the alignment
    // was worked out around that point before rotation.
    return {turned({left, bottom}, p.insertion, p.rotation), turned({right, bottom}, p.insertion, p.rotation),
            turned({right, top}, p.insertion, p.rotation), turned({left, top}, p.insertion, p.rotation)};
}

QPainterPath textOutline(const TextStyle& style, std::string_view string)
{
    return faceOf(style).outline(textString(string));
}

TextGlyphs textGlyphs(const TextStyle& style, std::string_view string)
{
    const Face& face = faceOf(style);
    const QString text = textString(string);
    // Only the run needs toUnits; the underline has already been mapped, and applying the
    // transform to it again would shrink and flip it.
    return {face.glyphRun(text), Face::toUnits(), face.underline(text)};
}

} // namespace cad
