/*
 * Prints the two reports about the loaded diagram, reading it through the engine's global tables
 * and writing it through `ReportPages`. `PrintDiagramInformation` is the entry: it checks the
 * printer, disables the two menu items and runs one report. Each report opens its progress window,
 * then the job, then the pages, and writes a summary before its detail part. The technical one
 * lists the symbol table; the general one walks the families and writes each device with its
 * contacts. A drawing error is kept in the pages object and shown once, at the end.
 */
#include "app/printing/diagram_reports.h"

#include "app/circuit/run_script_lines.h"
#include "app/controls/command_bar_services.h"
#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/program_window.h"
#include "app/dialogs/progress_window.h"
#include "app/printing/diagram_report_page.h"
#include "app/printing/diagram_report_texts.h"
#include "app/printing/printers.h"
#include "app/project/diagram_loading.h"
#include "app/settings/settings.h"
#include "app/tables/global_values.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"

#include <QPrinter>

#include <array>
#include <cmath>
#include <functional>

namespace relaywright {

namespace {

constexpr int32_t kTechnicalMenuItem = 218;
constexpr int32_t kGeneralMenuItem = 219;
constexpr int32_t kFirstCountedSymbol = 8; // references up to 7 are power points and the like
// GETTOTALOFCLASSTYPE counts cells of the class type or of the class: this
// key matches nothing, so a count by the one leaves out the class-0 power
// points (and a count by class the class-type-0 ones).
constexpr int32_t kNoClassKey = -1;
constexpr int32_t kSymbolTableLeft = 80;
constexpr int32_t kContactTableLeft = 125;
constexpr gdi::COLORREF kBlack = gdi::RGB(0, 0, 0);
constexpr gdi::COLORREF kDarkRed = gdi::RGB(128, 0, 0);
constexpr gdi::COLORREF kDarkGreen = gdi::RGB(0, 128, 0);
constexpr ReportPages::FontStyle kNormal{};
constexpr ReportPages::FontStyle kBold{true, false, false};
constexpr ReportPages::FontStyle kBoldUnderlined{true, false, true};
constexpr ReportPages::FontStyle kItalic{false, true, false};
constexpr ReportPages::FontStyle kItalicUnderlined{false, true, true};

// --- the progress window -------------------------------------------------------

// "Printing Diagram Information", shown while a report prints.
class ReportProgress {
public:
    explicit ReportProgress(float percent) : window_(programWindow())
    {
        window_.SetCaption("Printing Diagram Information");
        window_.SetStyle(1);
        window_.SetWidth(6000);
        window_.SetTextColor(InterfaceColor(6));
        window_.SetFillColor(InterfaceColor(5));
        window_.SetBackColor(InterfaceColor(4));
        window_.SetCurrentValue(percent, 0.0f);
        window_.CenterForm(programWindow());
        window_.SetFormVisible(true, 0, nullptr);
    }
    // Unloading in the destructor closes the window on the early return as well as after a
    // finished report.
    ~ReportProgress() { window_.Unload(); }
    ReportProgress(const ReportProgress&) = delete;
    ReportProgress& operator=(const ReportProgress&) = delete;

    void set(double percent) { window_.SetCurrentValue(static_cast<float>(percent), 0.0f); }

private:
    frmStatusBar window_;
};

// --- what the reports read of the diagram ----------------------------------------

std::string projectFileName() { return rw::le::trim(programSettings().fileLocations[kLadderDiagramFiles].name); }

std::string fileFormatText()
{
    const float version = LoadedFileVersion();
    return version == 1.0f ? "Dos, Version 1.0" : "Windows, Version " + lineNumber(version);
}

rw::LADSYMBOL symbolEntry(int32_t n)
{
    rw::LADSYMBOL symbol{};
    GETLADSYMBOLSTRUCTURE(n, symbol);
    return symbol;
}

std::string className(int32_t symbolClass)
{
    rw::CLASSRECORD record{};
    GETCLASSSTRUCTURE(symbolClass, record);
    // The name is a fixed-width field, so its length comes from the array size and not from a
    // terminator; the padding is trimmed off.
    return rw::le::trim(std::string_view(record.ClassName, sizeof record.ClassName));
}

std::string fontName(int32_t n)
{
    // The buffer has to be sized before the second call, which writes the name into it through a
    // bare pointer; a negative length counts as 0.
    std::string buffer(static_cast<size_t>(std::max(0, GETFONTNAMELENGTH(n))), ' ');
    GETFONTNAME(n, buffer.data());
    return rw::le::trim(buffer);
}

template <size_t N> std::string trimmed(const char (&text)[N]) { return rw::le::trim(std::string_view(text, N)); }

struct CellRange {
    int32_t lastRung = 0;
    int32_t lastColumn = 0;
};

CellRange usedCells()
{
    int32_t plane = 0, column = 0, rung = 0;
    CellRange range;
    range.lastRung = GETLASTUSEDRUNG(plane, column, 0);
    range.lastColumn = GETLASTUSEDCOL(rung, plane);
    return range;
}

// The cells holding a symbol of `symbolClass`, rung by rung, column by
// column, plane 0 before plane 1.
void forEachCellOfClass(int32_t symbolClass, const std::function<void(int32_t, int32_t, int32_t)>& visit)
{
    // Read once for the whole walk. A last rung or column of 0 lets the loops visit nothing at
    // all.
    const CellRange range = usedCells();
    for (int32_t rung = 1; rung <= range.lastRung; ++rung)
        for (int32_t column = 1; column <= range.lastColumn; ++column)
            for (int32_t plane = 0; plane <= 1; ++plane) {
                rw::LADINDEX cell{};
                GETLADINDEX(rung, plane, column, cell);
                // The code is tested first, so the symbol table is not read for empty cells or
                // power points.
                if (cell.SymbolCode >= kFirstCountedSymbol && symbolEntry(cell.SymbolCode).Class == symbolClass)
                    visit(rung, plane, column);
            }
}

struct AssignmentRange {
    // The defaults describe an empty range: a loop from 0 to -1 does not run and the count comes
    // out as 0.
    int32_t first = 0;
    int32_t last = -1;
};

AssignmentRange assignmentsOf(const rw::LADINDEX& cell)
{
    // A link of 0 or less is treated as no assignments and is not looked up.
    if (cell.AssignmentLink <= 0) return {};
    return {GETLADASSIGNMENTPTRSSTART(cell.AssignmentLink), GETLADASSIGNMENTPTRSEND(cell.AssignmentLink)};
}

// Serves for parents and children alike; `delayed` and `positionMask` keep their defaults here
// because they belong to the assignment and not to the cell.
ReportCell reportCell(int32_t rung, int32_t plane, int32_t column)
{
    rw::LADINDEX cell{};
    GETLADINDEX(rung, plane, column, cell);
    ReportCell r;
    r.rung = rung;
    r.plane = plane;
    r.column = column;
    r.description = GetDescriptionSingleLine(cell.DescriptionText, "<No Description>");
    auto defect = static_cast<uint8_t>(cell.Defective);
    r.stuckCode = ACCESSDEFECTIVEVALUE(-2, defect, 1, 0);
    r.delayOn = cell.Property1;
    r.delayOff = cell.Property2;
    const AssignmentRange assignments = assignmentsOf(cell);
    // Both ends are included, so 4 to 6 gives 3 contacts; the clamp keeps a reversed range from
    // giving a negative count.
    r.contacts = std::max(0, assignments.last - assignments.first + 1);
    if (cell.SymbolCode > 0) {
        const rw::LADSYMBOL symbol = symbolEntry(cell.SymbolCode);
        r.symbolClass = symbol.Class;
        // The symbol editor stores 1 for a maintained push button; any value
        // but 0 is maintained, as the simulation reads it.
        r.maintained = symbol.Setting2 != 0;
    }
    return r;
}

std::vector<ReportCell> assignedContacts(int32_t rung, int32_t plane, int32_t column)
{
    rw::LADINDEX cell{};
    GETLADINDEX(rung, plane, column, cell);
    const AssignmentRange range = assignmentsOf(cell);
    std::vector<ReportCell> children;
    // Follows the assignment order, which becomes the row order of the table. Each child's cell
    // values come from the cell it points to, its mode and positions from the assignment entry.
    for (int32_t n = range.first; n <= range.last; ++n) {
        rw::LADASSIGNMENT assignment{};
        GETLADASSIGNMENTSTRUCTURE(n, assignment);
        ReportCell child = reportCell(assignment.ChildRung, assignment.ChildPlane, assignment.ChildColumn);
        child.delayed = GETLADASSIGNMENTMODE(n) != 0;
        child.positionMask = assignment.Reserved7;
        children.push_back(std::move(child));
    }
    return children;
}

// Counts of the multi-cell symbols by kind 1..4 and the names of each kind.
struct Modules {
    std::array<int32_t, 5> counts{};
    std::array<std::vector<std::string>, 5> names;
};

Modules modules()
{
    Modules found;
    for (int32_t n = 1; n <= GETUBMULTICELLSYMBOLS(); ++n) {
        rw::MULTICELLSYMBOL symbol{};
        GETMULTICELLSYMBOLSTRUCTURE(n, symbol);
        // This test also guards the two array accesses below, which do no bounds check of their
        // own.
        if (symbol.Kind < 1 || symbol.Kind > 4) continue;
        ++found.counts[static_cast<size_t>(symbol.Kind)];
        found.names[static_cast<size_t>(symbol.Kind)].push_back(trimmed(symbol.Name));
    }
    return found;
}

// --- printing ----------------------------------------------------------------------

int32_t reportError(std::string_view description)
{
    ShowMessageBoxSimple("The following error occurred while printing: " + std::string(description), msgbox::kOk,
                         msgbox::kIconWarning, 0, kProgramTitle, nullptr);
    // The 0 is the report's own failure result, so callers can return this call directly.
    return 0;
}

// A job on the current printer in that orientation.
std::unique_ptr<QPrinter> startReportJob(int32_t orientation, std::string_view title)
{
    // The orientation belongs to the current printer and has to be set before the job is started
    // from it.
    currentPrinter().SetOrientation(orientation);
    return currentPrinter().StartJob(title);
}

// `finish` has to run first: closing the job can itself add the error that is then shown.
int32_t finishReport(ReportPages& pages) { return pages.finish() ? 1 : reportError(pages.error()); }

void writeDevices(ReportPages& pages, ReportFamily family, ClassPair pair)
{
    pages.setTextColor(kBlack);
    // The font is set before the blank line, because `skipLine` moves down by the height of the
    // font in use.
    pages.setFont(9, kBoldUnderlined);
    pages.skipLine();
    pages.writeLine(familyHeading(family, globalValues().classTypeName(pair.classType), className(pair.symbolClass)));
    forEachCellOfClass(pair.symbolClass, [&](int32_t rung, int32_t plane, int32_t column) {
        pages.setTextColor(kDarkRed);
        pages.setFont(9, kNormal);
        const ReportCell device = reportCell(rung, plane, column);
        pages.writeLine(deviceLine(family, device));
        // A device without contacts gets a blank line in place of a table, so no headings stand
        // over nothing.
        if (device.contacts == 0) {
            pages.skipLine();
            return;
        }
        pages.setTextColor(kDarkGreen);
        pages.setFont(9, kItalicUnderlined);
        const std::vector<ReportColumn> columns = contactTableColumns(family, pair.symbolClass);
        // The edges are measured with the underlined italic font of the headings and reused for
        // the rows, so both line up even though the font changes in between.
        const std::vector<int32_t> edges = columnEdges(kContactTableLeft, pages.averageCharWidth(), columns);
        std::vector<std::string> headings;
        for (const ReportColumn& c : columns) headings.push_back(c.heading);
        pages.writeRow(edges, headings);
        pages.setFont(9, kItalic);
        for (const ReportCell& child : assignedContacts(rung, plane, column))
            pages.writeRow(edges, contactTableRow(family, pair.symbolClass, child));
    });
}

} // namespace

int32_t PrintDiagramTechnicalInformation()
{
    // Declaration order matters: the pages hold a reference to the job, so they must be destroyed
    // before it, and the window goes last.
    ReportProgress progressWindow(1);
    const std::unique_ptr<QPrinter> job = startReportJob(2, "Diagram Technical Information");
    if (!job) return reportError("The print job could not be started.");
    ReportPages pages(*job, kReportFirstLine);

    // This font is selected here just to measure the characters: the symbol rows further down are
    // printed in it, so the edges must fit it and not the 11 point text between.
    pages.setFont(9, kNormal);
    const std::vector<ReportColumn> columns{
        {"Library Name", 50}, {"Position", 12}, {"Symbol Name", 40}, {"Class Type", 40}, {"Class", 35}};
    const std::vector<int32_t> edges = columnEdges(kSymbolTableLeft, pages.averageCharWidth(), columns);

    pages.setFont(11, kNormal);
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    const CellRange used = usedCells();
    pages.writeLine("File Name: " + projectFileName());
    pages.writeLine("File Format Type: " + fileFormatText());
    pages.writeLine("Diagram Size: " + lineNumber(size.Rungs) + " Rungs X " + lineNumber(size.Columns) + " Columns");
    pages.writeLine("Occupied Area: " + lineNumber(used.lastRung) + " Rungs X " + lineNumber(used.lastColumn) +
                    " Columns");
    pages.writeLine("Number Of Drawing Objects In Diagram: " + lineNumber(GETUBDRAWINGOBJECTS(0)));
    pages.skipLine();
    const int32_t fonts = GETUBFONTTABLE();
    pages.writeLine("Total Fonts Used In Diagram: " + lineNumber(fonts));
    for (int32_t n = 1; n <= fonts; ++n)
        pages.writeLine("Font #" + lineNumber(n) + ": " + fontName(n), kSymbolTableLeft);
    pages.skipLine();
    const int32_t symbols = GETUBLADSYMBOL();
    pages.writeLine("Total Symbols Used In Diagram: " + lineNumber(symbols));
    pages.skipLine();

    pages.setFont(10, kBoldUnderlined);
    std::vector<std::string> headings;
    for (const ReportColumn& c : columns) headings.push_back(c.heading);
    pages.writeRow(edges, headings);
    pages.setFont(9, kNormal);
    double progress = 1;
    // Stops at the first printer failure. With no symbols the loop does not run, so the division
    // by `symbols` is never by zero.
    for (int32_t n = 1; n <= symbols && !pages.failed(); ++n) {
        // Starts from 1 and shares 99 among the symbols: with 4 of them the window shows 25, 50,
        // 75 and 100.
        progress += 99.0 / symbols;
        progressWindow.set(std::floor(progress));
        const rw::LADSYMBOL symbol = symbolEntry(n);
        pages.writeRow(edges, {trimmed(symbol.LibraryName), lineNumber(n), trimmed(symbol.SymbolName),
                               rw::le::trim(globalValues().classTypeName(symbol.ClassType)), className(symbol.Class)});
    }
    return finishReport(pages);
}

int32_t PrintDiagramGeneralInformation()
{
    ReportProgress progressWindow(0);
    const std::unique_ptr<QPrinter> job = startReportJob(1, "Diagram General Information");
    if (!job) return reportError("The print job could not be started.");
    // Later pages start at the top of the printable area.
    ReportPages pages(*job, 0);

    pages.setFont(11, kBold);
    pages.writeLine("File Name: " + projectFileName());
    pages.skipLine();

    pages.setFont(9, kBold);
    pages.writeLine("Power:");
    pages.setFont(9, kNormal);
    const int32_t transformers = GETUBXFMR();
    // Each transformer accounts for four power point entries, and the rest are counted in fours:
    // 20 entries with 2 transformers give (20 - 8) / 4 = 3 sets. The division is in doubles, so an
    // incomplete set shows as a fraction.
    pages.writeLine("Power Point Sets: " + lineNumber((GETUBPOWERPOINT() - 4.0 * transformers) / 4.0));
    pages.writeLine("Transformers: " + lineNumber(transformers));
    pages.skipLine();

    pages.setFont(9, kBold);
    pages.writeLine("Symbols Used:");
    pages.setFont(9, kNormal);
    for (int32_t type = 0; type < rw::globaldata::kClassTypeCount; ++type) {
        // Class types without a name are left out of the list, even if symbols of them are placed.
        const std::string name = rw::le::trim(globalValues().classTypeName(type));
        if (!name.empty()) pages.writeLine(name + ": " + lineNumber(GETTOTALOFCLASSTYPE(type, kNoClassKey)));
    }
    // Collected once, since the counts are wanted here and the names again after the device
    // sections.
    const Modules found = modules();
    constexpr std::array<std::string_view, 5> kUsed{"", "PLC I/O Modules Used: ", "Terminal Strips Used: ",
                                                    "Variable Speed Drive Modules Used: ",
                                                    "Soft Starter Modules Used: "};
    for (size_t kind = 1; kind <= 4; ++kind) pages.writeLine(std::string(kUsed[kind]) + lineNumber(found.counts[kind]));

    const double step = 100.0 / reportPairCount();
    double progress = 0;
    for (const ReportFamilyPairs& family : reportFamilies())
        for (const ClassPair pair : classPairsOf(family.pairs)) {
            // Advances for each pair, with or without devices, so that the bar reaches its end.
            progress += step;
            progressWindow.set(progress);
            // Checked beforehand because `writeDevices` prints its heading without looking whether
            // a device follows.
            if (GETTOTALOFCLASSTYPE(kNoClassKey, pair.symbolClass) > 0) writeDevices(pages, family.family, pair);
        }

    // Terminal strips (kind 2) are only counted.
    constexpr std::array<std::pair<size_t, std::string_view>, 3> kModuleHeadings{
        {{1, "PLC I/O Modules"}, {3, "Variable Speed Drive Modules"}, {4, "Soft Starter Modules"}}};
    for (const auto& [kind, heading] : kModuleHeadings) {
        if (found.names[kind].empty()) continue;
        pages.setTextColor(kBlack);
        pages.setFont(9, kBoldUnderlined);
        pages.skipLine();
        pages.writeLine(heading);
        pages.setTextColor(kDarkRed);
        pages.setFont(9, kNormal);
        for (const std::string& name : found.names[kind]) pages.writeLine("  - Description: " + name);
    }
    return finishReport(pages);
}

void PrintDiagramInformation(int32_t kind)
{
    // Other kinds return before the printer is looked at or a menu item is changed.
    if (kind != kTechnicalReport && kind != kGeneralReport) return;
    if (currentPrinter().DeviceName().empty()) {
        ShowMessageBoxSimple("There is no default printer set. To install and select a default printer, use the "
                             "printer settings of your desktop.",
                             msgbox::kOk, msgbox::kIconInformation, 0, kProgramTitle, nullptr);
        return;
    }
    // Both items stay disabled while the report runs, so the menu offers no second one meanwhile.
    SetMainMenuItemEnabled(kGeneralMenuItem, false);
    SetMainMenuItemEnabled(kTechnicalMenuItem, false);
    // Each report unloads its progress window as it ends.
    if (kind == kTechnicalReport) PrintDiagramTechnicalInformation();
    else PrintDiagramGeneralInformation();
    // The reports' results are ignored, as a failing one has already shown its message; the items
    // come back either way.
    SetMainMenuItemEnabled(kGeneralMenuItem, true);
    SetMainMenuItemEnabled(kTechnicalMenuItem, true);
}

} // namespace relaywright
