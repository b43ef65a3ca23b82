#pragma once
// The PDF: one page for each page rectangle of the document marked "1" (a
// grid of one page is exported whatever its mark), in page-number order.
// The rectangles are the entities named "PAGE_<row>_<column>_<number>"; the
// grid they form must be the one the arguments name. Each paper is the
// laid-out paper; the page rectangle lands inside the margins, one drawing
// unit to the inch, clipped there. Layers are drawn as the document shows
// them (a frozen one not at all), texts as real text, pictures embedded.
// The title goes into the document information, the author and subject
// into its XMP metadata.

#include "exporter/exporter_arguments.h"
#include "platform/cad/document.h"

#include <QByteArray>
#include <QString>

#include <variant>
#include <vector>

namespace exporter {

struct PdfPage {
    int number = 0;
    int row = 0;
    int column = 0;
    cad::Box box;
};

// The pages to write, or why there are none.
std::variant<std::vector<PdfPage>, QString> pagesToExport(const cad::Document& document, int rows, int columns);

// The XMP packet of the document texts (those that are not empty).
QByteArray xmpMetadata(const QString& title, const QString& author, const QString& subject);

// Writes the PDF beside the target and renames it over the target once
// complete; an empty text, or why it was not written (nothing then left).
QString writePdf(const cad::Document& document, const QString& target, const PdfOptions& options);

} // namespace exporter
