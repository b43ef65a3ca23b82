/*
 * Reads, checks, formats and writes the page of the PDF export. Sizes are floats in inches
 * throughout; millimetres appear when the paper table is built and when texts are made for the
 * user. Reading repairs margins that leave too little room by setting them to zero, whereas
 * checkPdfPage reports the first problem and changes nothing. The paper table, the field texts and
 * the problem's field number follow orders that the dialog relies on.
 */
#include "app/printing/pdf_page_options_rules.h"

#include "app/printing/export_page_layout.h"
#include "app/settings/settings_ini.h"
#include "app/text/number_utils.h"
#include "shared/le_codec.h"
#include "shared/vbmath.h"

#include <cstdio>

namespace relaywright {

namespace {

constexpr float kSmallestSide = 1;
constexpr float kLargestSide = 99.99f;
// Reading tolerates pages down to this work area; checkPdfPage is stricter and asks for
// kSmallestSide, a whole inch.
constexpr float kLeastLaidOutWork = 0.25f;
constexpr double kLongestText = 100;

float rounded(float value, int decimals) { return static_cast<float>(rw::roundDecimals(value, decimals)); }

constexpr PdfPaper mm(const char* name, double width, double height)
{
    return {name, static_cast<float>(width / 25.4), static_cast<float>(height / 25.4)};
}

float readNumber(std::string_view key, double fallback, double minimum, double maximum)
{
    return iniSingle(GetIniValue("", kPdfExportSettingsSection, key, fallback, kIniNumber, minimum, maximum));
}

std::string readText(std::string_view key)
{
    return iniText(GetIniValue("", kPdfExportSettingsSection, key, std::string(), kIniText, kNotSet, kLongestText));
}

// Drops both margins when they leave under a quarter inch: on a side of 3, margins 2 and 2 leave
// -1 and become 0, while 2 and 0.75 leave exactly 0.25 and stay.
void zeroPairLeavingTooLittle(float side, float& first, float& second)
{
    if (side - first - second < kLeastLaidOutWork) first = second = 0;
}

// "...minimum of 1 inch." or of 25.4 millimeters; "...cannot exceed 99.99 inches." or 2539.75 millimeters.
std::string sideLimitText(const char* side, bool largest, bool millimetres)
{
    const std::string start = std::string("The ") + side + " of the paper ";
    if (!millimetres)
        return start + (largest ? "cannot exceed 99.99 inches." : "must be a minimum of 1 inch.");
    const float limit = rounded(InchesToMillimeters(largest ? kLargestSide : kSmallestSide), 2);
    return start + (largest ? "cannot exceed " : "must be a minimum of ") + compactNumberText(limit) + " millimeters.";
}

} // namespace

std::array<PdfPaper, kPdfPaperCount> pdfPaperTable()
{
    // The row number doubles as the row in the dialog's paper list, and the custom entry must stay
    // last because pdfPaperIndex stops before it. The plain B and the ISO B rows differ: B5 is 182
    // by 257 mm, ISO B5 176 by 250.
    return {{
        {"Letter", 8.5f, 11}, {"Legal", 8.5f, 14}, {"Ledger", 11, 17}, {"Executive", 7.5f, 10},
        mm("A0", 841, 1189), mm("A1", 594, 841), mm("A2", 420, 594), mm("A3", 297, 420), mm("A4", 210, 297),
        mm("A5", 148, 210), mm("A6", 105, 148), mm("A7", 74, 105), mm("A8", 52, 74), mm("A9", 37, 52),
        mm("A10", 26, 37),
        mm("B0", 1030, 1456), mm("B1", 728, 1030), mm("B2", 515, 728), mm("B3", 364, 515), mm("B4", 257, 364),
        mm("B5", 182, 257), mm("B6", 128, 182), mm("B7", 91, 128), mm("B8", 64, 91), mm("B9", 45, 64),
        mm("B10", 32, 45),
        mm("C0", 917, 1297), mm("C1", 648, 917), mm("C2", 458, 648), mm("C3", 324, 458), mm("C4", 229, 324),
        mm("C5", 162, 229), mm("C6", 114, 162), mm("C7", 81, 114),
        mm("ISO B0", 1000, 1414), mm("ISO B1", 707, 1000), mm("ISO B2", 500, 707), mm("ISO B3", 353, 500),
        mm("ISO B4", 250, 353), mm("ISO B5", 176, 250), mm("ISO B6", 125, 176), mm("ISO B7", 88, 125),
        mm("ISO B8", 62, 88), mm("ISO B9", 44, 62), mm("ISO B10", 31, 44),
        {"Custom...", 0, 0},
    }};
}

int32_t pdfPaperIndex(const std::array<PdfPaper, kPdfPaperCount>& table, float width, float height)
{
    // Both sides are compared at two decimals, so a typed 8.27 by 11.69 still finds A4, whose
    // exact width is 210 / 25.4 = 8.2677. Width and height are not swapped: 11 by 8.5 is custom,
    // not Letter.
    const float w = rounded(width, 2), h = rounded(height, 2);
    for (int32_t row = 0; row < kPdfCustomPaper; ++row) {
        const PdfPaper& paper = table[static_cast<size_t>(row)];
        if (rounded(paper.width, 2) == w && rounded(paper.height, 2) == h) return row;
    }
    return kPdfCustomPaper;
}

// Gives a reference, so that a caller can assign through it. Pass margins only: the width and
// height fields would fall through to the bottom margin.
float& PdfPageValues::margin(PdfPageField field)
{
    switch (field) {
    case kPdfLeft: return left;
    case kPdfRight: return right;
    case kPdfTop: return top;
    default: return bottom;
    }
}

PdfPageValues ReadPdfPageValues()
{
    PdfPageValues v;
    v.width = readNumber("Page Width", 8.5, kSmallestSide, kLargestSide);
    v.height = readNumber("Page Height", 11, kSmallestSide, kLargestSide);
    // The size has to be read first, as it bounds the margins. A width of 8.5 allows (8.5 - 1) / 2
    // = 3.75 a side, so two margins at their limit still leave one inch.
    const double sideRoom = (v.width - 1.0) / 2, endRoom = (v.height - 1.0) / 2;
    v.left = readNumber("Page Left Margin", 0.5, 0, sideRoom);
    v.right = readNumber("Page Right Margin", 0.5, 0, sideRoom);
    v.top = readNumber("Page Top Margin", 0.5, 0, endRoom);
    v.bottom = readNumber("Page Bottom Margin", 0.5, 0, endRoom);
    v.orientation = iniInt(GetIniValue("", kPdfExportSettingsSection, "Page Orientation", 0.0, kIniNumber, 0, 1));
    // The bounds above come from the stored width and height, but the pairs have to fit the page
    // as laid out, so they are tested again once the orientation is known.
    zeroPairLeavingTooLittle(v.laidOutWidth(), v.left, v.right);
    zeroPairLeavingTooLittle(v.laidOutHeight(), v.top, v.bottom);
    return v;
}

PdfDocumentTexts ReadPdfDocumentTextSettings() { return {readText("Title"), readText("Author"), readText("Subject")}; }

std::string compactNumberText(double value)
{
    // Seven significant digits without trailing zeros: 8.5 stays "8.5", 11 becomes "11", and the
    // A4 width becomes "8.267717".
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", value);
    return text;
}

void WritePdfPageSettings(const PdfPageValues& v, const PdfDocumentTexts& texts)
{
    // Declared first so that it is still alive for the last write below.
    const IniBatch oneWrite;
    const auto write = [](std::string_view key, const std::string& value) {
        WriteIniValue(MainSettingsFile(), kPdfExportSettingsSection, key, value);
    };
    write("Page Width", compactNumberText(v.width));
    write("Page Height", compactNumberText(v.height));
    write("Page Left Margin", compactNumberText(v.left));
    write("Page Right Margin", compactNumberText(v.right));
    write("Page Top Margin", compactNumberText(v.top));
    write("Page Bottom Margin", compactNumberText(v.bottom));
    write("Page orientation", std::to_string(v.orientation));
    write("Author", rw::le::trim(texts.author));
    write("Title", rw::le::trim(texts.title));
    write("Subject", rw::le::trim(texts.subject));
}

std::array<std::string, 6> pdfFieldTexts(const PdfPageValues& v, bool millimetres)
{
    const auto size = [&](float inches) {
        return compactNumberText(millimetres ? rounded(InchesToMillimeters(inches), 2) : rounded(inches, 2));
    };
    const auto margin = [&](float inches) {
        // Margins in millimetres get one decimal where sizes get two: half an inch shows as
        // "12.7". In inches both get two.
        return compactNumberText(millimetres ? rounded(InchesToMillimeters(inches), 1) : rounded(inches, 2));
    };
    return {size(v.laidOutWidth()), size(v.laidOutHeight()), margin(v.left), margin(v.right), margin(v.top),
            margin(v.bottom)};
}

// Returns the first problem found, sides before margins, or nothing when the page is usable.
// Values exactly at a limit pass.
std::optional<PdfPageProblem> checkPdfPage(const PdfPageValues& v, bool millimetres, bool marginsOnly)
{
    const float w = v.laidOutWidth(), h = v.laidOutHeight();
    if (!marginsOnly) {
        if (w < kSmallestSide) return PdfPageProblem{sideLimitText("width", false, millimetres), "Invalid Width Setting", kPdfWidth};
        if (w > kLargestSide) return PdfPageProblem{sideLimitText("width", true, millimetres), "Invalid Width Setting", kPdfWidth};
        if (h < kSmallestSide) return PdfPageProblem{sideLimitText("height", false, millimetres), "Invalid Height Setting", kPdfHeight};
        if (h > kLargestSide) return PdfPageProblem{sideLimitText("height", true, millimetres), "Invalid Height Setting", kPdfHeight};
    }
    // On a width of 8.5, margins of 4 and 3.5 leave exactly 1 and pass; 4 and 4 leave 0.5 and
    // fail, with the left margin named as the field to correct.
    if (w - v.left - v.right < kSmallestSide)
        return PdfPageProblem{"The combined total of the left and right margins are too large for the current width of "
                              "the paper. You must increase the width of the paper or reduce one or both margin values.",
                              "Invalid Margin Setting", kPdfLeft};
    if (h - v.top - v.bottom < kSmallestSide)
        return PdfPageProblem{"The combined total of the top and bottom margins are too large for the current height "
                              "of the paper. You must increase the height of the paper or reduce one or both margin "
                              "values.",
                              "Invalid Margin Setting", kPdfTop};
    // Needs its own test because a negative margin can hide in the sums above: left -1 and right 8
    // on a width of 8.5 appear to leave 1.5.
    for (const PdfPageField field : {kPdfLeft, kPdfRight, kPdfTop, kPdfBottom})
        if (v.marginValue(field) < 0)
            return PdfPageProblem{"Margin values cannot be less than zero.", "Margin Value", field};
    return std::nullopt;
}

} // namespace relaywright
