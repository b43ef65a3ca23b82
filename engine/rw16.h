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
RW16_API void LADDERTOMAPPOS(int32_t code, int32_t rung, int32_t plane, int32_t column, int32_t& mapX,
                             int32_t& mapY);
RW16_API void GETPOWERFLOWFLAGS(int32_t rung, int32_t plane, int32_t column, int64_t* masks);
RW16_API int32_t GETLASTFLOWBIT(int32_t low, int32_t high);
RW16_API void FLOWMAPPOWERPOINTS(int32_t set);
RW16_API int32_t CELLINTERSECTLT(int32_t rung, int32_t plane, int32_t column);
RW16_API int32_t CELLINTERSECTRB(int32_t rung, int32_t plane, int32_t column);
RW16_API void GETSYMBOLCONNECTIONPOINTS(const int32_t* box, int32_t plane, int32_t* points);
RW16_API int32_t GETHORIZONTALCELLUPPERHEIGHT(int32_t window);
RW16_API void GETPOINTONLINE(const int32_t* p, const int32_t* q, double distance, int32_t* result);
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
RW16_API void SETALLINITIALMAPVALUES();
RW16_API void SETLADINDEXRESETVALUES();
RW16_API void RESETLADINDEXRESETVALUES();
RW16_API int32_t SYMBOLNEXTFRAME(int32_t rung, int32_t plane, int32_t column);
RW16_API int32_t SYMBOLPREVIOUSFRAME(int32_t rung, int32_t plane, int32_t column);
RW16_API void GETDEFECTIVEDESCRIPTION(int32_t classType, int32_t symbolClass, int32_t defect, char* text);
RW16_API void SETLOGHWNDS(int32_t log, int32_t listWindow, int32_t labelWindow);
RW16_API void SETLOGMAXLINES(int32_t log, int32_t maxLines);
RW16_API void GENERATECONTACTLOCATIONS();
RW16_API void GENERATERUNGNUMBERS();
RW16_API void GENERATEWIRENUMBERS();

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
