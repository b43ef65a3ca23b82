/*
 * Moves page (1, 1) about the document by an offset or by alignment with the diagram, and
 * recolours it while it is dragged. AlignPage works out a shift and passes it to MovePage, which
 * moves the rectangle and, if asked, brings the legend along. The grid must exist first; without a
 * page, nothing happens.
 */
#include "app/printing/export_page_placement.h"

#include "app/printing/export_window_rules.h"

#include <algorithm>
#include <vector>

namespace relaywright {

namespace {

cad::Box boxOfSelection(const cad::Document& document, const char* name)
{
    const cad::SelectionSet* set = document.selection(name);
    return set ? document.boundingBox(set->entities) : cad::Box{};
}

// Runs `change` with the layer "PAGES" unlocked, its lock put back after.
template <class Change>
void withPagesUnlocked(cad::Document& document, Change change)
{
    const auto layer = document.findLayer(kPagesLayer);
    // The earlier state is remembered, so a layer that was already unlocked stays unlocked.
    const bool locked = layer && document.layer(*layer).locked;
    if (layer) document.layer(*layer).locked = false;
    change();
    if (layer) document.layer(*layer).locked = locked;
}

} // namespace

void MovePage(ExportPageLayout& layout, cad::Point offset, bool placeLegend)
{
    const ExportPageEntities* page = layout.pageEntities(1, 1);
    if (!page || page->rectangle == 0) return;
    cad::Document& document = layout.document();
    withPagesUnlocked(document, [&] {
        // Only the rectangle moves, which is the whole page in a grid of one. The shift is not
        // recorded: the next CreateVDPages puts the page back at its grid position.
        const cad::EntityId id = page->rectangle;
        document.transform(std::span<const cad::EntityId>(&id, 1), cad::Transform::translation(offset.x, offset.y));
    });
    if (placeLegend) layout.PlaceLegend(ExportKind::Pdf);
}

bool AlignPage(ExportPageLayout& layout, int16_t horizontal, int16_t vertical)
{
    const cad::Box page = layout.pageBox(1, 1);
    if (page.empty()) return false;
    cad::Document& document = layout.document();
    // If the page's left goes from 0 to 3, a view centre at x = 5 goes to 8, so the page keeps its
    // place on screen.
    const cad::Point offset{document.view.centre.x - page.left, document.view.centre.y - page.bottom};
    const cad::Box diagram = boxOfSelection(document, "Temp");
    const double legendHeight = boxOfSelection(document, "TempLegend").height();
    MovePage(layout, alignmentShift(page, diagram, legendHeight, horizontal, vertical), true);
    const cad::Box moved = layout.pageBox(1, 1);
    document.view.centre = {moved.left + offset.x, moved.bottom + offset.y};
    return true;
}

void ShowPageDragged(ExportPageLayout& layout, bool dragged)
{
    const ExportPageEntities* page = layout.pageEntities(1, 1);
    if (!page) return;
    // Index 255 is the fill addPage gives, so ending the drag restores it.
    if (cad::Entity* rectangle = layout.document().find(page->rectangle))
        rectangle->fillColour = dragged ? kDraggedPageFill : cad::Colour::fromIndex(255);
}

} // namespace relaywright
