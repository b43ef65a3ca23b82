/*
 * Reads a Word package into a Document and writes a Document back as one. readDocx unpacks the
 * main part with libzip, gathers lists from the numbering and style parts, then runs one
 * DocxReader over the body and afterwards over the headers and footers, which the body's section
 * names; the parts share that reader's lists. writeDocx builds its parts in memory, text before
 * relationships, because Media collects the pictures while the text is written, and libzip packs
 * them when the archive closes.
 */
#include "app/documents/docx_format.h"

#include "shared/text_building.h"

#include <QByteArray>
#include <QString>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

namespace relaywright::richtext {
namespace {

// The Word, drawing and picture namespaces serve the writers. DocxReader goes by local element
// names and, for Word's attributes, by the name with its "w:" prefix.
constexpr const char* kWordNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* kMainPart = "word/document.xml";
constexpr const char* kDrawingNamespace = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
constexpr const char* kDrawingMainNamespace = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr const char* kPictureNamespace = "http://schemas.openxmlformats.org/drawingml/2006/picture";

// Discarding closes the archive without writing anything, which suits the read-only archive of
// readDocx.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

// The text is copied before zip_error_fini, which may free it. The error must not be used again
// afterwards.
std::string zipError(zip_error_t& error)
{
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// The unpacked bytes of `name` in the package, or an error text.
std::optional<QByteArray> readPart(zip_t* archive, const char* name, std::string& error)
{
    // Part names in a package compare without regard to case, so "Word/Document.xml" is found as
    // well.
    const zip_int64_t index = zip_name_locate(archive, name, ZIP_FL_NOCASE);
    zip_stat_t stat;
    if (index < 0 || zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0) {
        error = "The file is not a Word document (it has no main part)";
        return std::nullopt;
    }
    // The stated size is checked before the buffer is allocated, so an oversized part costs no
    // memory. A part of exactly kMostPartBytes still passes.
    if ((stat.valid & ZIP_STAT_SIZE) == 0 || stat.size > kMostPartBytes) {
        error = "The Word document's main part is too large";
        return std::nullopt;
    }
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
    if (file == nullptr) {
        error = zip_strerror(archive);
        return std::nullopt;
    }
    // The buffer starts uninitialized because zip_fread fills it; a read of any other length is
    // turned into an error below, so unfilled bytes are not handed on.
    QByteArray bytes(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
    const zip_int64_t got = zip_fread(file, bytes.data(), stat.size);
    zip_fclose(file);
    if (got < 0 || static_cast<zip_uint64_t>(got) != stat.size) {
        error = "The Word document's main part could not be unpacked";
        return std::nullopt;
    }
    return bytes;
}

// A colour must be six hex digits: "FF0000" gives 16711680. Word's "auto" gives -1, which
// writeRunProperties takes as no colour.
int32_t hexColour(const QString& text)
{
    bool ok = false;
    const uint value = text.toUInt(&ok, 16);
    return ok && text.size() == 6 ? static_cast<int32_t>(value) : -1;
}

// A switch element without a value, such as a bare w:b, counts as on. "none" is there for the
// underline, whose value names a line kind: "single" is on, "none" is off.
bool switchedOn(const QXmlStreamReader& xml)
{
    const QString value = xml.attributes().value(QStringLiteral("w:val")).toString();
    return value.isEmpty() || (value != u"0" && value != u"false" && value != u"off" && value != u"none");
}

// Used in two ways: as the namespace of the r:embed and r:id attributes, and as the stem of the
// relationship types that partRelationships writes.
constexpr const char* kRelationshipsNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kMainRelationships = "word/_rels/document.xml.rels";
// An inch is 1440 twips, and 914400 / 1440 = 635.
constexpr int64_t kTwipsPerEmu = 635; // 914400 EMU an inch

// The pictures a document part names: relationship id -> its part's bytes.
using MediaLookup = std::function<std::optional<QByteArray>(const QString& id)>;

// The numbering part as read: its lists (each level's text starting at
// `leftTwips`), the numbers paragraphs name them by and the paragraph styles
// that number their paragraphs.
struct Numbering {
    struct Definition {
        List list;
        std::array<int32_t, kListLevels> leftTwips{};
    };
    struct StyleItem {
        // A number of 0 differs from -1: it is given, and it takes the paragraph out of the list
        // its style would put it in.
        int32_t number = -1, level = -1; // -1: not given
    };
    std::map<int32_t, Definition> definitions; // by abstractNumId
    // Paragraphs name a numId, so markListItem goes through this map to reach the definition.
    // Several numIds may share one definition and still become separate lists.
    std::map<int32_t, int32_t> definitionOf;   // numId -> abstractNumId
    std::map<QString, StyleItem> styles;       // by styleId
};

// An attribute that is absent or not a whole number gives `otherwise`.
int32_t intAttribute(const QXmlStreamReader& xml, const char* name, int32_t otherwise = 0)
{
    bool ok = false;
    const int32_t value = xml.attributes().value(QLatin1String(name)).toInt(&ok);
    return ok ? value : otherwise;
}

// A format not named here counts as decimal. Disc is only a first answer for a bullet; levelOf
// picks the bullet style from the mark itself.
ListStyle styleOfNumberFormat(QStringView format)
{
    if (format == u"bullet") return ListStyle::Disc;
    if (format == u"lowerLetter") return ListStyle::LowerAlpha;
    if (format == u"upperLetter") return ListStyle::UpperAlpha;
    if (format == u"lowerRoman") return ListStyle::LowerRoman;
    if (format == u"upperRoman") return ListStyle::UpperRoman;
    return ListStyle::Decimal;
}

// A level's mark from its format and text ("%1." the level's number after a
// prefix, "%1.%2." a number after its parents').
ListLevel levelOf(QStringView format, const QString& text)
{
    // For "(%1)" the first and last place are both at 1, so the prefix is "(" and the suffix ")".
    // For "%1.%2." the places are at 0 and 3, so the prefix is empty and the suffix "."; what
    // stands between the two places is not kept.
    ListLevel level;
    level.style = styleOfNumberFormat(format);
    const QString limited = text.left(static_cast<qsizetype>(kMostListText));
    if (isBullet(level.style)) {
        level.style = bulletStyleOf(limited.toStdString());
        return level;
    }
    static const QRegularExpression kPlace(QStringLiteral("%[1-9]"));
    const qsizetype first = limited.indexOf(kPlace);
    // A text with no place for a number leaves the prefix and suffix as ListLevel sets them.
    if (first < 0) return level;
    const qsizetype last = limited.lastIndexOf(kPlace);
    level.prefix = limited.left(first).toStdString();
    // Skips the percent sign and its digit.
    level.suffix = limited.mid(last + 2).toStdString();
    return level;
}

// Reads the numbering part; what it cannot read is left out.
void readNumbering(const QByteArray& part, Numbering& out)
{
    // Works as a small state machine: abstractNum opens a definition, lvl opens a level in it, and
    // the elements between fill in the level. `definition` and `level` tell whether the reader is
    // inside one, so the same element names elsewhere are passed over.
    QXmlStreamReader xml(part);
    Numbering::Definition* definition = nullptr;
    int32_t level = -1, number = -1;
    QString format, text;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        const QStringView name = xml.name();
        // The mark depends on both the format and the text, so it is built when the level closes,
        // whatever order they came in.
        if (token == QXmlStreamReader::EndElement && name == u"lvl" && definition && level >= 0) {
            definition->list.levels[static_cast<size_t>(level)] = levelOf(format, text);
            level = -1;
        }
        // With no definition open, a level given inside a later num element (an override) is not
        // taken for one of the definition's own.
        if (token == QXmlStreamReader::EndElement && name == u"abstractNum") definition = nullptr;
        if (token != QXmlStreamReader::StartElement) continue;
        if (name == u"abstractNum") {
            definition = nullptr;
            level = -1;
            // Past the limit `definition` stays null, so everything inside this abstractNum is
            // passed over.
            if (out.definitions.size() >= kMostLists) continue;
            definition = &out.definitions[intAttribute(xml, "w:abstractNumId")];
            *definition = Numbering::Definition{};
            // Starting indents for levels without a w:ind: kListIndentTwips for level 0, twice
            // that for level 1, and so on.
            for (int32_t l = 0; l < kListLevels; ++l)
                definition->leftTwips[static_cast<size_t>(l)] = kListIndentTwips * (l + 1);
        } else if (name == u"lvl" && definition) {
            // A missing or too high level becomes -1, which keeps the array indexes below in
            // range; the contents of that level are then ignored.
            level = intAttribute(xml, "w:ilvl", -1);
            if (level >= kListLevels) level = -1;
            // A level that states no format is decimal. Both values are reset so that nothing
            // carries over from the level before.
            format = QStringLiteral("decimal");
            text.clear();
        } else if (name == u"numFmt" && level >= 0 && definition) {
            format = xml.attributes().value(QStringLiteral("w:val")).toString();
        } else if (name == u"lvlText" && level >= 0 && definition) {
            text = xml.attributes().value(QStringLiteral("w:val")).toString();
        } else if (name == u"ind" && level >= 0 && definition) {
            // "w:start" is another name for the left indent and wins when both are present. The
            // limit of 31680 twips is 22 inches.
            const char* const key = xml.attributes().hasAttribute(QStringLiteral("w:start")) ? "w:start" : "w:left";
            definition->leftTwips[static_cast<size_t>(level)] =
                std::clamp(intAttribute(xml, key, kListIndentTwips * (level + 1)), -31680, 31680);
        } else if (name == u"num") {
            number = intAttribute(xml, "w:numId", -1);
        } else if (name == u"abstractNumId" && number >= 0 && out.definitionOf.size() < kMostLists) {
            // The abstractNumId element stands inside num, so it belongs to the numId read last.
            out.definitionOf[number] = intAttribute(xml, "w:val", -1);
        }
    }
}

// Reads the paragraph styles that number their paragraphs (a list style of Word's).
void readNumberedStyles(const QByteArray& part, Numbering& out)
{
    // The style id is kept from each w:style to the next, so a numId or ilvl in between belongs to
    // that style. A style without an id is passed over.
    QXmlStreamReader xml(part);
    QString style;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const QStringView name = xml.name();
        if (name == u"style") style = xml.attributes().value(QStringLiteral("w:styleId")).toString().left(128);
        else if (name == u"numId" && !style.isEmpty() && out.styles.size() < kMostLists)
            out.styles[style].number = intAttribute(xml, "w:val", -1);
        else if (name == u"ilvl" && !style.isEmpty() && out.styles.size() < kMostLists)
            out.styles[style].level = intAttribute(xml, "w:val", -1);
    }
}

// What the reader takes of the first section (the first page's): its page,
// whether the first page has bands of its own, and the relationship ids of
// the bands of every page and of the first page.
struct Section {
    // Set once a page size or margins are read, so a document that states neither keeps no page.
    std::optional<PageSetup> page;
    bool firstPageBands = false;
    // One id for each kind: a repeated reference of the same kind replaces the earlier one.
    std::map<BandKind, QString> bands;
};

// A length of the page in twips: a number of twips, or one with a unit ("21cm", "8.5in").
int32_t twipsOfMeasure(const QString& text, int32_t otherwise)
{
    // "21cm" gives 21 * 1440 / 2.54 = 11905.5, rounded to 11906; "8.5in" gives 12240; "12240" has
    // no unit and keeps the factor 1.
    static const std::pair<const char*, double> kUnits[] = {{"mm", 1440 / 25.4}, {"cm", 1440 / 2.54}, {"in", 1440},
                                                            {"pt", 20},          {"pc", 240},         {"pi", 240}};
    double factor = 1;
    QStringView number = text;
    for (const auto& [unit, twips] : kUnits)
        if (text.endsWith(QLatin1String(unit))) {
            // A text can end with only one of the two-letter units, so at most one is chopped off.
            factor = twips;
            number.chop(2);
        }
    bool ok = false;
    const double value = number.toDouble(&ok) * factor;
    // An absent attribute arrives here as empty text, fails to convert and gives `otherwise`.
    // Infinite values and NaN are turned away too, because they could not be rounded to an
    // integer.
    if (!ok || !std::isfinite(value)) return otherwise;
    return static_cast<int32_t>(std::lround(std::clamp<double>(value, -kMostPageTwips, kMostPageTwips)));
}

// Walks a part once. start() opens a table, paragraph, run or picture and collects its properties,
// and end() hands the finished piece to what holds it. The lists, the numId map and the section
// outlive a single readBlocks call, which is how the body and the bands come to share lists.
class DocxReader {
public:
    // Keeps a reference, so the numbering must be filled beforehand and outlive the reader.
    explicit DocxReader(const Numbering& numbering) : numbering_(numbering) {}

    // Reads the paragraphs and tables of a part (the main part, a header or a
    // footer), whose pictures `media` finds, into `blocks`; false with `error`
    // when the part is broken or too large. The parts share the document's lists.
    bool readBlocks(const QByteArray& part, MediaLookup media, std::vector<Block>& blocks, std::string& error)
    {
        // A part that broke off can leave a paragraph or table open, so this state starts afresh.
        // The lists in document_ are left alone on purpose: earlier parts' paragraphs already
        // refer to them by number.
        media_ = std::move(media);
        document_.blocks.clear();
        depth_ = cells_ = 0;
        tableDepth_ = 0;
        inParagraph_ = inRun_ = pageBreak_ = false;
        QXmlStreamReader xml(part);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) start(xml);
            else if (xml.isEndElement()) end(xml.name());
            // Checked after every token, so growth stops soon after a limit is passed. Cells are
            // counted separately because a table is one block however many cells it has.
            if (document_.blocks.size() > kMostBlocks || cells_ > kMostBlocks || depth_ > kMostNesting) {
                error = "The Word document is too large or nested too deeply";
                return false;
            }
        }
        // atEnd() is also true after an error, so the loop ends the same way for broken text and
        // only this test tells the two apart.
        if (xml.hasError()) {
            error = "The Word document's text is broken (" + xml.errorString().toStdString() + ")";
            return false;
        }
        blocks = std::move(document_.blocks);
        return true;
    }

    // Moves the lists out, so call it after the last part has been read.
    std::vector<List> takeLists() { return std::move(document_.lists); }
    const Section& section() const { return section_; }

private:
    void start(QXmlStreamReader& xml)
    {
        // Counts every start element; end() takes one off again. The two must stay balanced,
        // because the section's elements are recognised by their depth.
        ++depth_;
        const QStringView name = xml.name();
        const auto attribute = [&](const char* key) { return xml.attributes().value(QLatin1String(key)).toString(); };
        if (name == u"tbl") {
            // Only the outermost table is built. Rows and cells of a nested table are not opened,
            // and its paragraphs land in the outer cell around it.
            if (tableDepth_++ == 0) table_ = Table{};
        } else if (name == u"tr" && tableDepth_ == 1) {
            table_.rows.emplace_back();
        } else if (name == u"tc" && tableDepth_ == 1 && !table_.rows.empty()) {
            table_.rows.back().emplace_back();
            ++cells_;
        } else if (name == u"p") {
            paragraph_ = Paragraph{};
            // A page break met in a run waits in pageBreak_ and is spent on the next paragraph to
            // start, which then begins a page.
            paragraph_.pageBreakBefore = std::exchange(pageBreak_, false);
            inParagraph_ = true;
            // Numbering and indent are noted per paragraph; left uncleared, they would turn the
            // next plain paragraph into a list item.
            item_ = {};
            styleItem_ = {};
            indentLeft_.reset();
        } else if (name == u"pStyle" && inParagraph_ && !inRun_) {
            const auto style = numbering_.styles.find(attribute("w:val"));
            // Only a fallback: the paragraph's own numId and ilvl go into item_, which
            // markListItem prefers.
            if (style != numbering_.styles.end()) styleItem_ = style->second;
        } else if (name == u"numId" && inParagraph_ && !inRun_) {
            item_.number = intAttribute(xml, "w:val", -1);
        } else if (name == u"ilvl" && inParagraph_ && !inRun_) {
            item_.level = intAttribute(xml, "w:val", -1);
        } else if (name == u"r") {
            // Each run starts from a plain format. Its properties come before its text in the
            // file, so run_ is complete when addText uses it.
            run_ = CharFormat{};
            inRun_ = true;
        } else if (name == u"jc" && inParagraph_ && !inRun_) {
            // "start" and any value not listed end up as left.
            const QString v = attribute("w:val");
            paragraph_.align = v == u"center" ? Align::Center
                               : (v == u"right" || v == u"end") ? Align::Right
                               : v == u"both" ? Align::Justify
                                              : Align::Left;
        } else if (name == u"ind" && inParagraph_ && !inRun_) {
            const char* const left = xml.attributes().hasAttribute(QStringLiteral("w:start")) ? "w:start" : "w:left";
            paragraph_.leftIndentTwips = std::clamp(intAttribute(xml, left), -31680, 31680);
            // Remembers that the paragraph gives a left indent at all, since a stated 0 and a
            // missing one both leave 0 in leftIndentTwips. markListItem needs the difference.
            if (xml.attributes().hasAttribute(QLatin1String(left))) indentLeft_ = paragraph_.leftIndentTwips;
            // A hanging indent is a negative first-line indent: w:hanging 360 without w:firstLine
            // gives -360. A missing attribute counts as 0.
            paragraph_.firstIndentTwips = std::clamp(attribute("w:firstLine").toInt() - attribute("w:hanging").toInt(), -31680, 31680);
        } else if (name == u"pageBreakBefore" && inParagraph_) {
            paragraph_.pageBreakBefore = switchedOn(xml);
        } else if (name == u"drawing") {
            // The size and the relationship id come from elements inside the drawing, so the
            // picture is collected here and added to the paragraph when the drawing ends.
            picture_ = Run{};
            pictureId_.clear();
        } else if (name == u"extent") {
            picture_.widthTwips = twipsOfEmu(attribute("cx"));
            picture_.heightTwips = twipsOfEmu(attribute("cy"));
        } else if (name == u"blip") {
            // Looked up by namespace, so this attribute is found whatever prefix the file uses.
            pictureId_ = xml.attributes().value(QLatin1String(kRelationshipsNamespace), QStringLiteral("embed")).toString();
        } else if (name == u"sectPr" && !sectionRead_ && sectionDepth_ == 0) {
            // Only the first section is read, wherever it stands: in a paragraph's properties or
            // at the end of the body. Its depth is noted so that its direct children can be told
            // from deeper elements.
            sectionDepth_ = depth_;
        } else if (sectionDepth_ > 0 && depth_ == sectionDepth_ + 1) {
            sectionElement(xml, name);
        } else if (inRun_) {
            // Reached only inside a run, so the run properties of a paragraph mark, which stand
            // among the paragraph's properties, do not touch run_.
            runElement(xml, name);
        }
    }

    void runElement(QXmlStreamReader& xml, QStringView name)
    {
        // Word gives sizes in half points: a w:sz of 21 is 10.5 points. Every underline kind
        // except "none" becomes one plain underline, and only the w:ascii font name is kept, cut
        // to 128 characters.
        if (name == u"b") run_.bold = switchedOn(xml);
        else if (name == u"i") run_.italic = switchedOn(xml);
        else if (name == u"strike") run_.strike = switchedOn(xml);
        else if (name == u"u") run_.underline = switchedOn(xml);
        else if (name == u"color") run_.colour = hexColour(xml.attributes().value(QStringLiteral("w:val")).toString());
        else if (name == u"sz") run_.points = std::clamp(xml.attributes().value(QStringLiteral("w:val")).toInt(), 0, 3200) / 2.0;
        else if (name == u"rFonts") run_.font = xml.attributes().value(QStringLiteral("w:ascii")).toString().left(128).toStdString();
        else if (name == u"t") {
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            // readElementText has already consumed the closing tag, so end() will not be called
            // for it and the depth is corrected here.
            --depth_;
            addText(text.toStdString());
        } else if (name == u"tab") addText("\t");
        else if (name == u"br" || name == u"cr") {
            // A page break leaves no text and waits for the next paragraph; a break of any other
            // type, a column break included, becomes a line break.
            if (xml.attributes().value(QStringLiteral("w:type")) == u"page") pageBreak_ = true;
            else addText("\n");
        }
    }

    // A property of the first section (its revisions' old properties are passed over).
    void sectionElement(const QXmlStreamReader& xml, QStringView name)
    {
        // Callers pass the present value as `otherwise`, so an attribute the file leaves out keeps
        // what the page already has.
        const auto twips = [&](const char* key, int32_t otherwise) {
            return twipsOfMeasure(xml.attributes().value(QLatin1String(key)).toString(), otherwise);
        };
        if (name == u"headerReference" || name == u"footerReference") {
            const QStringView type = xml.attributes().value(QStringLiteral("w:type"));
            const bool header = name == u"headerReference";
            if (type != u"first" && !type.isEmpty() && type != u"default") return; // even pages' bands are not kept
            // "first" gives the first page's band; a missing type counts as "default", the band of
            // every page.
            const BandKind kind = type == u"first" ? (header ? BandKind::FirstHeader : BandKind::FirstFooter)
                                                   : (header ? BandKind::Header : BandKind::Footer);
            section_.bands[kind] =
                xml.attributes().value(QLatin1String(kRelationshipsNamespace), QStringLiteral("id")).toString().left(128);
        } else if (name == u"pgSz") {
            PageSetup& page = sectionPage();
            page.width = std::max(0, twips("w:w", page.width));
            page.height = std::max(0, twips("w:h", page.height));
            page.landscape = xml.attributes().value(QStringLiteral("w:orient")) == u"landscape";
        } else if (name == u"pgMar") {
            PageSetup& page = sectionPage();
            const char* const left = xml.attributes().hasAttribute(QStringLiteral("w:start")) ? "w:start" : "w:left";
            const char* const right = xml.attributes().hasAttribute(QStringLiteral("w:end")) ? "w:end" : "w:right";
            // A negative top or bottom keeps the body from moving for a band; its length is the margin.
            page.top = std::abs(twips("w:top", page.top));
            page.bottom = std::abs(twips("w:bottom", page.bottom));
            page.left = std::max(0, twips(left, page.left));
            page.right = std::max(0, twips(right, page.right));
            // The band distances are held between 0 and kMostBandDistance.
            page.headerDistance = std::clamp(twips("w:header", page.headerDistance), 0, kMostBandDistance);
            page.footerDistance = std::clamp(twips("w:footer", page.footerDistance), 0, kMostBandDistance);
        } else if (name == u"titlePg") {
            section_.firstPageBands = switchedOn(xml);
        }
    }

    PageSetup& sectionPage()
    {
        // Created on first use with PageSetup's defaults, so the page size and the margins fill
        // the same page in either order.
        if (!section_.page) section_.page.emplace();
        return *section_.page;
    }

    void addText(const std::string& text)
    {
        // Text outside a paragraph has nowhere to go and is dropped.
        if (!inParagraph_) return;
        Run* last = paragraph_.runs.empty() ? nullptr : &paragraph_.runs.back();
        // Word often splits a line into several runs of equal format; joining them turns "Re" and
        // "lay" into a single run "Relay".
        if (last && last->picture.empty() && last->format == run_) last->text += text; // never into a picture
        else paragraph_.runs.push_back(Run{text, run_, {}, {}, 0, 0});
    }

    static int32_t twipsOfEmu(const QString& emu)
    {
        // 914400 EMU give 1440 twips. Text that is not a number gives 0, which writePicture later
        // takes as no size; the upper limit is 126720 twips, or 88 inches.
        return static_cast<int32_t>(std::clamp<int64_t>(emu.toLongLong() / kTwipsPerEmu, 0, 31680 * 4));
    }

    void addPicture()
    {
        // A drawing without an embedded picture, such as a chart, has no id here and adds nothing.
        if (!inParagraph_ || pictureId_.isEmpty() || !media_) return;
        const std::optional<QByteArray> bytes = media_(pictureId_);
        if (!bytes) return;
        // The type is judged by the first bytes of the data, not by the part's name or extension.
        const bool png = bytes->startsWith("\x89PNG"), jpeg = bytes->startsWith("\xFF\xD8");
        if (!png && !jpeg) return; // only the picture types the documents keep
        picture_.picture.assign(bytes->begin(), bytes->end());
        picture_.pictureType = png ? "png" : "jpeg";
        paragraph_.runs.push_back(std::move(picture_));
        picture_ = Run{};
    }

    void end(QStringView name)
    {
        // Taken off first, so from here on the element being closed had the depth depth_ + 1. The
        // section test below relies on that.
        --depth_;
        if (sectionDepth_ > 0 && depth_ + 1 == sectionDepth_ && name == u"sectPr") {
            sectionDepth_ = 0;
            // From now on later sections are ignored, so the first section's page and bands stand.
            sectionRead_ = true;
        } else if (name == u"drawing") {
            addPicture();
        } else if (name == u"r") {
            inRun_ = false;
        } else if (name == u"p" && inParagraph_) {
            inParagraph_ = false;
            // Done at the end of the paragraph, when its style, numbering and indent are all
            // known.
            markListItem();
            // Inside a table the paragraph goes to the last cell opened; when no cell is open yet
            // it is dropped. Only paragraphs outside any table become blocks of their own.
            if (tableDepth_ > 0 && !table_.rows.empty() && !table_.rows.back().empty())
                table_.rows.back().back().push_back(std::move(paragraph_));
            else if (tableDepth_ == 0)
                document_.blocks.push_back(Block{false, std::move(paragraph_), {}});
        } else if (name == u"tbl" && tableDepth_ > 0 && --tableDepth_ == 0) {
            // A table without rows adds no block.
            if (!table_.rows.empty()) document_.blocks.push_back(Block{true, {}, std::move(table_)});
        }
    }

    // Makes the paragraph an item of the list its properties or its style name.
    void markListItem()
    {
        // The paragraph's own number wins over its style's. With 3 from the style and a stated 0
        // in the paragraph, the number is 0 and the paragraph stays plain.
        const int32_t number = item_.number >= 0 ? item_.number : styleItem_.number;
        // Level and number are chosen separately, so a paragraph can take its number from the
        // style and its level from itself. With neither given, the level is 0.
        const int32_t given = item_.level >= 0 ? item_.level : std::max(styleItem_.level, 0);
        const int32_t level = std::clamp(given, 0, kListLevels - 1);
        const auto definitionId = numbering_.definitionOf.find(number);
        if (number <= 0 || definitionId == numbering_.definitionOf.end()) return; // numId 0: numbering taken off
        const auto definition = numbering_.definitions.find(definitionId->second);
        if (definition == numbering_.definitions.end()) return;
        // A new entry starts at 0, meaning no list yet, because lists are counted from 1. A list
        // is made when the first paragraph uses its numId, so definitions nobody uses are left
        // out, and two numIds of one definition give two lists.
        int32_t& list = listOfNumber_[number];
        if (list == 0 && document_.lists.size() < kMostLists) {
            document_.lists.push_back(definition->second.list);
            list = static_cast<int32_t>(document_.lists.size());
        }
        // Once kMostLists is reached, a paragraph of a further list stays plain and keeps its own
        // indent.
        if (list == 0) return;
        const int32_t levelLeft = definition->second.leftTwips[static_cast<size_t>(level)];
        paragraph_.list = list;
        paragraph_.listLevel = level;
        // The paragraph's own left indent counts, even a stated 0, and the level's indent stands
        // in when it gives none.
        paragraph_.leftIndentTwips = listItemIndent(level, indentLeft_.value_or(levelLeft));
        paragraph_.firstIndentTwips = 0;
    }

    MediaLookup media_;
    const Numbering& numbering_;
    Numbering::StyleItem item_, styleItem_; // the paragraph's own numbering and its style's
    std::optional<int32_t> indentLeft_;
    std::map<int32_t, int32_t> listOfNumber_; // numId -> the document's list
    Run picture_;
    QString pictureId_;
    // Holds the blocks of the part being read, which readBlocks moves out, and the lists gathered
    // over all parts.
    Document document_;
    Paragraph paragraph_;
    CharFormat run_;
    Table table_;
    bool inParagraph_ = false, inRun_ = false, pageBreak_ = false;
    int32_t tableDepth_ = 0;
    size_t depth_ = 0, cells_ = 0;
    Section section_;
    size_t sectionDepth_ = 0; // the depth of the section being read, 0 outside
    bool sectionRead_ = false;
};

// ---------------------------------------------------------------------------
// Writing.

void writeRunProperties(QXmlStreamWriter& xml, const CharFormat& f)
{
    // The elements follow the order the Word schema sets for run properties, so a new property
    // must go in at its proper place, not simply at the end.
    xml.writeStartElement(QStringLiteral("w:rPr"));
    if (!f.font.empty()) {
        xml.writeEmptyElement(QStringLiteral("w:rFonts"));
        const QString font = QString::fromStdString(f.font);
        xml.writeAttribute(QStringLiteral("w:ascii"), font);
        xml.writeAttribute(QStringLiteral("w:hAnsi"), font);
        xml.writeAttribute(QStringLiteral("w:cs"), font);
    }
    if (f.bold) xml.writeEmptyElement(QStringLiteral("w:b"));
    if (f.italic) xml.writeEmptyElement(QStringLiteral("w:i"));
    if (f.strike) xml.writeEmptyElement(QStringLiteral("w:strike"));
    if (f.colour >= 0) {
        xml.writeEmptyElement(QStringLiteral("w:color"));
        // Padded to six digits, so 255 becomes "0000FF"; hexColour would turn away a shorter
        // value.
        xml.writeAttribute(QStringLiteral("w:val"), QStringLiteral("%1").arg(f.colour, 6, 16, QLatin1Char('0')).toUpper());
    }
    if (f.points > 0) {
        xml.writeEmptyElement(QStringLiteral("w:sz"));
        // Back to half points with rounding: 10.5 points give 21.
        xml.writeAttribute(QStringLiteral("w:val"), QString::number(static_cast<int>(f.points * 2 + 0.5)));
    }
    if (f.underline) {
        xml.writeEmptyElement(QStringLiteral("w:u"));
        xml.writeAttribute(QStringLiteral("w:val"), QStringLiteral("single"));
    }
    xml.writeEndElement();
}

void writeRunText(QXmlStreamWriter& xml, const std::string& text)
{
    // Collects plain text until a tab or line break, which need elements of their own: "a\tb"
    // becomes a w:t, a w:tab and another w:t. The reader turns both elements back into characters.
    std::string piece;
    const auto flush = [&] {
        if (piece.empty()) return;
        xml.writeStartElement(QStringLiteral("w:t"));
        // Without this attribute Word drops spaces at either end of the text, which would join
        // words across runs.
        xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        xml.writeCharacters(QString::fromStdString(piece));
        xml.writeEndElement();
        piece.clear();
    };
    for (const char c : text) {
        if (c == '\t' || c == '\n') {
            flush();
            xml.writeEmptyElement(c == '\t' ? QStringLiteral("w:tab") : QStringLiteral("w:br"));
        } else if (static_cast<uint8_t>(c) >= 0x20 || c < 0) {
            // Other control characters are left out because XML 1.0 does not allow them. The bytes
            // of UTF-8 characters beyond ASCII pass, including where char is signed and they are
            // negative.
            piece += c;
        }
    }
    flush();
}

// The pictures of the document as they are written: each its own part under
// "word/media", named by the relationships of the part that shows it (`inPart`:
// those of the part being written); how many lists the numbering part holds
// (items name them); the width the columns of a table share.
struct Media {
    struct Item {
        QString id, target;
        QByteArray bytes;
    };
    // All pictures of the document, in the order written; this list grows over all parts.
    std::vector<Item> items;
    // Indexes into `items` rather than pointers, since `items` moves its contents as it grows.
    std::vector<size_t> inPart;
    size_t lists = 0;
    int32_t textWidth = 9360; // twips: a letter page's 6.5 inches unless the page says otherwise
    const Item& add(const Run& run)
    {
        // Counted over the whole document, so names and ids do not clash between parts: a third
        // picture, a PNG, gets rIdPicture3 and media/picture3.png. The returned reference holds
        // only until the next call.
        const QString n = QString::number(items.size() + 1);
        const QString extension = run.pictureType == "jpeg" ? QStringLiteral("jpeg") : QStringLiteral("png");
        items.push_back({QStringLiteral("rIdPicture") + n, QStringLiteral("media/picture") + n + u'.' + extension,
                         QByteArray(reinterpret_cast<const char*>(run.picture.data()),
                                    static_cast<qsizetype>(run.picture.size()))});
        inPart.push_back(items.size() - 1);
        return items.back();
    }
};

void writePicture(QXmlStreamWriter& xml, const Run& run, Media& media)
{
    const Media::Item& item = media.add(run);
    // A picture without a size is written one inch wide: 1440 * 635 = 914400. The width is made
    // 64-bit first so that the product cannot overflow. The height is treated alike.
    const QString cx = QString::number(static_cast<int64_t>(run.widthTwips > 0 ? run.widthTwips : 1440) * kTwipsPerEmu);
    const QString cy = QString::number(static_cast<int64_t>(run.heightTwips > 0 ? run.heightTwips : 1440) * kTwipsPerEmu);
    // The count right after adding is this picture's own number, so the drawing ids differ across
    // the document.
    const QString number = QString::number(media.items.size());
    xml.writeStartElement(QStringLiteral("w:r"));
    xml.writeStartElement(QStringLiteral("w:drawing"));
    xml.writeStartElement(QStringLiteral("wp:inline"));
    xml.writeEmptyElement(QStringLiteral("wp:extent"));
    xml.writeAttribute(QStringLiteral("cx"), cx);
    xml.writeAttribute(QStringLiteral("cy"), cy);
    xml.writeEmptyElement(QStringLiteral("wp:docPr"));
    xml.writeAttribute(QStringLiteral("id"), number);
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("Picture ") + number);
    xml.writeStartElement(QStringLiteral("a:graphic"));
    xml.writeStartElement(QStringLiteral("a:graphicData"));
    xml.writeAttribute(QStringLiteral("uri"), QLatin1String(kPictureNamespace));
    xml.writeStartElement(QStringLiteral("pic:pic"));
    xml.writeStartElement(QStringLiteral("pic:nvPicPr"));
    xml.writeEmptyElement(QStringLiteral("pic:cNvPr"));
    xml.writeAttribute(QStringLiteral("id"), number);
    // Only the file name: "picture3.png" of "media/picture3.png".
    xml.writeAttribute(QStringLiteral("name"), item.target.section(u'/', -1));
    xml.writeEmptyElement(QStringLiteral("pic:cNvPicPr"));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("pic:blipFill"));
    xml.writeEmptyElement(QStringLiteral("a:blip"));
    // The id must be the one partRelationships writes for this part, or Word cannot find the
    // picture.
    xml.writeAttribute(QStringLiteral("r:embed"), item.id);
    xml.writeStartElement(QStringLiteral("a:stretch"));
    xml.writeEmptyElement(QStringLiteral("a:fillRect"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("pic:spPr"));
    xml.writeStartElement(QStringLiteral("a:xfrm"));
    xml.writeEmptyElement(QStringLiteral("a:off"));
    xml.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
    // Repeats the size of wp:extent, so the shape fills the space the text leaves for it.
    xml.writeEmptyElement(QStringLiteral("a:ext"));
    xml.writeAttribute(QStringLiteral("cx"), cx);
    xml.writeAttribute(QStringLiteral("cy"), cy);
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("a:prstGeom"));
    xml.writeAttribute(QStringLiteral("prst"), QStringLiteral("rect"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement(); // pic:pic
    xml.writeEndElement(); // a:graphicData
    xml.writeEndElement(); // a:graphic
    xml.writeEndElement(); // wp:inline
    xml.writeEndElement(); // w:drawing
    xml.writeEndElement(); // w:r
}

void writeEmptyWithValue(QXmlStreamWriter& xml, const QString& name, const QString& value)
{
    xml.writeEmptyElement(name);
    xml.writeAttribute(QStringLiteral("w:val"), value);
}

// A negative first indent is written as a positive w:hanging: -360 becomes 360, the reverse of
// what the reader does.
void writeIndent(QXmlStreamWriter& xml, int32_t leftTwips, int32_t firstTwips)
{
    xml.writeEmptyElement(QStringLiteral("w:ind"));
    xml.writeAttribute(QStringLiteral("w:left"), QString::number(leftTwips));
    if (firstTwips >= 0) xml.writeAttribute(QStringLiteral("w:firstLine"), QString::number(firstTwips));
    else xml.writeAttribute(QStringLiteral("w:hanging"), QString::number(-firstTwips));
}

// The paragraph's numbering and indent: an item of a list (numbered as its
// list, from 1) has its level's indent unless it has a left indent of its own.
void writeNumberingAndIndent(QXmlStreamWriter& xml, const Paragraph& p, size_t lists)
{
    // Lists count from 1. An item whose list or level the numbering part does not hold is written
    // as a plain paragraph, so no paragraph names a missing number.
    const bool item =
        p.list >= 1 && static_cast<size_t>(p.list) <= lists && p.listLevel >= 0 && p.listLevel < kListLevels;
    if (!item) {
        if (p.leftIndentTwips != 0 || p.firstIndentTwips != 0) writeIndent(xml, p.leftIndentTwips, p.firstIndentTwips);
        return;
    }
    xml.writeStartElement(QStringLiteral("w:numPr"));
    writeEmptyWithValue(xml, QStringLiteral("w:ilvl"), QString::number(p.listLevel));
    writeEmptyWithValue(xml, QStringLiteral("w:numId"), QString::number(p.list));
    xml.writeEndElement();
    // An item's left indent counts from its level's indent: 100 at level 1 is written as 2 *
    // kListIndentTwips + 100, with the mark hanging before it. At 0 nothing is written and the
    // indent in the numbering part applies.
    if (p.leftIndentTwips != 0)
        writeIndent(xml, kListIndentTwips * (p.listLevel + 1) + p.leftIndentTwips, -kListHangTwips);
}

void writeParagraph(QXmlStreamWriter& xml, const Paragraph& p, Media& media)
{
    // The properties must come first in the paragraph, and their order (page break, numbering,
    // indent, alignment) is the schema's.
    xml.writeStartElement(QStringLiteral("w:p"));
    xml.writeStartElement(QStringLiteral("w:pPr"));
    if (p.pageBreakBefore) xml.writeEmptyElement(QStringLiteral("w:pageBreakBefore"));
    writeNumberingAndIndent(xml, p, media.lists);
    // Indexed by the enum value, so Align must keep the order left, centre, right, justify.
    static const char* const kAlign[] = {"left", "center", "right", "both"};
    xml.writeEmptyElement(QStringLiteral("w:jc"));
    xml.writeAttribute(QStringLiteral("w:val"), QLatin1String(kAlign[static_cast<int>(p.align)]));
    xml.writeEndElement();
    for (const Run& run : p.runs) {
        // A run with a picture is written as the picture alone, without its text or format.
        if (!run.picture.empty()) {
            writePicture(xml, run, media);
            continue;
        }
        xml.writeStartElement(QStringLiteral("w:r"));
        writeRunProperties(xml, run.format);
        writeRunText(xml, run.text);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void writeTable(QXmlStreamWriter& xml, const Table& table, Media& media)
{
    xml.writeStartElement(QStringLiteral("w:tbl"));
    xml.writeStartElement(QStringLiteral("w:tblPr"));
    // A width of 0 with type "auto" leaves the table's width to Word.
    xml.writeEmptyElement(QStringLiteral("w:tblW"));
    xml.writeAttribute(QStringLiteral("w:w"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("w:type"), QStringLiteral("auto"));
    xml.writeStartElement(QStringLiteral("w:tblBorders"));
    // Lines around the table and between its cells. The size counts eighths of a point, so 4 is
    // half a point.
    for (const char* side : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"}) {
        xml.writeEmptyElement(QLatin1String(side));
        xml.writeAttribute(QStringLiteral("w:val"), QStringLiteral("single"));
        xml.writeAttribute(QStringLiteral("w:sz"), QStringLiteral("4"));
    }
    xml.writeEndElement();
    xml.writeEndElement();
    // The grid: the columns share the page's text width.
    size_t columns = 1;
    // The widest row decides, since rows may differ in length. Starting from 1 keeps the grid from
    // being empty and the division below from dividing by zero.
    for (const auto& row : table.rows) columns = std::max(columns, row.size());
    xml.writeStartElement(QStringLiteral("w:tblGrid"));
    for (size_t c = 0; c < columns; ++c) {
        xml.writeEmptyElement(QStringLiteral("w:gridCol"));
        // With 9360 twips and four columns each gets 2340; a remainder is dropped.
        xml.writeAttribute(QStringLiteral("w:w"), QString::number(media.textWidth / static_cast<int32_t>(columns)));
    }
    xml.writeEndElement();
    for (const auto& row : table.rows) {
        xml.writeStartElement(QStringLiteral("w:tr"));
        for (const auto& cell : row) {
            xml.writeStartElement(QStringLiteral("w:tc"));
            if (cell.empty()) writeParagraph(xml, Paragraph{}, media); // a cell holds at least one paragraph
            for (const Paragraph& p : cell) writeParagraph(xml, p, media);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

// What a band is written as: its part (under "word/"), its relationship id and type.
struct BandPart {
    const char* name;
    const char* id;
    const char* type;
};
// One place for the fixed names and ids of a band, which the section, the relationships, the
// content types and the package must agree on. They depend on the kind alone, so a document may
// hold just one band of each kind.
BandPart bandPart(BandKind kind)
{
    switch (kind) {
    case BandKind::Header: return {"header1.xml", "rIdHeader", "header"};
    case BandKind::FirstHeader: return {"header2.xml", "rIdFirstHeader", "header"};
    case BandKind::Footer: return {"footer1.xml", "rIdFooter", "footer"};
    case BandKind::FirstFooter: return {"footer2.xml", "rIdFirstFooter", "footer"};
    }
    // Reached only for a value outside the enum.
    return {"header1.xml", "rIdHeader", "header"};
}

void writeBlocks(QXmlStreamWriter& xml, const std::vector<Block>& blocks, Media& media)
{
    for (const Block& block : blocks) {
        if (block.isTable) writeTable(xml, block.table, media);
        else writeParagraph(xml, block.paragraph, media);
    }
}

// A part's root element with the namespaces its text uses.
void startPart(QXmlStreamWriter& xml, const QString& root)
{
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeStartElement(root);
    // The writers spell out prefixes as plain text, as in "w:p" or "a:blip", so the prefixes bound
    // here must match those names.
    xml.writeNamespace(QLatin1String(kWordNamespace), QStringLiteral("w"));
    xml.writeNamespace(QLatin1String(kRelationshipsNamespace), QStringLiteral("r"));
    xml.writeNamespace(QLatin1String(kDrawingNamespace), QStringLiteral("wp"));
    xml.writeNamespace(QLatin1String(kDrawingMainNamespace), QStringLiteral("a"));
    xml.writeNamespace(QLatin1String(kPictureNamespace), QStringLiteral("pic"));
}

// The section's properties: the bands of its pages, the page and whether the first page has bands of its own.
void writeSection(QXmlStreamWriter& xml, const Document& document)
{
    if (!document.page && document.bands.empty()) return;
    xml.writeStartElement(QStringLiteral("w:sectPr"));
    // The band references come before the page size, margins and titlePg, as the schema orders
    // them.
    for (const Band& band : document.bands) {
        const BandPart part = bandPart(band.kind);
        const bool header = band.kind == BandKind::Header || band.kind == BandKind::FirstHeader;
        const bool first = band.kind == BandKind::FirstHeader || band.kind == BandKind::FirstFooter;
        xml.writeEmptyElement(header ? QStringLiteral("w:headerReference") : QStringLiteral("w:footerReference"));
        xml.writeAttribute(QStringLiteral("w:type"), first ? QStringLiteral("first") : QStringLiteral("default"));
        xml.writeAttribute(QStringLiteral("r:id"), QLatin1String(part.id));
    }
    if (const std::optional<PageSetup>& page = document.page) {
        xml.writeEmptyElement(QStringLiteral("w:pgSz"));
        xml.writeAttribute(QStringLiteral("w:w"), QString::number(page->width));
        xml.writeAttribute(QStringLiteral("w:h"), QString::number(page->height));
        if (page->landscape) xml.writeAttribute(QStringLiteral("w:orient"), QStringLiteral("landscape"));
        xml.writeEmptyElement(QStringLiteral("w:pgMar"));
        // Word's schema requires all seven attributes of the margins, so the gutter is written
        // even though it is 0.
        for (const auto& [key, twips] : {std::pair{"w:top", page->top}, std::pair{"w:right", page->right},
                                         std::pair{"w:bottom", page->bottom}, std::pair{"w:left", page->left},
                                         std::pair{"w:header", page->headerDistance},
                                         std::pair{"w:footer", page->footerDistance}, std::pair{"w:gutter", 0}})
            xml.writeAttribute(QLatin1String(key), QString::number(twips));
    }
    if (document.firstPageBands) xml.writeEmptyElement(QStringLiteral("w:titlePg"));
    xml.writeEndElement();
}

QByteArray documentPart(const Document& document, Media& media)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    startPart(xml, QStringLiteral("w:document"));
    xml.writeStartElement(QStringLiteral("w:body"));
    writeBlocks(xml, document.blocks, media);
    // The document's section must be the last element of the body.
    writeSection(xml, document);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

// A header or footer part; it holds at least one paragraph.
QByteArray bandPartText(const Band& band, Media& media)
{
    const bool header = band.kind == BandKind::Header || band.kind == BandKind::FirstHeader;
    QByteArray out;
    QXmlStreamWriter xml(&out);
    startPart(xml, header ? QStringLiteral("w:hdr") : QStringLiteral("w:ftr"));
    writeBlocks(xml, band.blocks, media);
    // A paragraph is also added after a final table, so the part does not end with one.
    if (band.blocks.empty() || band.blocks.back().isTable) writeParagraph(xml, Paragraph{}, media);
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

// The fixed name when writing, and the fallback when reading a file whose relationships name no
// numbering part.
constexpr const char* kNumberingPart = "word/numbering.xml";

QString numberFormatOf(ListStyle style)
{
    // Indexed by ListStyle, so the order must match the enum. The three bullet styles share one
    // format and differ only in the mark written as the level's text, from which levelOf tells
    // them apart again.
    static const char* const kFormats[] = {"bullet",      "bullet",      "bullet",     "decimal",
                                           "lowerLetter", "upperLetter", "lowerRoman", "upperRoman"};
    return QLatin1String(kFormats[static_cast<int>(style)]);
}

// The numbering part: list n is abstractNum n - 1 and num n; each level's text
// hangs kListHangTwips before its indent.
QByteArray numberingPart(const std::vector<List>& lists)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeStartElement(QStringLiteral("w:numbering"));
    xml.writeNamespace(QLatin1String(kWordNamespace), QStringLiteral("w"));
    // All abstractNum elements have to stand before the first num, hence the two loops.
    for (size_t n = 0; n < lists.size(); ++n) {
        xml.writeStartElement(QStringLiteral("w:abstractNum"));
        xml.writeAttribute(QStringLiteral("w:abstractNumId"), QString::number(n));
        writeEmptyWithValue(xml, QStringLiteral("w:multiLevelType"), QStringLiteral("hybridMultilevel"));
        for (int32_t l = 0; l < kListLevels; ++l) {
            const ListLevel& level = lists[n].levels[static_cast<size_t>(l)];
            xml.writeStartElement(QStringLiteral("w:lvl"));
            xml.writeAttribute(QStringLiteral("w:ilvl"), QString::number(l));
            writeEmptyWithValue(xml, QStringLiteral("w:start"), QStringLiteral("1"));
            writeEmptyWithValue(xml, QStringLiteral("w:numFmt"), numberFormatOf(level.style));
            // Level 1 with the prefix "(" and the suffix ")" gives "(%2)": only its own number,
            // without its parents'. A bullet has no number, so its mark is the text itself.
            const QString text = isBullet(level.style)
                                     ? QString::fromStdString(listMarkText(level, 1))
                                     : QString::fromStdString(level.prefix) + u'%' + QString::number(l + 1) +
                                           QString::fromStdString(level.suffix);
            writeEmptyWithValue(xml, QStringLiteral("w:lvlText"), text);
            writeEmptyWithValue(xml, QStringLiteral("w:lvlJc"), QStringLiteral("left"));
            xml.writeStartElement(QStringLiteral("w:pPr"));
            writeIndent(xml, kListIndentTwips * (l + 1), -kListHangTwips);
            xml.writeEndElement();
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    // Starts at 1 because a numId of 0 means no numbering. It matches the list number
    // writeNumberingAndIndent puts in a paragraph.
    for (size_t n = 1; n <= lists.size(); ++n) {
        xml.writeStartElement(QStringLiteral("w:num"));
        xml.writeAttribute(QStringLiteral("w:numId"), QString::number(n));
        writeEmptyWithValue(xml, QStringLiteral("w:abstractNumId"), QString::number(n - 1));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

QByteArray contentTypes(bool numbering, const std::vector<Band>& bands)
{
    // Pictures and relationships are typed by their extension. Parts with the extension xml need
    // an entry of their own, since the default for it is plain XML.
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                     "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                     "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                     "<Default Extension=\"png\" ContentType=\"image/png\"/>"
                     "<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>"
                     "<Override PartName=\"/word/document.xml\" "
                     "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>";
    if (numbering)
        out += "<Override PartName=\"/word/numbering.xml\" "
               "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml\"/>";
    // A header gives the part /word/header1.xml the type ending in "header+xml".
    for (const Band& band : bands) {
        const BandPart part = bandPart(band.kind);
        out += QByteArray("<Override PartName=\"/word/") + part.name +
               "\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml." + part.type + "+xml\"/>";
    }
    return out + "</Types>";
}
// Names the main part, so the target has to stay the same as kMainPart.
constexpr const char* kPackageRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/></Relationships>";

struct Relationship {
    // The target relative to the folder of the part that names it, or from the package's root after a "/".
    QString target, type;
    // From the folder "word/", "media/picture1.png" becomes "word/media/picture1.png";
    // "/word/media/picture1.png" loses just its slash, because names in the archive have none in
    // front.
    std::string part(const std::string& folder) const
    {
        return target.startsWith(u'/') ? target.mid(1).toStdString() : folder + target.toStdString();
    }
};
using Relationships = std::map<QString, Relationship>; // by id

// Relationship id -> target and type of a relationships part.
Relationships relationshipTargets(const QByteArray& part)
{
    // Of a repeated id the last one counts. If the part breaks off, the relationships read up to
    // there are kept.
    Relationships targets;
    QXmlStreamReader xml(part);
    while (!xml.atEnd() && targets.size() < kMostBlocks)
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"Relationship")
            targets[xml.attributes().value(QStringLiteral("Id")).toString()] = {
                xml.attributes().value(QStringLiteral("Target")).toString(),
                xml.attributes().value(QStringLiteral("Type")).toString()};
    return targets;
}

// The folder of a part ("word/" of "word/document.xml") and the part holding its relationships.
std::string folderOf(const std::string& part) { return part.substr(0, part.rfind('/') + 1); }
std::string relationshipsOf(const std::string& part)
{
    // "word/header1.xml" gives "word/_rels/header1.xml.rels". For a name without a slash, npos + 1
    // wraps to 0, so the folder is empty and the whole name is kept.
    return folderOf(part) + "_rels/" + part.substr(part.rfind('/') + 1) + ".rels";
}

// The part a relationship of `type` ("numbering", "styles") names, else `otherwise`.
std::string partOfType(const Relationships& targets, QStringView type, const char* otherwise)
{
    // Only the last segment of the type is compared, so the differing address stems that Word
    // formats use do not matter.
    for (const auto& [id, relationship] : targets)
        if (relationship.type.endsWith(u'/' + type.toString())) return relationship.part("word/");
    return otherwise;
}

// The relationships of a part: the pictures it shows, and the main part's numbering and bands.
QByteArray partRelationships(const Media& media, bool numbering, const std::vector<Band>& bands)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeStartElement(QStringLiteral("Relationships"));
    xml.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships"));
    const auto relationship = [&](const QString& id, const QString& type, const QString& target) {
        xml.writeEmptyElement(QStringLiteral("Relationship"));
        xml.writeAttribute(QStringLiteral("Id"), id);
        xml.writeAttribute(QStringLiteral("Type"), QLatin1String(kRelationshipsNamespace) + u'/' + type);
        xml.writeAttribute(QStringLiteral("Target"), target);
    };
    // Only the pictures of this part: each part has its own relationships, while `items` holds the
    // pictures of all.
    for (const size_t item : media.inPart)
        relationship(media.items[item].id, QStringLiteral("image"), media.items[item].target);
    if (numbering) relationship(QStringLiteral("rIdNumbering"), QStringLiteral("numbering"), QStringLiteral("numbering.xml"));
    for (const Band& band : bands) {
        const BandPart part = bandPart(band.kind);
        relationship(QLatin1String(part.id), QLatin1String(part.type), QLatin1String(part.name));
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

// Reads the header or footer part `relationship` names (from the main part);
// nullopt when it is missing or broken, which leaves the band out.
std::optional<std::vector<Block>> readBand(zip_t* archive, const Relationship& relationship, DocxReader& reader,
                                           const std::function<MediaLookup(const Relationships&, const std::string&)>& media)
{
    std::string why;
    const std::string name = relationship.part("word/");
    const std::optional<QByteArray> part = readPart(archive, name.c_str(), why);
    if (!part) return std::nullopt;
    // A band without pictures often has no relationships part, so its absence is no error and
    // simply gives an empty map.
    const std::optional<QByteArray> own = readPart(archive, relationshipsOf(name).c_str(), why);
    const Relationships targets = own ? relationshipTargets(*own) : Relationships{};
    std::vector<Block> blocks;
    // Ids are looked up in the band's own relationships, because the same id can mean another
    // picture in the body.
    if (!reader.readBlocks(*part, media(targets, folderOf(name)), blocks, why)) return std::nullopt;
    return blocks;
}

} // namespace

ReadResult readDocx(std::span<const uint8_t> bytes)
{
    ReadResult failed;
    zip_error_t error;
    zip_error_init(&error);
    // The last 0 tells libzip not to free the data. Nor does it copy it, so `bytes` must stay
    // valid until the archive is closed at the end of this function.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr) {
        failed.error = zipError(error);
        return failed;
    }
    Archive archive(zip_open_from_source(source, ZIP_RDONLY, &error));
    if (!archive) {
        // Opening takes over the source only when it succeeds; after a failure it still has to be
        // freed here.
        zip_source_free(source);
        zip_error_fini(&error);
        failed.error = "The file is not a Word document (no zip package)";
        return failed;
    }
    zip_error_fini(&error);
    const std::optional<QByteArray> part = readPart(archive.get(), kMainPart, failed.error);
    if (!part) return failed;
    std::string ignored;
    // Optional: without it the text is still read, with the usual part names for numbering and
    // styles and without pictures or bands.
    const std::optional<QByteArray> relationships = readPart(archive.get(), kMainRelationships, ignored);
    const Relationships targets = relationships ? relationshipTargets(*relationships) : Relationships{};
    // Lists: the numbering part and the styles that number paragraphs (each part within kMostPartBytes).
    Numbering numbering;
    if (const auto lists = readPart(archive.get(), partOfType(targets, u"numbering", kNumberingPart).c_str(), ignored))
        readNumbering(*lists, numbering);
    if (const auto styles = readPart(archive.get(), partOfType(targets, u"styles", "word/styles.xml").c_str(), ignored))
        readNumberedStyles(*styles, numbering);
    // The pictures of every part together within kMostPartBytes.
    size_t mediaBytes = 0;
    const auto mediaOf = [&](const Relationships& partTargets, const std::string& folder) -> MediaLookup {
        // Each lookup copies its targets and folder, because the reader keeps the lookup after
        // readBand's own map is gone. The archive and the byte count are shared by reference.
        return [&, partTargets, folder](const QString& id) -> std::optional<QByteArray> {
            const auto found = partTargets.find(id);
            if (found == partTargets.end()) return std::nullopt;
            std::string why;
            std::optional<QByteArray> picture = readPart(archive.get(), found->second.part(folder).c_str(), why);
            // The sum never goes down, so the picture that passes the limit and every later one
            // are left out while the text is still read. A picture shown twice counts twice.
            if (!picture || (mediaBytes += static_cast<size_t>(picture->size())) > kMostPartBytes) return std::nullopt;
            return picture;
        };
    };
    DocxReader reader(numbering);
    // A second result, separate from `failed`, so that a failure hands on the error without a
    // half-read document.
    ReadResult read;
    if (!reader.readBlocks(*part, mediaOf(targets, "word/"), read.document.blocks, failed.error)) return failed;
    const Section& section = reader.section();
    read.document.page = section.page;
    read.document.firstPageBands = section.firstPageBands;
    // Possible only now, because the body's section names the relationship ids of the bands. An id
    // without a relationship is passed over.
    for (const auto& [kind, id] : section.bands) {
        const auto target = targets.find(id);
        if (target == targets.end()) continue;
        if (std::optional<std::vector<Block>> blocks = readBand(archive.get(), target->second, reader, mediaOf))
            read.document.bands.push_back(Band{kind, std::move(*blocks)});
    }
    // Taken last, since a header or footer may have added lists of its own.
    read.document.lists = reader.takeLists();
    read.ok = true;
    return read;
}

std::optional<std::vector<uint8_t>> writeDocx(const Document& document, std::string* error)
{
    const auto failed = [&](std::string why) -> std::optional<std::vector<uint8_t>> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    zip_error_t zerror;
    zip_error_init(&zerror);
    // Starts as an empty buffer in memory, into which libzip writes the package.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &zerror);
    if (buffer == nullptr) return failed(zipError(zerror));
    // Closing the archive gives up its own reference to the buffer. This extra one keeps the
    // buffer alive, so that the packed bytes can be read from it afterwards.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &zerror);
    if (archive == nullptr) {
        zip_source_free(buffer);
        return failed(zipError(zerror));
    }
    zip_error_fini(&zerror);
    Media media;
    media.lists = document.lists.size();
    // A letter page 12240 wide with margins of 1440 leaves 9360. The least is 1440, so that wide
    // margins cannot give table columns a width of zero or less.
    if (document.page) media.textWidth = std::max(1440, document.page->width - document.page->left - document.page->right);
    const bool numbering = media.lists > 0;
    // The entries of a braced list are evaluated from first to last. documentPart must therefore
    // stand before partRelationships, which lists the pictures it has put into media.inPart.
    std::vector<std::pair<std::string, QByteArray>> parts{
        {"[Content_Types].xml", contentTypes(numbering, document.bands)},
        {"_rels/.rels", QByteArray(kPackageRelationships)},
        {kMainPart, documentPart(document, media)},
        {kMainRelationships, partRelationships(media, numbering, document.bands)},
    };
    for (const Band& band : document.bands) {
        // Drops the pictures of the part before, so the band's relationships list only its own.
        // `items` stays, and the picture numbers run on.
        media.inPart.clear();
        const std::string name = rw::joined({"word/", bandPart(band.kind).name});
        parts.emplace_back(name, bandPartText(band, media));
        if (!media.inPart.empty()) parts.emplace_back(relationshipsOf(name), partRelationships(media, false, {}));
    }
    if (numbering) parts.emplace_back(kNumberingPart, numberingPart(document.lists));
    // Comes after the body and all bands, when every picture has been collected.
    for (const Media::Item& item : media.items) parts.emplace_back("word/" + item.target.toStdString(), item.bytes);
    for (const auto& [name, data] : parts) {
        // libzip reads the data when the archive closes; `parts` outlives that.
        zip_source_t* part = zip_source_buffer(archive, data.constData(), static_cast<zip_uint64_t>(data.size()), 0);
        if (part == nullptr || zip_file_add(archive, name.c_str(), part, ZIP_FL_ENC_UTF_8) < 0) {
            // zip_file_add takes over the source only when it succeeds, so a source it did not
            // take is freed here.
            if (part) zip_source_free(part);
            // Copied before the archive is discarded, because the text belongs to the archive.
            std::string why = zip_strerror(archive);
            zip_discard(archive);
            zip_source_free(buffer);
            return failed(why);
        }
    }
    // The packing happens here. After a failure the archive is still open and has to be discarded.
    if (zip_close(archive) != 0) {
        std::string why = zip_strerror(archive);
        zip_discard(archive);
        zip_source_free(buffer);
        return failed(why);
    }
    std::vector<uint8_t> bytes;
    zip_stat_t stat;
    // The size is known only once the archive has been closed into the buffer.
    if (zip_source_stat(buffer, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) && zip_source_open(buffer) == 0) {
        bytes.resize(stat.size);
        const zip_int64_t got = zip_source_read(buffer, bytes.data(), stat.size);
        zip_source_close(buffer);
        // A short read empties the result, which the test below reports as a failure; a finished
        // package is never empty.
        if (got < 0 || static_cast<zip_uint64_t>(got) != stat.size) bytes.clear();
    }
    zip_source_free(buffer);
    if (bytes.empty()) return failed("The Word document could not be packed");
    return bytes;
}

} // namespace relaywright::richtext
