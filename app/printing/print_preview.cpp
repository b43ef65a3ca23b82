// The print preview's state, its set-up and its opening.

#include "app/printing/print_preview.h"

#include "app/dialogs/message_box.h"
#include "app/display/diagram_surfaces.h"
#include "app/editing/cell_selection.h"
#include "app/files/program_logs.h"
#include "app/printing/print_preview_window.h"
#include "app/printing/print_preview_window_rules.h"
#include "app/printing/printer_selection.h"
#include "app/printing/printers.h"
#include "app/records/engine_codes.h"
#include "app/settings/settings.h"
#include "app/settings/settings_ini.h"
#include "engine/rw16.h"
#include "shared/vbmath.h"

#include <QApplication>

#include <algorithm>

namespace relaywright {

namespace {

// Together with kTwipsPerInch this fixes a page unit at 15 of 1440 twips, 1/96 inch.
// GetDiagramPrinterCaps divides by it to get printer pixels per page unit.
constexpr int32_t kScreenTwipsPerPixel = 15; // page units are 1/96 inch
constexpr int32_t kTwipsPerInch = 1440;
// Page units added to the highest bit number of a border code, so the content stays clear of the
// innermost frame line.
constexpr int32_t kBorderMarginBase = 10;
// Room added to the engine's legend height wherever the legend is measured. GetPrivateLegendHeight
// and IsLegendTooLargeForPage must use the same figure, or the fit check and the layout would
// disagree.
constexpr int32_t kLegendHeightAllowance = 30;
constexpr int32_t kLegendWidthAllowance = 10;
// Selectors passed to ACCESSLEGENDSIZE to say which dimension is read; they are not sizes
// themselves.
constexpr int32_t kLegendWidth = 1;
constexpr int32_t kLegendHeight = 2;

void printLog(std::string_view text) { AppendLogLine(kPrintLog, text); }

void information(std::string_view text, std::string_view title)
{
    ShowMessageBoxSimple(text, msgbox::kOk, msgbox::kIconInformation, 0, title, nullptr);
}

void exclamation(std::string_view text, std::string_view title)
{
    ShowMessageBoxSimple(text, msgbox::kOk, msgbox::kIconWarning, 0, title, nullptr);
}

float iniScaleValue(std::string_view key, double defaultValue, double minimum, double maximum)
{
    return iniSingle(GetIniValue("", kPrintOptionsSection, key, defaultValue, kIniNumber, minimum, maximum));
}

// The lower bound is fixed at 0 because these options are codes counted from 0; `maximum` is the
// highest code the option has.
int32_t iniOption(std::string_view key, int32_t defaultValue, int32_t maximum)
{
    return iniInt(GetIniValue("", kPrintOptionsSection, key, double(defaultValue), kIniNumber, 0.0, double(maximum)));
}

void logPrinterRecord(const PrinterSettingsRecord& r)
{
    printLog("Printer info:");
    printLog("  - Paper height = " + iniSingleText(r.paperHeight));
    printLog("  - Paper width = " + iniSingleText(r.paperWidth));
    printLog("  - Paper index = " + std::to_string(r.paperIndex));
    printLog("  - Paper name = " + r.paperName);
    printLog("  - Paper orientation = " + std::to_string(r.orientation));
    printLog("  - Printer name = " + r.deviceName);
    printLog("  - Printer paper bin index = " + std::to_string(r.binIndex));
    printLog("  - Printer paper bin name = " + r.binName);
    printLog("  - Printer port = " + r.port);
    printLog("  - Print quality = " + std::to_string(r.printQuality));
    printLog("  - Colormode = " + std::to_string(r.colorMode));
    printLog("  - Copies = " + std::to_string(r.copies));
}

void logOptions(const PrintOptions& o)
{
    printLog("  - Scale = " + iniSingleText(o.scale));
    printLog("  - Zoom = " + iniSingleText(o.zoom));
    printLog("  - Pen width  = " + std::to_string(o.penWidth));
    printLog("  - Page usage = " + std::to_string(o.pageUsage));
    printLog("  - Clip drawing = " + std::to_string(o.clipDrawing));
    printLog("  - Legend = " + std::to_string(o.legend));
    printLog("  - Border = " + std::to_string(o.border));
    printLog("  - Border type = " + std::to_string(o.borderType));
}

// The factory lives in a function-local static, so it is constructed at the first call and does
// not depend on the initialisation order of other globals. It starts empty, which makes
// ShowDiagramPrintPreview build the real window.
PrintPreviewWindowFactory& windowFactory()
{
    static PrintPreviewWindowFactory factory;
    return factory;
}

} // namespace

// --- state ---------------------------------------------------------------------------

PrintOptions ReadPrintOptions()
{
    // The upper bounds are the last valid codes of each option. Border Type ends at 7 because it
    // is used as an index into the eight border codes, so a new style needs both changed.
    PrintOptions o;
    o.scale = iniScaleValue("Scale", 1.0, kSmallestPrintScale, PRV_MaxScale);
    o.zoom = iniScaleValue("Zoom", 0.5, 0.1, 1.0);
    o.penWidth = iniOption("Pen Width", 1, 2);
    o.pageUsage = iniOption("Page Usage", 0, 1);
    o.clipDrawing = iniOption("Clip Drawing", 0, 1);
    o.legend = iniOption("Legend", 0, 2);
    o.border = iniOption("Border", 0, 2);
    o.borderType = iniOption("Border Type", 1, 7);
    return o;
}

// Scans downwards and stops at the first bit found. Code 51 has bits 0, 1, 4 and 5 set, so the
// answer is 6; bits above kHighestBorderBit are ignored.
int32_t HighestSetBitNumber(int32_t code)
{
    for (int32_t bit = kHighestBorderBit; bit >= 0; --bit)
        if (code & (1 << bit)) return bit + 1;
    return 0;
}

// The result depends on the innermost line alone, not on how many lines there are. Code 9 (bits 0
// and 3) and code 15 (bits 0 to 3) both give 4 + 10 = 14.
int32_t GetPrintBorderSize(int32_t code) { return code <= 0 ? 0 : HighestSetBitNumber(code) + kBorderMarginBase; }

// Exactly 1 takes the singular; a count of 0 reads "( 0 Pages Selected )".
std::string selectedPagesText(int32_t count)
{
    return count == 1 ? "( 1 Page Selected )" : "( " + std::to_string(count) + " Pages Selected )";
}

// --- the preview's measures ------------------------------------------------------------

DiagramPrintPreview::DiagramPrintPreview(PrintPreviewView& view) : view_(view) { }

// Reads the current printer, so the wanted printer must have been selected first. The old validity
// and inches are kept aside before the caps are overwritten, because the answer is a comparison
// with them.
int32_t DiagramPrintPreview::GetDiagramPrinterCaps()
{
    PrinterCaps& c = state.caps;
    const bool wasValid = c.valid;
    const int32_t oldWidth = c.widthInches;
    const int32_t oldHeight = c.heightInches;
    const std::optional<PrinterPageMetrics> m = currentPrinter().PageMetrics();
    // A resolution of 0 would be a divisor below, so it counts as no metrics. The old figures stay
    // in the caps but are marked invalid, and the answer is 1 just when they were valid until now.
    if (!m || m->dpiX <= 0 || m->dpiY <= 0) {
        c.valid = false;
        return wasValid ? 1 : 0;
    }
    c.horzRes = m->horzRes;
    c.vertRes = m->vertRes;
    c.dpiX = m->dpiX;
    c.dpiY = m->dpiY;
    c.widthInches = rw::roundHalfEven(double(c.horzRes) / c.dpiX);
    c.heightInches = rw::roundHalfEven(double(c.vertRes) / c.dpiY);
    // At 600 dpi a printer pixel is 1440 / 600 = 2.4 twips, so the ratio is 15 / 2.4 = 6.25
    // printer pixels per page unit.
    c.ratio = static_cast<float>(kScreenTwipsPerPixel / (double(kTwipsPerInch) / c.dpiX));
    c.valid = true;
    return !wasValid || oldWidth != c.widthInches || oldHeight != c.heightInches ? 1 : 0;
}

// Has to run after each new measurement, since the layout reads the page size and not the caps.
// 4800 printable pixels at ratio 6.25 give 768 page units, or 8 inches. Unusable caps give 0 by 0,
// which setUpPages and ComputePageGrid turn into a run-time error.
void DiagramPrintPreview::SetPageSizeFromCaps()
{
    const PrinterCaps& c = state.caps;
    const bool usable = c.valid && c.ratio > 0;
    state.pageWidth = usable ? rw::roundHalfEven(c.horzRes / double(c.ratio)) : 0;
    state.pageHeight = usable ? rw::roundHalfEven(c.vertRes / double(c.ratio)) : 0;
}

// Needs the last used rung and column from readUsedArea. Rungs 3 to 50 asked for with 20 as the
// last used rung become 3 to 20. The starts are taken as they are, and `specific` itself is left
// unchanged.
void DiagramPrintPreview::SetPRVStartEndValues()
{
    PreviewState& s = state;
    if (s.printRangeMode == 0) {
        s.effective = {1, s.lastUsedRung, 1, s.lastUsedColumn};
        return;
    }
    s.effective = {s.specific.firstRung, std::min(s.specific.lastRung, s.lastUsedRung), s.specific.firstColumn,
                   std::min(s.specific.lastColumn, s.lastUsedColumn)};
}

// Depends on the legend option, so the stored legendHeight goes stale whenever that option changes
// and has to be read again.
int32_t DiagramPrintPreview::GetPrivateLegendHeight() const
{
    if (state.options.legend == 0) return 0;
    return ACCESSLEGENDSIZE(kLegendSizeGet, kLegendHeight, 0) + kLegendHeightAllowance;
}

// Measures the legend whether or not the option is on; the caller decides if the answer matters.
// At least one page unit must remain: on a page 768 wide with a margin of 12, a legend of 745
// leaves 768 - 755 - 12 = 1 and fits, while 746 leaves 0 and sets bit 0.
int32_t DiagramPrintPreview::IsLegendTooLargeForPage(int32_t border, int32_t borderCode) const
{
    const int32_t margin = border == 0 ? 0 : GetPrintBorderSize(borderCode);
    const int32_t width = ACCESSLEGENDSIZE(kLegendSizeGet, kLegendWidth, 0) + kLegendWidthAllowance;
    const int32_t height = ACCESSLEGENDSIZE(kLegendSizeGet, kLegendHeight, 0) + kLegendHeightAllowance;
    int32_t bits = 0;
    if (state.pageWidth - width - margin < 1) bits |= 1;
    if (state.pageHeight - height - margin < 1) bits |= 2;
    return bits;
}

// The border margin is taken at the position of the border option here, as
// the check has always done (12 for option 1, 14 for option 2).
void DiagramPrintPreview::CheckLegendFitsPage()
{
    PrintOptions& o = state.options;
    if (o.legend == 0) return;
    if (IsLegendTooLargeForPage(o.border, GetPRVBorderCode(o.border)) == 0) return;
    information("The legend is too large for the selected page size. A larger page will need to be selected before "
                "the legend can be included.",
                kProgramTitle);
    // Switched off in the state alone; this check does not write the stored option, so the next
    // opening reads the stored value again.
    o.legend = 0;
}

// An index outside the table answers 0, which GetPrintBorderSize turns into no margin. The table
// holds zeros until setUpPrinterAndOptions fills it.
int32_t DiagramPrintPreview::GetPRVBorderCode(int32_t n) const
{
    return n >= 0 && n < static_cast<int32_t>(state.borderCodes.size()) ? state.borderCodes[static_cast<size_t>(n)] : 0;
}

int32_t DiagramPrintPreview::GetPrivateBorderMargin() const
{
    return state.options.border == 0 ? 0 : GetPrintBorderSize(GetPRVBorderCode(state.options.borderType));
}

// A copy of the state at the time of the call, so the effective range, page size, border margin
// and legend height must be up to date before it is taken. The present grid size goes in as the
// previous rows and columns.
LayoutInputs DiagramPrintPreview::layoutInputs() const
{
    LayoutInputs in;
    in.range = state.effective;
    in.printRangeMode = state.printRangeMode;
    in.specificRungFrom = state.specific.firstRung;
    in.specificColumnFrom = state.specific.firstColumn;
    in.pageWidth = state.pageWidth;
    in.pageHeight = state.pageHeight;
    in.borderMargin = state.borderMargin;
    in.legendHeight = state.legendHeight;
    in.previousRows = state.totalRows;
    in.previousColumns = state.totalCols;
    return in;
}

// The layout is built in a local and checked before the grid fields are touched, so a failed
// layout leaves the old grid and start/stops in place. The legend option and height may have
// changed by then, which is why recompute restores the whole state.
void DiagramPrintPreview::ComputePageGrid()
{
    PreviewState& s = state;
    if (s.pageWidth <= 0 || s.pageHeight <= 0) throw PrintRunTimeFailure(kNoPrintableArea);
    // Set before layoutInputs copies it into the layout's inputs.
    s.legendHeight = GetPrivateLegendHeight();
    const CellMetrics metrics = engineCellMetrics();
    PageLayout layout;
    if (s.options.pageUsage == 1) {
        layout = SetCombinedPageStartStops(layoutInputs(), s.options.scale, s.options.border, s.options.legend, true,
                                           metrics);
    } else {
        layout = IndividualLayoutDroppingLegend(layoutInputs(), s.options.scale, s.options.border, s.options.legend,
                                                true, metrics);
        // Read again because the legend option may come back changed from the individual layout,
        // and the height must match the option that the resulting grid is based on.
        s.legendHeight = GetPrivateLegendHeight();
    }
    if (layout.error != 0 || layout.rows < 1 || layout.columns < 1) throw PrintRunTimeFailure(kNoPageLaidOut);
    s.totalRows = layout.rows;
    s.totalCols = layout.columns;
    s.startStops = std::move(layout.startStops);
    // The selection must have the size of the new grid before the view is told to show it, since
    // the window reads both from the state.
    s.selection.ResizePageSelection(s.totalRows, s.totalCols);
    view_.Show(PreviewShown::PageGrid);
}

// Works on the current range, margins and options and changes nothing; the caller applies the
// answer. The namespace is spelled out because this member hides the free function of the same
// name.
float DiagramPrintPreview::FitScaleToOnePage() const
{
    const PrintOptions& o = state.options;
    return relaywright::FitScaleToOnePage(layoutInputs(), o.pageUsage, o.border, o.legend, engineCellMetrics());
}

// --- changes while the preview is shown ------------------------------------------------

bool DiagramPrintPreview::recompute(const PreviewState& before)
{
    // The common path for changes made in the open preview. `before` must be a copy taken ahead of
    // the change, because after a failure it becomes the state again.
    view_.SetBusyPointer(true);
    bool done = true;
    try {
        // The order matters: dropping an oversized legend first lets the grid use its room, and
        // the grid needs the effective range set by the next call.
        CheckLegendFitsPage();
        SetPRVStartEndValues();
        view_.Show(PreviewShown::Scale);
        ComputePageGrid();
    } catch (const std::exception& error) {
        // The pointer goes back to normal while the message box waits for the user, then turns
        // busy again for the restoring.
        view_.SetBusyPointer(false);
        showErrorCode(printRunTimeErrorNumber(error));
        view_.SetBusyPointer(true);
        // Puts back everything, including the page selection and printer measures. The views are
        // then shown again because some of them may already display the rejected values.
        state = before;
        for (PreviewShown shown : {PreviewShown::Scale, PreviewShown::PenWidth, PreviewShown::RangeOption,
                                   PreviewShown::SpecificRange, PreviewShown::RangeBoxes, PreviewShown::PageGrid})
            view_.Show(shown);
        done = false;
    }
    view_.Show(PreviewShown::SelectedPages);
    view_.SetBusyPointer(false);
    return done;
}

bool DiagramPrintPreview::SetScale(float scale)
{
    // The copy must come before the assignment, otherwise a failure would restore the new scale.
    const PreviewState before = state;
    state.options.scale = scale;
    return recompute(before);
}

// Pen width is not an input of the layout, yet it takes the same path as the other changes, so the
// grid is rebuilt with it.
bool DiagramPrintPreview::SetPenWidth(int32_t penWidth)
{
    const PreviewState before = state;
    state.options.penWidth = penWidth;
    return recompute(before);
}

// In mode 0 `specific` is stored but does not limit the effective range; it counts once the mode
// is 1.
bool DiagramPrintPreview::SetPrintRange(int32_t mode, const CellRange& specific)
{
    const PreviewState before = state;
    state.printRangeMode = mode;
    state.specific = specific;
    return recompute(before);
}

bool DiagramPrintPreview::ApplyPageOptions(const PrintOptions& chosen)
{
    const PreviewState before = state;
    PrintOptions& o = state.options;
    // Compared before the assignments below, which would make both sides equal. Scale, zoom and
    // pen width in `chosen` are ignored.
    const bool changed = chosen.legend != o.legend || chosen.borderType != o.borderType || chosen.border != o.border ||
                         chosen.pageUsage != o.pageUsage || chosen.clipDrawing != o.clipDrawing;
    view_.SetBusyPointer(true);
    o.legend = chosen.legend;
    o.borderType = chosen.borderType;
    o.border = chosen.border;
    o.pageUsage = chosen.pageUsage;
    o.clipDrawing = chosen.clipDrawing;
    state.legendHeight = GetPrivateLegendHeight();
    // recompute does not refresh the border margin, so it has to be set here for the layout to see
    // a new border or border type.
    state.borderMargin = GetPrivateBorderMargin();
    // Comes before the recompute, so what is written is the user's choice, even if the legend
    // check then switches the legend off.
    WritePageOptions(o);
    if (changed) recompute(before);
    view_.SetBusyPointer(false);
    // Tells whether an option differed, not whether the recompute succeeded.
    return changed;
}

bool DiagramPrintPreview::ChangeDiagramPrinter(const std::function<bool(PrinterSettingsRecord&)>& dialog)
{
    // The dialog edits this local record, so a cancelled dialog returns before the stored settings
    // or the preview's state are touched.
    PrinterSettingsRecord record;
    ReadPrinterSettings(printerSection(PrinterPurpose::Diagram), record);
    if (record.deviceName.empty()) {
        EnsureValidPrinter();
        if (!GetCurrentPrinterSettings(record)) return false;
    }
    if (!dialog(record)) return false;
    WritePrinterSettings(printerSection(PrinterPurpose::Diagram), record);
    SelectPrinterFromSettings(record);
    const PreviewState before = state;
    state.printer = record;
    view_.SetBusyPointer(true);
    // Follows the selection above because it measures the current printer; the page size then
    // follows from the new caps, and both must be in place before the recompute.
    GetDiagramPrinterCaps();
    SetPageSizeFromCaps();
    recompute(before);
    view_.Show(PreviewShown::PrinterInfo);
    view_.SetBusyPointer(false);
    return true;
}

// --- the set-up ------------------------------------------------------------------------

int32_t DiagramPrintPreview::Setup(int32_t customSettings, int32_t rungStart, int32_t rungEnd, int32_t columnStart,
                                   int32_t columnEnd)
{
    // Two attempts at most. The first runs both parts; after an exception the scale is set to 1
    // and setUpPages alone runs again, keeping the printer and options already in the state. A
    // plain 0 from either part, such as nothing to print, ends at once without a retry.
    int32_t errors = 0;
    bool restarting = false;
    while (true) {
        int32_t number = 0;
        try {
            if (!restarting) {
                const int32_t ended =
                    setUpPrinterAndOptions(customSettings, rungStart, rungEnd, columnStart, columnEnd);
                // -1 means go on to the pages; 0 or above is a final answer.
                if (ended >= 0) return ended;
            }
            return setUpPages();
        } catch (const std::exception& error) {
            number = printRunTimeErrorNumber(error);
        }
        ++errors;
        printLog("Print preview error occurance = " + std::to_string(errors));
        // The first error goes only to the log. The scale of 1 is set in the state and not stored,
        // so the saved scale is untouched.
        if (errors == 1) {
            state.options.scale = 1.0f;
            restarting = true;
            continue;
        }
        // Reports the second error's number, which may differ from the first one's.
        showErrorCode(number);
        printLog("Exit with error");
        return endSetup(0);
    }
}

void DiagramPrintPreview::showErrorCode(int32_t number)
{
    exclamation("An error has occurred while loading the print preview information. Report the following error "
                "code to ZPK Software technical support. ERROR CODE: " +
                    std::to_string(number),
                kProgramTitle);
}

// Ends a set-up that has turned the busy pointer on. The controls stay disabled, which does no
// harm as a result of 0 keeps the window from being shown.
int32_t DiagramPrintPreview::endSetup(int32_t result)
{
    view_.SetBusyPointer(false);
    return result;
}

// Steps 1 to 8.
int32_t DiagramPrintPreview::setUpPrinterAndOptions(int32_t custom, int32_t rungStart, int32_t rungEnd,
                                                    int32_t columnStart, int32_t columnEnd)
{
    PreviewState& s = state;
    const auto printers = static_cast<int32_t>(printerCollection().printers().size());
    AppendLogLine(kPrintLog, "The Relaywright Print Preview Setup", true);
    printLog(logDateTimeLine());
    printLog("Printers Count = " + std::to_string(printers));
    // Returns directly instead of through endSetup because the busy pointer has not been switched
    // on yet.
    if (printers == 0) {
        printLog("No printers sub");
        exclamation("You do not have any printers installed on this computer.", "No Printers Found");
        return 0;
    }

    view_.EnableControls(false);
    view_.SetBusyPointer(true);
    printLog("Reset all highlights");
    ClearSelectionAndRedraw();
    s.selection.ResizePageSelection(0, 0);

    if (!selectDiagramPrinter()) {
        printLog("Printer error sub");
        exclamation("There is a problem accessing the printers. The print preview cannot be displayed.",
                    "Printer Error");
        printLog("Exit with error");
        return endSetup(0);
    }

    printLog("Setting printer info labels");
    view_.Show(PreviewShown::PrinterInfo);
    printLog("Get printer caps");
    // The answer is not needed here: caps that could not be read give a page size of 0 in
    // setUpPages, which raises the run-time error there.
    GetDiagramPrinterCaps();

    s.legendPageText.clear();
    s.minScale = kSmallestPrintScale;
    s.maxScale = PRV_MaxScale;
    printLog("Getting printer info from ini file:");
    // Replaces the whole options record, so the clip setting forced for a custom range has to come
    // after it.
    s.options = ReadPrintOptions();
    logOptions(s.options);
    printLog("Set pen width option buttons");
    view_.Show(PreviewShown::PenWidth);

    printLog("Custom settings = " + std::to_string(custom));
    if (custom != 0) {
        printLog("Set custom settings");
        // A custom range prints a chosen block, so the range mode becomes specific and clipping is
        // switched on whatever the stored option says.
        s.printRangeMode = 1;
        s.options.clipDrawing = 1;
        s.specific = {rungStart, rungEnd, columnStart, columnEnd};
    } else {
        printLog("Set default specific values");
        s.printRangeMode = 0;
        rw::DIAGRAMSIZE size{};
        GETDLLDIAGRAMSIZESTRUCTURE(size);
        // Starts as the full diagram size; setUpPages later cuts the ends to the used area. With
        // 100 rungs of which 12 are used, the boxes finally show 1 to 12.
        s.specific = {1, size.Rungs, 1, size.Columns};
    }

    printLog("Border info setup");
    // Needed before setUpPages, whose legend check and border margin look codes up in this table;
    // with zeros in it a border would take no room.
    s.borderCodes = kBorderCodes;
    return -1;
}

// Step 4: the "Diagram Printer" made current, in at most two passes; false
// when no printer can be selected.
bool DiagramPrintPreview::selectDiagramPrinter()
{
    // A reference to the state's own record, so whatever the loop settles on is what the printer
    // panel shows afterwards.
    PrinterSettingsRecord& record = state.printer;
    printLog("Get printer information");
    printLog("Get registry printer information");
    ReadPrinterSettings(printerSection(PrinterPurpose::Diagram), record);
    printLog("Get printer objects loop start");
    for (int32_t pass = 1; pass <= 2; ++pass) {
        // Reached with an empty name when no printer is stored, or on the second pass after the
        // first one failed.
        if (record.deviceName.empty()) {
            printLog("Printer name empty");
            printLog("Set to valid printer");
            EnsureValidPrinter();
            printLog("Get printer info from object");
            if (!GetCurrentPrinterSettings(record)) return false;
        }
        printLog("Set printer object to printer info");
        const SelectPrinterResult result = SelectPrinterFromSettings(record);
        printLog("Error checking loop count");
        if (result == kPrinterSelected) break;
        // The second failure gives no message here; the caller reports it.
        if (pass == 2) return false;
        information(result == kPrinterNotInstalled
                        ? "The printer that was previously selected; '" + record.deviceName +
                              ", could not be found. The default printer will be used instead."
                        : "An error occurred while accessing the printer '" + record.deviceName +
                              "'. The default printer will be used instead.",
                    "Printer Error");
        // Clearing the name is what sends the second pass to the fallback branch; otherwise the
        // same printer would be tried again.
        record.deviceName.clear();
    }
    printLog("Exiting printer object loop");
    logPrinterRecord(record);
    return true;
}

// Step 9: the last used rung and column of the shown layers.
void DiagramPrintPreview::readUsedArea()
{
    PreviewState& s = state;
    // Starting from 0 makes a hidden layer contribute nothing. If neither layer counts, both stay
    // 0 and setUpPages reports that there is nothing to print.
    s.lastUsedRung = s.lastUsedColumn = 0;
    if (GETGLBDISPLAYGRIDLAYER() != 0) {
        int32_t rung = 0, plane = 0, column = 0;
        s.lastUsedColumn = GETLASTUSEDCOL(rung, plane);
        s.lastUsedRung = GETLASTUSEDRUNG(plane, column, -1);
    }
    const int32_t maxX = GETDRAWINGOBJECTMAXX();
    const int32_t maxY = GETDRAWINGOBJECTMAXY();
    if (GETGLBDISPLAYDRAWINGLAYER() != 0 && (maxX > 0 || maxY > 0)) {
        int32_t flag = 0;
        // The larger extent of the two layers wins: a grid used to rung 12 and a drawing reaching
        // rung 15 give 15.
        s.lastUsedRung = std::max(s.lastUsedRung, GETRUNGNUMBERFROMY(kReferenceEntry, maxY, flag));
        s.lastUsedColumn = std::max(s.lastUsedColumn, GETCOLNUMBERFROMX(kReferenceEntry, maxX, flag));
    }
}

// Steps 9 to 13.
int32_t DiagramPrintPreview::setUpPages()
{
    // This is also the entry for the retry, so it recomputes what it needs from the printer caps,
    // the options and the diagram instead of relying on results of the failed attempt.
    PreviewState& s = state;
    printLog("Restart:");
    readUsedArea();
    if (s.lastUsedRung == 0 || s.lastUsedColumn == 0) {
        information("There is nothing to print.", kProgramTitle);
        return endSetup(0);
    }

    SetPageSizeFromCaps();
    printLog("Page width = " + std::to_string(s.pageWidth));
    printLog("Page height = " + std::to_string(s.pageHeight));
    // Tested before the legend check, because on a page of size 0 every legend would count as too
    // large and the user would get a misleading message.
    if (s.pageWidth <= 0 || s.pageHeight <= 0) throw PrintRunTimeFailure(kNoPrintableArea);
    s.legendHeight = GetPrivateLegendHeight();
    printLog("Page legend height = " + std::to_string(s.legendHeight));
    printLog("Check new page size");
    CheckLegendFitsPage();
    printLog("Get private border margin");
    // Must precede ComputePageGrid, which passes the stored margin to the layout and does not work
    // it out itself.
    s.borderMargin = GetPrivateBorderMargin();
    printLog("Set specific text box values");
    view_.Show(PreviewShown::SpecificRange);
    printLog("Set start/end values");
    SetPRVStartEndValues();

    printLog("Set pages");
    ComputePageGrid();
    printLog("Validate rows/cols");
    if (s.selection.rows() != s.totalRows || s.selection.columns() != s.totalCols)
        s.selection.ResizePageSelection(s.totalRows, s.totalCols);
    // Rows and columns of the selection count from 1; the first page is chosen so that the preview
    // opens with something to print.
    if (s.selection.selectedCount() == 0) s.selection.setSelected(1, 1, true);

    printLog("Set specific text boxes");
    view_.Show(PreviewShown::RangeBoxes);
    printLog("Set zoom values");
    view_.Show(PreviewShown::Zoom);
    printLog("Set scale values");
    view_.Show(PreviewShown::Scale);
    printLog("Generate rung numbers");
    GENERATERUNGNUMBERS();
    printLog("Set all property1");
    SETALLPROPERTY1(kContactLocationClassType, 0);
    printLog("Generate contact locations");
    GENERATECONTACTLOCATIONS();
    printLog("Set pages selected display");
    view_.Show(PreviewShown::SelectedPages);
    printLog("Set range values");
    view_.Show(PreviewShown::RangeOption);
    // The effective range was already cut this way; now the specific range follows, so the boxes
    // shown again below agree with what is laid out.
    s.specific.lastRung = std::min(s.specific.lastRung, s.lastUsedRung);
    s.specific.lastColumn = std::min(s.specific.lastColumn, s.lastUsedColumn);
    printLog("Set specific text box values");
    view_.Show(PreviewShown::SpecificRange);
    view_.SetBusyPointer(false);
    // Reached only on success, and undoes the disabling done at the start of the set-up.
    view_.EnableControls(true);
    printLog("Exiting preview setup normally");
    return 1;
}

// --- opening ------------------------------------------------------------------------------

PrintPreviewWindowFactory SetPrintPreviewWindowFactory(PrintPreviewWindowFactory factory)
{
    // Hands back the previous factory so that a caller can put it back later. An empty one selects
    // the real window.
    return std::exchange(windowFactory(), std::move(factory));
}

void ShowDiagramPrintPreview(int32_t custom, int32_t& rungStart, int32_t& rungEnd, int32_t& columnStart,
                             int32_t& columnEnd)
{
    ClearAllSelections();
    RedrawDiagramWindows();
    // Keeps the old zoom for the end of the function, where it is restored whether or not the
    // preview was shown.
    const float oldZoom = SETSCREENZOOMVALUE(0, 1.0f);
    SETALLDRAWINGOBJECTVALUESFROMGRIDREFERENCE(kReferenceEntry);
    const PrintPreviewWindowFactory& factory = windowFactory();
    const std::unique_ptr<PrintPreviewView> window =
        factory ? factory() : std::make_unique<frmDiagramPrintPreview>(QApplication::activeWindow());
    // The window is declared first and so destroyed last: the view reference held by the preview
    // stays valid, but the window's destructor must not use the preview.
    DiagramPrintPreview preview(*window);
    // Must come before Setup, which already asks the window to show values that it reads from the
    // preview's state.
    window->Attach(preview);

    int32_t ready = 0;
    if (custom != 0) {
        int32_t plane = 0, column = 0, rung = 0;
        const int32_t lastRung = GETLASTUSEDRUNG(plane, column, 0);
        const int32_t lastColumn = GETLASTUSEDCOL(rung, plane);
        // The cut values go back to the caller through the references, even when nothing can be
        // printed. Rungs 0 to 40 with 25 as the last used rung become 1 to 25.
        rungStart = std::max(rungStart, 1);
        rungEnd = std::min(rungEnd, lastRung);
        columnStart = std::max(columnStart, 1);
        columnEnd = std::min(columnEnd, lastColumn);
        // A start beyond the used area, for example rung 30 when the last is 25, leaves an empty
        // range. `ready` then stays 0 and the window is not shown.
        if (rungStart > lastRung || columnStart > lastColumn) {
            information("The area that you selected does not contain anything that can be printed. Please select a "
                        "different area to print.",
                        "Nothing To Print");
        } else {
            ready = preview.Setup(1, rungStart, rungEnd, columnStart, columnEnd);
        }
    } else {
        ready = preview.Setup(0, 0, 0, 0, 0);
    }
    // Blocks until the window closes, so the zoom below is not restored while the preview is still
    // in use.
    if (ready != 0) window->ShowModal();
    SETSCREENZOOMVALUE(0, oldZoom);
    RedrawDiagramWindows();
}

} // namespace relaywright
