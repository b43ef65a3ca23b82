// The hover over the started program's diagram window with the real engine:
// texts, status panels, links, the troubleshooting border, the action-link
// and script borders and the script's prompt buttons. Pictures of what a
// person would look at go to the test's temporary folder.

#include "app/circuit/diagram_overlays.h"
#include "app/controls/animated_border.h"
#include "app/documents/document_events.h"
#include "app/mainwindow/hover.h"
#include "app/mainwindow/window_furniture.h"
#include "app/symbols/symbol_library_services.h"
#include "tests/app/editing/program_press_support.h"
#include "tests/engine/simulation/start_stop_circuit.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolTip>

#include <cstring>

namespace relaywright::press_test {
namespace {

using startstop::Cell;

constexpr int32_t kH = 1;
// These numbers are slots in the engine's symbol array, which is sized by kRungNumberSymbol, so
// that one has to stay the highest.
constexpr int32_t kContactSymbol = 8, kCoilSymbol = 9, kRungNumberSymbol = 10;
constexpr int32_t kRungNumberClassType = 12, kRungNumberClass = 25;
// Placed in a cell instead of a symbol's slot number.
constexpr int32_t kWire = -1;

// Coil A (described "MOTOR", "", "STARTER" on three lines) with three
// contacts, coil B without a description with one, a rung-number symbol and
// a wire; the rest is empty.
const Cell kCoilA{1, kH, 5}, kCoilB{4, kH, 5};
const Cell kContactsOfA[] = {{1, kH, 2}, {2, kH, 2}, {3, kH, 2}};
const Cell kContactOfB{4, kH, 2};
const Cell kRungNumber{5, kH, 1};
const Cell kWireCell{5, kH, 3};
const Cell kEmpty{3, kH, 4};

// The name field has a fixed width and is padded with blanks, without a closing zero, so the name
// must fit into it.
void defineSymbol(int32_t n, const char* name, int32_t classType, int32_t symbolClass)
{
    rw::LADSYMBOL symbol{};
    std::memset(symbol.SymbolName, ' ', sizeof symbol.SymbolName);
    std::memcpy(symbol.SymbolName, name, std::strlen(name));
    symbol.ClassType = classType;
    symbol.Class = symbolClass;
    SETLADSYMBOLSTRUCTURE(n, symbol);
}

// Sizes come first: the arrays must exist before symbols, descriptions and cells are written into
// them. Cells are placed before startstop::assign ties contacts to their coil, and the rung usage
// is set last, when the diagram is complete.
void buildHoverDiagram()
{
    constexpr int32_t kRungs = 7, kColumns = 7;
    SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{kRungs, kColumns});
    SIZERUNGUSAGEARRAY();
    SIZELADINDEXARRAY(kRungs, kColumns);
    SIZELADXOVERARRAY(kRungs, kColumns);
    SIZEXFMRARRAY(0);
    SIZEPOWERPOINTARRAY(0);
    SIZELADSYMBOLARRAY(kRungNumberSymbol, 0);
    defineSymbol(1, "POWER POINT", 0, 0);
    defineSymbol(kContactSymbol, "N.O. CONTACT", 10, 24);
    defineSymbol(kCoilSymbol, "CR", 7, 7);
    defineSymbol(kRungNumberSymbol, "RUNG NUMBER", kRungNumberClassType, kRungNumberClass);
    SIZELADASSIGNMENTARRAY(0, 0);
    SIZELADASSIGNMENTPTRSARRAY(0, 0);
    SIZEDESCRIPTIONTEXTARRAY(1);
    // The empty middle line is there on purpose: the tips must join this text to "MOTOR STARTER"
    // with a single blank.
    SETDESCRIPTIONTEXT(1, "MOTOR\r\n\r\nSTARTER");
    for (const Cell& c : kContactsOfA) startstop::place(c, kContactSymbol);
    startstop::place(kContactOfB, kContactSymbol);
    startstop::place(kCoilA, kCoilSymbol);
    startstop::place(kCoilB, kCoilSymbol);
    startstop::place(kRungNumber, kRungNumberSymbol);
    startstop::place(kWireCell, kWire);
    // Only coil A gets the description; coil B stays without one, so its contact has to show the
    // placeholder text.
    SETLADINDEXDESCRIPTIONPTR(kCoilA.rung, kCoilA.plane, kCoilA.column, 1);
    startstop::assign(kCoilA, {{kContactsOfA[0], 0}, {kContactsOfA[1], 0}, {kContactsOfA[2], 0}});
    startstop::assign(kCoilB, {{kContactOfB, 0}});
    SETRUNGUSAGEARRAY(0, 0);
}

// `shot` of the main window with the surface's tool tip drawn where it shows
// when the pointer rests at `local`.
QImage withToolTip(frmmain& main, DiagramSurfaceWidget& surface, const QPoint& local, QImage shot)
{
    // A tool tip is a top-level window of its own and so is missing from a grab of the main
    // window. It is shown by hand, found by its Qt class name and painted into the picture at its
    // place relative to the main window.
    QToolTip::showText(surface.mapToGlobal(local), surface.toolTip(), &surface);
    settle();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible()) {
            QPainter p(&shot);
            p.drawImage(main.mapFromGlobal(w->pos()), w->grab().toImage());
        }
    QToolTip::hideText();
    return shot;
}

class Hover : public ProgramWindowPresses {
protected:
    void SetUp() override
    {
        ProgramWindowPresses::SetUp();
        if (HasFatalFailure()) return;
        buildHoverDiagram();
        main_->SetAllScrollBarValues();
        RedrawDiagramWindows();
        settle();
        // Building and showing the diagram may have left a hot area behind, and a hover over the
        // same one would write no texts.
        forget();
    }
    void TearDown() override
    {
        // Services come first, since tests replace them with lambdas that refer to their own
        // locals. The permission, highlights, borders, prompt buttons and hot area live outside
        // the fixture as well, and would otherwise carry over into the next test.
        resetHoverServices();
        ACCESSPERMISSIONFLAG(1, 10, 0);
        for (int32_t n = 0; n <= 2; ++n) {
            SETGLBHIGHLIGHTGROUPPTR(n, 0);
            SETGLBHIGHLIGHTGROUPTYPES(n, 0);
        }
        HideHoverBorder(-1);
        UnloadActionLinkBorders();
        HideScriptAnimatedBorder();
        HideScriptPromptButtons();
        scriptPromptButtonClicked() = nullptr;
        promptAlignment() = PromptAlignment{};
        SetLastHotArea(-1, 0, 0, 0, 0);
        ProgramWindowPresses::TearDown();
    }

    // As if the pointer had come from nowhere.
    void forget()
    {
        // Window -1 stands for no hot area, so the next hover counts as a new one even over the
        // same cell.
        SetLastHotArea(-1, 0, 0, 0, 0);
        ClearHoverStatus();
    }
    // Moves the pointer to the point of `kind` of the cell and lets the hover run.
    int32_t hoverOver(const Cell& c, int32_t kind = 1, int32_t emptyCellFlag = 1)
    {
        pointOfKind(c.rung, c.plane, c.column, kind); // leaves the pointer there
        // The same zero point is passed whatever the cell, so the result depends on where
        // pointOfKind has just left the pointer. The flag decides whether an empty cell is
        // reported.
        return UpdateHoverAtPoint(0, gdi::POINT{}, emptyCellFlag);
    }
    int32_t hoverAtEmptyPlace()
    {
        emptyPlaceNear(boxCentre(kEmpty.rung, kEmpty.plane, kEmpty.column) + QPoint(0, 20));
        return UpdateHoverAtPoint(0, gdi::POINT{}, 1);
    }
    std::string tip() { return surface().toolTip().toStdString(); }
    std::string panel(int n)
    {
        auto* label = qobject_cast<QLabel*>(main_->furniture().panel(QStringLiteral("pnlstatus%1").arg(n).toLatin1()));
        return label ? label->text().toStdString() : "<none>";
    }
    QImage picture() { return surface().pixels().copy(); }
    // The window as shown once every border has drawn a step.
    QImage windowPicture()
    {
        // The timer's handler is called directly, so the picture does not depend on whether a tick
        // happened to come in time. Hidden borders are left alone.
        for (QWidget* widget : main_->findChildren<QWidget*>())
            if (auto* border = dynamic_cast<ucAnimatedBorder*>(widget); border && border->isVisible())
                border->timerAnimate_Timer();
        settle();
        return main_->grab().toImage();
    }
    void savePicture(const QImage& image, const std::string& name)
    {
        ASSERT_TRUE(image.save(QString::fromStdString(::testing::TempDir() + name)));
    }
    QImage windowWithTip(const QPoint& local) { return withToolTip(*main_, surface(), local, windowPicture()); }
};

TEST_F(Hover, AnEmptyCellsBoxShowsItsTextsOnlyWithTheFlag)
{
    EXPECT_EQ(hoverOver(kEmpty), 14);
    EXPECT_EQ(panel(8), "Empty Cell");
    // Panel 6 shows the rung and panel 7 the column: kEmpty is rung 3, column 4.
    EXPECT_EQ(panel(6), "3");
    EXPECT_EQ(panel(7), "4");
    EXPECT_EQ(tip(), "Empty Cell\n(Left click to add the current symbol or right click to display the library)");
    EXPECT_EQ(LastHotArea().Window, 0);
    EXPECT_EQ(LastHotArea().Rung, 3);

    forget();
    EXPECT_EQ(panel(8), "");
    // The same box with the flag at 0 counts as nothing: the result is -1 and both panel and tip
    // stay empty.
    EXPECT_EQ(hoverOver(kEmpty, 1, 0), -1);
    EXPECT_EQ(panel(8), "");
    EXPECT_EQ(tip(), "");

    // Leaving the cells forgets the hot area and clears the texts.
    hoverOver(kEmpty);
    // The hover before this one fills the texts again; without it there would be nothing for the
    // move away to clear.
    EXPECT_EQ(hoverAtEmptyPlace(), -1);
    EXPECT_EQ(LastHotArea().Window, -1);
    EXPECT_EQ(panel(8), "");
    EXPECT_EQ(panel(6), "");
    EXPECT_EQ(tip(), "");
}

TEST_F(Hover, ThePollKeepsTheTextsOfWhatThePointerRestsOn)
{
    const QPoint coil = pointOfKind(kCoilA.rung, kCoilA.plane, kCoilA.column, 1);
    // pointOfKind is used only to find the point. Forgetting what it caused and then sending a
    // bare move leaves the texts to the program's own poll, as this test does not call
    // UpdateHoverAtPoint.
    forget();
    send(surface(), QEvent::MouseMove, coil, Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(event_pump::waitUntil([&] { return panel(8) == "Relay Coil" || !tip().empty(); },
                                      event_pump::kGenerousMs));
    EXPECT_NE(tip().find("3 contacts assigned to it."), std::string::npos) << tip();
    EXPECT_EQ(surface().cursor().shape(), Qt::ArrowCursor);
}

TEST_F(Hover, ACoilNamesItsContactsAndDrawsTheirLinksUntilThePointerLeaves)
{
    // The links are drawn into the window's own pixels, so this copy serves twice: it must differ
    // while the coil is hovered and match again once the pointer has left.
    const QImage before = picture();
    EXPECT_EQ(hoverOver(kCoilA), 11);
    EXPECT_NE(tip().find("\n\"CR\"\n"), std::string::npos) << tip();
    EXPECT_NE(tip().find("3 contacts assigned to it."), std::string::npos) << tip();
    // rfind with start 0 can match only at the beginning, so this asks whether the tip starts with
    // a bracket.
    EXPECT_EQ(tip().rfind("(", 0), 0u) << "the class line comes first: " << tip();
    // The sign tells which end is hovered: above 0 for a coil with its contacts, below 0 for a
    // contact, and 0 when no links are shown.
    EXPECT_GT(GETGLBHIGHLIGHTGROUPPTR(1), 0);
    settle();
    EXPECT_NE(picture(), before) << "the links are drawn";
    savePicture(windowWithTip(boxCentre(kCoilA.rung, kCoilA.plane, kCoilA.column)), "hover_coil_links_tip.png");

    EXPECT_EQ(hoverAtEmptyPlace(), -1);
    EXPECT_EQ(tip(), "");
    EXPECT_EQ(GETGLBHIGHLIGHTGROUPPTR(1), 0);
    settle();
    EXPECT_EQ(picture(), before) << "the links are gone";
}

// The picture with the shipped library's symbols: a relay coil and its
// three contacts on the program's new diagram.
TEST_F(ProgramWindowPresses, ATipWithItsSentenceAndLinksOverLibrarySymbols)
{
    // The symbols are picked from the library by name here, not defined by hand, on the plain
    // fixture without the small diagram of the Hover tests.
    pick("CR COIL");
    placePickedSymbol(2, kH, 6);
    pick("NO CONTACT");
    for (const int32_t rung : {2, 3, 4}) placePickedSymbol(rung, kH, 2);
    startstop::assign({2, kH, 6}, {{{2, kH, 2}, 0}, {{3, kH, 2}, 0}, {{4, kH, 2}, 0}});
    SETRUNGUSAGEARRAY(0, 0);
    RedrawDiagramWindows();
    // Placing symbols moves the pointer about, so the hot area is forgotten to make the hover
    // below a fresh one.
    SetLastHotArea(-1, 0, 0, 0, 0);
    const QPoint coil = pointOfKind(2, kH, 6, 1);
    EXPECT_EQ(UpdateHoverAtPoint(0, gdi::POINT{}, 1), 11);
    EXPECT_NE(surface().toolTip().toStdString().find("3 contacts assigned to it."), std::string::npos);
    settle();
    const QImage shot = withToolTip(*main_, surface(), coil, main_->grab().toImage());
    EXPECT_TRUE(shot.save(QString::fromStdString(::testing::TempDir() + "hover_library_symbols_tip.png")));
    // This fixture does not run Hover's TearDown, so the highlights and the hot area are put back
    // here.
    for (int32_t n = 1; n <= 2; ++n) SETGLBHIGHLIGHTGROUPPTR(n, 0);
    SetLastHotArea(-1, 0, 0, 0, 0);
}

TEST_F(Hover, ContactsNameTheirParentAndRungNumbersTheirValue)
{
    hoverOver(kContactOfB);
    // Contact B belongs to coil B, which has no description, so the placeholder stands in its
    // place.
    EXPECT_NE(tip().find("This contact is assigned to <NO DESCRIPTION>."), std::string::npos) << tip();
    EXPECT_LT(GETGLBHIGHLIGHTGROUPPTR(1), 0) << "a child's links";
    hoverOver(kContactsOfA[1]);
    EXPECT_NE(tip().find("This contact is assigned to MOTOR STARTER."), std::string::npos) << tip();
    hoverOver(kRungNumber);
    // The number is the symbol's own rung: kRungNumber lies on rung 5.
    EXPECT_NE(tip().find("\nRung Value = 5"), std::string::npos) << tip();
    EXPECT_EQ(GetDescriptionSingleLine(1, "none"), "MOTOR STARTER");
    // Pointer 0 means no description, and the caller's fallback comes back unchanged.
    EXPECT_EQ(GetDescriptionSingleLine(0, "none"), "none");
    hoverOver(kWireCell);
    EXPECT_EQ(tip(), "Line\n(Right click to delete)");
    EXPECT_EQ(panel(8), "Line");
}

TEST_F(Hover, OverTheSameHotAreaNothingIsReadWrittenOrRedrawn)
{
    int reads = 0, texts = 0, redraws = 0;
    HoverServices& s = hoverServices();
    // Each wrapper keeps the service it replaces in its capture, counts the call and passes it on,
    // so the hover behaves as usual while it is counted. Tool tip and status share one counter.
    s.readCell = [&, read = s.readCell](int32_t r, int32_t p, int32_t c, rw::LADINDEX& cell) {
        ++reads;
        read(r, p, c, cell);
    };
    s.setToolTip = [&, set = s.setToolTip](int32_t window, const std::string& t) {
        ++texts;
        set(window, t);
    };
    s.showStatus = [&, show = s.showStatus](const std::string& t, int32_t r, int32_t c) {
        ++texts;
        show(t, r, c);
    };
    s.redrawDiagramWindows = [&, redraw = s.redrawDiagramWindows] {
        ++redraws;
        redraw();
    };
    EXPECT_EQ(hoverOver(kCoilA), 11);
    // The first hover has to raise all three counters; otherwise the zeros below would also hold
    // with wrappers that are never called.
    EXPECT_GT(reads, 0);
    EXPECT_GT(texts, 0);
    EXPECT_GT(redraws, 0);
    const std::string shown = tip();
    reads = texts = redraws = 0;
    // The pointer has not moved since hoverOver. The result must still be 11 each time, although
    // the cell is not read again.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(UpdateHoverAtPoint(0, gdi::POINT{}, 1), 11);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(texts, 0);
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(tip(), shown);
}

TEST_F(Hover, TroubleshootingAccessRunsABorderAroundTheWholeWire)
{
    // With this permission on, the wire gives no texts and returns -1; the border takes their
    // place.
    ACCESSPERMISSIONFLAG(1, 10, 1);
    bool menuOpen = false;
    // The service is replaced so that the test can open and close the menu through a variable.
    hoverServices().troubleshootingMenuOpen = [&] { return menuOpen; };
    EXPECT_EQ(hoverOver(kWireCell), -1);
    EXPECT_EQ(tip(), "");
    EXPECT_EQ(panel(8), "");
    ASSERT_TRUE(HoverBorderShown(0));
    auto* border = main_->findChild<QWidget*>(QStringLiteral("ucAnimatedBorder0"));
    ASSERT_NE(border, nullptr);
    // Box and both stubs along the rung, the wire's line well inside across it.
    rw::SymbolSize size{};
    GETDLLSYMBOLSIZESTRUCTURE(size, 0);
    int32_t box[4] = {};
    GETSYMBOLBOXXY(GETSCREENZOOMVALUE(0), kWireCell.rung, kWireCell.plane, kWireCell.column, box, 0, 0);
    // box holds left, top, right and bottom. The border must reach past left and right by the
    // length of a line stub, and keep at least 6 px between its edges and the wire, which runs at
    // half height.
    EXPECT_LE(border->geometry().left(), box[0] - size.HorizontalLineLength);
    EXPECT_GE(border->geometry().right(), box[2] + size.HorizontalLineLength);
    const int line = (box[1] + box[3]) / 2;
    EXPECT_LE(border->geometry().top() + 6, line);
    EXPECT_GE(border->geometry().bottom() - 6, line);
    savePicture(windowPicture(), "hover_troubleshooting_border.png");

    // With the troubleshooting menu open the border stays where it was.
    menuOpen = true;
    EXPECT_EQ(hoverAtEmptyPlace(), -1);
    EXPECT_TRUE(HoverBorderShown(0));
    menuOpen = false;
    EXPECT_EQ(hoverAtEmptyPlace(), -1);
    EXPECT_FALSE(HoverBorderShown(0));

    // A symbol gets a border 6 px around its box; a press passes through it.
    hoverOver(kCoilA);
    EXPECT_TRUE(HoverBorderShown(0));
    // widgetAt skips widgets that let the mouse through, so finding the surface at the border's
    // centre shows that the border does not catch presses.
    EXPECT_EQ(QApplication::widgetAt(border->mapToGlobal(border->rect().center())), &surface())
        << "the pointer and its presses reach the window under the border";
}

TEST_F(Hover, ActionLinkBordersMarkTheNamedSymbolsOfTheirClassOnly)
{
    // Coil A and its first contact by their class types; a coil's class type
    // named for a contact is passed over, and so is a cell outside the diagram.
    ShowActionLinkBorders("[SIMULATIONACTION_LINK],,,,,7,1,5,1,1,10,1,2,1,1,7,2,2,1,1,7,99,99,1,1");
    // After the commas come groups of five that start with class type, rung and column. 7,1,5 is
    // coil A and 10,1,2 its first contact, which makes two. 7,2,2 names a coil's type for a
    // contact's cell, and 99,99 lies outside the 7 by 7 diagram.
    EXPECT_EQ(ActionLinkBorderCount(), 2);
    savePicture(windowPicture(), "action_link_borders.png");
    ShowActionLinkBorders("[SIMULATIONACTION_LINK],,,,,10,4,2,1,1");
    EXPECT_EQ(ActionLinkBorderCount(), 1) << "the previous link's borders went first";
    // A text that is not a link still removes the borders of the one before, so the count goes
    // from 1 to 0.
    ShowActionLinkBorders("no link");
    EXPECT_EQ(ActionLinkBorderCount(), 0);
    ShowActionLinkBorders("[SIMULATIONACTION_LINK],,,,,10,4,2,1,1");
    DocumentFocusOut(0);
    EXPECT_EQ(ActionLinkBorderCount(), 0) << "a document losing the focus unloads them";

    ShowScriptAnimatedBorder(kCoilB.rung, kCoilB.plane, kCoilB.column, 0x00FF00, 0xFFFFFF);
    // The script's border is shown and hidden on its own, apart from the action-link borders,
    // which are already gone.
    EXPECT_TRUE(ScriptBorderShown());
    HideScriptAnimatedBorder();
    EXPECT_FALSE(ScriptBorderShown());
}

TEST_F(Hover, PromptButtonsKeepTheirCornerWhenTheWindowResizes)
{
    for (int32_t i = 0; i < kScriptPromptButtons; ++i) EXPECT_FALSE(ScriptPromptButtonShown(i));
    int32_t clicked = -1;
    scriptPromptButtonClicked() = [&](int32_t index) { clicked = index; };
    ShowScriptPromptButton(1, "Continue");
    // 3, 3 asks for the bottom right corner, which the lambda below works out as 20 px from both
    // edges.
    PositionScriptPromptButtons(3, 3);
    auto* button = main_->findChild<QPushButton*>(QStringLiteral("ribSimulationScriptPromptButton1"));
    ASSERT_NE(button, nullptr);
    // A lambda and not a stored point, so that each check uses the sizes of that moment, after the
    // resize too. Button 0 gives the width although it is hidden, because the three buttons share
    // one.
    const auto expected = [&] {
        return QPoint(surface().width() - main_->findChild<QPushButton*>(
                                              QStringLiteral("ribSimulationScriptPromptButton0"))->width() - 20,
                      surface().height() - button->height() - 20);
    };
    EXPECT_EQ(ScriptPromptButtonsPosition(), expected());
    EXPECT_EQ(button->pos(), expected());
    main_->resize(820, 600);
    settle();
    // The diagram windows are fitted to the new main window size before the corner is checked
    // again.
    main_->ResizeDiagramWindows(true, false);
    RedrawDiagramWindows();
    EXPECT_EQ(button->pos(), expected()) << "(-1, -1) keeps the bottom right corner";
    EXPECT_TRUE(ScriptPromptButtonShown(1));
    // A longer caption widens all three; they stay stacked in the corner.
    ShowScriptPromptButton(2, "Press START and watch the motor run up to speed");
    auto* wide = main_->findChild<QPushButton*>(QStringLiteral("ribSimulationScriptPromptButton2"));
    ASSERT_NE(wide, nullptr);
    EXPECT_GT(wide->width(), 160);
    EXPECT_EQ(button->geometry(), wide->geometry());
    // QRect's right() is the last column inside the rectangle: a button starting at width - w - 20
    // ends at width - 21.
    EXPECT_EQ(wide->geometry().right(), surface().width() - 21);
    savePicture(windowPicture(), "script_prompt_button.png");
    // click() acts on the button itself, so it works although button 2 has the same rectangle, and
    // the handler must receive index 1.
    button->click();
    EXPECT_EQ(clicked, 1);
    HideScriptPromptButtons();
    EXPECT_FALSE(ScriptPromptButtonShown(1));
}

} // namespace
} // namespace relaywright::press_test
