// The main window as ApplyProgramColors colours it: the panes it has take
// their colours, the parts it does not draw and the controls it lacks are
// skipped, and the started program shows the colours.

#include "app/colours/colour_schemes.h"
#include "app/colours/interface_colours.h"
#include "app/dialogs/form_helpers.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/program_colours.h"
#include "tests/app/program_window_support.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QTextBrowser>

#include <algorithm>
#include <set>
#include <string>

using namespace relaywright;

namespace {

// Throws when no child has that object name, so a renamed or missing control ends the test with
// its name in the message instead of a null dereference.
QWidget& named(QWidget& window, const char* name)
{
    QWidget* found = window.findChild<QWidget*>(QString::fromLatin1(name));
    if (!found) throw std::runtime_error(std::string("no control ") + name);
    return *found;
}

// Reads the palette under the role the widget itself uses for its background, so this is the
// colour assigned to it, not a pixel it painted.
int32_t shownBackground(const QWidget& widget) { return rgbOf(widget.palette().color(widget.backgroundRole())); }

// A table whose entries tell apart: entry n is the colour (n, 2n, 100).
InterfaceColourTable distinctColours()
{
    // Entry 23, for example, is (23, 46, 100). Blue is 100 throughout, so the scheme's background
    // and the fixed white and grey expected below cannot come from this table, and a wrong index
    // shows as a wrong colour.
    InterfaceColourTable c{};
    for (int32_t n = 0; n < kInterfaceColourCount; ++n) c[static_cast<size_t>(n)] = rgbColour(n, 2 * n, 100);
    return c;
}

} // namespace

TEST(MainWindowColours, ThePanesTakeTheirColoursAndWhatIsMissingIsSkipped)
{
    frmmain window;
    const InterfaceColourTable c = distinctColours();
    ColorScheme scheme;
    scheme.Background = rgbColour(250, 240, 230);
    MainWindowColours surface(window);

    const std::vector<ColourTarget> skipped = ApplyProgramColors(surface, c, scheme);

    EXPECT_EQ(rgbOf(window.formBackground()), scheme.Background);
    for (const char* panel : {"pnlToolBar19", "pnlstatus1", "cttbWindow0", "ssLabelToolbar", "picSimulationLog"}) {
        EXPECT_EQ(shownBackground(named(window, panel)), c[0]) << panel;
        // Qt leaves a child widget's background unpainted unless it fills itself, so the palette
        // colour alone would not be seen.
        EXPECT_TRUE(named(window, panel).autoFillBackground()) << panel;
    }
    EXPECT_EQ(shownBackground(named(window, "pnlToolBarWindow1")), c[1]);
    EXPECT_EQ(shownBackground(named(window, "picProperties0")), rgbColour(255, 255, 255));
    EXPECT_EQ(shownBackground(named(window, "picProperties13")), rgbColour(240, 240, 240));
    // The active help pane takes its text's background, the spacing boxes the toolbar's.
    const auto& help = static_cast<QTextBrowser&>(named(window, "txActiveHelp"));
    // A text browser is a scroll area that draws its text on the viewport, so the background is
    // compared there and not on the outer frame.
    EXPECT_EQ(shownBackground(named(window, "picActiveHelp")), shownBackground(*help.viewport()));
    EXPECT_EQ(shownBackground(named(window, "picToolbarSpacingTextContainer0")),
              shownBackground(named(window, "cttoolbarSpacing")));
    const QPalette list = named(window, "ctlistSimulationScript").palette();
    EXPECT_EQ(rgbOf(list.color(QPalette::Text)), GetSystemColor(c[3]));
    EXPECT_EQ(rgbOf(list.color(QPalette::Highlight)), c[23]);

    // One control can have several parts among the skipped targets. Reduced to names, the set
    // shows for a present control that none of its parts was skipped, and for an absent one that
    // at least one was.
    std::set<std::string> skippedControls;
    for (const ColourTarget& target : skipped) skippedControls.insert(target.control);
    for (const char* absent : {"commandbarWindow", "uctoolbarAMPropParent", "SecondWindowTabToolBar"})
        EXPECT_TRUE(skippedControls.count(absent)) << absent;
    for (const char* present : {"frmmain", "pnlstatus", "WindowDivider", "picActiveHelp"})
        EXPECT_FALSE(skippedControls.count(present)) << present;
    // Matches control and part together, because the status bar has one part that is skipped and
    // another that is coloured.
    const auto skippedPart = [&](const char* control, const char* part) {
        return std::any_of(skipped.begin(), skipped.end(),
                           [&](const ColourTarget& t) { return t.control == control && t.part == part; });
    };
    EXPECT_TRUE(skippedPart("TXStatusBar1", "style")) << "a style value is not ours to draw";
    EXPECT_FALSE(skippedPart("TXStatusBar1", "colour part 1"));
}

namespace {

class StartedProgramColours : public ::testing::Test {
protected:
    // Runs even when an assertion ends the test body early, so the program is stopped in that case
    // too.
    void TearDown() override { program_.stop(); }
    program_test::ProgramInHome program_;
};

} // namespace

TEST_F(StartedProgramColours, TheMainWindowShowsTheInterfaceColours)
{
    frmmain* main = program_.start();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(rgbOf(main->formBackground()), currentDisplayScheme().Background);
    EXPECT_EQ(shownBackground(named(*main, "pnlToolBar19")), GetSystemColor(InterfaceColors()[0]));
    EXPECT_EQ(shownBackground(named(*main, "picProperties13")), rgbColour(240, 240, 240));
}
