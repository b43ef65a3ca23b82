/*
 * Keeps the export window's document laid out as pages: it reads paper and margins, scales the
 * diagram to inches, lays a grid of page rectangles over it and tracks which pages are chosen.
 * PrepareSelections comes first, since it builds the selection sets and the FitScale that the
 * scaling relies on. ApplyDiagramScale then drives the rest: it scales the diagram, counts and
 * draws the pages, reloads the stored choice, moves the diagram onto the grid and places the
 * legend.
 */
#include "app/printing/export_page_layout.h"

#include "app/settings/settings_ini.h"
#include "shared/code_page.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace relaywright {

namespace {

// A work side below this many inches loses both its margins.
constexpr float kLeastWorkSide = 1;
constexpr const char* kLabelFace = "Arial";

// The inner maximum keeps the upper bound from falling below zero on a side under a quarter inch,
// as std::clamp needs its bounds in order. A side of 8.5 allows at most 4.125.
float heldMargin(float margin, float side)
{
    return std::clamp(margin, 0.0f, std::max(0.0f, (side - 0.25f) / 2));
}

// Both margins of one side held to their range, and dropped when they leave
// less than an inch.
void applySideRule(float side, float& first, float& second)
{
    first = heldMargin(first, side);
    second = heldMargin(second, side);
    // Margins of 4 and 4 on a side of 8.5 pass the clamp but leave 0.5, so both become 0.
    if (side - first - second < kLeastWorkSide) first = second = 0;
}

float readNumber(std::string_view section, std::string_view key, double fallback, double minimum, double maximum)
{
    return iniSingle(GetIniValue("", section, key, fallback, kIniNumber, minimum, maximum));
}

// Row 2, column 3 in a grid of 4 columns gives "2_3_7".
std::string pageSuffix(int32_t row, int32_t column, int32_t columns)
{
    return std::to_string(row) + "_" + std::to_string(column) + "_" + std::to_string(column + (row - 1) * columns);
}

cad::Entity pageEntity(cad::Shape shape, uint32_t layer, std::string name, cad::Colour colour, double penWidth)
{
    cad::Entity e(std::move(shape));
    e.layer = layer;
    e.name = std::move(name);
    e.colour = colour;
    e.penWidth = penWidth;
    return e;
}

cad::Rectangle rectangleOf(const cad::Box& box)
{
    return cad::Rectangle{{box.left, box.bottom}, box.width(), box.height()};
}

} // namespace

// --- page settings ------------------------------------------------------------

float ExportPageSettings::laidOutWidth() const
{
    return PRV_PageOrientation == 1 ? PRV_PageHeightInches : PRV_PageWidthInches;
}

float ExportPageSettings::laidOutHeight() const
{
    return PRV_PageOrientation == 1 ? PRV_PageWidthInches : PRV_PageHeightInches;
}

// The margin rules run again on the upright copy, because margins that suit the long side may not
// suit the short one. On 8.5 by 11 paper, 4.5 inches left and right leave 2 in landscape; upright
// they are cut to 4.125, leave 0.25 and drop to 0, so the result is 8.5.
float ExportPageSettings::portraitWorkWidth() const
{
    ExportPageSettings upright = *this;
    upright.PRV_PageOrientation = 0;
    return withMarginRules(upright).workWidth();
}

ExportPageSettings withMarginRules(ExportPageSettings page)
{
    applySideRule(page.laidOutWidth(), page.PRV_LeftMargin, page.PRV_RightMargin);
    applySideRule(page.laidOutHeight(), page.PRV_TopMargin, page.PRV_BottomMargin);
    return page;
}

ExportPageSettings LoadPageSettings(std::string_view section)
{
    ExportPageSettings page;
    page.PRV_PageWidthInches = readNumber(section, "Page Width", 8.5, 1, 99.99);
    page.PRV_PageHeightInches = readNumber(section, "Page Height", 11, 1, 99.99);
    page.PRV_PageOrientation = iniInt(GetIniValue("", section, "Page Orientation", 0.0, kIniNumber, 0, 1));
    // The orientation has to be read before this line, since the laid-out sides depend on it.
    // Upright 8.5 by 11 paper gives limits of 4.125 across and 5.375 down.
    const double across = (page.laidOutWidth() - 0.25) / 2, down = (page.laidOutHeight() - 0.25) / 2;
    page.PRV_LeftMargin = readNumber(section, "Page Left Margin", 0.5, 0, across);
    page.PRV_RightMargin = readNumber(section, "Page Right Margin", 0.5, 0, across);
    page.PRV_TopMargin = readNumber(section, "Page Top Margin", 0.5, 0, down);
    page.PRV_BottomMargin = readNumber(section, "Page Bottom Margin", 0.5, 0, down);
    return withMarginRules(page);
}

// --- scale steps --------------------------------------------------------------

std::optional<float> increasedScale(float scale, const ScaleRange& range)
{
    if (scale >= range.maximum) return std::nullopt;
    return std::min(scale + range.step, range.maximum);
}

// The floor and the minimum are separate limits. In the legend range both are 0.1, so 0.1 gives
// none; in the diagram range the floor is 0.01, so a scale of 0.05 gives 0.05 back.
std::optional<float> reducedScale(float scale, const ScaleRange& range)
{
    if (scale <= range.reduceFloor) return std::nullopt;
    return std::max(scale - range.step, range.minimum);
}

TypedScale typedScale(double percent, float current, const ScaleRange& range)
{
    TypedScale typed;
    // Only the upper limit changes what the field shows. With the diagram range, 6000 shows 5000
    // and scales by 50, while 2 stays 2 in the field and scales by 0.05.
    typed.fieldPercent = std::min(percent, range.typedMaximum);
    const float scale = std::clamp(static_cast<float>(typed.fieldPercent / 100), range.minimum, range.maximum);
    if (scale != current) typed.scale = scale;
    return typed;
}

// --- the layout ---------------------------------------------------------------

ExportPageLayout::ExportPageLayout(cad::Document& document, std::string settingsSection)
    : document_(document), settingsSection_(std::move(settingsSection))
{
}

std::vector<cad::EntityId> ExportPageLayout::selectionIds(const char* name) const
{
    // A set that has not been made yet counts as empty. The ids are copied out, so callers can
    // hold the list while they change the document.
    const cad::SelectionSet* set = document_.selection(name);
    return set != nullptr ? set->entities : std::vector<cad::EntityId>{};
}

bool ExportPageLayout::hasDiagram() const { return !diagramIds().empty(); }
bool ExportPageLayout::hasLegend() const { return !legendIds().empty(); }

void ExportPageLayout::PrepareSelections()
{
    static constexpr std::array<std::string_view, 2> kDiagramLayers{"Grid", "DrawingObjects"};
    static constexpr std::array<std::string_view, 1> kLegendLayers{"Legend"};
    const cad::SelectionSet& diagram = document_.selectLayers("Temp", kDiagramLayers);
    FitScale = 0;
    if (diagram.entities.empty()) return;
    const cad::SelectionSet& legend = document_.selectLayers("TempLegend", kLegendLayers);
    // Measured only while LegendWidth is 0: on later calls the legend may already be scaled, and
    // ApplyLegendScale needs its unscaled width.
    if (!legend.entities.empty() && LegendWidth == 0) {
        const cad::Box box = document_.boundingBox(legend.entities);
        LegendWidth = box.width();
        LegendHeight = box.height();
    }
    const cad::Box box = document_.boundingBox(diagramIds());
    // The diagram must be unscaled here, as applyPageSettings sees to. Fitting only shrinks, and a
    // size of zero or less is taken as 1. Work area 7.5 by 10, diagram 20 by 10 and legend height
    // 2 give 0.375 across and 1 down, so FitScale is 0.375.
    const auto factor = [](double work, double size) { return std::min(1.0, work / (size > 0 ? size : 1.0)); };
    FitScale = std::min(factor(page.workWidth(), box.width()), factor(page.workHeight(), box.height() - LegendHeight));
}

void ExportPageLayout::undoDiagramPlacement()
{
    const std::vector<cad::EntityId> ids = diagramIds();
    // The move was applied last, so it is undone first. With a scale of 0.5 and a move of 3, 10
    // became 5 and then 8; the other order would bring 8 back to 13. The transforms stay stored,
    // so the caller must reset or replace them before the next undo.
    for (std::optional<cad::Transform>* t : {&diagramMoveTransform_, &diagramScaleTransform_})
        if (*t)
            if (const auto inverse = (*t)->inverse()) document_.transform(ids, *inverse);
}

void ExportPageLayout::ApplyDiagramScale(float scale)
{
    DeleteVDPages();
    const std::vector<cad::EntityId> ids = diagramIds();
    if (ids.empty()) return;
    undoDiagramPlacement();
    diagramMoveTransform_.reset();
    DiagramScale = scale;
    diagramScaleTransform_ = cad::Transform::scaling(FitScale * scale);
    document_.transform(ids, *diagramScaleTransform_);
    // The page count depends on the scaled size, so the grid comes after the scaling; the move
    // comes after the grid, since the height of the top row depends on the number of rows.
    CreateVDPages();
    // A diagram without width or height gets no grid outside single-page mode; it stays scaled but
    // unmoved, with no move stored to undo.
    if (PageRows < 1 || PageCols < 1) return;
    reloadPageSelection();
    const cad::Box diagram = document_.boundingBox(ids);
    diagramMoveTransform_ = cad::Transform::translation(-diagram.left, pageBox(1, 1).top - diagram.top);
    document_.transform(ids, *diagramMoveTransform_);
    PlaceLegend(ExportKind::Pdf);
}

template <class Change>
void ExportPageLayout::keepingView(Change change)
{
    // Taken before the change, which may delete this page. Going from 2 rows to 3 with a work
    // height of 10 lifts the bottom of page (1, 1) from 10 to 20, and the view centre rises by 10
    // with it.
    const cad::Box before = pageBox(1, 1);
    const cad::Point offset{document_.view.centre.x - before.left, document_.view.centre.y - before.bottom};
    change();
    const cad::Box after = pageBox(1, 1);
    if (!before.empty() && !after.empty()) document_.view.centre = {after.left + offset.x, after.bottom + offset.y};
}

void ExportPageLayout::changeDiagramScale(float scale)
{
    keepingView([&] { ApplyDiagramScale(scale); });
}

float ExportPageLayout::fitDiagramWidth()
{
    keepingView([&] {
        ApplyDiagramScale(1);
        // At scale 1 the width reflects FitScale alone, so the ratio is directly the new scale: a
        // width of 5 on a page of 7.5 gives 1.485. The factor 0.99 keeps the diagram just inside
        // one column.
        const double width = document_.boundingBox(diagramIds()).width();
        const double pageWidth = pageBox(1, 1).width();
        if (width > 0 && pageWidth > 0) ApplyDiagramScale(static_cast<float>(std::min(pageWidth / width * 0.99, 50.0)));
    });
    return DiagramScale;
}

void ExportPageLayout::applyPageSettings(const ExportPageSettings& settings)
{
    // PrepareSelections has to measure the diagram at its own size, so the undo comes first; the
    // resets keep ApplyDiagramScale from undoing the same transforms twice. The settings are
    // stored as given, without applying the margin rules.
    undoDiagramPlacement();
    diagramMoveTransform_.reset();
    diagramScaleTransform_.reset();
    page = settings;
    PrepareSelections();
    ApplyDiagramScale(DiagramScale);
}

// --- the grid -------------------------------------------------------------------

uint32_t ExportPageLayout::pagesLayer()
{
    if (const auto found = document_.findLayer(kPagesLayer)) return *found;
    const uint32_t layer = document_.addLayer(kPagesLayer);
    document_.layer(layer).locked = true;
    document_.layer(layer).frozen = false;
    return layer;
}

uint32_t ExportPageLayout::labelStyle()
{
    // An Arial style without flags is reused; otherwise underscores are added to the new name
    // until it is free.
    for (uint32_t i = 0; i < document_.textStyles().size(); ++i) {
        const cad::TextStyle& style = document_.textStyles()[i];
        if (style.flags == 0 && rw::codepage::equalsNoCase(style.face, kLabelFace)) return i;
    }
    std::string name = "PAGES";
    while (document_.findTextStyle(name)) name += "_";
    return document_.addTextStyle({name, kLabelFace, 0});
}

std::pair<int32_t, int32_t> ExportPageLayout::CountPagesNeeded() const
{
    const cad::Box box = document_.boundingBox(diagramIds());
    // A size that is a whole number of pages but for the rounding of the
    // scaling needs no page more.
    const auto count = [](double size, double work) {
        // The negated tests also turn away NaN. For a work size of 7.5, a size of 15 needs 2 pages
        // and 15.01 needs 3.
        if (!(size > 0) || !(work > 0)) return 0;
        return static_cast<int32_t>(std::ceil(size / work - 1e-9));
    };
    return {count(box.width(), page.workWidth()), count(box.height(), page.workHeight())};
}

void ExportPageLayout::CreateVDPages()
{
    DeleteVDPages();
    pagesLayer();
    // PageRows and PageCols must be final before addPage runs, as positions, names and page
    // numbers are derived from them.
    if (singlePageMode) {
        PageRows = PageCols = 1;
    } else {
        std::tie(PageCols, PageRows) = CountPagesNeeded();
    }
    pages_.clear();
    if (PageRows < 1 || PageCols < 1) return;
    pages_.reserve(static_cast<size_t>(PageRows) * static_cast<size_t>(PageCols));
    for (int32_t row = 1; row <= PageRows; ++row)
        for (int32_t column = 1; column <= PageCols; ++column) pages_.push_back(addPage(row, column));
}

ExportPageEntities ExportPageLayout::addPage(int32_t row, int32_t column)
{
    const double pw = page.workWidth(), ph = page.workHeight();
    const std::string suffix = pageSuffix(row, column, PageCols);
    // Heights grow upwards while rows are numbered downwards, hence the flip: with 3 rows of
    // height 10, row 1 starts at 20 and row 3 at 0.
    cad::Entity rectangle = pageEntity(cad::Rectangle{{(column - 1) * pw, (PageRows - row) * ph}, pw, ph}, pagesLayer(),
                                       "PAGE_" + suffix, cad::Colour::fromIndex(254), 0);
    rectangle.filled = true;
    rectangle.fillColour = cad::Colour::fromIndex(255);
    ExportPageEntities entities;
    entities.rectangle = document_.add(std::move(rectangle)).id();
    document_.sendToBack(entities.rectangle);
    if (PageRows * PageCols > 1) addDecorations(entities, row, column, suffix);
    return entities;
}

void ExportPageLayout::addDecorations(ExportPageEntities& entities, int32_t row, int32_t column, const std::string& suffix)
{
    const uint32_t layer = pagesLayer();
    const double pw = page.workWidth(), ph = page.workHeight();
    const double x = (column - 1) * pw, y = (PageRows - row) * ph;
    const double cx = x + pw / 2, cy = y + ph / 2;
    const cad::Colour black = cad::Colour::fromRgb(0, 0, 0), white = cad::Colour::fromRgb(255, 255, 255);

    // The label, centred on the page and raised above its check box.
    cad::Entity label = pageEntity(cad::Text{{x, y}, 0.5, 1, 0, labelStyle(), cad::kAlignLeft, 0}, layer,
                                   "PAGETEXT_" + suffix, cad::Colour::fromRgb(120, 120, 120), 0);
    label.text = "Page " + std::to_string(column + (row - 1) * PageCols);
    // The text is measured first because its box need not start at the insertion point;
    // subtracting the measured left and bottom corrects for that. The extra 0.85 lifts the label
    // above the check box, whose top is at cy - 0.35.
    const cad::Box measured = document_.boundingBox(label);
    auto& insertion = std::get<cad::Text>(label.shape).insertion;
    insertion.x += x + (pw - measured.width()) / 2 - measured.left;
    insertion.y += y + (ph - measured.height()) / 2 + 0.85 - measured.bottom;
    const cad::Box labelBox = document_.boundingBox(label);

    cad::Entity box = pageEntity(cad::Rectangle{{cx - 0.25, cy - 0.85}, 0.5, 0.5}, layer, "PAGECHECKBOX_" + suffix, black, 0.05);
    box.filled = true;
    box.fillColour = white;

    std::vector<cad::Point> tick{{cx - 0.2343, cy - 0.4064}, {cx, cy - 0.75}, {cx + 0.4857, cy + 0.2936}};
    for (cad::Point& p : tick) p = {p.x - 0.1, p.y - 0.1};
    cad::Entity mark = pageEntity(cad::Polyline{tick, {}, false}, layer, "PAGECHECKMARK_" + suffix,
                                  cad::Colour::fromRgb(0, 200, 0), 0.15);
    const cad::Box markBox = document_.boundingBox(mark);

    // The left and top edges follow the label, the bottom follows the check mark, and the right
    // follows whichever reaches further, so both must be in their final place by now.
    const cad::Box backgroundBox{labelBox.left - 0.2, markBox.bottom - 0.2, std::max(labelBox.right, markBox.right) + 0.1,
                                 labelBox.top + 0.2};
    cad::Entity background = pageEntity(rectangleOf(backgroundBox), layer, "PAGETEXTBG_" + suffix, black, 0);
    background.filled = true;
    background.fillColour = white;
    const cad::Colour grey = cad::Colour::fromRgb(80, 80, 80);
    cad::Entity shadow = pageEntity(cad::Rectangle{{backgroundBox.left + 0.1, backgroundBox.bottom - 0.1},
                                                   backgroundBox.width(), backgroundBox.height()},
                                    layer, "PAGETEXTBGSHADOW_" + suffix, grey, 0);
    shadow.filled = true;
    shadow.fillColour = grey;

    // Front to back: check mark, check box, label, background, shadow.
    entities.labelShadow = document_.add(std::move(shadow)).id();
    entities.labelBackground = document_.add(std::move(background)).id();
    entities.label = document_.add(std::move(label)).id();
    entities.checkBox = document_.add(std::move(box)).id();
    entities.checkMark = document_.add(std::move(mark)).id();
    for (const cad::EntityId id : {entities.labelShadow, entities.labelBackground, entities.label, entities.checkBox,
                                   entities.checkMark})
        document_.bringToFront(id);
}

void ExportPageLayout::DeleteVDPages()
{
    if (!document_.findLayer(kPagesLayer)) return;
    std::vector<cad::EntityId> ids;
    // Pages are removed by their remembered ids, so anything else on the layer stays. An id of 0
    // is a decoration that a one-page grid does not have.
    for (const ExportPageEntities& p : pages_)
        for (const cad::EntityId id : {p.rectangle, p.label, p.labelBackground, p.labelShadow, p.checkBox, p.checkMark})
            if (id != 0) ids.push_back(id);
    document_.remove(ids);
    pages_.clear();
    PageRows = PageCols = 0;
}

// --- the legend -------------------------------------------------------------------

void ExportPageLayout::ApplyLegendScale(float scale)
{
    const std::vector<cad::EntityId> ids = legendIds();
    if (ids.empty()) return;
    // Only the scale is undone, not the moves made by PlaceLegend. The size still comes out right,
    // and PlaceLegend below sets the position anew from the current box.
    if (legendScaleTransform_)
        if (const auto inverse = legendScaleTransform_->inverse()) document_.transform(ids, *inverse);
    LegendScale = scale;
    // A legend measured without width keeps its own size times the scale.
    const double fit = LegendWidth > 0 ? page.portraitWorkWidth() / LegendWidth : 1;
    // A LegendWidth of 15 with an upright work width of 7.5 gives a factor of 0.5 at scale 1.
    legendScaleTransform_ = cad::Transform::scaling(fit * scale);
    document_.transform(ids, *legendScaleTransform_);
    PlaceLegend(ExportKind::Pdf);
}

void ExportPageLayout::PlaceLegend(ExportKind kind)
{
    const std::vector<cad::EntityId> ids = legendIds();
    if (ids.empty()) return;
    const cad::Box legend = document_.boundingBox(ids);
    if (kind == ExportKind::Pdf) {
        const cad::Box last = pageBox(PageRows, PageCols);
        if (last.empty()) return;
        document_.transform(ids, cad::Transform::translation(last.right - legend.right, last.bottom - legend.bottom));
    } else {
        const cad::Box diagram = document_.boundingBox(diagramIds());
        // Here the legend hangs below the diagram: right edges in line, its top 40 units under the
        // diagram's bottom.
        document_.transform(ids, cad::Transform::translation(diagram.right - legend.right, diagram.bottom - 40 - legend.top));
    }
}

// --- pages ------------------------------------------------------------------------

const ExportPageEntities* ExportPageLayout::pageEntities(int32_t row, int32_t column) const
{
    if (row < 1 || row > PageRows || column < 1 || column > PageCols || pages_.empty()) return nullptr;
    // Row 2, column 3 of 4 columns is index 6. The pointer is into pages_, so it holds only until
    // the grid is rebuilt or deleted.
    return &pages_[static_cast<size_t>((row - 1) * PageCols + column - 1)];
}

cad::Box ExportPageLayout::pageBox(int32_t row, int32_t column) const
{
    const ExportPageEntities* p = pageEntities(row, column);
    // The box comes from the entity in the document rather than from row and column, so a page
    // shifted by MovePage is found where it now lies.
    const cad::Entity* rectangle = p != nullptr ? document_.find(p->rectangle) : nullptr;
    return rectangle != nullptr ? document_.boundingBox(*rectangle) : cad::Box{};
}

PageHit ExportPageLayout::PageFromPoint(cad::Point point) const
{
    for (int32_t row = 1; row <= PageRows; ++row)
        for (int32_t column = 1; column <= PageCols; ++column) {
            const cad::Box box = pageBox(row, column);
            if (!box.empty() && point.x >= box.left && point.x <= box.right && point.y >= box.bottom && point.y <= box.top)
                return {column + (row - 1) * PageCols, row, column};
        }
    return {};
}

bool ExportPageLayout::clickPage(cad::Point point)
{
    const PageHit hit = PageFromPoint(point);
    if (hit.page == 0) return false;
    selection_.setSelected(hit.row, hit.column, !selection_.isSelected(hit.row, hit.column));
    showCheckMark(hit.row, hit.column);
    // Stored under the section and key that reloadPageSelection reads after each rebuild by
    // ApplyDiagramScale.
    WriteIniValue(MainSettingsFile(), settingsSection_, kPageSelectStringKey, selection_.GetPageSelectionString());
    return true;
}

void ExportPageLayout::selectAllPages(bool selected)
{
    // Since nothing is stored, the next ApplyDiagramScale reads the settings string again and may
    // replace this choice.
    selection_.SetAllPagesSelected(selected);
    ShowPageCheckMarks();
}

void ExportPageLayout::showCheckMark(int32_t row, int32_t column)
{
    const ExportPageEntities* p = pageEntities(row, column);
    if (p == nullptr || p->checkMark == 0) return;
    if (cad::Entity* mark = document_.find(p->checkMark)) mark->visible = selection_.isSelected(row, column);
}

void ExportPageLayout::ShowPageCheckMarks()
{
    for (int32_t row = 1; row <= PageRows; ++row)
        for (int32_t column = 1; column <= PageCols; ++column) showCheckMark(row, column);
}

void ExportPageLayout::reloadPageSelection()
{
    // Sized first, so that the stored string is applied to the grid as it now is; the new check
    // marks are then shown or hidden to match.
    selection_.ResizePageSelection(PageRows, PageCols);
    selection_.SetPageSelectionSFromString(
        iniText(GetIniValue("", settingsSection_, kPageSelectStringKey, std::string(), kIniText)));
    ShowPageCheckMarks();
}

// The namespace is spelled out because the member's own name would hide the free function.
int32_t ExportPageLayout::CountSelectedPages() const { return relaywright::CountSelectedPages(selection_, singlePageMode); }

std::string ExportPageLayout::PageCountText() const { return relaywright::PageCountText(selection_, singlePageMode); }

void ExportPageLayout::MarkPagesForExport()
{
    // PageRows and PageCols must still be the values CreateVDPages set, because pageEntities has
    // to find an entry for each pair.
    for (int32_t row = 1; row <= PageRows; ++row)
        for (int32_t column = 1; column <= PageCols; ++column)
            if (cad::Entity* rectangle = document_.find(pageEntities(row, column)->rectangle))
                rectangle->text = std::string(selection_.isSelected(row, column) ? "1" : "0");
}

} // namespace relaywright
