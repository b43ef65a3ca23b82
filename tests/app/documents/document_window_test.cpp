// The documents in the started program, offscreen: typing in the notes makes
// closing ask to save; Ctrl+X there cuts text, not the diagram's block; a
// locked workbook ignores typing and Paste; pictures of each view and of the
// text popup (document_view_*.png, document_popup_200.png in the test
// temporary folder).

#include "app/documents/document_commands.h"
#include "app/documents/document_header_footer.h"
#include "app/documents/document_layout.h"
#include "app/documents/document_view_commands.h"
#include "app/documents/document_pane.h"
#include "app/documents/document_services.h"
#include "app/documents/document_toolbar.h"
#include "app/commands/commands_services.h"
#include "app/commands/menus.h"
#include "app/editing/highlighted_area.h"
#include "app/mainwindow/main_views.h"
#include "app/mainwindow/window_furniture.h"
#include "engine/rw16.h"
#include "tests/app/documents/document_fixture.h"
#include "tests/app/engine_call_codes.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_window_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QMenu>
#include <QPainter>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace relaywright {
namespace {

using event_pump::settle;

void savePicture(QWidget& widget, const std::string& name)
{
    EXPECT_TRUE(widget.grab().save(QString::fromStdString(::testing::TempDir() + name)));
}

// Runs `step` on the next context menu that opens.
void whenMenuOpens(std::function<void(QMenu&)> step)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, step = std::move(step)] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        settle(); // laid out and shown
        step(*menu);
    });
    timer->start();
}

class DocumentWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_ = program_.start();
        ASSERT_NE(main_, nullptr);
        program_test::ProgramInHome::showSingleWindow(*main_, 1000, 700);
        settle();
        ACCESSDIAGRAMMODIFIEDFLAG(0);
        QApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        ACCESSPERMISSIONFLAG(kSet, kWorkbookFlag, 0);
        highlightedArea() = {};
        QApplication::clipboard()->clear();
        if (main_) {
            chooseTab(kLadderDiagramView); // the shown view is program state
            ACCESSDIAGRAMMODIFIEDFLAG(0);
            program_.stop();
        }
    }

    void chooseTab(int index)
    {
        main_->commandBars().tabBar().setCurrentIndex(index);
        settle();
    }
    DocumentPane& pane(int32_t d) { return *documentPane(d); }
    bool focusOn(QWidget& widget)
    {
        return event_pump::waitUntil([&] { return QApplication::focusWidget() == &widget; }, event_pump::kGenerousMs);
    }

    program_test::ProgramInHome program_;
    frmmain* main_ = nullptr;
    document_test::ClearedDocuments cleared_;
    testing::MessageRecorder messages_;
};

TEST_F(DocumentWindow, TypingInTheNotesMakesClosingAskToSave)
{
    chooseTab(kNotesView);
    ASSERT_TRUE(focusOn(pane(kNotesDocumentIndex)));
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(kReadModified), 0) << "showing a document is no change";
    QTest::keyClicks(&pane(kNotesDocumentIndex), QStringLiteral("Check the overload first."));
    EXPECT_EQ(pane(kNotesDocumentIndex).toPlainText(), QStringLiteral("Check the overload first."));
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(kReadModified), 1);
    EXPECT_TRUE(main_->furniture().panel("ribDocumentToolbar")->findChild<QAction*>(QStringLiteral("documentButton6"))->isEnabled())
        << "Undo follows the typing";

    messages_.answer(msgbox::kResultCancel);
    main_->close();
    settle();
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "The current diagram has changed. Would you like to save the changes?");
    EXPECT_TRUE(main_->isVisible());
}

TEST_F(DocumentWindow, CtrlXInTheNotesCutsTextAndLeavesTheDiagramBlock)
{
    rw::HighlightedArea& block = highlightedArea();
    block.Present = 1;
    block.FirstRung = 2;
    block.FirstColumn = 2;
    block.Rows = 1;
    const rw::HighlightedArea before = block;
    chooseTab(kNotesView);
    DocumentPane& notes = pane(kNotesDocumentIndex);
    ASSERT_TRUE(focusOn(notes));
    QTest::keyClicks(&notes, QStringLiteral("Motor M1 runs"));
    QTextCursor cursor = notes.textCursor();
    cursor.setPosition(0);
    cursor.setPosition(6, QTextCursor::KeepAnchor);
    notes.setTextCursor(cursor);
    QTest::keyClick(&notes, Qt::Key_X, Qt::ControlModifier);
    settle();
    EXPECT_EQ(notes.toPlainText(), QStringLiteral("M1 runs"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Motor "));
    EXPECT_EQ(highlightedArea().Present, before.Present);
    EXPECT_EQ(highlightedArea().FirstRung, before.FirstRung);
    EXPECT_TRUE(messages_.shown.empty()) << "the diagram's cut did not run";
    // The menu's Cut runs on the document too.
    cursor.setPosition(0);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    notes.setTextCursor(cursor);
    EXPECT_TRUE(main_->commandBars().dispatch().Execute(CommandBar::MainMenu, 1127));
    EXPECT_EQ(notes.toPlainText(), QStringLiteral("runs"));
}

TEST_F(DocumentWindow, ALockedWorkbookIgnoresTypingAndPaste)
{
    ACCESSPERMISSIONFLAG(kSet, kWorkbookFlag, 1);
    UpdateInterfaceState(-1, 0);
    chooseTab(kWorkbookView);
    DocumentPane& workbook = pane(kWorkbookDocumentIndex);
    ASSERT_TRUE(focusOn(workbook));
    EXPECT_TRUE(workbook.readOnly());
    QTest::keyClicks(&workbook, QStringLiteral("typed"));
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    QTest::keyClick(&workbook, Qt::Key_V, Qt::ControlModifier);
    main_->commandBars().dispatch().Execute(CommandBar::MainMenu, 1129);
    DocumentToolbarClick(4, -1);
    settle();
    EXPECT_TRUE(workbook.toPlainText().isEmpty());
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(kReadModified), 0);
    EXPECT_FALSE(main_->furniture().panel("TXButtonBar1")->isEnabled());
    // Unlocked again, it takes typing.
    ACCESSPERMISSIONFLAG(kSet, kWorkbookFlag, 0);
    UpdateInterfaceState(-1, 0);
    QTest::keyClicks(&workbook, QStringLiteral("typed"));
    EXPECT_EQ(workbook.toPlainText(), QStringLiteral("typed"));
}

TEST_F(DocumentWindow, PicturesOfEachViewAndOfTheTextPopup)
{
    document_test::fillFixtureDocument(documentContent(kMainDocumentIndex));
    QTextCursor(&documentContent(kWorkbookDocumentIndex).text())
        .insertText(QStringLiteral("Workbook\nQuestion 1: which contact holds the starter in?"));
    QTextCursor(&documentContent(kNotesDocumentIndex).text()).insertText(QStringLiteral("Notes of the instructor"));
    const struct {
        int view;
        const char* name;
    } views[] = {{kMainDocumentView, "main"}, {kWorkbookView, "workbook"}, {kNotesView, "notes"}};
    DocumentToolbar& toolbar = *documentBarsHost().toolbar;
    for (const auto& v : views) {
        chooseTab(v.view);
        // Page layout (the fixture's main document) enables the display button only.
        for (int32_t button : {15, 16, 17, 18}) EXPECT_FALSE(toolbar.button(button)->isEnabled()) << v.name << button;
        EXPECT_EQ(toolbar.button(19)->isEnabled(), v.view == kMainDocumentView) << v.name;
        savePicture(*main_, std::string("document_view_") + v.name + ".png");
    }
    chooseTab(kMainDocumentView);
    DocumentPane& document = pane(kMainDocumentIndex);
    bool shown = false;
    whenMenuOpens([&](QMenu& menu) {
        shown = true;
        savePicture(menu, "document_popup_200.png");
        EXPECT_EQ(menu.actions().front()->text(), QStringLiteral("Cut"));
        menu.hide();
    });
    QTest::mousePress(document.viewport(), Qt::RightButton, Qt::NoModifier, QPoint(60, 60));
    QTest::mouseRelease(document.viewport(), Qt::RightButton, Qt::NoModifier, QPoint(60, 60));
    EXPECT_TRUE(shown);
}

TEST_F(DocumentWindow, PicturesOfPageLayoutWithHeadersAtFiftyAndAHundredPercent)
{
    document_test::fillDocumentWithHeaders(documentContent(kMainDocumentIndex), 3, true);
    chooseTab(kMainDocumentView);
    for (int32_t zoom : {50, 100}) {
        SetDocumentZoom(kMainDocumentIndex, zoom);
        settle();
        savePicture(*main_, "document_page_layout_" + std::to_string(zoom) + ".png");
    }
    ToggleHeaderFooterEditing(kMainDocumentIndex, true);
    settle();
    savePicture(*main_, "document_page_layout_header_edited.png");
    // The following pages' header is edited on page 2; two more lines push its body down.
    HeaderFooterButton(18);
    QTest::keyClicks(&pane(kMainDocumentIndex), QStringLiteral("Second line"));
    QTest::keyClick(&pane(kMainDocumentIndex), Qt::Key_Return);
    QTest::keyClicks(&pane(kMainDocumentIndex), QStringLiteral("Third line"));
    QTest::keyClick(&pane(kMainDocumentIndex), Qt::Key_Return);
    settle();
    EXPECT_EQ(pane(kMainDocumentIndex).caretPage(), 1);
    savePicture(*main_, "document_page_layout_second_page_header.png");
    EndHeaderFooterEditing(kMainDocumentIndex);
}

// With no selection a format change applies to what is typed next; the word
// at the caret keeps its format. Each change is made twice, as a user turns
// bold on and off again: "Alpha " keeps the first format, "Bravo" takes the
// first change and " Charlie" the second.
TEST_F(DocumentWindow, FormatChangesWithoutASelectionApplyToWhatIsTypedNext)
{
    chooseTab(kNotesView);
    DocumentPane& notes = pane(kNotesDocumentIndex);
    ASSERT_TRUE(focusOn(notes));
    QToolBar& bar = *documentBarsHost().formattingBar;
    const auto click = [&bar](const QString& text) {
        for (QAction* action : bar.actions())
            if (action->text() == text) QTest::mouseClick(bar.widgetForAction(action), Qt::LeftButton);
    };
    auto* fonts = bar.findChild<QFontComboBox*>(QStringLiteral("formattingBarFont"));
    auto* sizes = bar.findChild<QComboBox*>(QStringLiteral("formattingBarSize"));
    ASSERT_TRUE(fonts && sizes);
    QStringList otherFonts; // two families the text does not have yet
    for (int i = 0; i < fonts->count() && otherFonts.size() < 2; ++i)
        if (fonts->itemText(i) != fonts->currentText()) otherFonts << fonts->itemText(i);
    ASSERT_EQ(otherFonts.size(), 2);
    const QString fontA = otherFonts[0], fontB = otherFonts[1];
    const auto colour = [](QColor chosen) {
        QTimer::singleShot(0, [chosen] {
            if (auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
                dialog->setCurrentColor(chosen);
                dialog->accept();
            }
        });
        DocumentColourCommand(kNotesDocumentIndex, 0);
    };
    using Read = std::function<QString(const QTextCharFormat&)>;
    const struct {
        const char* name;
        std::function<void()> first, second;
        Read read;
        QString bravo, charlie;
    } cases[] = {
        {"bold", [&] { click("B"); }, [&] { click("B"); },
         [](const QTextCharFormat& f) { return QString::number(f.fontWeight()); }, QString::number(QFont::Bold),
         QString::number(QFont::Normal)},
        {"italic", [&] { click("I"); }, [&] { click("I"); },
         [](const QTextCharFormat& f) { return QString::number(f.fontItalic()); }, "1", "0"},
        {"underline", [&] { click("U"); }, [&] { click("U"); },
         [](const QTextCharFormat& f) { return QString::number(f.fontUnderline()); }, "1", "0"},
        {"font", [&] { fonts->setCurrentFont(QFont(fontA)); }, [&] { fonts->setCurrentFont(QFont(fontB)); },
         [](const QTextCharFormat& f) { return f.fontFamilies().toStringList().value(0); }, fontA, fontB},
        {"size", [&] { sizes->setCurrentText("20"); }, [&] { sizes->setCurrentText("14"); },
         [](const QTextCharFormat& f) { return QString::number(f.fontPointSize()); }, "20", "14"},
        {"colour", [&] { colour(QColor(200, 0, 0)); }, [&] { colour(QColor(0, 0, 200)); },
         [](const QTextCharFormat& f) { return f.foreground().color().name(); }, "#c80000", "#0000c8"},
    };
    for (const auto& c : cases) {
        notes.clear();
        notes.setCurrentCharFormat(QTextCharFormat());
        settle();
        QTest::keyClicks(&notes, QStringLiteral("Alpha "));
        const QString before = c.read(notes.currentCharFormat());
        c.first();
        QTest::keyClicks(&notes, QStringLiteral("Bravo"));
        c.second();
        QTest::keyClicks(&notes, QStringLiteral(" Charlie"));
        settle();
        ASSERT_EQ(notes.toPlainText(), QStringLiteral("Alpha Bravo Charlie")) << c.name;
        // The format of the character at `position`.
        const auto at = [&](int position) {
            QTextCursor cursor(notes.document());
            cursor.setPosition(position + 1);
            return c.read(cursor.charFormat());
        };
        for (int p = 0; p < 6; ++p) EXPECT_EQ(at(p), before) << c.name << " Alpha, " << p;
        for (int p = 6; p < 11; ++p) EXPECT_EQ(at(p), c.bravo) << c.name << " Bravo, " << p;
        for (int p = 11; p < 19; ++p) EXPECT_EQ(at(p), c.charlie) << c.name << " Charlie, " << p;
    }
    EXPECT_TRUE(messages_.shown.empty());
}

} // namespace
} // namespace relaywright
