/*
 * Reads rich text into the file model and writes the model back out. The reader goes through the
 * bytes once with a stack of states, one for each open group: a group starts as a copy of the one
 * around it, its first word may send its contents to another destination, and its closing brace
 * restores the outer state. Text gathers in one open paragraph, which moves into a cell or a block
 * when its end comes. The writer collects fonts and colours first, since the text names them by
 * index. Both sides must agree on list codes and indents.
 */
#include "app/documents/rtf_format.h"

#include "shared/code_page.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

namespace relaywright::richtext {
namespace {

// Where the text and words of the current group go. A nested group inherits the value, so a
// destination lasts until the brace that closes the group which set it.
enum class Destination : uint8_t {
    Body, FontTable, ColourTable, Picture, Skip,
    // The list table: a list's group, one of its levels, a level's mark text.
    ListTable, ListDefinition, ListLevel, LevelText,
    ListOverrides, ListOverride,
    OldList, OldListText, // a paragraph's numbering without a list table ({\*\pn}) and its texts
    MarkText,             // an item's mark as text, for readers without lists (\pntext, \listtext)
};

// Groups whose text is collected apart from the body; in them only text words count.
bool collectsText(Destination d)
{
    return d == Destination::LevelText || d == Destination::OldListText || d == Destination::MarkText;
}

// A list of the list table as the reader knows it: its levels and where each level's text starts.
struct ListDefinition {
    List list;
    std::array<int32_t, kListLevels> leftTwips{};
    // Counts on to one past kListLevels and stops there, which marks levels the model has no room
    // for; their words are then ignored.
    int32_t levels = 0; // levels read so far
};

// What a group's braces bound. An opening brace copies the whole struct and a closing one drops
// the copy, so bold set inside a group ends with it. Whatever must outlast a group, such as the
// open paragraph or the text collected for a mark, is a member of the reader instead.
struct State {
    Destination destination = Destination::Body;
    CharFormat format;
    int32_t fontIndex = -1, colourIndex = 0;
    int32_t skipAfterUnicode = 1;
    // Paragraph properties.
    Align align = Align::Left;
    int32_t leftIndent = 0, firstIndent = 0;
    bool inTable = false;
    int32_t listOverride = 0, listLevel = 0; // \ls, \ilvl
    bool inBand = false;                     // within a header or footer
    // Numbering without a list table ({\*\pn}): set, its level and style.
    bool oldNumbered = false;
    int32_t oldLevel = 0;
    ListStyle oldStyle = ListStyle::Decimal;
    // A picture group's properties.
    std::string pictureType;
    int32_t pictureWidth = 0, pictureHeight = 0;
};

// Parameters are held to 16777216 either way, so the sums made with them, such as an indent less
// 720 times its level, stay inside 32 bits.
constexpr int32_t kMostParameter = 1 << 24;

using rw::codepage::appendUtf8;

// -1 marks a byte that is no hex digit; text() keeps such bytes out of pictureHex_, so
// finishPicture need not test again.
int hexValue(uint8_t c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isLetter(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The bytes that end a stretch of plain text: a group's braces, a control's
// backslash and the line breaks the reader passes over.
constexpr std::array<bool, 256> kEndsPlainText = [] {
    std::array<bool, 256> ends{};
    for (const uint8_t c : {'{', '}', '\\', '\r', '\n'}) ends[c] = true;
    return ends;
}();

// A mark's text without control characters (a number's place, tabs), which no mark shows.
std::string shownText(std::string_view text)
{
    std::string out;
    for (const char c : text)
        if (static_cast<uint8_t>(c) >= 0x20) out += c;
    return out;
}

class RtfReader {
public:
    explicit RtfReader(std::span<const uint8_t> bytes) : in_(bytes) {}

    // Takes one brace, control or stretch of text at a time until the document's group closes;
    // what follows it is not looked at. The bottom entry of the stack belongs to no group, so a
    // size of 1 after a closing brace means that the document is finished, and a larger size at
    // the end of the input means that groups are still open.
    ReadResult read()
    {
        ReadResult result;
        if (!looksLikeRtf(in_)) return fail("The file is not a rich text file");
        stack_.push_back(State{});
        while (pos_ < in_.size()) {
            const uint8_t c = in_[pos_++];
            if (c == '{') {
                if (stack_.size() >= kMostNesting) return fail("The rich text is nested too deeply");
                stack_.push_back(stack_.back());
                groupStart_ = true;
                continue;
            }
            // The flag lives for one token: a control word is a group's first word only when it
            // comes straight after the opening brace.
            const bool wasGroupStart = std::exchange(groupStart_, false);
            if (c == '}') {
                if (!closeGroup()) return fail("The rich text has more closing than opening braces");
                if (stack_.size() == 1) break; // the document's group ended
                continue;
            }
            if (c == '\\') {
                if (!controlWord(wasGroupStart)) return fail(error_);
                continue;
            }
            if (c == '\r' || c == '\n') continue;
            plainText(pos_ - 1);
            if (blockLimitReached()) return fail("The rich text holds too many paragraphs");
        }
        if (stack_.size() != 1) return fail("The rich text file is incomplete");
        // A last paragraph without its own end, and a table with nothing behind it, are still open
        // here and would be lost otherwise.
        endParagraphIfAny();
        closeTable();
        document_.page = page_;
        document_.firstPageBands = firstPageBands_;
        result.ok = true;
        result.document = std::move(document_);
        return result;
    }

private:
    ReadResult fail(std::string why)
    {
        ReadResult result;
        result.error = std::move(why);
        return result;
    }

    State& state() { return stack_.back(); }

    // The stretch of plain text from `start` to the next brace, backslash or
    // line break, taken at once: a byte at a time cost most of a read.
    void plainText(size_t start)
    {
        while (pos_ < in_.size() && !kEndsPlainText[in_[pos_]]) ++pos_;
        std::string_view bytes(reinterpret_cast<const char*>(in_.data()) + start, pos_ - start);
        switch (state().destination) {
        case Destination::Skip: return;
        case Destination::Body: {
            const size_t skipped = std::min(static_cast<size_t>(skipCount_), bytes.size());
            skipCount_ -= static_cast<int32_t>(skipped);
            bytes.remove_prefix(skipped);
            if (!bytes.empty()) appendText(bytes);
            return;
        }
        default: // each byte counts on its own (a table's separators, a picture's digits, a text's limit)
            for (const char c : bytes) text(std::string_view(&c, 1), static_cast<uint8_t>(c));
        }
    }
    bool blockLimitReached() const { return document_.blocks.size() > kMostBlocks || cells_ > kMostBlocks; }

    // Pops first and then compares the closed state with the one now on top, so that work done at
    // the end of a destination runs once, when its outermost group closes, and not for groups
    // nested inside it. The bottom entry is not popped; a brace that would do so is an error.
    bool closeGroup()
    {
        if (stack_.size() <= 1) return false;
        const State closing = stack_.back();
        stack_.pop_back();
        if (closing.destination == Destination::Picture && state().destination != Destination::Picture)
            finishPicture(closing);
        if (closing.destination == Destination::FontTable && state().destination != Destination::FontTable)
            pendingFontName_.clear();
        if (closing.destination != state().destination) closeListGroup(closing);
        if (closing.inBand && !state().inBand) endBand();
        return true;
    }

    // Leaves the position untouched and gives nothing when no digits follow, even after a minus
    // sign. The limit is applied after each digit, so a long run of digits cannot overflow the
    // 64-bit value.
    std::optional<int32_t> readParameter()
    {
        bool negative = false;
        if (pos_ < in_.size() && in_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        if (pos_ >= in_.size() || in_[pos_] < '0' || in_[pos_] > '9') {
            if (negative) --pos_;
            return std::nullopt;
        }
        int64_t value = 0;
        while (pos_ < in_.size() && in_[pos_] >= '0' && in_[pos_] <= '9') {
            value = std::min<int64_t>(value * 10 + (in_[pos_] - '0'), kMostParameter);
            ++pos_;
        }
        return static_cast<int32_t>(negative ? -value : value);
    }

    bool controlWord(bool atGroupStart)
    {
        if (pos_ >= in_.size()) {
            error_ = "The rich text file is incomplete";
            return false;
        }
        const uint8_t c = in_[pos_];
        if (!isLetter(c)) {
            ++pos_;
            return controlSymbol(c, atGroupStart);
        }
        const size_t start = pos_;
        while (pos_ < in_.size() && isLetter(in_[pos_]) && pos_ - start < 32) ++pos_;
        const std::string_view word(reinterpret_cast<const char*>(in_.data()) + start, pos_ - start);
        const std::optional<int32_t> parameter = readParameter();
        // One space after a control word belongs to the word; a second one is text.
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
        return apply(word, parameter, atGroupStart);
    }

    bool controlSymbol(uint8_t c, bool atGroupStart)
    {
        switch (c) {
        case '\'': {
            if (pos_ + 2 > in_.size() || hexValue(in_[pos_]) < 0 || hexValue(in_[pos_ + 1]) < 0) {
                error_ = "The rich text holds a broken character escape";
                return false;
            }
            // An escaped byte is turned to UTF-8 through the document's code page: \'e9 is 14 × 16
            // + 9 = 233, which in code page 1252 is é. It goes on with a raw value of 0, so that
            // an escaped semicolon does not end a font's name.
            const char byte = static_cast<char>(hexValue(in_[pos_]) * 16 + hexValue(in_[pos_ + 1]));
            pos_ += 2;
            if (skipCount_ > 0) {
                --skipCount_;
                return true;
            }
            text(codePage_->toUtf8(std::string_view(&byte, 1)), 0);
            return true;
        }
        case '*':
            // The star is remembered for the next word, which apply then takes as a group's first
            // word although the star came before it.
            if (atGroupStart) starredGroup_ = true;
            return true;
        case '~': text("\u00A0", 0); return true;
        case '_': text("\u2011", 0); return true;
        case '-': return true;
        case '\\':
        case '{':
        case '}': text(std::string(1, static_cast<char>(c)), 0); return true;
        case '\r':
        case '\n': endParagraph(); return true;
        default: return true;
        }
    }

    // Tries the word as the start of a destination first and then hands it to the destination in
    // force, so words with the same name can mean different things: \li inside a list level is the
    // level's indent, in the body the paragraph's. False is returned just for a broken binary
    // block, with the reason in error_.
    bool apply(std::string_view word, std::optional<int32_t> parameter, bool atGroupStart)
    {
        const bool starred = std::exchange(starredGroup_, false);
        State& s = state();
        // A word without a number counts as 1, which is what makes \b mean on and \b0 off; \li and
        // \fi fall back to 0 instead.
        const int32_t value = parameter.value_or(1);
        if ((atGroupStart || starred) && startsDestination(word, starred)) return true;
        // Binary data must be stepped over even in a skipped group, because its bytes may look
        // like braces and upset the nesting.
        if (s.destination == Destination::Skip) return word != "bin" || skipBinary(value);
        if (s.destination == Destination::FontTable) {
            if (word == "f") pendingFont_ = value;
            return true;
        }
        if (s.destination == Destination::ColourTable) {
            if (word == "red") colour_ = (colour_ & 0x00FFFF) | ((value & 0xFF) << 16);
            else if (word == "green") colour_ = (colour_ & 0xFF00FF) | ((value & 0xFF) << 8);
            else if (word == "blue") colour_ = (colour_ & 0xFFFF00) | (value & 0xFF);
            return true;
        }
        if (s.destination == Destination::Picture) return pictureWord(word, value);
        if (collectsText(s.destination)) return textWord(word, value);
        if (s.destination != Destination::Body) return listWord(word, parameter, value);

        // Character words change the state of the current group and so end with it, while \par,
        // \cell and \row act on the open paragraph at once. Sizes come in half points, so \fs21 is
        // 10.5 points; the clamp keeps them between 1 and 1600.
        if (word == "par") endParagraph();
        else if (word == "line") text("\n", 0);
        else if (word == "tab") text("\t", 0);
        else if (word == "page" || word == "pagebb") pageBreak_ = true;
        else if (word == "u") unicode(value);
        else if (word == "uc") s.skipAfterUnicode = std::clamp(value, 0, 8);
        else if (word == "ansicpg") useCodePage(value);
        else if (word == "b") s.format.bold = value != 0;
        else if (word == "i") s.format.italic = value != 0;
        else if (word == "ul") s.format.underline = value != 0;
        else if (word == "ulnone") s.format.underline = false;
        else if (word == "strike") s.format.strike = value != 0;
        else if (word == "fs") s.format.points = std::clamp(value, 2, 3200) / 2.0;
        else if (word == "f") setFont(value);
        else if (word == "cf") setColour(value);
        else if (word == "plain") plain();
        else if (word == "pard") paragraphDefaults();
        else if (word == "ql") s.align = Align::Left;
        else if (word == "qc") s.align = Align::Center;
        else if (word == "qr") s.align = Align::Right;
        else if (word == "qj") s.align = Align::Justify;
        else if (word == "li") s.leftIndent = parameter.value_or(0);
        else if (word == "fi") s.firstIndent = parameter.value_or(0);
        else if (word == "intbl") s.inTable = true;
        else if (word == "ls") s.listOverride = value;
        else if (word == "ilvl") s.listLevel = std::clamp(value, 0, kListLevels - 1);
        else if (word == "cell") endCell();
        else if (word == "row") endRow();
        else if (word == "bin") return skipBinary(value);
        else pageWord(word, value);
        return true;
    }

    // A word of the document's page or of its first section: its paper,
    // margins, orientation, the bands' distances and whether the first page
    // has bands of its own (a later section's are passed over).
    void pageWord(std::string_view word, int32_t value)
    {
        if (word == "sect") firstSectionRead_ = true;
        if (firstSectionRead_) return;
        // Lengths are brought into range and not refused: a \headery of 7200 becomes 5760 and a
        // negative margin 0. Document and section words write the same field, so the later of the
        // two stands.
        const auto set = [&](int32_t& field, int32_t most) { field = std::clamp(value, 0, most); };
        if (word == "paperw" || word == "pgwsxn") set(page().width, kMostPageTwips);
        else if (word == "paperh" || word == "pghsxn") set(page().height, kMostPageTwips);
        else if (word == "margl" || word == "marglsxn") set(page().left, kMostPageTwips);
        else if (word == "margr" || word == "margrsxn") set(page().right, kMostPageTwips);
        else if (word == "margt" || word == "margtsxn") set(page().top, kMostPageTwips);
        else if (word == "margb" || word == "margbsxn") set(page().bottom, kMostPageTwips);
        else if (word == "headery") set(page().headerDistance, kMostBandDistance);
        else if (word == "footery") set(page().footerDistance, kMostBandDistance);
        else if (word == "landscape" || word == "lndscpsxn") page().landscape = value != 0;
        else if (word == "titlepg") firstPageBands_ = value != 0;
    }

    // The setup comes into being with the first page word and starts from the model's defaults, so
    // a file that gives just its paper width still gets a height and margins; a file without page
    // words keeps no page at all.
    PageSetup& page()
    {
        if (!page_) page_.emplace();
        return *page_;
    }

    // A group's first word may open a destination; answers whether it did.
    bool startsDestination(std::string_view word, bool starred)
    {
        State& s = state();
        if (s.destination == Destination::Skip) return false; // all within stays skipped
        // List words come before the test for a star, since \listtable, \listoverridetable and \pn
        // are written with one and would be skipped as unknown starred groups.
        if (startsListDestination(word)) return true;
        if (word == "fonttbl") s.destination = Destination::FontTable;
        else if (word == "colortbl") {
            s.destination = Destination::ColourTable;
            colour_ = 0;
        } else if (word == "pict") {
            s.destination = Destination::Picture;
            s.pictureType.clear();
            s.pictureWidth = s.pictureHeight = 0;
            pictureHex_.clear();
        } else if (word == "shppict" || word == "fldrslt") {
            // Leaves the destination as it is, so the picture inside \shppict is read. Its twin
            // \nonshppict is on the skipped list, which keeps the same picture from being taken
            // twice.
            return true; // the groups hold body text (or a picture) as it shows
        } else if (const std::optional<BandKind> band = bandOfWord(word); band && !s.inBand && !starred) {
            // One saved body flow is all there is, so a band word inside a band does not come here
            // but is skipped below.
            s.inBand = true;
            beginBand(*band);
        } else if (starred || band || isSkippedDestination(word)) {
            s.destination = Destination::Skip;
        } else {
            return false;
        }
        return true;
    }

    // Starts a group of the list table, its override table or a paragraph's
    // own numbering; answers whether `word` did.
    bool startsListDestination(std::string_view word)
    {
        State& s = state();
        const auto enter = [&](Destination d) {
            s.destination = d;
            return true;
        };
        // Each case accepts only the words that belong at that depth: \list inside the list table,
        // \listlevel inside a list, \leveltext inside a level. Elsewhere this function passes them
        // by.
        switch (s.destination) {
        case Destination::ListTable:
            if (word != "list") return false;
            pendingList_ = ListDefinition{};
            pendingListId_ = 0;
            // Levels whose definition gives no \li take the indent the writer would use, 720 twips
            // for the first and 1440 for the second.
            for (int32_t level = 0; level < kListLevels; ++level)
                pendingList_.leftTwips[static_cast<size_t>(level)] = kListIndentTwips * (level + 1);
            return enter(Destination::ListDefinition);
        case Destination::ListDefinition:
            if (word == "listname") return enter(Destination::Skip);
            if (word != "listlevel") return false;
            pendingList_.levels = std::min(pendingList_.levels + 1, kListLevels + 1);
            levelText_.clear();
            return enter(Destination::ListLevel);
        case Destination::ListLevel:
            if (word == "levelnumbers") return enter(Destination::Skip);
            return word == "leveltext" && enter(Destination::LevelText);
        case Destination::ListOverrides:
            if (word != "listoverride") return false;
            pendingOverride_ = {0, 0};
            return enter(Destination::ListOverride);
        case Destination::ListOverride: return word == "lfolevel" && enter(Destination::Skip);
        case Destination::OldList:
            if (word != "pntxta" && word != "pntxtb") return false;
            oldTextAfter_ = word == "pntxta";
            (oldTextAfter_ ? pnAfter_ : pnBefore_).clear();
            return enter(Destination::OldListText);
        default: break;
        }
        if (s.destination != Destination::Body) return false; // lists start from the body only
        if (word == "listtable") return enter(Destination::ListTable);
        if (word == "listoverridetable") return enter(Destination::ListOverrides);
        if (word == "pntext" || word == "listtext") {
            markText_.clear();
            return enter(Destination::MarkText);
        }
        if (word != "pn") return false;
        // The level and style sit in the state and the texts in the reader, since the texts are
        // filled by nested groups. All of them stay in force for the following paragraphs until
        // \pard or the end of the surrounding group stops the numbering, or another \pn sets them
        // anew.
        s.oldLevel = 0;
        s.oldStyle = ListStyle::Decimal;
        pnBefore_.clear();
        pnAfter_.clear();
        return enter(Destination::OldList);
    }

    // A word inside the list table, the override table or a {\*\pn} group.
    bool listWord(std::string_view word, std::optional<int32_t> parameter, int32_t value)
    {
        State& s = state();
        if (word == "bin") return skipBinary(value);
        switch (s.destination) {
        case Destination::ListDefinition:
            if (word == "listid") pendingListId_ = value;
            break;
        case Destination::ListLevel:
            if (pendingList_.levels < 1 || pendingList_.levels > kListLevels) break;
            if (word == "levelnfc" || word == "levelnfcn")
                pendingList_.list.levels[static_cast<size_t>(pendingList_.levels - 1)].style = styleOfNumberCode(value);
            else if (word == "li")
                pendingList_.leftTwips[static_cast<size_t>(pendingList_.levels - 1)] = parameter.value_or(0);
            break;
        case Destination::ListOverride:
            if (word == "listid") pendingOverride_.first = value;
            else if (word == "ls") pendingOverride_.second = value;
            break;
        case Destination::OldList:
            // A bullet's kind is settled later from its text; disc here just says that it is no
            // number. \pnlvl counts levels from 1 and the model from 0.
            if (word == "pnlvlblt") {
                s.oldLevel = 0;
                s.oldStyle = ListStyle::Disc;
            } else if (word == "pnlvlbody") s.oldLevel = 0;
            else if (word == "pnlvl") s.oldLevel = std::clamp(value - 1, 0, kListLevels - 1);
            else if (word == "pndec") s.oldStyle = ListStyle::Decimal;
            else if (word == "pnucltr") s.oldStyle = ListStyle::UpperAlpha;
            else if (word == "pnlcltr") s.oldStyle = ListStyle::LowerAlpha;
            else if (word == "pnucrm") s.oldStyle = ListStyle::UpperRoman;
            else if (word == "pnlcrm") s.oldStyle = ListStyle::LowerRoman;
            break;
        default: break;
        }
        return true;
    }

    // A word inside a group whose text is collected: only text counts.
    bool textWord(std::string_view word, int32_t value)
    {
        if (word == "u") unicode(value);
        else if (word == "uc") state().skipAfterUnicode = std::clamp(value, 0, 8);
        else if (word == "tab") text("\t", 0);
        else if (word == "bin") return skipBinary(value);
        return true;
    }

    // The writer's kNumberCode is this table the other way round, so the two must change together.
    // The three bullets share code 23 and are told apart by the level's text in finishLevel.
    static ListStyle styleOfNumberCode(int32_t code)
    {
        switch (code) {
        case 1: return ListStyle::UpperRoman;
        case 2: return ListStyle::LowerRoman;
        case 3: return ListStyle::UpperAlpha;
        case 4: return ListStyle::LowerAlpha;
        case 23: return ListStyle::Disc; // a bullet: which one its text shows
        default: return ListStyle::Decimal;
        }
    }

    // What ends when a group of the list tables or of a paragraph's numbering closes.
    void closeListGroup(const State& closing)
    {
        switch (closing.destination) {
        case Destination::ListDefinition:
            // Lists are kept by id and looked up when a paragraph is taken, so the order of
            // definitions and overrides does not matter. A repeated id replaces the earlier list;
            // once 4096 are held, further ones are dropped.
            if (definitions_.size() < kMostLists) definitions_[pendingListId_] = pendingList_;
            break;
        case Destination::ListLevel: finishLevel(); break;
        case Destination::ListOverride:
            if (overrides_.size() < kMostLists) overrides_[pendingOverride_.second] = pendingOverride_.first;
            break;
        case Destination::OldList:
            // The group is already popped, so this writes its level and style into the state
            // around it, where the paragraph's text follows.
            state().oldNumbered = true;
            state().oldLevel = closing.oldLevel;
            state().oldStyle = closing.oldStyle;
            break;
        default: break;
        }
    }

    // A level's mark text ("\'02\'00.;": its length, then the text with the
    // number's place marked by a level's index) gives a bullet's kind or the
    // text around the number.
    void finishLevel()
    {
        if (pendingList_.levels < 1 || pendingList_.levels > kListLevels) return;
        ListLevel& level = pendingList_.list.levels[static_cast<size_t>(pendingList_.levels - 1)];
        std::string_view text = levelText_;
        // The length byte goes first, because a small one would pass for a number's place. With
        // \'03(\'00); the text left is a bracket, the place and a bracket, giving the prefix "("
        // and the suffix ")".
        if (!text.empty() && static_cast<uint8_t>(text.front()) < 0x20) text.remove_prefix(1);
        if (!text.empty() && text.back() == ';') text.remove_suffix(1);
        if (isBullet(level.style)) {
            level.style = bulletStyleOf(text);
            return;
        }
        const auto isPlace = [](char c) { return static_cast<uint8_t>(c) < kListLevels; };
        // With several places, as in a mark like 1.2., the prefix ends at the first and the suffix
        // starts behind the last; what lies between is dropped, since the model shows one number a
        // level.
        const auto first = std::find_if(text.begin(), text.end(), isPlace);
        if (first == text.end()) return; // no number shown: keep the plain "1."
        const auto last = std::find_if(text.rbegin(), text.rend(), isPlace).base();
        level.prefix = shownText(std::string_view(text.begin(), first));
        level.suffix = shownText(std::string_view(last, text.end()));
    }

    // The band a group's first word starts: the bands of every page (and of
    // the right-hand ones), of the first page; those of left-hand pages are skipped.
    static std::optional<BandKind> bandOfWord(std::string_view word)
    {
        if (word == "header" || word == "headerr") return BandKind::Header;
        if (word == "headerf") return BandKind::FirstHeader;
        if (word == "footer" || word == "footerr") return BandKind::Footer;
        if (word == "footerf") return BandKind::FirstFooter;
        return std::nullopt;
    }

    // A band's text is read as the body's is: the body's flow waits meanwhile.
    void beginBand(BandKind kind)
    {
        bandKind_ = kind;
        // The exchanged values are fresh for the band, while the moved vectors are cleared below
        // because a moved-from vector's contents are not specified. The state's formats are not
        // reset: a band starts with those in force where its group opens.
        bodyFlow_ = Flow{std::move(document_.blocks), std::exchange(paragraph_, Paragraph{}),
                         std::exchange(hasParagraph_, false), std::exchange(pageBreak_, false),
                         std::move(cell_), std::move(row_), std::exchange(table_, Table{})};
        document_.blocks.clear();
        cell_.clear();
        row_.clear();
    }

    void endBand()
    {
        // Closes the band's own paragraph and table before the blocks are moved out, and gives the
        // body back its flow afterwards. A paragraph that the band interrupted goes on where it
        // stopped.
        endParagraphIfAny();
        closeTable();
        Band band{bandKind_, std::move(document_.blocks)};
        document_.blocks = std::move(bodyFlow_.blocks);
        paragraph_ = std::move(bodyFlow_.paragraph);
        hasParagraph_ = bodyFlow_.hasParagraph;
        pageBreak_ = bodyFlow_.pageBreak;
        cell_ = std::move(bodyFlow_.cell);
        row_ = std::move(bodyFlow_.row);
        table_ = std::move(bodyFlow_.table);
        auto& bands = document_.bands;
        // Finds the place that keeps the bands in the order of BandKind; a band of a kind already
        // there takes the place of the earlier one.
        const auto at = std::find_if(bands.begin(), bands.end(), [&](const Band& b) { return b.kind >= band.kind; });
        if (at != bands.end() && at->kind == band.kind) *at = std::move(band);
        else bands.insert(at, std::move(band));
    }

    static bool isSkippedDestination(std::string_view word)
    {
        static constexpr std::string_view kSkipped[] = {
            "stylesheet", "info",     "headerl",  "footerl", "footnote", "fldinst",  "object",    "nonshppict",
            "revtbl",     "author",   "operator", "title",   "subject",  "comment",  "doccomm",   "keywords",
            "xe",         "tc",       "bkmkstart", "bkmkend", "annotation", "atnid", "private"};
        return std::any_of(std::begin(kSkipped), std::end(kSkipped), [&](std::string_view s) { return word == s; });
    }

    bool skipBinary(int32_t count)
    {
        // The count is checked against what is left before the position moves, so the position
        // stays within the input.
        if (count < 0 || static_cast<size_t>(count) > in_.size() - pos_) {
            error_ = "The rich text holds a cut-off binary block";
            return false;
        }
        pos_ += static_cast<size_t>(count);
        return true;
    }

    bool pictureWord(std::string_view word, int32_t value)
    {
        State& s = state();
        if (word == "pngblip") s.pictureType = "png";
        else if (word == "jpegblip") s.pictureType = "jpeg";
        else if (word == "picwgoal") s.pictureWidth = std::max(0, value);
        else if (word == "pichgoal") s.pictureHeight = std::max(0, value);
        else if (word == "bin") {
            if (!skipBinary(value)) return false;
            pictureHex_.clear();
            s.pictureType.clear(); // binary pictures are not taken
        }
        return true;
    }

    void finishPicture(const State& closing)
    {
        if (closing.pictureType.empty() || pictureHex_.size() < 2) return;
        Run run;
        run.pictureType = closing.pictureType;
        run.widthTwips = closing.pictureWidth;
        run.heightTwips = closing.pictureHeight;
        run.picture.reserve(pictureHex_.size() / 2);
        // Two digits make a byte, so "89" is 137; an odd digit left at the end is ignored.
        for (size_t i = 0; i + 1 < pictureHex_.size(); i += 2)
            run.picture.push_back(static_cast<uint8_t>(hexValue(pictureHex_[i]) * 16 + hexValue(pictureHex_[i + 1])));
        pictureHex_.clear();
        // The picture joins the open paragraph as a run of its own; hasParagraph_ stays as it is,
        // which is why endParagraphIfAny looks at the runs too.
        paragraph_.runs.push_back(std::move(run));
    }

    // The code page the document's "\'" escapes are in (its "\ansicpg"), when it is one of ours.
    void useCodePage(int32_t number)
    {
        if (const rw::codepage::CodePage* page = rw::codepage::CodePage::get(number)) codePage_ = page;
    }

    void unicode(int32_t value)
    {
        const int32_t unit = value < 0 ? value + 65536 : value;
        // Set before the returns below, so the fallback characters are skipped even when the value
        // itself yields no text.
        skipCount_ = state().skipAfterUnicode;
        if (unit <= 0 || unit > 0xFFFF) return;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            highSurrogate_ = static_cast<char32_t>(unit);
            return;
        }
        std::string out;
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (highSurrogate_ == 0) return;
            appendUtf8(out, 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (static_cast<char32_t>(unit) - 0xDC00));
        } else {
            appendUtf8(out, static_cast<char32_t>(unit));
        }
        highSurrogate_ = 0;
        // text() would count this character itself as fallback, so the count is set aside while it
        // goes in.
        const int32_t skip = std::exchange(skipCount_, 0); // the fallback after this character
        text(out, 0);
        skipCount_ = skip;
    }

    // Text in the current destination; `raw` is the byte when it came as one.
    void text(std::string_view utf8, uint8_t raw)
    {
        State& s = state();
        // The raw byte tells separators and digits from escaped characters: text that came as an
        // escape has 0 here and can end neither a font name nor a colour.
        switch (s.destination) {
        case Destination::Skip: return;
        case Destination::FontTable:
            if (raw == ';') {
                if (pendingFont_ >= 0) fonts_[pendingFont_] = pendingFontName_;
                pendingFontName_.clear();
            } else if (pendingFontName_.size() < 128) {
                pendingFontName_ += utf8;
            }
            return;
        case Destination::ColourTable:
            if (raw == ';' && colours_.size() < 4096) {
                // The first entry stands for the default colour and is stored as -1, so \cf0
                // clears a colour; \cf1 names the second entry.
                colours_.push_back(colourSeen_ ? colour_ : -1);
                colour_ = 0;
                colourSeen_ = true;
            }
            return;
        case Destination::Picture:
            if (raw != 0 && hexValue(raw) >= 0) pictureHex_ += static_cast<char>(raw);
            return;
        case Destination::Body:
        case Destination::LevelText:
        case Destination::OldListText:
        case Destination::MarkText:
            if (skipCount_ > 0) {
                --skipCount_;
                return;
            }
            if (s.destination == Destination::Body) appendText(utf8);
            else appendLimited(s.destination == Destination::LevelText ? levelText_
                               : s.destination == Destination::MarkText ? markText_
                               : oldTextAfter_                           ? pnAfter_
                                                                         : pnBefore_,
                               utf8);
            return;
        case Destination::ListTable:
        case Destination::ListDefinition:
        case Destination::ListLevel:
        case Destination::ListOverrides:
        case Destination::ListOverride:
        case Destination::OldList: return;
        }
    }

    static void appendLimited(std::string& to, std::string_view utf8)
    {
        // The size is tested before adding, so the last piece goes in whole even if it passes the
        // 256 bytes.
        if (to.size() < kMostListText * 4) to += utf8;
    }

    void appendText(std::string_view utf8)
    {
        const CharFormat& format = state().format;
        // Text goes on in the last run while the format is the same, so control words that change
        // nothing do not split it. After a picture a new run is needed, as a run holds either text
        // or a picture.
        if (!paragraph_.runs.empty() && paragraph_.runs.back().picture.empty() &&
            paragraph_.runs.back().format == format)
            paragraph_.runs.back().text += utf8;
        else
            paragraph_.runs.push_back(Run{std::string(utf8), format, {}, {}, 0, 0});
        hasParagraph_ = true;
    }

    void setFont(int32_t index)
    {
        State& s = state();
        s.fontIndex = index;
        // The name is looked up when the word is read, so the font table has to come before the
        // text that uses it. An unknown number gives an empty name, the default font.
        const auto found = fonts_.find(index);
        s.format.font = found == fonts_.end() ? std::string() : trimFontName(found->second);
    }

    static std::string trimFontName(std::string name)
    {
        while (!name.empty() && name.back() == ' ') name.pop_back();
        while (!name.empty() && name.front() == ' ') name.erase(name.begin());
        return name;
    }

    void setColour(int32_t index)
    {
        State& s = state();
        s.colourIndex = index;
        s.format.colour = index >= 0 && static_cast<size_t>(index) < colours_.size() ? colours_[static_cast<size_t>(index)] : -1;
    }

    void plain()
    {
        State& s = state();
        s.format = CharFormat{};
        s.fontIndex = -1;
        s.colourIndex = 0;
    }

    // A pending page break is not among what is reset here, so \page followed by \pard still puts
    // the next paragraph on a new page.
    void paragraphDefaults()
    {
        State& s = state();
        s.align = Align::Left;
        s.leftIndent = s.firstIndent = 0;
        s.inTable = false;
        s.listOverride = s.listLevel = 0;
        s.oldNumbered = false;
    }

    // Gives the open paragraph the properties in force now, at its end, not those of its start: a
    // \qc in the middle of the text centres all of it. Indents are set before markListItem, which
    // replaces them for a list item.
    Paragraph takeParagraph()
    {
        const State& s = state();
        Paragraph p = std::move(paragraph_);
        paragraph_ = Paragraph{};
        p.align = s.align;
        p.leftIndentTwips = s.leftIndent;
        p.firstIndentTwips = s.firstIndent;
        p.pageBreakBefore = std::exchange(pageBreak_, false);
        hasParagraph_ = false;
        markListItem(p, s);
        // For a list item the mark is thrown away, since the list itself gives the number.
        if (p.list == 0 && !markText_.empty()) // a mark without its list: kept as the text it shows
            p.runs.insert(p.runs.begin(), Run{markText_, s.format, {}, {}, 0, 0});
        markText_.clear();
        return p;
    }

    // Makes the paragraph an item of the list its properties name, if any.
    void markListItem(Paragraph& p, const State& s)
    {
        // Ends the run of paragraphs numbered without a table, so that the next one starts a list
        // of its own.
        if (s.listOverride == 0 && !s.oldNumbered) {
            oldList_ = 0;
            return;
        }
        if (s.listOverride != 0) {
            oldList_ = 0;
            const auto override = overrides_.find(s.listOverride);
            if (override == overrides_.end()) return;
            const auto definition = definitions_.find(override->second);
            if (definition == definitions_.end()) return;
            // A document list is made when a paragraph first uses the override, so definitions
            // that no paragraph uses stay out of the model, and later paragraphs with the same \ls
            // go on in the same list.
            int32_t& list = listOfOverride_[s.listOverride];
            if (list == 0) list = addList(definition->second.list);
            if (list == 0) return;
            const int32_t levelLeft = definition->second.leftTwips[static_cast<size_t>(s.listLevel)];
            makeItem(p, list, s.listLevel, s.leftIndent != 0 ? s.leftIndent : levelLeft);
            return;
        }
        // Numbering without a list table: paragraphs in a row make one list.
        ListLevel level{s.oldStyle, {}, "."};
        if (isBullet(s.oldStyle)) level.style = bulletStyleOf(pnBefore_);
        else {
            level.prefix = shownText(pnBefore_);
            level.suffix = shownText(pnAfter_);
        }
        const uint32_t bit = 1u << s.oldLevel;
        // Called anew each time, as a reference kept across addList could dangle when the vector
        // grows.
        const auto levelOfOldList = [&]() -> ListLevel& {
            return document_.lists[static_cast<size_t>(oldList_ - 1)].levels[static_cast<size_t>(s.oldLevel)];
        };
        // The list goes on as long as the level is new to it or marked the same: 1., 2. and then a
        // nested a. stay in one list, while a bullet on level 0 after 1. begins another.
        if (oldList_ == 0 || ((oldLevelsUsed_ & bit) != 0 && levelOfOldList() != level)) {
            oldList_ = addList(defaultList(!isBullet(level.style)));
            oldLevelsUsed_ = 0;
            if (oldList_ == 0) return;
        }
        levelOfOldList() = level;
        oldLevelsUsed_ |= bit;
        makeItem(p, oldList_, s.oldLevel, s.leftIndent);
    }

    // The new list's number, 0 when the document holds as many as it may.
    int32_t addList(const List& list)
    {
        if (document_.lists.size() >= kMostLists) return 0;
        document_.lists.push_back(list);
        return static_cast<int32_t>(document_.lists.size());
    }

    static void makeItem(Paragraph& p, int32_t list, int32_t level, int32_t textLeftTwips)
    {
        p.list = list;
        p.listLevel = level;
        // The model keeps what goes beyond the level's own indent: \li1080 on level 0 gives 1080 -
        // 720 = 360, to which the writer adds the 720 again. A text start below 360 counts as 360.
        p.leftIndentTwips = listItemIndent(level, textLeftTwips);
        p.firstIndentTwips = 0;
    }

    void endParagraph()
    {
        // Within a table \par separates paragraphs of one cell. The first paragraph outside ends
        // the table, which must be stored ahead of it to keep the order.
        if (state().inTable) {
            cell_.push_back(takeParagraph());
            return;
        }
        closeTable();
        document_.blocks.push_back(Block{false, takeParagraph(), {}});
    }

    void endParagraphIfAny()
    {
        if (hasParagraph_ || !paragraph_.runs.empty()) endParagraph();
    }

    void endCell()
    {
        // \cell ends a paragraph as well, so an empty cell holds one empty paragraph.
        cell_.push_back(takeParagraph());
        row_.push_back(std::move(cell_));
        cell_.clear();
        ++cells_;
    }

    void endRow()
    {
        if (!cell_.empty()) endCell();
        table_.rows.push_back(std::move(row_));
        row_.clear();
        // What stands between the last cell and \row belongs to no cell and is dropped.
        paragraph_ = Paragraph{};
        hasParagraph_ = false;
    }

    void closeTable()
    {
        if (!row_.empty() || !cell_.empty()) endRow();
        if (table_.rows.empty()) return;
        document_.blocks.push_back(Block{true, {}, std::move(table_)});
        table_ = Table{};
    }

    std::span<const uint8_t> in_;
    size_t pos_ = 0;
    std::vector<State> stack_;
    bool groupStart_ = false, starredGroup_ = false;
    std::string error_;
    int32_t skipCount_ = 0;
    const rw::codepage::CodePage* codePage_ = &rw::codepage::current(); // of the "\'" escapes
    char32_t highSurrogate_ = 0;

    std::map<int32_t, std::string> fonts_;
    int32_t pendingFont_ = -1;
    std::string pendingFontName_;
    std::vector<int32_t> colours_;
    int32_t colour_ = 0;
    bool colourSeen_ = false;
    std::string pictureHex_;

    // The list table as read: definitions by list id, overrides (\ls) to list ids,
    // and the document's list of each override used.
    std::map<int32_t, ListDefinition> definitions_;
    std::map<int32_t, int32_t> overrides_, listOfOverride_;
    ListDefinition pendingList_;
    int32_t pendingListId_ = 0;
    std::pair<int32_t, int32_t> pendingOverride_; // list id, \ls
    std::string levelText_, markText_, pnBefore_, pnAfter_;
    bool oldTextAfter_ = false;
    int32_t oldList_ = 0; // the list paragraphs numbered without a list table join
    uint32_t oldLevelsUsed_ = 0;

    Document document_;
    Paragraph paragraph_;
    bool hasParagraph_ = false, pageBreak_ = false;
    std::vector<Paragraph> cell_;
    std::vector<std::vector<Paragraph>> row_;
    Table table_;
    size_t cells_ = 0;

    // The page and first section as read, and the body's flow while a band is read.
    std::optional<PageSetup> page_;
    bool firstPageBands_ = false, firstSectionRead_ = false;
    struct Flow {
        std::vector<Block> blocks;
        Paragraph paragraph;
        bool hasParagraph = false, pageBreak = false;
        std::vector<Paragraph> cell;
        std::vector<std::vector<Paragraph>> row;
        Table table;
    };
    Flow bodyFlow_;
    BandKind bandKind_ = BandKind::Header;
};

// ---------------------------------------------------------------------------
// Writing.

// The next code point of UTF-8 text (a broken sequence gives U+FFFD).
char32_t nextCodePoint(std::string_view text, size_t& i)
{
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(i++);
    if (lead < 0x80) return lead;
    // The lead byte gives the number of bytes to come, and the mask below strips its length bits:
    // E2 82 AC leaves 2, then 0x82, then 0x20AC. The index moves past the lead in any case, so a
    // caller's loop ends even on broken text; a byte that does not continue the sequence is read
    // again as the next lead.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    char32_t c = lead & (0x3F >> extra);
    for (; extra > 0; --extra) {
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (byte(i++) & 0x3F);
    }
    return c;
}

class RtfWriter {
public:
    // The order of steps matters: collect fills the tables that formatWords looks in, and lists_
    // and counts_ must be ready before a paragraph is written. The blocks are put into strings
    // first and joined behind the tables at the end. One writer serves one document, since its
    // font and colour tables only grow.
    std::string write(const Document& document)
    {
        collect(document);
        lists_ = &document.lists;
        if (document.page) textWidth_ = std::max(1440, document.page->width - document.page->left - document.page->right);
        // The bands first, as RTF has them; the body's list items then count from 1 again.
        std::string bands;
        for (const Band& band : document.bands) {
            counts_.assign(document.lists.size(), {});
            bands += "{\\" + std::string(bandWord(band.kind)) + "\n";
            writeBlocks(bands, band.blocks);
            bands += "}\n";
        }
        counts_.assign(document.lists.size(), {});
        std::string body;
        writeBlocks(body, document.blocks);
        std::string out = "{\\rtf1\\ansi\\ansicpg" + std::to_string(rw::codepage::current().number()) +
                          "\\deff0\\uc1{\\fonttbl";
        for (size_t f = 0; f < fonts_.size(); ++f)
            out += "{\\f" + std::to_string(f) + "\\fnil " + escaped(fonts_[f]) + ";}";
        // The empty first entry is colour 0, the default, so the colours count from 1.
        out += "}{\\colortbl ;";
        for (const int32_t c : colours_)
            out += "\\red" + std::to_string((c >> 16) & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) + "\\blue" +
                   std::to_string(c & 0xFF) + ";";
        out += "}\n";
        writeListTables(out);
        writeSection(out, document);
        out += bands;
        out += body;
        out += "}\n";
        return out;
    }

private:
    static const char* bandWord(BandKind kind)
    {
        switch (kind) {
        case BandKind::Header: return "header";
        case BandKind::FirstHeader: return "headerf";
        case BandKind::Footer: return "footer";
        case BandKind::FirstFooter: return "footerf";
        }
        return "header";
    }

    // The page (the document's and its one section's) and whether the first page has bands of its own.
    static void writeSection(std::string& out, const Document& document)
    {
        if (!document.page && document.bands.empty()) return;
        const auto words = [&](std::initializer_list<std::pair<const char*, int32_t>> list) {
            for (const auto& [word, twips] : list) out += "\\" + std::string(word) + std::to_string(twips);
        };
        // The same lengths go out as document words and as section words, so a reader that knows
        // either kind finds them. A document with bands but no page gets a bare \sectd.
        if (const std::optional<PageSetup>& page = document.page) {
            words({{"paperw", page->width}, {"paperh", page->height}, {"margl", page->left},
                   {"margr", page->right}, {"margt", page->top}, {"margb", page->bottom}});
            if (page->landscape) out += "\\landscape";
            out += "\n\\sectd";
            if (page->landscape) out += "\\lndscpsxn";
            words({{"pgwsxn", page->width}, {"pghsxn", page->height}, {"marglsxn", page->left},
                   {"margrsxn", page->right}, {"margtsxn", page->top}, {"margbsxn", page->bottom},
                   {"headery", page->headerDistance}, {"footery", page->footerDistance}});
        } else {
            out += "\\sectd";
        }
        if (document.firstPageBands) out += "\\titlepg";
        out += "\n";
    }

    void writeBlocks(std::string& out, const std::vector<Block>& blocks)
    {
        for (const Block& block : blocks) {
            if (block.isTable) writeTable(out, block.table);
            else writeParagraph(out, block.paragraph, false, "\\par");
        }
    }

    template <class F>
    static void forEachParagraph(const std::vector<Block>& blocks, F f)
    {
        for (const Block& block : blocks) {
            if (!block.isTable) f(block.paragraph);
            for (const auto& row : block.table.rows)
                for (const auto& cell : row)
                    for (const Paragraph& p : cell) f(p);
        }
    }

    void collect(const Document& document)
    {
        // Fonts and colours are numbered by first appearance, in the body and then the bands. The
        // formats of the runs are enough, as a list mark is written in its paragraph's first
        // format.
        const auto take = [&](const Paragraph& p) {
            for (const Run& run : p.runs) {
                if (!run.format.font.empty() && std::find(fonts_.begin(), fonts_.end(), run.format.font) == fonts_.end())
                    fonts_.push_back(run.format.font);
                if (run.format.colour >= 0 &&
                    std::find(colours_.begin(), colours_.end(), run.format.colour) == colours_.end())
                    colours_.push_back(run.format.colour);
            }
        };
        forEachParagraph(document.blocks, take);
        for (const Band& band : document.bands) forEachParagraph(band.blocks, take);
    }

    static std::string escaped(std::string_view utf8)
    {
        std::string out;
        for (size_t i = 0; i < utf8.size();) {
            const char32_t c = nextCodePoint(utf8, i);
            if (c == '\\' || c == '{' || c == '}') {
                out += '\\';
                out += static_cast<char>(c);
            } else if (c == '\t') {
                out += "\\tab ";
            } else if (c == '\n') {
                out += "\\line ";
            } else if (c >= 0x20 && c < 0x80) {
                out += static_cast<char>(c);
            } else if (c < 0x20) {
                continue;
            } else if (rw::codepage::holds(c)) {
                std::string one;
                appendUtf8(one, c);
                for (const char byte : rw::codepage::fromUtf8(one)) { // a letter and its marks in 1255 and 1258
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "\\'%02x", static_cast<uint8_t>(byte));
                    out += hex;
                }
            } else if (c < 0x10000) {
                out += "\\u" + std::to_string(static_cast<int16_t>(static_cast<uint16_t>(c))) + "?";
            } else {
                const char32_t v = c - 0x10000;
                out += "\\u" + std::to_string(static_cast<int16_t>(static_cast<uint16_t>(0xD800 + (v >> 10)))) + "?";
                out += "\\u" + std::to_string(static_cast<int16_t>(static_cast<uint16_t>(0xDC00 + (v & 0x3FF)))) + "?";
            }
        }
        return out;
    }

    std::string formatWords(const CharFormat& f) const
    {
        // \plain first clears what the surrounding text has set. Sizes are rounded to half points,
        // so 10.5 is \fs21, and the space at the end keeps the run's first letters out of the last
        // control word.
        std::string out = "\\plain";
        if (const auto font = std::find(fonts_.begin(), fonts_.end(), f.font); font != fonts_.end())
            out += "\\f" + std::to_string(font - fonts_.begin());
        if (f.points > 0) out += "\\fs" + std::to_string(static_cast<int>(f.points * 2 + 0.5));
        if (f.bold) out += "\\b";
        if (f.italic) out += "\\i";
        if (f.underline) out += "\\ul";
        if (f.strike) out += "\\strike";
        if (f.colour >= 0)
            out += "\\cf" + std::to_string(std::find(colours_.begin(), colours_.end(), f.colour) - colours_.begin() + 1);
        return out + " ";
    }

    static std::string hexOf(const std::vector<uint8_t>& bytes)
    {
        static constexpr char kDigits[] = "0123456789abcdef";
        std::string out;
        out.reserve(bytes.size() * 2 + bytes.size() / 64);
        for (size_t i = 0; i < bytes.size(); ++i) {
            out += kDigits[bytes[i] >> 4];
            out += kDigits[bytes[i] & 0xF];
            // A line break after 64 bytes, 128 digits, keeps the lines short; the reader passes
            // over it within a picture.
            if (i % 64 == 63) out += '\n';
        }
        return out;
    }

    // The list table (each list with one override of the same number) for
    // readers that know lists.
    void writeListTables(std::string& out) const
    {
        if (lists_->empty()) return;
        out += "{\\*\\listtable\n";
        for (size_t n = 1; n <= lists_->size(); ++n) {
            out += "{\\list\\listtemplateid" + std::to_string(n) + "\\listhybrid\n";
            for (int32_t l = 0; l < kListLevels; ++l)
                writeListLevel(out, (*lists_)[n - 1].levels[static_cast<size_t>(l)], l);
            out += "{\\listname ;}\\listid" + std::to_string(n) + "}\n";
        }
        out += "}{\\*\\listoverridetable";
        // Each list gets an override with its own number, so a paragraph's \ls is the model's list
        // number unchanged.
        for (size_t n = 1; n <= lists_->size(); ++n)
            out += "{\\listoverride\\listid" + std::to_string(n) + "\\listoverridecount0\\ls" + std::to_string(n) + "}";
        out += "}\n";
    }

    static void writeListLevel(std::string& out, const ListLevel& level, int32_t index)
    {
        static constexpr int32_t kNumberCode[] = {23, 23, 23, 0, 4, 3, 2, 1}; // by ListStyle
        const std::string code = std::to_string(kNumberCode[static_cast<int>(level.style)]);
        out += "{\\listlevel\\levelnfc" + code + "\\levelnfcn" + code +
               "\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1{\\leveltext";
        if (isBullet(level.style)) {
            out += "\\'01" + escaped(listMarkText(level, 1)) + ";}{\\levelnumbers;}";
        } else {
            // The text's length, the prefix, the level's number (its index), the suffix.
            const std::string prefix = firstCodePoints(shownText(level.prefix));
            const std::string suffix = firstCodePoints(shownText(level.suffix));
            // The place counts from 1 behind the length byte. For "(b)" on level 1 the prefix is
            // one character, so the place is 2 and the length 3, and the text becomes \'03(\'01);
            // with \'02 as the position.
            const size_t place = codePoints(prefix) + 1;
            char length[8], number[8], position[8];
            std::snprintf(length, sizeof length, "\\'%02x", static_cast<unsigned>(place + codePoints(suffix)));
            std::snprintf(number, sizeof number, "\\'%02x", static_cast<unsigned>(index));
            std::snprintf(position, sizeof position, "\\'%02x", static_cast<unsigned>(place));
            out += length + escaped(prefix) + number + escaped(suffix) + ";}{\\levelnumbers" + position + ";}";
        }
        const int32_t left = kListIndentTwips * (index + 1);
        out += "\\fi-" + std::to_string(kListHangTwips) + "\\li" + std::to_string(left) + "\\lin" + std::to_string(left) +
               "}\n";
    }

    static size_t codePoints(std::string_view utf8)
    {
        size_t count = 0;
        for (size_t i = 0; i < utf8.size(); ++count) nextCodePoint(utf8, i);
        return count;
    }

    // At most kMostListText characters of a level's text, so its length fits one byte.
    static std::string firstCodePoints(std::string_view utf8)
    {
        size_t i = 0;
        for (size_t count = 0; i < utf8.size() && count < kMostListText; ++count) nextCodePoint(utf8, i);
        return std::string(utf8.substr(0, i));
    }

    bool isListItem(const Paragraph& p) const
    {
        // A paragraph that names a list the document does not hold is written as a plain one,
        // which also keeps nextMark's indexes in range.
        return p.list >= 1 && static_cast<size_t>(p.list) <= lists_->size() && p.listLevel >= 0 &&
               p.listLevel < kListLevels;
    }

    // The item's mark as text, counted as a reader numbers it: on across the
    // list, a deeper level from 1 again after each item above it.
    std::string nextMark(const Paragraph& p)
    {
        // Counts as it goes, so it must be called once for each item and in document order. Items
        // on levels 0, 1, 1, 0, 1 get the numbers 1, 1, 2, 2, 1.
        auto& counts = counts_[static_cast<size_t>(p.list - 1)];
        const int32_t number = ++counts[static_cast<size_t>(p.listLevel)];
        std::fill(counts.begin() + p.listLevel + 1, counts.end(), 0);
        return listMarkText((*lists_)[static_cast<size_t>(p.list - 1)].levels[static_cast<size_t>(p.listLevel)], number);
    }

    void writeParagraph(std::string& out, const Paragraph& p, bool inTable, std::string_view end)
    {
        // \pard drops the properties of the paragraph before, so the words after it need to name
        // only what differs from the defaults.
        out += "\\pard";
        if (inTable) out += "\\intbl";
        if (p.pageBreakBefore) out += "\\pagebb";
        static constexpr const char* kAlign[] = {"\\ql", "\\qc", "\\qr", "\\qj"};
        out += kAlign[static_cast<int>(p.align)];
        const bool item = isListItem(p);
        if (item) {
            // The reverse of listItemIndent: an item on level 1 with an own indent of 360 gets
            // \li1800, from which a reader takes 1440 off again.
            out += "\\ls" + std::to_string(p.list) + "\\ilvl" + std::to_string(p.listLevel) + "\\li" +
                   std::to_string(kListIndentTwips * (p.listLevel + 1) + p.leftIndentTwips) + "\\fi-" +
                   std::to_string(kListHangTwips);
        } else {
            if (p.leftIndentTwips != 0) out += "\\li" + std::to_string(p.leftIndentTwips);
            if (p.firstIndentTwips != 0) out += "\\fi" + std::to_string(p.firstIndentTwips);
        }
        out += ' ';
        if (item) // the mark for readers without lists, in the paragraph's first font
            out += "{\\pntext" + formatWords(p.runs.empty() ? CharFormat{} : p.runs.front().format) + escaped(nextMark(p)) +
                   "\\tab}";
        for (const Run& run : p.runs) {
            if (!run.picture.empty()) {
                out += "{\\pict\\" + std::string(run.pictureType == "jpeg" ? "jpegblip" : "pngblip");
                if (run.widthTwips > 0) out += "\\picwgoal" + std::to_string(run.widthTwips);
                if (run.heightTwips > 0) out += "\\pichgoal" + std::to_string(run.heightTwips);
                out += "\n" + hexOf(run.picture) + "}";
                continue;
            }
            // The braces keep a run's format from reaching the next one.
            out += "{" + formatWords(run.format) + escaped(run.text) + "}";
        }
        out += end;
        out += '\n';
    }

    void writeTable(std::string& out, const Table& table)
    {
        for (const auto& row : table.rows) {
            out += "\\trowd\\trgaph108";
            const int32_t columns = std::max<int32_t>(1, static_cast<int32_t>(row.size()));
            // Columns share the width evenly by their right edges: three in 9360 twips end at
            // 3120, 6240 and 9360. Multiplying before dividing puts the last edge exactly at the
            // full width.
            for (int32_t c = 1; c <= static_cast<int32_t>(row.size()); ++c)
                out += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx" +
                       std::to_string(textWidth_ * c / columns);
            out += '\n';
            for (const auto& cell : row) {
                // A cell without paragraphs still needs its \cell, or the cells after it would
                // move one column to the left.
                if (cell.empty()) out += "\\pard\\intbl\\cell\n";
                // The last paragraph of a cell ends with \cell in place of \par; with both, a
                // reader would see an empty paragraph more.
                for (size_t p = 0; p < cell.size(); ++p)
                    writeParagraph(out, cell[p], true, p + 1 == cell.size() ? "\\cell" : "\\par");
            }
            out += "\\row\n";
        }
        out += "\\pard\n";
    }

    std::vector<std::string> fonts_;
    std::vector<int32_t> colours_;
    int32_t textWidth_ = 9360; // twips the columns of a table share: a letter page's 6.5 inches, else the page's
    const std::vector<List>* lists_ = nullptr;
    std::vector<std::array<int32_t, kListLevels>> counts_; // items so far, by list and level
};

} // namespace

// Spaces, tabs and line breaks may come before the opening brace; the version number behind \rtf
// is not looked at. An empty input fails on its length.
bool looksLikeRtf(std::span<const uint8_t> bytes)
{
    size_t i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == '\t')) ++i;
    static constexpr std::string_view kStart = "{\\rtf";
    return bytes.size() - i >= kStart.size() && std::equal(kStart.begin(), kStart.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i));
}

ReadResult readRtf(std::span<const uint8_t> bytes) { return RtfReader(bytes).read(); }

std::string writeRtf(const Document& document) { return RtfWriter().write(document); }

} // namespace relaywright::richtext
