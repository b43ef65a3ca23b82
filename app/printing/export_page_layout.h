#pragma once
// The page layout of the export window: the paper and its work area, the
// diagram scaled so one drawing unit is one inch of the page, a grid of page
// rectangles over it (with a label, a check box and a check mark each when
// there is more than one page), the choice of pages, and the legend scaled
// and placed. Everything lives in the window's vector document; the page
// entities are on the layer "PAGES" and named "PAGE_", "PAGETEXT_",
// "PAGETEXTBG_", "PAGETEXTBGSHADOW_", "PAGECHECKBOX_", "PAGECHECKMARK_"
// followed by row, "_", column, "_" and page number.
//
// Margins: left and right belong to the laid-out page's width, top and
// bottom to its height, in either orientation (a landscape page turns the
// paper, not its margins). A side pair that leaves less than an inch falls
// to 0.
//
// Transforms are kept until undone: a new scale or placement of the
// diagram first undoes the old move, then the old scale, so scales come and
// go without drift. Rows are numbered from the top, columns from the left;
// page (i, j) has its lower-left corner at ((j - 1) pw, (rows - i) ph).

#include "app/printing/export_page_selection.h"
#include "platform/cad/document.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace relaywright {

inline constexpr const char* kPdfExportSettingsSection = "PDF Export Settings";
inline constexpr const char* kDxfExportSettingsSection = "DXF Export Settings";
inline constexpr const char* kPagesLayer = "PAGES";

// ExportType: what the window exports.
enum class ExportKind : int32_t { Pdf = 1, Dxf = 2 };

// The paper (upright: "Page Width" across, "Page Height" down) and its
// margins, in inches, as read and as the exporter gets them; and the work
// area they leave.
struct ExportPageSettings {
    float PRV_PageWidthInches = 8.5f;
    float PRV_PageHeightInches = 11;
    float PRV_LeftMargin = 0.5f;
    float PRV_RightMargin = 0.5f;
    float PRV_TopMargin = 0.5f;
    float PRV_BottomMargin = 0.5f;
    int32_t PRV_PageOrientation = 0; // 0 portrait, 1 landscape

    // The paper as laid out: turned in landscape.
    float laidOutWidth() const;
    float laidOutHeight() const;
    // The work area across and down the laid-out page (pw and ph).
    float workWidth() const { return laidOutWidth() - PRV_LeftMargin - PRV_RightMargin; }
    float workHeight() const { return laidOutHeight() - PRV_TopMargin - PRV_BottomMargin; }
    // The work width of the same paper and margins upright: what a legend
    // scale of 1 fills, in either orientation.
    float portraitWorkWidth() const;
};

// The margins held to their ranges (0 to half of what the paper side leaves
// after a quarter inch) and zeroed in pairs where they leave less than an inch.
ExportPageSettings withMarginRules(ExportPageSettings page);
// LoadPageSettings: the page keys of `section` with their defaults and ranges.
ExportPageSettings LoadPageSettings(std::string_view section);

// The steps and limits of a scale and its typed percent field.
struct ScaleRange {
    float step;
    float minimum;
    float maximum;
    float reduceFloor;      // reducing does nothing at or below it
    double typedMaximum;    // a typed percent above it is set back to it
};
inline constexpr ScaleRange kDiagramScaleRange{0.05f, 0.05f, 50.0f, 0.01f, 5000};
inline constexpr ScaleRange kLegendScaleRange{0.001f, 0.1f, 30.0f, 0.1f, 3000};

// The scale one step up or down; none when nothing happens.
std::optional<float> increasedScale(float scale, const ScaleRange& range);
std::optional<float> reducedScale(float scale, const ScaleRange& range);
// A typed percent: what the field then shows and the new scale (none when it
// equals `current`).
struct TypedScale {
    double fieldPercent = 0;
    std::optional<float> scale;
};
TypedScale typedScale(double percent, float current, const ScaleRange& range);

// The entities of one page; 0 where there is none (the five decorations
// exist only in a grid of more than one page).
struct ExportPageEntities {
    cad::EntityId rectangle = 0;
    cad::EntityId label = 0;
    cad::EntityId labelBackground = 0;
    cad::EntityId labelShadow = 0;
    cad::EntityId checkBox = 0;
    cad::EntityId checkMark = 0;
};

// A page found under a point: number, row and column, all 0 for none.
struct PageHit {
    int32_t page = 0;
    int32_t row = 0;
    int32_t column = 0;
};

class ExportPageLayout {
public:
    ExportPageLayout(cad::Document& document, std::string settingsSection);

    cad::Document& document() { return document_; }
    const cad::Document& document() const { return document_; }

    ExportPageSettings page;
    // "Single Page" output: a grid of one page (placed by the window).
    bool singlePageMode = false;

    double FitScale = 0;
    float DiagramScale = 1;
    float LegendScale = 1;
    double LegendWidth = 0;
    double LegendHeight = 0;
    int32_t PageRows = 0;
    int32_t PageCols = 0;

    // The sets "Temp" (layers "Grid" and "DrawingObjects") and "TempLegend"
    // (layer "Legend"), the legend measured once, and FitScale.
    void PrepareSelections();
    bool hasDiagram() const;
    bool hasLegend() const;

    // Rescales the diagram, rebuilds the grid, reloads the page choice, puts
    // the diagram's top-left corner on the grid's and places the legend.
    void ApplyDiagramScale(float scale);
    // ApplyDiagramScale keeping the view centre where it was relative to
    // page (1, 1).
    void changeDiagramScale(float scale);
    // Scale 1, then the scale that makes the diagram 0.99 of page (1, 1)'s
    // width (at most 50); returns it.
    float fitDiagramWidth();
    // After the page settings changed: the diagram's transforms undone and
    // forgotten, the new page taken, FitScale computed again (the legend
    // keeps its first measure) and the diagram scale applied.
    void applyPageSettings(const ExportPageSettings& settings);

    void CreateVDPages();
    void DeleteVDPages();
    // The columns and rows the scaled diagram needs (a remainder of any size
    // adds one); the legend does not count.
    std::pair<int32_t, int32_t> CountPagesNeeded() const;

    void ApplyLegendScale(float scale);
    void PlaceLegend(ExportKind kind);

    // --- pages --------------------------------------------------------------
    // Row and column from 1; nullptr outside the grid.
    const ExportPageEntities* pageEntities(int32_t row, int32_t column) const;
    // The rectangle of a page (empty outside the grid).
    cad::Box pageBox(int32_t row, int32_t column) const;
    // The first page, rows from the top and columns from the left, whose
    // rectangle holds the point, edges included.
    PageHit PageFromPoint(cad::Point point) const;
    // A click in multiple-page mode: the page under the point turns over,
    // its check mark follows and the choice is stored. False off the pages.
    bool clickPage(cad::Point point);
    // "Select All Pages" / "Unselect All Pages" (not stored).
    void selectAllPages(bool selected);
    void ShowPageCheckMarks();
    int32_t CountSelectedPages() const;
    std::string PageCountText() const;
    const PageSelection& selection() const { return selection_; }
    // Each page rectangle's text becomes "1" when its page is chosen, else "0".
    void MarkPagesForExport();

private:
    std::vector<cad::EntityId> selectionIds(const char* name) const;
    std::vector<cad::EntityId> diagramIds() const { return selectionIds("Temp"); }
    std::vector<cad::EntityId> legendIds() const { return selectionIds("TempLegend"); }
    void undoDiagramPlacement();
    // Runs `change` and puts the view centre back at its offset from page (1, 1).
    template <class Change>
    void keepingView(Change change);
    uint32_t pagesLayer();
    uint32_t labelStyle();
    ExportPageEntities addPage(int32_t row, int32_t column);
    void addDecorations(ExportPageEntities& entities, int32_t row, int32_t column, const std::string& suffix);
    void reloadPageSelection();
    void showCheckMark(int32_t row, int32_t column);

    cad::Document& document_;
    std::string settingsSection_;
    std::optional<cad::Transform> diagramScaleTransform_;
    std::optional<cad::Transform> diagramMoveTransform_;
    std::optional<cad::Transform> legendScaleTransform_;
    std::vector<ExportPageEntities> pages_; // row by row from the top
    PageSelection selection_;
};

} // namespace relaywright
