// The editor window: its texts, the drawing-tool defaults in the settings,
// closing with the unsaved-changes question, and opening it for a library
// symbol (also by a double click on the library grid).
#include "app/settings/settings.h"
#include "app/symbols/editor/symbol_editor_openers.h"
#include "tests/app/symbols/editor/symbol_editor_test_support.h"
#include "tests/app/symbols/symbol_library_test_support.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace relaywright {
namespace {

using testing::SymbolEditorTest;
using testing::kStandardRelayClass;

// Checks the editor window from outside: what a new symbol shows, how tool defaults pass through
// the settings file, when closing asks, and what stops the editor from opening. New symbols are
// opened directly, while library symbols go through EditSymbol with a handler in place of the
// modal loop, so the checks in the lambda run while the editor is up. Answers to message boxes are
// queued before the action that asks and are used in that order.
constexpr int32_t kInactiveSymbolClass = 1;

TEST_F(SymbolEditorTest, ANewSymbolShowsItsClassFramesAndAnEmptyFrame)
{
    openNewSymbol(kInactiveSymbolClass);
    EXPECT_EQ(editor->windowTitle().toStdString(), "Symbol Editor  [ <Untitled> ]");
    EXPECT_EQ(editor->lblInfo->text().toStdString(), "Inactive Symbol  (1 Frame)");
    EXPECT_FALSE(editor->previousFrameButton->isEnabled());
    EXPECT_FALSE(editor->nextFrameButton->isEnabled());
    EXPECT_EQ(editor->Label3->text().toStdString(), "( 0 Objects)");
    EXPECT_EQ(editor->size(), QSize(frmSymbolEditor::kWindowWidth - 7, frmSymbolEditor::kWindowHeight - 25));
    EXPECT_TRUE(editor->SSRibbon1.at(kPointerTool)->isChecked());
    const rw::SymbolProperties& properties = symbolEditorShared().EditSymbolProperties;
    EXPECT_EQ(properties.Version, 1.0F); // a new symbol starts at version 1.0, all else cleared
    EXPECT_EQ(properties.Value3, 0);
    EXPECT_EQ(properties.AmperageRating, 0.0F);
    // The text field is filled with blanks and has no terminating zero, so it is compared over its
    // full 40 characters.
    EXPECT_EQ(std::string(properties.Text1, sizeof properties.Text1), std::string(40, ' '));

    editor.reset();
    openNewSymbol(kStandardRelayClass);
    EXPECT_EQ(editor->lblInfo->text().toStdString(), "Relay Coil  -  Standard Relay  (3 Frames)");
    // Frame 1 of 3, yet the previous button is enabled: the buttons depend on the class having
    // several frames, not on the current one.
    EXPECT_TRUE(editor->previousFrameButton->isEnabled());
    EXPECT_TRUE(editor->nextFrameButton->isEnabled());
    EXPECT_EQ(editor->lblCurrentFrame->text().toStdString(),
              rw::le::trim(globalValues().frameCaption(kStandardRelayClass, 1)));
}

// Values out of range are pulled to the nearest limit (40 to 28, 5 to 1, -3 to 0), and keys
// missing from the file take their defaults. Unload then writes the settings in a fixed order.
TEST_F(SymbolEditorTest, DrawingToolDefaultsAreClampedAndWrittenBackInOrder)
{
    WriteIniValue(MainSettingsFile(), "Symbol Editor Default Drawing Tool", "Font Size", "40");
    WriteIniValue(MainSettingsFile(), "Symbol Editor Default Drawing Tool", "Editing Visible", "5");
    WriteIniValue(MainSettingsFile(), "Symbol Editor Default Drawing Tool", "Fill Color", "-3");
    const DrawingToolDefaults read = ReadDrawingToolDefaults();
    EXPECT_EQ(read.FontSize, 28);
    EXPECT_EQ(read.drawmodebit_edit, 1);
    EXPECT_EQ(read.FillColor, 0);
    EXPECT_EQ(read.PenColor, 0);
    EXPECT_EQ(read.drawmodebit_rotate, 0);

    // With the file gone the values are defaults, which shows that a missing fill colour gives 255
    // while a stored negative one became 0.
    QFile::remove(QString::fromStdString(MainSettingsFile()));
    openNewSymbol(kInactiveSymbolClass);
    EXPECT_EQ(editor->buffer.defaults.FillColor, 255);
    editor->Unload();
    EXPECT_EQ(editor->PRV_FormLoaded, 0);
    QFile file(QString::fromStdString(MainSettingsFile()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Line ends and runs of blanks become single blanks, so the comparison covers keys, values and
    // order but not the line breaks.
    const QString written = QString::fromLatin1(file.readAll()).simplified();
    EXPECT_EQ(written.toStdString(), "[Symbol Editor Default Drawing Tool] Text Color=0 Editing Visible=0 "
                                     "Running Visible=0 Printing Visible=0 Fill Color=255 Font Size=10 Pen Color=0 "
                                     "Rotate Flip=0");
}

using testing::LibrarySymbolEditing;

TEST_F(LibrarySymbolEditing, TheSelectedSymbolIsReadAndClosingAsksOnlyForComparedChanges)
{
    editSelected([&](frmSymbolEditor& shown) {
        const std::string name = rw::le::trim(symbol.name);
        EXPECT_EQ(shown.windowTitle().toStdString(), "Symbol Editor  [ " + name + " ]");
        EXPECT_EQ(EditSymbolClass(), symbol.symbolClass);
        EXPECT_EQ(EditSymbolClassType(), symbol.classType);
        EXPECT_GT(shown.buffer.upperBound(), 0);
        EXPECT_EQ(symbolEditorShared().EditSymbolSearchWords.size(), 200u);
        EXPECT_GE(symbolEditorShared().EditSymbolProperties.Version, 1.0F);
        event_pump::settle();
        const QDir folder(QString::fromStdString(::testing::TempDir()));
        EXPECT_TRUE(shown.grab().save(folder.filePath("symbol_editor_library_symbol.png")));
        rw::DRAWINGOBJECT& first = shown.buffer.EditObjects[1];
        // Flipping bits guarantees a different value whatever the symbol held. The close still
        // asks nothing, as these two fields are not among the compared ones.
        first.Spare1 ^= 0x60; // power-flow bits
        first.Spare2 ^= 0x0F; // display bits
        shown.close();
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_FALSE(shown.isVisible());

        // Closing hid the window without destroying it, so the same editor is shown again, this
        // time with a change in the search words, which are compared.
        shown.show();
        symbolEditorShared().EditSymbolSearchWords[0] = 'x';
        messages.answer(msgbox::kResultYes); // save
        messages.answer(msgbox::kResultYes); // without a new version number
        shown.close();
        ASSERT_EQ(messages.shown.size(), 2u);
        EXPECT_EQ(messages.shown[0].text, "The current symbol has changed. Would you like to save the changes?");
        // Looked up by name again, as the save reloads the library window's directory.
        EXPECT_EQ(symbolLibrary().directory[static_cast<size_t>(FindLibrarySymbol(name))].searchWords[0], 'x');
        EXPECT_FALSE(shown.isVisible());
    });
    // Proves that the handler ran; otherwise the checks inside it would be skipped unseen.
    EXPECT_EQ(openings, 1);
}

// Nothing is drawn, yet closing a new symbol asks. Cancel at the question and cancel in Save As
// both keep the window; No closes it without saving.
TEST_F(LibrarySymbolEditing, ANewSymbolAlwaysAsksAndACancelledSaveAsKeepsItOpen)
{
    const std::string question = "The current symbol has changed. Would you like to save the changes?";
    openNewSymbol(kInactiveSymbolClass);
    messages.answer(msgbox::kResultCancel);
    editor->close();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, question);
    EXPECT_TRUE(editor->isVisible());

    int dialogs = 0;
    SetSaveSymbolAsHandler([&](frmSymbolSaveAs& dialog) {
        ++dialogs;
        dialog.Command1[1]->click();
    });
    messages.answer(msgbox::kResultYes); // Save without a name runs Save As, which is cancelled
    QTest::keyClick(editor.get(), Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(editor->isVisible());
    // The cancel flag is down again after the refused close, so the next close starts afresh and
    // asks once more.
    EXPECT_EQ(editor->SaveCanceled, 0);

    messages.answer(msgbox::kResultYes); // and again: closing after a cancel asks again
    editor->SEDiagramMenuFileSelect(3);
    EXPECT_EQ(dialogs, 2);
    EXPECT_TRUE(editor->isVisible());

    messages.answer(msgbox::kResultNo);
    editor->SEDiagramMenuFileSelect(3);
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(LibrarySymbolEditing, ALockedLibraryOffersRetryAndCancelOpensNothing)
{
    // In a folder that does not exist the library file cannot be opened, which is reported like a
    // lock. Retry fails the same way, so there are two messages. TearDown puts the location back.
    programSettings().fileLocations[kSymbolLibraryFiles].folder += "/missing";
    messages.answer(msgbox::kResultRetry);
    messages.answer(msgbox::kResultCancel);
    editSelected([](frmSymbolEditor&) {});
    EXPECT_EQ(openings, 0);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].text, "The library [All Symbols] is in use by another user or is locked.");
}

TEST_F(LibrarySymbolEditing, ASymbolTheFileDoesNotHoldIsAnUnknownErrorAndOpensNothing)
{
    // The name is changed in the window's directory alone; the file keeps the old one, so the
    // search in the file finds nothing. Unlike the lock, this ends after one message without a
    // retry.
    symbolLibrary().directory[static_cast<size_t>(CurrentLibrarySymbol())].name = "NO SUCH SYMBOL";
    editSelected([](frmSymbolEditor&) {});
    EXPECT_EQ(openings, 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "An unknown error has occurred while accessing the library [" + symbolLibrary().fileName + "].");
}

TEST_F(LibrarySymbolEditing, ADoubleClickOnASymbolCellEditsIt)
{
    frmSymbolLibrary& window = frmSymbolLibrary::instance();
    SymbolLibraryState& library = symbolLibrary();
    const int32_t cell = library.GetLibraryDisplayIndexFromArrayIndex(CurrentLibrarySymbol());
    // Scrolling may move the cell, so its origin is read after it has been brought into view.
    window.EnsureCellVisible(cell);
    int32_t x = 0, y = 0;
    library.grid.cellOrigin(cell, x, y);
    const QPoint inside(x + library.grid.box / 2, y + library.grid.box / 2);
    // A double click ends with the button's release; the editor opens on its
    // second press and unloads once no button is down.
    const auto doubleClick = [&](Qt::KeyboardModifiers keys) {
        QTest::mouseClick(window.Picture1, Qt::LeftButton, keys, inside);
        QTest::mouseDClick(window.Picture1, Qt::LeftButton, keys, inside);
        QTest::mouseRelease(window.Picture1, Qt::LeftButton, keys, inside);
    };
    SetSymbolEditorHandler([&](frmSymbolEditor&) {
        ++openings;
        user::NotifyKeyUp(user::VK_LBUTTON); // released while the editor is up
    });
    doubleClick(Qt::ShiftModifier);
    EXPECT_EQ(openings, 0);
    doubleClick(Qt::NoModifier);
    EXPECT_EQ(openings, 1);
}

} // namespace
} // namespace relaywright
