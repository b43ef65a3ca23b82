/*
 * Checks a label text format, applies it to a document selection, and measures and fits text to a
 * label. Measuring uses a font whose pixel size is its point size in twips, so widths, heights and
 * baselines come out in twips and compare directly with the page record. FitLabelText ties these
 * together: it measures one copy of the text, repeats it as often as the label's height allows,
 * measures again and returns the distance that moves the block to the label's lower edge. The
 * scratch document is shared state that each fit overwrites.
 */
#include "app/documents/label_text.h"

#include "app/dialogs/form_helpers.h"
#include "app/documents/document_content.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"
#include "shared/vbmath.h"

#include <QFontMetricsF>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace relaywright {

namespace {

constexpr int32_t kTwipsPerPoint = 20;
constexpr int32_t kLargestFontSize = 199;

bool inRange(int32_t value, int32_t least, int32_t most)
{
    return value >= least && value <= most;
}

// Style flags are 0 for off and -1 for on. Validation refuses other values, while the code
// applying a format takes anything but 0 as on.
bool isStyleFlag(int32_t value)
{
    return value == 0 || value == -1;
}

// The lines of a text whose lines end in CR LF (a lone LF ends one too).
std::vector<QString> splitLines(std::string_view text)
{
    std::vector<QString> lines;
    size_t start = 0;
    // Empty text gives one empty line and a closing line break gives an empty last line, so there
    // is always at least one line to measure.
    for (;;) {
        const size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(toQt(line));
        if (end == std::string_view::npos) return lines;
        start = end + 1;
    }
}

Qt::Alignment qtAlignment(int32_t alignment)
{
    switch (alignment) {
    case kLabelAlignRight: return Qt::AlignRight;
    case kLabelAlignCentre: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

// The scratch pane as a label frame `width` twips wide holding `text` in the format.
void showInScratchPane(const rw::LabelTextFormat& format, int32_t width, const std::string& text)
{
    DocumentContent& scratch = documentContent(kScratchDocument);
    scratch.clear();
    scratch.page.left = scratch.page.right = scratch.page.top = scratch.page.bottom = 0;
    scratch.page.width = width;
    scratch.page.height = 31680;
    const std::vector<QString> lines = splitLines(text);
    // The lines are joined with a bare LF because the document starts a new paragraph at each one;
    // the CR was removed by splitLines.
    scratch.text().setPlainText(QStringList(lines.begin(), lines.end()).join(QLatin1Char('\n')));
    QTextCursor all(&scratch.text());
    all.select(QTextCursor::Document);
    ApplyLabelTextFormat(all, format);
}

// The separator stands between copies and not after the last, so the number of lines is exactly
// count times that of one copy. FitLabelText relies on this when it divides heights.
std::string repeatedLines(const std::string& text, int32_t count)
{
    std::string lines = text;
    for (int32_t n = 1; n < count; ++n) lines += "\r\n" + text;
    return lines;
}

} // namespace

rw::LabelTextFormat GetDefaultLabelTextFormat()
{
    rw::LabelTextFormat format{};
    rw::le::storeText(reinterpret_cast<uint8_t*>(format.FontName), "Arial", sizeof format.FontName);
    format.FontSize = 8;
    format.Alignment = kLabelAlignCentre;
    format.LineSpacing = 125;
    return format;
}

std::string labelFontName(const rw::LabelTextFormat& format)
{
    return rw::le::trim(std::string_view(format.FontName, sizeof format.FontName));
}

// Returns -1 for a valid format and 0 for an invalid one. FitLabelText uses -1 the other way, for
// failure.
int32_t ValidateLabelTextFormat(const rw::LabelTextFormat& f)
{
    const bool distancesValid =
        std::all_of(std::begin(f.InnerDistance), std::end(f.InnerDistance), [](int32_t d) { return inRange(d, 0, 1440); });
    const bool valid = !labelFontName(f).empty() && inRange(f.FontSize, 1, kLargestFontSize) && isStyleFlag(f.Bold) &&
                       isStyleFlag(f.Italic) && isStyleFlag(f.Underline) && isStyleFlag(f.Strikethrough) &&
                       inRange(f.Alignment, 0, 2) && inRange(f.TextColour, 0, 0xFFFFFF) && distancesValid &&
                       inRange(f.LineSpacing, 90, 200) && inRange(f.Further1, 0, 99) && inRange(f.Further2, 0, 10);
    return valid ? -1 : 0;
}

// Merging changes just the properties set here and leaves others on the selection, such as a text
// colour, as they were.
void ApplyLabelTextFormat(QTextCursor& selection, const rw::LabelTextFormat& format)
{
    QTextCharFormat characters;
    characters.setFontFamilies({toQt(labelFontName(format))});
    characters.setFontPointSize(format.FontSize);
    characters.setFontWeight(format.Bold != 0 ? QFont::Bold : QFont::Normal);
    characters.setFontItalic(format.Italic != 0);
    characters.setFontUnderline(format.Underline != 0);
    characters.setFontStrikeOut(format.Strikethrough != 0);
    selection.mergeCharFormat(characters);
    ApplyLabelParagraphFormat(selection, format);
}

void ApplyLabelParagraphFormat(QTextCursor& selection, const rw::LabelTextFormat& format)
{
    QTextBlockFormat paragraph;
    paragraph.setAlignment(qtAlignment(format.Alignment));
    paragraph.setLineHeight(format.LineSpacing, QTextBlockFormat::ProportionalHeight);
    selection.mergeBlockFormat(paragraph);
}

// One font pixel stands for one twip: 8 points become 160 pixels. The metrics therefore do not
// depend on the screen's resolution, and hinting is turned off so that it does not adjust glyphs
// to that large pixel grid.
QFont labelTextFont(const rw::LabelTextFormat& format)
{
    QFont font(toQt(labelFontName(format)));
    // A size outside the valid range (a damaged diagram) is held to it.
    font.setPixelSize(std::clamp(format.FontSize, 1, kLargestFontSize) * kTwipsPerPoint);
    font.setBold(format.Bold != 0);
    font.setItalic(format.Italic != 0);
    font.setUnderline(format.Underline != 0);
    font.setStrikeOut(format.Strikethrough != 0);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

LabelTextLayout LayOutLabelText(const rw::LabelTextFormat& format, int32_t frameWidth, std::string_view text)
{
    LabelTextLayout layout;
    layout.font = labelTextFont(format);
    const QFontMetricsF metrics(layout.font);
    // A font line spacing of 184 twips at 125 percent gives 230. The lower limit of 1 keeps the
    // layout's height above zero, which FitLabelText needs as a divisor.
    layout.lineHeight = std::max(1, rw::roundHalfEven(metrics.lineSpacing() * format.LineSpacing / 100.0));
    double widest = 0;
    for (const QString& line : splitLines(text)) {
        // Nothing is wrapped. A line wider than the frame gets a negative x when centred or right
        // aligned: 1200 in a frame of 1000 starts at -100 when centred.
        LabelTextLine placed{line, 0, 0, metrics.horizontalAdvance(line)};
        if (format.Alignment == kLabelAlignRight) placed.x = frameWidth - placed.width;
        else if (format.Alignment == kLabelAlignCentre) placed.x = (frameWidth - placed.width) / 2;
        // The ascent is counted from the line's top, so extra line spacing falls below the text.
        placed.baseline = layout.height + metrics.ascent();
        layout.height += layout.lineHeight;
        widest = std::max(widest, placed.width);
        layout.lines.push_back(std::move(placed));
    }
    // Rounding up keeps a line that is a fraction of a twip too wide from passing as fitting.
    layout.width = static_cast<int32_t>(std::ceil(widest));
    return layout;
}

int32_t FitLabelText(const rw::WireLabelPage& page, const rw::LabelTextFormat& format, const std::string& text,
                     int32_t& verticalOffset, std::string& fittedText)
{
    // The return value reads this again at the end, so an error left by an earlier call must be
    // cleared first.
    LastScratchError() = 0;
    verticalOffset = 0;
    fittedText.clear();
    const int32_t width = page.LabelWidth, height = page.LabelHeight;

    showInScratchPane(format, width, text);
    const LabelTextLayout single = LayOutLabelText(format, width, text);
    // The block grows by the whole text at a time while it fits the label
    // (and the frame it is measured in); a text too large alone stays one.
    int32_t copies = 1;
    // Whole copies only: a label height of 720 and a text height of 230 give 3 copies, a block of
    // 690 and an offset of 30, provided the measuring frame is at least as high as the label.
    if (single.width <= width && single.height <= height)
        copies = std::max(1, std::min(height, kFittingFrameHeight) / single.height);
    const std::string grown = repeatedLines(text, copies);

    showInScratchPane(format, width, grown);
    const LabelTextLayout block = LayOutLabelText(format, width, grown);
    // Every line lies wholly inside the label once the block's last line
    // touches the lower edge; a block taller than the label would need a
    // negative distance above it, which the frame refuses.
    const int32_t distance = height - block.height;
    // When the block is too tall the offset keeps its 0, yet fittedText still receives the single
    // copy.
    if (distance < 0) ReportDocumentError(kScratchDocument, kInvalidPropertyValue, "Invalid property value");
    else verticalOffset = distance;
    fittedText = grown;
    return LastScratchError() != 0 ? -1 : 0;
}

} // namespace relaywright
