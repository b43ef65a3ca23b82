// A new diagram from the new-project settings: the default state in the
// engine, rung numbers and power points, template and legend names, the
// cancelled save question, the modified flags, and the new diagram drawn
// through the engine into PNGs to look at.

#include "app/editing/new_diagram.h"

#include "app/colours/colour_schemes.h"
#include "app/editing/fonts.h"
#include "app/editing/undo_service.h"
#include "app/tables/global_values.h"
#include "engine/rw16.h"
#include "platform/user/standard_windows.h"
#include "platform/user/user.h"
#include "tests/app/editing/library_test_support.h"
#include "tests/app/message_recorder.h"
#include "tests/app/window_render_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

namespace relaywright {
namespace {

// The engine writes into a buffer the caller provides, so it is sized from GETFONTNAMELENGTH
// beforehand. Trimming removes the padding, which lets the name be compared with
// DefaultFontName().
std::string fontName(int32_t n)
{
    std::string buffer(static_cast<size_t>(GETFONTNAMELENGTH(n)), ' ');
    GETFONTNAME(n, buffer.data());
    return rw::le::trim(buffer);
}

// Prepares what CreateNewDiagram draws on: class data, a default font, wire styles, folders and
// default settings. Tests change single settings and then call create().
class NewDiagram : public ::testing::Test {
protected:
    void SetUp() override
    {
        library_test::loadShippedClassData();
        EnumerateInstalledFonts();
        SetDefaultFontName(GetDefaultFontName());
        storeWireStylesInEngine(makeStandardWireStyles());
        context.dataFolder = QCoreApplication::applicationDirPath().toStdString();
        context.tempFolder = ::testing::TempDir();
        // Every test starts from the template defaults, so a test that sets one field, such as
        // Rungs, leaves the others at their default values.
        SetProjectTemplateDefaults(settings);
    }
    // Cells, symbols and power points live in the engine and not in the fixture, so each array is
    // emptied here or the next test would start with this diagram.
    void TearDown() override
    {
        SIZELADINDEXARRAY(0, 0);
        library_test::emptySymbolTables();
        SIZEPOWERPOINTARRAY(0);
    }

    // Returns 0 when the diagram was made and -1 when the save question was cancelled. With `ask`
    // left false the question is skipped, so tests can replace a modified diagram freely.
    int32_t create(bool ask = false) { return CreateNewDiagram(settings, "", ask, context); }

    testing::MessageRecorder messages;
    NewDiagramContext context;
    ProjectTemplateRecord settings;
};

// The leftovers are set to values that differ from the defaults checked below: zoom 2 against 1,
// login state 0 against 1, a second font against a table of one. A step that CreateNewDiagram left
// out would then show up as a failed check.
TEST_F(NewDiagram, DefaultSettingsGiveTheDefaultState)
{
    // Leftovers of a previous diagram that the new one must not keep.
    SetUndoAvailable(true, true);
    SETSCREENZOOMVALUE(0, 2.0f);
    ACCESSPERMISSIONFLAG(1, 10, 1);
    // ACCESSPASSWORD hands back a string the caller must release with RW16_FREESTRING, on this
    // writing call as well as on the reading one at the end of the test.
    RW16_FREESTRING(ACCESSPASSWORD(1, 1, "secret"));
    SetProjectLoginState(0);
    ADDFONTNAMETOFONTTABLE("Some Other Font");
    SetDiagramModified();

    ASSERT_EQ(create(), 0);
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    EXPECT_EQ(size.Rungs, 50);
    EXPECT_EQ(size.Columns, 15);
    rw::SymbolSize spacing{};
    GETDLLSYMBOLSIZESTRUCTURE(spacing, 2);
    EXPECT_EQ(spacing.HorizontalLineLength, 37);
    EXPECT_EQ(spacing.VerticalLineLength, 37);
    EXPECT_EQ(ACCESSDIAGRAMSPACINGTEXTLAYOUTTYPE(0, 0), 1);
    EXPECT_EQ(GETUBLADSYMBOL(), 10); // system symbols 1..10
    // A three-phase set from rung 1, column 1.
    ASSERT_GE(GETUBPOWERPOINT(), 3);
    rw::POWERPOINT first{};
    GETPOWERPOINTSTRUCTURE(1, first);
    EXPECT_EQ(first.PowerType, 3);
    EXPECT_EQ(first.Rung, 1);
    EXPECT_EQ(first.Column, 1);
    EXPECT_EQ(GETGLBDISPLAYGRIDLAYER(), 1);
    EXPECT_EQ(GETGLBDISPLAYDRAWINGLAYER(), 1);
    EXPECT_EQ(GETGLBDISPLAYGRIDLAYERLOCK(), 0);
    EXPECT_EQ(GETGLBDISPLAYDRAWINGLAYERLOCK(), 0);
    EXPECT_NE(GETGLBDISPLAYOUTLINES(), 0);
    // The font table holds the default font once, and every text style names it at 8 points.
    ASSERT_EQ(GETUBFONTTABLE(), 1);
    EXPECT_EQ(fontName(1), DefaultFontName());
    rw::FONTOPTIONS style{};
    GETDLLWIREIDSTRUCTURE(1, style);
    EXPECT_EQ(style.FontIndex, 1);
    EXPECT_EQ(style.FontSize, 8.0f);
    EXPECT_GT(style.LineHeight, 0);
    // Argument 2 reads the flag and leaves it as it is. Both this flag and the autosave one were
    // raised by SetDiagramModified before the call.
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(2), 0);
    EXPECT_EQ(GETAUTOSAVEDIAGRAMMODIFIEDFLAG(), 0);
    EXPECT_FALSE(CurrentUndoHistory().canUndo || CurrentUndoHistory().canRedo);
    EXPECT_EQ(GETSCREENZOOMVALUE(0), 1.0f);
    EXPECT_EQ(GETSCREENZOOMVALUE(1), 1.0f);
    EXPECT_EQ(ACCESSPERMISSIONFLAG(0, 10, 0), 0);
    EXPECT_EQ(ProjectLoginState(), 1);
    char* password = ACCESSPASSWORD(0, 1, "");
    EXPECT_STREQ(password, "");
    RW16_FREESTRING(password);
    EXPECT_TRUE(messages.shown.empty());
}

// Rung numbers add a single symbol to the ten system symbols, however many rungs there are: 12
// rungs still give an upper bound of 11. They take column 1, so the first power point moves from
// column 1 to column 2.
TEST_F(NewDiagram, RungNumbersFillColumnOneAndMoveThePowerPoints)
{
    settings.IncludeRungNumbers = 1;
    settings.Rungs = 12;
    ASSERT_EQ(create(), 0);
    ASSERT_EQ(GETUBLADSYMBOL(), 11);
    for (int32_t rung = 1; rung <= 12; ++rung) {
        const int32_t symbol = GETLADINDEXSYMBOLPTR(rung, 1, 1);
        ASSERT_GT(symbol, 0) << rung;
        rw::LADSYMBOL record{};
        GETLADSYMBOLSTRUCTURE(symbol, record);
        EXPECT_EQ(record.ClassType, 12) << rung;
    }
    rw::POWERPOINT first{};
    GETPOWERPOINTSTRUCTURE(1, first);
    EXPECT_EQ(first.Rung, 1);
    EXPECT_EQ(first.Column, 2);
}

TEST_F(NewDiagram, PowerOptionZeroPlacesNoPowerPoints)
{
    settings.PowerType = 0;
    ASSERT_EQ(create(), 0);
    // Compared with "below 1" because power points are numbered from 1, so any lower bound means
    // there are none.
    EXPECT_LT(GETUBPOWERPOINT(), 1);
}

// A bare name is looked up under Templates or Legends in the data folder, while an absolute path
// is passed on unchanged. If the callback reports failure, CreateNewDiagram still returns 0 but
// empties that name in the settings it was given.
TEST_F(NewDiagram, TemplateAndLegendNamesFindTheirFoldersAndAreDroppedWhenUnreadable)
{
    std::vector<std::string> pasted, legends;
    // The two callbacks report failure differently, -1 here and false for the legend. Both fail on
    // any path containing "bad" and record the path they were asked for.
    context.windows.pasteDiagramTemplate = [&](const std::string& path) {
        pasted.push_back(path);
        return path.find("bad") != std::string::npos ? -1 : 0;
    };
    context.windows.loadLegendFile = [&](const std::string& path, LegendSizes& sizes) {
        legends.push_back(path);
        // The sizes are filled in even when the load is refused. The zeros expected for the "bad"
        // case therefore show that CreateNewDiagram ignores the sizes of a failed load.
        sizes.values = {30, 40, 10, 20};
        return path.find("bad") == std::string::npos;
    };
    const std::string data = context.dataFolder;
    struct Case {
        std::string templateName, legendName, templatePath, legendPath;
        bool kept;
    };
    for (const Case& c : std::vector<Case>{
             {"motor.rwd", "plant.lgd", data + "/Templates/motor.rwd", data + "/Legends/plant.lgd", true},
             {"/x/motor.rwd", "/y/plant.lgd", "/x/motor.rwd", "/y/plant.lgd", true},
             {"bad.rwd", "bad.lgd", data + "/Templates/bad.rwd", data + "/Legends/bad.lgd", false},
         }) {
        pasted.clear();
        legends.clear();
        // Both names are set again for each case, because create() may have emptied them.
        settings.DiagramTemplateFile = c.templateName;
        settings.LegendFileName = c.legendName;
        ASSERT_EQ(create(), 0);
        EXPECT_EQ(pasted, std::vector<std::string>{c.templatePath});
        EXPECT_EQ(legends, std::vector<std::string>{c.legendPath});
        EXPECT_EQ(settings.DiagramTemplateFile, c.kept ? c.templateName : "");
        EXPECT_EQ(settings.LegendFileName, c.kept ? c.legendName : "");
        // The loader's values 3, 4, 1, 2 in its order.
        EXPECT_EQ(ACCESSLEGENDSIZE(0, 1, 0), c.kept ? 10 : 0);
        EXPECT_EQ(ACCESSLEGENDSIZE(0, 3, 0), c.kept ? 30 : 0);
    }
}

// The cancel must come before anything is touched. The settings ask for 9 rungs, yet the engine
// has to keep the 50 of the first diagram, and the modified flag must stay up so that the unsaved
// changes still count.
TEST_F(NewDiagram, CancelledSaveQuestionChangesNothing)
{
    ASSERT_EQ(create(), 0);
    SetDiagramModified();
    // Stands in for the user pressing Cancel; create(true) has to pass this -1 on as its own
    // result.
    context.windows.promptToSaveChanges = [] { return -1; };
    settings.Rungs = 9;
    EXPECT_EQ(create(true), -1);
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    EXPECT_EQ(size.Rungs, 50);
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(2), 1);
}

// The diagram flag and the autosave flag are separate engine values. Code that raised or cleared
// only one of them would leave the save question and autosave disagreeing about unsaved changes.
TEST_F(NewDiagram, ModifiedFlagsAreSetAndClearedTogether)
{
    SetDiagramModified();
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(2), 1);
    EXPECT_EQ(GETAUTOSAVEDIAGRAMMODIFIEDFLAG(), 1);
    ResetDiagramModified();
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(2), 0);
    EXPECT_EQ(GETAUTOSAVEDIAGRAMMODIFIEDFLAG(), 0);
}

TEST_F(NewDiagram, DrawsWithAndWithoutRungNumbers)
{
    // The second pass creates its diagram over the first, without a teardown between them. The
    // only check is that an image came back; whether the drawing is right has to be judged from
    // the two PNGs.
    for (int32_t rungNumbers : {0, 1}) {
        settings.IncludeRungNumbers = static_cast<int16_t>(rungNumbers);
        settings.Rungs = 6;
        settings.Columns = 8;
        ASSERT_EQ(create(), 0);
        const QImage image = renderWindow(720, 560);
        EXPECT_FALSE(image.isNull());
        image.save(QString::fromStdString(::testing::TempDir() + "new_diagram_" +
                                          (rungNumbers ? "rung_numbers" : "plain") + ".png"));
    }
}

} // namespace
} // namespace relaywright
