/*
 * Checks text styles, font metrics, width factors and line wrapping for texts of a vector drawing.
 * Expected values come from the drawing services themselves, measured with the engine's own font,
 * so they hold for whatever font is installed. Wrapping is read from one shared measure box, which
 * has to hold the text, size and font before AddVDWrappedText is called. Style names come from the
 * tick count, which the fixture replaces with a queue to make them predictable.
 */
#include "app/printing/vector_text.h"

#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "shared/le_codec.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

using namespace relaywright;

namespace {

const VdFont kArial8{"Arial", 8, false, false, false};

// The measure box filled as the callers fill it: text, size and font; the
// system font back and the made font deleted at the end.
class MeasureBox {
public:
    // The box is one shared window, so only one MeasureBox should be alive at a time: the end of
    // an older one would take the font from a newer one. Width and height matter because the
    // window's line breaks depend on them.
    MeasureBox(const std::string& text, int width, int height, const VdFont& font = kArial8)
        : font_(SETTEXTBOXFONT(VectorMeasureBox(), font.face.c_str(), font.size, font.bold, font.italic,
                               font.underline))
    {
        user::MoveWindow(VectorMeasureBox(), 0, 0, width, height, 0);
        user::SetWindowTextA(VectorMeasureBox(), text.c_str());
    }
    ~MeasureBox()
    {
        // The system font goes back first, so that the window never holds a font that has been
        // deleted.
        user::SetWindowFont(VectorMeasureBox(), gdi::GetStockObject(gdi::SYSTEM_FONT), 0);
        gdi::DeleteObject(font_);
    }
    // A copy would delete the same font a second time.
    MeasureBox(const MeasureBox&) = delete;
    MeasureBox& operator=(const MeasureBox&) = delete;

private:
    gdi::HFONT font_;
};

// What `measure` reads off a memory context holding the engine's Arial 8.
template <class Measure>
void onEngineArial8(Measure measure)
{
    // With 0 for the window the font is only made, not set anywhere, and has to be deleted here.
    const gdi::HFONT font = SETTEXTBOXFONT(0, "Arial", 8, 0, 0, 0);
    const gdi::HDC dc = gdi::CreateCompatibleDC(0);
    const gdi::HGDIOBJ previous = gdi::SelectObject(dc, font);
    measure(dc);
    // A font must not be deleted while a context has it selected, so the previous one is put back
    // first.
    gdi::SelectObject(dc, previous);
    gdi::DeleteDC(dc);
    gdi::DeleteObject(font);
}

std::vector<const cad::Entity*> textEntitiesOf(const cad::Document& d)
{
    std::vector<const cad::Entity*> texts;
    for (const cad::Entity& e : d.entities())
        if (e.kind() == cad::EntityKind::Text) texts.push_back(&e);
    return texts;
}

class VectorText : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each call takes the next queued tick; once the queue is empty the answer stays at 1000.
        // The source has to be in place before the style below is made, as that reads the first
        // tick, 500, for its name.
        user::SetTickCountSource([this] {
            const uint32_t tick = ticks.empty() ? 1000 : ticks.front();
            if (!ticks.empty()) ticks.pop_front();
            return tick;
        });
        style = GetVDTextStyleName(document, kArial8);
    }
    // The source captures this fixture, so it must be removed before the fixture is destroyed.
    void TearDown() override { user::SetTickCountSource(nullptr); }

    std::deque<uint32_t> ticks{500};
    cad::Document document;
    std::string style;
};

} // namespace

// Styles are kept per face and flags: the same face in any case reuses its
// style, a bold one gets its own, and a plain text after a bold one stays plain.
TEST_F(VectorText, StylesPerFaceAndFlagsNamedByTheTickCount)
{
    EXPECT_EQ(style, "500");
    // Case, outer blanks and size do not matter for finding a style; only the face and the flags
    // do.
    EXPECT_EQ(GetVDTextStyleName(document, VdFont{" ARIAL ", 12, false, false, false}), "500");
    // The name 500 is taken, so the tick is read again until it gives a free one: 500, 500, then
    // 501.
    ticks = {500, 500, 501};
    const std::string bold = GetVDTextStyleName(document, VdFont{"Arial", 8, true, false, false});
    EXPECT_EQ(bold, "501");
    EXPECT_EQ(GetVDTextStyleName(document, kArial8), "500");
    ASSERT_EQ(document.textStyles().size(), 2u);
    EXPECT_EQ(document.textStyles()[1].face, "Arial");
    EXPECT_EQ(document.textStyles()[1].flags, cad::kStyleBold);
    EXPECT_EQ(document.textStyles()[0].flags, 0u);
}

TEST_F(VectorText, MetricsAreTheDrawingServicesOfTheEnginesFont)
{
    const gdi::TEXTMETRIC metrics = GetFontTextMetrics(kArial8);
    EXPECT_GT(metrics.tmAscent, 0);
    EXPECT_GT(metrics.tmDescent, 0);
    gdi::TEXTMETRIC expected{};
    // The same metrics read without the function under test, so the comparison holds on any
    // machine.
    onEngineArial8([&](gdi::HDC dc) { gdi::GetTextMetricsA(dc, &expected); });
    EXPECT_EQ(metrics.tmAscent, expected.tmAscent);
    EXPECT_EQ(metrics.tmDescent, expected.tmDescent);
    EXPECT_EQ(metrics.tmExternalLeading, expected.tmExternalLeading);
    EXPECT_GT(GetFontTextMetrics(VdFont{"Arial", 20, false, false, false}).tmAscent, metrics.tmAscent);
}

// About 0.77 x 1.36 of the width a text of the same ascent would have; the
// sample never stays in the document.
TEST_F(VectorText, WidthFactorSampleNeverStays)
{
    const size_t before = document.entities().size();
    const double factor = GetVDTextWidthFactor(document, style, "", kArial8);
    EXPECT_EQ(document.entities().size(), before);
    EXPECT_NEAR(factor, 0.77 * 1.36, 0.1);
    EXPECT_DOUBLE_EQ(GetVDTextWidthFactor(document, style, std::string(kWidthFactorSample), kArial8), factor);
    // An exported text of the font's ascent is then about 1.047 times as wide as the screen text.
    const gdi::TEXTMETRIC metrics = GetFontTextMetrics(kArial8);
    // The height passed is the font's ascent, the size for which the factor is meant; 0.77 x 1.36
    // is the 1.047 expected below.
    const cad::Entity& text = AddVDText(document, 0, 0, "Motor starter 12", metrics.tmAscent, factor, style, {}, 0, 0,
                                        VdTarget{"Grid", 0, std::nullopt});
    gdi::SIZE screen{};
    onEngineArial8([&](gdi::HDC dc) { gdi::GetTextExtentPoint32A(dc, "Motor starter 12", 16, &screen); });
    EXPECT_NEAR(document.boundingBox(text).width() / screen.cx, 1.047, 0.05);
}

TEST_F(VectorText, WrappedTextAddsALineEntityPerMeasuredLine)
{
    const gdi::TEXTMETRIC m = GetFontTextMetrics(kArial8);
    const VdTarget grid{"Grid", 0, std::nullopt};
    const VdTextBox box{10, 100, 70, 40, 0, 0};
    {
        // In a scope of its own, so that its font is gone before the next box is set up.
        const MeasureBox blank("\r\n  \r\n", 60, 60);
        AddVDWrappedText(document, VectorMeasureBox(), "\r\n  \r\n", m, 1, box, style, 0, 1, grid, 8, 0);
        EXPECT_TRUE(textEntitiesOf(document).empty());
    }
    const std::string text = "Motor starter for the main conveyor";
    const MeasureBox narrow(text, 60, 60);
    const int lines = user::Edit_GetLineCount(VectorMeasureBox());
    ASSERT_GE(lines, 3);
    AddVDWrappedText(document, VectorMeasureBox(), text, m, 1, box, style, 0, 1, grid, 8, 0);
    const std::vector<const cad::Entity*> all = textEntitiesOf(document);
    ASSERT_EQ(static_cast<int>(all.size()), lines);
    // The distance between lines. Line i sits i pitches below the first, which starts 1.5 under
    // the box's top of 100.
    const double pitch = m.tmAscent + m.tmExternalLeading + m.tmDescent;
    std::string joined;
    for (int i = 0; i < lines; ++i) {
        const auto& t = std::get<cad::Text>(all[i]->shape);
        EXPECT_DOUBLE_EQ(t.insertion.y, 100 - 1.5 - i * pitch);
        EXPECT_EQ(t.insertion.x, 10);
        EXPECT_EQ(t.vertical, 8);
        EXPECT_EQ(all[i]->text, rw::le::trim(all[i]->text));
        // Wrapping drops the blank at each break, so one is put back between lines to get the
        // original text.
        joined += all[i]->text + (i + 1 < lines ? " " : "");
    }
    EXPECT_EQ(joined, text);

    // A new document knows no styles, so the one named by the fixture is added by hand.
    cad::Document one;
    one.addTextStyle({style, "Arial", 0});
    AddVDWrappedText(one, VectorMeasureBox(), text, m, 1, VdTextBox{10, 100, 70, 40, 2, 2}, style, 0, 1, grid, 0, 1);
    ASSERT_EQ(textEntitiesOf(one).size(), 1u);
    const auto& first = std::get<cad::Text>(textEntitiesOf(one)[0]->shape);
    EXPECT_EQ(first.insertion.x, 70);
    EXPECT_EQ(first.horizontal, 2);
    // Aligned to the right and the bottom: the single line starts one pitch above the bottom edge
    // at 40, less half the descent.
    EXPECT_DOUBLE_EQ(first.insertion.y, 40 + pitch - m.tmDescent / 2.0);
    EXPECT_EQ(textEntitiesOf(one)[0]->text, all[0]->text);

    cad::Document centred;
    centred.addTextStyle({style, "Arial", 0});
    AddVDWrappedText(centred, VectorMeasureBox(), text, m, 1, VdTextBox{10, 100, 71, 40, 1, 1}, style, 0, 1, grid, 0, 0);
    const auto& middle = std::get<cad::Text>(textEntitiesOf(centred)[0]->shape);
    EXPECT_EQ(middle.insertion.x, 10 + 30); // 30.5 rounds to even
    EXPECT_EQ(middle.horizontal, 6);
    // The height left over by all lines is rounded and halved above the first one. With a pitch of
    // 14 and four lines, 60 - 56 leaves 4, so the text starts 2 below the top, lowered further by
    // the descent.
    EXPECT_DOUBLE_EQ(middle.insertion.y, 100 - std::round(60 - pitch * lines) / 2 - m.tmDescent);
}
