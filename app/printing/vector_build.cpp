/*
 * Runs a whole vector build, from measuring to cleaning up. The engine first recomputes the
 * objects' corners; then the last used rung and column give the drawing's size, the layers are
 * made, and grid, objects and legend are drawn, mostly through callbacks in VectorBuildParts that
 * can be replaced or left empty. The height has to be known before anything is drawn, because it
 * is the flip height handed to the drawing steps. Errors travel as exceptions to
 * BuildVectorDrawing, the one place that turns them into a message and a number.
 */
#include "app/printing/vector_build.h"

#include "app/dialogs/message_box.h"
#include "app/files/app_folders.h"
#include "app/files/service_calls.h"
#include "app/printing/vector_adders.h"
#include "app/printing/vector_cell_texts.h"
#include "app/printing/vector_cells.h"
#include "app/printing/vector_objects.h"
#include "app/printing/vector_symbols.h"
#include "app/printing/vector_transformers.h"
#include "app/records/engine_codes.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "shared/code_page.h"
#include "shared/records/display.h"
#include "shared/vbmath.h"

#include <algorithm>
#include <array>
#include <new>

namespace relaywright {
namespace {

constexpr int32_t kLegendHeight = 2;
constexpr int32_t kOutOfMemory = 7;
constexpr int32_t kInternalError = 51;
constexpr std::array<int32_t, 4> kWholeDrawing{0, 0, 32000, 32000};

int32_t lastUsedRung()
{
    int32_t plane = 0, column = 0;
    return GETLASTUSEDRUNG(plane, column, 1);
}

int32_t lastUsedColumn()
{
    int32_t rung = 0, plane = 0;
    return GETLASTUSEDCOL(rung, plane);
}

// Asks the engine afresh on each call, so no size is remembered from an earlier display setting.
rw::DisplayRecord referenceDisplay()
{
    rw::DisplayRecord display{};
    GETDLLDISPLAYSTRUCTURE(display, kReferenceEntry);
    return display;
}

rw::SymbolSize referenceSymbolSize()
{
    rw::SymbolSize size{};
    GETDLLSYMBOLSIZESTRUCTURE(size, kReferenceEntry);
    return size;
}

// Step 1: the engine recomputes every drawing object's corners from its grid
// reference for display entry 2 while it draws them into a memory context.
void refreshDrawingObjectCorners()
{
    const gdi::HDC dc = gdi::CreateCompatibleDC(0);
    DISPLAYDRAWDRAWINGOBJECTS(dc, kReferenceEntry, kWholeDrawing.data(), 0, 0, 0, 0, 1.0f, 0, 0);
    gdi::DeleteDC(dc);
}

// With rungs 200, objects 150, legend 40 and a last rung that reaches 60 at a pitch of 51, the
// height is 200 + 40 + 60 - 51 = 249. A last rung that reaches less than the pitch shortens the
// drawing. When the objects reach at least as low as the rungs, the last rung is not corrected.
int32_t drawingHeight(int32_t lastRung, int32_t lastColumn)
{
    const int32_t rungs = GetLastUsedRungTotalSizeY();
    const int32_t objects = GETDRAWINGOBJECTMAXY();
    int32_t height = std::max(rungs, objects) + ACCESSLEGENDSIZE(0, kLegendHeight, 0);
    // The last rung counts with what it really uses, not its full pitch.
    if (objects < rungs)
        height += GetRungActualHeight(lastRung, 1, lastColumn) - GETDISPLAYCELLSIZEY(kReferenceEntry);
    return height;
}

void createLayers(cad::Document& document)
{
    // Thawed and unlocked here, once for each layer; store later names the same layers for every
    // entity without touching these flags.
    const auto addThawed = [&document](std::string_view name) {
        cad::Layer& layer = document.layer(document.addLayer(name));
        layer.frozen = false;
        layer.locked = false;
    };
    if (GETGLBDISPLAYGRIDLAYER() != 0) addThawed("Grid");
    if (GETGLBDISPLAYDRAWINGLAYER() != 0 && GETUBDRAWINGOBJECTS(0) > 0) addThawed("DrawingObjects");
    if (GETUBLEGENDOBJECTS() != 0) addThawed("Legend");
}

void drawGrid(VectorDrawing& drawing, const VectorBuildParts& parts, const VdGridRange& range)
{
    // Both are regenerated before the cells are visited, so that the rung numbers and contact
    // locations drawn with them are current.
    GENERATERUNGNUMBERS();
    GENERATECONTACTLOCATIONS();
    const double flip = drawing.DrawingHeight;
    DisplayDrawVDCellsProcedure(drawing, parts, range, flip);
    // A part that is not set is skipped and the others keep their order. Cells and crossovers are
    // called directly and cannot be replaced.
    callIfSet(parts.drawTransformers, drawing, range, flip);
    callIfSet(parts.drawDescriptionTexts, drawing, range, flip);
    callIfSet(parts.drawWireNumberTexts, drawing, range, flip);
    callIfSet(parts.drawTerminalIdTexts, drawing, range, flip);
    DisplayDrawVDXoversProcedure(drawing.document, range, flip);
    callIfSet(parts.drawMultiCellSymbolObjects, drawing, range, flip);
}

void build(VectorDrawing& drawing, const VectorBuildParts& parts)
{
    // Has to come before the sizes below, which ask the engine how far the drawing objects reach.
    refreshDrawingObjectCorners();
    const int32_t lastRung = lastUsedRung();
    const int32_t lastColumn = lastUsedColumn();
    drawing.DrawingHeight = drawingHeight(lastRung, lastColumn);
    drawing.DrawingWidth = std::max(GetLastUsedColTotalSizeX(), GETDRAWINGOBJECTMAXX());
    createLayers(drawing.document);
    // Rungs and columns count from 1 and both ends are included, so a last rung or column of 0
    // leaves nothing to visit.
    if (GETGLBDISPLAYGRIDLAYER() != 0) drawGrid(drawing, parts, VdGridRange{1, lastRung, 1, lastColumn});
    if (GETGLBDISPLAYDRAWINGLAYER() != 0) callIfSet(parts.drawDrawingObjects, drawing, double(drawing.DrawingHeight));
    callIfSet(parts.drawLegendObjects, drawing, double(drawing.DrawingHeight));
    // Last, so that it also catches what the parts above put into blocks.
    CleanAlignmentEntities(drawing.document);
}

int32_t reportBuildError(int32_t number, std::string_view description)
{
    ShowMessageBox(description, msgbox::kOk, "", nullptr, "", 0, nullptr, 0, kMessageMaxWidth);
    return number;
}

} // namespace

// The table is made on the first call and lives until the program ends, so the reference can serve
// as a default argument. Each lambda fits a drawing function to the common callback form and drops
// the arguments that function does not take, such as the flip for symbols or the range for
// transformers.
const VectorBuildParts& standardVectorBuildParts()
{
    static const VectorBuildParts parts = [] {
        VectorBuildParts p;
        p.drawSymbol = [](VectorDrawing& drawing, const VdCell& c, double) {
            DrawVDSymbol(drawing, c.symbol, c.cell.SymbolCode, c.box[0], c.box[1], c.plane, c.cell.Frame,
                         c.cell.Rotated);
        };
        p.drawRungNumber = [](VectorDrawing& drawing, const VdCell& c, double flip) {
            DrawVDRungNumberText(drawing.document, c, flip);
        };
        p.drawContactLocationText = [](VectorDrawing& drawing, const VdCell& c, const gdi::RECT& area,
                                       const std::string& text, double flip) {
            DrawVDContactLocationText(drawing.document, c, area, text, flip);
        };
        p.drawTransformers = [](VectorDrawing& drawing, const VdGridRange&, double flip) {
            DisplayDrawVDXfmrsProcedure(drawing.document, flip);
        };
        p.drawDescriptionTexts = [](VectorDrawing& drawing, const VdGridRange& range, double flip) {
            DisplayDrawVDDescriptionTextProcedure(drawing.document, range, flip);
        };
        p.drawWireNumberTexts = [](VectorDrawing& drawing, const VdGridRange& range, double flip) {
            DisplayDrawVDWireNumberTextProcedure(drawing.document, range, flip);
        };
        p.drawTerminalIdTexts = [](VectorDrawing& drawing, const VdGridRange& range, double flip) {
            DisplayDrawVDTerminalIDText(drawing.document, range, flip);
        };
        p.drawMultiCellSymbolObjects = [](VectorDrawing& drawing, const VdGridRange&, double flip) {
            DisplayDrawVDMultiCellSymbolObjects(drawing.document, flip);
        };
        p.drawDrawingObjects = [](VectorDrawing& drawing, double flip) {
            DisplayDrawVDDrawingObjects(drawing.document, flip);
        };
        // The temporary folder is asked for when the legend is drawn, not when the table is made.
        p.drawLegendObjects = [](VectorDrawing& drawing, double flip) {
            DisplayDrawVDLegendObjects(drawing.document, flip, appFolders().temporary);
        };
        return p;
    }();
    return parts;
}

int32_t BuildVectorDrawing(VectorDrawing& drawing, const VectorBuildParts& parts)
{
    // The order of the handlers matters: VectorBuildError and bad_alloc are both std::exception as
    // well, and behind the general handler they would lose their own numbers and all be reported
    // as 51. An exception of another kind passes on to the caller.
    try {
        build(drawing, parts);
        return 0;
    } catch (const VectorBuildError& error) {
        return reportBuildError(error.number(), error.what());
    } catch (const std::bad_alloc&) {
        return reportBuildError(kOutOfMemory, "Out of memory");
    } catch (const std::exception& error) {
        return reportBuildError(kInternalError, error.what());
    }
}

// A cell height of 51 and a last rung of 4 give 50 x 4 = 200.
int32_t GetLastUsedRungTotalSizeY() { return (referenceDisplay().CellSizeY - 1) * lastUsedRung(); }

// A cell width of 81, a last column of 10 and a symbol box of 35 give 800 + 17 + 1 = 818.
int32_t GetLastUsedColTotalSizeX()
{
    return (referenceDisplay().CellSizeX - 1) * lastUsedColumn() + rw::vbIntDiv(referenceSymbolSize().BoxSize, 2) + 1;
}

int32_t GetRungActualHeight(int32_t rung, int32_t startColumn, int32_t endColumn)
{
    if (startColumn <= 0 || endColumn <= 0) return 0;
    const int32_t pitch = GETDISPLAYCELLSIZEY(kReferenceEntry);
    const rw::SymbolSize size = referenceSymbolSize();
    int32_t highest = 0;
    for (int32_t column = startColumn; column <= endColumn; ++column) {
        rw::LADINDEX vertical{};
        GETLADINDEX(rung, kVerticalPlane, column, vertical);
        int32_t reach = 0;
        // The first case that holds decides the column, so the order of the tests matters. With
        // pitch 51, centre offset 10 and vertical line length 12, the reaches from top to bottom
        // are 61, 51, 39 and 12, or 6 for a short line. A cell that meets none of them counts 0.
        if (GETLADINDEXSYMBOLPTR(rung, kHorizontalPlane, column) != 0)
            reach = pitch + size.CentreOffset;
        else if (rw::bitSet(vertical.RBLine, kPresentBit))
            reach = pitch;
        else if (vertical.SymbolCode != 0)
            reach = pitch - size.VerticalLineLength;
        else if (rw::bitSet(vertical.LTLine, kPresentBit))
            reach = rw::bitSet(vertical.LTLine, kShortBit) ? rw::vbIntDiv(size.VerticalLineLength, 2)
                                                           : size.VerticalLineLength;
        highest = std::max(highest, reach);
    }
    return highest;
}

void CleanAlignmentEntities(cad::Document& document)
{
    // Entities hold their layer as an index, so the name is looked up once; without such a layer
    // there is nothing to delete.
    const std::optional<uint32_t> alignment = document.findLayer("ALIGNMENT");
    if (!alignment) return;
    for (uint32_t block = 0; block < document.blocks().size(); ++block) {
        const std::string& name = document.blocks()[block].name;
        // Block names match in upper or lower case. Only entities are removed, never blocks, so
        // the loop's index stays right.
        if (rw::codepage::toUpper(name) == "VDDIM_DEFAULT" || rw::codepage::toUpper(name) == "VDDIM_NONE") continue;
        document.removeBlockEntitiesIf(block, [&](const cad::Entity& e) { return e.layer == *alignment; });
    }
}

} // namespace relaywright
