// The label text format and the fitting: the format's ranges, the twips
// layout, the lines that fit a label with their offset, a text too wide or
// too tall, and the scratch pane left holding what was fitted.

#include "app/documents/label_text.h"

#include "app/documents/document_content.h"
#include "app/documents/label_page.h"
#include "app/editing/new_diagram.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"
#include "tests/app/documents/document_fixture.h"
#include "tests/app/message_recorder.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QTextBlock>
#include <QTextCursor>

#include <functional>

namespace relaywright {
namespace {

using document_test::ClearedDocuments;

// Starts from the default page and changes only the size, so the page's other fields keep their
// defaults. Sizes are in twips, 1440 to the inch.
rw::WireLabelPage labelOf(int32_t width, int32_t height)
{
    rw::WireLabelPage page = GetDefaultLabelPage();
    page.LabelWidth = width;
    page.LabelHeight = height;
    return page;
}

TEST(LabelTextFormat, TheDefaultIsValidAndEachRangeIsChecked)
{
    const rw::LabelTextFormat format = GetDefaultLabelTextFormat();
    EXPECT_EQ(labelFontName(format), "Arial");
    EXPECT_EQ(format.FontSize, 8);
    EXPECT_EQ(format.Alignment, kLabelAlignCentre);
    EXPECT_EQ(format.LineSpacing, 125);
    // The OR of the five fields is zero only when each of them is zero, so one check covers them.
    EXPECT_EQ(format.Bold | format.Italic | format.Underline | format.Strikethrough | format.TextColour, 0);
    // The validator answers -1 for a valid format and 0 for a refused one.
    EXPECT_EQ(ValidateLabelTextFormat(format), -1);

    struct Case {
        std::function<void(rw::LabelTextFormat&)> change;
        int32_t expected;
    };
    using F = rw::LabelTextFormat&;
    // Each limit that is tested from both sides has its last good value beside the first bad one:
    // font size 199 and 200, line spacing 90 and 89, Further2 10 and 11. A flag is 0 or -1, so
    // Bold = 1 is refused while Italic = -1 passes. A font name of blanks counts as none, and
    // Reserved is not checked.
    const std::vector<Case> cases = {
        {[](F f) { rw::le::storeText(reinterpret_cast<uint8_t*>(f.FontName), "   ", sizeof f.FontName); }, 0},
        {[](F f) { f.FontSize = 199; }, -1},
        {[](F f) { f.FontSize = 200; }, 0},
        {[](F f) { f.FontSize = 0; }, 0},
        {[](F f) { f.LineSpacing = 89; }, 0},
        {[](F f) { f.LineSpacing = 90; }, -1},
        {[](F f) { f.LineSpacing = 200; }, -1},
        {[](F f) { f.LineSpacing = 201; }, 0},
        {[](F f) { f.Bold = 1; }, 0},
        {[](F f) { f.Italic = -1; }, -1},
        {[](F f) { f.Alignment = 3; }, 0},
        {[](F f) { f.TextColour = 0xFFFFFF; }, -1},
        {[](F f) { f.TextColour = 0x1000000; }, 0},
        {[](F f) { f.InnerDistance[3] = 1441; }, 0},
        {[](F f) { f.Further1 = 100; }, 0},
        {[](F f) { f.Further2 = 10; }, -1},
        {[](F f) { f.Further2 = 11; }, 0},
        {[](F f) { f.Reserved[5] = 9; }, -1},
    };
    for (size_t n = 0; n < cases.size(); ++n) {
        // A fresh copy for each case keeps one change from spoiling the next, so each result
        // belongs to a single field.
        rw::LabelTextFormat changed = format;
        cases[n].change(changed);
        EXPECT_EQ(ValidateLabelTextFormat(changed), cases[n].expected) << n;
    }
}

TEST(LabelTextLayout, LinesInTwipsPlacedByTheAlignment)
{
    rw::LabelTextFormat format = GetDefaultLabelTextFormat();
    // One pixel of the layout font stands for one twip: 8 points of 20 twips each give 160.
    EXPECT_EQ(labelTextFont(format).pixelSize(), 160);
    // Arial's face: Arial itself where it is installed, else a face of its
    // widths fontconfig puts in its place (fonts-liberation, which the setup installs).
    const QString face = QFontInfo(labelTextFont(format)).family();
    const QStringList arialFaces{QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")};
    EXPECT_TRUE(arialFaces.contains(face)) << face.toStdString();

    const LabelTextLayout centred = LayOutLabelText(format, 1440, "W-101\r\nW-101");
    // The checks below index both lines, so the test has to stop here if the CR LF did not split
    // the text.
    ASSERT_EQ(centred.lines.size(), 2u);
    EXPECT_GT(centred.lineHeight, 160);
    EXPECT_EQ(centred.height, 2 * centred.lineHeight);
    EXPECT_EQ(centred.lines[1].baseline - centred.lines[0].baseline, centred.lineHeight);
    EXPECT_GT(centred.lines[0].width, 0);
    EXPECT_DOUBLE_EQ(centred.lines[0].x, (1440 - centred.lines[0].width) / 2);
    // The layout's width is in whole twips and rounded up, so it is never less than the line it
    // covers.
    EXPECT_EQ(centred.width, static_cast<int32_t>(std::ceil(centred.lines[0].width)));

    format.Alignment = kLabelAlignRight;
    // The text and font are those of the centred layout, so its line width can be used again; the
    // alignment moves only x.
    EXPECT_DOUBLE_EQ(LayOutLabelText(format, 1440, "W-101").lines[0].x, 1440 - centred.lines[0].width);
    format.Alignment = kLabelAlignLeft;
    EXPECT_DOUBLE_EQ(LayOutLabelText(format, 1440, "W-101").lines[0].x, 0);

    format.LineSpacing = 200;
    // Line height grows in proportion to the spacing: 230 twips at 125 become 368 at 200. The
    // tolerance of one twip leaves room for rounding to whole twips.
    EXPECT_NEAR(LayOutLabelText(format, 1440, "W").lineHeight, centred.lineHeight * 200.0 / 125.0, 1.0);
    // Colour, inner distances and the further values are stored only.
    rw::LabelTextFormat stored = GetDefaultLabelTextFormat();
    stored.TextColour = 0xFF;
    stored.InnerDistance[1] = 700;
    stored.Further1 = 50;
    const LabelTextLayout same = LayOutLabelText(stored, 1440, "W-101\r\nW-101");
    EXPECT_EQ(same.height, centred.height);
    EXPECT_DOUBLE_EQ(same.lines[1].x, centred.lines[1].x);
    EXPECT_DOUBLE_EQ(same.lines[1].baseline, centred.lines[1].baseline);

    // In Arial's widths a bold t is broader than a regular one, while a W is equally wide in both,
    // so a W could not show that Bold reaches the font.
    const double regular = LayOutLabelText(format, 1440, "tttt").lines[0].width;
    format.Bold = -1;
    EXPECT_GT(LayOutLabelText(format, 1440, "tttt").lines[0].width, regular);
}

// Members are built in the order declared and destroyed in reverse, so the documents are set up
// before the recorder and outlive it.
class LabelFitting : public ::testing::Test {
protected:
    ClearedDocuments documents_;
    testing::MessageRecorder messages_;
};

TEST_F(LabelFitting, LinesAThirdOfTheLabelHighGiveThreeLinesPushedDown)
{
    const rw::LabelTextFormat format = GetDefaultLabelTextFormat();
    const int32_t line = LayOutLabelText(format, 1440, "W-101").lineHeight;
    // The line height is measured because it depends on the installed font. With a line of 230
    // twips the label is 690 + 115 = 805 high.
    const int32_t height = 3 * line + line / 2; // room for three and a half lines
    // Starting values that no right answer could have show that the call overwrites both outputs.
    int32_t offset = -1;
    std::string fitted = "old";
    EXPECT_EQ(FitLabelText(labelOf(1440, height), format, "W-101", offset, fitted), 0);
    EXPECT_EQ(fitted, "W-101\r\nW-101\r\nW-101");
    // The height left over becomes the offset that pushes the lines down: 805 - 690 = 115.
    EXPECT_EQ(offset, height - 3 * line);
    EXPECT_EQ(LastScratchError(), 0);

    EXPECT_EQ(FitLabelText(labelOf(1440, 3 * line), format, "W-101", offset, fitted), 0);
    EXPECT_EQ(fitted, "W-101\r\nW-101\r\nW-101") << "the last line exactly on the lower edge";
    EXPECT_EQ(offset, 0);

    // The scratch pane holds the fitted lines in the format, not marking the diagram.
    QTextDocument& scratch = documentContent(kScratchDocument).text();
    // Each fitted line is a paragraph of its own in the pane, not a line break within one.
    EXPECT_EQ(scratch.blockCount(), 3);
    const QTextBlock first = scratch.firstBlock();
    EXPECT_EQ(first.text(), QStringLiteral("W-101"));
    EXPECT_EQ(first.blockFormat().alignment(), Qt::AlignHCenter);
    // The block carries the format's spacing value itself, not the laid-out height in twips.
    EXPECT_EQ(first.blockFormat().lineHeight(), 125);
    QTextCursor at(first);
    // charFormat() reports the character before the cursor, so the cursor first steps past the W.
    at.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(at.charFormat().fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
    EXPECT_EQ(at.charFormat().fontPointSize(), 8);
    EXPECT_EQ(documentContent(kScratchDocument).page.width, 1440);
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(2), 0);
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(LabelFitting, ATextWiderThanTheLabelStaysOneLineWithoutAMessage)
{
    const rw::LabelTextFormat format = GetDefaultLabelTextFormat();
    const std::string text = "A WIRE NUMBER FAR TOO LONG FOR ITS LABEL";
    const LabelTextLayout single = LayOutLabelText(format, 360, text);
    // Makes sure the text really is too wide with the font in use; otherwise the rest would prove
    // nothing.
    ASSERT_GT(single.width, 360);
    int32_t offset = -1;
    std::string fitted;
    EXPECT_EQ(FitLabelText(labelOf(360, 720), format, text, offset, fitted), 0);
    EXPECT_EQ(fitted, text);
    // A text that is too wide is not repeated down the label. Three lines of 230 twips would fit
    // into 720, yet one is kept and the offset is 720 - 230 = 490.
    EXPECT_EQ(offset, 720 - single.lineHeight);
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_EQ(LastScratchError(), 0);
}

TEST_F(LabelFitting, ALineTallerThanTheLabelIsTheScratchPanesError)
{
    rw::LabelTextFormat format = GetDefaultLabelTextFormat();
    // 72 points are 1440 twips, four times the height of the label below.
    format.FontSize = 72;
    int32_t offset = -1;
    std::string fitted;
    EXPECT_EQ(FitLabelText(labelOf(2880, 360), format, "7", offset, fitted), -1);
    EXPECT_EQ(LastScratchError(), kInvalidPropertyValue);
    // Even when the fitting fails, the outputs are set: the text once, and an offset of 0 instead
    // of a negative one.
    EXPECT_EQ(fitted, "7");
    EXPECT_EQ(offset, 0);
    EXPECT_TRUE(messages_.shown.empty()) << "the scratch pane only keeps the code";

    format.FontSize = 8; // the next fitting starts clean
    EXPECT_EQ(FitLabelText(labelOf(2880, 360), format, "7", offset, fitted), 0);
    EXPECT_EQ(LastScratchError(), 0);
}

TEST_F(LabelFitting, ALabelHigherThanTheFittingFrameStopsAtTheFrame)
{
    const rw::LabelTextFormat format = GetDefaultLabelTextFormat();
    const int32_t line = LayOutLabelText(format, 1440, "1").lineHeight;
    int32_t offset = 0;
    std::string fitted;
    EXPECT_EQ(FitLabelText(labelOf(1440, 1'000'000), format, "1", offset, fitted), 0);
    // Lines are parted by CR LF with none after the last, so there is one more line than there are
    // line feeds.
    const auto lines = static_cast<int32_t>(std::count(fitted.begin(), fitted.end(), '\n')) + 1;
    // The frame's height sets the limit here, and the integer division counts whole lines only. By
    // the label's own height, lines of 230 twips would number 4347.
    EXPECT_EQ(lines, kFittingFrameHeight / line);
}

} // namespace
} // namespace relaywright
