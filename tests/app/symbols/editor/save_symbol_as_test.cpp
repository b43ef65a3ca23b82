// The Save Symbol As dialog: its list (keys, focus, the held button's
// scrolling) and its Ok checks.
#include "app/settings/settings.h"
#include "app/symbols/editor/save_symbol_as.h"
#include "tests/app/symbols/editor/symbol_editor_test_support.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace relaywright {
namespace {

using testing::LibrarySymbolEditing;

// Checks the list logic alone first, feeding SaveAsList keys and pointer steps and reading back
// selected and top, then the whole dialog over a symbol library. Keys are sent only after setUp
// and focusIn, and a dialog is used only after Setup, which fills its names. The dialog's outcome
// is read from result(), its PRV_ fields and the recorded messages. List rows count from 0 but
// directory entries from 1, so row n shows entry n + 1.
TEST(SaveAsList, AShortLibraryHasNoScrollBarAndEndSelectsTheLast)
{
    SaveAsList list;
    list.setUp(3, 9);
    EXPECT_EQ(list.rows, 3);
    EXPECT_FALSE(list.scrollBarEnabled());
    list.focusIn();
    EXPECT_EQ(list.selected, 0);
    list.key(Qt::Key_End);
    EXPECT_EQ(list.selected, 2);
    EXPECT_EQ(list.top, 0);
    list.key(Qt::Key_Down);
    EXPECT_EQ(list.selected, 2);
    list.key(Qt::Key_PageUp);
    EXPECT_EQ(list.selected, 0);
    list.focusOut();
    EXPECT_EQ(list.selected, -2);
    list.focusIn();
    EXPECT_EQ(list.selected, 0);
}

TEST(SaveAsList, ALongLibraryPagesAndScrollsByWholePages)
{
    SaveAsList list;
    list.setUp(40, 9);
    EXPECT_TRUE(list.scrollBarEnabled());
    // The largest top that still fills the list: 40 symbols less 9 visible rows.
    EXPECT_EQ(list.maximum(), 31);
    list.focusIn();
    list.key(Qt::Key_PageDown);
    EXPECT_EQ(list.selected, 9); // the tenth
    EXPECT_EQ(list.top, 9);
    list.key(Qt::Key_Up);
    EXPECT_EQ(list.selected, 8);
    EXPECT_EQ(list.top, 8); // one row
    list.key(Qt::Key_Down);
    list.key(Qt::Key_Down);
    EXPECT_EQ(list.selected, 10);
    EXPECT_EQ(list.top, 8);
    // Top decides this, as 8 - 9 = -1; the selection alone, 10 - 9 = 1, would still be a valid
    // row.
    list.key(Qt::Key_PageUp); // a page up would pass the top: the first symbol
    EXPECT_EQ(list.selected, 0);
    EXPECT_EQ(list.top, 0);
    list.key(Qt::Key_End);
    EXPECT_EQ(list.selected, 39);
    EXPECT_EQ(list.top, 31);
    list.key(Qt::Key_Home);
    EXPECT_EQ(list.selected, 0);
    EXPECT_EQ(list.top, 0);
    // Page Down near the end goes to the last symbol.
    list.top = 27;
    list.selected = 27;
    // Top would become 36, past the maximum of 31, so the selection goes to 39 and not to 27 + 9 =
    // 36.
    list.key(Qt::Key_PageDown);
    EXPECT_EQ(list.selected, 39);
    EXPECT_EQ(list.top, 31);

    // A selection scrolled out of sight comes back at the top going up.
    list.top = 20;
    list.selected = 5;
    list.key(Qt::Key_Up);
    EXPECT_EQ(list.selected, 4);
    EXPECT_EQ(list.top, 4);
}

TEST(SaveAsList, AHeldButtonOutsideTheListScrollsOneRowAtATime)
{
    SaveAsList list;
    list.setUp(40, 9);
    list.scrollByPointer(-1);
    EXPECT_EQ(list.top, 0);
    list.scrollByPointer(1);
    EXPECT_EQ(list.top, 1);
    EXPECT_EQ(list.selected, 9);
    // A position beyond the ninth visible row is held to that row, so the selection stays in view.
    list.pointAt(20);
    EXPECT_EQ(list.selected, 1 + 8);

    struct Case {
        int32_t y;
        int32_t direction;
        bool atOnce;
    };
    // With a height of 100 the lower zone starts at 98, not 100, and the step becomes immediate
    // five units further out, at 103. Above the list, -1 waits and -6 does not.
    const Case cases[] = {{-1, -1, false}, {-6, -1, true}, {50, 0, false}, {97, 0, false},
                          {98, 1, false},  {102, 1, false}, {103, 1, true}};
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so a case passes only if the function
        // writes atOnce, even when the direction is 0.
        bool atOnce = !c.atOnce;
        EXPECT_EQ(pointerScrollDirection(c.y, 100, atOnce), c.direction) << c.y;
        EXPECT_EQ(atOnce, c.atOnce) << c.y;
    }
}

TEST_F(LibrarySymbolEditing, OkRefusesABlankNameAndAsksBeforeOverwriting)
{
    symbolEditorShared().EditSymbolName = "  OLD NAME ";
    frmSymbolSaveAs dialog;
    ASSERT_EQ(dialog.Setup(), 0);
    EXPECT_EQ(dialog.txtSymbolName->text(), QStringLiteral("OLD NAME"));
    EXPECT_EQ(static_cast<int32_t>(dialog.names.size()), symbolLibrary().symbolCount);
    EXPECT_EQ(dialog.VScroll1->isHidden(), dialog.names.size() <= 9u);

    dialog.txtSymbolName->setText(QStringLiteral("   "));
    dialog.Command1[0]->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Please enter a symbol name.");
    // Rejected is also the result of a QDialog that has not been closed, so a refused Ok leaves it
    // unchanged.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.PRV_SymbolName.empty());

    // Stepping through the list copies the name into the box.
    dialog.Picture1->setFocus();
    dialog.list.focusIn();
    dialog.list.key(Qt::Key_Down);
    dialog.listChanged();
    // focusIn selects row 0 and Down row 1, which is directory entry 2.
    const std::string second = rw::le::trim(symbolLibrary().directory[2].name);
    EXPECT_EQ(dialog.txtSymbolName->text().toStdString(), second);

    messages.answer(msgbox::kResultNo);
    dialog.Command1[0]->click();
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].text, "This symbol already exists. Do you wish to overwrite?");
    EXPECT_TRUE(dialog.PRV_SymbolName.empty());

    messages.answer(msgbox::kResultYes); // not in the diagram: no second question
    // Blanks around the name must neither hide the match with the existing symbol nor reach
    // PRV_SymbolName.
    dialog.txtSymbolName->setText(QString::fromStdString("  " + second + "  "));
    dialog.Command1[0]->click();
    EXPECT_EQ(messages.shown.size(), 3u);
    EXPECT_EQ(dialog.PRV_SymbolName, second);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(LibrarySymbolEditing, AButtonHeldBelowTheListScrollsItUntilReleased)
{
    frmSymbolSaveAs dialog;
    ASSERT_EQ(dialog.Setup(), 0);
    // Top has to reach 3 below and can go no further than count - 9, so at least 12 symbols are
    // needed.
    ASSERT_GT(dialog.list.count, 12);
    dialog.show();
    event_pump::settle();
    QWidget& list = *dialog.Picture1;
    QTest::mousePress(&list, Qt::LeftButton, {}, QPoint(10, 2));
    EXPECT_EQ(dialog.list.selected, 0);
    EXPECT_EQ(dialog.txtSymbolName->text().toStdString(), rw::le::trim(symbolLibrary().directory[1].name));
    QTest::mouseMove(&list, QPoint(10, list.height() + 10)); // well below: at once, then repeated
    EXPECT_EQ(dialog.list.top, 1);
    EXPECT_EQ(dialog.list.selected, 9);
    // No further mouse events are sent: the held button alone has to keep the list scrolling.
    EXPECT_TRUE(event_pump::waitUntil([&] { return dialog.list.top >= 3; }, event_pump::kGenerousMs));
    EXPECT_EQ(dialog.VScroll1->value(), dialog.list.top);
    QTest::mouseRelease(&list, Qt::LeftButton, {}, QPoint(10, list.height() + 10));
    const int32_t top = dialog.list.top;
    event_pump::settle();
    // One more row is tolerated after the release, but the scrolling must not go on.
    EXPECT_LE(dialog.list.top, top + 1);
    EXPECT_EQ(dialog.txtSymbolName->text().toStdString(),
              rw::le::trim(symbolLibrary().directory[static_cast<size_t>(dialog.list.selected + 1)].name));
}

TEST_F(LibrarySymbolEditing, EscapeCancelsLikeTheCancelButton)
{
    frmSymbolSaveAs dialog;
    ASSERT_EQ(dialog.Setup(), 0);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.PRV_SaveCanceled, -1);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(LibrarySymbolEditing, ALibraryThatCannotBeReadEndsSaveAsWithItsMessage)
{
    // The folder has to change before Setup, which then returns -1 instead of 0.
    programSettings().fileLocations[kSymbolLibraryFiles].folder += "/missing";
    frmSymbolSaveAs dialog;
    EXPECT_EQ(dialog.Setup(), -1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Error reading the library [All Symbols].");
}

} // namespace
} // namespace relaywright
