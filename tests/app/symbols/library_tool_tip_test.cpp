/*
 * Tests the parts of the library's tool tip that need no window: the order of its animation
 * frames, its place on the screens, the layout of its panels and the loading of a symbol's frames
 * from a library file. The sequence reaches drawing and timing through callbacks, so a fake clock
 * can drive it step by step. Placement and layout are plain calculations on sizes and rectangles.
 * The loading test writes library files and reads them back, including damaged ones.
 */
#include "app/symbols/library_tool_tip.h"
#include "shared/symbol_library_file.h"
#include "tests/app/editing/library_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace relaywright {
namespace {

// The frame step on a fake clock: the test fires the step the sequence asked for.
struct SteppedFrames {
    std::vector<int32_t> drawn;
    // The delay the sequence last asked for, or -1 when no step is pending.
    int32_t pendingMs = -1;
    // The callbacks draw a frame, ask for a step after a delay, and cancel it. They hold this
    // object's address, so it must stay where it was made and not be copied.
    TipFrameSequence sequence{[this](int32_t frame) { drawn.push_back(frame); },
                              [this](int32_t ms) { pendingMs = ms; }, [this] { pendingMs = -1; }};
    // Works like a one-shot timer: the pending delay is cleared before stepDue, so a step that
    // does not ask for another one ends the loop early and leaves the list of drawn frames short.
    void steps(int count)
    {
        for (int i = 0; i < count && pendingMs >= 0; ++i) {
            EXPECT_EQ(pendingMs, kFrameStepMs);
            pendingMs = -1;
            sequence.stepDue();
        }
    }
};

TEST(TipFrameSequence, RunsTheFramesBackAndForthFromATwiceShownFirstFrame)
{
    struct Case {
        int32_t frames;
        std::vector<int32_t> shown;
    };
    for (const Case& c : {Case{1, {1}}, Case{2, {1, 1, 2, 1, 2}}, Case{3, {1, 1, 2, 3, 2, 1, 2, 3}},
                          Case{4, {1, 1, 2, 3, 4, 3, 2, 1, 2}}}) {
        SteppedFrames frames;
        frames.sequence.start(c.frames);
        EXPECT_EQ(frames.pendingMs >= 0, c.frames >= 2) << "a still picture starts no step";
        // start draws frame 1 itself, so one step fewer than the expected frames is fired. With
        // three frames, seven steps follow and give 1, 1, 2, 3, 2, 1, 2, 3.
        frames.steps(static_cast<int>(c.shown.size()) - 1);
        EXPECT_EQ(frames.drawn, c.shown) << c.frames << " frames";
    }
    SteppedFrames stopped;
    stopped.sequence.start(3);
    stopped.sequence.stop();
    EXPECT_EQ(stopped.pendingMs, -1);
}

TEST(ToolTipPlacement, BelowThePointerKeptOnItsScreenElseAbove)
{
    // Two screens side by side with different heights: the second spans x from 1920 to 3200 and is
    // 1024 high against 1080.
    const QRect left(0, 0, 1920, 1080), right(1920, 0, 1280, 1024);
    const QSize tip(228, 76);
    struct Case {
        const char* what;
        QPoint cursor, expected;
    };
    // The normal place is 5 left of and 40 below the pointer. At (100, 1060) the bottom would be
    // 1060 + 40 + 76 = 1176, past 1080, so the tip goes 12 above the pointer, to y = 972. Sideways
    // it is shifted rather than flipped: from (1900, 100) its right edge would be 2123, so x
    // becomes 1692.
    for (const Case& c : {
             Case{"5 left of and 40 below", {100, 100}, {95, 140}},
             Case{"near the right edge", {1900, 100}, {1920 - 228, 140}},
             Case{"near the left edge", {2, 100}, {0, 140}},
             Case{"near the bottom: above the pointer", {100, 1060}, {95, 1060 - 12 - 76}},
             Case{"kept on the second screen", {3190, 990}, {3200 - 228, 990 - 12 - 76}},
             Case{"onto the pointer's screen, not across both", {1922, 300}, {1920, 340}},
             Case{"the first screen's right edge", {1915, 300}, {1920 - 228, 340}},
         }) {
        EXPECT_EQ(toolTipPlacement(c.cursor, tip, {left, right}), c.expected) << c.what;
    }
    // A pointer below the shorter screen belongs to the nearest one.
    EXPECT_EQ(toolTipPlacement({3000, 1050}, tip, {left, right}), QPoint(3200 - 228, 1050 - 12 - 76));
}

TEST(ToolTipLayout, PictureThenTheTwoPanelsOverlappingByAPixel)
{
    // The arguments are the text widths, and each panel adds 12 to its own: 62 and 92. The
    // picture's last column is 72, where the class panel starts, and that panel ends at 133, where
    // the name panel starts. The right edge at 225 plus the margin of 3 gives the width of 228.
    const ToolTipLayout layout = toolTipLayout(50, 80);
    EXPECT_EQ(layout.picture, QRect(3, 3, 70, 70));
    EXPECT_EQ(layout.classPanel, QRect(72, 3, 62, 70));
    EXPECT_EQ(layout.namePanel, QRect(133, 3, 92, 70));
    EXPECT_EQ(layout.window, QSize(62 + 92 + 70 + 4, 76));
    // Padding is cut before one blank is put on either side, so a name filled up with blanks does
    // not widen its panel.
    EXPECT_EQ(toolTipClassText("Relays"), " Relays ");
    EXPECT_EQ(toolTipNameText("CR COIL                  "), " CR COIL ");
}

// Supplies the temporary folder, writeFile and the recorded messages used below.
class SymbolFrames : public library_test::EngineSymbolTables {};

TEST_F(SymbolFrames, EachFrameTakesItsFirstPictureAndABadRecordGivesNone)
{
    using library_test::lineObject;
    // Class 7 has three frames; frame 2 is stored before frame 1 here, a
    // second picture and a selected object are left out, frame 3 is empty.
    const auto relay = library_test::librarySymbol(
        "RELAY", 7, 7,
        {lineObject(2, 0, 20), lineObject(1, 0, 1), lineObject(1, 0, 2), lineObject(1, 1, 3), lineObject(2, 0, 21)});
    auto selected = lineObject(1, 0, 4);
    selected[4] = 1; // its status byte: selected in the editor
    auto withSelected = relay;
    withSelected.record.objects.push_back(selected);
    writeFile("frames.SLB", rw::symlib::encodeLibrary("Frames", {library_test::librarySymbol("LAMP", 4, 5, {}),
                                                                withSelected}));
    const std::string path = (folder / "frames.SLB").string();

    SymbolAnimationFrames frames;
    // LAMP is the library's first symbol, so the relay is number 2.
    ASSERT_EQ(LoadSymbolFramesInAnimationArray(path, 2, frames), 0);
    ASSERT_EQ(frames.frameCount(), 3);
    // First and Last are inclusive indexes into drawList, whose slot 0 is unused: four kept
    // objects make a size of 5. They are grouped by frame, not by their order in the file. The
    // empty frame gets 0 and -1, so a loop from First to Last does not run.
    EXPECT_EQ(frames.frames[1].First, 1);
    EXPECT_EQ(frames.frames[1].Last, 2);
    EXPECT_EQ(frames.frames[2].First, 3);
    EXPECT_EQ(frames.frames[2].Last, 4);
    EXPECT_EQ(frames.frames[3].First, 0);
    EXPECT_EQ(frames.frames[3].Last, -1);
    ASSERT_EQ(frames.drawList.size(), 5u);
    EXPECT_EQ(frames.drawList[1].X1, 1);
    EXPECT_EQ(frames.drawList[2].X1, 2);
    EXPECT_EQ(frames.drawList[3].X1, 20);
    EXPECT_EQ(frames.drawList[4].X1, 21);

    // Numbers 0 and 3 lie outside the two symbols. A failed load also clears the frames the
    // earlier load left, so an old picture cannot be shown for the wrong symbol.
    for (const int32_t index : {0, 3}) {
        EXPECT_EQ(LoadSymbolFramesInAnimationArray(path, index, frames), -1) << index;
        EXPECT_EQ(frames.frameCount(), 0);
    }
    // A record cut short, and a file that is no library.
    auto bytes = rw::symlib::encodeLibrary("Frames", {relay});
    // This library holds the relay alone, so its record starts at the first record offset. The
    // raised count promises more objects than the record has bytes for.
    bytes[rw::symlib::kFirstRecordOffset + 5] = 0x7F; // the object count
    writeFile("cut.SLB", bytes);
    EXPECT_EQ(LoadSymbolFramesInAnimationArray((folder / "cut.SLB").string(), 1, frames), -1);
    writeFile("plain.SLB", std::vector<uint8_t>(400, 'x'));
    EXPECT_EQ(LoadSymbolFramesInAnimationArray((folder / "plain.SLB").string(), 1, frames), -1);
    EXPECT_EQ(frames.frameCount(), 0);
    // Bad files are reported by the return value alone, with no message to the user.
    EXPECT_TRUE(messages.empty());
}

} // namespace
} // namespace relaywright
