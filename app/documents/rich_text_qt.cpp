/*
 * Converts between a QTextDocument and the file model in both directions. Reading walks the frame
 * tree from the root: text blocks become paragraphs, fragments become runs, and one FromQt carries
 * the list numbering and font lookups through the whole walk. Inserting goes block by block at a
 * cursor, with ListsToQt holding the QTextLists that later items join. Both directions depend on
 * document order, since an item's list is settled by the items before it. Pictures that cannot be
 * decoded are dropped either way.
 */
#include "app/documents/rich_text_qt.h"

#include "app/documents/document_page.h"
#include "app/documents/document_pictures.h"
#include "app/documents/edit_block.h"

#include <QBuffer>
#include <QFontInfo>
#include <QImage>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace relaywright::richtext {
namespace {

// Layout units (96 an inch) and twips.
constexpr double kTwipsPerUnit = 1440.0 / kLayoutUnitsPerInch;
// At 96 units an inch one unit is 15 twips, so a margin of 48 units is 720 twips; fractions go to
// the nearest twip.
int32_t twipsOf(double units) { return static_cast<int32_t>(std::lround(units * kTwipsPerUnit)); }
double unitsOf(int32_t twips) { return twips / kTwipsPerUnit; }

std::string utf8(const QString& text) { return text.toStdString(); }

// A size the format leaves open is filled from the document's default font, while a missing
// foreground brush stays -1, the default colour. The mask on the colour drops its alpha byte. A
// weight from DemiBold up counts as bold, as the model has no weights between.
CharFormat charFormatOf(const QTextCharFormat& f, const QTextDocument& text, DrawnFamilies& families)
{
    CharFormat out;
    out.bold = f.fontWeight() >= QFont::DemiBold;
    out.italic = f.fontItalic();
    out.underline = f.fontUnderline();
    out.strike = f.fontStrikeOut();
    out.font = utf8(families.of(f));
    out.points = f.fontPointSize() > 0 ? f.fontPointSize() : text.defaultFont().pointSizeF();
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        out.colour = static_cast<int32_t>(f.foreground().color().rgb() & 0xFFFFFF);
    return out;
}

// Gives a run with no picture bytes when the image cannot be decoded or encoded, and paragraphOf
// drops such a run. PNG and JPEG files are told by their first bytes and taken as they are; other
// formats are encoded anew as PNG, the model knowing just these two types.
Run pictureOf(const QTextImageFormat& f, const QTextDocument& text)
{
    Run run;
    QByteArray bytes = pictureFileBytes(text, f.name());
    const QImage image = pictureImage(text, f.name());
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

// List styles by the order of ListStyle.
constexpr QTextListFormat::Style kQtListStyles[] = {
    QTextListFormat::ListDisc,       QTextListFormat::ListCircle,     QTextListFormat::ListSquare,
    QTextListFormat::ListDecimal,    QTextListFormat::ListLowerAlpha, QTextListFormat::ListUpperAlpha,
    QTextListFormat::ListLowerRoman, QTextListFormat::ListUpperRoman};

// A style outside the table leaves the level a disc. Bullets return before the prefix and suffix
// are read, so two bullet levels of one style compare equal whatever number texts their formats
// carry.
ListLevel levelOf(const QTextListFormat& f)
{
    ListLevel level;
    const auto* style = std::find(std::begin(kQtListStyles), std::end(kQtListStyles), f.style());
    if (style != std::end(kQtListStyles)) level.style = static_cast<ListStyle>(style - std::begin(kQtListStyles));
    if (isBullet(level.style)) return level;
    if (f.hasProperty(QTextFormat::ListNumberPrefix)) level.prefix = utf8(f.numberPrefix());
    if (f.hasProperty(QTextFormat::ListNumberSuffix)) level.suffix = utf8(f.numberSuffix());
    return level;
}

QTextListFormat qtFormat(const ListLevel& level, int32_t index)
{
    QTextListFormat out;
    out.setStyle(kQtListStyles[static_cast<int>(level.style)]);
    out.setIndent(index + 1);
    if (!isBullet(level.style)) {
        out.setNumberPrefix(QString::fromStdString(level.prefix));
        out.setNumberSuffix(QString::fromStdString(level.suffix));
    }
    return out;
}

// Numbers a document's QTextLists as the file model's lists: a list's indent
// is its level; a deeper list joins the list of the items before it unless
// that level marks its items otherwise there.
class ListsFromQt {
public:
    explicit ListsFromQt(std::vector<List>& lists) : lists_(lists) {}

    // Looks the block's QTextList up by its address, so its blocks share one list and level, and
    // places a list when it is first met. Call it after the paragraph's indents are set: it clears
    // the first line indent, because an item's first line hangs at the mark.
    void mark(Paragraph& p, const QTextBlock& block)
    {
        const QTextList* list = block.textList();
        if (list == nullptr) return;
        auto known = known_.find(list);
        if (known == known_.end()) {
            const std::pair<int32_t, int32_t> at = place(list->format());
            if (at.first == 0) return; // more lists than a file takes
            known = known_.emplace(list, at).first;
        }
        current_ = known->second.first;
        p.list = known->second.first;
        p.listLevel = known->second.second;
        p.firstIndentTwips = 0;
    }

private:
    // A top-level list gets a list of its own; a deeper one joins the current list while its level
    // is unused there or marked the same way. So a numbered list at indent 1 followed by a
    // lettered one at indent 2 gives one list with levels 0 and 1, and a bulleted one at indent 2
    // after them starts another. The pair {0, 0} says that the limit is reached.
    std::pair<int32_t, int32_t> place(const QTextListFormat& format)
    {
        const int32_t level = std::clamp(format.indent() - 1, 0, kListLevels - 1);
        const ListLevel wanted = levelOf(format);
        const uint32_t bit = 1u << level;
        const auto fits = [&] {
            const size_t at = static_cast<size_t>(current_ - 1);
            return (levelsUsed_[at] & bit) == 0 || lists_[at].levels[static_cast<size_t>(level)] == wanted;
        };
        if (current_ == 0 || level == 0 || !fits()) {
            if (lists_.size() >= kMostLists) return {0, 0};
            lists_.push_back(defaultList(!isBullet(wanted.style)));
            levelsUsed_.push_back(0);
            current_ = static_cast<int32_t>(lists_.size());
        }
        lists_[static_cast<size_t>(current_ - 1)].levels[static_cast<size_t>(level)] = wanted;
        levelsUsed_[static_cast<size_t>(current_ - 1)] |= bit;
        return {current_, level};
    }

    std::vector<List>& lists_;
    std::vector<uint32_t> levelsUsed_; // by list, a bit a level
    std::map<const QTextList*, std::pair<int32_t, int32_t>> known_; // -> list, level
    int32_t current_ = 0;                                           // the list of the last item
};

// Makes inserted blocks items of the QTextLists of their paragraphs' lists:
// one QTextList a level, a deeper level's started again after each item above it.
class ListsToQt {
public:
    explicit ListsToQt(const std::vector<List>& lists) : lists_(lists) {}

    // Joins the cursor's block to the open QTextList of its level, or starts one there. A list
    // number or level out of range leaves the block a plain paragraph.
    void add(QTextCursor& cursor, const Paragraph& p)
    {
        if (p.list < 1 || static_cast<size_t>(p.list) > lists_.size() || p.listLevel < 0 || p.listLevel >= kListLevels)
            return;
        auto& levels = open_[p.list];
        // Forgetting the deeper lists makes the next deeper item start a new QTextList, which
        // numbers from 1: after items 1, a, b, 2 the next nested item is "a" again.
        std::fill(levels.begin() + p.listLevel + 1, levels.end(), nullptr);
        QPointer<QTextList>& list = levels[static_cast<size_t>(p.listLevel)];
        const ListLevel& level = lists_[static_cast<size_t>(p.list - 1)].levels[static_cast<size_t>(p.listLevel)];
        if (list) list->add(cursor.block());
        else list = cursor.createList(qtFormat(level, p.listLevel));
    }

private:
    const std::vector<List>& lists_;
    // QPointer turns null when the document deletes a QTextList, and add then creates a new one in
    // its place.
    std::map<int32_t, std::array<QPointer<QTextList>, kListLevels>> open_;
};

// What the conversion of one text keeps as it goes.
struct FromQt {
    const QTextDocument& text;
    ListsFromQt lists;
    DrawnFamilies families;
};

Paragraph paragraphOf(const QTextBlock& block, FromQt& from)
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
    from.lists.mark(p, block);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat cf = fragment.charFormat();
        if (cf.isImageFormat()) {
            if (Run picture = pictureOf(cf.toImageFormat(), from.text); !picture.picture.empty())
                p.runs.push_back(std::move(picture));
            continue;
        }
        QString piece = fragment.text();
        piece.replace(QChar::LineSeparator, QLatin1Char('\n'));
        piece.remove(QChar::ObjectReplacementCharacter);
        const CharFormat format = charFormatOf(cf, from.text, from.families);
        // Neighbouring fragments that look alike in the model become one run; a picture between
        // them keeps them apart.
        if (!p.runs.empty() && p.runs.back().picture.empty() && p.runs.back().format == format)
            p.runs.back().text += utf8(piece);
        else
            p.runs.push_back(Run{utf8(piece), format, {}, {}, 0, 0});
    }
    return p;
}

Table tableOf(QTextTable& table, FromQt& from)
{
    Table out;
    for (int r = 0; r < table.rows(); ++r) {
        auto& row = out.rows.emplace_back();
        for (int c = 0; c < table.columns(); ++c) {
            auto& cell = row.emplace_back();
            const QTextTableCell at = table.cellAt(r, c);
            // cellAt gives the merged cell for each position it covers. Its text is taken at its
            // first position alone; the others stay as empty cells, so a row keeps one cell for
            // each column.
            if (at.row() != r || at.column() != c) continue; // covered by a merged cell
            for (auto it = at.begin(); !it.atEnd(); ++it)
                if (it.currentBlock().isValid()) cell.push_back(paragraphOf(it.currentBlock(), from));
        }
    }
    return out;
}

// Walks the frame in document order and calls itself for plain child frames, so their paragraphs
// land in `out` between those around them. A table is one block and its inside is read by tableOf.
void appendFrame(std::vector<Block>& out, QTextFrame& frame, FromQt& from)
{
    for (auto it = frame.begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            if (auto* table = qobject_cast<QTextTable*>(child))
                out.push_back(Block{true, {}, tableOf(*table, from)});
            else appendFrame(out, *child, from); // a text frame's paragraphs join the flow
        } else if (it.currentBlock().isValid()) {
            out.push_back(Block{false, paragraphOf(it.currentBlock(), from), {}});
        }
    }
}

// Font, size and colour are set just when the model names them, so text without them follows the
// document's defaults. Colours are given a full alpha byte, which the model does not hold.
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

// Names are probed from 1 until one has no resource, so an inserted picture does not replace one
// that the document already holds under such a name.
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
            addPicture(*cursor.document(), image.name(), bytes);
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
void insertParagraph(QTextCursor& cursor, const Paragraph& p, bool intoBlock, ListsToQt& lists)
{
    if (intoBlock) {
        // A block's length counts its separator, so 1 means empty. Text that lands inside a
        // paragraph that already has words keeps that paragraph's alignment and indents.
        if (cursor.block().length() <= 1) cursor.setBlockFormat(qtFormat(p, cursor.blockFormat()));
    } else cursor.insertBlock(qtFormat(p, QTextBlockFormat()), qtFormat(p.runs.empty() ? CharFormat{} : p.runs.front().format));
    lists.add(cursor, p);
    insertRuns(cursor, p);
}

void insertTable(QTextCursor& cursor, const Table& table, ListsToQt& lists)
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
            // A new cell already has one block, which the cell's first paragraph fills; the
            // further ones insert blocks of their own.
            bool first = true;
            for (const Paragraph& p : table.rows[r][c]) insertParagraph(cell, p, std::exchange(first, false), lists);
        }
    // Leaves the cursor in the block behind the table, where insertBlocks puts the next paragraph.
    cursor = inserted->lastCursorPosition();
    cursor.movePosition(QTextCursor::NextBlock);
}

} // namespace

// An empty family list is a key too and stands for the default font. The reference returned stays
// good while this object lives, since a map does not move its entries when others are added.
const QString& DrawnFamilies::of(const QTextCharFormat& format)
{
    QStringList families = format.fontFamilies().toStringList();
    if (families.isEmpty() && format.hasProperty(QTextFormat::FontFamily))
        families = {format.stringProperty(QTextFormat::FontFamily)};
    auto found = known_.find(families);
    if (found == known_.end()) {
        QFont font = default_;
        if (!families.isEmpty()) font.setFamilies(families);
        found = known_.emplace(families, QFontInfo(font).family()).first;
    }
    return found->second;
}

Document fromTextDocument(const QTextDocument& text)
{
    Document out;
    out.blocks = blocksOf(text, out.lists);
    return out;
}

std::vector<Block> blocksOf(const QTextDocument& text, std::vector<List>& lists)
{
    std::vector<Block> blocks;
    FromQt from{text, ListsFromQt(lists), DrawnFamilies(text.defaultFont())};
    appendFrame(blocks, *text.rootFrame(), from);
    return blocks;
}

void insertAtCursor(QTextCursor& cursor, const Document& document)
{
    insertBlocks(cursor, document.blocks, document.lists);
}

void insertBlocks(QTextCursor& cursor, const std::vector<Block>& blocks, const std::vector<List>& lists)
{
    const EditBlock step(cursor);
    // One ListsToQt serves the whole call, so items of a list join across plain paragraphs and
    // tables, while a further call starts its lists anew.
    ListsToQt toQt(lists);
    // The first paragraph joins the block at the cursor, as does the one after a table.
    bool intoBlock = true;
    for (const Block& block : blocks) {
        if (block.isTable) {
            // A table without rows puts nothing in and leaves `intoBlock` as it was for the next
            // paragraph.
            if (block.table.rows.empty()) continue;
            insertTable(cursor, block.table, toQt);
            intoBlock = true;
            continue;
        }
        insertParagraph(cursor, block.paragraph, std::exchange(intoBlock, false), toQt);
    }
}

} // namespace relaywright::richtext
