#pragma once
// The wire labels' text: the one format all labels of a project share
// (`rw::LabelTextFormat`, kept by the engine), its default and validation, how
// a format is applied to text, and the fitting that decides what a label
// shows: the label's text repeated on as many lines as fit the label's height,
// pushed down by an offset so that the last line touches the label's lower
// edge.
//
// The layout is in twips, independent of the screen: the format's font at a
// pixel size of its points × 20, one line per paragraph (a label's text is
// never wrapped; what is wider than the label is cut by its frame), each line
// as high as the font's line spacing times the format's line spacing percent.
// FitLabelText and the drawing of the labels share `LayOutLabelText`, so a
// label shows exactly the lines that were fitted.
//
// FitLabelText works in the scratch pane txScratch (document_content.h):
// the pane holds the text being fitted with the format applied, as a label
// will show it. An error of the pane is kept in LastScratchError and ends the
// measuring; the one error the fitting meets is a line taller than the label,
// whose offset above the text would be negative (kInvalidPropertyValue).

#include "shared/records/wire.h"

#include <QFont>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QTextCursor;

namespace relaywright {

// LastScratchError's code for a frame distance that cannot be set.
inline constexpr int16_t kInvalidPropertyValue = 380;
// The height of the frame the fitting grows the text in; lines beyond it do
// not fit whatever the label's height.
inline constexpr int32_t kFittingFrameHeight = 30240;

enum LabelAlignment : int32_t { kLabelAlignLeft = 0, kLabelAlignRight = 1, kLabelAlignCentre = 2 };

// "Arial" 8 points, centred, line spacing 125 %, everything else 0.
rw::LabelTextFormat GetDefaultLabelTextFormat();
// -1 when every field lies in its range (a font name that is not blank once
// trimmed, size 1..199, the four styles 0 or -1, alignment 0..2, colour
// 0..0xFFFFFF, distances 0..1440, line spacing 90..200, the further values
// 0..99 and 0..10); else 0.
int32_t ValidateLabelTextFormat(const rw::LabelTextFormat& format);
std::string labelFontName(const rw::LabelTextFormat& format);

// Applies the format to the selected text of a text pane: font name (trimmed),
// size and the four styles, then the paragraph format.
void ApplyLabelTextFormat(QTextCursor& selection, const rw::LabelTextFormat& format);
// The paragraph part alone: alignment and line spacing.
void ApplyLabelParagraphFormat(QTextCursor& selection, const rw::LabelTextFormat& format);

// One line of a laid-out label text, in twips from the frame's top left.
struct LabelTextLine {
    QString text;
    double x = 0;        // where the line's text starts (by the alignment)
    double baseline = 0; // before the vertical offset
    double width = 0;
};
struct LabelTextLayout {
    QFont font;             // the format's font, its pixel size in twips
    int32_t lineHeight = 0; // one line with the line spacing
    std::vector<LabelTextLine> lines;
    int32_t width = 0;      // the widest line, rounded up
    int32_t height = 0;     // the lines' heights together
};
// The format's font with its pixel size in twips.
QFont labelTextFont(const rw::LabelTextFormat& format);
// Lays `text` (in the code page; lines separated by CR LF) out in a frame
// `frameWidth` twips wide.
LabelTextLayout LayOutLabelText(const rw::LabelTextFormat& format, int32_t frameWidth, std::string_view text);

// Fits `text` to the label of `page` (only its label width and height count):
// `fittedText` is the text on N lines (CR LF between them), N the most whose
// block fits the label's height, 1 when a single line is wider or taller than
// the label; `verticalOffset` the distance above the block that puts its last
// line on the label's lower edge. 0, or -1 when the scratch pane reported an
// error (the values found until then are kept).
int32_t FitLabelText(const rw::WireLabelPage& page, const rw::LabelTextFormat& format, const std::string& text,
                     int32_t& verticalOffset, std::string& fittedText);

} // namespace relaywright
