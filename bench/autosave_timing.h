#pragma once
// One due auto-save of the started program, timed: the auto-save clock is the
// benchmark's own and stands just past the delay at every save.

#include "app/editing/new_diagram.h"
#include "app/project/diagram_loading.h"
#include "app/project/diagram_saving.h"
#include "bench/bench_support.h"

namespace bench {

inline float autoSaveBenchTime = 12 * 3600.0f;
inline float autoSaveBenchClock() { return autoSaveBenchTime; }

// Gives the auto-save the benchmark's clock (before the program starts).
inline void holdAutoSaveClock() { relaywright::SetAutoSaveClock(&autoSaveBenchClock); }

// Milliseconds of one auto-save that is due.
inline double autoSaveMs()
{
    relaywright::SetDiagramModified();
    autoSaveBenchTime = static_cast<float>(relaywright::AutoSaveStartTime()) + 6 * 60;
    return secondsOf(1, [] { relaywright::AutoSaveDiagram(); }) * 1e3;
}

} // namespace bench
