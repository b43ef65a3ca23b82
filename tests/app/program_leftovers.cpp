// What a test of the program leaves for the next one, beside what the common
// main() reports.
//
// The pointer follows every pointer event a test sends to any widget, and a
// program started later hovers where it rests (over a cell's text its hover
// shows the text pointer): after each test it goes back where the test found
// it.
//
// With RW_TEST_LEFTOVERS=1 (bench/shuffle_tests.sh sets it), prints after each
// test the program-wide state it left changed: the text documents' edit modes
// and kept bytes, the interface mode, the main view, the drawing tool and a
// drag of drawing objects (either keeps the active help quiet), the symbol
// library window wanted (a later main window shows it), the second window's
// pane and selected tab (a later main window shows that pane when split), the
// auto-save switched off, the run or the tripped state left live (its
// application event filter takes later input), a probe lead or jumper clip
// being placed (its marks show on later diagrams), and in the engine the
// common points and the probe's leads (a later circuit is joined or measured
// by them).

#include "app/circuit/run_loop.h"
#include "app/circuit/run_probes_and_clips.h"
#include "app/display/interface_mode_state.h"
#include "app/display/main_view_state.h"
#include "app/documents/document_content.h"
#include "app/editing/drawing_tool_state.h"
#include "app/mainwindow/second_window.h"
#include "app/project/diagram_saving.h"
#include "app/project/project_documents.h"
#include "app/symbols/symbol_library_state.h"
#include "engine/rw16.h"
#include "platform/user/user.h"

#include <QtGlobal>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace relaywright {
namespace {

class PointerPutBack : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { user::GetCursorPos(&found_); }
    void OnTestEnd(const ::testing::TestInfo&) override { user::SetCursorPos(found_.x, found_.y); }
    gdi::POINT found_{};
};

std::map<std::string, std::string> programStateTexts()
{
    std::map<std::string, std::string> state;
    for (const int32_t document : {kMainDocumentIndex, kWorkbookDocumentIndex, kNotesDocumentIndex}) {
        const DocumentContent& content = documentContent(document);
        state["document " + std::to_string(document) + " edit mode"] =
            std::to_string(content.editMode) + (content.keepsBytes() ? " with bytes kept" : "");
    }
    state["interface mode"] = std::to_string(InterfaceModeState().Mode);
    state["main view"] = std::to_string(MainDisplayType());
    state["drawing tool"] = std::to_string(drawingToolState().ToolType);
    const DrawingLayerActivity& activity = drawingLayerActivity();
    state["drawing objects dragged or resized"] =
        std::to_string(activity.DraggingDrawingObjects) + std::to_string(activity.ResizingDrawingObject);
    state["second window pane"] = std::to_string(SecondWindowType());
    state["second window tab"] = std::to_string(GetSecondaryWindowSelectedTab());
    state["symbol library window wanted"] = std::to_string(symbolLibrary().visible);
    state["auto-save switched off"] = std::to_string(autoSaveStatus().switchedOffForRun);
    state["run or tripped state live"] = std::to_string(RunActive()) + std::to_string(TrippedStateActive());
    state["probe placing mode"] = std::to_string(ProbePlacingMode());
    state["jumper placing mode"] = std::to_string(JumperPlacingMode());
    state["common points"] = std::to_string(std::max(GETUBCOMMONPOINTS(), 0)); // -1 before any sizing
    for (const int32_t lead : {0, 1}) {
        int32_t rung = 0, plane = 0, column = 0, mirroring = 0, point = 0;
        ACCESSPROBE(2, lead, rung, plane, column, mirroring, point); // read where it is attached
        state["probe lead " + std::to_string(lead) + " on rung"] = std::to_string(rung);
    }
    return state;
}

class ProgramLeftoverReporter : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { before_ = programStateTexts(); }
    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        for (const auto& [name, value] : programStateTexts())
            if (before_[name] != value)
                std::printf("[ LEFTOVER ] %s.%s left %s %s (was %s)\n", test.test_suite_name(), test.name(),
                            name.c_str(), value.c_str(), before_[name].c_str());
    }
    std::map<std::string, std::string> before_;
};

const bool listenersAdded = [] {
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    listeners.Append(new PointerPutBack);
    if (qEnvironmentVariableIntValue("RW_TEST_LEFTOVERS") != 0) listeners.Append(new ProgramLeftoverReporter);
    return true;
}();

} // namespace
} // namespace relaywright
