/*
 * Sets or clears the diagram's and the auto-save's modified flags together.
 */
#include "app/display/diagram_modified.h"

#include "engine/rw16.h"

namespace relaywright {
namespace {

std::function<void()>& afterModified()
{
    static std::function<void()> step;
    return step;
}

} // namespace

void SetAfterDiagramModified(std::function<void()> step) { afterModified() = std::move(step); }

void SetDiagramModified()
{
    ACCESSDIAGRAMMODIFIEDFLAG(1);
    SETAUTOSAVEDIAGRAMMODIFIEDFLAG();
    // Runs last, so the step finds both flags already set; an empty step is skipped.
    if (afterModified()) afterModified()();
}

void ResetDiagramModified()
{
    ACCESSDIAGRAMMODIFIEDFLAG(0);
    RESETAUTOSAVEDIAGRAMMODIFIEDFLAG();
}

} // namespace relaywright
