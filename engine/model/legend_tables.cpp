// The legend: its objects, texts, font names and four size values.

#include "engine/model/caller_text.h"
#include "engine/model/drawing_layer.h"
#include "engine/model/texts_and_fonts.h"
#include "engine/rw16.h"

namespace rw16
{
} // namespace rw16

using namespace rw16;

// The last argument of sizeTable is the keep flag: the SIZE calls pass false and start the table
// afresh, the RESIZE calls pass true and keep the entries that still fit.
void SIZELEGENDOBJECTARRAY(int32_t n) { sizeTable(legendObjects(), n, false); }
void RESIZELEGENDOBJECTARRAY(int32_t n) { sizeTable(legendObjects(), n, true); }
int32_t GETUBLEGENDOBJECTS() { return legendObjects().upper(); }

void GETLEGENDOBJECTSTRUCTURE(int32_t n, rw::DRAWINGOBJECT& record)
{
    // An n without an entry leaves the caller's record as it was, so the caller gets no sign that
    // nothing was copied.
    if (const rw::DRAWINGOBJECT* object = legendObjects().at(n)) record = *object;
}

void SETLEGENDOBJECTSTRUCTURE(int32_t n, const rw::DRAWINGOBJECT& record)
{
    // Storing never grows the table: a record for an n outside the current bounds is dropped, so
    // the table has to be sized first.
    if (rw::DRAWINGOBJECT* object = legendObjects().at(n)) *object = record;
}

void SIZELEGENDTEXTARRAY(int32_t n) { sizeTable(legendTexts(), n, false); }
void RESIZELEGENDTEXTARRAY(int32_t n) { sizeTable(legendTexts(), n, true); }
int32_t GETUBLEGENDTEXT() { return legendTexts().upper(); }
void GETLEGENDTEXT(int32_t n, char* text) { fillCallerBuffer(text, textAt(legendTexts(), n)); }
void SETLEGENDTEXT(int32_t n, const char* text) { setTextAt(legendTexts(), n, text); }
// Measures the same textAt result that GETLEGENDTEXT copies out, so the two agree as long as the
// text is not changed in between.
int32_t GETLEGENDTEXTLENGTH(int32_t n) { return static_cast<int32_t>(textAt(legendTexts(), n).size()); }

void SIZELEGENDFONTTABLEARRAY(int32_t n) { sizeTable(legendFontNames(), n, false); }
void RESIZELEGENDFONTTABLEARRAY(int32_t n) { sizeTable(legendFontNames(), n, true); }
int32_t GETUBLEGENDFONTTABLE() { return legendFontNames().upper(); }
void GETLEGENDFONTNAME(int32_t n, char* name) { fillCallerBuffer(name, textAt(legendFontNames(), n)); }
void SETLEGENDFONTNAME(int32_t n, const char* name) { setTextAt(legendFontNames(), n, name); }
int32_t GETLEGENDFONTNAMELENGTH(int32_t n)
{
    return static_cast<int32_t>(textAt(legendFontNames(), n).size());
}

int32_t ACCESSLEGENDSIZE(int32_t operation, int32_t which, int32_t value)
{
    // Every operation other than kGetOperation stores the value. A store answers 0, which a get
    // may answer as well.
    if (operation == kGetOperation) return legendSize(which);
    setLegendSize(which, value);
    return 0;
}

int32_t GETTOTALOFLEGENDOBJECTTYPE(int32_t type) { return countObjectsOfType(objectRecords(legendObjects()), type); }

int32_t EDITELEMENTINLEGENDTEXTARRAY(int32_t n, const char* text)
{
    return editTextElement(legendTexts(), n, callerText(text));
}

int32_t DELETEELEMENTINLEGENDTEXTARRAY(int32_t n) { return deleteTextElement(legendTexts(), n); }

// Here n numbers a legend object, whose text is removed; in DELETEELEMENTINLEGENDTEXTARRAY it
// numbers an entry of the text table itself.
void DELETELEGENDTEXTINARRAY(int32_t n) { removeObjectText(legendObjects(), legendTexts(), n); }
