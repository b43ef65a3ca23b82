#pragma once
// The diagram print preview without its widgets: the state frmDiagramPrintPreview
// works on, its set-up (ShowDiagramPrintPreview, Setup), the page grid, the
// drawing of a page into a preview picture or onto the printer, and the
// printing of the selected pages, one print job a page.
//
// The window reaches the logic through DiagramPrintPreview and is reached
// through PrintPreviewView: the logic tells it what to show again, to enable
// its controls, to serve window messages and to show the printing status;
// the window reads the values it shows from `state`.
//
// Page units are 1/96 inch whatever the screen (15 twips a pixel), so a page
// never depends on the monitor; pages print in the printer's own pixels.
//
// Run-time errors: any failure of the layout or the drawing is one (see
// PrintRunTimeError). In the set-up the first one retries at scale 1 from
// step 9; the second ends the set-up with the error-code message.
//
// Safe forms and mended faults: an individual page starts at the left and
// top edges of its first cells' symbol boxes less their text room (taken from
// the right and bottom edges, every page lost the left rail and the top line
// stubs); the drawing layer's extent counts only when
// the diagram has drawing objects (an empty drawing layer reads as rung and
// column 1, which would never report "nothing to print"); the printed clip
// region of an individual page leaves room for the legend only when it is
// printed on each page, as its preview does (else the lowest rung the layout
// promised is cut off on paper).

#include "app/printing/export_page_selection.h"
#include "app/printing/print_page_layout.h"
#include "app/printing/printer_settings.h"
#include "platform/gdi/gdi_types.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace relaywright {

// The page's legend and border codes the printed page and the preview share:
// the legend size read (operation 0), the highest border bit, the legend's edge.
inline constexpr int32_t kLegendSizeGet = 0;
inline constexpr int32_t kHighestBorderBit = 14;
inline constexpr int32_t kLegendEdge = 5;

inline constexpr float kSmallestPrintScale = 0.05f;
inline constexpr float PRV_MaxScale = 3.0f;
inline constexpr std::string_view kPrintOptionsSection = "Print Options";

// The options read from "Print Options" each time the preview opens.
struct PrintOptions {
    float scale = 1.0f;
    float zoom = 0.5f;
    int32_t penWidth = 1;    // 0 "Fine", 1 "Normal", 2 "Heavy"
    int32_t pageUsage = 0;   // 0 individual, 1 combined
    int32_t clipDrawing = 0; // 0 or 1
    int32_t legend = 0;      // 0 none, 1 bottom of diagram, 2 each page
    int32_t border = 0;      // 0 none, 1 border entire diagram, 2 border each page
    int32_t borderType = 1;  // style 0..7

    bool operator==(const PrintOptions&) const = default;
};
PrintOptions ReadPrintOptions();

// What the preview knows of the printer's page.
struct PrinterCaps {
    int32_t horzRes = 0; // printable size in printer pixels
    int32_t vertRes = 0;
    int32_t dpiX = 0;
    int32_t dpiY = 0;
    int32_t widthInches = 0; // rounded
    int32_t heightInches = 0;
    bool valid = false;
    float ratio = 0.0f; // printer pixels per page unit
};

// Border styles 0..7: bit n set is one frame line n units inside the edge.
inline constexpr std::array<int32_t, 8> kBorderCodes{1, 3, 15, 9, 51, 231, 39, 295};
// 1 + the number of the highest set bit among bits 0 to 14; 0 when none is.
int32_t HighestSetBitNumber(int32_t code);
// The page units a border of this code takes from each side: 0 for a code of
// 0 or below, else HighestSetBitNumber + 10.
int32_t GetPrintBorderSize(int32_t code);

// The "( n Pages Selected )" label.
std::string selectedPagesText(int32_t count);

struct PreviewState {
    PrinterSettingsRecord printer; // the "Diagram Printer" record
    PrinterCaps caps;
    int32_t pageWidth = 0; // page units
    int32_t pageHeight = 0;

    PrintOptions options;
    float minScale = kSmallestPrintScale;
    float maxScale = PRV_MaxScale;
    std::array<int32_t, 8> borderCodes{};
    int32_t borderMargin = 0;
    int32_t legendHeight = 0;
    std::string legendPageText;

    int32_t printRangeMode = 0; // 0 all rungs and columns, 1 specific
    CellRange specific;         // rung from, rung to, column from, column to
    int32_t lastUsedRung = 0;
    int32_t lastUsedColumn = 0;
    CellRange effective;

    int32_t totalRows = 0; // PRV_TotalRows
    int32_t totalCols = 0; // PRV_TotalCols
    PageStartStops startStops;
    PageSelection selection;

    bool cancelPrinting = false;
};

// What the logic asks of the preview window. The window reads the values it
// shows from the state.
enum class PreviewShown {
    PrinterInfo,   // the printer and paper panels
    PenWidth,      // the pen-width option (without running its handler)
    SpecificRange, // the four range boxes
    RangeBoxes,    // the range boxes enabled for "Specific" only
    RangeOption,   // the "Specific" option set to the print range mode
    Zoom,
    Scale,
    SelectedPages, // the pages-selected label
    PageGrid,      // a new grid: one selection frame per page, thumbnail geometry
};

class DiagramPrintPreview;

class PrintPreviewView {
public:
    virtual ~PrintPreviewView() = default;
    // The logic the window works on, for as long as it is shown.
    virtual void Attach(DiagramPrintPreview& preview) = 0;
    virtual void EnableControls(bool enabled) = 0;
    virtual void SetBusyPointer(bool busy) = 0;
    virtual void Show(PreviewShown what) = 0;
    // The printing status panel, its text (redrawn at once) and its Cancel button.
    virtual void ShowStatusPanel(bool visible) = 0;
    virtual void SetStatusText(std::string_view text) = 0;
    virtual void EnableCancel(bool enabled) = 0;
    // Serves pending window messages; with `waitMs` above 0 waits for them up
    // to that long.
    virtual void LetMessagesRun(int32_t waitMs) = 0;
    // Shows the set-up window modally until it closes.
    virtual void ShowModal() = 0;
};

inline constexpr int32_t kPreviewTarget = 1;
inline constexpr int32_t kPrinterTarget = 2;

class DiagramPrintPreview {
public:
    explicit DiagramPrintPreview(PrintPreviewView& view);

    // The set-up: 1 when the preview is ready to be shown, 0 when not.
    int32_t Setup(int32_t customSettings, int32_t rungStart, int32_t rungEnd, int32_t columnStart, int32_t columnEnd);

    // Measures the current printer: 1 when the rounded page inches changed or
    // the capabilities were not valid before.
    int32_t GetDiagramPrinterCaps();
    // The page width and height in page units from the capabilities.
    void SetPageSizeFromCaps();
    // The effective range from the print range mode.
    void SetPRVStartEndValues();
    // Bit 0: the legend is too wide for the page with that border, bit 1 too high.
    int32_t IsLegendTooLargeForPage(int32_t border, int32_t borderCode) const;
    // The legend check: a legend too large for the page is switched off with a message.
    void CheckLegendFitsPage();
    int32_t GetPrivateLegendHeight() const;
    int32_t GetPRVBorderCode(int32_t n) const;
    // The border margin of the chosen border style (0 without border).
    int32_t GetPrivateBorderMargin() const;
    // The layout at the print scale into the page start/stops, the grid size
    // and the page selection; a run-time error when no page results.
    void ComputePageGrid();
    float FitScaleToOnePage() const;

    // Changes while the preview is shown. Each recomputes the preview (the
    // legend check, the effective range, the scale field, the page grid and
    // the pages-selected label, under the busy pointer); a layout that fails
    // shows its error-code message and puts the state back as it was, and the
    // change answers false.
    bool SetScale(float scale);
    bool SetPenWidth(int32_t penWidth);
    bool SetPrintRange(int32_t mode, const CellRange& specific);
    // "Page Options..." confirmed with `chosen`: takes over the five page
    // options, writes their keys and recomputes when any changed (true then).
    bool ApplyPageOptions(const PrintOptions& chosen);
    // "Printer Setup...": `dialog` edits the "Diagram Printer" record (filled
    // from the current printer when it names none) and answers whether it was
    // confirmed; then the record is stored and selected, the printer measured
    // again and the preview recomputed.
    bool ChangeDiagramPrinter(const std::function<bool(PrinterSettingsRecord&)>& dialog);

    // Where an individual page starts in the diagram.
    int32_t GetPageOriginX(int32_t row, int32_t column) const;
    int32_t GetPageOriginY(int32_t row, int32_t column) const;
    // One page into a preview picture: W and H the page size, lc and ur the
    // page offsets, s the scale and z the zoom.
    void DrawIndividualPagePreview(gdi::HDC dc, int32_t row, int32_t column, int32_t W, int32_t H, int32_t lc,
                                   int32_t ur, float s, float z);
    void DrawCombinedPagePreview(gdi::HDC dc, int32_t row, int32_t column, int32_t W, int32_t H, int32_t lc, int32_t ur,
                                 float s, float z, gdi::COLORREF pageColour);

    // "Print Pages": the selected pages printed with the status panel shown.
    void PrintPages();
    // The status panel's "Cancel".
    void CancelPrinting();
    // 0 when printing ended or was cancelled, -1 after a drawing failure.
    int32_t PrintSelectedPages();

    PreviewState state;

private:
    struct CellBlockSize {
        int32_t width = 0;
        int32_t height = 0;
    };

    LayoutInputs layoutInputs() const;
    // The layout inputs with another page size.
    LayoutInputs pageInputs(int32_t W, int32_t H) const;
    PagePosition positionOf(int32_t row, int32_t column) const;
    // The size of the rectangle around the page's cells with their
    // descriptions (the page's cells highlighted for the measure and cleared).
    CellBlockSize pageCellBlock(int32_t row, int32_t column) const;
    // Steps 1 to 8 and 9 to 13 of the set-up; each answers 0 or 1 to end the
    // set-up, -1 to go on.
    int32_t setUpPrinterAndOptions(int32_t custom, int32_t rungStart, int32_t rungEnd, int32_t columnStart,
                                   int32_t columnEnd);
    int32_t setUpPages();
    bool selectDiagramPrinter();
    void readUsedArea();
    int32_t endSetup(int32_t result);

    // One selected page as a print job of its own.
    int32_t printPage(int32_t row, int32_t column, const std::string& text);
    // Waits one second on the engine clock, letting messages run; false when cancelled.
    bool pauseBetweenPages();
    void showPreviewError();
    void showErrorCode(int32_t number);
    bool recompute(const PreviewState& before);

    PrintPreviewView& view_;
};

// File command 9 (all five 0) and the diagram popup's "Print..." (custom 1
// and the highlighted block): sets window 0 to zoom 1, runs the set-up and
// shows the preview; the custom range is cut to the used area in place.
void ShowDiagramPrintPreview(int32_t custom, int32_t& rungStart, int32_t& rungEnd, int32_t& columnStart,
                             int32_t& columnEnd);
// The preview window ShowDiagramPrintPreview loads (frmDiagramPrintPreview);
// setting one answers the previous, nullptr the real window again.
using PrintPreviewWindowFactory = std::function<std::unique_ptr<PrintPreviewView>()>;
PrintPreviewWindowFactory SetPrintPreviewWindowFactory(PrintPreviewWindowFactory factory);

} // namespace relaywright
