/*
 * Holds the rules of a wire-label sheet: whether its numbers are valid, where its cells fall and
 * how it is stored. Validation runs the shared paper check and then a table of label checks, and
 * the first failure gives the code and text. Reading a template file only decodes it;
 * ListLabelTemplates then puts the numbers through that validation. Placement and checks use the
 * same cell sums, done in 64 bits so that extreme numbers cannot overflow. A second table drives
 * both reading and writing of the custom sheet.
 */
#include "app/documents/label_page.h"

#include "app/dialogs/message_box.h"
#include "app/editing/project_template.h"
#include "app/files/file_routines.h"
#include "app/files/paths.h"
#include "app/settings/settings_ini.h"
#include "engine/rw16.h"
#include "shared/code_page.h"
#include "shared/writer/file_replace.h"
#include "shared/le_codec.h"
#include "shared/records/record_codec.h"
#include "shared/vbmath.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>

namespace relaywright {

namespace {

constexpr float kMillimetresPerInch = 25.4f;
constexpr const char* kCustomSection = "Label Document Custom Settings";

// The millimetres of an inch limit as the messages write them: the 32-bit
// float product rounded to one decimal (a quarter inch gives 6.3).
std::string millimetreLimit(float inches)
{
    // In 32 bits 25.4 × 0.25 lies a hair under 6.35, which is why the limit reads 6.3 and not 6.4.
    const float product = kMillimetresPerInch * inches;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", rw::roundDecimals(product, 1));
    std::string out = text;
    if (out.size() > 2 && out.compare(out.size() - 2, 2, ".0") == 0) out.resize(out.size() - 2);
    return out;
}

// One check of the validation: the failure test, the code and title, the
// inch text, and for a length limit the millimetre text around the limit.
struct Check {
    std::function<bool(const rw::WireLabelPage&)> fails;
    int32_t code;
    const char* title;
    const char* inchText;
    const char* millimetreBefore = nullptr; // nullptr: the same text in both scales
    // Used only with millimetreBefore. The limit inside `fails` is written separately in twips, so
    // the two must change together: 360 twips for 0.25 inches.
    float limitInches = 0;
    const char* millimetreAfter = " millimeters.";
};

// Widening the first operand makes the whole subtraction 64-bit, so huge margins cannot wrap
// round. A Letter width of 12240 with margins of 720 leaves 10800.
int64_t usableWidth(const rw::WireLabelPage& p)
{
    return int64_t{p.PageWidth} - p.LeftMargin - p.RightMargin;
}
int64_t usableHeight(const rw::WireLabelPage& p)
{
    return int64_t{p.PageHeight} - p.TopMargin - p.BottomMargin;
}
int64_t cellWidth64(const rw::WireLabelPage& p)
{
    return int64_t{p.LeftTapeWidth} + p.LabelWidth + p.RightTapeWidth;
}
int64_t cellHeight64(const rw::WireLabelPage& p)
{
    return int64_t{p.TopTapeHeight} + p.LabelHeight + p.BottomTapeHeight;
}

// The order is part of the result, as the search stops at the first failure: each fit comes after
// the limits of the label and tape lengths it combines. Codes are shared, -15 by the negative
// tapes and -4 by the oversized ones, so a code alone does not tell which field failed. Limits are
// in twips, 1440 to the inch: 31680 is 22 inches, 69120 is 48.
const std::vector<Check>& labelPageChecks()
{
    using P = const rw::WireLabelPage&;
    static const char* kTapeWidthZero = "The tape width cannot be less than zero.";
    static const char* kTapeHeightZero = "The tape height cannot be less than zero.";
    // The last two checks want room for one space beside one cell, even on a sheet with a single
    // column. With no tape, a usable width of 1440 and a label of 1440 pass -16, but a column
    // space of 360 then fails with -20.
    static const std::vector<Check> checks = {
        {[](P p) { return p.LabelWidth < 360; }, -11, "Invalid Label Width",
         "The width of the label must be a minimum of .25 inches.", "The width of the label must be a minimum of ",
         0.25f},
        {[](P p) { return p.LabelWidth > 2880; }, -12, "Invalid Label Width",
         "The width of the label cannot be larger than 2 inches.", "The width of the label cannot be larger than ", 2},
        {[](P p) { return p.LeftTapeWidth < 0; }, -15, "Invalid Tape Height Setting", kTapeWidthZero},
        {[](P p) { return p.LeftTapeWidth > 31680; }, -4, "Invalid Height Setting",
         "The width of the tape cannot exceed 22 inches.", "The width of the tape cannot exceed ", 22},
        {[](P p) { return p.RightTapeWidth < 0; }, -15, "Invalid Tape Height Setting", kTapeWidthZero},
        {[](P p) { return p.RightTapeWidth > 31680; }, -4, "Invalid Height Setting",
         "The width of the tape cannot exceed 22 inches.", "The width of the tape cannot exceed ", 22},
        {[](P p) { return p.LabelHeight < 360; }, -13, "Invalid Label Height",
         "The height of the label must be a minimum of .25 inches.", "The height of the label must be a minimum of ",
         0.25f},
        {[](P p) { return p.LabelHeight > 2880; }, -14, "Invalid Label Height",
         "The height of the label cannot be larger than 2 inches.", "The height of the label cannot be larger than ",
         2},
        {[](P p) { return p.TopTapeHeight < 0; }, -15, "Invalid Tape Height Setting", kTapeHeightZero},
        {[](P p) { return p.TopTapeHeight > 69120; }, -4, "Invalid Height Setting",
         "The height of the tape cannot exceed 48 inches.", "The height of the tape cannot exceed ", 48},
        {[](P p) { return p.BottomTapeHeight < 0; }, -15, "Invalid Tape Height Setting", kTapeHeightZero},
        {[](P p) { return p.BottomTapeHeight > 69120; }, -4, "Invalid Height Setting",
         "The height of the tape cannot exceed 48 inches.", "The height of the tape cannot exceed ", 48},
        {[](P p) { return usableWidth(p) < p.LabelWidth + int64_t{p.LeftTapeWidth} + p.RightTapeWidth; }, -16,
         "Invalid Label Width",
         "The width of the label is too large for the current width of the paper. You must increase the width of the "
         "paper or reduce the width of the label."},
        {[](P p) { return usableHeight(p) < p.LabelHeight + int64_t{p.TopTapeHeight} + p.BottomTapeHeight; }, -17,
         "Invalid Label Height",
         "The height of the label and the height of the tape combined is too large for the current height of the "
         "paper. You must increase the height of the paper or reduce the height of the label."},
        {[](P p) { return p.ColumnSpace < 0; }, -18, "Invalid Column Space Setting",
         "The column space cannot be less than zero."},
        {[](P p) { return p.RowSpace < 0; }, -19, "Invalid Row Space Setting", "The row space cannot be less than zero."},
        // "thelabel" of the stored form corrected on screen.
        {[](P p) { return usableWidth(p) - cellWidth64(p) < p.ColumnSpace; }, -20, "Invalid Column Space",
         "The column space is too large for the current width of the paper and the width of the label. You must "
         "increase the width of the paper or reduce the width of the label."},
        {[](P p) { return usableHeight(p) - cellHeight64(p) < p.RowSpace; }, -21, "Invalid Row Space",
         "The row space is too large for the current height of the paper and the height of the label. You must "
         "increase the height of the paper or reduce the height of the label or reduce the height of the tape."},
    };
    return checks;
}

// The keys of the custom sheet with their defaults and ranges, and the field each fills.
struct CustomKey {
    const char* key;
    int32_t defaultValue, minimum, maximum;
    int32_t rw::WireLabelPage::*field;
};
// The ranges bound each key by itself and are wider than the validation in places: a label width
// of 31680 is accepted here though the checks stop at 2880.
constexpr CustomKey kCustomKeys[] = {
    {"Page Width", 12240, 1440, 31680, &rw::WireLabelPage::PageWidth},
    {"Page Height", 15840, 1440, 69120, &rw::WireLabelPage::PageHeight},
    {"Page Orientation", 0, 0, 1, &rw::WireLabelPage::Orientation},
    {"Left Margin", 720, 0, 31680, &rw::WireLabelPage::LeftMargin},
    {"Right Margin", 720, 0, 31680, &rw::WireLabelPage::RightMargin},
    {"Top Margin", 720, 0, 69120, &rw::WireLabelPage::TopMargin},
    {"Bottom Margin", 720, 0, 69120, &rw::WireLabelPage::BottomMargin},
    {"Label Width", 1440, 360, 31680, &rw::WireLabelPage::LabelWidth},
    {"Label Height", 720, 360, 69120, &rw::WireLabelPage::LabelHeight},
    {"Column Space", 360, 0, 31680, &rw::WireLabelPage::ColumnSpace},
    {"Row Space", 360, 0, 69120, &rw::WireLabelPage::RowSpace},
    {"Top Tape Height", 0, 0, 69120, &rw::WireLabelPage::TopTapeHeight},
    {"Bottom Tape Height", 0, 0, 69120, &rw::WireLabelPage::BottomTapeHeight},
    {"Left Tape Width", 0, 0, 31680, &rw::WireLabelPage::LeftTapeWidth},
    {"Right Tape Width", 0, 0, 31680, &rw::WireLabelPage::RightTapeWidth},
};

} // namespace

bool diagramLabelTemplateSet()
{
    constexpr int32_t kGet = 0;
    rw::WireLabelPage page{};
    ACCESSLABELDOCUMENT(kGet, page);
    return !labelTemplateName(page).empty();
}

int32_t ReadLabelTemplateFile(const std::string& path, rw::WireLabelPage& page)
{
    std::ifstream file(toFileSystemPath(path), std::ios::binary);
    if (!file) return -1;
    // One byte more than a template holds, so a file that is too long shows itself: it fills 113
    // bytes, and only a count of 112 passes.
    char bytes[kLabelTemplateFileSize + 1];
    file.read(bytes, sizeof bytes);
    if (static_cast<size_t>(file.gcount()) != kLabelTemplateFileSize) return -1;
    // Decoding waits until the length is known to be right, which leaves `page` untouched on
    // failure. The numbers are not judged here; a caller has to validate them.
    rw::decodeWide(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes), kLabelTemplateFileSize), page);
    return 0;
}

// Sheets that differ only in the view mode give the same bytes, as the copy's mode is cleared
// first.
std::vector<uint8_t> encodeLabelTemplate(const rw::WireLabelPage& page)
{
    rw::WireLabelPage stored = page;
    stored.ViewMode = 0;
    const auto bytes = rw::encodeWide(stored);
    return {bytes.begin(), bytes.end()};
}

bool WriteLabelTemplateFile(const std::string& path, const rw::WireLabelPage& page, std::string& error)
{
    return rw::writeFileReplacing(toFileSystemPath(path), encodeLabelTemplate(page), &error);
}

// ---- Validation --------------------------------------------------------------

std::optional<LabelPageProblem> FindLabelPageProblem(int32_t scale, const rw::WireLabelPage& page)
{
    // The paper goes first, so a bad page size or margin is reported before the label checks that
    // subtract it.
    const PageCheck paper = CheckPageTwips(page.PageWidth, page.PageHeight, page.LeftMargin, page.RightMargin,
                                           page.TopMargin, page.BottomMargin);
    if (paper.code != 0) return LabelPageProblem{paper.code, paper.title, paper.text(scale == kMeasureMillimetres)};
    for (const Check& check : labelPageChecks()) {
        if (!check.fails(page)) continue;
        LabelPageProblem problem{check.code, check.title, check.inchText};
        // Only the limit checks have a millimetre form; -11 becomes "The width of the label must
        // be a minimum of 6.3 millimeters." The others keep the inch text, which names no unit.
        if (scale == kMeasureMillimetres && check.millimetreBefore != nullptr)
            problem.text = std::string(check.millimetreBefore) + millimetreLimit(check.limitInches) +
                           check.millimetreAfter;
        return problem;
    }
    return std::nullopt;
}

// Valid is 1 here, while ReadLabelTemplateFile returns 0 for success, so compare with 1 rather
// than testing for non-zero: failures are non-zero too. The scale changes the wording, not the
// code.
int32_t ValidateLabelPage(int32_t scale, const rw::WireLabelPage& page, int32_t showMessages)
{
    const std::optional<LabelPageProblem> problem = FindLabelPageProblem(scale, page);
    if (!problem) return 1;
    if (showMessages != 0)
        ShowMessageBox(problem->text, msgbox::kOk | msgbox::kIconInformation, problem->title, nullptr, "", 0, nullptr,
                       0, kMessageMaxWidth);
    return problem->code;
}

// ---- The placement rule ----------------------------------------------------

int32_t labelCellWidth(const rw::WireLabelPage& page)
{
    // On a valid sheet the sum is at most 31680 + 2880 + 31680 = 66240, so the narrowing loses
    // nothing.
    return static_cast<int32_t>(cellWidth64(page));
}

int32_t labelCellHeight(const rw::WireLabelPage& page)
{
    return static_cast<int32_t>(cellHeight64(page));
}

std::vector<LabelCell> LabelPageCells(const rw::WireLabelPage& page)
{
    std::vector<LabelCell> cells;
    const int64_t width = cellWidth64(page), height = cellHeight64(page);
    // Both steps must be positive, or x or y would stand still or run backwards and the loops
    // would miss their end.
    if (width + page.ColumnSpace <= 0 || height + page.RowSpace <= 0) return cells;
    const int64_t right = int64_t{page.PageWidth} - page.RightMargin;
    const int64_t bottom = int64_t{page.PageHeight} - page.BottomMargin;
    // A row may pass the bottom margin by up to 14 twips. On the default sheet bottom is 15120 and
    // rows start at 720, 1080 apart: the last is at 13680, as one at 14760 would end at 15480.
    // That makes 13 rows.
    for (int64_t y = page.TopMargin; bottom > y + height - kLabelPixelTwips; y += height + page.RowSpace) {
        int64_t x = page.LeftMargin;
        // Tested at the end, because the first cell of a row is placed even when it is too wide.
        // On the default sheet right is 11520 and the step 1800: the cell at 9720 ends at 11160
        // and fits, the next would end at 12960, so a row has 6.
        do {
            // May stop in the middle of a row; 88 × 192 = 16896 cells is the ceiling however small
            // the steps are.
            if (cells.size() == kMostLabelCellsPerPage) return cells;
            cells.push_back({static_cast<int32_t>(x), static_cast<int32_t>(y)});
            x += width + page.ColumnSpace;
        } while (right >= x + width);
    }
    return cells;
}

// Counts the placed cells instead of working the grid out again, so it cannot disagree with
// LabelPageCells. Each row starts at the left margin and x only grows along it, so a cell there
// marks one row. The default sheet gives 6 and 13, a sheet without cells 0 and 0.
void GetLabelPageGrid(const rw::WireLabelPage& page, int32_t& columns, int32_t& rows)
{
    const std::vector<LabelCell> cells = LabelPageCells(page);
    columns = rows = 0;
    for (const LabelCell& cell : cells) {
        if (cell.y == cells.front().y) ++columns;
        if (cell.x == page.LeftMargin) ++rows;
    }
}

// The page dialog recognises templates by this: the sheet built from its fields has a blank name,
// so comparing names as well would miss them.
bool sameLabelSheet(const rw::WireLabelPage& a, const rw::WireLabelPage& b)
{
    return a.PageWidth == b.PageWidth && a.PageHeight == b.PageHeight && a.Orientation == b.Orientation &&
           a.LeftMargin == b.LeftMargin && a.RightMargin == b.RightMargin && a.TopMargin == b.TopMargin &&
           a.BottomMargin == b.BottomMargin && a.LabelWidth == b.LabelWidth && a.LabelHeight == b.LabelHeight &&
           a.ColumnSpace == b.ColumnSpace && a.RowSpace == b.RowSpace && a.TopTapeHeight == b.TopTapeHeight &&
           a.BottomTapeHeight == b.BottomTapeHeight && a.LeftTapeWidth == b.LeftTapeWidth &&
           a.RightTapeWidth == b.RightTapeWidth;
}

// ---- Lengths as the dialogs show them --------------------------------------

std::string measurementCaption(int32_t scale)
{
    return scale == kMeasureMillimetres ? "Millimeters" : "Inches";
}

double lengthForScale(int32_t scale, int32_t twips)
{
    const double inches = twips / static_cast<double>(kTwipsPerInch);
    if (scale != kMeasureMillimetres) return rw::roundDecimals(inches, 3);
    return rw::roundDecimals(static_cast<float>(kMillimetresPerInch * inches), 3);
}

int32_t twipsForScale(int32_t scale, double value)
{
    // The rounding removes the small error of the 32-bit 25.4, so 12.7 millimetres give exactly
    // 0.5 inches and 720 twips. It also moves some lengths: 5 millimetres become 0.197 inches and
    // 284 twips, where unrounded inches would give 283.
    const double inches = scale == kMeasureMillimetres ? rw::roundDecimals(value / kMillimetresPerInch, 3) : value;
    return rw::roundHalfEven(inches * kTwipsPerInch);
}

// ---- The custom sheet ---------------------------------------------------------

rw::WireLabelPage ReadCustomLabelPage()
{
    rw::WireLabelPage page{};
    setLabelTemplateName(page, "");
    // Keys that are each in range can still make an invalid sheet together: a page width of 1440
    // with both side margins at 720 leaves no room for a label. The dialog validates the result
    // before using it.
    for (const CustomKey& k : kCustomKeys)
        page.*k.field = iniInt(GetIniValue("", kCustomSection, k.key, static_cast<double>(k.defaultValue), kIniNumber,
                                           k.minimum, k.maximum));
    return page;
}

// The name and view mode have no key, so a name held in the sheet is gone when it is read back.
void WriteCustomLabelPage(const rw::WireLabelPage& page)
{
    const std::string file = MainSettingsFile();
    for (const CustomKey& k : kCustomKeys) WriteIniValue(file, kCustomSection, k.key, iniIntText(page.*k.field));
}

// ---- The template folder ----------------------------------------------------

std::vector<LabelTemplate> ListLabelTemplates(const std::string& folder, int32_t scale)
{
    TextArray names;
    cFileIO::GetFolderContents(folder, "*.rwt", 0, names, static_cast<int32_t>(cFileIO::FolderEntryKind::Files));
    std::vector<LabelTemplate> templates;
    for (const std::string& name : names) {
        if (rw::codepage::toUpper(name) == ".RWT") continue;
        LabelTemplate entry{cFileIO::GetBaseName(name), {}};
        // The order counts: after a failed read the page still holds zeros, and && keeps it from
        // the validation. With messages off, a bad file is passed over without stopping the list.
        if (ReadLabelTemplateFile(JoinPath(folder, name), entry.page) == 0 && ValidateLabelPage(scale, entry.page, 0) == 1)
            templates.push_back(std::move(entry));
    }
    return templates;
}

} // namespace relaywright
