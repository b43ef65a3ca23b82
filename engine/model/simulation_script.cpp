/*
 * Keeps the simulation script, a list of steps numbered from 1, and serves callers through one
 * entry point whose operation code picks the helper to run. The helpers share the one table behind
 * `scriptSteps` and take its length from `stepCount`. A step can stand for a ladder cell, by rung,
 * plane and column, or for a drawing object, in which case `Plane` holds the object's handle and
 * `Rung` its step number.
 */
#include "engine/model/drawing_layer.h"
#include "engine/model/panel_buttons.h"
#include "engine/rw16.h"

#include <algorithm>

namespace rw16 {
namespace {

enum ScriptOperation : int32_t {
    kCountSteps = 0,
    kCreateSteps = 1,
    kResizeSteps = 2,
    kAppendStep = 3,
    kGetStep = 4,
    kSetStep = 5,
    kSetDoneMarks = 6,
    kInsertStep = 7,
    kNextEnabledStep = 8,
    kHideScriptObjects = 9,
    kFreeObjectStepNumber = 10,
    kCountStepsWithPlane = 11,
    kRemoveStep = -1,
};

// A negative upper bound counts as 0, so the loops from 1 to the count do not run on a table
// without steps.
int32_t stepCount() { return std::max(0, scriptSteps().upper()); }

int32_t sizeSteps(int32_t n, bool keep)
{
    if (n < 0) return 0;
    sizeTable(scriptSteps(), n, keep);
    return stepCount();
}

// A position outside 1..count + 1 is pulled to the nearest end, and the result is the new count,
// not the position. With 3 steps and n = 2, the table grows to 4, step 3 moves to 4, step 2 to 3,
// and the new step lands at 2.
int32_t insertStep(int32_t n, const rw::ScriptStep& step)
{
    const int32_t count = stepCount();
    const int32_t at = std::clamp(n, 1, count + 1);
    EngineArray<rw::ScriptStep>& steps = scriptSteps();
    if (steps.empty()) steps.dim(0, 0);
    steps.redimPreserve(count + 1);
    // Copies from the top down, since going upward would overwrite a step before it had been
    // moved.
    for (int32_t k = count + 1; k > at; --k) *steps.at(k) = *steps.at(k - 1);
    *steps.at(at) = step;
    return stepCount();
}

// The search starts behind `after`, so 0 finds the first enabled step and passing each result back
// walks through the rest. It does not wrap round: 0 means none is left.
int32_t nextEnabledStep(int32_t after)
{
    if (after < 0) return 0;
    for (int32_t k = after + 1; k <= stepCount(); ++k)
        if (scriptSteps().at(k)->Enabled != 0) return k;
    return 0;
}

// Hides every diagram drawing object that a drawing-object step names by its
// handle (kept in the step's `Plane`).
void hideScriptObjects()
{
    DrawingObjectArray& objects = *drawingObjects(kDiagramObjectSet);
    for (int32_t k = 1; k <= stepCount(); ++k) {
        const rw::ScriptStep& step = *scriptSteps().at(k);
        if (!isDrawingObjectStep(step)) continue;
        for (rw::DRAWINGOBJECT& object : objectRecords(objects))
            if (object.Handle == step.Plane) {
                object.Options |= 1 << kHiddenOptionBit;
                break;
            }
    }
}

bool isStepNumberUsed(int32_t handle, int32_t number)
{
    for (int32_t k = 1; k <= stepCount(); ++k) {
        const rw::ScriptStep& step = *scriptSteps().at(k);
        if (isDrawingObjectStep(step) && step.Plane == handle && step.Rung == number) return true;
    }
    return false;
}

// Gives the lowest free number: with 1, 2 and 4 taken for this handle the result is 3.
int32_t freeObjectStepNumber(int32_t handle)
{
    int32_t number = 1;
    while (isStepNumberUsed(handle, number)) ++number;
    return number;
}

int32_t countStepsWithPlane(int32_t value)
{
    int32_t count = 0;
    for (int32_t k = 1; k <= stepCount(); ++k) count += scriptSteps().at(k)->Plane == value ? 1 : 0;
    return count;
}

// The result is the count that remains, so 0 stands both for a refused index and for a script that
// has just become empty.
int32_t removeStep(int32_t n)
{
    if (n < 1 || n > stepCount()) return 0;
    scriptSteps().erase(n, 1);
    return stepCount();
}

} // namespace

EngineArray<rw::ScriptStep>& scriptSteps()
{
    static EngineArray<rw::ScriptStep> steps;
    return steps;
}

bool isDrawingObjectStep(const rw::ScriptStep& step)
{
    return step.ClassType < 0 && step.ClassType != kPromptStepClassType;
}

} // namespace rw16

using namespace rw16;

// `step` is read by append, insert and set and written by get; `n` is a size, an index, a mark, a
// handle or a plane value, depending on the operation.
int32_t ACCESSSIMULATIONSCRIPTARRAY(int32_t operation, int32_t n, rw::ScriptStep& step)
{
    switch (operation) {
    case kCountSteps: return stepCount();
    case kCreateSteps: return sizeSteps(n, false);
    case kResizeSteps: return sizeSteps(n, true);
    case kAppendStep: return insertStep(stepCount() + 1, step);
    case kGetStep:
        if (n < 1 || n > stepCount()) return 0;
        step = *scriptSteps().at(n);
        return 1;
    case kSetStep:
        if (n < 1 || n > stepCount()) return 0;
        *scriptSteps().at(n) = step;
        return 1;
    case kSetDoneMarks:
        for (int32_t k = 1; k <= stepCount(); ++k) scriptSteps().at(k)->Done = n;
        return 1;
    case kInsertStep: return insertStep(n, step);
    case kNextEnabledStep: return nextEnabledStep(n);
    case kHideScriptObjects: hideScriptObjects(); return 1;
    case kFreeObjectStepNumber: return freeObjectStepNumber(n);
    case kCountStepsWithPlane: return countStepsWithPlane(n);
    case kRemoveStep: return removeStep(n);
    default: return 0;
    }
}

void UPDATESIMULATIONSCRIPTPOSITION(int32_t rung, int32_t plane, int32_t column, int32_t newRung, int32_t newPlane,
                                    int32_t newColumn)
{
    for (int32_t k = 1; k <= stepCount(); ++k) {
        rw::ScriptStep& step = *scriptSteps().at(k);
        // All three coordinates must match, and the loop goes on after a match because several
        // steps may name the same cell.
        if (step.Rung != rung || step.Plane != plane || step.Column != column) continue;
        step.Rung = newRung;
        step.Plane = newPlane;
        step.Column = newColumn;
    }
}

// Script steps name cells too, but a cell operation never asks the script.
int32_t ISASSIGNEDTOSIMULATIONSCRIPT(int32_t, int32_t, int32_t) { return 0; }
