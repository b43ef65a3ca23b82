#pragma once
// The engine library's exported functions. Every export is a flat C function
// with an upper-case name. Conventions at this boundary:
// - integers are 32-bit and passed by value; records and out-values by reference;
// - handles of windows, device contexts and GDI objects are 32-bit ids;
// - an export that returns the address of an engine array returns intptr_t;
// - a text result goes into a caller buffer the caller filled with blanks to its
//   capacity: the engine takes strlen() as the capacity and never writes past it;
// - an array argument documented as "elements 1 to n" is passed as a pointer to
//   element 1;
// - every export checks its indexes against the bounds of the table it serves and
//   ignores a bad call (result 0, or nothing written);
// - booleans are -1 and 0 unless stated.

#include "shared/records/display.h"
#include "shared/records/drawing_object.h"
#include "shared/records/font_options.h"
#include "shared/records/ladindex.h"
#include "shared/records/symbol.h"

#include <cstdint>

#define RW16_API extern "C" __attribute__((visibility("default")))

// ---------------------------------------------------------------------------
// Set-up
RW16_API int32_t LIBMAIN(int32_t instance, int32_t reason, int32_t reserved);
RW16_API int32_t GETDLLVERSION();

// ---------------------------------------------------------------------------
// Zoom and display geometry
RW16_API float GETSCREENZOOMVALUE(int32_t entry);

// ---------------------------------------------------------------------------
// Display options
RW16_API int32_t GETXOVERBOXSIZE(int32_t window);

// ---------------------------------------------------------------------------
// Power flow and simulation services used by the model and the display
RW16_API int32_t GETGLBPOWERSWITCH();
RW16_API void SETGLBPOWERSWITCH(int32_t state);
RW16_API void LADDERTOMAPPOS(int32_t code, int32_t rung, int32_t plane, int32_t column, int32_t& row,
                             int32_t& mapColumn);
RW16_API void GETPOWERFLOWFLAGS(int32_t rung, int32_t plane, int32_t column, int64_t* masks);
RW16_API int32_t GETLASTFLOWBIT(int32_t low, int32_t high);
RW16_API void FLOWMAPPOWERPOINTS(int32_t set);
RW16_API int32_t CELLINTERSECTLT(int32_t rung, int32_t plane, int32_t column);
RW16_API int32_t CELLINTERSECTRB(int32_t rung, int32_t plane, int32_t column);
RW16_API void GETSYMBOLCONNECTIONPOINTS(const int32_t* box, int32_t plane, int32_t* points);
RW16_API int32_t GETHORIZONTALCELLUPPERHEIGHT(int32_t window);
RW16_API void GETPOINTONLINE(const int32_t* p, const int32_t* q, int32_t distance, int32_t* result);
RW16_API double GETDISTANCE(const int32_t* p, const int32_t* q);
RW16_API void DISPLAYREFRESH(int32_t window);
RW16_API void DRAWPROBE(int32_t dc, int32_t probe, int32_t hScroll, int32_t vScroll, float zoom);
RW16_API void DRAWJUMPER(int32_t dc, int32_t clip, int32_t hScroll, int32_t vScroll, float zoom);
RW16_API int32_t ACCESSPROBE(int32_t op, int32_t probe, int32_t& v1, int32_t& v2, int32_t& v3, int32_t& v4,
                             int32_t& v5);
RW16_API int32_t ACCESSJUMPER(int32_t op, int32_t clip, int32_t& v1, int32_t& v2, int32_t& v3, int32_t& v4,
                              int32_t& v5);
RW16_API int32_t GETROTATEDSYMBOLCONNECTION(int32_t rotation, int32_t connection, int32_t plane);
RW16_API void SETRUNGUSAGEARRAY(int32_t firstRung, int32_t plane);
RW16_API void RESETINVALIDXOVERS();
RW16_API void SETALLINITIALMAPVALUES(int32_t key);
RW16_API void SETLADINDEXRESETVALUES();
RW16_API void RESETLADINDEXRESETVALUES();
RW16_API int32_t SYMBOLNEXTFRAME(int32_t rung, int32_t plane, int32_t column);
RW16_API int32_t SYMBOLPREVIOUSFRAME(int32_t rung, int32_t plane, int32_t column);
RW16_API void SETLOGHWNDS(int32_t log, int32_t listWindow, int32_t labelWindow);
RW16_API void SETLOGMAXLINES(int32_t log, int32_t maxLines);

// ---------------------------------------------------------------------------
// Configuration and display context
RW16_API void SETDLLPATHS(const char* programFolder, const char* temporaryFolder);
RW16_API void SETDLLSCHEMEINFO(int32_t scheme, const uint8_t* record);
RW16_API int32_t GETSCHEMEBASICCOLORINDEXFROMCOLOR(int32_t colour);
RW16_API void SETDLLQBCOLORS(int32_t index, int32_t colour);
RW16_API int32_t GETQBCOLORINDEXFROMCOLOR(int32_t colour);
RW16_API int32_t GETDLLQBCOLOR(int32_t index);
RW16_API void SETGLBDISPLAYGRIDLAYER(int32_t value);
RW16_API void SETGLBDISPLAYDRAWINGLAYER(int32_t value);
RW16_API void SETGLBDISPLAYGRIDLAYERLOCK(int32_t value);
RW16_API void SETGLBDISPLAYDRAWINGLAYERLOCK(int32_t value);
RW16_API int32_t ACCESSDIAGRAMMODIFIEDFLAG(int32_t command);
RW16_API void SETAUTOSAVEDIAGRAMMODIFIEDFLAG();
RW16_API void RESETAUTOSAVEDIAGRAMMODIFIEDFLAG();
RW16_API int32_t GETAUTOSAVEDIAGRAMMODIFIEDFLAG();
RW16_API void SETRUNGNUMBERFONTSIZE(int32_t size);
RW16_API int32_t GETRUNGNUMBERFONTSIZE();
RW16_API void SETRUNGNUMBERJUSTIFICATION(int32_t value);
RW16_API int32_t GETRUNGNUMBERJUSTIFICATION();
RW16_API void SETLASTWINDOWUSEDINDEX(int32_t window);
RW16_API int32_t GETLASTWINDOWUSEDINDEX();
RW16_API void SETDLLSPLITSCREENTYPE(int32_t type);
RW16_API void SETDLLFORMATTEXTHWNDS(int32_t textBox, int32_t value);
RW16_API void SETDLLDIAGRAMSIZESTRUCTURE(const rw::DIAGRAMSIZE& size);
RW16_API void GETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE& size);
// Scroll setters take the value first, then the window.
RW16_API void SETDLLVSCROLLGLOBALS(int32_t value, int32_t window);
RW16_API void SETDLLHSCROLLGLOBALS(int32_t value, int32_t window);
RW16_API int32_t GETDLLVSCROLL(int32_t window);
RW16_API int32_t GETDLLHSCROLL(int32_t window);
RW16_API void SIZERUNGUSAGEARRAY();
// Display geometry and symbol sizes take the record first, then the entry.
RW16_API void SETDLLDISPLAYSTRUCTURE(const rw::DisplayRecord& record, int32_t entry);
RW16_API void GETDLLDISPLAYSTRUCTURE(rw::DisplayRecord& record, int32_t entry);
RW16_API void SETDLLSYMBOLSIZESTRUCTURE(const rw::SymbolSize& record, int32_t entry);
RW16_API void GETDLLSYMBOLSIZESTRUCTURE(rw::SymbolSize& record, int32_t entry);
RW16_API int32_t GETDISPLAYCELLSIZEX(int32_t entry);
RW16_API int32_t GETDISPLAYCELLSIZEY(int32_t entry);
RW16_API int32_t GETDISPLAYTOTALSIZEX(int32_t entry);
RW16_API int32_t GETDISPLAYTOTALSIZEY(int32_t entry);
RW16_API int32_t GETDISPLAYLEFTMARGIN(int32_t entry);
RW16_API int32_t GETDISPLAYUPPERMARGIN(int32_t entry);
RW16_API int32_t GETDISPLAYRIGHTMARGIN(int32_t entry);
RW16_API int32_t GETDISPLAYLOWERMARGIN(int32_t entry);
RW16_API int32_t GETDISPLAYOVERLAPSIZE(int32_t entry);
RW16_API int32_t GETSYMBOLSIZE(int32_t entry);
RW16_API int32_t GETSYMBOLHORIZLINE(int32_t entry);
RW16_API int32_t GETSYMBOLVERTLINE(int32_t entry);
// Per-window text styles take the window first.
RW16_API void SETDLLDESCRIPTIONSTRUCTURE(int32_t window, const rw::FONTOPTIONS& record);
RW16_API void GETDLLDESCRIPTIONSTRUCTURE(int32_t window, rw::FONTOPTIONS& record);
RW16_API void SETDLLWIREIDSTRUCTURE(int32_t window, const rw::FONTOPTIONS& record);
RW16_API void GETDLLWIREIDSTRUCTURE(int32_t window, rw::FONTOPTIONS& record);
RW16_API void SETDLLTERMINALIDSTRUCTURE(int32_t window, const rw::FONTOPTIONS& record);
RW16_API void GETDLLTERMINALIDSTRUCTURE(int32_t window, rw::FONTOPTIONS& record);
RW16_API void SETDLLDESCRIPTIONZOOM100STRUCTURE(const rw::FONTOPTIONS& record);
RW16_API void GETDLLDESCRIPTIONZOOM100STRUCTURE(rw::FONTOPTIONS& record);
RW16_API void SETDLLWIREIDZOOM100STRUCTURE(const rw::FONTOPTIONS& record);
RW16_API void GETDLLWIREIDZOOM100STRUCTURE(rw::FONTOPTIONS& record);
RW16_API void SETDLLTERMINALIDZOOM100STRUCTURE(const rw::FONTOPTIONS& record);
RW16_API void GETDLLTERMINALIDZOOM100STRUCTURE(rw::FONTOPTIONS& record);
RW16_API void GETSYMBOLLINECODESTRUCTURE(rw::LINECODE& record, int32_t lineCode);
RW16_API void SETSYMBOLLINECODESTRUCTURE(const rw::LINECODE& record, int32_t lineCode);
RW16_API void GETDLLXOVERSTRUCTURE(rw::CrossoverOptionsWide& record);
RW16_API void GETOBJECTBOUNDARIES(const rw::DRAWINGOBJECT& object, int32_t& left, int32_t& top, int32_t& right,
                                  int32_t& bottom);
RW16_API int32_t GETMOUSEBUTTON();
RW16_API int32_t GETESCKEY();

// ---------------------------------------------------------------------------
// Ladder cell array
RW16_API void SIZELADINDEXARRAY(int32_t rungs, int32_t columns);
RW16_API int32_t GETUBLADINDEX(int32_t dimension);
RW16_API void SIZELADXOVERARRAY(int32_t rungs, int32_t columns);
RW16_API int32_t GETUBLADXOVER(int32_t dimension);
RW16_API void SETLADXOVER(int32_t rung, int32_t column, int32_t value);
RW16_API int32_t GETLADXOVER(int32_t rung, int32_t column);
RW16_API void SETLADINDEX(int32_t rung, int32_t plane, int32_t column, const rw::LADINDEX& cell);
RW16_API void GETLADINDEX(int32_t rung, int32_t plane, int32_t column, rw::LADINDEX& cell);
RW16_API void SETLADINDEXSYMBOLPTR(int32_t rung, int32_t plane, int32_t column, int32_t value);
RW16_API int32_t GETLADINDEXSYMBOLPTR(int32_t rung, int32_t plane, int32_t column);
RW16_API void SETLADINDEXLTLINE(int32_t rung, int32_t plane, int32_t column, int32_t value);
RW16_API int32_t GETLADINDEXLTLINE(int32_t rung, int32_t plane, int32_t column);
RW16_API void SETLADINDEXRBLINE(int32_t rung, int32_t plane, int32_t column, int32_t value);
RW16_API int32_t GETLADINDEXRBLINE(int32_t rung, int32_t plane, int32_t column);
RW16_API void SETLADINDEXASSIGNMENTPTR(int32_t rung, int32_t plane, int32_t column, int32_t value);
RW16_API int32_t GETLADINDEXASSIGNMENTPTR(int32_t rung, int32_t plane, int32_t column);
RW16_API void SETLADINDEXASSIGNMENT2PTR(int32_t rung, int32_t plane, int32_t column, int32_t value);
RW16_API int32_t GETLADINDEXASSIGNMENT2PTR(int32_t rung, int32_t plane, int32_t column);
RW16_API void SETLADINDEXDESCRIPTIONPTR(int32_t rung, int32_t plane, int32_t column, int32_t value);
RW16_API int32_t GETLADINDEXDESCRIPTIONPTR(int32_t rung, int32_t plane, int32_t column);
RW16_API void SETLADINDEXHIGHLIGHT(int32_t rung, int32_t plane, int32_t column, int32_t value);
RW16_API int32_t GETLADINDEXHIGHLIGHT(int32_t rung, int32_t plane, int32_t column);
// Sets the Highlight byte of the cells of the rows from (firstRung, firstPlane)
// to (lastRung, lastPlane) (rung by rung, the vertical row before the
// horizontal one) in columns firstColumn..lastColumn; answers how many cells
// of the table it set.
RW16_API int32_t SETLADINDEXHIGHLIGHTROWS(int32_t firstRung, int32_t firstPlane, int32_t lastRung, int32_t lastPlane,
                                          int32_t firstColumn, int32_t lastColumn, int32_t value);
RW16_API void SETLADINDEXDEFECTIVE(int32_t rung, int32_t plane, int32_t column, int32_t value);
RW16_API int32_t GETLADINDEXDEFECTIVE(int32_t rung, int32_t plane, int32_t column);
RW16_API void SETLADINDEXENABLED(int32_t rung, int32_t plane, int32_t column, int32_t value);
RW16_API int32_t GETLADINDEXENABLED(int32_t rung, int32_t plane, int32_t column);
RW16_API void SETLADINDEXROTATED(int32_t rung, int32_t plane, int32_t column, int32_t value);
RW16_API int32_t GETLADINDEXROTATED(int32_t rung, int32_t plane, int32_t column);
RW16_API void SETLADINDEXBITPROPERTY(int32_t rung, int32_t plane, int32_t column, int32_t value);
RW16_API int32_t GETLADINDEXBITPROPERTY(int32_t rung, int32_t plane, int32_t column);
RW16_API void SETLADINDEXSOUNDEFFECTINDEX(int32_t rung, int32_t plane, int32_t column, int32_t value);
RW16_API int32_t GETLADINDEXSOUNDEFFECTINDEX(int32_t rung, int32_t plane, int32_t column);
RW16_API int32_t GETLADINDEXFRAME(int32_t rung, int32_t plane, int32_t column);
RW16_API void SETLADINDEXPROPERTY1(int32_t rung, int32_t plane, int32_t column, float value);
RW16_API void GETLADINDEXPROPERTY1(int32_t rung, int32_t plane, int32_t column, float& value);
RW16_API void SETLADINDEXPROPERTY2(int32_t rung, int32_t plane, int32_t column, float value);
RW16_API void GETLADINDEXPROPERTY2(int32_t rung, int32_t plane, int32_t column, float& value);
// ID-box texts take the box type (1..4) first.
RW16_API void SETLADINDEXIDBOXPTR(int32_t type, int32_t rung, int32_t plane, int32_t column, int32_t value);
RW16_API int32_t GETLADINDEXIDBOXPTR(int32_t type, int32_t rung, int32_t plane, int32_t column);
RW16_API int32_t ACCESSDEFECTIVEVALUE(int32_t command, uint8_t& defect, int32_t a, int32_t b);
RW16_API int32_t ACCESSLADINDEXDEFECTIVE(int32_t command, int32_t rung, int32_t plane, int32_t column, int32_t a,
                                         int32_t b);
RW16_API void SETSYMBOLLINESHORTBITS(int32_t rung, int32_t plane, int32_t column);
// A packed 61-byte cell.
RW16_API void RESETSYMBOLLINESHORTBITS(uint8_t* packedCell);
RW16_API void RESETSYMBOLLINESHORTBITSLONG(rw::LADINDEX& cell);
RW16_API void SETADJOININGSYMBOLLINESHORTBITS(int32_t rung, int32_t plane, int32_t column);
RW16_API int32_t GETFIRSTUSEDRUNG(int32_t& plane, int32_t& column);
RW16_API int32_t GETFIRSTUSEDCOL(int32_t& rung, int32_t& plane);
RW16_API int32_t GETLASTUSEDCOL(int32_t& rung, int32_t& plane);
RW16_API int32_t GETLASTUSEDRUNG(int32_t& plane, int32_t& column, int32_t skipRungNumbers);
RW16_API int32_t ISRUNGOCCUPIED(int32_t rung, int32_t plane, int32_t withDrawingObjects);
RW16_API int32_t ISCOLUMNOCCUPIED(int32_t plane, int32_t column, int32_t withDrawingObjects);
RW16_API int32_t DOESRUNGINTERSECTXFMRS(int32_t rung);
RW16_API int32_t DOESCOLUMNINTERSECTXFMRS(int32_t column);
RW16_API int32_t SYMBOLPTREXIST(int32_t symbol);
RW16_API int32_t GETTOTALOFCLASSTYPE(int32_t classType, int32_t symbolClass);
RW16_API void SETALLPROPERTY1(int32_t classType, int32_t value);
RW16_API int32_t GETMULTICELLSYMBOLIDFROMPOSITION(int32_t rung, int32_t plane, int32_t column);

// ---------------------------------------------------------------------------
// Record converters: packed (engine tables, files) <-> wide (boundary) layouts,
// and the older record layouts of earlier files. Source first, target second;
// a converter writes only the target fields it carries.
#include "shared/records/records.h"

RW16_API void SHORTTOLONGLADINDEX(const rw::LadIndexPacked& packed, rw::LADINDEX& wide);
RW16_API void LONGTOSHORTLADINDEX(const rw::LADINDEX& wide, rw::LadIndexPacked& packed);
RW16_API void SHORTTOLONGLADSYMBOL(const rw::LadSymbolPacked& packed, rw::LADSYMBOL& wide);
RW16_API void LONGTOSHORTLADSYMBOL(const rw::LADSYMBOL& wide, rw::LadSymbolPacked& packed);
RW16_API void SHORTTOLONGSYMBOLDRAWINGOBJECT(const rw::SymbolDrawingObjectPacked& packed,
                                             rw::SYMBOLDRAWINGOBJECT& wide);
RW16_API void LONGTOSHORTSYMBOLDRAWINGOBJECT(const rw::SYMBOLDRAWINGOBJECT& wide,
                                             rw::SymbolDrawingObjectPacked& packed);
RW16_API void SHORTTOLONGXFMR(const rw::XfmrPacked& packed, rw::XFMR& wide);
RW16_API void LONGTOSHORTXFMR(const rw::XFMR& wide, rw::XfmrPacked& packed);
RW16_API void SHORTTOLONGCOMMONPOINT(const rw::CommonPointPacked& packed, rw::COMMONPOINT& wide);
RW16_API void LONGTOSHORTCOMMONPOINT(const rw::COMMONPOINT& wide, rw::CommonPointPacked& packed);
RW16_API void SHORTTOLONGLADASSIGNMENT(const rw::LadAssignmentPacked& packed, rw::LADASSIGNMENT& wide);
RW16_API void LONGTOSHORTLADASSIGNMENT(const rw::LADASSIGNMENT& wide, rw::LadAssignmentPacked& packed);
RW16_API void SHORTTOLONGPBASSIGNMENT(const rw::PbAssignmentPacked& packed, rw::PBASSIGNMENT& wide);
RW16_API void LONGTOSHORTPBASSIGNMENT(const rw::PBASSIGNMENT& wide, rw::PbAssignmentPacked& packed);
RW16_API void SHORTTOLONGDISPLAY(const rw::DisplayRecordPacked& packed, rw::DisplayRecord& wide);
RW16_API void LONGTOSHORTDISPLAY(const rw::DisplayRecord& wide, rw::DisplayRecordPacked& packed);
RW16_API void SHORTTOLONGSYMBOLSIZE(const rw::SymbolSizePacked& packed, rw::SymbolSize& wide);
RW16_API void LONGTOSHORTSYMBOLSIZE(const rw::SymbolSize& wide, rw::SymbolSizePacked& packed);
RW16_API void SHORTTOLONGXOVER(const rw::CrossoverOptions& packed, rw::CrossoverOptionsWide& wide);
RW16_API void SHORTTOLONGFONTOPTIONS(const rw::FontOptionsPacked& packed, rw::FONTOPTIONS& wide);
RW16_API void LONGTOSHORTFONTOPTIONS(const rw::FONTOPTIONS& wide, rw::FontOptionsPacked& packed);
RW16_API void SHORTTOLONGPOWERPOINT(const rw::PowerPointPacked& packed, rw::POWERPOINT& wide);
RW16_API void LONGTOSHORTPOWERPOINT(const rw::POWERPOINT& wide, rw::PowerPointPacked& packed);
RW16_API void SHORTTOLONGSYMBOLDRAWEDIT(const rw::DrawingObjectPacked& packed, rw::DRAWINGOBJECT& wide);
RW16_API void LONGTOSHORTSYMBOLDRAWEDIT(const rw::DRAWINGOBJECT& wide, rw::DrawingObjectPacked& packed);
RW16_API void CONVERTLADSYMBOL100STRUCTURE(const rw::LadSymbol100& old, rw::LadSymbolPacked& packed);
RW16_API void CONVERTV12TOSYMBOLDRAWINGOBJECTSTRUCTURE(const rw::SymbolDrawingObjectV12& old,
                                                       rw::SymbolDrawingObjectPacked& packed);
RW16_API void CONVERTV11TODRAWINGOBJECTSTRUCTURE(const rw::DrawingObjectV11& old, rw::DRAWINGOBJECT& object,
                                                 int32_t shift);
RW16_API void CONVERTV12TODRAWINGOBJECTSTRUCTURE(const rw::DrawingObjectV12& old, rw::DRAWINGOBJECT& object,
                                                 int32_t shift);
RW16_API void CONVERTDRAWINGOBJECTTOV11STRUCTURE(const rw::DRAWINGOBJECT& object, rw::DrawingObjectV11& old);
RW16_API void SHORTTOLONGSYMBOLDRAWEDITV11(const rw::DrawingObjectV11& old, rw::DRAWINGOBJECT& object);
RW16_API void LONGTOSHORTSYMBOLDRAWEDITV11(const rw::DRAWINGOBJECT& object, rw::DrawingObjectV11& old);

// ---------------------------------------------------------------------------
// Power-flow map. Map points are addressed (row, column), row first, from 1.
// Declared above: LADDERTOMAPPOS, GETPOWERFLOWFLAGS, GETLASTFLOWBIT (the mask
// as its low and high 32-bit halves).
RW16_API void RESETFLOWMAPARRAY();
RW16_API void RESETFLOWMAPTESTARRAY();
RW16_API void RESETFLOWMAPTESTMODIFIEDARRAY();
RW16_API void ERASEFLOWMAPARRAY();
RW16_API void ERASEFLOWMAPTESTARRAY();
RW16_API void SYNCHRONIZEFLOWMAPTESTS();
// Single points outside the map are ignored (getters answer 0).
RW16_API void SETFLOWMAPFLAG(int32_t row, int32_t column, int32_t value);
RW16_API int32_t GETFLOWMAPFLAGVALUE(int32_t row, int32_t column);
RW16_API void SETFLOWMAPTESTS(int32_t row, int32_t column, int32_t value);
RW16_API double GETFLOWMAPTESTVALUE(int32_t row, int32_t column);
RW16_API int32_t GETFLOWMAPTESTSARRAYMAXY();
RW16_API int32_t GETFLOWMAPTESTSARRAYMAXX();
RW16_API void GETFLOWMAPTESTUBOUNDS(int32_t& lastRow, int32_t& lastColumn);
RW16_API void LADDERTOMAPBYPOSITION(int32_t along, int32_t across, int32_t rung, int32_t plane, int32_t column,
                                    int32_t rotatedBits, int32_t& row, int32_t& mapColumn);
RW16_API void FLOWPOWERINMAP(int32_t bit, int32_t row, int32_t column);
RW16_API void ERASEPOWERINMAP(int32_t bit, int32_t row, int32_t column);
RW16_API void RESETPOWERINMAP(int32_t bit, int32_t row, int32_t column);
RW16_API void COPYFLOWMAPTESTID(int32_t fromBit, int32_t toBit);

// ---------------------------------------------------------------------------
// Rung usage, grid queries and animation frames. Declared above:
// SETRUNGUSAGEARRAY, CELLINTERSECTLT, CELLINTERSECTRB,
// GETHORIZONTALCELLUPPERHEIGHT, SYMBOLNEXTFRAME, SYMBOLPREVIOUSFRAME.
RW16_API int32_t GETLEFTCOL(int32_t rung, int32_t plane);
RW16_API int32_t GETRIGHTCOL(int32_t rung, int32_t plane);
RW16_API int32_t GETTOPRUNG();
RW16_API int32_t GETBOTTOMRUNG();
RW16_API int32_t GETABSLEFTCOL();
RW16_API int32_t GETABSRIGHTCOL();
RW16_API int32_t GETRUNGUSAGESTART(int32_t rung, int32_t plane);
RW16_API int32_t GETRUNGUSAGEEND(int32_t rung, int32_t plane);
RW16_API int32_t GETRUNGUSAGEMIN(int32_t rung);
RW16_API int32_t GETRUNGUSAGEMAX(int32_t rung);
RW16_API int32_t GETRUNGUSAGEARRAYUBOUND();
// Rectangles are (left, top, right, bottom).
RW16_API int32_t ISCELLVISIBLE(int32_t window, int32_t rung, int32_t plane, int32_t column, int32_t hScroll,
                               int32_t vScroll, const int32_t* rect);
RW16_API int32_t ISENTIRECELLVISIBLE(int32_t window, int32_t rung, int32_t plane, int32_t column, int32_t hScroll,
                                     int32_t vScroll, const int32_t* rect);
RW16_API int32_t GETHORIZONTALCELLLOWERHEIGHT(int32_t window);
// Rectangles 1 to n, four values each.
RW16_API int32_t OVERLAPPEDRECTS(const int32_t* rects, int32_t count);
RW16_API void GETLASTVALIDPOINT(int32_t side, int32_t* rects, int32_t box, int32_t count);
RW16_API void SYMBOLSTARTFRAME(int32_t rung, int32_t plane, int32_t column);
RW16_API void SYMBOLENDFRAME(int32_t rung, int32_t plane, int32_t column);

// ---------------------------------------------------------------------------
// Drawing-layer object store
// Object sets: 0 the diagram's drawing layer (with one grid reference per
// object), 1 the pictures of multi-cell symbols; the legend and the picture
// slots have exports of their own. Element 0 of every table is not used.
// An object-array argument is the address of element 0 of an engine object
// array, as GETDRAWINGOBJECTARRAYPTR answers it (any other address is ignored);
// the functions that also take a count read elements 1..count and accept the
// main program's own arrays too (GETSYMBOLDRAWEDITARRAYPTR). A text-pool
// argument is the pool's set number, 0 or 1.
#include "platform/gdi/gdi_types.h"

RW16_API void SIZEDRAWINGOBJECTARRAY(int32_t set, int32_t n);
RW16_API void RESIZEDRAWINGOBJECTARRAY(intptr_t array, int32_t n);
RW16_API int32_t INCREASEDRAWINGOBJECTARRAY(intptr_t array);
RW16_API int32_t ACCESSDRAWINGOBJECTARRAY(int32_t command, int32_t set, int32_t n);
RW16_API int32_t GETUBDRAWINGOBJECTS(int32_t which);
RW16_API void ACCESSDRAWINGOBJECTSTRUCTURE(int32_t operation, int32_t set, int32_t n, rw::DRAWINGOBJECT& record);
RW16_API int32_t ACCESSDRAWINGOBJECTSTATUS(int32_t operation, int32_t set, int32_t n, int32_t value);
RW16_API int32_t GETDRAWINGOBJECTTYPE(int32_t set, int32_t n);
RW16_API int32_t ACCESSDRAWINGOBJECTOPTIONS(int32_t operation, int32_t n, int32_t bit, int32_t value);
RW16_API int32_t ACCESSDRAWINGOBJECTHANDLE(int32_t command, int32_t nOrHandle, int32_t value);
RW16_API void GETDRAWINGOBJECTGRIDREFERENCESTRUCTURE(int32_t n, rw::DrawingObjectGridReference& record);
RW16_API void SETDRAWINGOBJECTGRIDREFERENCESTRUCTURE(int32_t n, const rw::DrawingObjectGridReference& record);
RW16_API intptr_t GETDRAWINGOBJECTARRAYPTR(int32_t set);
RW16_API intptr_t GETSYMBOLDRAWEDITARRAYPTR(rw::DRAWINGOBJECT& element);
RW16_API int32_t GETTOTALOFDRAWINGOBJECTTYPE(intptr_t array, int32_t type);
RW16_API int32_t GETTOTALOFDRAWINGOBJECTTYPEPROCEDURE(int32_t set, int32_t type);
RW16_API int32_t GETTOTALHIGHLIGHTEDOBJECTTYPE(intptr_t array, int32_t count, int32_t type);
RW16_API int32_t GETDRAWINGOBJECTMAXX();
RW16_API int32_t GETDRAWINGOBJECTMAXY();
RW16_API int32_t GETDRAWINGOBJECTSBOUNDINGRECT(intptr_t array, int32_t count, gdi::RECT& rect);
// Drawing-text pools 0 and 1.
RW16_API void SIZEDRAWINGTEXTARRAY(int32_t set, int32_t n, int32_t keep);
RW16_API int32_t GETUBDRAWINGTEXT(int32_t set);
RW16_API void ACCESSDRAWINGTEXT(int32_t operation, int32_t set, int32_t n, char* text);
RW16_API int32_t GETDRAWINGTEXTLENGTH(int32_t set, int32_t n);
RW16_API int32_t EDITELEMENTINDRAWINGTEXTSTRINGARRAY(int32_t pool, const char* text, int32_t n);
RW16_API int32_t EDITELEMENTINDRAWINGTEXTSTRINGARRAYPROCEDURE(int32_t set, const char* text, int32_t n);
RW16_API int32_t DELETEELEMENTINDRAWINGTEXTSTRINGARRAY(int32_t pool, int32_t n);
RW16_API int32_t DELETEELEMENTINDRAWINGTEXTSTRINGARRAYPROCEDURE(int32_t set, int32_t n);
RW16_API void DELETEDRAWINGTEXTINARRAY(intptr_t objects, int32_t pool, int32_t n);
RW16_API void DELETEDRAWINGTEXTINARRAYPROCEDURE(int32_t set, int32_t n);
// Legend: objects, texts, font names and the size values (1 width, 2 height,
// 3 left, 4 top).
RW16_API void SIZELEGENDOBJECTARRAY(int32_t n);
RW16_API void RESIZELEGENDOBJECTARRAY(int32_t n);
RW16_API int32_t GETUBLEGENDOBJECTS();
RW16_API void GETLEGENDOBJECTSTRUCTURE(int32_t n, rw::DRAWINGOBJECT& record);
RW16_API void SETLEGENDOBJECTSTRUCTURE(int32_t n, const rw::DRAWINGOBJECT& record);
RW16_API void SIZELEGENDTEXTARRAY(int32_t n);
RW16_API void RESIZELEGENDTEXTARRAY(int32_t n);
RW16_API int32_t GETUBLEGENDTEXT();
RW16_API void GETLEGENDTEXT(int32_t n, char* text);
RW16_API void SETLEGENDTEXT(int32_t n, const char* text);
RW16_API int32_t GETLEGENDTEXTLENGTH(int32_t n);
RW16_API void SIZELEGENDFONTTABLEARRAY(int32_t n);
RW16_API void RESIZELEGENDFONTTABLEARRAY(int32_t n);
RW16_API int32_t GETUBLEGENDFONTTABLE();
RW16_API void GETLEGENDFONTNAME(int32_t n, char* name);
RW16_API void SETLEGENDFONTNAME(int32_t n, const char* name);
RW16_API int32_t GETLEGENDFONTNAMELENGTH(int32_t n);
RW16_API int32_t EDITELEMENTINLEGENDTEXTARRAY(int32_t n, const char* text);
RW16_API int32_t DELETEELEMENTINLEGENDTEXTARRAY(int32_t n);
// Removes the text of legend object n and lowers the text indexes above it.
RW16_API void DELETELEGENDTEXTINARRAY(int32_t n);
RW16_API int32_t ACCESSLEGENDSIZE(int32_t operation, int32_t which, int32_t value);
RW16_API int32_t GETTOTALOFLEGENDOBJECTTYPE(int32_t type);
// Picture slots 1..9 (slot 0 holds none); the engine deletes a slot's bitmap
// and device context when told.
RW16_API void SIZEDLLBITMAPOBJECTARRAY(int32_t n);
RW16_API int32_t GETUBBITMAPOBJECTARRAY();
RW16_API void SETDLLBITMAPOBJECTARRAY(int32_t slot, const rw::DisplayBitmap& record);
RW16_API void GETDLLBITMAPOBJECTARRAY(int32_t slot, rw::DisplayBitmap& record);
RW16_API void DELETEBITMAPOBJECTBITMAP(int32_t slot);
RW16_API void DELETEALLBITMAPOBJECTBITMAPS();
RW16_API int32_t GETTOTALBITMAPOBJECTPTR(intptr_t array, int32_t slot);
RW16_API int32_t GETTOTALLEGENDBITMAPOBJECTPTR(int32_t slot);
RW16_API int32_t GETTOTALLEGENDBITMAPOBJECTSWITHPICTURES();
RW16_API int32_t SETALLBITMAPOBJECTSWITHPTRVALUETOVALUE(int32_t from, int32_t to);
RW16_API int32_t SETALLLEGENDBITMAPOBJECTSWITHPTRVALUETOVALUE(int32_t from, int32_t to);

// ---------------------------------------------------------------------------
// Texts handed out as new strings (MAKEFULLPATH, ACCESSPASSWORD, ...) are
// released with this function.
RW16_API void RW16_FREESTRING(char* text);

// ---------------------------------------------------------------------------
// Symbol table, draw data and symbol classes
RW16_API void SIZELADSYMBOLARRAY(int32_t n, int32_t keep);
RW16_API int32_t GETUBLADSYMBOL();
RW16_API void GETLADSYMBOLSTRUCTURE(int32_t n, rw::LADSYMBOL& symbol);
RW16_API void SETLADSYMBOLSTRUCTURE(int32_t n, const rw::LADSYMBOL& symbol);
RW16_API int32_t GETLADSYMBOLCLASSTYPE(int32_t n);
RW16_API void SETLADSYMBOLCLASSTYPE(int32_t n, int32_t value);
RW16_API int32_t GETLADSYMBOLCLASS(int32_t n);
RW16_API void SETLADSYMBOLCLASS(int32_t n, int32_t value);
RW16_API int32_t GETLADSYMBOLDRAWPTR(int32_t n);
RW16_API void SETLADSYMBOLDRAWPTR(int32_t n, int32_t value);
RW16_API int32_t GETLADSYMBOLMAPVALUE(int32_t n);
RW16_API void SETLADSYMBOLMAPVALUE(int32_t n, int32_t value);
RW16_API int32_t ISSYMBOLLOADEDINLADSYMBOLARRAY(const char* library, const char* name);
RW16_API void DELETEDATAINLADARRAYS(int32_t n);
RW16_API void SIZELADDRAWARRAY(int32_t n, int32_t keep);
RW16_API int32_t GETUBLADDRAW();
RW16_API void GETLADDRAWSTRUCTURE(int32_t n, rw::SYMBOLDRAWINGOBJECT& primitive);
RW16_API void SETLADDRAWSTRUCTURE(int32_t n, const rw::SYMBOLDRAWINGOBJECT& primitive);
RW16_API void SIZELADDRAWPTRSARRAY(int32_t n, int32_t keep);
RW16_API int32_t GETUBLADDRAWPTRS();
RW16_API void GETLADDRAWPTRSSTRUCTURE(int32_t n, rw::PTRRANGE& range);
RW16_API void SETLADDRAWPTRSSTRUCTURE(int32_t n, const rw::PTRRANGE& range);
RW16_API int32_t GETLADDRAWPTRSSTART(int32_t n);
RW16_API void SETLADDRAWPTRSSTART(int32_t n, int32_t value);
RW16_API int32_t GETLADDRAWPTRSEND(int32_t n);
RW16_API void SETLADDRAWPTRSEND(int32_t n, int32_t value);
// 1 read and valid, 2 read but the trailer is wrong, else a run-time error number.
RW16_API int32_t LOADDLLDATAFILE(const char* path);
RW16_API void GETCLASSSTRUCTURE(int32_t n, rw::CLASSRECORD& record);
RW16_API int32_t GETCLASSTYPE(int32_t n);
RW16_API int32_t GETCLASSMAXFRAMES(int32_t n);
RW16_API int32_t GETCLASSMAPVALUE(int32_t n);
RW16_API int32_t GETCLASSLINESTYLE(int32_t n);
RW16_API int32_t GETCLASSTEXTBOXUSAGE(int32_t n);
RW16_API int64_t GETCLASSMENUINFO(int32_t n);
RW16_API char* ACCESSSYMBOLCONNECTIONDESCRIPTION(int32_t direction, int32_t connection, int32_t symbolClass,
                                                 const char* text);

// ---------------------------------------------------------------------------
// Project access settings. ACCESSPASSWORD directions: 0 get, 2 verify (kind 1:
// "-1" when the text matches the password, else "0"), any other value set.
// A get of kind 1 never returns the password: "" when none is set, else a
// fixed marker.
RW16_API int32_t ACCESSPERMISSIONFLAG(int32_t direction, int32_t setting, int32_t value);
RW16_API char* ACCESSPASSWORD(int32_t direction, int32_t kind, const char* text);
RW16_API char* ACCESSOWNERINFORMATION(int32_t direction, const char* text);

// ---------------------------------------------------------------------------
// File copy and path routines. File numbers are those of the engine's file
// table (engine/model/file_routines.h).
RW16_API char* MAKEFULLPATH(const char* folder, const char* name);
// The engine reaches the file at `nativePath` (the file system's own bytes)
// by that path's text from now on, where two names on disk read as one text
// (shared/file_names.h, chooseFileSystemPath). The program tells it the file
// the user picked.
RW16_API void CHOOSEFILESYSTEMPATH(const char* nativePath);
RW16_API void COPYFILEDATADLL(int32_t& result, int32_t source, int32_t target, int64_t count,
                              int32_t showMessage);

// ---------------------------------------------------------------------------
// Texts and font tables
RW16_API void SIZEDESCRIPTIONTEXTARRAY(int32_t n);
RW16_API void RESIZEDESCRIPTIONTEXTARRAY(int32_t n);
RW16_API int32_t GETUBDESCRIPTIONTEXT();
RW16_API void GETDESCRIPTIONTEXT(int32_t n, char* buffer);
RW16_API void SETDESCRIPTIONTEXT(int32_t n, const char* text);
RW16_API int32_t GETDESCRIPTIONTEXTLENGTH(int32_t n);
RW16_API void SIZEWIREIDTEXTARRAY(int32_t n);
RW16_API void RESIZEWIREIDTEXTARRAY(int32_t n);
RW16_API int32_t GETUBWIREIDTEXT();
RW16_API void GETWIREIDTEXT(int32_t n, char* buffer);
RW16_API void SETWIREIDTEXT(int32_t n, const char* text);
RW16_API int32_t GETWIREIDTEXTLENGTH(int32_t n);
RW16_API void SIZEIDBOXTEXTARRAY(int32_t n);
RW16_API void RESIZEIDBOXTEXTARRAY(int32_t n);
RW16_API int32_t GETUBIDBOXTEXT();
RW16_API void GETIDBOXTEXT(int32_t n, char* buffer);
RW16_API void SETIDBOXTEXT(int32_t n, const char* text);
RW16_API int32_t GETIDBOXTEXTLENGTH(int32_t n);
RW16_API int32_t EDITELEMENTINDESCRIPTIONTEXTARRAY(int32_t n, const char* text);
RW16_API int32_t EDITELEMENTINTERMINALIDTEXTARRAY(int32_t n, const char* text);
RW16_API int32_t DELETEELEMENTINDESCRIPTIONTEXTARRAY(int32_t n);
RW16_API int32_t DELETEELEMENTINWIREIDTEXTARRAY(int32_t n);
RW16_API int32_t DELETEELEMENTINTERMINALIDTEXTARRAY(int32_t n);
RW16_API void SIZEFONTTABLEARRAY(int32_t n);
RW16_API void RESIZEFONTTABLEARRAY(int32_t n);
RW16_API int32_t GETUBFONTTABLE();
RW16_API void GETFONTNAME(int32_t n, char* buffer);
RW16_API void SETFONTNAME(int32_t n, const char* name);
RW16_API int32_t GETFONTNAMELENGTH(int32_t n);
RW16_API int32_t ADDFONTNAMETOFONTTABLE(const char* name);
RW16_API int32_t ISFONTTABLEPTRVALID(int32_t n);
RW16_API void OFFSETFONTTABLEPTRS(int32_t first, int32_t delta);
RW16_API void CHANGEFONTTABLEPTR(int32_t from, int32_t to);
RW16_API void UPDATEFONTTABLE();

// ---------------------------------------------------------------------------
// Display options, zoom and geometry, the display frame, drawing primitives
// and packed polygons. Declared above: GETSCREENZOOMVALUE, GETXOVERBOXSIZE,
// DISPLAYREFRESH. Zoom values are 32-bit floats; rectangles are four int32
// (left, top, right, bottom), inclusive unless a primitive's exact flag says
// otherwise; a VisibleRange is its 12-byte block; a HighlightedArea is the
// main program's 38 int32 values.
RW16_API float SETSCREENZOOMVALUE(int32_t entry, float zoom);
RW16_API void ZOOMTEXTBOXSTRUCTURE(rw::FONTOPTIONS& target, const rw::FONTOPTIONS& source, float zoom);
RW16_API void ZOOMSYMBOLSTRUCTURE(int32_t entry, float zoom);
RW16_API void ZOOMDISPLAYSTRUCTURE(int32_t entry, float zoom);
RW16_API void ZOOMXOVERSTRUCTURE(int32_t window, float zoom);
RW16_API void SETDISPLAYSTRUCTURE(int32_t entry, int32_t copyToReference);
RW16_API int32_t ZOOMINDRAWINGOBJECTXY(int32_t value, float zoom);
// A zoom of 0 counts as 1.
RW16_API int32_t ZOOMOUTVALUE(int32_t entry, int32_t value);
RW16_API int32_t GETDIAGRAMTOTALSIZEX(float zoom, int32_t column, int32_t plane);
RW16_API int32_t GETDIAGRAMTOTALSIZEY(float zoom, int32_t rung, int32_t plane);
RW16_API int32_t GETTOTALSIZEXFROMCONNECTINGLINESIZE(int32_t lineLength);
RW16_API int32_t GETTOTALSIZEYFROMCONNECTINGLINESIZE(int32_t lineLength);
// A pitch of 1 or less fits no column or rung (0).
RW16_API int32_t GETMAXCOLS(int32_t cellWidth);
RW16_API int32_t GETMAXRUNGS(int32_t rungHeight);
RW16_API int32_t GETSYMBOLLC(float zoom, int32_t column, int32_t plane);
RW16_API int32_t GETSYMBOLRC(float zoom, int32_t column, int32_t plane);
RW16_API int32_t GETSYMBOLUR(float zoom, int32_t rung, int32_t plane);
RW16_API int32_t GETSYMBOLLR(float zoom, int32_t rung, int32_t plane);
RW16_API void GETSYMBOLBOXXY(float zoom, int32_t rung, int32_t plane, int32_t column, int32_t* box,
                             int32_t hScroll, int32_t vScroll);

RW16_API int32_t GETGLBDISPLAYGRIDLAYER();
RW16_API int32_t GETGLBDISPLAYDRAWINGLAYER();
RW16_API int32_t GETGLBDISPLAYGRIDLAYERLOCK();
RW16_API int32_t GETGLBDISPLAYDRAWINGLAYERLOCK();
RW16_API void SETGLBDISPLAYOUTLINES();
RW16_API void RESETGLBDISPLAYOUTLINES();
RW16_API int32_t GETGLBDISPLAYOUTLINES();
RW16_API int32_t ACCESSDIAGRAMSPACINGTEXTLAYOUTTYPE(int32_t operation, int32_t value);
RW16_API void SETXOVERMAXSELECTIONS(int32_t count);
RW16_API int32_t GETXOVERMAXSELECTIONS();
RW16_API void SETXOVERCONNECTION(int32_t value);
RW16_API int32_t GETXOVERCONNECTION();
RW16_API void SETXOVERNOCONNECTION(int32_t value);
RW16_API int32_t GETXOVERNOCONNECTION();
RW16_API void SETXOVERSELECTIONS();
RW16_API int32_t GETCLOSESTQBCOLORINDEX(int32_t colour);
RW16_API int32_t ACCESSCONVERTTOSCHEMECOLORS(int32_t operation);
RW16_API void DRAWLINE(int32_t dc, const rw::SymbolSize& size, int32_t plane, const int32_t* box, int32_t colour,
                       int32_t style, int32_t defective);
RW16_API void DRAWEMPTYSYMBOLBOX(int32_t dc, const int32_t* box);
RW16_API void DEBUGDRAWRECT(int32_t dc, const int32_t* box);
RW16_API int32_t SYMBOLCLASSTYPESUPPORTSSOUNDEFFECTS(int32_t classType);

// The device context comes before the window handle.
RW16_API void SETDLLPICTUREBOXARRAY(int32_t window, int32_t dc, int32_t handle, int32_t width, int32_t height);
RW16_API void SETDLLBITMAPARRAY(int32_t window, const rw::DisplayBitmap& buffer);
RW16_API void ERASEDISPLAY(int32_t window);
RW16_API void DISPLAYSCREEN(int32_t window, int32_t refresh, int32_t* area);
RW16_API void DISPLAYDRAW(int32_t dc, int32_t window, int32_t firstRung, int32_t lastRung, int32_t firstColumn,
                          int32_t lastColumn, int32_t erase, const int32_t* rect, int32_t hScroll, int32_t vScroll,
                          int32_t* area, int32_t snapOffsetX, int32_t snapOffsetY, int32_t snap);
RW16_API void DISPLAYERASEBACKGROUND(int32_t dc, const rw::FONTOPTIONS& terminalStyle,
                                     const rw::FONTOPTIONS& wireStyle, int32_t firstRung, int32_t lastRung,
                                     int32_t firstColumn, int32_t lastColumn, int32_t hScroll, int32_t vScroll,
                                     float zoom);
RW16_API void GETDISPLAYSTARTEND(int32_t window, int32_t hScroll, int32_t vScroll, const int32_t* rect,
                                 uint8_t* range, float zoom);
RW16_API void SETDISPLAYSTARTSTOPSTRUCTURE(int32_t window, const uint8_t* range);
RW16_API void GETDISPLAYSTARTSTOPSTRUCTURE(int32_t window, uint8_t* range);
RW16_API int32_t GETDLLDISPLAYSTARTSTOPRUNGSTART(int32_t window);
RW16_API int32_t GETDLLDISPLAYSTARTSTOPCOLSTART(int32_t window);
RW16_API void SETCLIPAREATOFULL(int32_t window);
RW16_API void INVALIDATEDISPLAYRECT(int32_t window, const int32_t* rect, int32_t fill);

RW16_API void ADJUSTRECTSIZE(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t& left, int32_t& top,
                             int32_t& right, int32_t& bottom, int32_t exact);
// A negative fill colour fills with a diagonal cross hatch in the colour -fill.
RW16_API void RECTANGLEFILLABS(int32_t dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t penColour,
                               int32_t fillColour, int32_t penStyle, int32_t penWidth, int32_t exact);
RW16_API void RECTANGLEABS(int32_t dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour,
                           int32_t style, int32_t width, int32_t exact);
RW16_API void ELLIPSEABS(int32_t dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour, int32_t style,
                         int32_t width, int32_t exact);
RW16_API void ELLIPSEFILLABS(int32_t dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour,
                             int32_t fillColour, int32_t style, int32_t width, int32_t exact);
RW16_API void ROUNDRECTABS(int32_t dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cornerWidth,
                           int32_t cornerHeight, int32_t colour, int32_t style, int32_t width, int32_t exact);
RW16_API void ROUNDRECTFILLABS(int32_t dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cornerWidth,
                               int32_t cornerHeight, int32_t colour, int32_t fillColour, int32_t style,
                               int32_t width, int32_t exact);
RW16_API void ARCABS(int32_t dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t xStart,
                     int32_t yStart, int32_t xEnd, int32_t yEnd, int32_t colour, int32_t style, int32_t width,
                     int32_t exact);
RW16_API void CHORDABS(int32_t dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t xStart,
                       int32_t yStart, int32_t xEnd, int32_t yEnd, int32_t colour, int32_t fillColour,
                       int32_t style, int32_t width);
// Points 0 to lastIndex, pairs of int32 x and y.
RW16_API void POLYLINEABS(int32_t dc, const int32_t* points, int32_t lastIndex, int32_t colour, int32_t fillColour,
                          int32_t style, int32_t width);
RW16_API void LINEABS(int32_t dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour, int32_t style,
                      int32_t width, int32_t noEndPixel);
// A dash pattern that would not advance (dash + gap <= 0) draws the line solid.
RW16_API void STRAIGHTLINEABS(int32_t dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour,
                              int32_t width, int32_t dash, int32_t gap);
RW16_API int32_t INTERSECTRECTSHORT(const int32_t* a, const int32_t* b);
RW16_API int32_t CONVERTDRAWINGOBJECTFILLEDTYPEBYOBJECTNUM(int32_t object, int32_t toFilled, int32_t fillColour);

// Point arrays: ten entries of int32 x and y; an entry with x = -1 ends the list.
RW16_API int32_t FILLPOLYLINEPOINTARRAYFROMINTEGERS(int32_t* points, int32_t v0, int32_t v1, int32_t v2,
                                                    int32_t v3, int32_t v4, int32_t v5, int32_t v6, int32_t v7);
RW16_API void FILLPOLYLINEINTEGERSFROMPOINTARRAY(const int32_t* points, int32_t& v0, int32_t& v1, int32_t& v2,
                                                 int32_t& v3, int32_t& v4, int32_t& v5, int32_t& v6, int32_t& v7);
RW16_API void FILLPOLYLINEINTEGERARRAYFROMPOINTARRAY(const int32_t* points, int16_t* values);
RW16_API void OFFSETPOLYLINEPOINTARRAY(int32_t* points, int32_t dx, int32_t dy);
RW16_API void OFFSETPACKEDPOLYGON(rw::DRAWINGOBJECT& object, int32_t dx, int32_t dy);
RW16_API void GETPACKEDPOLYGONBOUNDS(const rw::DRAWINGOBJECT& object, int32_t& left, int32_t& top, int32_t& right,
                                     int32_t& bottom);
// A new text the caller releases with RW16_FREESTRING.
RW16_API char* GETDRAWINGTOOLDESCRIPTION(int32_t objectType);

// ---------------------------------------------------------------------------
// Multi-cell symbols: placed symbols (1-based), the placement record of every
// set-1 drawing object (same index), the library picture data (packed
// primitives from element 1), the data-file loader and the picture geometry.
// Declared above: GETMULTICELLSYMBOLIDFROMPOSITION.
#include "shared/records/multicell.h"

RW16_API void SIZEMULTICELLSYMBOLARRAY(int32_t n, int32_t keep);
RW16_API int32_t GETUBMULTICELLSYMBOLS();
RW16_API void GETMULTICELLSYMBOLSTRUCTURE(int32_t n, rw::MULTICELLSYMBOL& record);
RW16_API void SETMULTICELLSYMBOLSTRUCTURE(int32_t n, const rw::MULTICELLSYMBOL& record);
RW16_API void SIZEMULTICELLSYMBOLOBJECTINFOARRAY(int32_t n, int32_t keep);
RW16_API int32_t GETUBMULTICELLSYMBOLOBJECTINFO();
RW16_API void GETMULTICELLSYMBOLOBJECTINFOSTRUCTURE(int32_t n, rw::MCSOBJECTINFO& record);
RW16_API void SETMULTICELLSYMBOLOBJECTINFOSTRUCTURE(int32_t n, const rw::MCSOBJECTINFO& record);
// 0 loaded; -1 empty file; -2 not a multi-cell symbol file or another kind;
// -3 newer version; -4 a tag out of place; -5 the file cannot be opened or
// read; -6 no free block. A failed load changes nothing.
RW16_API int32_t LOADMULTICELLSYMBOLDATAFILE(const char* path, int32_t kind, int32_t startRung, int32_t startColumn,
                                             int32_t& symbol, int32_t& outRung, int32_t& outColumn);
RW16_API int32_t ISAREANEEDEDFORMULTICELLSYMBOLEMPTY(int32_t rung, int32_t column, int32_t width, int32_t height);
RW16_API int32_t GETSTARTINGPOSITIONFORMULTICELLSYMBOL(int32_t rung, int32_t column, int32_t width, int32_t height,
                                                       int32_t& outRung, int32_t& outColumn);
RW16_API int32_t ISENTIREMULTICELLSYMBOLHIGHLIGHTED(int32_t symbol);
// Position bits: 0 first column, 1 inner, 2 last; 3 first rung, 4 inner, 5 last.
RW16_API int32_t ISCELLPARTOFMULTICELLSYMBOL(int32_t rung, int32_t plane, int32_t column, int32_t& symbol);
// Both remove exactly the objects concerned and keep every other symbol's
// ranges naming its own objects.
RW16_API void DELETEHIGHLIGHTEDMULTICELLSYMBOLS();
RW16_API void DELETEHIGHLIGHTEDMCSDRAWOBJECTS();
RW16_API void SIZELIBPICDATAARRAY(int32_t n, int32_t keep);
RW16_API void GETLIBPICDATASTRUCTURE(int32_t n, rw::SYMBOLDRAWINGOBJECT& record);
RW16_API void SETLIBPICDATASTRUCTURE(int32_t n, const rw::SYMBOLDRAWINGOBJECT& record);
RW16_API intptr_t GETLIBPICDATAARRAYPTR();
RW16_API int32_t GETMULTICELLSYMBOLX(int32_t window, int32_t column, int32_t width, int32_t offset,
                                     int32_t cellOffset, int32_t anchor);
RW16_API int32_t GETMULTICELLSYMBOLY(int32_t window, int32_t rung, int32_t height, int32_t offset,
                                     int32_t cellOffset, int32_t anchor);
RW16_API void SETMULTICELLSYMBOLOBJECTVALUES(int32_t window, int32_t symbol, int32_t object, int32_t pictureItem);
RW16_API void SETALLMULTICELLSYMBOLOBJECTVALUES();
// Rectangle: left, top, right, bottom.
RW16_API void GETMULTICELLSYMBOLOUTLINERECT(int32_t window, int32_t symbol, int32_t* rect);
RW16_API void SETMULTICELLSYMBOLOUTLINERECT(int32_t symbol);
RW16_API void SETALLMULTICELLSYMBOLOUTLINERECTS();
RW16_API int32_t SETALLMULTICELLSYMBOLPICTUREITEMPTRS();
// Symbol geometry and symbol drawing. Rectangles are four int32 (left, top,
// right, bottom, inclusive); a symbol box argument is the cell's box as
// GETSYMBOLBOXXY gives it. Draw primitives are packed 36-byte records
// (SYMBOLDRAWINGOBJECT) or, for the ...LONG form, wide ones; a primitive
// array argument is the address of its element 0. Drawing modes: 0 power off
// or disabled, 1 power on or tripped (coloured by the power flow), 2 printing.
RW16_API void GETLINEXYFROMSYMXY(float zoom, int32_t plane, int32_t side, const int32_t* symbol, int32_t* line,
                                 int32_t halfThickness);
// Layout type 0 or 1; another keeps the out box's top and bottom.
RW16_API void GETDESCBOXXY(float zoom, int32_t layoutType, int32_t rung, int32_t plane, int32_t column,
                           const int32_t* symbol, int32_t* box);
// Type 1..4: IdBoxText1, IdBoxText2, WireIdText1, WireIdText2.
RW16_API void GETIDBOXXYFROMSYMXY(float zoom, const rw::FONTOPTIONS& style, int32_t type, int32_t column,
                                  int32_t plane, const int32_t* symbol, int32_t* box);
RW16_API void GETXOVERXY(float zoom, int32_t rung, int32_t column, int32_t* box, int32_t hScroll, int32_t vScroll);
// Origin: x and y; cell: a packed LADINDEX; record: 4-byte head, six entries
// of (int16 kept, int16 x, int16 y).
RW16_API void GETSYMBOLTESTSPOTS(int32_t first, int32_t second, const int32_t* origin, const uint8_t* cell,
                                 uint8_t* record, float zoom);
RW16_API int32_t ISSYMBOLAREAVISIBLE(float zoom, int32_t rung, int32_t plane, int32_t column, int32_t hScroll,
                                     int32_t vScroll, const int32_t* visible, int32_t* box);
RW16_API int32_t ISDESCBOXAREAVISIBLE(float zoom, int32_t unused, int32_t rung, int32_t plane, int32_t column,
                                      int32_t hScroll, int32_t vScroll, const int32_t* visible, int32_t* box);
// 1 (not -1) when the box meets the visible rectangle.
RW16_API int32_t ISIDBOXAREAVISIBLE(float zoom, const rw::FONTOPTIONS& style, int32_t type, int32_t rung,
                                    int32_t plane, int32_t column, int32_t hScroll, int32_t vScroll,
                                    const int32_t* visible, int32_t* box);
RW16_API int32_t ISRBCONNECTINGLINEVISIBLE(float zoom, int32_t plane, const int32_t* visible, const int32_t* symbol,
                                           int32_t* line);
RW16_API int32_t ISLTCONNECTINGLINEVISIBLE(float zoom, int32_t plane, const int32_t* visible, const int32_t* symbol,
                                           int32_t* line);
RW16_API void ROTATEDRAWDATA(int32_t plane, uint8_t* out, const uint8_t* in, int32_t originX, int32_t originY,
                             int32_t rotation, int32_t keepUpright, int32_t size, float zoom);
// Points 0..lastIndex (at most 9) of a point array, in place.
RW16_API void ROTATEPOINTARRAY(int32_t plane, int32_t* points, int32_t lastIndex, int32_t originX, int32_t originY,
                               int32_t rotation, int32_t keepUpright, int32_t size, double zoom);
RW16_API int32_t GETCLASSMAJORID(int32_t classNumber);
RW16_API int32_t GETCLASSMINORID(int32_t classNumber);
RW16_API void GETSTRINGFROMLONGASCIICODE(int32_t code, char* text);
// The buffer holds at least 5 bytes.
RW16_API void GETASCIIZSTRINGFROMLONGASCIICODE(int32_t code, char* buffer);
RW16_API void DRAWSYMBOL(int32_t dc, int32_t rung, int32_t plane, int32_t column, const int32_t* box, int32_t mode,
                         int32_t printing, float zoom, int32_t penWidth);
// Colour override -1: the primitives' own or flow colours; flow flags: the
// six masks of connection points 1..6, or null.
RW16_API void DRAWSYMBOLFROMDATA(int32_t dc, int32_t plane, const uint8_t* base, int32_t first, int32_t last,
                                 int32_t originX, int32_t originY, int32_t rotation, int32_t symbolColours,
                                 int32_t hiddenMode, int32_t printing, float zoom, int32_t colourOverride,
                                 int32_t fillOverride, const int64_t* flowFlags, int32_t penWidth);
RW16_API void DRAWSYMBOLFROMDATALONG(int32_t dc, int32_t plane, const rw::SYMBOLDRAWINGOBJECT* base, int32_t first,
                                     int32_t last, int32_t originX, int32_t originY, int32_t rotation,
                                     int32_t symbolColours, int32_t hiddenMode, int32_t printing, float zoom);
RW16_API void DRAWSYMBOLTEXT(int32_t dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t unused,
                             int32_t pointSize, int32_t colour, int32_t code, float zoom, int32_t exact);
// Highlighted block, cell editing and search, power-point, transformer and
// common-point tables, wire styles and labels, assignments and groups.
// A HighlightedArea is the main program's 38-value record; points are two
// int32 (x, y); cells in a position record are three int32 (rung, plane,
// column). Arrays the engine fills take their capacity and the engine returns
// the count; it never writes past the capacity.
#include "shared/records/highlighted_area.h"
#include "shared/records/search.h"

// Highlighted cells, rubber band and overlay values.
RW16_API int32_t SETCELLSINRUBBERBAND(int32_t window, rw::HighlightedArea& area, const int32_t* corner1,
                                      const int32_t* corner2);
RW16_API int32_t GETTOTALCELLSINRUBBERBAND(int32_t window, const int32_t* corner1, const int32_t* corner2);
RW16_API void GETHIGHLIGHTEDAREAUPPERLEFT(int32_t group, int32_t& rung, int32_t& plane, int32_t& column);
RW16_API void GETHIGHLIGHTEDAREASIZE(int32_t group, rw::HighlightedArea& area);
RW16_API void RESETALLHIGHLIGHTEDCELLS(int32_t& present);
RW16_API void GETCELLSBOUNDINGRECT(int32_t window, const int32_t* cell1, const int32_t* cell2, const int32_t* cell3,
                                   const int32_t* cell4, int32_t* topLeft, int32_t* bottomRight);
// The second corner is limited to 2000 pixels from the first (not for type 3).
RW16_API void DRAWRUBBERBAND(int32_t dc, int32_t type, int32_t style, int32_t width, const int32_t* corner1,
                             int32_t* corner2, float zoom);
RW16_API void DRAWCELLHIGHLIGHTRECTANGLE(int32_t window, const rw::HighlightedArea& area, int32_t hScroll,
                                         int32_t vScroll);
RW16_API void DRAWCELLHIGHLIGHTFRAME(int32_t window, const rw::HighlightedArea& area, int32_t hScroll,
                                     int32_t vScroll);
RW16_API void SETHIGHLIGHTCONNECTINGLINEVALUES(int32_t mode, int32_t erase, int32_t rung, int32_t column,
                                               int32_t plane, int32_t first, int32_t spare1, int32_t last,
                                               int32_t spare2);
// Six values: parent kind, assignment number, group number, rung, column, plane.
RW16_API void SETASSIGNMENTMODEVALUES(const int32_t* values);
RW16_API int32_t ISASSIGNMENTMODEVALIDPARENT(int32_t classType, int32_t symbolClass);
RW16_API void SETGLBHIGHLIGHTGROUPPTR(int32_t entry, int32_t number);
RW16_API int32_t GETGLBHIGHLIGHTGROUPPTR(int32_t entry);
RW16_API void SETGLBHIGHLIGHTGROUPTYPES(int32_t entry, int32_t kind);
RW16_API int32_t GETGLBHIGHLIGHTGROUPTYPES(int32_t entry);
// 1 when the cell belongs to the assignment or group, else 0.
RW16_API int32_t ISCELLHIGHLIGHTED(int32_t number, int32_t kind, int32_t link, int32_t classType,
                                   int32_t symbolClass);

// Cell editing, search and cell information. Text kinds: 2 description, 3..6
// ID boxes 1..4.
RW16_API void RESETCONNECTINGLINE(uint8_t& line);
RW16_API void ERASECELLSTRUCTURE(int32_t rung, int32_t plane, int32_t column);
RW16_API void SETCONNECTINGLINEPROCEDURE(uint8_t& line, int32_t f1, int32_t f2, int32_t f3, int32_t f4,
                                         int32_t rung, int32_t plane, int32_t column, int32_t last);
RW16_API void DELETESYMBOLTEXTINARRAY(int32_t rung, int32_t plane, int32_t column, int32_t kind);
RW16_API void DELETEALLCELLTEXT(int32_t rung, int32_t plane, int32_t column);
RW16_API void UPDATEWIREIDPTRSAFTERDELETE(int32_t n);
// On (non-zero): the cell text deletes that follow keep the deleted texts'
// slots, so no other cell's index moves; off (0): they all leave at once and
// every cell's indexes are lowered in one pass, to what the deletes one by one
// would have left. Calls nest; the outermost off applies them.
RW16_API void DEFERCELLTEXTDELETES(int32_t on);
// Operations: 0 clear, 1 search (argument: bit 0 cells, bit 1 text boxes; the
// caller's text comes back trimmed and upper-cased), 2 copy hit n, 3 count.
RW16_API int32_t ACCESSSEARCH(int32_t operation, char* text, int32_t argument, rw::SEARCHHIT& hit);
RW16_API int32_t GETINFOFORSYMBOLBYPOSITION(int32_t rung, int32_t plane, int32_t column, int32_t ignored,
                                            int32_t& kind, int32_t& value);
// Operations: -1 clear, 1 add the block's cells, 2 add the highlighted drawing
// objects (option 1), 3 copy entries 0..count (up to capacity), 4 count.
RW16_API int32_t GETINFOFORHIGHLIGHTEDAREA(int32_t operation, const rw::HighlightedArea& area, int32_t option,
                                           rw::CELLINFOPAIR* pairs, int32_t capacity);

// Power points, transformers and common points.
RW16_API void SIZEPOWERPOINTARRAY(int32_t n);
RW16_API void RESIZEPOWERPOINTARRAY(int32_t n);
RW16_API int32_t GETUBPOWERPOINT();
RW16_API void GETPOWERPOINTSTRUCTURE(int32_t n, rw::POWERPOINT& record);
RW16_API void SETPOWERPOINTSTRUCTURE(int32_t n, const rw::POWERPOINT& record);
RW16_API int32_t GETPOWERPOINTPOWERTYPE(int32_t n);
RW16_API int32_t GETPOWERPOINTFLOWCOLOR(int32_t n);
RW16_API void SETPOWERPOINTFLOWCOLOR(int32_t n, int32_t colour);
RW16_API int32_t ISPOWERPOINTSETPARTIALLYHIGHLIGHTED();
RW16_API void SIZEXFMRARRAY(int32_t n);
RW16_API void RESIZEXFMRARRAY(int32_t n);
RW16_API int32_t GETUBXFMR();
// Write flag 0 copies record n out, any other value stores it.
RW16_API void ACCESSXFMRSTRUCTURE(int32_t n, rw::XFMR& record, int32_t write);
RW16_API void SIZECOMMONPOINTARRAY(int32_t n, int32_t keep);
RW16_API int32_t GETUBCOMMONPOINTS();
RW16_API void GETCOMMONPOINTSTRUCTURE(int32_t n, rw::COMMONPOINT& record);
RW16_API void SETCOMMONPOINTSTRUCTURE(int32_t n, const rw::COMMONPOINT& record);
RW16_API void SIZECOMMONPOINTPTRARRAY(int32_t n, int32_t keep);
RW16_API int32_t GETUBCOMMONPOINTPTR();
RW16_API void GETCOMMONPOINTPTRSTRUCTURE(int32_t g, rw::PTRRANGE& range);
RW16_API void SETCOMMONPOINTPTRSTRUCTURE(int32_t g, const rw::PTRRANGE& range);
RW16_API int32_t GETCOMMONPOINTPTRSTART(int32_t g);
RW16_API void SETCOMMONPOINTPTRSTART(int32_t g, int32_t index);
RW16_API int32_t GETCOMMONPOINTPTREND(int32_t g);
RW16_API void SETCOMMONPOINTPTREND(int32_t g, int32_t index);

// Wire styles and wire labels.
RW16_API int32_t ACCESSDIAGRAMWIRESTYLEARRAY(int32_t operation, int32_t n);
RW16_API void ACCESSDIAGRAMWIRESTYLESTRUCTUREINARRAY(int32_t operation, int32_t n, rw::WireStyleEntry& entry);
RW16_API int32_t FINDDIAGRAMWIRESTYLESTRUCTUREINDEX(const rw::WireStyleEntry& entry);
RW16_API int32_t ACCESSGLBWIRECOLORSENABLED(int32_t flag, int32_t value);
// Writes the distinct style numbers to styles[0..capacity-1] (styles may be null).
RW16_API int32_t GETHIGHLIGHTEDCELLSWIRESTYLESINDEXES(const rw::HighlightedArea& area, int32_t* styles,
                                                      int32_t capacity);
RW16_API void CHANGEHIGHLIGHTEDCELLSWIRESTYLES(int32_t style, const rw::HighlightedArea& area);
RW16_API void CLEARHIGHLIGHTEDCELLSWIRELABELS(const rw::HighlightedArea& area);
RW16_API void SETHIGHLIGHTEDCELLSWIRELABELSLOCKSTATUS(int32_t flag, const rw::HighlightedArea& area);
RW16_API void ACCESSLABELDOCUMENT(int32_t flag, rw::WireLabelPage& record);
RW16_API void ACCESSLABELDOCUMENTFONTINFO(int32_t flag, rw::LabelTextFormat& record);
// Operation 1 stores at an existing index or at the upper bound + 1 (the
// table grows by that one entry); any other index is refused.
RW16_API int32_t ACCESSWIRENUMBERLABELCOUNTARRAY(int32_t operation, int32_t n, rw::WIRENUMBERLABELCOUNT& entry);
RW16_API int32_t GETTOTALWIRENUMBERLABELSUSED();
RW16_API int32_t GETWIRENUMBERLABELCOUNTINDEXFORNAME(const char* name);
RW16_API int32_t GETWIRENUMBERLABELCOUNTINDEXBYCUSTOMINDEX(int32_t k);

// Assignments. CREATEFIRSTASSIGNMENT returns the new parent number, or -1
// (nothing changed) when the table is full, as APPENDASSIGNMENT does.
RW16_API void SIZELADASSIGNMENTARRAY(int32_t n, int32_t keep);
RW16_API int32_t GETUBLADASSIGNMENT();
RW16_API void GETLADASSIGNMENTSTRUCTURE(int32_t n, rw::LADASSIGNMENT& record);
RW16_API void SETLADASSIGNMENTSTRUCTURE(int32_t n, const rw::LADASSIGNMENT& record);
RW16_API int32_t GETLADASSIGNMENTMODE(int32_t n);
RW16_API void SIZELADASSIGNMENTPTRSARRAY(int32_t m, int32_t keep);
RW16_API int32_t GETUBLADASSIGNMENTPTRS();
RW16_API void GETLADASSIGNMENTPTRSSTRUCTURE(int32_t p, rw::PTRRANGE& range);
RW16_API void SETLADASSIGNMENTPTRSSTRUCTURE(int32_t p, const rw::PTRRANGE& range);
RW16_API int32_t GETLADASSIGNMENTPTRSSTART(int32_t p);
RW16_API void SETLADASSIGNMENTPTRSSTART(int32_t p, int32_t index);
RW16_API int32_t GETLADASSIGNMENTPTRSEND(int32_t p);
RW16_API void SETLADASSIGNMENTPTRSEND(int32_t p, int32_t index);
RW16_API int32_t CREATEFIRSTASSIGNMENT(int32_t rung, int32_t plane, int32_t column, const rw::LADASSIGNMENT& child);
RW16_API int32_t APPENDASSIGNMENT(const rw::LADASSIGNMENT& child);
RW16_API void SORTASSIGNMENTS(int32_t parent);
RW16_API int32_t GETTOTALASSIGNMENTS(int32_t rung, int32_t plane, int32_t column);
RW16_API int32_t GETASSIGNMENTINDEXFROMCHILDPOSITION(int32_t rung, int32_t plane, int32_t column);
RW16_API int32_t GETPARENTPOSITIONFROMPTR(int32_t number, int32_t symbolClass, int32_t byDeviceGroup,
                                          int32_t* position);
// The same search over `count` cells given as rung, plane, column triples, in
// their order, for a caller that knows which cells hold links.
RW16_API int32_t GETPARENTPOSITIONAMONGCELLS(int32_t number, int32_t symbolClass, int32_t byDeviceGroup,
                                             const int32_t* cells, int32_t count, int32_t* position);
RW16_API void UPDATECHILDASSIGNMENTPOSITION(int32_t oldRung, int32_t oldPlane, int32_t oldColumn, int32_t newRung,
                                            int32_t newPlane, int32_t newColumn);
RW16_API int32_t ISCHILDNOTHIGHLIGHTED(const rw::HighlightedArea& area);

// Groups. Type 1 breaker groups, 2 common-point groups, any other value switch
// groups; the member-table exports serve only types 1 (breaker) and switch.
RW16_API void SIZELADGROUPARRAY(int32_t type, int32_t n, int32_t keep);
RW16_API void SIZELADGROUPPTRSARRAY(int32_t type, int32_t n, int32_t keep);
RW16_API void GETLADGROUPSTRUCTURE(int32_t type, int32_t n, rw::GROUPMEMBER& record);
RW16_API void SETLADGROUPSTRUCTURE(int32_t type, int32_t n, const rw::GROUPMEMBER& record);
RW16_API int32_t GETLADGROUPPTRSTART(int32_t type, int32_t g);
RW16_API void SETLADGROUPPTRSTART(int32_t type, int32_t g, int32_t index);
RW16_API void SETLADGROUPPTREND(int32_t type, int32_t g, int32_t index);
RW16_API int32_t GETUBGROUP(int32_t type);
RW16_API int32_t GETUBGROUPPTRS(int32_t type);
RW16_API int32_t GETGROUPINDEXNUMBER(int32_t type, int32_t rung, int32_t plane, int32_t column);
RW16_API int32_t GETGROUPFIRSTINDEX(int32_t type, int32_t g);
RW16_API int32_t GETGROUPTOTAL(int32_t type, int32_t g);
RW16_API int32_t GETGROUPNEXTGROUPNUMBER(int32_t type);
RW16_API void SORTGROUP(int32_t type);
RW16_API void DELETEGROUPMEMBER(int32_t type, int32_t rung, int32_t plane, int32_t column, int32_t dissolve);
RW16_API void UPDATEGROUPPOSITION(int32_t type, int32_t oldRung, int32_t oldPlane, int32_t oldColumn,
                                  int32_t newRung, int32_t newPlane, int32_t newColumn);
RW16_API void SORTSWITCHGROUP();
RW16_API int32_t GETSWITCHGROUPFIRSTINDEX(int32_t g);
RW16_API void DELETESWITCHGROUPMEMBER(int32_t rung, int32_t plane, int32_t column, int32_t dissolve);
RW16_API void UPDATESWITCHGROUPPOSITION(int32_t oldRung, int32_t oldPlane, int32_t oldColumn, int32_t newRung,
                                        int32_t newPlane, int32_t newColumn);
RW16_API void UPDATECIRCUITBREAKERGROUPPOSITION(int32_t oldRung, int32_t oldPlane, int32_t oldColumn,
                                                int32_t newRung, int32_t newPlane, int32_t newColumn);
RW16_API void SORTCOMMONPOINTS();
RW16_API int32_t GETCOMMONPOINTGROUPTOTAL(int32_t g);
RW16_API int32_t GETCOMMONPOINTINDEXNUMBER(int32_t rung, int32_t plane, int32_t column);
RW16_API int32_t GETCOMMONPOINTGROUPFIRSTINDEX(int32_t g);
RW16_API int32_t GETCOMMONPOINTNEXTGROUPNUMBER();
RW16_API void DELETECOMMONPOINTGROUPMEMBER(int32_t rung, int32_t plane, int32_t column, int32_t dissolve);
RW16_API void UPDATECOMMONPOINTPOSITION(int32_t oldRung, int32_t oldPlane, int32_t oldColumn, int32_t newRung,
                                        int32_t newPlane, int32_t newColumn);
RW16_API int32_t ISANYMEMBEROFSWITCHGROUPASSIGNED(int32_t g);
// Panel buttons, simulation script, sound-effect channels, active help, grid
// references and cell positions, drawing-layer clean-up
#include "shared/records/panel.h"
#include "shared/records/sound.h"

// Panel buttons 0..19 (SIZEPANELBUTTONASSIGNMENTARRAY(19) creates them).
RW16_API void SIZEPANELBUTTONASSIGNMENTARRAY(int32_t n);
RW16_API void GETPANELBUTTONSTRUCTURE(int32_t button, rw::PBASSIGNMENT& record);
RW16_API void SETPANELBUTTONSTRUCTURE(int32_t button, const rw::PBASSIGNMENT& record);
RW16_API void UPDATEPANELBUTTONASSIGNMENTS(int32_t rung, int32_t plane, int32_t column, int32_t newRung,
                                           int32_t newPlane, int32_t newColumn);
// Button -1: every button.
RW16_API void DELETEPANELBUTTONASSIGNMENTS(int32_t rung, int32_t plane, int32_t column, int32_t button);
RW16_API int32_t ISASSIGNEDTOPANELBUTTON(int32_t rung, int32_t plane, int32_t column);
RW16_API void RESETINVALIDPANELBUTTONS();
// Script steps 1..n; the operations are those of the simulation script table.
RW16_API int32_t ACCESSSIMULATIONSCRIPTARRAY(int32_t operation, int32_t n, rw::ScriptStep& step);
RW16_API void UPDATESIMULATIONSCRIPTPOSITION(int32_t rung, int32_t plane, int32_t column, int32_t newRung,
                                             int32_t newPlane, int32_t newColumn);
RW16_API int32_t ISASSIGNEDTOSIMULATIONSCRIPT(int32_t rung, int32_t plane, int32_t column);

// Sound channel sets 0 (diagram) and 1 (system), channels 1..20. Texts returned
// as new strings are released with RW16_FREESTRING.
RW16_API void ACCESSSOUNDEFFECTSINFO(int32_t direction, rw::SoundEffectsInfo& block);
// Storing a channel fills its class list from the sound library record it
// names, read from the sound library folder.
RW16_API void ACCESSSOUNDEFFECTCHANNELSTRUCTURE(int32_t set, int32_t direction, int32_t channel,
                                                rw::SoundChannelRecord& record);
// The folder of the sound libraries (each channel load also passes it).
RW16_API void SETSOUNDEFFECTLIBRARYFOLDER(const char* folder);
RW16_API int32_t GETTOTALSOUNDEFFECTCHANNELSUSED(int32_t first);
RW16_API char* LOADSOUNDEFFECTCHANNEL(int32_t set, const char* folder, int32_t channel, int32_t flag);
RW16_API void CLEARSOUNDEFFECTCHANNEL(int32_t set, int32_t channel);
RW16_API void CLEARALLSOUNDEFFECTCHANNELS(int32_t first);
RW16_API void SETSOUNDEFFECTCHANNELVOLUME(int32_t set, int32_t channel, int32_t volume);
RW16_API int32_t REMOVEINVALIDSOUNDEFFECTASSIGNMENT(int32_t rungs, int32_t columns);
RW16_API int32_t GETTOTALSYMBOLSUSINGSOUNDEFFECTCHANNEL(int32_t rungs, int32_t columns, int32_t channel);
RW16_API int32_t CLEARSOUNDEFFECTSINSYMBOLSUSINGCHANNEL(int32_t rungs, int32_t columns, int32_t channel);

// Active help: the index file, page names by topic id, topic ids by element.
RW16_API char* LOADACTIVEHELPINDEXFILE(const char* path);
RW16_API char* GETACTIVEHELPFILENAMEFROMID(int32_t id);
RW16_API int32_t GETACTIVEHELPID(int32_t kind, int32_t flag, int32_t number, int32_t a, int32_t b);

// Grid references of the diagram's drawing objects (set 0) at a display entry.
RW16_API int32_t GETSYMBOLGRIDREFERENCEFROMPOINT(int32_t keepCell, int32_t entry, int32_t x, int32_t y,
                                                 int32_t hScroll, int32_t vScroll, int32_t& rung, int32_t& plane,
                                                 int32_t& column, int32_t& xOffset, int32_t& yOffset);
RW16_API void SETDRAWINGOBJECTGRIDREFERENCEVALUESBYOBJECTNUM(int32_t entry, int32_t n);
RW16_API void SETHIGHLIGHTEDDRAWINGOBJECTGRIDREFERENCEVALUES(int32_t entry);
RW16_API void SETALLDRAWINGOBJECTGRIDREFERENCEVALUES(int32_t entry);
RW16_API void SETDRAWINGOBJECTVALUESFROMGRIDREFERENCE(int32_t entry, int32_t n);
RW16_API void SETALLDRAWINGOBJECTVALUESFROMGRIDREFERENCE(int32_t entry);
RW16_API int32_t GETDOGROUPCONTAINERBOUNDARYBYGROUPNUMBER(int32_t entry, int32_t group, int32_t& left, int32_t& top,
                                                          int32_t& right, int32_t& bottom);
RW16_API void OFFSETDRAWINGOBJECTGRIDREFERENCEVALUES(int32_t n, int32_t dx1, int32_t dy1, int32_t dx2, int32_t dy2);
RW16_API int32_t OFFSETHIGHLIGHTEDDRAWINGOBJECTSGRIDREFERENCEVALUES(int32_t dx1, int32_t dy1, int32_t dx2,
                                                                   int32_t dy2);
// References 1..count, passed as a pointer to reference 1.
RW16_API int32_t GETDRAWINGOBJECTARRAYGRIDREFERENCEBOUNDERIES(const rw::DrawingObjectGridReference* references,
                                                              int32_t count, int32_t& firstColumn,
                                                              int32_t& firstRung, int32_t& lastColumn,
                                                              int32_t& lastRung);
RW16_API int32_t ISENTIREDRAWINGOBJECTINCELLBLOCKAREA(int32_t n, int32_t firstRung, int32_t lastRung,
                                                      int32_t firstColumn, int32_t lastColumn);
RW16_API int32_t ISENTIREDOGROUPINCELLBLOCK(int32_t group, int32_t firstRung, int32_t lastRung, int32_t firstColumn,
                                            int32_t lastColumn);
RW16_API int32_t MOVEDRAWINGOBJECTSINCELLBLOCKAREA(int32_t firstRung, int32_t lastRung, int32_t rungOffset,
                                                   int32_t firstColumn, int32_t lastColumn, int32_t columnOffset);
// Cell positions.
RW16_API int32_t GETRUNGFROMY(int32_t window, int32_t y, int32_t vScroll, int32_t& plane);
RW16_API int32_t GETCOLUMNFROMX(int32_t window, int32_t x, int32_t hScroll, int32_t& plane);
RW16_API int32_t GETRUNGFROMDIAGRAMY(int32_t y);
RW16_API int32_t GETCOLFROMDIAGRAMX(int32_t x);
// Part codes: 1 the symbol box, 7 the left or top line, 8 the right or bottom
// line; (0, 0) when no cell shows.
RW16_API void GETLEFTVISIBLEHORIZONTALCELLAREA(int32_t window, int32_t& column, int32_t& part);
RW16_API void GETRIGHTVISIBLEHORIZONTALCELLAREA(int32_t window, int32_t& column, int32_t& part);
RW16_API void GETTOPVISIBLEVERTICALCELLAREA(int32_t window, int32_t& rung, int32_t& part);
RW16_API void GETBOTTOMVISIBLEVERTICALCELLAREA(int32_t window, int32_t& rung, int32_t& part);
RW16_API int32_t ISCELLPOWERPOINT(int32_t rung, int32_t plane, int32_t column);
RW16_API int32_t ISCELLXFMR(int32_t rung, int32_t plane, int32_t column);

// Drawing-layer clean-up (set 0 unless an array is given).
RW16_API int32_t DELETEDRAWINGOBJECT(int32_t n);
RW16_API void DELETEHIGHLIGHTEDDRAWOBJECTS();
RW16_API void REMOVEINVALIDDRAWINGOBJECTS();
RW16_API int32_t REMOVEINVALIDDRAWINGTEXT(intptr_t objects, int32_t pool);
RW16_API int32_t REMOVEINVALIDDRAWINGTEXTPROCEDURE(int32_t set);
RW16_API char* GETBITMAPOBJECTTEMPFILENAME(int32_t slot);
// The object array of set 0, set 1 or the legend; the slot's picture and its
// temporary file go with the last picture that uses the slot.
RW16_API void DELETEBITMAPOBJECTPTR(intptr_t objects, int32_t n);
RW16_API void DELETEBITMAPOBJECTPTRPROCEDURE(int32_t n);
RW16_API int32_t SETTEXTBOXFONT(int32_t window, const char* face, float points, int32_t bold, int32_t italic,
                                int32_t underline);

// ---------------------------------------------------------------------------
// Diagram file (FileHeader type 1, version 1.14). Document paths that are
// empty or blank mean the document is absent. The save replaces the file only
// once the whole new file is written; the error code is left untouched on
// success (codes -1..-4: a named temporary document is missing).
RW16_API void SAVEDIAGRAM(const char* path, const char* mainDocument, const char* labelsDocument,
                          const char* workbookDocument, const char* notesDocument, const char* exportName,
                          int32_t& reserved, int32_t& errorCode, char* errorText);
// The next SAVEDIAGRAM writes a scratch copy (an undo or redo snapshot, a file
// only this program reads, in its own temporary folder): it writes over the
// file in place and leaves the flush to the disk to the system; a failed one
// leaves the file damaged, for the caller to remove. Each SAVEDIAGRAM takes
// the mark away, whatever its result, so a save of the user's work is always
// written whole beside the old file and flushed.
RW16_API void MARKNEXTSAVEASSCRATCH();
// The folder of the program's own where a save written in place keeps the
// whole new version while it writes, when the file's folder takes no new
// file of the user's (rw::keepCutOffCopiesIn for the engine's writer).
RW16_API void SETCUTOFFCOPYFOLDER(const char* folder);
// The next SAVEDIAGRAM keeps the whole file's bytes in memory instead of
// writing them (its path is not looked at): a copy the caller writes itself.
// KEPTDIAGRAMIMAGESIZE tells their length; TAKEKEPTDIAGRAMIMAGE copies them
// into `buffer` of exactly that `length` and lets them go (1; 0 and nothing
// copied when the length differs).
RW16_API void MARKNEXTSAVEINMEMORY();
RW16_API int64_t KEPTDIAGRAMIMAGESIZE();
RW16_API int32_t TAKEKEPTDIAGRAMIMAGE(uint8_t* buffer, int64_t length);
// The same, the bytes of the documents given (GIVENEXTSAVEDOCUMENT) left
// apart: the kept bytes hold each one's length but not its bytes, which
// belong at KEPTDIAGRAMDOCUMENTPLACE (the place in the kept bytes of the
// document's first byte; -1 for a document not left apart), so the caller
// makes the file whole where it writes it. The limit of a file's size
// counts them.
RW16_API void MARKNEXTSAVEINMEMORYDOCUMENTSAPART();
RW16_API int64_t KEPTDIAGRAMDOCUMENTPLACE(int32_t document);
// For such a save, document 0, 2 or 3 by its `length` alone: the caller
// makes its bytes where it makes the file whole. Any other save refuses it
// (error code -1..-4, as for a document missing), whatever its result; each
// SAVEDIAGRAM takes it away.
RW16_API void GIVENEXTSAVEDOCUMENTLENGTH(int32_t document, int64_t length);
// The next SAVEDIAGRAM stores document 0 (main), 2 (workbook) or 3 (notes)
// from these `length` bytes, its stored form, instead of from a file (its
// path is then not looked at): a save needs no temporary file for it. The
// caller keeps the bytes until SAVEDIAGRAM returns; each SAVEDIAGRAM takes
// them away, whatever its result.
RW16_API void GIVENEXTSAVEDOCUMENT(int32_t document, const uint8_t* bytes, int64_t length);
// The same for the picture of legend slot 1 to 9: stored from these bytes
// instead of from its picture file, which is then not looked at.
RW16_API void GIVENEXTSAVEPICTURE(int32_t slot, const uint8_t* bytes, int64_t length);
// The digest (rw::contentDigestOf, 128 bits as two halves) of the bytes of
// the diagram file the last LOADDIAGRAM read (a file handed back too) or the
// last SAVEDIAGRAM wrote to a user's file, taken as they passed; zeros before
// any. What tells later whether another program wrote the file since.
RW16_API void GETDIAGRAMFILEDIGEST(uint64_t& low, uint64_t& high);
// The next SAVEDIAGRAM of a user's file replaces it only while it is still
// the version the caller knows: the stamp given (as GETDIAGRAMFILESTAMP
// answers one; `stampKnown` 0: none known) or, where that changed, the bytes
// of the digest given. It compares once it holds the file, after another
// program's save of it has ended, so a save that waited never writes over
// that save's version unasked: a file found with other bytes is left as it
// is, and SAVEDIAGRAM answers error code -5. A file no longer there is
// written. Each SAVEDIAGRAM takes the expectation away, whatever its result.
RW16_API void EXPECTNEXTSAVEDFILE(int32_t stampKnown, uint64_t device, uint64_t inode, int64_t size,
                                  int64_t modifiedNs, int64_t changedNs, uint64_t digestLow, uint64_t digestHigh);
// The stamp of the diagram file the last LOADDIAGRAM read, taken as it was
// opened, before its bytes were read, or the last SAVEDIAGRAM wrote to a
// user's file, taken before the write let go of it: its device and inode, its
// size, and its modification and change times in nanoseconds; zeros before
// any (or where it could not be told). Neither the open nor the save needs a
// look of its own at the file to know later whether another program wrote
// it since.
RW16_API void GETDIAGRAMFILESTAMP(uint64_t& device, uint64_t& inode, int64_t& size, int64_t& modifiedNs,
                                  int64_t& changedNs);
// Holds the diagram's tables aside for a copy of it to be written as the
// user has it, without changing what the user goes on with: from HOLD on,
// SAVEDIAGRAM's tidy-up and whatever the caller stores for the copy change a
// working copy of the cells, the description, wire-ID, ID-box and font
// tables, the text styles, both drawing-object sets with their texts and
// grid references and the owner text; PUTBACK returns those tables as they
// were, at the same addresses. 1 when held; 0 (nothing held) when a hold is
// already on or the copies could not be made.
RW16_API int32_t HOLDDIAGRAMTABLES();
RW16_API void PUTBACKDIAGRAMTABLES();
// How many files the engine has flushed to the disk since it loaded (its
// safe writer's count; for tests).
RW16_API int32_t GETFILEFLUSHCOUNT();
// The next LOADDIAGRAM does not read again while another program's save in
// place shows at the file (rw::SaveShownAnsweredAtOnce): it fails at once,
// error code 1, as it does when the save still shows after its wait. For a
// caller that then waits for such a save off its interface thread
// (rw::waitWhileSaveShown) and reads again. Each LOADDIAGRAM takes the mark
// away.
RW16_API void MARKNEXTLOADSAVESHOWNATONCE();
// Answers the file's version, 1.01 for a file handed back to the program, or 0
// with the error code set (1 file error or damage, 2 not a diagram, 3 bad size,
// 4 missing or empty, 5 newer, 6 beta, 7 oldest format). The path is trimmed
// in place; document paths and the export name go into the caller's
// blank-filled buffers. A failed load leaves the diagram as it was.
RW16_API float LOADDIAGRAM(char* path, int32_t& fileType, int32_t& unused, char* mainDocument, char* labelsDocument,
                           char* workbookDocument, char* notesDocument, char* exportName, int32_t& errorCode,
                           char* errorText);
// Drawing-layer objects: drawing, handles, hit tests and dragging. An
// (array, upper bound) pair is the address of element 0 of an object array
// (an engine array as GETDRAWINGOBJECTARRAYPTR answers it, or the main
// program's own) and its upper bound; for an engine array the bound is cut to
// the array's. Points and corners are (x, y) pairs of int32.
#include "shared/records/resize_handles.h"

// Changes the record's LineWidth to 0 when its LineStyle is above 0: pass a copy.
RW16_API void DRAWOBJECT(int32_t dc, rw::DRAWINGOBJECT& object, int32_t xOffset, int32_t yOffset, float zoom,
                         int32_t foreAsStored, int32_t fillAsStored, int32_t unused, int32_t minPenWidth,
                         int32_t printMode);
RW16_API void GETRESIZEHANDLEXYS(rw::ResizeHandleSet& handles, const rw::DRAWINGOBJECT& object,
                                 int32_t minHalfWidth, int32_t minHalfHeight, int32_t noMidpoints,
                                 int32_t noMidpoints2);
RW16_API void DRAWRESIZEHANDLES(int32_t dc, const rw::DRAWINGOBJECT& object, const rw::ResizeHandleSet& handles,
                                int32_t xOffset, int32_t yOffset, int32_t locked);
// 0 nothing, 1..10 a handle, 9 a point object's handle, 11 inside the object.
RW16_API int32_t GETRESIZEHANDLEHOTSPOT(const rw::ResizeHandleSet& handles, const int32_t* point,
                                        const rw::DRAWINGOBJECT& object, int32_t unused, int32_t xOffset,
                                        int32_t yOffset, int32_t disable);
// Points: ten (x, y) pairs, x = -1 unused.
RW16_API void DRAWCURRENTOBJECTBOUNDARY(int32_t dc, int32_t type, int32_t style, int32_t width, int32_t corner,
                                        int32_t colour, const int32_t* points, float zoom);
RW16_API int32_t FINDOBJECTWITHSTATUS(intptr_t array, int32_t upper, int32_t start, int32_t mask,
                                      int32_t backwards);
// The exclusion list is passed as a pointer to its element 1.
RW16_API int32_t FINDOBJECTWITHSTATUSEXCLUDE(intptr_t array, int32_t upper, int32_t start, int32_t mask,
                                             const int32_t* excluded, int32_t excludedCount, int32_t backwards);
RW16_API void RESETALLRESIZEFLAGSTOOFF(intptr_t array, int32_t upper);
RW16_API int32_t GETTOTALRESIZEFLAGSSET(intptr_t array, int32_t upper);
RW16_API int32_t GETTOTALDORESIZEFLAGSSET();
RW16_API int32_t GETTOTALOBJECTSINFRAME(intptr_t array, int32_t upper, int32_t frame, int32_t pictureSize);
// The probe pixel (0, 0) of the 1 x 1 test context is the pointer position.
RW16_API int32_t GETDRAWINGOBJECTINDEX(int32_t window, int32_t testDc, int32_t x, int32_t y, int32_t xScroll,
                                       int32_t yScroll, float zoom, int32_t penWidth);
RW16_API int32_t ISOBJECTINRUBBERBAND(const rw::DRAWINGOBJECT& object, const int32_t* corner1,
                                      const int32_t* corner2);
RW16_API int32_t ISOBJECTINRUBBERBANDLONG(const rw::DRAWINGOBJECT& object, const int32_t* corner1,
                                          const int32_t* corner2);
RW16_API void GETOBJECTSBOUNDARYOFSANDSIZEFROMPOINTER(const rw::DRAWINGOBJECT& object, const int32_t* pointer,
                                                      int32_t& xOffset, int32_t& width, int32_t& yOffset,
                                                      int32_t& height);
RW16_API void GETOBJECTSNEWPOSITION(const int32_t* pointer, int32_t type, int32_t* point1, int32_t* point2,
                                    int32_t xOffset, int32_t width, int32_t yOffset, int32_t height, int32_t minX,
                                    int32_t minY, int32_t maxX, int32_t maxY);
RW16_API void ASSIGNNEWPOSITIONTOOBJECT(intptr_t array, int32_t upper, int32_t index, int32_t newStatus,
                                        int32_t dx, int32_t dy);
RW16_API void AUTOSCROLLINGVALUES(int32_t window, int32_t* pointer, int32_t clientWidth, int32_t clientHeight,
                                  int32_t hValue, int32_t hMaximum, int32_t vValue, int32_t vMaximum,
                                  int32_t margin, int32_t hEnable, int32_t& hStep, int32_t vEnable,
                                  int32_t& vStep);

// Drawing-layer selection, groups and stacking order (set 0 unless an array
// is given). A click answers -1 when it left nothing selected.
RW16_API int32_t SETDORESIZEHANDLES(int32_t window, int32_t n, int32_t shift, int32_t button, int32_t locked);
RW16_API int32_t CREATEDOGROUPCONTAINER(int32_t window);
RW16_API void DELETEDOGROUPCONTAINER();
RW16_API int32_t HIGHLIGHTGROUPEDOBJECTS(int32_t group);
RW16_API void RESETHIGHLIGHTGROUPEDOBJECTS(int32_t group);
RW16_API int32_t HIGHLIGHTGROUPEDCELLS(int32_t group);
RW16_API void RESETHIGHLIGHTGROUPEDCELLS(int32_t group);
RW16_API void SETGROUPNUMBERS(int32_t group);
RW16_API void DELETEGROUPNUMBER(int32_t group);
RW16_API void CHANGEDRAWINGOBJECTGROUPNUMBER(int32_t oldGroup, int32_t newGroup);
RW16_API int32_t GETUNUSEDGROUPNUMBER();
RW16_API int32_t ISAVALIDDRAWINGOBJECTGROUPNUMBER(int32_t group);
RW16_API void CREATECELLGROUPNUMBERARRAY();
RW16_API void RESETCELLGROUPNUMBERARRAY();
RW16_API int32_t ISAVALIDCELLGROUPNUMBER(int32_t group);
RW16_API int32_t ISONLYONEGROUPHIGHLIGHTED();
RW16_API int32_t GETTOTALGROUPSHIGHLIGHTED();
RW16_API int32_t GETHIGHLIGHTEDDONUMBER();
RW16_API int32_t ISOBJECTFIRSTINGROUP(int32_t n);
RW16_API int32_t ISOBJECTLASTINGROUP(int32_t n);
RW16_API void SETGROUPLOCKTOGRIDVALUE(int32_t group, int32_t value);
// The array is set 0 or set 1 (as GETDRAWINGOBJECTARRAYPTR answers it).
RW16_API int32_t SETOBJECTSINRUBBERBAND(intptr_t array, const int32_t* corner1, const int32_t* corner2,
                                        int32_t mode, int32_t skipLocked);
RW16_API int32_t SETOBJECTSINRUBBERBANDPROCEDURE(int32_t window, int32_t set, const int32_t* corner1,
                                                 const int32_t* corner2, int32_t mode, int32_t skipLocked);
RW16_API int32_t GETTOTALOBJECTSINRUBBERBAND(int32_t window, const int32_t* corner1, const int32_t* corner2,
                                             int32_t mode, int32_t& unlocked, int32_t& locked);
// Any object array; for the main program's own arrays the indexes are trusted.
RW16_API void SWAPDRAWOBJECTSARRAYELEMENTS(intptr_t array, int32_t i, int32_t j);
RW16_API void MOVEHIGHLIGHTEDDRAWINGOBJECTTOTOP();
RW16_API void MOVEHIGHLIGHTEDDRAWINGOBJECTTOBOTTOM();

// Properties of the selected drawing objects: getters answer the shared value
// or -1 (mixed or none), setters the number of objects written. (array,
// count) functions read elements 1..count of any object array.
RW16_API int32_t GETHIGHLIGHTEDOBJECTSFORECOLOR(intptr_t array, int32_t count);
RW16_API int32_t GETHIGHLIGHTEDOBJECTSFILLCOLOR(intptr_t array, int32_t count);
RW16_API int32_t GETDOHIGHLIGHTEDOBJECTSISCONVERTABLEFILLEDTYPE();
RW16_API int32_t GETDOHIGHLIGHTEDOBJECTSLINESTYLE();
RW16_API int32_t GETDOHIGHLIGHTEDOBJECTSLINEWIDTH();
RW16_API int32_t GETDOHIGHLIGHTEDOBJECTSLOCKTOGRID(int32_t bit);
RW16_API int32_t GETDOHIGHLIGHTEDOBJECTSLOCKTOGRIDAUTOSIZE();
RW16_API int32_t GETHIGHLIGHTEDOBJECTSFONTSIZE(intptr_t array, int32_t count);
// Commands 1..10: odd ones read, even ones write; others answer 0.
RW16_API int32_t ACCESSDOHIGHLIGHTEDOBJECTSFONT(int32_t command, int32_t value);
RW16_API int32_t GETHIGHLIGHTEDOBJECTSFILLCOLORPROPERTY(intptr_t array, int32_t count);
RW16_API int32_t GETDOHIGHLIGHTEDOBJECTSLOCKED();
RW16_API int32_t GETHIGHLIGHTEDTEXTBOXESTEXTARRAYINDEX(intptr_t array, int32_t count);
// typesDiffer is only ever set to 1.
RW16_API int32_t GETDOHIGHLIGHTEDOBJECTSTYPE(int32_t& total, int32_t& textBoxes, int32_t& reserved1,
                                             int32_t& reserved2, int32_t& others, int32_t& typesDiffer);
RW16_API int32_t GETDOTOTALHIGHLIGHTED(int32_t onlyProportional);
RW16_API int32_t GETDOBOUNDARY(int32_t which, int32_t mask, int32_t& left, int32_t& top, int32_t& right,
                               int32_t& bottom);
// The list is passed as a pointer to its element 0 (the answer when no entry
// 1..count is positive).
RW16_API int32_t GETCLOSESTFONTSIZEINARRAY(const int32_t* list, int32_t count, int32_t size);
RW16_API int32_t SETHIGHLIGHTEDOBJECTSFORECOLOR(intptr_t array, int32_t count, int32_t colour);
RW16_API int32_t SETHIGHLIGHTEDOBJECTSFILLCOLOR(intptr_t array, int32_t count, int32_t colour);
RW16_API int32_t CONVERTDOHIGHLIGHTEDOBJECTSFILLEDTYPE(int32_t toFilled, int32_t fillColour);
RW16_API int32_t SETDOHIGHLIGHTEDOBJECTSLINESTYLE(int32_t style);
RW16_API int32_t SETDOHIGHLIGHTEDOBJECTSLINEWIDTH(int32_t width);
RW16_API int32_t SETDOHIGHLIGHTEDOBJECTSLOCKTOGRID(int32_t lock, int32_t autoSize);
RW16_API int32_t SETDOHIGHLIGHTEDOBJECTSLOCKED(int32_t value);
// values[k] for the k-th selected object, k from 1 (a pointer to element 1)
// up to the capacity; answers how many were written (read).
RW16_API int32_t GETALLDOHIGHLIGHTEDOBJECTSLOCKTOGRID(int32_t bit, int32_t* values, int32_t capacity);
RW16_API int32_t SETALLDOHIGHLIGHTEDOBJECTSLOCKTOGRID(int32_t bit, const int32_t* values, int32_t count);
RW16_API int32_t SETHIGHLIGHTEDOBJECTSFONTSIZE(intptr_t array, int32_t count, int32_t size);
RW16_API int32_t SETDOHIGHLIGHTEDTEXTBOXESTOCLOSESTFONTSIZE(const int32_t* list, int32_t count);
RW16_API int32_t SETHIGHLIGHTEDTEXTBOXESTEXT(intptr_t array, int32_t count, const char* text);

// Drawing-layer rendering. Rectangles are (left, top, right, bottom).
RW16_API int32_t DISPLAYDRAWDRAWINGOBJECTS(int32_t dc, int32_t entry, const int32_t* clip, int32_t xOffset,
                                           int32_t yOffset, int32_t printMode, int32_t outlines, float zoom,
                                           int32_t typeFilter, int32_t minPenWidth);
RW16_API void DISPLAYDRAWLEGENDOBJECTS(int32_t dc, const int32_t* clip, int32_t xOffset, int32_t yOffset,
                                       int32_t printMode, int32_t unused, const char* pageText, float scale);
RW16_API void REFRESHDRAWINGOBJECTS();
RW16_API void RECTANGLEABSWITHLINES(int32_t dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                    int32_t segment, int32_t colour, int32_t style, int32_t width,
                                    const int32_t* clip);
RW16_API int32_t ISDRAWINGOBJECTVISIBLE(int32_t window, int32_t n);
RW16_API void MAKEXYSPROPORTIONAL(const int32_t* fixed, int32_t* moving);
RW16_API void RESETALLPROPORTIONALDRAWINGOBJECTSXYS();
RW16_API void RESETDONONAUTORESIZINGVALUES100PERCENT();
RW16_API void SETDONONAUTORESIZINGGRIDREFERENCEFROMVALUES();

// Multi-cell symbol pictures on the diagram.
RW16_API int32_t GETPICTUREITEMFLOWCOLOR(int32_t rungOffset, int32_t plane, int32_t columnOffset, int32_t side,
                                         int32_t symbol, int32_t item, int32_t printFlag);
RW16_API void DRAWMULTICELLSYMBOLOBJECTPICTUREITEM(int32_t dc, int32_t window, const int32_t* clip,
                                                   int32_t xScroll, int32_t yScroll, int32_t symbol,
                                                   int32_t object, int32_t pictureItem, int32_t printFlag,
                                                   int32_t frameFlag, int32_t flowColour, int32_t flowFlag,
                                                   float zoom);
RW16_API int32_t DISPLAYDRAWMULTICELLSYMBOLOBJECTS(int32_t dc, int32_t window, const int32_t* clip,
                                                   int32_t xScroll, int32_t yScroll, int32_t printFlag,
                                                   int32_t frameFlag);
// Circuit compile and power sources in the flow
RW16_API void RESETLOADSTATUSTOOFF(int32_t rungs, int32_t columns);
// Test-point orders live in an engine table of their own, so one cell is
// named by its position.
RW16_API void SETTESTPOINTPTRS(int32_t rung, int32_t plane, int32_t column);
RW16_API void SETALLTESTPOINTPTRS();
// Lists 1..18: loads, meters, motors, 2-wire standard, interval, recycle,
// latching, alternating relays, 3-wire standard, latching, alternating relays,
// 4-wire standard, one-shot, recycle relays, standard and up/down counters,
// push-to-test indicators, phase monitors.
RW16_API void BUILDALLCIRCUITRUNARRAYS();
RW16_API void BUILDCIRCUITRUNARRAY(int32_t list, int32_t classType, int32_t symbolClass, int32_t restart);
RW16_API void RESETALLCIRCUITRUNARRAYS();
RW16_API int32_t GETCIRCUITRUNARRAYINDEXBYLADDERPOSITION(int32_t list, int32_t rung, int32_t plane, int32_t column);
// Power point map positions: MapY the map row, MapX the map column.
RW16_API void SETALLPOWERPOINTMAPPOSITIONS();
RW16_API void SETMAPDLL(int32_t key);
RW16_API void SETMULTIWIRESTATICMAPVALUES(const rw::LADINDEX& cell, int32_t rung, int32_t plane, int32_t column);
RW16_API void SETMOTORSTATUSBITSPROCEDURE(int32_t rung, int32_t plane, int32_t column, int32_t value);
RW16_API void FLOWMAPALLCOMMONPOINTS();
RW16_API void FLOWMAPALLJUMPERS();
RW16_API int32_t GET2PTPOWERSOURCERESULT(int64_t maskA, int64_t maskB);
RW16_API int32_t GET3PTPOWERSOURCERESULT(int64_t maskA, int64_t maskB, int64_t maskC, int32_t threePhase);
// Power-point sets and empty-cell finders, transformer editing, connecting
// lines and cell texts. Position records are (rung, plane, column) triples of
// int32 from entry 1; the finders' three arrays hold `count` entries from
// entry 1. Message boxes go through platform/user's handler.
RW16_API int32_t SETPOWERPOINTS(int32_t type, int32_t wireStyle, int32_t startRung, int32_t startColumn,
                                const int32_t* positions, int32_t showMessages, int32_t setLines,
                                int32_t& firstRung, int32_t& firstColumn);
RW16_API void CONVERTPOWERPOINTTYPE(int32_t set, int32_t currentType, int32_t newType);
RW16_API void DELETEPOWERPOINTSET(int32_t set, int32_t renumber);
RW16_API int32_t GETNEXTPOWERPOINTDISPLAYID();
// The start rung and column are clamped into the diagram in every pass.
RW16_API int32_t GETEMPTYCONTINGENTCELLS(int32_t count, int32_t direction, int32_t startRung, int32_t startColumn,
                                         int32_t* rungs, int32_t* planes, int32_t* columns);
RW16_API int32_t GETANYEMPTYCELLS(int32_t count, int32_t* rungs, int32_t* planes, int32_t* columns);
RW16_API int32_t GETNEXTEMPTYCELL(int32_t startRung, int32_t plane, int32_t startColumn, int32_t& rung,
                                  int32_t& outPlane, int32_t& column);
RW16_API void GETPOWERPOINTNUMBER(int32_t rung, int32_t plane, int32_t column, int32_t& record, int32_t& set,
                                  int32_t& terminal);
// Four position records.
RW16_API void GETPOWERPOINTCELLPOSITIONS(int32_t set, int32_t* positions);

// Transformers are named by their middle cell. SETXFMR takes the start rung,
// then the orientation request, then the start column.
RW16_API int32_t SETXFMR(int32_t kind, int32_t winding, int32_t wireStyle, int32_t startRung,
                         int32_t orientationRequest, int32_t startColumn, int32_t showMessages, int32_t lineMode,
                         int32_t& outRung, int32_t& outColumn);
RW16_API void ROTATEXFMR(int32_t rung, int32_t plane, int32_t column);
// Copies the 24-byte packed record of the deleted transformer to `record`.
// Transformer numbers of the later sets above the deleted index drop by one.
RW16_API void DELETEXFMR(int32_t rung, int32_t plane, int32_t column, uint8_t* record);
RW16_API void SETXFMRCONNECTINGLINES(int32_t kind, int32_t rung, int32_t plane, int32_t column,
                                     int32_t orientation, int32_t lineMode);
RW16_API int32_t GETXFMRINDEXFROMLOCATION(int32_t rung, int32_t plane, int32_t column);
// Three position records: first, middle, last cell.
RW16_API void GETXFMRCELLPOSITIONS(int32_t n, int32_t* positions);
// 1 (not -1) when the transformer's other two cells are highlighted.
RW16_API int32_t ISENTIREXFMRHIGHLIGHTED(int32_t rung, int32_t plane, int32_t column);

// Connecting lines. A negative colour draws with the pen the device context
// holds. The cell of DRAWEXTRALINES is a packed 61-byte cell.
RW16_API void DRAWLTCONNECTINGLINE(float zoom, int32_t dc, int32_t plane, const int32_t* box, int32_t colour,
                                   int32_t shortFlag, int32_t penStyle, int32_t penWidth);
RW16_API void DRAWRBCONNECTINGLINE(float zoom, int32_t dc, int32_t plane, const int32_t* box, int32_t colour,
                                   int32_t shortFlag, int32_t penStyle, int32_t penWidth);
RW16_API void DRAWEXTRALINES(int32_t dc, const rw::SymbolSize& size, int32_t powerState, const uint8_t* cell,
                             int32_t rung, int32_t plane, int32_t column, const int32_t* box, int32_t colour,
                             int32_t overhang, int32_t scheme, int32_t penWidth);
// -2 no line end, -1 mixed, 0 all solid, 1 all dashed.
RW16_API int32_t GETHIGHLIGHTEDCELLSCONNECTINGLINESTYLE(const rw::HighlightedArea& area);
RW16_API int32_t SETHIGHLIGHTEDCELLSCONNECTINGLINESTYLE(const rw::HighlightedArea& area, int32_t dashed);
RW16_API int32_t GETCONNECTINGLINESTATUS(int32_t line, int32_t flag);

// Cell texts. The scheme flag: 0 the screen scheme, any other value printing.
RW16_API void DISPLAYDRAWDESCRIPTIONTEXT(int32_t dc, int32_t window, const int32_t* clip, const int32_t& outlines,
                                         int32_t firstRung, int32_t lastRung, int32_t firstColumn,
                                         int32_t lastColumn, int32_t hScroll, int32_t vScroll, int32_t scheme,
                                         float zoom);
RW16_API void DISPLAYDRAWWIRENUMBERSTEXT(int32_t dc, int32_t window, const int32_t* clip, const int32_t& outlines,
                                         int32_t firstRung, int32_t lastRung, int32_t firstColumn,
                                         int32_t lastColumn, int32_t hScroll, int32_t vScroll, int32_t scheme,
                                         float zoom);
RW16_API void DISPLAYDRAWTERMINALIDTEXT(int32_t dc, int32_t window, const int32_t* clip, int32_t outlines,
                                        int32_t firstRung, int32_t lastRung, int32_t firstColumn, int32_t lastColumn,
                                        int32_t hScroll, int32_t vScroll, int32_t scheme, float zoom);
// Layout bits: 0 centred, 1 right-aligned, 2 centred vertically, 3 bottom.
RW16_API void DRAWDESCRIPTIONTEXT(int32_t dc, int32_t formatBox, const char* text, int32_t lineHeight, int32_t left,
                                  int32_t top, int32_t right, int32_t bottom, int32_t layoutBits);
RW16_API void DRAWIDBOXTEXT(int32_t dc, int32_t type, int32_t plane, int32_t index, const int32_t* box);
RW16_API void DRAWTEXTBOXOUTLINE(int32_t dc, const int32_t* box, int32_t pen, int32_t solid, int32_t fill);

// ---------------------------------------------------------------------------
// Simulation pass, engine clock and logs. Times are seconds since local
// midnight (32-bit floats); a time earlier than its start lies past midnight.
RW16_API void TIMERDLL(float& time);
RW16_API int32_t ELAPSED(float start, float length, float& remaining);
RW16_API int32_t ELAPSED2(float now, float start, float length, float& remaining);
RW16_API float GETELAPSEDTIME(float start, float end);
// ---- A held engine clock for the program's tests (beyond the exports above)
// held -1: the engine clock stands at the given local date and time (month
// 1..12, day 1..31, milliseconds of the day 0..86399999) until the next call;
// held 0: the wall clock again (the other values are not read). Answers -1
// when done, 0 for a reading out of range (the clock is left as it was). The
// program itself never calls it; its tests do.
RW16_API int32_t SETENGINECLOCK(int32_t held, int32_t year, int32_t month, int32_t day,
                                int32_t millisecondsOfDay);
// ----
// TESTALL answers 0 (pass done), -1 (a short remained; the pass stopped),
// -2 (the probe lamp changed) or -3 (a continuity probe touches a live point).
RW16_API int32_t TESTALL();
RW16_API void SETTESTALLFLAG();
// ---- The run scheduler's reading of the last pass (beyond the exports above)
// 0 settled, 1 something changed (or a short or a probe result), 2 only
// delays, pending switch moves or motor waits still run.
RW16_API int32_t GETLASTPASSACTIVITY();
// ----
// Logs: 0 the simulation log, any other value the troubleshooting log (but
// RESETLOGTIMER takes 0 or 1 only). Lines go on top of the list windows.
RW16_API int32_t GETLOGMAXLINES(int32_t log);
RW16_API void SETLOGENABLED(int32_t log, int32_t value);
RW16_API int32_t GETLOGENABLED(int32_t log);
RW16_API void SETLOGSTATUSLABEL(int32_t log);
RW16_API void RESETLOGTIMER(int32_t log);
// fullTime: five int32 (a field left alone, hours, minutes, seconds, hundredths).
RW16_API void GETFULLTIMEFROMSECONDS(float seconds, int32_t* fullTime);
// New texts released with RW16_FREESTRING.
RW16_API char* GETCOMMONNAMEFORSYMBOLCLASS(int32_t symbolClass);
RW16_API char* GETGRIDPOSITIONDESCRIPTION(int32_t plane);
// time: seconds since midnight, exactly -1 for now; withTimes adds the times
// since the log started and since its previous line.
RW16_API void ADDLINETOSIMULATIONLOG(int32_t description, int32_t event, int32_t number, int32_t withTimes,
                                     float time);
RW16_API void ADDLINETOTROUBLESHOOTINGLOG(int32_t event, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                                          int32_t a6);

// ---------------------------------------------------------------------------
// Rung numbers, contact locations, wire numbers and delimited strings
RW16_API void GENERATERUNGNUMBERS();
RW16_API void GENERATECONTACTLOCATIONS();
// Text k of the last GENERATECONTACTLOCATIONS; empty for k outside the table.
RW16_API void GETCONTACTLOCATIONTEXT(int32_t k, char* text);
RW16_API int32_t GETCONTACTLOCATIONTEXTLENGTH(int32_t k);
RW16_API void GETCONTACTLOCATIONDISPLAYRECT(int32_t k, gdi::RECT& rect);
RW16_API int32_t CALCCONTACTLOCATIONDISPLAYRECT(int32_t rung, int32_t plane, int32_t column, gdi::RECT& rect);
RW16_API int32_t GETCOILCOLONLEFTORTOP(int32_t rung, int32_t plane, int32_t column);
RW16_API int32_t GETRUNGNUMBERTOLEFTORTOP(int32_t rung, int32_t plane, int32_t column);
// -1 when the wires were numbered; 0 when refused because a run is on (the
// numbering's wires-only flow map would replace the power-flow map).
RW16_API int32_t GENERATEWIRENUMBERS(int32_t format, const char* prefix, const char* base, const char* suffix,
                                     int32_t separator, int32_t separateConnections, int32_t extraLabels);
RW16_API void ERASEWIRENUMBERS(int32_t all);
RW16_API int32_t ISENDOFWIRE(int32_t rung, int32_t plane, int32_t column, int32_t extra);
RW16_API int32_t GETRUNGNUMBERFORSYMBOLPOSITION(int32_t rung, int32_t column);
RW16_API int32_t GETTOTALHIGHLIGHTEDCELLSWIRELABELSLOCKSTATUS(int32_t state, const rw::HighlightedArea& area);
RW16_API char* GETUNIQUEWIRENUMBERSDELIMITEDSTRING();
// Ours, beside the delimited string: the same distinct wire numbers as whole
// records (text, count of cells, custom flag 0), so a number holding "," or
// ";" stays one entry. Fills at most `capacity` entries; answers the count.
RW16_API int32_t GETUNIQUEWIRENUMBERS(rw::WIRENUMBERLABELCOUNT* entries, int32_t capacity);
RW16_API char* CREATEDELIMITEDSTRING(const char* delimiter, const char* text1, const char* text2, const char* text3,
                                     const char* text4, const char* text5, const char* text6, const char* text7,
                                     const char* text8, const char* text9, const char* text10);
RW16_API char* ADDTODELIMITEDSTRING(const char* list, const char* item, const char* delimiter);
RW16_API int32_t ISSTRINGINDELIMITEDSTRING(const char* list, const char* item, const char* delimiter,
                                           int32_t keepBlanks, int32_t matchCase);
RW16_API char* REMOVESTRINGINDELIMITEDSTRINGBYPOSITION(const char* list, int32_t position, const char* delimiter);
RW16_API int32_t GETDELIMITEDSTRINGCOUNT(const char* list, const char* delimiter);
// Cell grid painting: the ladder-grid layer of a window (reserved is ignored),
// the label of the power point at a cell and the texts of the reference symbols.
RW16_API void DISPLAYDRAWSYMBOLS(int32_t dc, int32_t window, const int32_t* clip, int32_t firstRung,
                                 int32_t lastRung, int32_t firstColumn, int32_t lastColumn, int32_t hScroll,
                                 int32_t vScroll, float zoom, int32_t reserved, int32_t penWidth);
RW16_API void DISPLAYPOWERPOINTID(int32_t dc, const int32_t* box, int32_t rung, int32_t plane, int32_t column,
                                  float zoom);
// The texts of rung-number and contact-location symbols: `window` is the
// display entry whose zoom sizes the font (2 for a print page); scheme 0 takes
// the screen colour scheme, any other value the printing one. The display
// rectangle is GETCONTACTLOCATIONDISPLAYRECT's (relative to the cell box), the
// text GETCONTACTLOCATIONTEXT's.
RW16_API void DRAWRUNGNUMBERTEXT(int32_t dc, int32_t window, const int32_t* box, int32_t number, int32_t scheme);
RW16_API void DRAWCONTACTLOCATIONTEXT(int32_t dc, int32_t window, const int32_t* box, const gdi::RECT& display,
                                      const char* text, int32_t scheme);

// ---------------------------------------------------------------------------
// Power switch, repaint of the power flow, contact and switch operations.
// Declared above: GETGLBPOWERSWITCH, SETGLBPOWERSWITCH. Positions are (rung,
// plane, column). The repaints draw into the back buffers; REFRESHALLSCREENS
// copies them to the windows.
RW16_API int32_t TESTFORPOWERFLOWCOLOR(int32_t colour);
RW16_API void REPAINTCHANGEDPOWERFLOWAREAS();
RW16_API void REPAINTMAJORPOWERFLOWAREAS();
RW16_API void REPAINTTESTSPOTSINALLWINDOWS(int32_t rung, int32_t plane, int32_t column);
RW16_API void UPDATESYMBOLBYLOCATION(int32_t rung, int32_t plane, int32_t column);
RW16_API void REPAINTSWITCHGROUPPOWERFLOW(int32_t group);
RW16_API void REPAINTCIRCUITBREAKERGROUPPOWERFLOW(int32_t group);
RW16_API void REPAINTAUXILIARYCONTACTPOWERFLOW(int32_t parent);
RW16_API void REFRESHPROBES();
RW16_API void REFRESHALLSCREENS();
// Contacts of a parent (reaction type 0 instantaneous, 1 delayed): 1 when a
// child moved, else 0.
RW16_API int32_t ACTIVATENCAUXCONTACTS(int32_t rung, int32_t plane, int32_t column, int32_t reaction);
RW16_API int32_t ACTIVATENOAUXCONTACTS(int32_t rung, int32_t plane, int32_t column, int32_t reaction);
RW16_API int32_t DEACTIVATENCAUXCONTACTS(int32_t rung, int32_t plane, int32_t column, int32_t reaction);
RW16_API int32_t DEACTIVATENOAUXCONTACTS(int32_t rung, int32_t plane, int32_t column, int32_t reaction);
// Contacts of a multi-position control head for position p (bit p of the
// children's position masks): 1 when a child moved, else 0.
RW16_API int32_t ACTIVATEMPNCAUXCONTACTS(int32_t rung, int32_t plane, int32_t column, int32_t position);
RW16_API int32_t ACTIVATEMPNOAUXCONTACTS(int32_t rung, int32_t plane, int32_t column, int32_t position);
RW16_API int32_t DEACTIVATEMPNCAUXCONTACTS(int32_t rung, int32_t plane, int32_t column, int32_t position);
RW16_API int32_t DEACTIVATEMPNOAUXCONTACTS(int32_t rung, int32_t plane, int32_t column, int32_t position);
// Switches of a load or motor at the time of day `now`: bit 0 (1) a delay is
// still running, bit 1 (2) a switch moved.
RW16_API int32_t ACTIVATENCSWITCH(int32_t rung, int32_t plane, int32_t column, int32_t reaction, float now);
RW16_API int32_t ACTIVATENOSWITCH(int32_t rung, int32_t plane, int32_t column, int32_t reaction, float now);
RW16_API int32_t DEACTIVATENCSWITCH(int32_t rung, int32_t plane, int32_t column, int32_t reaction, float now);
RW16_API int32_t DEACTIVATENOSWITCH(int32_t rung, int32_t plane, int32_t column, int32_t reaction, float now);
// Every switch of a switch group: -1 when a member was acted on (and bit 1 of
// `moved` set), else 0.
RW16_API int32_t ACTIVATEALLNCSWITCHESINSWITCHGROUP(int32_t group, int32_t& moved);
RW16_API int32_t ACTIVATEALLNOSWITCHESINSWITCHGROUP(int32_t group, int32_t& moved);
RW16_API int32_t DEACTIVATEALLNCSWITCHESINSWITCHGROUP(int32_t group, int32_t& moved);
RW16_API int32_t DEACTIVATEALLNOSWITCHESINSWITCHGROUP(int32_t group, int32_t& moved);
// Break (open) and make (close) steps over a circuit-run list; the short flag
// is 0 or the short found after the closing.
RW16_API int32_t OPENCONTACTS(int32_t list);
RW16_API int32_t CLOSECONTACTS(int32_t list, int32_t& shortFlag);
RW16_API int32_t OPENSWITCHES(int32_t list, float now);
RW16_API int32_t CLOSESWITCHES(int32_t list, float now, int32_t& shortFlag);
RW16_API int32_t CLOSEMOTORSWITCHES(int32_t& shortFlag);
RW16_API void ERASERUNNINGSTATUSBOX(int32_t rung, int32_t plane, int32_t column);

// ---------------------------------------------------------------------------
// Counter and phase-monitor testers; operator actions during a run.
// Testers: 0 nothing changed, 1 contact moves pending, 2 (phase monitors) only
// a delay runs. Short flags are set to 0 first and to -1 when a short remains;
// the caller then trips the main breaker.
RW16_API int32_t TESTSTANDARDCOUNTERS();
RW16_API int32_t TESTUPDOWNCOUNTERS();
RW16_API int32_t TESTPHASEMONITORS();
// 0 a momentary head was pressed (the caller runs passes while it is held,
// then releases it); 1 a maintained head is now held; 2 a maintained head was
// already held (the caller releases it at once).
RW16_API int32_t PUSHBUTTONCONTROLHEADPRESSED(int32_t rung, int32_t plane, int32_t column, int32_t& shortFlag);
RW16_API int32_t PUSHBUTTONCONTROLHEADRELEASED(int32_t rung, int32_t plane, int32_t column, int32_t& shortFlag);
// Direction 1 one position back, 2 one position on: the direction when the
// head moved, else 0.
RW16_API int32_t MULTIPOSITIONCONTROLHEADPOSITIONCHANGED(int32_t direction, int32_t rung, int32_t plane,
                                                        int32_t column, int32_t& shortFlag);
// After the caller stepped the symbol's frame (or changed a defect during the
// run): -1 when a short remains, else 0. keepScreens not 0 skips the copy to
// the windows; defects not 0 honours the cell's stuck code.
RW16_API int32_t CONTACTSTATECHANGED(int32_t rung, int32_t plane, int32_t column, int32_t keepScreens,
                                     int32_t defects);
// 1 when pressed (released), 0 when it already was; `unused` is left alone.
RW16_API int32_t INDICATORPUSHTOTESTPRESSED(int32_t rung, int32_t plane, int32_t column, int32_t& unused);
RW16_API int32_t INDICATORPUSHTOTESTRELEASED(int32_t rung, int32_t plane, int32_t column, int32_t& unused);
// Group type 1 the circuit-breaker group of the member, else its switch group:
// 2 when a member moved, else 0.
RW16_API int32_t GROUPPRESSED(int32_t groupType, int32_t rung, int32_t plane, int32_t column, int32_t& shortFlag);
// The undamaged breakers (class 69, defect byte 0) of a group: -1 when one
// moved (and bit 1 of `moved` set), else 0.
RW16_API int32_t OPENBREAKERSINGROUP(int32_t group, int32_t& moved);
RW16_API int32_t CLOSEBREAKERSINGROUP(int32_t group, int32_t& moved);
// Transformer drawing, crossover marks, edit-mode and run overlays, hit tests.
// Rectangles are four int32 (left, top, right, bottom); a transformer record
// is the wide 60-byte XFMR.
#include "shared/records/power.h"

// Bits 0, 1, 2: the first, middle, last cell lies in the block; 0 none.
RW16_API int32_t ISXFMRVISIBLE(const rw::XFMR& transformer, int32_t firstRung, int32_t lastRung,
                               int32_t firstColumn, int32_t lastColumn);
RW16_API void DISPLAYDRAWXFMRCONNECTINGLINES(int32_t dc, int32_t window, const int32_t* visible, int32_t unused1,
                                             int32_t unused2, int32_t unused3, int32_t unused4, int32_t hScroll,
                                             int32_t vScroll);
RW16_API void DISPLAYDRAWXFMRORIENTATIONLABELS(int32_t dc, int32_t window, int32_t firstRung, int32_t lastRung,
                                               int32_t firstColumn, int32_t lastColumn, int32_t hScroll,
                                               int32_t vScroll);
// Ranges: four int16 (first rung, last rung, first column, last column) for
// plane 0 and plane 1. Symbol, lines, links and labels at window 0's zoom.
RW16_API void DISPLAYPDRAWXFMRCONNECTINGLINES(int32_t dc, const int16_t* verticalRange,
                                              const int16_t* horizontalRange, int32_t hScroll, int32_t vScroll,
                                              int32_t powerState, int32_t extension, int32_t penWidth);
RW16_API void DRAWXFMRJUMPERLINES(int32_t dc, int32_t window, int32_t plane, const int32_t* box, int32_t enabled,
                                  int32_t winding, int32_t orientation, int32_t unused, int32_t printing);
RW16_API void DRAWXFMRPRIMARYCONNECTINGLINES(int32_t dc, int32_t window, const rw::SymbolSize& size, int32_t rung,
                                             int32_t plane, int32_t column, const int32_t* box, int32_t powerState,
                                             int32_t enabled, int32_t extension, int32_t printing);
RW16_API void DRAWXFMRSECONDARYCONNECTINGLINES(int32_t dc, int32_t window, const rw::SymbolSize& size,
                                               int32_t rung, int32_t plane, int32_t column, const int32_t* box,
                                               int32_t powerState, int32_t enabled, int32_t extension,
                                               int32_t printing);
RW16_API void DRAWXFMRCONNECTIONLABELS(int32_t dc, int32_t window, const int32_t* box, const rw::XFMR& transformer,
                                       int32_t printing);

// Crossover styles: 0 plain, 1 dot, 2 horizontal hops, 3 vertical hops, 4 gap, 5 dot only.
RW16_API void DRAWXOVER(float zoom, int32_t dc, int32_t style, const int32_t* box, int32_t horizontalColour,
                        int32_t verticalColour, int32_t background);
RW16_API void DRAWXOVERBOX(float zoom, int32_t dc, const int32_t* box, int32_t baseColourIndex);
RW16_API void DRAWCELLXOVERS(int32_t dc, int32_t window, int32_t rung, int32_t column, int32_t hScroll,
                             int32_t vScroll, int32_t outlines, const int32_t* visible, int32_t printing);
RW16_API void DISPLAYDRAWXOVERS(int32_t dc, int32_t window, int32_t firstRung, int32_t lastRung, int32_t firstColumn,
                                int32_t lastColumn, int32_t hScroll, int32_t vScroll, int32_t outlines,
                                const int32_t* visible, int32_t printing);

// Connecting-line highlight of the connecting-lines mode (mode 0 a whole rung
// or column, other modes a range); erase 1 the look of lines to remove.
RW16_API void DISPLAYDRAWHIGHLIGHTCONNECTINGLINESPROCEDURE(int32_t dc, int32_t hScroll, int32_t vScroll, float zoom);
RW16_API void DISPLAYDRAWHIGHLIGHTCONNECTINGLINES(int32_t dc, int32_t hScroll, int32_t vScroll, float zoom,
                                                  int32_t erase);
RW16_API void DISPLAYDRAWHIGHLIGHTCONTIGUOUSCONNECTINGLINES(int32_t dc, int32_t hScroll, int32_t vScroll, float zoom,
                                                            int32_t erase);

// Status labels of a run. The delay and count displays answer 1 when they
// drew in a window.
RW16_API void DRAWRUNNINGSTATUSBOX(int32_t dc, int32_t plane, int32_t* box, const int32_t* symbol, float zoom);
RW16_API int32_t SHOWREMAININGDELAY(int32_t rung, int32_t plane, int32_t column, float remaining, float previous,
                                   int32_t baseColour);
RW16_API int32_t SHOWCOUNTERCOUNTVALUE(int32_t rung, int32_t plane, int32_t column, int32_t count,
                                      int32_t baseColour);
RW16_API void DISPLAYSYMBOLSTATUS(int32_t dc, int32_t window, const int32_t* visible, int32_t firstRung,
                                  int32_t lastRung, int32_t firstColumn, int32_t lastColumn, int32_t hScroll,
                                  int32_t vScroll);
RW16_API void UPDATEALLACTIVESYMBOLSTATUS();
// A negative mark colour draws nothing.
RW16_API void DISPLAYDRAWSYMBOLCONNECTIONS(int32_t dc, int32_t window, const int32_t* visible, int32_t firstRung,
                                           int32_t lastRung, int32_t firstColumn, int32_t lastColumn,
                                           int32_t hScroll, int32_t vScroll, int32_t markSize, int32_t markColour);
// The colours (elements 1..6) of a cell's six repaint entries: the flow
// colour of the power point of each mask's highest source bit (record 0 for
// an empty mask), unconverted.
RW16_API void SETREPAINTARRAYCOLORINDEXS(int32_t* colours, const int64_t* masks);

// Hit tests. GETHOTAREA kinds: 0 nothing, 1 symbol, 2 description, 3..6 ID
// boxes 1..4, 7 and 8 the line stubs, 9 crossover, 10 power point, 11
// transformer terminal, 19 a wire cell's number box.
RW16_API void GETHOTAREA(int32_t handle, int32_t window, int32_t powerState, int32_t& rung, int32_t& plane,
                         int32_t& column, int32_t& kind, int32_t* rect, int32_t hScroll, int32_t vScroll,
                         int32_t lineExtent);
RW16_API int32_t GETINDEXFROMHWND(int32_t handle);
RW16_API int32_t GETVERTICALCELLRIGHTWIDTH(int32_t entry);
RW16_API int32_t GETVERTICALCELLLEFTWIDTH(int32_t entry);
RW16_API int32_t GETRUNGNUMBERFROMY(int32_t entry, int32_t y, int32_t& flag);
RW16_API int32_t GETCOLNUMBERFROMX(int32_t entry, int32_t x, int32_t& flag);
RW16_API int32_t GETMULTICELLSYMBOLIDFROMXY(int32_t window, int32_t x, int32_t y, int32_t hScroll, int32_t vScroll);
RW16_API int32_t GETMULTICELLSYMBOLTEXTBOXID(int32_t window, int32_t symbol, int32_t x, int32_t y, int32_t hScroll,
                                            int32_t vScroll);
// Point: x, y; view: a rectangle. The excesses are written only when a
// position had to be limited.
RW16_API void GETDIAGRAMPOSITIONINFOFROMPOINT(int32_t window, const int32_t* point, const int32_t* view,
                                              int32_t minX, int32_t minY, int32_t& firstColumn, int32_t& firstRung,
                                              int32_t& lastColumn, int32_t& lastRung, int32_t& x, int32_t& y,
                                              int32_t& xExcess, int32_t& yExcess);

// ---------------------------------------------------------------------------
// Moving cells and symbols, the snap grid, print-page drawing.
// MOVESYMBOL moves one cell record into an empty cell (references to it are the
// caller's). MOVEHIGHLIGHTEDCELLS moves the block by the record's RungOffset and
// ColumnOffset with everything that refers to its cells: -1 when moved, 0 when
// refused before anything moved because a transformer of the block could not
// be placed again at its moved place (outside the diagram or onto a symbol).
RW16_API void MOVESYMBOL(int32_t oldRung, int32_t oldPlane, int32_t oldColumn, int32_t newRung, int32_t newPlane,
                         int32_t newColumn);
RW16_API int32_t MOVEHIGHLIGHTEDCELLS(const rw::HighlightedArea& area);
// The SymbolCode every cell of the block shares; 0 when two differ; -32000 when
// the block has no cells.
RW16_API int32_t DOESHIGHLIGHTEDCELLBLOCKUSESAMESYMBOLPTR(const rw::HighlightedArea& area);
// ISCELLPARTOFMULTICELLSYMBOL's position bits of the first covered cell of the
// column (rungs 1..) or the rung (columns 1..) in the plane; 0 when none.
RW16_API int32_t DOESCOLUMNINTERSECTMULTICELLSYMBOL(int32_t column, int32_t plane, int32_t& symbol);
RW16_API int32_t DOESRUNGINTERSECTMULTICELLSYMBOL(int32_t rung, int32_t plane, int32_t& symbol);
// Snap grid. Spacings are pixels at 100 %; a spacing record is two int32 (x, y)
// and a bitmap record three (bitmap, memory device context, replaced object).
// Windows 0 and 1. CALCSNAPGRIDVALUE with a spacing of 0 snaps nothing.
RW16_API void SETSNAPGRIDVALUESTRUCTURE(const int32_t* spacing);
RW16_API void SETSNAPGRIDVALUE(int32_t which, int32_t value);
RW16_API int32_t GETSNAPGRIDVALUE(int32_t which, float zoom);
RW16_API void GETSNAPGRIDVALUESTRUCTURE(int32_t* spacing, float zoom);
RW16_API void SETSNAPGRIDVISIBLE(int32_t flag);
RW16_API int32_t GETSNAPGRIDVISIBLE();
RW16_API void SETSNAPGRIDENABLED(int32_t flag);
RW16_API int32_t GETSNAPGRIDENABLED();
RW16_API void SETSNAPGRIDCOLOR(int32_t colour);
RW16_API int32_t GETSNAPGRIDCOLOR();
RW16_API void SETSNAPGRIDBITMAPSIZESTRUCTURE(int32_t window, int32_t width, int32_t height);
RW16_API int32_t GETSNAPGRIDBITMAPSIZE(int32_t window, int32_t which);
RW16_API void SETSNAPGRIDBITMAPSTRUCTURE(int32_t window, const int32_t* record);
RW16_API void GETSNAPGRIDBITMAPSTRUCTURE(int32_t window, int32_t* record);
RW16_API void SETSNAPGRIDBITMAPMASKSTRUCTURE(int32_t window, const int32_t* record);
RW16_API void GETSNAPGRIDBITMAPMASKSTRUCTURE(int32_t window, int32_t* record);
RW16_API int32_t GETSNAPGRIDBITMAPHDC(int32_t window);
RW16_API int32_t GETSNAPGRIDBITMAPMASKHDC(int32_t window);
RW16_API void DRAWSNAPGRIDONBITMAP(int32_t dc, int32_t window, int32_t dot, int32_t background);
RW16_API void DISPLAYSNAPGRID(int32_t dc, int32_t window, int32_t x, int32_t y);
RW16_API void DISPLAYSNAPGRIDPROCEDURE(int32_t window, int32_t hScroll, int32_t vScroll);
RW16_API void DELETESNAPGRIDBITMAP(int32_t window);
RW16_API int32_t CALCSNAPGRIDVALUE(int32_t window, int32_t min, int32_t max, int32_t spacing, int32_t value,
                                   int32_t offset);
// Print-page drawing of the ladder grid. Ranges: four int16 (first rung, last
// rung, first column, last column) for plane 0 and plane 1; clip: a rectangle.
// Lines are straight pieces: dashes of 4 and gaps of 4 when dashed.
RW16_API void DISPLAYPDRAWSYMBOLS(int32_t dc, int32_t entry, const int32_t* clip, const int16_t* verticalRange,
                                  const int16_t* horizontalRange, int32_t xOffset, int32_t yOffset,
                                  int32_t powerSwitch, int32_t overhang, int32_t penWidth);
RW16_API void DRAWPLINE(int32_t dc, const rw::SymbolSize& size, int32_t plane, const int32_t* box, int32_t colour,
                        int32_t dashed, int32_t penWidth);
RW16_API void DRAWPLTSOLIDCONNECTINGLINE(int32_t dc, const rw::SymbolSize& size, int32_t plane, const int32_t* box,
                                         int32_t colour, int32_t dashed, int32_t overhang, int32_t shortFlag,
                                         int32_t penWidth);
RW16_API void DRAWPRBSOLIDCONNECTINGLINE(int32_t dc, const rw::SymbolSize& size, int32_t plane, const int32_t* box,
                                         int32_t colour, int32_t dashed, int32_t overhang, int32_t shortFlag,
                                         int32_t penWidth);
RW16_API void DRAWPLTCONNECTINGLINE(int32_t dc, const rw::SymbolSize& size, int32_t plane, const int32_t* box,
                                    int32_t colour, int32_t dashed, int32_t line, int32_t overhang, int32_t penWidth);
RW16_API void DRAWPRBCONNECTINGLINE(int32_t dc, const rw::SymbolSize& size, int32_t plane, const int32_t* box,
                                    int32_t colour, int32_t dashed, int32_t line, int32_t overhang, int32_t penWidth);
// Short circuits and protective devices; load, indicator, meter and motor
// testers. A power-point set s holds records 4(s-1)+1..4s, whose source bits
// are the record numbers.
// The first shorted set (1..15), 0 when none.
RW16_API int32_t GETCIRCUITSHORTEDVALUE();
// Opens the fuses and breakers that carry a short, lowest rating first, until
// it clears; answers the set still shorted (0 when none).
RW16_API int32_t ISCIRCUITSHORTED();
// The bit of another wire of the set present at the terminal; 0 when none.
RW16_API int32_t ISPOWERPOINTSHORTED(int32_t set, int32_t terminal);
RW16_API int32_t ISPOWERPOINTSETSHORTED(int32_t record, int32_t bit);
RW16_API int32_t ISPOWERPOINTGROUPSHORTED(int32_t set);
// Leaves in the FlowMapTest only the paths between shorted terminals.
RW16_API void HIGHLIGHTSHORTEDAREA();
// Device testers of the simulation pass: 0 nothing changed, 1 a device
// changed, 2 a device waits on pending switch moves.
RW16_API int32_t TESTLOADS();
RW16_API int32_t TESTINDICATORSPUSHTOTEST();
RW16_API int32_t TESTMETERS();
RW16_API int32_t TESTMOTORS();

// ---------------------------------------------------------------------------
// Relay testers of the simulation pass: each walks its circuit-run list and
// answers 0 (nothing changed), 1 (a relay changed; contact moves may be
// pending in the status words) or 2 (only a delay runs or a picture changed).
RW16_API int32_t TEST2WIRESTANDARDRELAYS();
RW16_API int32_t TEST2WIREINTERVALRELAYS();
RW16_API int32_t TEST2WIRERECYCLERELAYS();
RW16_API int32_t TEST2WIRELATCHINGRELAYS();
RW16_API int32_t TEST2WIREALTERNATINGRELAYS();
RW16_API int32_t TEST3WIRELATCHINGRELAYS();
RW16_API int32_t TEST3WIREALTERNATINGRELAYS();
RW16_API int32_t TEST3WIRESTANDARDRELAYS();
RW16_API int32_t TEST4WIRESTANDARDRELAYS();
RW16_API int32_t TEST4WIREONESHOTRELAYS();
RW16_API int32_t TEST4WIRERECYCLERELAYS();

// ---------------------------------------------------------------------------
// Test probe and jumpers. Declared above: ACCESSPROBE, ACCESSJUMPER, DRAWPROBE,
// DRAWJUMPER, GETROTATEDSYMBOLCONNECTION, GETSYMBOLCONNECTIONPOINTS,
// FLOWMAPALLJUMPERS, REFRESHPROBES. Leads are 0 (green) and 1 (red); clips
// 1 and 2 make the red jumper, 3 and 4 the green one. Connection points are
// 1..6. Hot areas read the mouse in the window's client coordinates and find
// a lead or clip by drawing it into the test device context.
// TESTPROBE: 0, -1 (the lamp changed) or -2 (continuity mode, a lead on a live point).
RW16_API int32_t TESTPROBE();
// The lead under the mouse, -1 none.
RW16_API int32_t GETPROBEHOTAREA(int32_t handle, int32_t window, int32_t testDc, int32_t unused1, int32_t unused2,
                                 int32_t hScroll, int32_t vScroll, int32_t unused3, int32_t unused4);
// The connection point under the mouse (shifted by the offsets); all 0 when none.
RW16_API void GETSYMBOLCONNECTIONHOTAREA(int32_t handle, int32_t window, int32_t xOffset, int32_t yOffset,
                                         int32_t& rung, int32_t& plane, int32_t& column, int32_t& connection,
                                         int32_t hScroll, int32_t vScroll);
// The flow-map point code (LADDERTOMAPPOS) where a lead at the connection touches; 0 none.
RW16_API int32_t GETAREATYPEFROMCONNECTION(int32_t connection);
// The first shown lead attached at the cell, -1 none.
RW16_API int32_t ISPROBECONNECTEDTOSYMBOL(int32_t rung, int32_t plane, int32_t column);
// The clip (1..8) under the mouse, 0 none; the lowest clip wins.
RW16_API int32_t GETJUMPERHOTAREA(int32_t handle, int32_t window, int32_t testDc, int32_t unused1, int32_t unused2,
                                  int32_t hScroll, int32_t vScroll, int32_t unused3, int32_t unused4);
// Joins the jumpers' flows, asks for a pass, repaints the flow: -1 when the
// circuit is then shorted, else 0.
RW16_API int32_t JUMPERSTATUSCHANGED();
// Clips 1..4 into the back buffers of the windows in use (nothing reaches the screen).
RW16_API void REFRESHJUMPERS();
// The name of defect kind 1..7 of a component (class type -1: a wire), a new
// text released with RW16_FREESTRING; empty when the component has no such defect.
RW16_API char* GETDEFECTIVEDESCRIPTION(int32_t classType, int32_t symbolClass, int32_t kind);

// ---------------------------------------------------------------------------
// The project access block (password as its salted hash, hint, permission
// word) as its 96 stored bytes, so the program can keep the current settings
// across a reload of an older copy of the diagram. Both answer the number of
// bytes moved: 96, or 0 (nothing moved) when `size` is smaller.
RW16_API int32_t GETPROJECTACCESSBLOCK(uint8_t* bytes, int32_t size);
RW16_API int32_t SETPROJECTACCESSBLOCK(const uint8_t* bytes, int32_t size);
