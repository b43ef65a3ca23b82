#include "engine/model/setup.h"

#include "engine/model/constants.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"

namespace rw16 {

void runEngineSetUp()
{
    // The conversion library reads cells through the engine for its transformer tests.
    rw16convert::setSymbolCodeReader(&GETLADINDEXSYMBOLPTR);
    setUpFileSignatures();
    setUpConfiguration();
    setUpZoomState();
    setUpDisplayContext();
    setUpCrossoverOptions();
    setUpDisplayFrame();
    setUpProbesAndJumpers();
    setUpDrawingLayer();
    setUpSymbolClasses();
    setUpSymbolTable();
    setUpTextsAndFonts();
    setUpMultiCellSymbols();
    setUpSymbolDrawing();
    setUpWireStyles();
    setUpCellSearch();
    setUpHighlightOverlays();

    setUpActiveHelpIndex();

    setUpObjectDrawing();
    setUpDrawingRendering();
    setUpMultiCellPictures();

    // Power-point sets and transformers, connecting lines and cell texts.
    setUpPowerPointSets();
    setUpCellGrid();
    setUpCellTexts();
    setUpTransformerDrawing();
    setUpCrossoverDrawing();
    setUpStatusOverlays();
    setUpEditOverlays();
    // Snap grid.
    setUpSnapGrid();

    // Load, indicator, meter and motor testers.
    setUpLoadAndMotorTesters();

    // Simulation pass: the relay testers.
    setUpRelayTesters();

    // Simulation pass: the counter and phase-monitor testers.
    setUpCounterAndPhaseMonitorTesters();
}

namespace {
constexpr int32_t kProcessAttach = 1;

// The library sets itself up as it is loaded, before any export can be called.
__attribute__((constructor)) void attachToProcess()
{
    LIBMAIN(0, kProcessAttach, 0);
}
} // namespace

} // namespace rw16

int32_t LIBMAIN(int32_t, int32_t reason, int32_t)
{
    if (reason != rw16::kProcessAttach) return 0;
    rw16::runEngineSetUp();
    return 1;
}

int32_t GETDLLVERSION() { return rw16::kEngineVersion; }
