#pragma once
// The DXF, written with dxflib: "12" in dxflib's R12 form (AC1009), "14"
// (AC1014) to "2013" (AC1027) in its R2000 form with that version in
// $ACADVER. The drawing keeps the document's units (one unit a pixel of the
// 100 % display), its layers (frozen and locked), a dashed line type, its
// text styles, its blocks (under DXF-safe names) and inserts, polyline
// bulges, ellipses with their parametric angles, solid fills as hatches,
// colour 7 for the foreground and palette colours as they are, RGB colours
// as true colours from 2004 (the nearest palette colour before, and beside
// them), and pictures copied beside the target under its name with "_1",
// "_2" ... R12 draws ellipses as polylines and has no fills or pictures.
// Texts are in the system code page up to 2004 ($DWGCODEPAGE "ANSI_" and
// its number, ANSI_1252 for Western), UTF-8 from 2007; control characters
// become blanks, so no text can break a line of the file. From 14 on every record names its owner (dxf_owners.h), the
// pictures' definitions are listed in the root dictionary's
// "ACAD_IMAGE_DICT", and a CLASSES section names the classes DXF does not
// build in.

#include "platform/cad/document.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace exporter {

struct DxfVersion {
    const char* name;   // as the program passes it
    const char* acad;   // $ACADVER
    bool r12;           // dxflib's R12 form: no fills, pictures or ellipses
    bool trueColour;    // 2004 on
    bool utf8;          // 2007 on
};
std::optional<DxfVersion> dxfVersionNamed(const QString& name);

// The palette number nearest an RGB colour; 7 (the foreground, black on
// paper) for black and white alike.
int nearestPaletteColour(uint8_t red, uint8_t green, uint8_t blue);
// A table name DXF takes: in R12 at most 31 upper-case letters, digits,
// "$", "-" and "_", later at most 255 characters without < > / \ " : ; ? *
// | = ` and control characters; each other character becomes "_".
std::string dxfSafeName(std::string_view name, bool r12);

// Writes the DXF (and its pictures) for `version`; empty, or why it was not
// written (nothing then left).
QString writeDxf(const cad::Document& document, const QString& target, const QString& version);

} // namespace exporter
