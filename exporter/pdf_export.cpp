/*
 * Draws the marked page rectangles of a document into a PDF, one sheet each. writePdf asks
 * pagesToExport for the checked pages before it touches the disk, then sets up the writer and lets
 * drawPage place the chosen rectangles with one shared painter. Page lengths are inches until
 * drawPage turns them into device dots. The output goes through a QSaveFile, so a return before
 * commitWhole leaves the target as it was.
 */
#include "exporter/pdf_export.h"

#include "exporter/export_files.h"
#include "platform/cad/renderer.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>

namespace exporter {

namespace {

constexpr int kDotsPerInch = 1200;
constexpr std::string_view kPagePrefix = "PAGE_";

// Row, column and number of a name "PAGE_r_c_n"; none for any other form.
std::optional<std::array<int, 3>> pageNumbersOf(std::string_view name)
{
    if (name.substr(0, kPagePrefix.size()) != kPagePrefix) return std::nullopt;
    std::array<int, 3> numbers{};
    std::string_view rest = name.substr(kPagePrefix.size());
    for (size_t i = 0; i < numbers.size(); ++i) {
        const size_t end = i + 1 < numbers.size() ? rest.find('_') : rest.size();
        const std::string_view digits = rest.substr(0, end);
        // The last part takes all that is left, so "PAGE_1_2_2_3" fails on the underscore in
        // "2_3". Nine digits at most keep std::stoi within an int.
        if (end == std::string_view::npos || digits.empty() || digits.size() > 9 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        numbers[i] = std::stoi(std::string(digits));
        rest = end < rest.size() ? rest.substr(end + 1) : std::string_view{};
    }
    return numbers;
}

QString gridMismatch(int rows, int columns)
{
    return QString("The pages of the document do not form the grid of %1 rows and %2 columns asked for.")
        .arg(rows)
        .arg(columns);
}

void drawPage(QPainter& painter, QSize device, const cad::Document& document, const PdfPage& page,
              const PdfOptions& options)
{
    // Example: paper 8.5 by 11 upright with margins of 0.5 gives a device of 10200 by 13200 dots
    // and a work area starting at 600, 600. The view is then centred 3.75 right of the box's left
    // side and 5 below its top, which puts that corner on dot 600, 600.
    const double dpi = kDotsPerInch;
    const QRectF work(options.marginLeft * dpi, options.marginTop * dpi,
                      (options.laidOutWidth() - options.marginLeft - options.marginRight) * dpi,
                      (options.laidOutHeight() - options.marginTop - options.marginBottom) * dpi);
    // Clips to the smaller of the room inside the margins and the rectangle itself, so
    // neighbouring pages of the drawing do not show.
    const QRectF area = work & QRectF(work.topLeft(), QSizeF(page.box.width() * dpi, page.box.height() * dpi));
    // The page rectangle's top-left corner on the work area's, an inch a unit.
    const cad::View view{{page.box.left + (device.width() / 2.0 - work.left()) / dpi,
                          page.box.top + (work.top() - device.height() / 2.0) / dpi},
                         dpi};
    cad::RenderOptions render;
    render.textAsGlyphs = true;
    painter.setClipRect(area);
    cad::render(painter, device, document, view, render);
    painter.setClipping(false);
}

QString escaped(const QString& text) { return text.toHtmlEscaped(); }

} // namespace

std::variant<std::vector<PdfPage>, QString> pagesToExport(const cad::Document& document, int rows, int columns)
{
    std::map<int, PdfPage> pages;
    std::map<int, bool> marked;
    for (const cad::Entity& e : document.entities()) {
        if (e.name.substr(0, kPagePrefix.size()) != kPagePrefix) continue;
        // A name with the prefix is a claim to be a page: a malformed one fails the whole export
        // and is not skipped.
        const auto numbers = pageNumbersOf(e.name);
        const cad::Box box = document.boundingBox(e);
        if (!numbers || !std::holds_alternative<cad::Rectangle>(e.shape) || !(box.width() > 0) || !(box.height() > 0))
            return gridMismatch(rows, columns);
        const auto [row, column, number] = *numbers;
        // Pages count along the rows: with 3 columns, row 2 column 1 must be number 1 + 1 * 3 = 4.
        // The range tests stand first, so the product is bounded by the grid asked for.
        if (row < 1 || row > rows || column < 1 || column > columns || number != column + (row - 1) * columns ||
            pages.count(number) > 0)
            return gridMismatch(rows, columns);
        pages[number] = PdfPage{number, row, column, box};
        marked[number] = e.text == "1";
    }
    // Each number kept is in range and unique, so an equal count proves that no cell is missing.
    if (static_cast<long long>(pages.size()) != static_cast<long long>(rows) * columns) return gridMismatch(rows, columns);
    std::vector<PdfPage> chosen;
    for (const auto& [number, page] : pages)
        if (pages.size() == 1 || marked[number]) chosen.push_back(page);
    if (chosen.empty()) return QString("No page of the document is marked for export.");
    return chosen;
}

// The texts are escaped because they land inside XML, where a bare "&" or "<" would break the
// packet.
QByteArray xmpMetadata(const QString& title, const QString& author, const QString& subject)
{
    QString description;
    if (!title.isEmpty())
        description += "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" + escaped(title) +
                       "</rdf:li></rdf:Alt></dc:title>\n";
    if (!author.isEmpty()) description += "<dc:creator><rdf:Seq><rdf:li>" + escaped(author) + "</rdf:li></rdf:Seq></dc:creator>\n";
    if (!subject.isEmpty())
        description += "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">" + escaped(subject) +
                       "</rdf:li></rdf:Alt></dc:description>\n";
    const QString packet =
        QString::fromUtf8("<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                          "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                          "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                          "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                          "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n") +
        description +
        "<xmp:CreatorTool>Relaywright</xmp:CreatorTool>\n"
        "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
    return packet.toUtf8();
}

QString writePdf(const cad::Document& document, const QString& target, const PdfOptions& options)
{
    const auto pages = pagesToExport(document, options.rows, options.columns);
    if (const QString* error = std::get_if<QString>(&pages)) return *error;
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) return notWritten(target, file.errorString());
    {
        // The block ends the painter and the writer before the file is committed, as both may
        // still write to it.
        QPdfWriter writer(&file);
        writer.setResolution(kDotsPerInch);
        writer.setTitle(options.title);
        writer.setCreator("Relaywright");
        writer.setDocumentXmpMetadata(xmpMetadata(options.title, options.author, options.subject));
        // ExactMatch keeps a size near a standard one from being snapped to it.
        const QPageSize paper(QSizeF(options.paperWidth, options.paperHeight), QPageSize::Inch, QString(),
                              QPageSize::ExactMatch);
        // The layout has no margins, so width and height span the whole sheet and drawPage applies
        // the margins itself. Landscape turns the upright paper: 8.5 by 11 becomes 13200 by 10200
        // dots.
        writer.setPageLayout(QPageLayout(paper, options.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (!painter.begin(&writer)) return notWritten(target, "the PDF could not be started");
        const QSize device(writer.width(), writer.height());
        bool first = true;
        for (const PdfPage& page : std::get<std::vector<PdfPage>>(pages)) {
            // begin has already opened the first page, so newPage is called between pages only.
            if (!first) writer.newPage();
            first = false;
            drawPage(painter, device, document, page, options);
        }
        painter.end();
    }
    return commitWhole(file, target);
}

} // namespace exporter
