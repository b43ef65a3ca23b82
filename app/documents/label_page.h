#pragma once
// The wire-label sheet (`rw::WireLabelPage`, lengths in twips): the default
// sheet, the template files (*.rwt: the record's 112 bytes, no header), the
// validation with its messages, the placement rule that turns a sheet into
// label cells, the sheet's lengths as the dialogs show them (inches or
// millimetres) and the custom sheet kept in the settings file. All of it is
// plain logic; the page dialog (label_page_dialog.h), the sheet pictures
// (label_sheet_picture.h) and the labels document build on it.
//
// Safe forms and mends:
// - A template is written through rw::writeFileReplacing: a failed save never
//   leaves a half-written file in place of an older template.
// - The placement rule places nothing on a sheet whose step across (cell
//   width + column space) or down (cell height + row space) is not positive,
//   and never more cells than the largest valid sheet holds, so a template
//   file with hostile numbers cannot make a picture or a build loop for ever.

#include "app/documents/document_page.h"
#include "app/records/wire_label_page.h"
#include "shared/records/wire.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace relaywright {

inline constexpr size_t kLabelTemplateFileSize = 112;
// The height of one screen pixel in twips that the placement rule allows a
// last row to overlap the bottom margin by (15 on a standard display; fixed,
// so the layout does not depend on the screen).
inline constexpr int32_t kLabelPixelTwips = 15;

// MeasurementScale: how the dialogs show lengths.
enum MeasurementScale : int32_t { kMeasureInches = 0, kMeasureMillimetres = 1 };

// Whether the open diagram's label sheet names a template.
bool diagramLabelTemplateSet();

// 0 with `page` read when the file is exactly 112 bytes long, else -1 (any
// other length, or a file that cannot be opened or read); `page` is then
// left alone.
int32_t ReadLabelTemplateFile(const std::string& path, rw::WireLabelPage& page);
// The 112 bytes of a template: the record with view mode 0.
std::vector<uint8_t> encodeLabelTemplate(const rw::WireLabelPage& page);
// Writes the template, replacing any file of that name; false with the
// reason in `error` when it could not be written (the old file then stays).
bool WriteLabelTemplateFile(const std::string& path, const rw::WireLabelPage& page, std::string& error);

// ---- Validation --------------------------------------------------------------

// One failed check: its result code, message title and text.
struct LabelPageProblem {
    int32_t code = 0;
    std::string title;
    std::string text;
    bool operator==(const LabelPageProblem&) const = default;
};
// The first of the 28 checks the sheet fails, worded for the scale; nullopt
// when the sheet is valid. The first ten, of the paper and its margins, are
// the page check every page dialog shares (CheckPageTwips). The orientation,
// the view mode and the name are not checked.
std::optional<LabelPageProblem> FindLabelPageProblem(int32_t scale, const rw::WireLabelPage& page);
// 1 when the sheet is valid, else the failed check's negative code. With
// `showMessages` non-zero the failure is shown (information icon, width 450).
int32_t ValidateLabelPage(int32_t scale, const rw::WireLabelPage& page, int32_t showMessages);

// ---- The placement rule ----------------------------------------------------

// A label cell's top left corner on the sheet (twips); the printed label lies
// at (x + left tape width, y + top tape height).
struct LabelCell {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const LabelCell&) const = default;
};
int32_t labelCellWidth(const rw::WireLabelPage& page);
int32_t labelCellHeight(const rw::WireLabelPage& page);
// The most cells a valid sheet can hold (22 × 48 inches of quarter-inch labels).
inline constexpr size_t kMostLabelCellsPerPage = (31680 / 360) * (69120 / 360);
// The cells of one sheet in placing order: rows from the top margin down
// while the row ends above the bottom margin (or overlaps it by less than a
// pixel), cells from the left margin across; the first cell of a row is
// always placed, the next ones only while they end within the right margin.
std::vector<LabelCell> LabelPageCells(const rw::WireLabelPage& page);
// The cells in the first row and the number of rows.
void GetLabelPageGrid(const rw::WireLabelPage& page, int32_t& columns, int32_t& rows);

// True when the fifteen numbers (sizes, margins, label, spacing, tapes and
// orientation) are equal; the names and view modes are not compared.
bool sameLabelSheet(const rw::WireLabelPage& a, const rw::WireLabelPage& b);

// ---- Lengths as the dialogs show them --------------------------------------

// "Inches" or "Millimeters".
std::string measurementCaption(int32_t scale);
// A length in the scale, rounded to three decimals (millimetres from the
// 32-bit float product of 25.4 and the inches).
double lengthForScale(int32_t scale, int32_t twips);
// A length typed in the scale as twips: inches × 1440, or millimetres first
// turned into inches with three decimals; rounded half to even.
int32_t twipsForScale(int32_t scale, double value);

// ---- The custom sheet of the page dialog -----------------------------------

// The sheet of section "Label Document Custom Settings" (each key clamped to
// its range; defaults: Letter, margins 720, label 1440 × 720, spacing 360, no
// tape), with a blank name.
rw::WireLabelPage ReadCustomLabelPage();
void WriteCustomLabelPage(const rw::WireLabelPage& page);

// ---- The template folder ----------------------------------------------------

struct LabelTemplate {
    std::string name; // the file's base name
    rw::WireLabelPage page;
};
// The valid templates of `folder` ("*.rwt", name order; a file named just
// ".rwt", a file that does not read and a sheet that fails silent validation
// in `scale` are left out).
std::vector<LabelTemplate> ListLabelTemplates(const std::string& folder, int32_t scale);

} // namespace relaywright
