#pragma once
// RW16Convert: the conversion library that the engine and the program both
// call. Flat C functions with upper-case names; conventions at this boundary:
// - integers are 32-bit by value, words and coordinates "by reference" are
//   C++ references (16-bit where the name says SHORT or the value is a 16-bit
//   symbol coordinate);
// - booleans are 0 and 1 (1 is also what EXAMINEBIT stores into check boxes);
// - every predicate is pure: the same arguments always give the same answer,
//   and an unknown class, class type or object type answers 0;
// - a bit number outside 0..31 changes nothing and tests as clear;
// - a text result by reference goes into a caller buffer filled with blanks to
//   its capacity (strlen is the capacity; nothing is written past it); a "new
//   text" is allocated here and released with RW16CONVERT_FREESTRING.
// Texts are single-byte, in the system code page.
//
// The engine exports GETDLLVERSION too, so this library's version function has
// the C symbol RW16CONVERT_GETDLLVERSION; C++ callers write
// rw16convert::GETDLLVERSION().

#include <cstdint>

#define RW16CONVERT_API extern "C" __attribute__((visibility("default")))

// ---------------------------------------------------------------------------
// Version
inline constexpr int32_t kRw16ConvertVersion = 1601;
RW16CONVERT_API int32_t RW16CONVERT_GETDLLVERSION();

// ---------------------------------------------------------------------------
// Bits of 32-bit words
RW16CONVERT_API int32_t EXAMINEBIT(const int32_t& word, int32_t bit);
RW16CONVERT_API void SETBIT(int32_t& word, int32_t bit);
RW16CONVERT_API void CLEARBIT(int32_t& word, int32_t bit);
RW16CONVERT_API void TOGGLEBIT(int32_t& word, int32_t bit);
// Sets the bit for a non-zero value, clears it for 0.
RW16CONVERT_API void CHANGEBIT(int32_t& word, int32_t bit, int32_t value);
// Shifts the word left by n bits in place and returns it (n <= 0: unchanged,
// n >= 32: 0).
RW16CONVERT_API int32_t SHIFTBITSLEFT(int32_t& word, int32_t n);

// ---------------------------------------------------------------------------
// Connecting lines of cells. A line byte: bit 0 line present, bits 1-3 the
// stub's flags (bit 1 also the highlight-buffer flag), bits 4-7 a saved copy of
// bits 0-3. The four flags (non-zero = 1) land in bits 0-3: with `add` 0 they
// replace bits 0-3 and the saved copy stays; with `add` non-zero they are added
// to the bits present.
RW16CONVERT_API void SETCONNECTINGLINE(uint8_t& line, int32_t on, int32_t f1, int32_t f2, int32_t f3, int32_t add);
// The same on a 32-bit line code (bits 4-31 kept).
RW16CONVERT_API void SETCONNECTINGLINELONG(int32_t& code, int32_t on, int32_t f1, int32_t f2, int32_t f3,
                                           int32_t add);
// Clears bit 1 (the highlight-buffer flag) only.
RW16CONVERT_API void CLEARCONNECTINGLINEBUFFER(uint8_t& line);
// The line-style byte (bit k - 1: line end k dashed, k = 1..6) with its bits
// moved as the orientation (a cell's rotation bits 0, 2, 3) moves the line ends
// of a cell in `plane`; applying an orientation twice gives the byte back.
RW16CONVERT_API int32_t ROTATEEXTRALINESTYLEBITS(int32_t plane, int32_t orientation, int32_t styleBits);

// ---------------------------------------------------------------------------
// Transformer cells. Symbol codes: -2 first cell, 2..10 middle cell, -3 last
// cell. Answers 1 for the first cell, 2 for the middle, 3 for the last, 0 for
// any other code. The second argument is not used.
RW16CONVERT_API int32_t ISCELLPARTOFXFMR(int32_t symbolCode, int32_t unused = 0);
// 1 when both cells belong to one transformer. Needs the engine's reader of a
// cell's symbol code, which the engine hands over at its set-up (null removes
// it); without one it answers 0.
namespace rw16convert {
using SymbolCodeReader = int32_t (*)(int32_t rung, int32_t plane, int32_t column);
}
RW16CONVERT_API void RW16CONVERT_SETSYMBOLCODEREADER(rw16convert::SymbolCodeReader reader);
RW16CONVERT_API int32_t ARECELLSPARTOFSAMEXFMR(int32_t rung1, int32_t plane1, int32_t column1, int32_t rung2,
                                               int32_t plane2, int32_t column2);

// ---------------------------------------------------------------------------
// Geometry
// Orders the corners so that x1 <= x2 and y1 <= y2; the two work values are not
// used.
RW16CONVERT_API void SETBOXXYORDER(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2, int32_t& work1,
                                   int32_t& work2);
// 1 when the point lies in the rectangle, edges included (engine rectangles
// are inclusive). Rectangle: left, top, right, bottom; point: x, y (16-bit).
RW16CONVERT_API int32_t PTINRECTSHORT(const int16_t* rect, const int16_t* point);
// A quarter turn of the point within the box (left, top, right, bottom): sense
// 0 clockwise on the screen (y grows downwards), any other sense
// counter-clockwise. In a square box a corner goes to the next corner.
RW16CONVERT_API void ROTATEPOINT(int32_t sense, int16_t& x, int16_t& y, int32_t left, int32_t top, int32_t right,
                                 int32_t bottom);
RW16CONVERT_API void ROTATEPOINTLONG(int32_t sense, int32_t& x, int32_t& y, int32_t left, int32_t top,
                                     int32_t right, int32_t bottom);
// Mirrors one coordinate within 0..size: the value becomes size minus itself.
// The axis (1 y, 0 x) only says which coordinate the caller passes.
RW16CONVERT_API void FLIPPOINT(int32_t axis, int16_t& value, int32_t size);

// ---------------------------------------------------------------------------
// Drawing-object types
// 1 for the filled types 4, 6, 9, 16, 18, 20.
RW16CONVERT_API int32_t ISDRAWINGOBJECTAFILLEDTYPE(int32_t type);
// 1 for a type that has a filled or outline twin.
RW16CONVERT_API int32_t ISDRAWINGOBJECTACONVERTABLEFILLEDTYPE(int32_t type);
// 1 for the types whose width and height stay equal (15 to 20).
RW16CONVERT_API int32_t ISDRAWINGOBJECTAPROPORTIONALTYPE(int32_t type);
// The filled member of the type's pair when `filled` is non-zero, else the
// outline member; 0 when the type has no twin.
RW16CONVERT_API int32_t CONVERTDRAWINGOBJECTFILLEDTYPE(int32_t type, int32_t filled);

// ---------------------------------------------------------------------------
// Colours (a colour value holds red in the low byte, then green, then blue)
RW16CONVERT_API void GETRGBFROMCOLOR(int32_t colour, int32_t& red, int32_t& green, int32_t& blue);
// A faint tint of the background: every component moved `amount` towards the
// middle of its range (darker on light components, lighter on dark ones).
RW16CONVERT_API int32_t GETWATERMARKCOLOR(int32_t background, int32_t amount);

// ---------------------------------------------------------------------------
// System services
// The path of a special folder as a new text (empty when the folder is unknown
// or its path cannot be written in the system code page). Folder numbers: 0x05 user
// documents, 0x2E common documents (both the user's documents folder here),
// 0x1A, 0x1C, 0x23 application data; with the flag 0x8000 a missing folder is
// created.
RW16CONVERT_API char* GETSPECIALFOLDERLOCATION(int32_t folder);
// The readable text of a run-time error number, into the caller's buffer.
RW16CONVERT_API void GETERRMESSAGE(int32_t errorNumber, char* text);
// Releases a new text of this library; null is allowed.
RW16CONVERT_API void RW16CONVERT_FREESTRING(char* text);

// ---------------------------------------------------------------------------
// Symbol classes (answers from the class table, data/classes)
// Class types:
RW16CONVERT_API int32_t ISALOADCLASS(int32_t classType);
RW16CONVERT_API int32_t ISANASSIGNMENTLOADCLASSTYPE(int32_t classType);
RW16CONVERT_API int32_t ISANASSOCIATIONLOADCLASSTYPE(int32_t classType);
RW16CONVERT_API int32_t ISAPBCONTROLHEADCLASSTYPE(int32_t classType);
// The display name of a class type as a new text.
RW16CONVERT_API char* GETSYMBOLCLASSNAME(int32_t classType);
// Classes:
// A contact of any kind: the pair must be a contact class and its own type.
RW16CONVERT_API int32_t ISANYTYPEOFCONTACTCLASSTYPE(int32_t classType, int32_t symbolClass);
RW16CONVERT_API int32_t ISANYTYPEOFCONTACTCLASS(int32_t symbolClass);
RW16CONVERT_API int32_t ISAMPCONTROLHEADCLASS(int32_t symbolClass);
RW16CONVERT_API int32_t ISASWITCHCLASS(int32_t symbolClass);
RW16CONVERT_API int32_t ISAMULTIPLECONTACTSWITCHCLASS(int32_t symbolClass);
// Relay kinds: 1 standard, 2 interval, 3 recycling, 4 alternating, 5 latching,
// 6 one-shot.
RW16CONVERT_API int32_t ISARELAY(int32_t kind, int32_t symbolClass);
// Groups 2, 4, 6, 8 and 11 take a class type, every other group a class.
RW16CONVERT_API int32_t ISSYMBOLACLASSOF(int32_t group, int32_t code);
// Whether a contact of the class conducts in the frame with the stuck code
// (defect kind of contact set 1, 0 none): normally-closed classes conduct in
// frame 0, normally-open ones in any other frame; code 1 holds a
// normally-closed contact closed and a normally-open one open, codes 2 to 7 the
// opposite. Classes whose conductors follow a position pattern answer 0.
RW16CONVERT_API int32_t ISCONTACTCLOSED(int32_t frame, int32_t stuckCode, int32_t symbolClass);
// Sets the pending switch moves of a motor status code into the status word
// (bits 1-8 as the relay status bits) and clears the opposite moves; codes:
// 1 start, 2 stop, 3 rotor free again, 4 labouring over (full supply back),
// 5 labouring (overloaded or a phase lost), 6 locked rotor. Switches of
// reaction type 0 follow the turning rotor, those of type 1 the motor's fault.
RW16CONVERT_API void SETMOTORSTATUSBITS(int32_t& status, int32_t code);

// ---------------------------------------------------------------------------
// The C calls under their C++ names
namespace rw16convert {

inline int32_t GETDLLVERSION() { return RW16CONVERT_GETDLLVERSION(); }
inline void setSymbolCodeReader(SymbolCodeReader reader) { RW16CONVERT_SETSYMBOLCODEREADER(reader); }

} // namespace rw16convert
