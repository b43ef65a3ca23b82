// Holding the diagram's tables aside while a copy of the diagram is written
// (HOLDDIAGRAMTABLES, PUTBACKDIAGRAMTABLES): the writer's tidy-up and what
// the caller stores for the copy change a working copy, and the tables the
// user goes on with come back as they were, at the same addresses.

#include "engine/model/display_context.h"
#include "engine/model/drawing_layer.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/project_access.h"
#include "engine/model/texts_and_fonts.h"
#include "engine/rw16.h"

#include <array>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace rw16 {
namespace {

// Every text-style copy: windows 0 and up, then the zoom-100 reference.
std::vector<rw::FONTOPTIONS*> textStyleCopies()
{
    std::vector<rw::FONTOPTIONS*> copies;
    for (const TextStyleKind kind : {TextStyleKind::Description, TextStyleKind::WireId, TextStyleKind::TerminalId}) {
        for (int32_t window = 0; rw::FONTOPTIONS* style = textStyle(kind, window); ++window) copies.push_back(style);
        copies.push_back(&textStyleAt100(kind));
    }
    return copies;
}

// The originals are moved aside and the live slots get copies, so the
// put-back returns the very storage the caller may hold addresses into.
// What a save's tidy-up and a stored text reach: the cells (text
// references), the text tables and fonts, the text styles, both drawing
// object sets with their texts and the grid references, the owner text.
struct HeldTables {
    CellTables cells;
    std::array<TextArray, 4> texts;
    std::array<DrawingObjectArray, 2> objects;
    std::array<TextArray, 2> objectTexts;
    GridReferenceArray gridReferences;
    std::vector<rw::FONTOPTIONS> styles;
    OwnerInformation owner{};
};

std::array<TextArray*, 4> liveTexts() { return {&descriptionTexts(), &wireIdTexts(), &idBoxTexts(), &fontTable()}; }

std::unique_ptr<HeldTables>& held()
{
    static std::unique_ptr<HeldTables> tables;
    return tables;
}

// The working copy of the cells the last put-back gave back, written over
// by the next hold: a copy taken a moment after another reuses its memory.
CellTables& spareCells()
{
    static CellTables spare;
    return spare;
}

bool hold()
{
    auto tables = std::make_unique<HeldTables>();
    tables->cells = std::move(spareCells());
    if (!tables->cells.copyOf(detail::liveTables)) return false;
    // Copies first, so a failed allocation leaves the live tables alone.
    std::array<TextArray, 4> texts;
    for (size_t i = 0; i < texts.size(); ++i) texts[i] = *liveTexts()[i];
    std::array<DrawingObjectArray, 2> objects{*drawingObjects(kDiagramObjectSet),
                                              *drawingObjects(kSymbolPictureObjectSet)};
    std::array<TextArray, 2> objectTexts{*drawingTexts(kDiagramObjectSet), *drawingTexts(kSymbolPictureObjectSet)};
    GridReferenceArray gridCopy = gridReferences();
    for (const rw::FONTOPTIONS* style : textStyleCopies()) tables->styles.push_back(*style);

    swapCellTables(tables->cells);
    for (size_t i = 0; i < texts.size(); ++i) {
        tables->texts[i] = std::move(*liveTexts()[i]);
        *liveTexts()[i] = std::move(texts[i]);
    }
    for (int32_t set : {kDiagramObjectSet, kSymbolPictureObjectSet}) {
        const auto n = static_cast<size_t>(set);
        tables->objects[n] = std::move(*drawingObjects(set));
        *drawingObjects(set) = std::move(objects[n]);
        tables->objectTexts[n] = std::move(*drawingTexts(set));
        *drawingTexts(set) = std::move(objectTexts[n]);
    }
    tables->gridReferences = std::move(gridReferences());
    gridReferences() = std::move(gridCopy);
    tables->owner = ownerInformation();
    held() = std::move(tables);
    return true;
}

void putBack()
{
    const std::unique_ptr<HeldTables> tables = std::move(held());
    if (!tables) return;
    swapCellTables(tables->cells);
    spareCells() = std::move(tables->cells);
    for (size_t i = 0; i < tables->texts.size(); ++i) *liveTexts()[i] = std::move(tables->texts[i]);
    for (int32_t set : {kDiagramObjectSet, kSymbolPictureObjectSet}) {
        const auto n = static_cast<size_t>(set);
        *drawingObjects(set) = std::move(tables->objects[n]);
        *drawingTexts(set) = std::move(tables->objectTexts[n]);
    }
    gridReferences() = std::move(tables->gridReferences);
    const std::vector<rw::FONTOPTIONS*> styles = textStyleCopies();
    for (size_t i = 0; i < styles.size() && i < tables->styles.size(); ++i) *styles[i] = tables->styles[i];
    ownerInformation() = tables->owner;
}

} // namespace
} // namespace rw16

int32_t HOLDDIAGRAMTABLES()
{
    if (rw16::held()) return 0;
    try {
        return rw16::hold() ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

void PUTBACKDIAGRAMTABLES() { rw16::putBack(); }
