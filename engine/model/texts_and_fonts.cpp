/*
 * Holds four text tables, for descriptions, wire IDs, ID boxes and font names, and keeps the font
 * indexes stored elsewhere in step with the font table. Those indexes sit in the text styles and
 * in the drawing objects, which are reached through installed callbacks. Whatever moves or merges
 * fonts must go through the index functions as well, or texts would change their font.
 * `updateFontTable` combines these steps to merge duplicates, drop unused names and close the
 * gaps.
 */
#include "engine/model/texts_and_fonts.h"

#include "engine/model/caller_text.h"
#include "engine/model/display_context.h"
#include "engine/model/setup.h"
#include "engine/rw16.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"

#include <array>
#include <new>

namespace rw16 {

namespace {

constinit TextArray descriptions;
constinit TextArray wireIds;
constinit TextArray idBoxes;
constinit TextArray fonts;

FontIndexUsers& installedUsers()
{
    static FontIndexUsers users;
    return users;
}

constexpr std::array<TextStyleKind, 3> kStyleKinds{TextStyleKind::Description, TextStyleKind::WireId,
                                                   TextStyleKind::TerminalId};

// The window-0 copy decides for a style; all three copies change together.
template <class Change> void forEachStyleWhere(bool (*matches)(int32_t, int32_t), int32_t value, Change change)
{
    for (const TextStyleKind kind : kStyleKinds) {
        rw::FONTOPTIONS* window0 = textStyle(kind, 0);
        // The test is made once, before the first change, so altering the window 0 index cannot
        // affect whether the other two copies follow.
        if (!window0 || !matches(window0->FontIndex, value)) continue;
        change(window0->FontIndex);
        change(textStyle(kind, 1)->FontIndex);
        change(textStyleAt100(kind).FontIndex);
    }
}

// A callback that is not installed is skipped. The visitor gets each index by reference, so the
// same walk serves for searching and for changing.
void visitObjectFontIndexes(const FontIndexVisitor& visit)
{
    const FontIndexUsers& users = fontIndexUsers();
    if (users.drawingObjects) users.drawingObjects(visit);
    if (users.multiCellSymbolObjects) users.multiCellSymbolObjects(visit);
}

bool equalIndex(int32_t index, int32_t value) { return index == value; }
bool atLeast(int32_t index, int32_t value) { return index >= value; }

int32_t highestNamedIndex()
{
    for (int32_t i = fonts.upper(); i >= 1; --i)
        if (!fonts.at(i)->empty()) return i;
    return 0;
}

// Looks no further than `last`; with the highest named index passed in, a result above 0 is a real
// gap and not the empty tail.
int32_t lowestEmptyIndex(int32_t last)
{
    for (int32_t i = 1; i <= last; ++i)
        if (fonts.at(i)->empty()) return i;
    return 0;
}

} // namespace

TextArray& descriptionTexts() { return descriptions; }
TextArray& wireIdTexts() { return wireIds; }
TextArray& idBoxTexts() { return idBoxes; }
TextArray& fontTable() { return fonts; }

// Blank text is refused with 0 and changes nothing. An n of 0 appends: with an upper bound of 4
// the table grows to 5 and 5 is returned. Any other n must already exist. The text is stored as
// given, with its outer blanks.
int32_t editTextElement(TextArray& texts, int32_t n, std::string_view text)
{
    if (rw::le::trim(text).empty()) return 0;
    if (n == 0) {
        n = texts.upper() + 1;
        sizeTable(texts, n, true);
    }
    std::string* slot = n >= 1 ? texts.at(n) : nullptr;
    if (!slot) return 0;
    *slot = std::string(text);
    return n;
}

// The later texts move down by one, and indexes held elsewhere are not adjusted here, so the
// caller has to lower those above n.
int32_t deleteTextElement(TextArray& texts, int32_t n)
{
    if (n <= 0 || n > texts.upper()) return 0;
    texts.erase(n, 1);
    if (std::string* first = texts.at(0)) first->clear();
    return n;
}

FontIndexUsers& fontIndexUsers() { return installedUsers(); }
// Until callbacks are installed again, `isFontIndexUsed` sees the text styles alone, and
// `updateFontTable` would clear fonts that just the drawing objects use.
void resetFontIndexUsers() { installedUsers() = FontIndexUsers{}; }

// Names are compared without outer blanks and letter case, and a match returns the existing index
// with its spelling unchanged. A blank name matches the first empty slot, if there is one.
int32_t addFontName(std::string_view name)
{
    const std::string wanted = rw::le::trim(name);
    const std::string key = rw::codepage::toUpper(wanted);
    for (int32_t i = 1; i <= fonts.upper(); ++i)
        if (rw::codepage::toUpper(rw::le::trim(*fonts.at(i))) == key) return i;
    // Raising the bound to at least 0 puts the first font at index 1 even if the table has no
    // elements yet.
    const int32_t added = std::max(fonts.upper(), int32_t{0}) + 1;
    sizeTable(fonts, added, true);
    std::string* slot = fonts.at(added);
    if (!slot) return 0;
    *slot = wanted;
    return added;
}

bool isFontIndexUsed(int32_t index)
{
    bool used = false;
    forEachStyleWhere(equalIndex, index, [&](int32_t&) { used = true; });
    // The styles are few and answer first, which saves the walk over the drawing objects.
    if (used) return true;
    visitObjectFontIndexes([&](int32_t& fontIndex) { used = used || fontIndex == index; });
    return used;
}

// Changes the stored indexes and not the table, so the caller must move the names to match.
void offsetFontIndexes(int32_t first, int32_t delta)
{
    forEachStyleWhere(atLeast, first, [&](int32_t& fontIndex) { fontIndex += delta; });
    visitObjectFontIndexes([&](int32_t& fontIndex) {
        if (fontIndex >= first) fontIndex += delta;
    });
}

void changeFontIndex(int32_t from, int32_t to)
{
    forEachStyleWhere(equalIndex, from, [&](int32_t& fontIndex) { fontIndex = to; });
    visitObjectFontIndexes([&](int32_t& fontIndex) {
        if (fontIndex == from) fontIndex = to;
    });
}

// Take A, B, A, C with B unused. Index 3 becomes 1 and slot 3 is cleared, then slot 2 is cleared
// too. Two rounds of the last loop close the gaps, users of C go from 4 to 3 to 2, and the table
// ends as A, C.
void updateFontTable()
{
    const int32_t upper = fonts.upper();
    for (int32_t i = 1; i < upper; ++i) {
        for (int32_t j = i + 1; j <= upper; ++j) {
            // The comparison is exact, unlike that in `addFontName`, so names that differ in
            // letter case stay separate.
            if (*fonts.at(i) != *fonts.at(j)) continue;
            // Users are moved to the lower index before the name is cleared; otherwise the next
            // loop would still find them on the emptied slot.
            changeFontIndex(j, i);
            fonts.at(j)->clear();
        }
    }
    // Has to follow the merge, because only then do the higher duplicates count as unused.
    for (int32_t i = 1; i <= upper; ++i)
        if (!isFontIndexUsed(i)) fonts.at(i)->clear();
    for (;;) {
        const int32_t last = highestNamedIndex();
        const int32_t empty = lowestEmptyIndex(last);
        // No gap is left below the highest name, so cutting the table there removes just the empty
        // tail; without any name the upper bound becomes 0.
        if (empty == 0) {
            sizeTable(fonts, last, true);
            return;
        }
        // Users above the gap are lowered by one to match the erase that follows. Each round
        // brings the highest name down by one, so the loop ends.
        offsetFontIndexes(empty + 1, -1);
        fonts.erase(empty, 1);
        sizeTable(fonts, upper, true);
    }
}

std::string textAt(const TextArray& texts, int32_t n)
{
    const std::string* text = texts.at(n);
    return text ? *text : std::string();
}

// Does not grow the table: an n outside it is ignored.
void setTextAt(TextArray& texts, int32_t n, const char* text)
{
    if (std::string* slot = texts.at(n)) *slot = callerText(text);
}

void setUpTextsAndFonts()
{
    // Gives each table an element 0, so that the upper bound is 0 and the first appended text gets
    // index 1.
    for (TextArray* texts : {&descriptions, &wireIds, &idBoxes, &fonts}) texts->dim(0, 0);
}

} // namespace rw16

using namespace rw16;

void SIZEDESCRIPTIONTEXTARRAY(int32_t n) { sizeTable(descriptionTexts(), n, false); }
void RESIZEDESCRIPTIONTEXTARRAY(int32_t n) { sizeTable(descriptionTexts(), n, true); }
int32_t GETUBDESCRIPTIONTEXT() { return descriptionTexts().upper(); }
// No buffer size is passed, so the caller must supply enough room; the matching length function
// gives the size of the text without a terminator.
void GETDESCRIPTIONTEXT(int32_t n, char* buffer) { fillCallerBuffer(buffer, textAt(descriptionTexts(), n)); }
void SETDESCRIPTIONTEXT(int32_t n, const char* text) { setTextAt(descriptionTexts(), n, text); }
int32_t GETDESCRIPTIONTEXTLENGTH(int32_t n) { return static_cast<int32_t>(textAt(descriptionTexts(), n).size()); }

void SIZEWIREIDTEXTARRAY(int32_t n) { sizeTable(wireIdTexts(), n, false); }
void RESIZEWIREIDTEXTARRAY(int32_t n) { sizeTable(wireIdTexts(), n, true); }
int32_t GETUBWIREIDTEXT() { return wireIdTexts().upper(); }
void GETWIREIDTEXT(int32_t n, char* buffer) { fillCallerBuffer(buffer, textAt(wireIdTexts(), n)); }
void SETWIREIDTEXT(int32_t n, const char* text) { setTextAt(wireIdTexts(), n, text); }
int32_t GETWIREIDTEXTLENGTH(int32_t n) { return static_cast<int32_t>(textAt(wireIdTexts(), n).size()); }

void SIZEIDBOXTEXTARRAY(int32_t n) { sizeTable(idBoxTexts(), n, false); }
void RESIZEIDBOXTEXTARRAY(int32_t n) { sizeTable(idBoxTexts(), n, true); }
int32_t GETUBIDBOXTEXT() { return idBoxTexts().upper(); }
void GETIDBOXTEXT(int32_t n, char* buffer) { fillCallerBuffer(buffer, textAt(idBoxTexts(), n)); }
void SETIDBOXTEXT(int32_t n, const char* text) { setTextAt(idBoxTexts(), n, text); }
int32_t GETIDBOXTEXTLENGTH(int32_t n) { return static_cast<int32_t>(textAt(idBoxTexts(), n).size()); }

int32_t EDITELEMENTINDESCRIPTIONTEXTARRAY(int32_t n, const char* text)
{
    return editTextElement(descriptionTexts(), n, callerText(text));
}
int32_t EDITELEMENTINTERMINALIDTEXTARRAY(int32_t n, const char* text)
{
    // The terminal ID exports work on the ID box table.
    return editTextElement(idBoxTexts(), n, callerText(text));
}
int32_t DELETEELEMENTINDESCRIPTIONTEXTARRAY(int32_t n) { return deleteTextElement(descriptionTexts(), n); }
int32_t DELETEELEMENTINWIREIDTEXTARRAY(int32_t n) { return deleteTextElement(wireIdTexts(), n); }
int32_t DELETEELEMENTINTERMINALIDTEXTARRAY(int32_t n) { return deleteTextElement(idBoxTexts(), n); }

void SIZEFONTTABLEARRAY(int32_t n) { sizeTable(fontTable(), n, false); }
// Shrinking the table here leaves the font indexes in styles and objects as they are.
void RESIZEFONTTABLEARRAY(int32_t n) { sizeTable(fontTable(), n, true); }
int32_t GETUBFONTTABLE() { return fontTable().upper(); }
void GETFONTNAME(int32_t n, char* buffer) { fillCallerBuffer(buffer, textAt(fontTable(), n)); }
void SETFONTNAME(int32_t n, const char* name) { setTextAt(fontTable(), n, name); }
int32_t GETFONTNAMELENGTH(int32_t n) { return static_cast<int32_t>(textAt(fontTable(), n).size()); }
int32_t ADDFONTNAMETOFONTTABLE(const char* name) { return addFontName(callerText(name)); }
int32_t ISFONTTABLEPTRVALID(int32_t n) { return isFontIndexUsed(n) ? 1 : 0; }
void OFFSETFONTTABLEPTRS(int32_t first, int32_t delta) { offsetFontIndexes(first, delta); }
void CHANGEFONTTABLEPTR(int32_t from, int32_t to) { changeFontIndex(from, to); }
void UPDATEFONTTABLE() { updateFontTable(); }
