#pragma once
// The exporter's arguments: one "key=value" item per argument, keys matched
// ignoring case, each item given once. The program passes them as a list
// (never one string for a shell), so a value may hold blanks, quotes and
// "=" as it stands.
//
// Every run: ShowParams, ShowErrors ("True"/"False"), ProjectFilePath (the
// saved vector document), ExportFilePath (the target), ExportType (1 PDF,
// 2 DXF), ReturnResultsFilePath (the result file). A PDF adds
// PDFPropertiesINIPath, PDFTitleText, PDFAuthorText, PDFSubjectText,
// PDFPaperWidth, PDFPaperHeight (inches, the paper upright),
// PDFPaperOrientation (0 portrait, 1 landscape), PDFPaperMarginLeft,
// ...Right, ...Top, ...Bottom (inches; left and right across the laid-out
// page, top and bottom down it), PDFPAGEROWS and PDFPAGECOLS; a DXF adds
// ExportVersion ("12", "14", "2000", "2004", "2007", "2010" or "2013").
// Numbers are in the C locale ("8.5").

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace exporter {

enum class ExportType { Pdf = 1, Dxf = 2 };

struct PdfOptions {
    QString settingsFile; // named by the program; nothing here reads it
    QString title;
    QString author;
    QString subject;
    double paperWidth = 8.5;
    double paperHeight = 11;
    bool landscape = false;
    double marginLeft = 0;
    double marginRight = 0;
    double marginTop = 0;
    double marginBottom = 0;
    int rows = 1;
    int columns = 1;

    // The paper as laid out (turned in landscape), inches.
    double laidOutWidth() const { return landscape ? paperHeight : paperWidth; }
    double laidOutHeight() const { return landscape ? paperWidth : paperHeight; }
};

struct ExportRequest {
    bool showParams = false;
    bool showErrors = true;
    QString projectFile;
    QString exportFile;
    QString resultFile;
    ExportType type = ExportType::Pdf;
    PdfOptions pdf;
    QString dxfVersion; // as given, trimmed
    // The items as given, for ShowParams.
    std::vector<std::pair<QString, QString>> items;
};

// The request, or why there is none; the result file and whether to show
// errors are known as far as the arguments tell them.
struct ParsedArguments {
    std::optional<ExportRequest> request;
    QString error;
    QString resultFile;
    bool showErrors = true;
};

ParsedArguments parseArguments(const QStringList& arguments);

// The DXF versions offered, oldest first.
const QStringList& dxfVersions();

} // namespace exporter
