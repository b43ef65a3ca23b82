// Fonts, text drawing and text measurement.

#include "platform/gdi/canvas.h"
#include "platform/gdi/cp1252_text.h"

#include <QFontMetrics>

#include <algorithm>
#include <cstring>

namespace gdi {

using namespace detail;

namespace {

constexpr int kDefaultCharacterHeight = 12;
constexpr int kUnboundedHeight = 1 << 24;

QString textOf(const char* text, int count)
{
    const std::size_t length = count < 0 ? std::strlen(text) : static_cast<std::size_t>(count);
    return detail::fromCp1252(std::string_view(text, length));
}

int cellHeight(QFont font, int pixelSize)
{
    font.setPixelSize(pixelSize);
    const QFontMetrics metrics(font);
    return metrics.ascent() + metrics.descent();
}

// The largest character height whose cell (ascent + descent) fits `height`.
int pixelSizeForCell(const QFont& font, int height)
{
    constexpr int kReference = 100;
    int size = std::max(1, height * kReference / std::max(1, cellHeight(font, kReference)));
    while (size > 1 && cellHeight(font, size) > height) --size;
    while (cellHeight(font, size + 1) <= height) ++size;
    return size;
}

QFont makeFont(const FontSpec& spec)
{
    QFont font(spec.face.isEmpty() ? QStringLiteral("DejaVu Sans") : spec.face);
    font.setWeight(static_cast<QFont::Weight>(spec.weight <= 0 ? FW_NORMAL : std::min(spec.weight, 1000)));
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStrikeOut(spec.strikeOut);
    font.setStyleStrategy(spec.quality == NONANTIALIASED_QUALITY ? QFont::NoAntialias : QFont::PreferDefault);
    if (spec.height < 0) {
        font.setPixelSize(-spec.height);
    } else if (spec.height == 0) {
        font.setPixelSize(kDefaultCharacterHeight);
    } else {
        font.setPixelSize(pixelSizeForCell(font, spec.height));
    }
    return font;
}

QFont fontOfDc(const DcObject& dc)
{
    FontObject* font = objects().find<FontObject>(dc.font);
    return font ? resolvedFont(*font) : FontOf(objects().stock(SYSTEM_FONT));
}

int qtTextFlags(std::uint32_t format)
{
    int flags = Qt::AlignLeft;
    if (format & DT_CENTER) flags = Qt::AlignHCenter;
    else if (format & DT_RIGHT) flags = Qt::AlignRight;
    if (format & DT_SINGLELINE) {
        flags |= Qt::TextSingleLine;
        if (format & DT_VCENTER) flags |= Qt::AlignVCenter;
        else if (format & DT_BOTTOM) flags |= Qt::AlignBottom;
        else flags |= Qt::AlignTop;
    } else {
        // Vertical placement applies to single lines only; more lines start at the top.
        flags |= Qt::AlignTop;
        if (format & DT_WORDBREAK) flags |= Qt::TextWordWrap;
    }
    if (!(format & DT_NOPREFIX)) flags |= Qt::TextShowMnemonic;
    return flags;
}

// Line breaks are CR LF, CR or LF; a single line shows them as blanks.
QString withLineBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    return text;
}

} // namespace

const QFont& detail::resolvedFont(FontObject& font)
{
    if (!font.resolved) font.resolved = makeFont(font.spec);
    return *font.resolved;
}

QFont FontOf(HFONT handle)
{
    FontObject* font = objects().find<FontObject>(handle);
    if (!font) font = objects().find<FontObject>(objects().stock(SYSTEM_FONT));
    return resolvedFont(*font);
}

int DrawTextA(HDC dcHandle, const char* text, int count, RECT* rect, std::uint32_t format)
{
    DcObject* dc = objects().find<DcObject>(dcHandle);
    if (!dc || !text || !rect) return 0;
    const QString content = withLineBreaks(textOf(text, count));
    const QFont font = fontOfDc(*dc);
    const QFontMetrics metrics(font);
    const int flags = qtTextFlags(format);

    if (format & DT_CALCRECT) {
        const bool wraps = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
        const int width = wraps ? std::max(1, rect->right - rect->left) : kUnboundedHeight;
        const int measureFlags = (flags & ~Qt::AlignHorizontal_Mask & ~Qt::AlignVertical_Mask) | Qt::AlignLeft | Qt::AlignTop;
        const QRect measured = metrics.boundingRect(QRect(rect->left, rect->top, width, kUnboundedHeight), measureFlags, content);
        rect->right = rect->left + measured.width();
        rect->bottom = rect->top + measured.height();
        return measured.height();
    }

    Canvas canvas(*dc);
    if (!canvas.valid()) return 0;
    const QRect box = QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1));
    if (box.isEmpty()) return 0;
    canvas.drawText(box, [&](QPainter& p) { p.drawText(box, flags, content); });
    return metrics.boundingRect(box, flags, content).height();
}

BOOL GetTextExtentPoint32A(HDC dcHandle, const char* text, int count, SIZE* size)
{
    DcObject* dc = objects().find<DcObject>(dcHandle);
    if (!dc || !text || !size) return 0;
    const QFontMetrics metrics(fontOfDc(*dc));
    size->cx = metrics.horizontalAdvance(textOf(text, count));
    size->cy = metrics.ascent() + metrics.descent();
    return 1;
}

BOOL GetTextMetricsA(HDC dcHandle, TEXTMETRIC* result)
{
    DcObject* dc = objects().find<DcObject>(dcHandle);
    if (!dc || !result) return 0;
    const QFont font = fontOfDc(*dc);
    const QFontMetrics metrics(font);
    TEXTMETRIC m;
    m.tmAscent = metrics.ascent();
    m.tmDescent = metrics.descent();
    m.tmHeight = m.tmAscent + m.tmDescent;
    m.tmInternalLeading = std::max(0, m.tmHeight - font.pixelSize());
    m.tmExternalLeading = std::max(0, metrics.leading());
    m.tmAveCharWidth = metrics.averageCharWidth();
    m.tmMaxCharWidth = metrics.maxWidth();
    m.tmWeight = font.weight();
    m.tmItalic = font.italic() ? 1 : 0;
    m.tmUnderlined = font.underline() ? 1 : 0;
    *result = m;
    return 1;
}

} // namespace gdi
