// Fonts, text drawing and text measurement. All of it goes through one
// TextFace per font, so extents, metrics and placement agree to the pixel.

#include "platform/gdi/canvas.h"
#include "platform/gdi/code_page_text.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace gdi {

using namespace detail;

namespace {

constexpr int kDefaultCharacterHeight = 12;

QString textOf(const char* text, int count)
{
    const std::size_t length = count < 0 ? std::strlen(text) : static_cast<std::size_t>(count);
    return detail::fromCodePage(std::string_view(text, length));
}

// The Qt font for widgets; its pixel size is the character height rounded.
QFont makeFont(const FontSpec& spec)
{
    QFont font(spec.face.isEmpty() ? QStringLiteral("DejaVu Sans") : spec.face);
    font.setWeight(static_cast<QFont::Weight>(spec.weight <= 0 ? FW_NORMAL : std::min(spec.weight, 1000)));
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStrikeOut(spec.strikeOut);
    // Text is drawn aliased whatever the quality asked for; aliased glyphs
    // keep their strokes whole only when fully hinted.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setPixelSize(spec.height < 0 ? -spec.height : kDefaultCharacterHeight);
    if (spec.height > 0) {
        const QFontMetricsF metrics(font);
        font.setPixelSize(std::max(1, static_cast<int>(spec.height * font.pixelSize() / (metrics.ascent() + metrics.descent()) + 0.5)));
    }
    return font;
}

ResolvedFont resolved(const FontSpec& spec)
{
    const QFont qtFont = makeFont(spec);
    return ResolvedFont{qtFont, TextFace(qtFont, spec)};
}

ResolvedFont& resolve(FontObject& font)
{
    if (!font.resolved) font.resolved.emplace(resolved(font.spec));
    return *font.resolved;
}

// The font's height in device pixels under a scaling mapping (its sign kept:
// negative the character height, positive the cell height).
int mappedHeight(const FontSpec& spec, const Mapping& mapping)
{
    const int logical = spec.height == 0 ? -kDefaultCharacterHeight : spec.height;
    const int device = std::max(1, static_cast<int>(std::lround(std::abs(logical * mapping.scaleY()))));
    return logical < 0 ? -device : device;
}

// The selected font (the system font for a bad handle).
FontObject& fontOfDc(const DcObject& dc)
{
    FontObject* font = objects().find<FontObject>(dc.font);
    return font ? *font : *objects().find<FontObject>(objects().stock(SYSTEM_FONT));
}

// The face text is laid out and drawn with: the font at its mapped height.
const TextFace& faceOfDc(const DcObject& dc) { return mappedFace(fontOfDc(dc), dc.mapping); }

// One line of text as it shows: prefixes taken out, the mnemonic's index kept.
struct TextLine {
    QString text;
    int underlined = -1;
    int width = 0;
};

// "&x" shows x underlined, "&&" shows one "&".
TextLine withoutPrefixes(const QString& text)
{
    TextLine line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QChar('&') && i + 1 < text.size()) {
            ++i;
            if (text[i] != QChar('&')) line.underlined = static_cast<int>(line.text.size());
        }
        line.text += text[i];
    }
    return line;
}

// Breaks a line between words so that each piece fits `width`; a word wider
// than `width` keeps a line of its own.
std::vector<TextLine> wrapped(const TextLine& line, int width, const TextFace& face)
{
    std::vector<TextLine> lines;
    const QString& text = line.text;
    qsizetype start = 0;
    while (true) {
        qsizetype end = text.indexOf(QChar(' '), start);
        if (end < 0) end = text.size();
        // Take further words while the line still fits.
        while (end < text.size()) {
            qsizetype next = text.indexOf(QChar(' '), end + 1);
            if (next < 0) next = text.size();
            if (face.width(text.mid(start, next - start)) > width) break;
            end = next;
        }
        TextLine piece{text.mid(start, end - start), -1, 0};
        if (line.underlined >= start && line.underlined < end) piece.underlined = static_cast<int>(line.underlined - start);
        lines.push_back(piece);
        start = end;
        while (start < text.size() && text[start] == QChar(' ')) ++start;
        if (start >= text.size()) break;
    }
    return lines;
}

// The lines a DrawTextA call shows, each with its width. Line breaks are CR LF,
// CR or LF; a single line shows them as blanks.
std::vector<TextLine> layOut(QString text, std::uint32_t format, int width, const TextFace& face)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    const bool singleLine = format & DT_SINGLELINE;
    if (singleLine) text.replace(QChar('\n'), QChar(' '));
    std::vector<TextLine> lines;
    for (const QString& paragraph : text.split(QChar('\n'))) {
        TextLine line = format & DT_NOPREFIX ? TextLine{paragraph, -1, 0} : withoutPrefixes(paragraph);
        if ((format & DT_WORDBREAK) && !singleLine) {
            for (const TextLine& piece : wrapped(line, width, face)) lines.push_back(piece);
        } else {
            lines.push_back(line);
        }
    }
    for (TextLine& line : lines) line.width = face.width(line.text);
    return lines;
}

// The top-left of each line's cell in `rect`: the line pitch is the cell
// height; vertical placement applies to a single line only.
std::vector<QPoint> placed(const std::vector<TextLine>& lines, const RECT& rect, std::uint32_t format, int cellHeight)
{
    int top = rect.top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) top = rect.top + (rect.bottom - rect.top - cellHeight) / 2;
        else if (format & DT_BOTTOM) top = rect.bottom - cellHeight;
    }
    std::vector<QPoint> origins;
    for (const TextLine& line : lines) {
        int left = rect.left;
        if (format & DT_CENTER) left = rect.left + (rect.right - rect.left - line.width) / 2;
        else if (format & DT_RIGHT) left = rect.right - line.width;
        origins.emplace_back(left, top);
        top += cellHeight;
    }
    return origins;
}

// The text's pixels over `area`: the cells in the background colour when
// opaque, then the glyphs (alpha of half or more) in the text colour.
QImage textPixels(const DcObject& dc, const TextFace& face, const std::vector<TextLine>& lines,
                  const std::vector<QPoint>& origins, const QRect& area)
{
    QImage glyphs(area.size(), QImage::Format_ARGB32_Premultiplied);
    glyphs.fill(Qt::transparent);
    for (std::size_t i = 0; i < lines.size(); ++i)
        face.draw(glyphs, origins[i] - area.topLeft(), lines[i].text, lines[i].underlined);

    QImage painted(area.size(), QImage::Format_ARGB32);
    painted.fill(Qt::transparent);
    if (dc.bkMode == OPAQUE) {
        const QColor background = QColor::fromRgb(toQRgb(dc.bkColor));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const QRect cell = QRect(origins[i], QSize(lines[i].width, face.height())).translated(-area.topLeft());
            for (int y = std::max(0, cell.top()); y <= std::min(area.height() - 1, cell.bottom()); ++y)
                for (int x = std::max(0, cell.left()); x <= std::min(area.width() - 1, cell.right()); ++x)
                    painted.setPixel(x, y, background.rgb());
        }
    }
    const QRgb ink = toQRgb(dc.textColor);
    for (int y = 0; y < area.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(glyphs.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(painted.scanLine(y));
        for (int x = 0; x < area.width(); ++x)
            if (qAlpha(from[x]) >= 128) to[x] = ink;
    }
    return painted;
}

// On a surface without read-back pixels (a printer page) the text is drawn as
// glyphs, not as pixels, so the page keeps it as text.
void paintTextAsGlyphs(QPainter& painter, const DcObject& dc, const TextFace& face, const std::vector<TextLine>& lines,
                       const std::vector<QPoint>& origins)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (dc.bkMode == OPAQUE)
            painter.fillRect(QRect(origins[i], QSize(lines[i].width, face.height())), QColor::fromRgb(toQRgb(dc.bkColor)));
        painter.setPen(QColor::fromRgb(toQRgb(dc.textColor)));
        face.draw(painter, origins[i], lines[i].text, lines[i].underlined);
    }
}

} // namespace

const QFont& detail::resolvedFont(FontObject& font) { return resolve(font).font; }
const TextFace& detail::resolvedFace(FontObject& font) { return resolve(font).face; }

const TextFace& detail::mappedFace(FontObject& font, const Mapping& mapping)
{
    if (mapping.unscaled()) return resolvedFace(font);
    const int height = mappedHeight(font.spec, mapping);
    if (!font.mapped || font.mapped->first != height) {
        FontSpec spec = font.spec;
        spec.height = height;
        font.mapped.emplace(height, resolved(spec));
    }
    return font.mapped->second.face;
}

QFont FontOf(HFONT handle)
{
    FontObject* font = objects().find<FontObject>(handle);
    if (!font) font = objects().find<FontObject>(objects().stock(SYSTEM_FONT));
    return resolvedFont(*font);
}

// Text is laid out in device pixels with the font at its mapped height;
// lengths answered go back to logical units.
int DrawTextA(HDC dcHandle, const char* text, int count, RECT* rect, std::uint32_t format)
{
    DcObject* dc = objects().find<DcObject>(dcHandle);
    if (!dc || !text || !rect) return 0;
    const Mapping& mapping = dc->mapping;
    const TextFace& face = faceOfDc(*dc);
    const QPoint topLeft = mapping.toDevice(rect->left, rect->top);
    const QPoint bottomRight = mapping.toDevice(rect->right, rect->bottom);
    const RECT box{topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()};
    const std::vector<TextLine> lines = layOut(textOf(text, count), format, std::max(1, box.right - box.left), face);
    const int height = static_cast<int>(lines.size()) * face.height();

    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const TextLine& line : lines) widest = std::max(widest, line.width);
        rect->right = rect->left + mapping.logicalLength(widest);
        rect->bottom = rect->top + mapping.logicalLength(height);
        return mapping.logicalLength(height);
    }

    Canvas canvas(*dc);
    if (!canvas.valid()) return 0;
    // Text is clipped to its rectangle and ignores the raster operation.
    const QRect area = QRect(topLeft, QPoint(box.right - 1, box.bottom - 1)) & canvas.clipArea();
    if (area.isEmpty()) return mapping.logicalLength(height);
    const std::vector<QPoint> origins = placed(lines, box, format, face.height());
    if (!canvas.image()) {
        canvas.paintPlain(area, [&](QPainter& p) { paintTextAsGlyphs(p, *dc, face, lines, origins); });
    } else {
        const QImage painted = textPixels(*dc, face, lines, origins, area);
        canvas.paintPlain(area, [&](QPainter& p) { p.drawImage(area.topLeft(), painted); });
    }
    return mapping.logicalLength(height);
}

BOOL GetTextExtentPoint32A(HDC dcHandle, const char* text, int count, SIZE* size)
{
    DcObject* dc = objects().find<DcObject>(dcHandle);
    if (!dc || !text || !size) return 0;
    const TextFace& face = faceOfDc(*dc);
    size->cx = dc->mapping.logicalLength(face.width(textOf(text, count)));
    size->cy = dc->mapping.logicalLength(face.height());
    return 1;
}

BOOL GetTextMetricsA(HDC dcHandle, TEXTMETRIC* result)
{
    DcObject* dc = objects().find<DcObject>(dcHandle);
    if (!dc || !result) return 0;
    FontObject& font = fontOfDc(*dc);
    const TextFace& face = faceOfDc(*dc);
    const QFont& qtFont = resolvedFont(font);
    const auto logical = [&](int device) { return dc->mapping.logicalLength(device); };
    TEXTMETRIC m;
    m.tmAscent = logical(face.ascent());
    m.tmDescent = logical(face.descent());
    m.tmHeight = logical(face.height());
    m.tmInternalLeading = logical(face.internalLeading());
    m.tmExternalLeading = logical(face.externalLeading());
    m.tmAveCharWidth = logical(face.averageCharWidth());
    m.tmMaxCharWidth = logical(face.maxCharWidth());
    m.tmWeight = qtFont.weight();
    m.tmItalic = qtFont.italic() ? 1 : 0;
    m.tmUnderlined = qtFont.underline() ? 1 : 0;
    *result = m;
    return 1;
}

} // namespace gdi
