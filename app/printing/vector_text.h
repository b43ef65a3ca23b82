#pragma once
// The text machinery of the export's vector drawing, shared by every text
// it adds: text styles per font face and flags, the font's metrics (the
// drawing services' GetTextMetricsA on a memory context, with the font the
// engine's SETTEXTBOXFONT makes), the width factor that makes an exported
// text about 1.047 times as wide as the screen text, and the writer that
// breaks a text into the lines of the measure box and adds one text entity
// per line.
//
// The measure box is the hidden formatting text box the engine's cell texts
// wrap with (platform/user's FormattingTextBox). The callers give it the
// text (CR LF pairs included), the font (SETTEXTBOXFONT) and the size, and
// give it the system font back afterwards.

#include "app/printing/vector_adders.h"
#include "platform/cad/document.h"
#include "platform/gdi/gdi_types.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace relaywright {

// The program's measure box (created and registered on first use).
int32_t VectorMeasureBox();

// "1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ/\".
extern const std::string_view kWidthFactorSample;

struct VdFont {
    std::string face;
    float size = 0; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// The tick count in decimal, read again until no text style has that name.
std::string GetUniqueVDName(const cad::Document& document);
// The name of the style for the face and flags: the first style of the same
// face (trimmed, any case) and the same flags, else a new one. (The style
// keeps the flags, so a plain text after a bold one of its face stays plain.)
std::string GetVDTextStyleName(cad::Document& document, const VdFont& font);
// The metrics of the font; all zero when it cannot be made.
gdi::TEXTMETRIC GetFontTextMetrics(const VdFont& font);
// 1.36 x the sample's screen width in pixels / its width as a text of the
// style as high as the font's ascent (a blank sample: kWidthFactorSample).
// The sample entity is added and deleted again.
double GetVDTextWidthFactor(cad::Document& document, std::string_view style, std::string_view sample,
                            const VdFont& font);

// What every text of one font needs: the document's style for it, the
// font's metrics and its width factor (measured on the default sample).
struct VdFontSetup {
    std::string style;
    gdi::TEXTMETRIC metrics{};
    double widthFactor = 1;
};
VdFontSetup PrepareVDFont(cad::Document& document, const VdFont& font);

// The font made for `font` (as SETTEXTBOXFONT makes it) on the measure box
// while this lives; then the box gets the system font back and the font is
// deleted.
class VdMeasureBoxFont {
public:
    explicit VdMeasureBoxFont(const VdFont& font);
    ~VdMeasureBoxFont();
    VdMeasureBoxFont(const VdMeasureBoxFont&) = delete;
    VdMeasureBoxFont& operator=(const VdMeasureBoxFont&) = delete;

private:
    gdi::HFONT font_;
};

// The measure box sized `width` x `height` pixels.
void SizeVDMeasureBox(int32_t width, int32_t height);
// The measure box holding `text` (in the code page, CR LF pairs kept).
void SetVDMeasureBoxText(std::string_view text);

// Where a wrapped text goes: its box (top and bottom already flipped, top the
// larger y), the horizontal alignment (0 left, 1 centre, 2 right) and the
// vertical one (1 centre, 2 bottom, any other top).
struct VdTextBox {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    int32_t hAlign = 0;
    int32_t vAlign = 0;
};

// The text (CR LF pairs removed) in the lines the measure box makes, one
// entity per line, at most `maxLines` (0 no limit); nothing for a blank text.
void AddVDWrappedText(cad::Document& document, int32_t measureBox, std::string_view text,
                      const gdi::TEXTMETRIC& metrics, double widthFactor, const VdTextBox& box,
                      std::string_view styleName, int32_t penColour, double penWidth, const VdTarget& target,
                      int32_t verticalJustify, int32_t maxLines);

} // namespace relaywright
