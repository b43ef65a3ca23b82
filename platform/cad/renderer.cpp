#include "platform/cad/renderer.h"

#include "platform/cad/geometry.h"
#include "platform/cad/text_layout.h"
#include "shared/code_page.h"
#include "shared/file_names.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <map>

namespace cad {
namespace {

// Dashes and gaps in drawing units; the dotted connecting lines print as
// dashes of 4 and gaps of 4, as on the engine's print pages.
QVector<qreal> dashesOf(PenStyle style)
{
    switch (style) {
    case PenStyle::Dash: return {18, 6};
    case PenStyle::Dot: return {4, 4};
    case PenStyle::DashDot: return {9, 6, 3, 6};
    case PenStyle::DashDotDot: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

// Appends the arc as cubic pieces of at most a quarter turn each.
void appendArc(QPainterPath& path, const Arc& arc)
{
    const double c = std::cos(arc.axisAngle), s = std::sin(arc.axisAngle);
    const auto tangent = [&](double t) {
        const double u = -arc.a * std::sin(t), v = arc.b * std::cos(t);
        return QPointF(u * c - v * s, u * s + v * c);
    };
    const auto point = [&](double t) {
        const Point p = arc.at(t);
        return QPointF(p.x, p.y);
    };
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(arc.sweep) / (kPi / 2) - 1e-9)));
    const double step = arc.sweep / pieces;
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    if (path.elementCount() == 0) path.moveTo(point(arc.start));
    for (int i = 0; i < pieces; ++i) {
        const double t0 = arc.start + i * step, t1 = t0 + step;
        path.cubicTo(point(t0) + k * tangent(t0), point(t1) - k * tangent(t1), point(t1));
    }
}

QPainterPath polylinePath(const Polyline& polyline)
{
    QPainterPath path;
    const auto& v = polyline.vertices;
    if (v.size() < 2) return path;
    path.moveTo(v[0].x, v[0].y);
    for (size_t i = 0; i < polyline.segmentCount(); ++i) {
        const Point from = v[i], to = v[(i + 1) % v.size()];
        const double bulge = i < polyline.bulges.size() ? polyline.bulges[i] : 0;
        if (const auto arc = bulgeArc(from, to, bulge))
            appendArc(path, *arc);
        else
            path.lineTo(to.x, to.y);
    }
    if (polyline.closed) path.closeSubpath();
    return path;
}

QPainterPath ellipsePath(const Ellipse& ellipse)
{
    QPainterPath path;
    const Arc arc = ellipseArc(ellipse);
    appendArc(path, arc);
    if (arc.sweep >= kTwoPi) path.closeSubpath();
    return path;
}

// Appends `path` mapped through `transform` to `to`, subpath by subpath.
void appendMapped(QPainterPath& to, const QPainterPath& path, const QTransform& transform)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& element = path.elementAt(i);
        const QPointF point = transform.map(QPointF(element.x, element.y));
        if (element.isMoveTo()) {
            to.moveTo(point);
        } else if (element.isLineTo()) {
            to.lineTo(point);
        } else {
            const QPointF second = transform.map(QPointF(path.elementAt(i + 1).x, path.elementAt(i + 1).y));
            const QPointF end = transform.map(QPointF(path.elementAt(i + 2).x, path.elementAt(i + 2).y));
            to.cubicTo(point, second, end);
            i += 2;
        }
    }
}

// What an entity's box may miss of its drawing, as a share of the area drawn.
constexpr double kCullSlack = 0.01;

// Path elements stroked at once at most: the run's memory stays small and is
// used again, and a viewer never meets one path of a whole drawing.
constexpr int kLongestRun = 4096;

// Pictures kept at once; a document names a few (a legend's).
constexpr size_t kMostPictures = 32;

// The picture of a file, read again when the file has changed since.
const QImage& pictureOf(const std::string& file)
{
    struct Picture {
        QDateTime modified;
        qint64 size = -1;
        QImage image;
    };
    static std::map<std::string, Picture> pictures;
    const QString path = QFile::decodeName(rw::fileSystemPath(file).c_str());
    const QFileInfo info(path);
    auto found = pictures.find(file);
    if (found == pictures.end()) {
        if (pictures.size() >= kMostPictures) pictures.clear();
        found = pictures.emplace(file, Picture{}).first;
    }
    Picture& picture = found->second;
    if (picture.modified != info.lastModified() || picture.size != info.size())
        picture = Picture{info.lastModified(), info.size(), QImage(path)};
    return picture.image;
}

class EntityPainter {
public:
    EntityPainter(QPainter& painter, const Document& document, const RenderOptions& options)
        : painter_(painter), document_(document), options_(options)
    {
    }

    void drawList(std::span<const Entity> entities, const QTransform& world)
    {
        for (const Entity& e : entities)
            if (shown(e)) draw(e, world);
    }

    // The model space, less the entities wholly outside `area` (device
    // pixels): a page of a large drawing then costs its own entities only.
    void drawModelSpace(const QTransform& world, const QRectF& area)
    {
        // Widened by the widest pen and a little more (a glyph may reach past its text's cell).
        const double margin = widestPen(world) + std::max(2.0, kCullSlack * std::max(area.width(), area.height()));
        const QRectF widened = area.marginsAdded(QMarginsF(margin, margin, margin, margin));
        for (const Entity& e : document_.entities()) {
            if (!shown(e)) continue;
            const Box box = document_.boundingBox(e);
            if (!box.empty() && outside(world.mapRect(QRectF(box.left, box.bottom, box.width(), box.height())), widened))
                continue;
            draw(e, world);
        }
        strokeRun();
    }

private:
    // Edges touching count as inside (a level line's box has no height, which QRectF calls no overlap).
    static bool outside(const QRectF& box, const QRectF& area)
    {
        return box.right() < area.left() || box.left() > area.right() || box.bottom() < area.top() ||
               box.top() > area.bottom();
    }

    bool shown(const Entity& e) const { return e.visible && !document_.layers()[e.layer].frozen; }

    // Half the widest pen of the document in device pixels (a box leaves its pen out).
    double widestPen(const QTransform& world) const
    {
        double widest = 0;
        const auto widen = [&](std::span<const Entity> list) {
            for (const Entity& e : list) widest = std::max(widest, e.penWidth);
        };
        widen(document_.entities());
        for (const Block& block : document_.blocks()) widen(block.entities);
        return widest * std::sqrt(std::abs(world.determinant())) / 2;
    }

    QColor colourOf(const Colour& c) const
    {
        if (c.isRgb()) return QColor(c.red, c.green, c.blue);
        if (c.index == Colour::kForeground) return options_.foreground;
        const Colour rgb = paletteRgb(c.index);
        return QColor(rgb.red, rgb.green, rgb.blue);
    }

    QPen penOf(const Entity& e, const QTransform& world) const
    {
        if (e.penStyle == PenStyle::Null) return Qt::NoPen;
        QPen pen(colourOf(e.colour), e.penWidth);
        pen.setCosmetic(e.penWidth == 0);
        pen.setCapStyle(e.penWidth == 0 ? Qt::FlatCap : Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        QVector<qreal> dashes = dashesOf(e.penStyle);
        if (!dashes.isEmpty()) {
            // Patterns count in pen widths: device pixels for a cosmetic pen.
            const double unit = e.penWidth == 0 ? std::sqrt(std::abs(world.determinant())) : 1 / e.penWidth;
            for (qreal& d : dashes) d *= unit;
            pen.setCapStyle(Qt::FlatCap);
            pen.setDashPattern(dashes);
        }
        return pen;
    }

    // Outlines in a solid pen one device pixel wide gather, in device pixels,
    // into one run that is stroked at once when the pen changes or anything
    // else is drawn: the same picture, but a PDF then holds one path and one
    // pen for thousands of wires instead of one each.
    void drawPath(const Entity& e, const QPainterPath& path, const QTransform& world)
    {
        const QPen pen = penOf(e, world);
        if (e.filled) {
            strokeRun();
            painter_.setTransform(world);
            painter_.fillPath(path, colourOf(e.fillColour));
        }
        if (pen.style() != Qt::SolidLine || !pen.isCosmetic()) {
            strokeRun();
            painter_.setTransform(world);
            painter_.strokePath(path, pen);
            return;
        }
        if (pen != runPen_ || run_.elementCount() >= kLongestRun) {
            strokeRun();
            runPen_ = pen;
        }
        appendMapped(run_, path, world);
    }

    // Strokes the gathered run; to call before anything else is drawn.
    void strokeRun()
    {
        if (run_.isEmpty()) return;
        painter_.resetTransform();
        painter_.strokePath(run_, runPen_);
        run_.clear();
    }

    void drawText(const Entity& e, const Text& text, const QTransform& world)
    {
        strokeRun();
        const TextStyle& style = document_.textStyles()[text.style];
        const TextPlacement place = placeText(text, style, e.text);
        if (place.em <= 0 || e.text.empty()) return;
        QTransform local;
        local.translate(place.insertion.x, place.insertion.y);
        local.rotateRadians(place.rotation);
        local.translate(place.baselineStart.x - place.insertion.x, place.baselineStart.y - place.insertion.y);
        local.scale(place.em * text.widthFactor, place.em);
        painter_.setTransform(local * world);
        if (!options_.textAsGlyphs) {
            painter_.fillPath(textOutline(style, e.text), colourOf(e.colour));
            return;
        }
        const TextGlyphs glyphs = textGlyphs(style, e.text);
        painter_.fillPath(glyphs.underline, colourOf(e.colour));
        painter_.setTransform(glyphs.toUnits * local * world);
        painter_.setPen(colourOf(e.colour));
        painter_.drawGlyphRun(QPointF(0, 0), glyphs.run);
    }

    void drawImage(const Image& image, const QTransform& world)
    {
        strokeRun();
        const QImage& picture = pictureOf(image.file);
        if (picture.isNull() || image.width <= 0 || image.height <= 0) return;
        QTransform local;
        local.translate(image.corner.x, image.corner.y + image.height);
        local.scale(image.width / picture.width(), -image.height / picture.height());
        painter_.setTransform(local * world);
        painter_.drawImage(QPointF(0, 0), picture);
    }

    void drawInsert(const Insert& insert, const QTransform& world)
    {
        QTransform local;
        local.translate(insert.position.x, insert.position.y);
        local.rotateRadians(insert.rotation);
        local.scale(insert.scaleX, insert.scaleY);
        drawList(document_.blocks()[insert.block].entities, local * world);
    }

    void draw(const Entity& e, const QTransform& world)
    {
        std::visit(
            [&](const auto& s) {
                using S = std::decay_t<decltype(s)>;
                if constexpr (std::is_same_v<S, Line>) {
                    QPainterPath path(QPointF(s.start.x, s.start.y));
                    path.lineTo(s.end.x, s.end.y);
                    drawPath(e, path, world);
                } else if constexpr (std::is_same_v<S, Rectangle>) {
                    QPainterPath path;
                    path.addRect(QRectF(s.corner.x, s.corner.y, s.width, s.height));
                    drawPath(e, path, world);
                } else if constexpr (std::is_same_v<S, Polyline>) {
                    drawPath(e, polylinePath(s), world);
                } else if constexpr (std::is_same_v<S, Ellipse>) {
                    drawPath(e, ellipsePath(s), world);
                } else if constexpr (std::is_same_v<S, Circle>) {
                    QPainterPath path;
                    path.addEllipse(QPointF(s.centre.x, s.centre.y), s.radius, s.radius);
                    drawPath(e, path, world);
                } else if constexpr (std::is_same_v<S, Text>) {
                    drawText(e, s, world);
                } else if constexpr (std::is_same_v<S, Image>) {
                    drawImage(s, world);
                } else {
                    drawInsert(s, world);
                }
            },
            e.shape);
    }

    QPainter& painter_;
    const Document& document_;
    const RenderOptions& options_;
    QPainterPath run_;
    QPen runPen_;
};

} // namespace

View viewOfBox(const Box& box, QSize size, int margin)
{
    if (box.empty()) return View{};
    const double width = std::max(1, size.width() - 2 * margin);
    const double height = std::max(1, size.height() - 2 * margin);
    const double scale = std::min(box.width() > 0 ? width / box.width() : 1.0,
                                  box.height() > 0 ? height / box.height() : 1.0);
    return View{{(box.left + box.right) / 2, (box.bottom + box.top) / 2}, scale};
}

void render(QPainter& painter, QSize size, const Document& document, const View& view, const RenderOptions& options)
{
    painter.save();
    painter.resetTransform();
    painter.fillRect(QRect(QPoint(0, 0), size), options.paper);
    painter.setRenderHint(QPainter::Antialiasing, options.antialiased);
    // Drawing units to device pixels, y turned downwards.
    const QTransform world(view.scale, 0, 0, -view.scale, size.width() / 2.0 - view.centre.x * view.scale,
                           size.height() / 2.0 + view.centre.y * view.scale);
    const QRectF area = painter.hasClipping() ? painter.clipBoundingRect() & QRectF(QPoint(0, 0), size)
                                              : QRectF(QPoint(0, 0), size);
    EntityPainter(painter, document, options).drawModelSpace(world, area);
    painter.restore();
}

QImage renderImage(const Document& document, const View& view, QSize size, const RenderOptions& options)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    render(painter, size, document, view, options);
    return image;
}

} // namespace cad
