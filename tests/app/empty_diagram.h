#pragma once
// The bare engine reset that window tests and benches start from: an empty
// 50 × 15 diagram with the reference symbol size and display geometry and the
// default layers, without the program's new-diagram steps (settings,
// documents, windows) that StartNewDiagram (app/project) adds.

#include "engine/rw16.h"

#include <cstdint>

namespace relaywright {

inline constexpr int32_t kEmptyDiagramRungs = 50;
inline constexpr int32_t kEmptyDiagramColumns = 15;

inline void resetEngineToEmptyDiagram()
{
    // A 31-pixel symbol box with line stubs on every side.
    constexpr int32_t symbolBox = 31;
    constexpr int32_t horizontalLine = 20;
    constexpr int32_t verticalLine = 12;
    SIZELADINDEXARRAY(kEmptyDiagramRungs, kEmptyDiagramColumns);
    SETDLLDIAGRAMSIZESTRUCTURE(
        rw::DIAGRAMSIZE{static_cast<int16_t>(kEmptyDiagramRungs), static_cast<int16_t>(kEmptyDiagramColumns)});
    SIZERUNGUSAGEARRAY();
    SETDLLSYMBOLSIZESTRUCTURE(rw::SymbolSize{symbolBox, horizontalLine, verticalLine, symbolBox / 2}, 2);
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
    // The wire labels a test applied: a tab change would build their document.
    constexpr int32_t clearLabels = -1;
    rw::WIRENUMBERLABELCOUNT noLabel{};
    ACCESSWIRENUMBERLABELCOUNTARRAY(clearLabels, 0, noLabel);
}

} // namespace relaywright
