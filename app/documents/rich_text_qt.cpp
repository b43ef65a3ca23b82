#include "app/documents/rich_text_qt.h"

#include "app/documents/document_page.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <cmath>
#include <utility>

namespace relaywright::richtext {
namespace {

// Layout units (96 an inch) and twips.
constexpr double kTwipsPerUnit = 1440.0 / kLayoutUnitsPerInch;
int32_t twipsOf(double units) { return static_cast<int32_t>(std::lround(units * kTwipsPerUnit)); }
double unitsOf(int32_t twips) { return twips / kTwipsPerUnit; }

std::string utf8(const QString& text) { return text.toStdString(); }

CharFormat charFormatOf(const QTextCharFormat& f, const QTextDocument& text)
{
    CharFormat out;
    out.bold = f.fontWeight() >= QFont::DemiBold;
    out.italic = f.fontItalic();
    out.underline = f.fontUnderline();
    out.strike = f.fontStrikeOut();
    const QStringList families = f.fontFamilies().toStringList();
    out.font = utf8(families.isEmpty() ? text.defaultFont().family() : families.front());
    out.points = f.fontPointSize() > 0 ? f.fontPointSize() : text.defaultFont().pointSizeF();
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        out.colour = static_cast<int32_t>(f.foreground().color().rgb() & 0xFFFFFF);
    return out;
}

Run pictureOf(const QTextImageFormat& f, const QTextDocument& text)
{
    Run run;
    const QVariant resource = text.resource(QTextDocument::ImageResource, QUrl(f.name()));
    QByteArray bytes = resource.userType() == QMetaType::QByteArray ? resource.toByteArray() : QByteArray();
    const QImage image = resource.userType() == QMetaType::QByteArray ? QImage::fromData(bytes) : resource.value<QImage>();
    if (image.isNull()) return run;
    const bool png = bytes.startsWith("\x89PNG"), jpeg = bytes.startsWith("\xFF\xD8");
    if (!png && !jpeg) {
        bytes.clear();
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return run;
    }
    run.picture.assign(bytes.begin(), bytes.end());
    run.pictureType = jpeg ? "jpeg" : "png";
    // Shown at its own size unless the document sizes it (a pixel is a layout unit).
    run.widthTwips = twipsOf(f.width() > 0 ? f.width() : image.width());
    run.heightTwips = twipsOf(f.height() > 0 ? f.height() : image.height());
    return run;
}

Paragraph paragraphOf(const QTextBlock& block, const QTextDocument& text)
{
    Paragraph p;
    const QTextBlockFormat bf = block.blockFormat();
    const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
    p.align = a & Qt::AlignHCenter ? Align::Center
              : a & Qt::AlignJustify ? Align::Justify
              : a & Qt::AlignRight   ? Align::Right
                                     : Align::Left;
    p.leftIndentTwips = twipsOf(bf.leftMargin());
    p.firstIndentTwips = twipsOf(bf.textIndent());
    p.pageBreakBefore = (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) != 0;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat cf = fragment.charFormat();
        if (cf.isImageFormat()) {
            if (Run picture = pictureOf(cf.toImageFormat(), text); !picture.picture.empty())
                p.runs.push_back(std::move(picture));
            continue;
        }
        QString piece = fragment.text();
        piece.replace(QChar::LineSeparator, QLatin1Char('\n'));
        piece.remove(QChar::ObjectReplacementCharacter);
        const CharFormat format = charFormatOf(cf, text);
        if (!p.runs.empty() && p.runs.back().picture.empty() && p.runs.back().format == format)
            p.runs.back().text += utf8(piece);
        else
            p.runs.push_back(Run{utf8(piece), format, {}, {}, 0, 0});
    }
    return p;
}

void appendFrame(Document& out, QTextFrame& frame, const QTextDocument& text);

Table tableOf(QTextTable& table, const QTextDocument& text)
{
    Table out;
    for (int r = 0; r < table.rows(); ++r) {
        auto& row = out.rows.emplace_back();
        for (int c = 0; c < table.columns(); ++c) {
            auto& cell = row.emplace_back();
            const QTextTableCell at = table.cellAt(r, c);
            if (at.row() != r || at.column() != c) continue; // covered by a merged cell
            for (auto it = at.begin(); !it.atEnd(); ++it)
                if (it.currentBlock().isValid()) cell.push_back(paragraphOf(it.currentBlock(), text));
        }
    }
    return out;
}

void appendFrame(Document& out, QTextFrame& frame, const QTextDocument& text)
{
    for (auto it = frame.begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            if (auto* table = qobject_cast<QTextTable*>(child)) out.blocks.push_back(Block{true, {}, tableOf(*table, text)});
            else appendFrame(out, *child, text); // a text frame's paragraphs join the flow
        } else if (it.currentBlock().isValid()) {
            out.blocks.push_back(Block{false, paragraphOf(it.currentBlock(), text), {}});
        }
    }
}

QTextCharFormat qtFormat(const CharFormat& f)
{
    QTextCharFormat out;
    out.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    out.setFontItalic(f.italic);
    out.setFontUnderline(f.underline);
    out.setFontStrikeOut(f.strike);
    if (!f.font.empty()) out.setFontFamilies(QStringList{QString::fromStdString(f.font)});
    if (f.points > 0) out.setFontPointSize(f.points);
    if (f.colour >= 0) out.setForeground(QColor::fromRgb(static_cast<QRgb>(0xFF000000u | static_cast<uint32_t>(f.colour))));
    return out;
}

QTextBlockFormat qtFormat(const Paragraph& p, QTextBlockFormat out)
{
    static constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    out.setAlignment(kAlign[static_cast<int>(p.align)]);
    out.setLeftMargin(unitsOf(p.leftIndentTwips));
    out.setTextIndent(unitsOf(p.firstIndentTwips));
    out.setPageBreakPolicy(p.pageBreakBefore ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
    return out;
}

QString pictureName(QTextDocument& text)
{
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("file-picture-%1").arg(n);
        if (!text.resource(QTextDocument::ImageResource, QUrl(name)).isValid()) return name;
    }
}

void insertRuns(QTextCursor& cursor, const Paragraph& p)
{
    for (const Run& run : p.runs) {
        if (!run.picture.empty()) {
            const QByteArray bytes(reinterpret_cast<const char*>(run.picture.data()), static_cast<qsizetype>(run.picture.size()));
            if (QImage::fromData(bytes).isNull()) continue; // a broken picture is left out
            QTextImageFormat image;
            image.setName(pictureName(*cursor.document()));
            cursor.document()->addResource(QTextDocument::ImageResource, QUrl(image.name()), bytes);
            if (run.widthTwips > 0) image.setWidth(unitsOf(run.widthTwips));
            if (run.heightTwips > 0) image.setHeight(unitsOf(run.heightTwips));
            cursor.insertImage(image);
            continue;
        }
        QString text = QString::fromStdString(run.text);
        text.replace(QLatin1Char('\n'), QChar::LineSeparator);
        cursor.insertText(text, qtFormat(run.format));
    }
}

// Puts a paragraph in: into the cursor's block when `intoBlock` (which takes
// the paragraph's format only while it is empty), else a new block.
void insertParagraph(QTextCursor& cursor, const Paragraph& p, bool intoBlock)
{
    if (intoBlock) {
        if (cursor.block().length() <= 1) cursor.setBlockFormat(qtFormat(p, cursor.blockFormat()));
    } else cursor.insertBlock(qtFormat(p, QTextBlockFormat()), qtFormat(p.runs.empty() ? CharFormat{} : p.runs.front().format));
    insertRuns(cursor, p);
}

void insertTable(QTextCursor& cursor, const Table& table)
{
    size_t columns = 1;
    for (const auto& row : table.rows) columns = std::max(columns, row.size());
    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setCellPadding(4);
    format.setCellSpacing(0);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QTextTable* inserted = cursor.insertTable(static_cast<int>(table.rows.size()), static_cast<int>(columns), format);
    for (size_t r = 0; r < table.rows.size(); ++r)
        for (size_t c = 0; c < table.rows[r].size(); ++c) {
            QTextCursor cell = inserted->cellAt(static_cast<int>(r), static_cast<int>(c)).firstCursorPosition();
            bool first = true;
            for (const Paragraph& p : table.rows[r][c]) insertParagraph(cell, p, std::exchange(first, false));
        }
    cursor = inserted->lastCursorPosition();
    cursor.movePosition(QTextCursor::NextBlock);
}

} // namespace

Document fromTextDocument(const QTextDocument& text)
{
    Document out;
    appendFrame(out, *text.rootFrame(), text);
    return out;
}

void insertAtCursor(QTextCursor& cursor, const Document& document)
{
    cursor.beginEditBlock();
    // The first paragraph joins the block at the cursor, as does the one after a table.
    bool intoBlock = true;
    for (const Block& block : document.blocks) {
        if (block.isTable) {
            if (block.table.rows.empty()) continue;
            insertTable(cursor, block.table);
            intoBlock = true;
            continue;
        }
        insertParagraph(cursor, block.paragraph, std::exchange(intoBlock, false));
    }
    cursor.endEditBlock();
}

} // namespace relaywright::richtext
