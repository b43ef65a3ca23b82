// The recovery file a request to end the program writes first (SIGTERM,
// SIGINT, the session's end), in the real main window started offscreen:
// the texts still being typed in the in-place editors (cell texts, a text
// box) go into it as ending the edit would store them while the editors
// stay open, and the write leaves the diagram the user goes on with as it
// was, also in the middle of a drag and inside a modal dialog, whose close
// question is then cancelled.

#include "app/dialogs/message_box.h"
#include "app/editing/in_place_text.h"
#include "app/editing/in_place_text_box.h"
#include "app/editing/symbol_cells.h"
#include "app/project/diagram_saving.h"
#include "app/startup/shut_down.h"
#include "app/text/engine_text_read.h"
#include "tests/app/cell_planes.h"
#include "tests/app/editing/in_place_edit_support.h"
#include "tests/app/editing/program_press_support.h"
#include "tests/app/file_bytes.h"

#include <QDialog>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace relaywright {
namespace {

using in_place_test::descriptionOf;
using press_test::settle;

constexpr int32_t kDescriptionBox = 2;

bool fileHolds(const std::string& path, const std::string& text)
{
    const std::vector<uint8_t> bytes = testing::readBytes(path);
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

std::string idBoxTextOf(int32_t rung, int32_t column, int32_t box)
{
    const int32_t reference = GETLADINDEXIDBOXPTR(box, rung, kHorizontal, column);
    return reference > 0 ? readEngineText(reference, GETIDBOXTEXTLENGTH, GETIDBOXTEXT) : std::string();
}

// Text n of the diagram's drawing objects.
std::string diagramTextOf(int32_t n)
{
    return readEngineText(n, [](int32_t i) { return GETDRAWINGTEXTLENGTH(0, i); },
                          [](int32_t i, char* text) { ACCESSDRAWINGTEXT(0, 0, i, text); });
}

// What a save's tidy-up would change of the diagram as the user has it: the
// drawing objects, the font table, the cell texts.
std::vector<std::string> liveDiagram()
{
    std::vector<std::string> state;
    for (int32_t n = 1; n <= GETUBDRAWINGOBJECTS(0); ++n) {
        rw::DRAWINGOBJECT object{};
        ACCESSDRAWINGOBJECTSTRUCTURE(0, 0, n, object);
        state.emplace_back(reinterpret_cast<const char*>(&object), sizeof object);
    }
    for (int32_t n = 0; n <= GETUBFONTTABLE(); ++n) state.push_back(readEngineText(n, GETFONTNAMELENGTH, GETFONTNAME));
    for (int32_t n = 1; n <= GETUBDESCRIPTIONTEXT(); ++n)
        state.push_back(readEngineText(n, GETDESCRIPTIONTEXTLENGTH, GETDESCRIPTIONTEXT));
    return state;
}

class RecoveryWrite : public press_test::ProgramWindowPresses {
protected:
    void TearDown() override
    {
        EndInPlaceTextEdits();
        press_test::ProgramWindowPresses::TearDown();
    }

    InPlaceTextBox& box() { return main_->Text1(0); }

    void contactAt(int32_t rung, int32_t column, const std::string& description)
    {
        pick("NO CONTACT");
        ASSERT_GT(PlaceSymbolInCell(rung, kHorizontal, column, 0, true), 0);
        if (!description.empty()) CommitCellText(rung, kHorizontal, column, kDescriptionTextKind, description);
        RedrawDiagramWindows();
        settle();
    }

    // What the program does first on SIGTERM once it runs.
    static void answerTermination() { AnswerTerminationRequest(true, false); }
};

TEST_F(RecoveryWrite, TextsBeingTypedGoIntoTheRecoveryAndTheEditorsStayOpenWithThem)
{
    contactAt(2, 3, "");
    contactAt(4, 3, "K4 old");
    const struct {
        const char* name;
        int32_t rung;
        int32_t kind;
        const char* typed;
        const char* stored;
    } cases[] = {
        {"a new description", 2, kDescriptionTextKind, "TYPED-NOT-COMMITTED", "TYPED-NOT-COMMITTED"},
        {"a description added to", 4, kDescriptionTextKind, " NEW-END", "K4 old NEW-END"},
        {"a terminal ID", 4, kFirstIdBoxTextKind, "X-TERMINAL-17", "X-TERMINAL-17"},
    };
    for (const auto& c : cases) {
        const std::string before = descriptionOf(c.rung, kHorizontal, 3);
        if (c.kind == kDescriptionTextKind) {
            click(pointOfKind(c.rung, kHorizontal, 3, kDescriptionBox));
        } else {
            ASSERT_GE(GETLADINDEXIDBOXPTR(c.kind - 2, c.rung, kHorizontal, 3), 0) << "the contact has the box";
            EditTerminalIdInPlace(0, c.rung, kHorizontal, 3, c.kind, main_->HScrollWindow(0).value(),
                                  main_->VScrollWindow(0).value());
            settle();
        }
        ASSERT_TRUE(inPlaceEditState().active) << c.name;
        QTest::keyClicks(&box(), QString::fromLatin1(c.typed));

        answerTermination();
        EXPECT_TRUE(fileHolds(autoSaveFilePath(), c.stored)) << c.name << ": the recovery lacks the typed text";
        EXPECT_TRUE(box().isVisible() && box().isEnabled()) << c.name << ": the editor closed";
        EXPECT_TRUE(inPlaceEditState().active) << c.name;
        EXPECT_EQ(descriptionOf(c.rung, kHorizontal, 3), before) << c.name << ": the diagram changed under the user";

        // The user goes on typing; ending the edit stores the whole text.
        QTest::keyClicks(&box(), "+");
        EndInPlaceTextEdits();
        const std::string stored = c.kind == kDescriptionTextKind ? descriptionOf(c.rung, kHorizontal, 3)
                                                                  : idBoxTextOf(c.rung, 3, c.kind - 2);
        EXPECT_EQ(stored, std::string(c.stored) + "+") << c.name;
    }
}

TEST_F(RecoveryWrite, ATextBoxBeingTypedGoesIntoTheRecoveryAndStaysInEdit)
{
    const int32_t object = ACCESSDRAWINGOBJECTARRAY(2, 0, 0);
    ASSERT_GT(object, 0);
    rw::DRAWINGOBJECT record{};
    record.ObjectType = 10; // a text box
    record.X1 = 100;
    record.Y1 = 80;
    record.X2 = 260;
    record.Y2 = 120;
    record.Param1 = ADDFONTNAMETOFONTTABLE("Arial");
    record.Param2 = 10;
    record.Param4 = EDITELEMENTINDRAWINGTEXTSTRINGARRAYPROCEDURE(0, "Start", 0);
    record.Status = 16; // being edited
    ACCESSDRAWINGOBJECTSTRUCTURE(1, 0, object, record);
    SETDRAWINGOBJECTGRIDREFERENCEVALUESBYOBJECTNUM(2, object);
    BeginTextBoxObjectEdit(0, 0, object, main_->HScrollWindow(0).value(), main_->VScrollWindow(0).value(), 1.0F);
    settle();
    QTest::keyClicks(&box(), "-TYPED-IN-BOX");

    answerTermination();
    EXPECT_TRUE(fileHolds(autoSaveFilePath(), "Start-TYPED-IN-BOX"));
    EXPECT_TRUE(box().isVisible() && box().isEnabled()) << "the editor closed";
    ACCESSDRAWINGOBJECTSTRUCTURE(0, 0, object, record);
    EXPECT_EQ(record.Status, 16) << "the text box left its edit";
    EXPECT_EQ(diagramTextOf(record.Param4), "Start");

    EndInPlaceTextEdits();
    ACCESSDRAWINGOBJECTSTRUCTURE(0, 0, object, record);
    EXPECT_EQ(record.Status, 0);
    EXPECT_EQ(diagramTextOf(record.Param4), "Start-TYPED-IN-BOX");
    SIZEDRAWINGOBJECTARRAY(0, 0);
}

TEST_F(RecoveryWrite, InADragAndInAModalDialogTheWriteLeavesTheDiagramAsItWasAndCancelKeepsTheProgram)
{
    contactAt(2, 3, "K2");
    contactAt(4, 3, "K4");
    // What a save tidies away: an object of no type and a font no text uses.
    ASSERT_GT(INCREASEDRAWINGOBJECTARRAY(GETDRAWINGOBJECTARRAYPTR(0)), 0);
    ADDFONTNAMETOFONTTABLE("Unused Face");
    SetDiagramModified();

    int termination = 0;
    const auto terminateAndCancel = [&] {
        const std::vector<std::string> before = liveDiagram();
        const size_t questions = messages_.shown.size();
        messages_.answer(msgbox::kResultCancel);
        ASSERT_EQ(AnswerTerminationRequest(true, true), TerminationStep::CloseWindow);
        main_->close();
        ++termination;
        EXPECT_EQ(liveDiagram(), before) << "termination " << termination << " changed the diagram";
        EXPECT_EQ(messages_.shown.size(), questions + 1) << "the close asked to save";
        EXPECT_TRUE(main_->isVisible()) << "Cancel ended the program";
        EXPECT_TRUE(std::filesystem::exists(autoSaveFilePath()));
    };

    // A symbol dragged from 2,3 to 4,5, the signal halfway.
    gesture({boxCentre(2, kHorizontal, 3), boxCentre(3, kHorizontal, 4), boxCentre(4, kHorizontal, 5)},
            Qt::LeftButton, [&](size_t step) {
                if (step == 2) terminateAndCancel();
            });
    EXPECT_EQ(termination, 1) << "the drag never reached its middle";
    EXPECT_EQ(symbolAt(2, kHorizontal, 3), 0);
    EXPECT_GT(symbolAt(4, kHorizontal, 5), 0) << "the drag went on to its end";

    // A modal dialog over the main window.
    QDialog dialog(main_);
    QTimer::singleShot(0, &dialog, [&] {
        terminateAndCancel();
        dialog.reject();
    });
    dialog.exec();
    EXPECT_EQ(termination, 2);

    const std::vector<std::string> kept = liveDiagram();
    rw::DRAWINGOBJECT object{};
    ACCESSDRAWINGOBJECTSTRUCTURE(0, 0, GETUBDRAWINGOBJECTS(0), object);
    EXPECT_EQ(object.ObjectType, 0) << "the object of no type is still the user's";
    EXPECT_NE(std::find(kept.begin(), kept.end(), "Unused Face"), kept.end());
}

} // namespace
} // namespace relaywright
