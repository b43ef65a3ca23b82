/*
 * Matches the drawing's texts to what the engine's fonts give on screen. A font is measured
 * through GDI, a text style is found or made for it, and a probe text in the document gives the
 * factor that brings both widths together. Wrapped text takes its line breaks from one hidden text
 * box shared by all callers, so its size, font and text must be set before AddVDWrappedText asks
 * it for lines.
 */
#include "app/printing/vector_text.h"

#include "app/text/text_utils.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "platform/user/standard_windows.h"
#include "platform/user/user.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"
#include "shared/vbmath.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace relaywright {
namespace {

constexpr int32_t kDivisionByZero = 11;
constexpr double kWidthFactorScale = 1.36;
// The box's own alignment values: 1 is centred both ways, while 2 means right across and bottom
// down.
constexpr int32_t kCentred = 1, kRight = 2, kBottom = 2;
// The drawing's horizontal codes are numbered differently, so centred goes from 1 to 6.
constexpr int32_t kCodeLeft = 0, kCodeRight = 2, kCodeCentre = 6;

uint32_t styleFlagsOf(const VdFont& font)
{
    return (font.bold ? cad::kStyleBold : 0) | (font.italic ? cad::kStyleItalic : 0) |
           (font.underline ? cad::kStyleUnderline : 0);
}

// A memory context holding the font the engine makes for the text box; the
// font and the context go with it.
class MeasuringContext {
public:
    // The font is made after the context and selected into it; the object it displaces is kept for
    // the destructor.
    explicit MeasuringContext(const VdFont& font)
        : dc_(gdi::CreateCompatibleDC(0)),
          font_(SETTEXTBOXFONT(0, font.face.c_str(), font.size, font.bold, font.italic, font.underline))
    {
        previous_ = gdi::SelectObject(dc_, font_);
    }
    ~MeasuringContext()
    {
        // GDI does not delete an object while it is selected, so the old one goes back first.
        gdi::SelectObject(dc_, previous_);
        gdi::DeleteObject(font_);
        gdi::DeleteDC(dc_);
    }
    // A copy would delete the same handles twice.
    MeasuringContext(const MeasuringContext&) = delete;
    MeasuringContext& operator=(const MeasuringContext&) = delete;

    gdi::HDC dc() const { return dc_; }

private:
    gdi::HDC dc_;
    gdi::HFONT font_;
    gdi::HGDIOBJ previous_ = 0;
};

} // namespace

const std::string_view kWidthFactorSample = "1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ/\\";

// Registered on the first call and kept from then on; whatever size, text or font a caller leaves
// in it is there for the next.
int32_t VectorMeasureBox()
{
    static const int32_t box = user::RegisterWindow(std::make_shared<user::FormattingTextBox>());
    return box;
}

// Waits for the tick count to reach a number no style has. The name is not reserved, so the style
// must be added before another name is asked for.
std::string GetUniqueVDName(const cad::Document& document)
{
    for (;;) {
        std::string name = std::to_string(user::GetTickCount());
        if (!document.findTextStyle(name)) return name;
    }
}

// Size takes no part in the match: Arial 8 and Arial 12 share a style, as the height is given with
// each text.
std::string GetVDTextStyleName(cad::Document& document, const VdFont& font)
{
    const std::string face = rw::le::trim(font.face);
    const uint32_t flags = styleFlagsOf(font);
    for (const cad::TextStyle& style : document.textStyles())
        if (style.flags == flags && rw::codepage::equalsNoCase(rw::le::trim(style.face), face)) return style.name;
    std::string name = GetUniqueVDName(document);
    document.addTextStyle({name, face, flags});
    return name;
}

gdi::TEXTMETRIC GetFontTextMetrics(const VdFont& font)
{
    const MeasuringContext context(font);
    gdi::TEXTMETRIC metrics{};
    if (!gdi::GetTextMetricsA(context.dc(), &metrics)) metrics = {};
    return metrics;
}

// Divides the GDI width by the width of the same text drawn with factor 1 and the ascent as
// height. Widths of 400 and 320 give 1.36 * 1.25 = 1.7.
double GetVDTextWidthFactor(cad::Document& document, std::string_view style, std::string_view sample,
                            const VdFont& font)
{
    const std::string text(rw::le::trim(sample).empty() ? kWidthFactorSample : sample);
    gdi::SIZE extent{};
    {
        const MeasuringContext context(font);
        gdi::GetTextExtentPoint32A(context.dc(), text.c_str(), static_cast<int>(text.size()), &extent);
    }
    const double ascent = GetFontTextMetrics(font).tmAscent;
    const cad::Entity& probe =
        addTextEntity(document, 0, 0, text, ascent, 1, style, {}, 0, 0, VdTarget{"0", 0, std::nullopt});
    const double controlWidth = document.boundingBox(probe).width();
    // The probe is measured before this and gone before the throw, so a failure leaves no stray
    // text in the drawing.
    document.remove(probe.id());
    if (controlWidth == 0) throw VectorBuildError(kDivisionByZero, "Division by zero");
    return kWidthFactorScale * (extent.cx / controlWidth);
}

VdFontSetup PrepareVDFont(cad::Document& document, const VdFont& font)
{
    VdFontSetup setup;
    // The style comes first because the probe text is drawn in it.
    setup.style = GetVDTextStyleName(document, font);
    setup.metrics = GetFontTextMetrics(font);
    setup.widthFactor = GetVDTextWidthFactor(document, setup.style, "", font);
    return setup;
}

VdMeasureBoxFont::VdMeasureBoxFont(const VdFont& font)
    : font_(SETTEXTBOXFONT(VectorMeasureBox(), font.face.c_str(), font.size, font.bold, font.italic, font.underline))
{
}

VdMeasureBoxFont::~VdMeasureBoxFont()
{
    // The control does not own its font, so it gets the stock font before this one is deleted.
    // That also ends the font of any other VdMeasureBoxFont alive, so hold one at a time.
    user::SetWindowFont(VectorMeasureBox(), gdi::GetStockObject(gdi::SYSTEM_FONT), 0);
    gdi::DeleteObject(font_);
}

void SizeVDMeasureBox(int32_t width, int32_t height) { user::MoveWindow(VectorMeasureBox(), 0, 0, width, height, 0); }

void SetVDMeasureBoxText(std::string_view text)
{
    const std::string zeroTerminated(text);
    user::SetWindowTextA(VectorMeasureBox(), zeroTerminated.c_str());
}

void AddVDWrappedText(cad::Document& document, int32_t measureBox, std::string_view text,
                      const gdi::TEXTMETRIC& metrics, double widthFactor, const VdTextBox& box,
                      std::string_view styleName, int32_t penColour, double penWidth, const VdTarget& target,
                      int32_t verticalJustify, int32_t maxLines)
{
    // The lengths asked of the control leave out line breaks, so they are cut from the text too:
    // "AB" and "CD" on two lines become "ABCD", taken as 2 and 2. The control must hold this same
    // text.
    const std::string plain = ReplaceUntilStable(text, "\r\n", "");
    if (rw::le::trim(plain).empty()) return;
    int32_t lines = user::Edit_GetLineCount(measureBox);
    if (maxLines > 0 && maxLines < lines) lines = maxLines;
    if (lines <= 0) return;

    double x = box.left;
    int32_t code = kCodeLeft;
    if (box.hAlign == kCentred) {
        x = box.left + rw::roundHalfEven((box.right - box.left) / 2);
        code = kCodeCentre;
    } else if (box.hAlign == kRight) {
        x = box.right;
        code = kCodeRight;
    }
    // With y up, a box from 100 down to 40, two lines of pitch 16 and descent 3, centred text
    // starts at 100 - 14 - 3 = 83 and its second line at 67; bottom-aligned text starts at 40 + 32
    // - 1.5 = 70.5.
    const double pitch = metrics.tmAscent + metrics.tmExternalLeading + metrics.tmDescent;
    double y = box.top - 1.5;
    if (box.vAlign == kCentred)
        y = box.top - rw::roundHalfEven(std::abs(box.bottom - box.top) - pitch * lines) / 2.0 - metrics.tmDescent;
    else if (box.vAlign == kBottom)
        y = box.bottom + pitch * lines - metrics.tmDescent / 2.0;

    size_t next = 0;
    for (int32_t line = 1; line <= lines; ++line) {
        // The length is asked by character index, not line number, hence the inner call. A
        // negative answer becomes 0, as the cast to size_t would make it huge.
        const int32_t length = std::max(0, user::Edit_LineLength(measureBox, user::Edit_LineIndex(measureBox, line - 1)));
        const std::string lineText = next < plain.size() ? plain.substr(next, static_cast<size_t>(length)) : "";
        // Counts the untrimmed length, so spaces trimmed for drawing do not shift the lines that
        // follow.
        next += static_cast<size_t>(length);
        AddVDText(document, x, y, rw::le::trim(lineText), metrics.tmAscent, widthFactor, styleName,
                  {code, verticalJustify}, penColour, penWidth, target);
        y -= pitch;
    }
}

} // namespace relaywright
