#include "app/documents/document_capture.h"

#include "app/documents/document_pictures.h"
#include "app/documents/edit_block.h"

#include <QBrush>
#include <QBuffer>
#include <QImage>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextOption>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <deque>
#include <limits>
#include <map>
#include <optional>

namespace relaywright {

namespace {

using docfile::Kind;
namespace prop = docfile::prop;

// Our property ids and Qt's.
struct PropertyMapping {
    uint16_t ours;
    int qt;
};
constexpr PropertyMapping kMappings[] = {
    {prop::kFontFamily, QTextFormat::FontFamily},
    {prop::kFontFamilies, QTextFormat::FontFamilies},
    {prop::kFontPointSize, QTextFormat::FontPointSize},
    {prop::kFontWeight, QTextFormat::FontWeight},
    {prop::kFontItalic, QTextFormat::FontItalic},
    {prop::kFontUnderline, QTextFormat::FontUnderline},
    {prop::kUnderlineStyle, QTextFormat::TextUnderlineStyle},
    {prop::kFontStrikeOut, QTextFormat::FontStrikeOut},
    {prop::kFontOverline, QTextFormat::FontOverline},
    {prop::kFontCapitalization, QTextFormat::FontCapitalization},
    {prop::kLetterSpacing, QTextFormat::FontLetterSpacing},
    {prop::kWordSpacing, QTextFormat::FontWordSpacing},
    {prop::kVerticalAlignment, QTextFormat::TextVerticalAlignment},
    {prop::kForeground, QTextFormat::ForegroundBrush},
    {prop::kBackground, QTextFormat::BackgroundBrush},
    {prop::kUnderlineColour, QTextFormat::TextUnderlineColor},
    {prop::kIsAnchor, QTextFormat::IsAnchor},
    {prop::kAnchorHref, QTextFormat::AnchorHref},
    {prop::kObjectType, QTextFormat::ObjectType},
    {prop::kImageName, QTextFormat::ImageName},
    {prop::kImageWidth, QTextFormat::ImageWidth},
    {prop::kImageHeight, QTextFormat::ImageHeight},
    {prop::kFieldId, kFieldIdProperty},
    {prop::kToolTip, QTextFormat::TextToolTip},
    {prop::kAlignment, QTextFormat::BlockAlignment},
    {prop::kTopMargin, QTextFormat::BlockTopMargin},
    {prop::kBottomMargin, QTextFormat::BlockBottomMargin},
    {prop::kLeftMargin, QTextFormat::BlockLeftMargin},
    {prop::kRightMargin, QTextFormat::BlockRightMargin},
    {prop::kTextIndent, QTextFormat::TextIndent},
    {prop::kIndent, QTextFormat::BlockIndent},
    {prop::kLineHeight, QTextFormat::LineHeight},
    {prop::kLineHeightType, QTextFormat::LineHeightType},
    {prop::kNonBreakableLines, QTextFormat::BlockNonBreakableLines},
    {prop::kTabPositions, QTextFormat::TabPositions},
    {prop::kPageBreakPolicy, QTextFormat::PageBreakPolicy},
    {prop::kHeadingLevel, QTextFormat::HeadingLevel},
    {prop::kBlockMarker, QTextFormat::BlockMarker},
    {prop::kLayoutDirection, QTextFormat::LayoutDirection},
    {prop::kListStyle, QTextFormat::ListStyle},
    {prop::kListIndent, QTextFormat::ListIndent},
    {prop::kListNumberPrefix, QTextFormat::ListNumberPrefix},
    {prop::kListNumberSuffix, QTextFormat::ListNumberSuffix},
    {prop::kFrameBorder, QTextFormat::FrameBorder},
    {prop::kFrameBorderColour, QTextFormat::FrameBorderBrush},
    {prop::kFrameBorderStyle, QTextFormat::FrameBorderStyle},
    {prop::kFrameMargin, QTextFormat::FrameMargin},
    {prop::kFramePadding, QTextFormat::FramePadding},
    {prop::kFrameWidth, QTextFormat::FrameWidth},
    {prop::kFrameHeight, QTextFormat::FrameHeight},
    {prop::kFrameTopMargin, QTextFormat::FrameTopMargin},
    {prop::kFrameBottomMargin, QTextFormat::FrameBottomMargin},
    {prop::kFrameLeftMargin, QTextFormat::FrameLeftMargin},
    {prop::kFrameRightMargin, QTextFormat::FrameRightMargin},
    {prop::kFramePosition, QTextFormat::CssFloat},
    {prop::kColumnWidths, QTextFormat::TableColumnWidthConstraints},
    {prop::kCellSpacing, QTextFormat::TableCellSpacing},
    {prop::kCellPadding, QTextFormat::TableCellPadding},
    {prop::kHeaderRowCount, QTextFormat::TableHeaderRowCount},
    {prop::kBorderCollapse, QTextFormat::TableBorderCollapse},
    {prop::kCellTopPadding, QTextFormat::TableCellTopPadding},
    {prop::kCellBottomPadding, QTextFormat::TableCellBottomPadding},
    {prop::kCellLeftPadding, QTextFormat::TableCellLeftPadding},
    {prop::kCellRightPadding, QTextFormat::TableCellRightPadding},
};

// The mappings with their specs, found by Qt's id and by ours.
struct MappingIndex {
    std::map<int, std::pair<uint16_t, const docfile::PropertySpec*>> byQt;
    std::map<uint16_t, int> byOurs;
};
const MappingIndex& mappingIndex()
{
    static const MappingIndex index = [] {
        MappingIndex i;
        for (const PropertyMapping& m : kMappings) {
            i.byQt[m.qt] = {m.ours, docfile::propertySpec(m.ours)};
            i.byOurs[m.ours] = m.qt;
        }
        return i;
    }();
    return index;
}

std::string utf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

docfile::Length lengthOf(const QTextLength& length)
{
    return {static_cast<uint8_t>(length.type()), length.rawValue()};
}

QTextLength qtLength(const docfile::Length& length)
{
    return QTextLength(static_cast<QTextLength::Type>(length.type), length.value);
}

// The property `id` of `format` in stored form; false when it has no value we keep.
bool captureValue(const QTextFormat& format, int id, docfile::Property& p)
{
    const QVariant v = format.property(id);
    switch (p.kind) {
    case Kind::Bool: p.integer = v.toBool() ? 1 : 0; return true;
    case Kind::Int: p.integer = v.toInt(); return true;
    case Kind::Real: p.real = v.toDouble(); return true;
    case Kind::Text: p.text = utf8(v.toString()); return true;
    case Kind::Colour: {
        const QBrush brush = format.brushProperty(id);
        if (brush.style() != Qt::SolidPattern) return false;
        p.colour = brush.color().rgba();
        return true;
    }
    case Kind::Length: p.length = lengthOf(format.lengthProperty(id)); return true;
    case Kind::LengthList:
        for (const QTextLength& length : format.lengthVectorProperty(id)) p.lengths.push_back(lengthOf(length));
        return true;
    case Kind::TabList:
        for (const QTextOption::Tab& tab : format.toBlockFormat().tabPositions())
            p.tabs.push_back({tab.position, static_cast<uint8_t>(tab.type), tab.delimiter.unicode()});
        return true;
    case Kind::TextList:
        for (const QString& text : v.toStringList()) p.texts.push_back(utf8(text));
        return true;
    }
    return false;
}

void applyValue(const docfile::Property& p, int id, QTextFormat& format)
{
    switch (p.kind) {
    case Kind::Bool: format.setProperty(id, p.integer != 0); return;
    case Kind::Int: format.setProperty(id, p.integer); return;
    case Kind::Real: format.setProperty(id, p.real); return;
    case Kind::Text: format.setProperty(id, fromUtf8(p.text)); return;
    case Kind::Colour: format.setProperty(id, QBrush(QColor::fromRgba(p.colour))); return;
    case Kind::Length: format.setProperty(id, qtLength(p.length)); return;
    case Kind::LengthList: {
        QList<QTextLength> lengths;
        for (const docfile::Length& length : p.lengths) lengths.push_back(qtLength(length));
        format.setProperty(id, lengths);
        return;
    }
    case Kind::TabList: {
        QList<QVariant> tabs;
        for (const docfile::Tab& tab : p.tabs)
            tabs.push_back(QVariant::fromValue(QTextOption::Tab(tab.position, static_cast<QTextOption::TabType>(tab.type),
                                                                QChar(static_cast<char16_t>(tab.delimiter)))));
        format.setProperty(id, tabs);
        return;
    }
    case Kind::TextList: {
        QStringList texts;
        for (const std::string& text : p.texts) texts.push_back(fromUtf8(text));
        format.setProperty(id, texts);
        return;
    }
    }
}

// Text a stored fragment may not bring in: block and frame separators.
QString fragmentText(const std::string& stored)
{
    QString text = fromUtf8(stored);
    text.removeIf([](QChar c) {
        return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1);
    });
    return text;
}

} // namespace

// ---- capture -----------------------------------------------------------------
struct KeptBody::Items {
    // What one top-level item of a body holds beyond its bytes: the lists its
    // blocks are members of (in the order the item meets them), the link
    // fields and the pictures it shows.
    struct Use {
        std::vector<const QTextList*> lists;
        std::vector<int32_t> fields;
        std::vector<QString> pictures;
        bool empty() const { return lists.empty() && fields.empty() && pictures.empty(); }
    };
    struct Item {
        std::vector<uint8_t> bytes;
        Use use;
        std::vector<int32_t> listNumbers; // what the bytes number its lists
        bool emptyBlock = false;          // a block without text or list
    };
    // Where the items live, never moved: a capture holds the store whole
    // (one reference, not one for each item), so the items it took outlive
    // the entries that drop them. Made anew without what no entry holds once
    // that is most of it.
    using Store = std::deque<Item>;
    struct Entry {
        int start = 0, length = 0; // the characters it spans
        const Item* item = nullptr;
        docfile::ItemBytes bytes; // its bytes, read without going to the item
        bool used = false;        // its use is not empty
    };
    std::shared_ptr<Store> store = std::make_shared<Store>();
    std::vector<Entry> entries; // in the body's order, none overlapping
};

namespace {

using ItemUse = KeptBody::Items::Use;

template <typename T> void addOnce(std::vector<T>& values, const T& value)
{
    if (std::find(values.begin(), values.end(), value) == values.end()) values.push_back(value);
}

class Capture {
public:
    CapturedDocument out;
    std::set<QString> pictureNames;

    // The flow of `document`'s root frame.
    docfile::FlowItems document(const QTextDocument& document)
    {
        // Format indexes are the document's own.
        formats_.clear();
        return frame(document.rootFrame()->begin());
    }

    // The body item at `frame` (a child frame of the root) or else at
    // `block`, what it holds noted in `use`.
    docfile::FlowItem item(QTextFrame* frame, const QTextBlock& block, ItemUse& use)
    {
        use_ = &use;
        docfile::FlowItem captured = frame ? frameItem(*frame) : blockItem(block);
        use_ = nullptr;
        return captured;
    }

    // The numbers the lists get in this capture, met in this order: a kept
    // item's lists, as a capture of it anew would number them.
    std::vector<int32_t> number(const std::vector<const QTextList*>& lists)
    {
        std::vector<int32_t> numbers;
        for (const QTextList* list : lists) numbers.push_back(listNumber(list));
        return numbers;
    }
    // What a kept item shows, as a capture of it anew would note it.
    void noteKept(const ItemUse& use)
    {
        out.fieldIds.insert(use.fields.begin(), use.fields.end());
        pictureNames.insert(use.pictures.begin(), use.pictures.end());
    }

private:
    docfile::FlowItems frame(QTextFrame::iterator it)
    {
        docfile::FlowItems items;
        for (; !it.atEnd(); ++it)
            items.push_back(it.currentFrame() ? frameItem(*it.currentFrame()) : blockItem(it.currentBlock()));
        return items;
    }

    docfile::FlowItem frameItem(QTextFrame& child)
    {
        docfile::FlowItem item;
        if (auto* table = qobject_cast<QTextTable*>(&child)) {
            item.type = docfile::FlowItem::Type::Table;
            item.table = captureTable(*table);
        } else {
            item.type = docfile::FlowItem::Type::Frame;
            item.frame.format = captureProperties(child.frameFormat());
            item.frame.content = frame(child.begin());
        }
        return item;
    }

    docfile::FlowItem blockItem(const QTextBlock& b)
    {
        docfile::FlowItem item;
        item.block = block(b);
        return item;
    }

    // A format of the document in stored form, with what a fragment of it holds.
    struct Format {
        docfile::Properties properties;
        int32_t field = 0;
        std::optional<QString> pictureName;
        bool ofObject = false; // a block format of a list's member
    };
    std::map<const QTextList*, int32_t> listIndex_;
    std::map<int, Format> formats_; // by the document's format index
    ItemUse* use_ = nullptr;        // of the item being captured, when noted
    QStringEncoder toUtf8_{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};

    // The format `index`, read from `format()` the first time it is met.
    template <typename Read> const Format& formatAt(int index, Read format)
    {
        auto found = formats_.find(index);
        if (found != formats_.end()) return found->second;
        const QTextFormat read = format();
        Format captured{captureProperties(read), fieldIdOf(read), std::nullopt, read.objectIndex() != -1};
        if (read.isImageFormat()) captured.pictureName = read.toImageFormat().name();
        return formats_.emplace(index, std::move(captured)).first->second;
    }

    // The list's number, the next one the first time the capture meets it.
    int32_t listNumber(const QTextList* list)
    {
        const auto [found, added] = listIndex_.try_emplace(list, static_cast<int32_t>(out.lists.size()));
        if (added) out.lists.push_back(captureProperties(list->format()));
        if (use_) addOnce(use_->lists, list);
        return found->second;
    }

    std::string utf8Of(QStringView text)
    {
        std::string bytes(static_cast<size_t>(toUtf8_.requiredSpace(text.size())), '\0');
        char* end = toUtf8_.appendToBuffer(bytes.data(), text);
        bytes.resize(static_cast<size_t>(end - bytes.data()));
        return bytes;
    }

    docfile::Block block(const QTextBlock& b)
    {
        docfile::Block stored;
        const Format& blockFormat = formatAt(b.blockFormatIndex(), [&] { return b.blockFormat(); });
        stored.format = blockFormat.properties;
        stored.charFormat = formatAt(b.charFormatIndex(), [&] { return b.charFormat(); }).properties;
        // Only a block format naming an object can make the block a list's member.
        if (const QTextList* list = blockFormat.ofObject ? b.textList() : nullptr) stored.list = listNumber(list);
        // The block's fragments follow each other in its text.
        const QString text = b.text();
        qsizetype at = 0;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const Format& format = formatAt(fragment.charFormatIndex(), [&] { return fragment.charFormat(); });
            if (format.field != 0) {
                out.fieldIds.insert(format.field);
                if (use_) addOnce(use_->fields, format.field);
            }
            if (format.pictureName) {
                pictureNames.insert(*format.pictureName);
                if (use_) addOnce(use_->pictures, *format.pictureName);
            }
            stored.fragments.push_back({utf8Of(QStringView(text).mid(at, fragment.length())), format.properties});
            at += fragment.length();
        }
        return stored;
    }

    docfile::Table captureTable(QTextTable& table)
    {
        docfile::Table stored;
        stored.rows = static_cast<uint32_t>(table.rows());
        stored.columns = static_cast<uint32_t>(table.columns());
        stored.format = captureProperties(table.format());
        for (int r = 0; r < table.rows(); ++r)
            for (int c = 0; c < table.columns(); ++c) {
                const QTextTableCell cell = table.cellAt(r, c);
                if (cell.row() != r || cell.column() != c) continue; // covered by a merged cell
                docfile::TableCell storedCell;
                storedCell.row = static_cast<uint32_t>(r);
                storedCell.column = static_cast<uint32_t>(c);
                storedCell.rowSpan = static_cast<uint32_t>(cell.rowSpan());
                storedCell.columnSpan = static_cast<uint32_t>(cell.columnSpan());
                storedCell.format = captureProperties(cell.format());
                storedCell.content = frame(cell.begin());
                stored.cells.push_back(std::move(storedCell));
            }
        return stored;
    }
};

// ---- the kept body ------------------------------------------------------------
using KeptItem = KeptBody::Items::Item;
using KeptEntry = KeptBody::Items::Entry;

bool isEmptyBlock(const docfile::FlowItem& item)
{
    return item.type == docfile::FlowItem::Type::Block && item.block.fragments.empty() && item.block.list < 0;
}

// The root's child frames in the body's order, met as the walk goes.
class ChildFrames {
public:
    explicit ChildFrames(const QTextDocument& document) : frames_(document.rootFrame()->childFrames()) {}
    // The child frame whose content starts at `position`: the item there
    // (the block before it ends with the frame's first mark).
    QTextFrame* startingAt(int position)
    {
        while (next_ < frames_.size() && frames_[next_]->firstPosition() < position) ++next_;
        return next_ < frames_.size() && frames_[next_]->firstPosition() == position ? frames_[next_] : nullptr;
    }

private:
    QList<QTextFrame*> frames_;
    qsizetype next_ = 0;
};

KeptEntry keptEntry(KeptBody::Items::Store& store, KeptItem item, int start, int length)
{
    const KeptItem& kept = store.emplace_back(std::move(item));
    return {start, length, &kept, kept.bytes, !kept.use.empty()};
}

// The body item at `position` captured anew into `store`; none when no item
// starts there.
std::optional<KeptEntry> captureItemAt(const QTextDocument& document, ChildFrames& frames, int position,
                                       Capture& capture, KeptBody::Items::Store& store)
{
    KeptItem item;
    docfile::FlowItem captured;
    int length = 0;
    if (QTextFrame* frame = frames.startingAt(position)) {
        captured = capture.item(frame, {}, item.use);
        length = frame->lastPosition() + 1 - position;
    } else {
        const QTextBlock block = document.findBlock(position);
        if (!block.isValid() || block.position() != position) return std::nullopt;
        captured = capture.item(nullptr, block, item.use);
        length = block.length();
    }
    item.listNumbers = capture.number(item.use.lists);
    item.emptyBlock = isEmptyBlock(captured);
    item.bytes = docfile::writeFlowItem(captured);
    return keptEntry(store, std::move(item), position, length);
}

// A store without the items no entry holds, once they are most of it.
void dropUnheldItems(KeptBody::Items& kept)
{
    constexpr size_t kSlack = 1024;
    if (kept.store->size() <= 2 * kept.entries.size() + kSlack) return;
    auto store = std::make_shared<KeptBody::Items::Store>();
    for (KeptEntry& entry : kept.entries) entry = keptEntry(*store, *entry.item, entry.start, entry.length);
    kept.store = std::move(store);
}

// Walks the body from its start with `capture`, which numbers the lists as
// it goes: a kept item is taken as it is (unless its lists are numbered
// otherwise now), the items between two kept ones are captured anew, at
// most `fresh` of them; each item taken goes to `taken`. The kept entries
// are brought up to date in place. False, with nothing kept, when the kept
// items do not fit the body.
template <typename Taken>
bool walkBody(KeptBody::Items& kept, const QTextDocument& document, Capture& capture, size_t fresh, Taken taken)
{
    dropUnheldItems(kept);
    std::vector<KeptEntry>& entries = kept.entries;
    ChildFrames frames(document);
    const int end = document.characterCount();
    const auto fail = [&] {
        entries.clear();
        return false;
    };
    size_t at = 0; // the entry at `position`, or the one after the items not kept there
    int position = 0;
    while (position < end) {
        if (at < entries.size() && entries[at].start == position) {
            if (entries[at].used) {
                const KeptItem& item = *entries[at].item;
                if (!item.use.lists.empty() && capture.number(item.use.lists) != item.listNumbers) {
                    std::optional<KeptEntry> again = captureItemAt(document, frames, position, capture, *kept.store);
                    if (!again) return fail();
                    entries[at] = *again;
                } else {
                    capture.noteKept(item.use);
                }
            }
            taken(entries[at]);
            position += entries[at++].length;
            continue;
        }
        if (fresh == 0) break;
        // The items up to the next kept one, captured anew.
        std::vector<KeptEntry> gap;
        while (position < end && fresh > 0 && (at == entries.size() || entries[at].start > position)) {
            std::optional<KeptEntry> entry = captureItemAt(document, frames, position, capture, *kept.store);
            if (!entry) return fail();
            --fresh;
            taken(*entry);
            position += entry->length;
            gap.push_back(*entry);
            // Kept entries the new items overlap do not fit the body.
            if (at < entries.size() && entries[at].start < position) return fail();
        }
        entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), gap.begin(), gap.end());
        at += gap.size();
    }
    if (position > end || (position == end && at != entries.size())) return fail();
    return true;
}

} // namespace

KeptBody::KeptBody() : items_(std::make_unique<Items>()) {}
KeptBody::~KeptBody() = default;

void KeptBody::noteChange(int from, int removed, int added)
{
    std::vector<KeptEntry>& entries = items_->entries;
    // Reached: the items the changed characters touch, and those ending just
    // before them (a block's character format is its separator's, before it).
    const auto first = std::lower_bound(entries.begin(), entries.end(), from, [](const KeptEntry& e, int at) {
        return e.start + e.length < at;
    });
    const auto after = std::find_if(first, entries.end(), [&](const KeptEntry& e) { return e.start > from + removed; });
    for (auto it = after; it != entries.end(); ++it) it->start += added - removed;
    entries.erase(first, after);
}

void KeptBody::clear()
{
    items_->entries.clear();
    items_->store = std::make_shared<Items::Store>();
}

bool KeptBody::keep(const QTextDocument& document, size_t items)
{
    Capture capture;
    if (!walkBody(*items_, document, capture, items, [](const KeptEntry&) {})) return false;
    int covered = 0;
    for (const KeptEntry& entry : items_->entries)
        if (entry.start == covered) covered += entry.length;
    return covered == document.characterCount();
}

namespace {

// ---- build -------------------------------------------------------------------
// The Qt formats of stored properties, the last few kept: a long text repeats
// a few formats, and one Qt format object reused keeps the hash Qt looks it up by.
template <typename QtFormat> class MadeFormats {
public:
    QtFormat of(const docfile::Properties& properties)
    {
        for (const auto& [stored, made] : made_)
            if (*stored == properties) return made;
        QtFormat format;
        applyProperties(properties, format);
        if (made_.size() == kKept) made_.pop_back();
        made_.insert(made_.begin(), {&properties, format});
        return format;
    }

private:
    static constexpr size_t kKept = 8;
    std::vector<std::pair<const docfile::Properties*, QtFormat>> made_;
};

class Build {
public:
    explicit Build(const docfile::StoredDocument& stored) : stored_(stored), lists_(stored.lists.size(), nullptr) {}

    // Fills the flow at `cursor`, which stands in an empty block made for it.
    void flow(QTextCursor& cursor, const docfile::FlowItems& items)
    {
        bool freshBlock = true;
        for (const docfile::FlowItem& item : items) flowItem(cursor, item, freshBlock);
    }

    // One item of a flow at `cursor`; `freshBlock` says the cursor stands in an
    // empty block made for what follows, and is left saying so for the next item.
    void flowItem(QTextCursor& cursor, const docfile::FlowItem& item, bool& freshBlock)
    {
        switch (item.type) {
        case docfile::FlowItem::Type::Block:
            block(cursor, item.block, freshBlock);
            freshBlock = false;
            return;
        case docfile::FlowItem::Type::Table: {
            QTextTable* table = insertTable(cursor, item.table);
            cursor.setPosition(table->lastPosition() + 1);
            freshBlock = true;
            return;
        }
        case docfile::FlowItem::Type::Frame: {
            QTextFrameFormat format;
            applyProperties(item.frame.format, format);
            QTextFrame* frame = cursor.insertFrame(format);
            QTextCursor inner = frame->firstCursorPosition();
            flow(inner, item.frame.content);
            cursor.setPosition(frame->lastPosition() + 1);
            freshBlock = true;
            return;
        }
        }
    }

private:
    void block(QTextCursor& cursor, const docfile::Block& stored, bool freshBlock)
    {
        const QTextBlockFormat format = blockFormats_.of(stored.format);
        const QTextCharFormat charFormat = charFormats_.of(stored.charFormat);
        if (freshBlock) {
            cursor.setBlockFormat(format);
            cursor.setBlockCharFormat(charFormat);
        } else {
            cursor.insertBlock(format, charFormat);
        }
        if (stored.list >= 0) {
            QTextList*& list = lists_[static_cast<size_t>(stored.list)];
            if (list) {
                list->add(cursor.block());
            } else {
                QTextListFormat listFormat;
                applyProperties(stored_.lists[static_cast<size_t>(stored.list)], listFormat);
                if (listFormat.style() == QTextListFormat::ListStyleUndefined) listFormat.setStyle(QTextListFormat::ListDisc);
                list = cursor.createList(listFormat);
            }
        }
        for (const docfile::Fragment& fragment : stored.fragments)
            cursor.insertText(fragmentText(fragment.text), charFormats_.of(fragment.format));
    }

    QTextTable* insertTable(QTextCursor& cursor, const docfile::Table& stored)
    {
        QTextTableFormat format;
        applyProperties(stored.format, format);
        QTextTable* table = cursor.insertTable(static_cast<int>(stored.rows), static_cast<int>(stored.columns), format);
        for (const docfile::TableCell& cell : stored.cells)
            if (cell.rowSpan > 1 || cell.columnSpan > 1)
                table->mergeCells(static_cast<int>(cell.row), static_cast<int>(cell.column), static_cast<int>(cell.rowSpan),
                                  static_cast<int>(cell.columnSpan));
        for (const docfile::TableCell& cell : stored.cells) {
            QTextTableCell target = table->cellAt(static_cast<int>(cell.row), static_cast<int>(cell.column));
            QTextTableCellFormat cellFormat = target.format().toTableCellFormat();
            applyProperties(cell.format, cellFormat);
            target.setFormat(cellFormat);
            QTextCursor inner = target.firstCursorPosition();
            flow(inner, cell.content);
        }
        return table;
    }

    const docfile::StoredDocument& stored_;
    std::vector<QTextList*> lists_;
    MadeFormats<QTextBlockFormat> blockFormats_;
    MadeFormats<QTextCharFormat> charFormats_;
};

} // namespace

int32_t fieldIdOf(const QTextFormat& format) { return format.intProperty(kFieldIdProperty); }

docfile::Properties captureProperties(const QTextFormat& format)
{
    std::vector<docfile::Property> out;
    const MappingIndex& index = mappingIndex();
    const QMap<int, QVariant> present = format.properties();
    for (auto it = present.cbegin(); it != present.cend(); ++it) {
        const auto found = index.byQt.find(it.key());
        if (found == index.byQt.end()) continue;
        const docfile::PropertySpec& spec = *found->second.second;
        docfile::Property p;
        p.id = found->second.first;
        p.kind = spec.kind;
        if (!captureValue(format, it.key(), p)) continue;
        // A value outside the stored range is left out rather than stored unreadable.
        const double number = p.kind == Kind::Int ? p.integer : p.real;
        if ((p.kind == Kind::Int || p.kind == Kind::Real) && (number < spec.minimum || number > spec.maximum)) continue;
        out.push_back(std::move(p));
    }
    std::sort(out.begin(), out.end(), [](const docfile::Property& a, const docfile::Property& b) { return a.id < b.id; });
    return out;
}

void applyProperties(const docfile::Properties& properties, QTextFormat& format)
{
    const MappingIndex& index = mappingIndex();
    for (const docfile::Property& p : properties)
        if (const auto found = index.byOurs.find(p.id); found != index.byOurs.end()) applyValue(p, found->second, format);
}

namespace {

// The pictures `capture` met in `text`, taken into its document.
void takePictures(Capture& capture, const QTextDocument& text)
{
    for (const QString& name : capture.pictureNames) {
        std::vector<uint8_t> bytes = pictureBytes(text, name);
        if (!bytes.empty()) capture.out.pictures.emplace(utf8(name), std::move(bytes));
    }
    capture.pictureNames.clear();
}

// The areas' texts, after the body.
CapturedDocument withAreas(Capture& capture, const std::vector<AreaText>& areas)
{
    for (const AreaText& area : areas) {
        capture.out.areas.push_back({area.area, capture.document(*area.text)});
        takePictures(capture, *area.text);
    }
    return std::move(capture.out);
}

} // namespace

CapturedDocument captureDocument(const QTextDocument& document, const std::vector<AreaText>& areas)
{
    Capture capture;
    capture.out.body = capture.document(document);
    takePictures(capture, document);
    return withAreas(capture, areas);
}

CapturedDocument captureDocument(const QTextDocument& document, const std::vector<AreaText>& areas, KeptBody& body)
{
    KeptBody::Items& kept = *body.items_;
    const auto walk = [&](Capture& capture) {
        capture.out.bodyItems.reserve(kept.entries.size());
        if (!walkBody(kept, document, capture, std::numeric_limits<size_t>::max(),
                      [&](const KeptEntry& e) { capture.out.bodyItems.push_back(e.bytes); }))
            return false;
        capture.out.bodyKeeper = kept.store;
        capture.out.emptyBody = kept.entries.size() == 1 && kept.entries.front().item->emptyBlock;
        return true;
    };
    auto capture = std::make_unique<Capture>();
    // Kept items that do not fit the body (a change missed) are all made
    // anew; a body the walk cannot follow is captured whole, keeping nothing.
    if (!walk(*capture) && !walk(*(capture = std::make_unique<Capture>()))) {
        capture = std::make_unique<Capture>();
        const docfile::FlowItems whole = capture->document(document);
        auto store = std::make_shared<KeptBody::Items::Store>();
        for (const docfile::FlowItem& item : whole) {
            KeptItem& made = store->emplace_back();
            made.bytes = docfile::writeFlowItem(item);
            capture->out.bodyItems.push_back(made.bytes);
        }
        capture->out.bodyKeeper = std::move(store);
        capture->out.emptyBody = whole.size() == 1 && isEmptyBlock(whole[0]);
    }
    takePictures(*capture, document);
    return withAreas(*capture, areas);
}

std::vector<uint8_t> pictureBytes(const QTextDocument& document, const QString& name)
{
    const QByteArray bytes = pictureFileBytes(document, name);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

namespace {

// Picture names a flow shows.
void collectPictureNames(const docfile::FlowItems& flow, std::set<std::string>& names)
{
    for (const docfile::FlowItem& item : flow) {
        switch (item.type) {
        case docfile::FlowItem::Type::Block:
            for (const docfile::Fragment& fragment : item.block.fragments)
                for (const docfile::Property& p : fragment.format)
                    if (p.id == docfile::prop::kImageName) names.insert(p.text);
            break;
        case docfile::FlowItem::Type::Table:
            for (const docfile::TableCell& cell : item.table.cells) collectPictureNames(cell.content, names);
            break;
        case docfile::FlowItem::Type::Frame: collectPictureNames(item.frame.content, names); break;
        }
    }
}

} // namespace

struct FlowBuild::State {
    State(QTextDocument& document, const docfile::StoredDocument& stored) : build(stored), cursor(&document) {}
    Build build;
    QTextCursor cursor;
    bool freshBlock = true;
    bool undo = false;
};

FlowBuild::FlowBuild(QTextDocument& document, const docfile::StoredDocument& stored, const docfile::FlowItems& flow,
                     const std::set<std::string>* pictureNames)
    : document_(document), flow_(flow)
{
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    for (const docfile::Picture& picture : stored.pictures)
        if (pictureNames == nullptr || pictureNames->count(picture.name))
            addPicture(document, fromUtf8(picture.name),
                       QByteArray(reinterpret_cast<const char*>(picture.bytes.data()),
                                  static_cast<qsizetype>(picture.bytes.size())));
    state_ = std::make_unique<State>(document, stored);
    state_->undo = undo;
    if (flow_.empty()) finish();
}

FlowBuild::~FlowBuild()
{
    if (state_) finish();
}

bool FlowBuild::step(size_t items)
{
    if (!state_) return true;
    // One edit a step: the layout, if any, hears of the step once.
    {
        const EditBlock step(state_->cursor);
        for (const size_t end = next_ + std::min(items, flow_.size() - next_); next_ < end; ++next_)
            state_->build.flowItem(state_->cursor, flow_[next_], state_->freshBlock);
    }
    if (next_ == flow_.size()) finish();
    return done();
}

void FlowBuild::finish()
{
    const bool undo = state_->undo;
    state_.reset();
    document_.setUndoRedoEnabled(undo);
    document_.clearUndoRedoStacks();
}

void buildBody(QTextDocument& document, const docfile::StoredDocument& stored)
{
    FlowBuild(document, stored, stored.body).step(stored.body.size());
}

void buildFlow(QTextDocument& document, const docfile::StoredDocument& stored, const docfile::FlowItems& flow)
{
    std::set<std::string> names;
    collectPictureNames(flow, names);
    FlowBuild(document, stored, flow, &names).step(flow.size());
}

} // namespace relaywright
