// The Ladder Diagram Options' rules: line breaks taken off a text, the
// samples, the nearest size, the legend page's buttons, scroll ranges,
// alignment, picture pick and size message, and the order of "Ok"'s steps
// checked on a recording fake.

#include "app/options/diagram_options_rules.h"

#include "app/display/diagram_modified.h"
#include "engine/rw16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace relaywright {
namespace {

// A change the dialog applies is an edit like any other: the auto-save sees
// it and is woken for it.
TEST(DiagramOptionsRules, AnAppliedChangeIsAnEditTheAutoSaveSees)
{
    // The modified flags live outside the test, so they are cleared before the step and again at
    // the end. Otherwise an earlier edit could satisfy the checks below, or this one could show up
    // in a later test.
    ResetDiagramModified();
    int woken = 0;
    SetAfterDiagramModified([&woken] { ++woken; });
    defaultDiagramOptionsApplySteps().markDiagramModified();
    // The callback writes to the local `woken` through a reference, so it is taken out before the
    // test returns; an edit in a later test would otherwise write to a variable that is gone.
    SetAfterDiagramModified(nullptr);
    EXPECT_NE(ACCESSDIAGRAMMODIFIEDFLAG(2), 0);
    EXPECT_NE(GETAUTOSAVEDIAGRAMMODIFIEDFLAG(), 0);
    EXPECT_EQ(woken, 1);
    ResetDiagramModified();
}

// A break is "\r\n", "\n\r" or a single "\r" or "\n" at the very end. Two equal characters are two
// breaks, so "a\n\n" keeps one "\n", and "two\r\n\r\n" loses just its last pair. A break inside
// the text stays.
TEST(DiagramOptionsRules, OneTrailingLineBreakIsTakenOff)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Drawn by", "Drawn by"}, {"Drawn by\r\n", "Drawn by"}, {"Drawn by\n\r", "Drawn by"},
        {"Drawn by\r", "Drawn by"}, {"Drawn by\n", "Drawn by"}, {"two\r\n\r\n", "two\r\n"},
        {"a\n\n", "a\n"},           {"\r\n", ""},               {"", ""},
        {"line\r\nnext", "line\r\nnext"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(RemoveTextEndLineFeedCharacters(text), expected) << text;
}

// The size must be above zero and the name must hold more than spaces: "   " counts as no name,
// just like "".
TEST(DiagramOptionsRules, ASampleNeedsASizeAndAFontName)
{
    EXPECT_TRUE(sampleShown(10, "Arial"));
    EXPECT_FALSE(sampleShown(0, "Arial"));
    EXPECT_FALSE(sampleShown(-2, "Arial"));
    EXPECT_FALSE(sampleShown(10, ""));
    EXPECT_FALSE(sampleShown(10, "   "));
}

// Entry 0 of a list is no candidate: 1 lies closer to 0 than to 8, yet the answer is 8. On a tie
// the earlier entry wins, so 13 between 12 and 14 gives 12. The engine takes the index of the last
// entry, hence the size less one.
TEST(DiagramOptionsRules, TheNearestSizeOfAListIsTheFirstOfTheClosest)
{
    std::vector<int32_t> scalable{0};
    for (int32_t size = 6; size <= 40; ++size) scalable.push_back(size);
    const std::vector<int32_t> fixed = {0, 8, 10, 12, 14};
    const auto nearest = [](const std::vector<int32_t>& list, int32_t size) {
        return GETCLOSESTFONTSIZEINARRAY(list.data(), static_cast<int32_t>(list.size()) - 1, size);
    };
    EXPECT_EQ(nearest(scalable, 13), 13);
    EXPECT_EQ(nearest(fixed, 13), 12);
    EXPECT_EQ(nearest(fixed, 40), 14);
    EXPECT_EQ(nearest(fixed, 1), 8);
}

// The arguments are the number of objects, the number of the selected picture box (0 for none) and
// whether that box holds a picture. The change button needs a selection; the clear button needs a
// selection with a picture in it.
TEST(DiagramOptionsRules, TheLegendButtonsFollowTheObjectsAndTheSelection)
{
    const LegendButtons empty = legendButtons(0, 0, false);
    EXPECT_STREQ(empty.addCaption, "Add A Legend...");
    EXPECT_FALSE(empty.saveAndRemoveEnabled);
    EXPECT_FALSE(empty.changePictureVisible);
    EXPECT_FALSE(empty.clearPictureVisible);

    const LegendButtons some = legendButtons(3, 0, false);
    EXPECT_STREQ(some.addCaption, "Change Legend...");
    EXPECT_TRUE(some.saveAndRemoveEnabled);
    EXPECT_FALSE(some.changePictureVisible);

    const LegendButtons blank = legendButtons(3, 2, false);
    EXPECT_TRUE(blank.changePictureVisible);
    EXPECT_FALSE(blank.clearPictureVisible);
    EXPECT_TRUE(legendButtons(3, 2, true).clearPictureVisible);
}

// A canvas exactly as large as the viewport needs no bar. For 1000 in 765 the large change is 191,
// a quarter of 765 without its fraction, and the maximum is 235 + 191 = 426. The farthest scroll
// position is therefore the maximum less one large change, 235.
TEST(DiagramOptionsRules, AScrollBarServesOnlyACanvasLargerThanItsViewport)
{
    EXPECT_FALSE(legendScrollRange(0, 765).enabled);
    EXPECT_FALSE(legendScrollRange(765, 765).enabled);
    const LegendScrollRange wide = legendScrollRange(1000, 765);
    EXPECT_TRUE(wide.enabled);
    EXPECT_EQ(wide.largeChange, 191);
    EXPECT_EQ(wide.maximum, 1000 - 765 + 191);
}

// The value carries the alignment beside font styles such as bold, which must not disturb the
// result. With both horizontal bits (3) and both vertical bits (12) set, right beats centre and
// bottom beats middle.
TEST(DiagramOptionsRules, TextAlignmentFromTheStyleBits)
{
    EXPECT_EQ(legendTextAlignment(0), Qt::AlignLeft | Qt::AlignTop);
    EXPECT_EQ(legendTextAlignment(1 | 4), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(legendTextAlignment(3 | 12 | kStyleBold), Qt::AlignRight | Qt::AlignBottom) << "right and bottom win";
}

// Slots are numbered from 1 and 0 means no box, so hot[0] answers 1 and hot[3] answers 4. A QRect
// made from two points includes both corners: (59, 49) lies in both boxes and goes to the higher
// slot. The empty rectangles hold no point.
TEST(DiagramOptionsRules, APressPicksTheHighestSlotHoldingThePoint)
{
    LegendHotRectangles hot;
    hot.fill(QRect());
    hot[0] = QRect(QPoint(10, 10), QPoint(59, 49));
    hot[3] = QRect(QPoint(40, 30), QPoint(99, 79)); // overlaps slot 1
    EXPECT_EQ(pickLegendPicture(hot, 20, 20), 1);
    EXPECT_EQ(pickLegendPicture(hot, 50, 40), 4);
    EXPECT_EQ(pickLegendPicture(hot, 59, 49), 4);
    EXPECT_EQ(pickLegendPicture(hot, 10, 10), 1) << "corners belong to the box";
    EXPECT_EQ(pickLegendPicture(hot, 100, 80), 0);
    EXPECT_EQ(pickLegendPicture(hot, 5, 5), 0);
}

// The last argument chooses the unit, 0 for inches and 1 for millimetres. 50 pixels are 50 / 96 =
// 0.52 inches or 13.23 mm. Decimals that are not needed are dropped, so 96 and 144 pixels read 1
// and 1.5.
TEST(DiagramOptionsRules, ATooLargePictureIsToldInInchesOrMillimetres)
{
    const std::string head = "The image you are trying to load is too large for this picture box. The maximum size for "
                             "this picture box is:\r\n\r\n";
    EXPECT_EQ(imageTooLargeMessage(50, 40, 0), head + "50 X 40 pixels, or 0.52 X 0.42 inches at 96 DPI.");
    EXPECT_EQ(imageTooLargeMessage(96, 144, 0), head + "96 X 144 pixels, or 1 X 1.5 inches at 96 DPI.");
    EXPECT_EQ(imageTooLargeMessage(50, 40, 1), head + "50 X 40 pixels, or 13.23 X 10.58 mm's at 96 DPI.");
}

// ---- "Ok"'s order ----------------------------------------------------------------

struct RecordingSteps {
    std::vector<std::string> calls;
    DiagramOptionsApplySteps steps;
    std::vector<DiagramTextStyles> stored;

    // Fills in the steps with fakes that add a line to `calls`. The fakes capture `this`, so a
    // RecordingSteps has to stay where it was built; a copy would still record into the first one.
    RecordingSteps()
    {
        const auto note = [this](std::string what) { return [this, what] { calls.push_back(what); }; };
        steps.addFontName = [this](const std::string& name) {
            calls.push_back("font " + name);
            // An index that no style holds beforehand, so finding 7 in a stored style shows that
            // it came from this call.
            return 7;
        };
        steps.storeZoom100Styles = [this](const DiagramTextStyles& styles) {
            calls.push_back("zoom100 styles");
            stored.push_back(styles);
        };
        steps.storeWindowStyles = [this](int32_t window, const rw::SymbolSize&, const DiagramTextStyles&) {
            calls.push_back("window styles " + std::to_string(window));
        };
        steps.checkDiagramTextStyles = note("check styles");
        steps.setScreenZoom = [this](int32_t window, float zoom) {
            calls.push_back("zoom " + std::to_string(window) + " " + std::to_string(static_cast<int>(zoom * 100)));
            // The answer plays the zoom the window had before, different for each window and
            // different from the 1.0 that is asked for. The later calls "zoom 0 50" and "zoom 1
            // 200" can then only come from these answers.
            return window == 0 ? 0.5f : 2.0f;
        };
        steps.setDisplayStructure = [this](int32_t window) { calls.push_back("display " + std::to_string(window)); };
        steps.applyLegend = note("legend");
        steps.saveDiagramBitmapObjects = note("save pictures");
        steps.setTerminalIdBoxSizes = note("terminal boxes");
        steps.setAllScrollBarValues = note("scroll bars");
        steps.refreshMultiCellSymbolPictures = note("module pictures");
        steps.markDiagramModified = note("modified");
    }
};

TEST(DiagramOptionsApply, TheStepsRunInTheirOrderAndRescaleEachWindowToItsZoom)
{
    RecordingSteps r;
    DiagramOptionsValues values;
    // Only set 1 has a font name, so only it is looked up in the table, and this 3 must give way
    // to the 7 the fake returns.
    values.styles[1].FontIndex = 3;
    values.fontNames = {"", "Courier New", ""};
    values.changed = true;
    ApplyDiagramOptions(values, r.steps);
    // Both windows are put at zoom 1 in turn while their display is set up, and they get their own
    // zoom back only after the terminal boxes. The scroll bars follow because their values depend
    // on the final zoom, and the modified mark comes last.
    const std::vector<std::string> expected = {
        "font Courier New", "zoom100 styles",  "window styles 0", "check styles",   "zoom 0 100",
        "display 0",        "window styles 1", "check styles",    "zoom 1 100",     "display 1",
        "legend",           "save pictures",   "terminal boxes",  "zoom 0 50",      "zoom 1 200",
        "scroll bars",      "module pictures", "modified",
    };
    EXPECT_EQ(r.calls, expected);
    ASSERT_EQ(r.stored.size(), 1u);
    EXPECT_EQ(r.stored[0][1].FontIndex, 7) << "the changed set's font enters the table at Ok";
    EXPECT_EQ(r.stored[0][0].FontIndex, 0) << "an untouched set keeps its index";
}

TEST(DiagramOptionsApply, NothingChangedStillStoresEverythingButLeavesTheFlag)
{
    RecordingSteps r;
    ApplyDiagramOptions(DiagramOptionsValues{}, r.steps);
    EXPECT_EQ(std::count(r.calls.begin(), r.calls.end(), "modified"), 0);
    EXPECT_EQ(std::count(r.calls.begin(), r.calls.end(), "legend"), 1);
    EXPECT_EQ(std::count(r.calls.begin(), r.calls.end(), "zoom100 styles"), 1);
    // Font names are entered before the styles are stored, so the styles coming first proves that
    // no name was added.
    EXPECT_EQ(r.calls.front(), "zoom100 styles") << "no font name enters the table";
}

} // namespace
} // namespace relaywright
