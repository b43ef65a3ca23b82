#pragma once
// The editing tests' common start: a new diagram with the shipped class data
// and the shipped standard library open for picking, the power off, undo and
// redo empty and the diagram unmodified.

#include "app/editing/undo_service.h"
#include "tests/app/empty_diagram.h"
#include "engine/rw16.h"
#include "tests/app/leads_and_clips.h"
#include "tests/app/editing/library_test_support.h"
#include "tests/app/symbols/symbol_library_test_support.h"

#include <gtest/gtest.h>

namespace relaywright::library_test {

class ShippedLibraryDiagram : public EngineSymbolTables {
protected:
    void SetUp() override
    {
        EngineSymbolTables::SetUp();
        resetEngineToEmptyDiagram();
        testing::resetSymbolLibrary();
        SETGLBPOWERSWITCH(0);
        ASSERT_TRUE(testing::loadShippedStandardLibrary());
        ResetUndoRedo();
        ACCESSDIAGRAMMODIFIEDFLAG(0);
    }
    void TearDown() override
    {
        SETGLBPOWERSWITCH(0);
        testing::detachLeadsAndClips(); // a command that moves a cell takes them along
        ResetUndoRedo();
        testing::resetSymbolLibrary();
        EngineSymbolTables::TearDown();
    }
};

} // namespace relaywright::library_test
