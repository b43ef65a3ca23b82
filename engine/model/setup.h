#pragma once
// The engine's load-time set-up. Each module that owns a table dimensioned at
// load declares its set-up step here; `runEngineSetUp` calls them in the order
// the tables are listed for the set-up.

namespace rw16 {

void runEngineSetUp();

void setUpFileSignatures();
void setUpConfiguration();
void setUpZoomState();
void setUpDisplayContext();
void setUpCrossoverOptions();
void setUpDisplayFrame();
void setUpProbesAndJumpers();
void setUpDrawingLayer();
void setUpSymbolClasses();
void setUpSymbolTable();
void setUpTextsAndFonts();
void setUpMultiCellSymbols();

// Symbol geometry and drawing: the symbol layer painter and the cell box test.
void setUpSymbolDrawing();
void setUpWireStyles();
void setUpCellSearch();
void setUpHighlightOverlays();

void setUpActiveHelpIndex();

// Drawing-layer objects: the dragged-object outline, the drawing-layer and
// multi-cell picture painters.
void setUpObjectDrawing();
void setUpDrawingRendering();
void setUpMultiCellPictures();
// Power-point sets: the circuit table readers of the cell queries and the
// flow colour of the symbol drawing.
void setUpPowerPointSets();
// The cell grid painting takes the symbol layer (after setUpSymbolDrawing).
void setUpCellGrid();
// The description, terminal-ID and wire-number layer painters.
void setUpCellTexts();
// Transformer lines, labels and letters, crossover marks, the status labels
// and connection marks of a run, and the edit-mode link and connecting-line
// overlays: their layer painters.
void setUpTransformerDrawing();
void setUpCrossoverDrawing();
void setUpStatusOverlays();
void setUpEditOverlays();
// The snap grid: settings and window tiles cleared, its layer painter installed.
void setUpSnapGrid();

// The load, push-to-test indicator, meter and motor testers of the pass.
void setUpLoadAndMotorTesters();

// The relay testers of the simulation pass, in their slots.
void setUpRelayTesters();

// The standard and up/down counter and the phase-monitor testers of the pass.
void setUpCounterAndPhaseMonitorTesters();

} // namespace rw16
