/*
 * Sends the engine a fixed series of calls that leaves it with an empty diagram of 50 rungs by 15
 * columns, one symbol geometry and the default layer settings. Neither parameter has a name here,
 * so whatever a caller passes changes nothing.
 */
#include "app/startup/startup_stand_ins.h"

#include "app/files/file_routines.h"
#include "engine/rw16.h"

namespace relaywright::standin {

namespace {

// The reference geometry of a new diagram: a 31-pixel symbol box with line
// stubs on every side.
constexpr int32_t kSymbolBox = 31;
constexpr int32_t kHorizontalLine = 20;
constexpr int32_t kVerticalLine = 12;

} // namespace

void StartNewDiagram(int32_t, int32_t)
{
    SIZELADINDEXARRAY(kNewDiagramRungs, kNewDiagramColumns);
    SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{static_cast<int16_t>(kNewDiagramRungs),
                                               static_cast<int16_t>(kNewDiagramColumns)});
    SIZERUNGUSAGEARRAY();
    // The last field is an integer division: 31 / 2 gives 15, the middle pixel of the box counted
    // from 0.
    SETDLLSYMBOLSIZESTRUCTURE(rw::SymbolSize{kSymbolBox, kHorizontalLine, kVerticalLine, kSymbolBox / 2}, 2);
    SETDISPLAYSTRUCTURE(2, 0);
    for (int32_t window = 0; window <= 1; ++window) {
        SETSCREENZOOMVALUE(window, 1.0f);
        SETDISPLAYSTRUCTURE(window, 0);
    }
    SETGLBDISPLAYGRIDLAYER(1);
    SETGLBDISPLAYOUTLINES();
    SETGLBDISPLAYDRAWINGLAYER(1);
    SETGLBDISPLAYDRAWINGLAYERLOCK(0);
    SETGLBDISPLAYGRIDLAYERLOCK(0);
}

} // namespace relaywright::standin
