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
