// The exported record converters. Each hands its records to the field-by-field
// codecs of shared/records, which the engine's own accessors use as well.

#include "engine/rw16.h"

// Passes pairs of records to the shared codecs, with the source as the first argument and the
// destination, filled in place, as the second. The SHORTTOLONG functions widen a packed record and
// the LONGTOSHORT functions narrow a wide one, the overload being chosen by the record types. The
// CONVERT functions and the two V11 edit functions translate between older layouts and current
// ones. Nothing is kept between calls, so they can be used in any order.
void SHORTTOLONGLADINDEX(const rw::LadIndexPacked& packed, rw::LADINDEX& wide) { rw::widen(packed, wide); }
void LONGTOSHORTLADINDEX(const rw::LADINDEX& wide, rw::LadIndexPacked& packed) { rw::narrow(wide, packed); }

void SHORTTOLONGLADSYMBOL(const rw::LadSymbolPacked& packed, rw::LADSYMBOL& wide) { rw::widen(packed, wide); }
void LONGTOSHORTLADSYMBOL(const rw::LADSYMBOL& wide, rw::LadSymbolPacked& packed) { rw::narrow(wide, packed); }

void SHORTTOLONGSYMBOLDRAWINGOBJECT(const rw::SymbolDrawingObjectPacked& packed, rw::SYMBOLDRAWINGOBJECT& wide)
{
    rw::widen(packed, wide);
}
void LONGTOSHORTSYMBOLDRAWINGOBJECT(const rw::SYMBOLDRAWINGOBJECT& wide, rw::SymbolDrawingObjectPacked& packed)
{
    rw::narrow(wide, packed);
}

void SHORTTOLONGXFMR(const rw::XfmrPacked& packed, rw::XFMR& wide) { rw::widen(packed, wide); }
void LONGTOSHORTXFMR(const rw::XFMR& wide, rw::XfmrPacked& packed) { rw::narrow(wide, packed); }

void SHORTTOLONGCOMMONPOINT(const rw::CommonPointPacked& packed, rw::COMMONPOINT& wide) { rw::widen(packed, wide); }
void LONGTOSHORTCOMMONPOINT(const rw::COMMONPOINT& wide, rw::CommonPointPacked& packed) { rw::narrow(wide, packed); }

void SHORTTOLONGLADASSIGNMENT(const rw::LadAssignmentPacked& packed, rw::LADASSIGNMENT& wide)
{
    rw::widen(packed, wide);
}
void LONGTOSHORTLADASSIGNMENT(const rw::LADASSIGNMENT& wide, rw::LadAssignmentPacked& packed)
{
    rw::narrow(wide, packed);
}

void SHORTTOLONGPBASSIGNMENT(const rw::PbAssignmentPacked& packed, rw::PBASSIGNMENT& wide) { rw::widen(packed, wide); }
void LONGTOSHORTPBASSIGNMENT(const rw::PBASSIGNMENT& wide, rw::PbAssignmentPacked& packed) { rw::narrow(wide, packed); }

void SHORTTOLONGDISPLAY(const rw::DisplayRecordPacked& packed, rw::DisplayRecord& wide) { rw::widen(packed, wide); }
void LONGTOSHORTDISPLAY(const rw::DisplayRecord& wide, rw::DisplayRecordPacked& packed) { rw::narrow(wide, packed); }

void SHORTTOLONGSYMBOLSIZE(const rw::SymbolSizePacked& packed, rw::SymbolSize& wide) { rw::widen(packed, wide); }
void LONGTOSHORTSYMBOLSIZE(const rw::SymbolSize& wide, rw::SymbolSizePacked& packed) { rw::narrow(wide, packed); }

// Crossover options are converted in this direction only; no narrowing partner is exported here.
void SHORTTOLONGXOVER(const rw::CrossoverOptions& packed, rw::CrossoverOptionsWide& wide) { rw::widen(packed, wide); }

void SHORTTOLONGFONTOPTIONS(const rw::FontOptionsPacked& packed, rw::FONTOPTIONS& wide) { rw::widen(packed, wide); }
void LONGTOSHORTFONTOPTIONS(const rw::FONTOPTIONS& wide, rw::FontOptionsPacked& packed) { rw::narrow(wide, packed); }

void SHORTTOLONGPOWERPOINT(const rw::PowerPointPacked& packed, rw::POWERPOINT& wide) { rw::widen(packed, wide); }
void LONGTOSHORTPOWERPOINT(const rw::POWERPOINT& wide, rw::PowerPointPacked& packed) { rw::narrow(wide, packed); }

// Works on DRAWINGOBJECT, whereas the similarly named SYMBOLDRAWINGOBJECT pair above handles a
// different record.
void SHORTTOLONGSYMBOLDRAWEDIT(const rw::DrawingObjectPacked& packed, rw::DRAWINGOBJECT& wide)
{
    rw::widen(packed, wide);
}
void LONGTOSHORTSYMBOLDRAWEDIT(const rw::DRAWINGOBJECT& wide, rw::DrawingObjectPacked& packed)
{
    rw::narrow(wide, packed);
}

// The result is the packed record, not the wide one; a caller that needs an LADSYMBOL passes it on
// to SHORTTOLONGLADSYMBOL.
void CONVERTLADSYMBOL100STRUCTURE(const rw::LadSymbol100& old, rw::LadSymbolPacked& packed)
{
    rw::convertLadSymbol100(old, packed);
}

// Also stops at the packed form, so SHORTTOLONGSYMBOLDRAWINGOBJECT is the second step towards the
// wide record.
void CONVERTV12TOSYMBOLDRAWINGOBJECTSTRUCTURE(const rw::SymbolDrawingObjectV12& old,
                                              rw::SymbolDrawingObjectPacked& packed)
{
    rw::convertV12ToSymbolDrawingObject(old, packed);
}

// Unlike the two conversions above, this one goes straight to the wide record. The shift is handed
// to the codec unchanged.
void CONVERTV11TODRAWINGOBJECTSTRUCTURE(const rw::DrawingObjectV11& old, rw::DRAWINGOBJECT& object, int32_t shift)
{
    rw::convertV11ToDrawingObject(old, object, shift);
}

// Same shape as the V11 conversion, but the older type differs, so the caller must know which
// layout its bytes have before choosing.
void CONVERTV12TODRAWINGOBJECTSTRUCTURE(const rw::DrawingObjectV12& old, rw::DRAWINGOBJECT& object, int32_t shift)
{
    rw::convertV12ToDrawingObject(old, object, shift);
}

// The way back to V11 takes no shift, so a shift given when the object was read is not passed
// along here.
void CONVERTDRAWINGOBJECTTOV11STRUCTURE(const rw::DRAWINGOBJECT& object, rw::DrawingObjectV11& old)
{
    rw::convertDrawingObjectToV11(object, old);
}

// Takes the same two record types as CONVERTV11TODRAWINGOBJECTSTRUCTURE but has no shift and runs
// a codec of its own; do not swap one for the other on the strength of the matching types.
void SHORTTOLONGSYMBOLDRAWEDITV11(const rw::DrawingObjectV11& old, rw::DRAWINGOBJECT& object)
{
    rw::shortToLongSymbolDrawEditV11(old, object);
}

// Counterpart of SHORTTOLONGSYMBOLDRAWEDITV11, and likewise separate from
// CONVERTDRAWINGOBJECTTOV11STRUCTURE despite the identical parameter types.
void LONGTOSHORTSYMBOLDRAWEDITV11(const rw::DRAWINGOBJECT& object, rw::DrawingObjectV11& old)
{
    rw::longToShortSymbolDrawEditV11(object, old);
}
