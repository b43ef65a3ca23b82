#pragma once
// The rules of the PDF document settings dialog (frmCreatePDFPageOptions)
// apart from its window: the 46 papers and the size lookup, the values read
// from and written to "PDF Export Settings", what the six number fields
// show in inches or millimetres, and the checks "Ok" makes.
//
// The paper is kept upright (width below height); the fields show it as it
// lies: a landscape page exchanges width and height. Left and right margins
// belong to the laid-out width, top and bottom to its height.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace relaywright {

struct PdfPaper {
    const char* name;
    float width;  // inches, upright
    float height;
};
inline constexpr int32_t kPdfPaperCount = 46;
inline constexpr int32_t kPdfCustomPaper = 45;
// "Letter" .. "ISO B10" and "Custom..." (0 x 0 until a size is typed).
std::array<PdfPaper, kPdfPaperCount> pdfPaperTable();
// The first of rows 0..44 whose size, each side rounded to 2 decimals,
// equals `width` x `height` rounded likewise; else kPdfCustomPaper.
int32_t pdfPaperIndex(const std::array<PdfPaper, kPdfPaperCount>& table, float width, float height);

// The six number fields in their order.
enum PdfPageField : int32_t { kPdfWidth, kPdfHeight, kPdfLeft, kPdfRight, kPdfTop, kPdfBottom };

struct PdfPageValues {
    float width = 8.5f; // upright
    float height = 11;
    float left = 0.5f, right = 0.5f, top = 0.5f, bottom = 0.5f;
    int32_t orientation = 0; // 0 portrait, 1 landscape

    float laidOutWidth() const { return orientation == 1 ? height : width; }
    float laidOutHeight() const { return orientation == 1 ? width : height; }
    // The laid-out width or height a field sets.
    void setLaidOutWidth(float value) { (orientation == 1 ? height : width) = value; }
    void setLaidOutHeight(float value) { (orientation == 1 ? width : height) = value; }
    float& margin(PdfPageField field);
    float marginValue(PdfPageField field) const { return PdfPageValues(*this).margin(field); }
};

struct PdfDocumentTexts {
    std::string title, author, subject;
};

// The page keys with their defaults and ranges (the margins held to half of
// the upright side less an inch), then the pairs that leave less than a
// quarter inch of the laid-out page zeroed.
PdfPageValues ReadPdfPageValues();
PdfDocumentTexts ReadPdfDocumentTextSettings();
// "Page Width", "Page Height", the four margins, "Page orientation",
// "Author", "Title", "Subject" (trimmed): numbers of up to seven significant
// digits without trailing zeros.
void WritePdfPageSettings(const PdfPageValues& values, const PdfDocumentTexts& texts);

// What the fields show: inches to 2 decimals; millimetres, sizes to 2 and
// margins to 1 decimal.
std::array<std::string, 6> pdfFieldTexts(const PdfPageValues& values, bool millimetres);
// A number of up to seven significant digits without trailing zeros.
std::string compactNumberText(double value);

// The first check that fails: its message, caption and the field to fix.
struct PdfPageProblem {
    std::string message;
    std::string caption;
    PdfPageField field = kPdfWidth;
};
std::optional<PdfPageProblem> checkPdfPage(const PdfPageValues& values, bool millimetres, bool marginsOnly);

} // namespace relaywright
