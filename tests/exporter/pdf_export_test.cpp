/*
 * Checks the PDF export at two levels. The page choice and the XMP text are tested by direct calls
 * on documents built in memory. Whole runs save a document, start the exporter on it and read the
 * finished file back with pdfinfo, pdftotext and pdftoppm, which must be installed. Positions in
 * the rendered pages are worked out as inches times the resolution, counted from the top left
 * corner of the paper.
 */
#include "exporter/pdf_export.h"
#include "tests/exporter/exporter_test_support.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace exporter;
using namespace exporter_test;

namespace {

// Keeps the order pagesToExport gives. An error text instead of pages yields an empty list, which
// no test here expects, so the comparison fails.
std::vector<int> pageNumbers(const cad::Document& d, int rows, int columns)
{
    const auto pages = pagesToExport(d, rows, columns);
    std::vector<int> numbers;
    if (const auto* list = std::get_if<std::vector<PdfPage>>(&pages))
        for (const PdfPage& p : *list) numbers.push_back(p.number);
    return numbers;
}

// The counterpart of pageNumbers: empty when there are pages, so a test that expects an error
// fails if the pages are accepted.
std::string errorOf(const cad::Document& d, int rows, int columns)
{
    const auto pages = pagesToExport(d, rows, columns);
    const QString* error = std::get_if<QString>(&pages);
    return error != nullptr ? error->toStdString() : "";
}

// Points into `d` itself, so a test can change the entity in place. The callers use the result
// unchecked, so the name must be one that pagedDocument gives.
cad::Entity* named(cad::Document& d, const std::string& name)
{
    for (cad::Entity& e : d.entities())
        if (e.name == name) return &e;
    return nullptr;
}

class PdfExportRun : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString project = dir.filePath("1.vdf");
    QString target = dir.filePath("Plant (Ladder Diagram).pdf");
    QString result = dir.filePath("2.dat");

    ProgramState exportPdf(const cad::Document& d, const Arguments& arguments)
    {
        // EXPECT and not ASSERT, as GoogleTest's ASSERT macros work only in functions that return
        // void.
        EXPECT_TRUE(cad::saveDocument(d, project.toStdString()));
        return runExporter(arguments.list());
    }

    // The "key: value" lines pdfinfo prints.
    std::map<std::string, std::string> pdfInfo(const QStringList& options = {})
    {
        const ProgramState info = runProgram("pdfinfo", options + QStringList{target});
        std::map<std::string, std::string> fields;
        for (const QString& line : info.out.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            // Only the first colon parts key from value, so a value may hold colons itself. A
            // field that isn't printed reads as "" from the map, and the comparison with it fails.
            if (colon > 0) fields[line.left(colon).toStdString()] = line.mid(colon + 1).trimmed().toStdString();
        }
        return fields;
    }

    // The "-" sends the text to stdout instead of a file.
    std::string pdfText() { return runProgram("pdftotext", {"-layout", target, "-"}).out.toStdString(); }
};

} // namespace

TEST(PdfPages, MarkedPagesInPageNumberOrderOnTheirGrid)
{
    // The marks are given as 4, 1 and the pages must come out as 1, 4.
    EXPECT_EQ(pageNumbers(pagedDocument(2, 2, {4, 1}), 2, 2), (std::vector<int>{1, 4}));
    // A lone page is exported whatever its mark.
    EXPECT_EQ(pageNumbers(pagedDocument(1, 1, {}), 1, 1), (std::vector<int>{1}));
    EXPECT_EQ(errorOf(pagedDocument(1, 3, {}), 1, 3), "No page of the document is marked for export.");

    const std::string mismatch = "The pages of the document do not form the grid of 2 rows and 2 columns asked for.";
    EXPECT_EQ(errorOf(pagedDocument(2, 1, {1}), 2, 2), mismatch); // too few
    EXPECT_EQ(errorOf(pagedDocument(1, 4, {1}), 2, 2), mismatch); // numbered for another grid
    cad::Document renamed = pagedDocument(2, 2, {1});
    // Row 2, column 1 of two columns is number 1 + (2 - 1) * 2 = 3. The x in its place breaks the
    // name's pattern, while the count of pages stays right.
    named(renamed, "PAGE_2_1_3")->name = "PAGE_2_1_x";
    EXPECT_EQ(errorOf(renamed, 2, 2), mismatch);
    cad::Document flat = pagedDocument(2, 2, {1});
    // The corner is where pagedDocument puts page 2; only the height changes, from 10 to 0.
    named(flat, "PAGE_1_2_2")->shape = cad::Rectangle{{7.5, 10}, 7.5, 0};
    EXPECT_EQ(errorOf(flat, 2, 2), mismatch);
}

TEST(PdfPages, XmpHoldsTheTextsEscaped)
{
    const std::string xmp = xmpMetadata("Plant \"A\" & <B>", "A. Teacher", "").toStdString();
    EXPECT_NE(xmp.find("<rdf:li xml:lang=\"x-default\">Plant &quot;A&quot; &amp; &lt;B&gt;</rdf:li>"), std::string::npos);
    EXPECT_NE(xmp.find("<dc:creator><rdf:Seq><rdf:li>A. Teacher</rdf:li></rdf:Seq></dc:creator>"), std::string::npos);
    // The empty third text must leave its element out rather than write an empty one.
    EXPECT_EQ(xmp.find("dc:description"), std::string::npos);
}

TEST_F(PdfExportRun, MarkedPagesOnLetterWithRealTextAndTheDocumentTexts)
{
    Arguments a = pdfArguments(project, target, result, 2, 2);
    a.set("PDFTitleText", "Plant \"North\", line 2");
    const ProgramState run = exportPdf(pagedDocument(2, 2, {1, 4}), a);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err.toStdString(), "");
    // A run that succeeds leaves the result file there but empty; readText would give "<missing>"
    // if there were none.
    EXPECT_EQ(readText(result), "");

    std::map<std::string, std::string> info = pdfInfo();
    EXPECT_EQ(info["Pages"], "2");
    // In points, 72 to the inch: 8.5 * 72 = 612 and 11 * 72 = 792.
    EXPECT_EQ(info["Page size"].rfind("612 x 792 pts", 0), 0u) << info["Page size"];
    EXPECT_EQ(info["Title"], "Plant \"North\", line 2");
    EXPECT_EQ(info["Creator"], "Relaywright");
    const std::string meta = runProgram("pdfinfo", {"-meta", target}).out.toStdString();
    EXPECT_NE(meta.find("A. Teacher"), std::string::npos) << meta;
    EXPECT_NE(meta.find("Motor control"), std::string::npos) << meta;

    const std::string text = pdfText();
    EXPECT_NE(text.find("Text of page 1"), std::string::npos) << text;
    EXPECT_NE(text.find("Text of page 4"), std::string::npos) << text;
    EXPECT_EQ(text.find("Text of page 2"), std::string::npos) << text;
    // The search minds case, so the "Text of page 1" in the diagram doesn't match.
    EXPECT_EQ(text.find("Page 1"), std::string::npos) << text; // the frozen page layer is not drawn
    EXPECT_LT(text.find("Text of page 1"), text.find("Text of page 4"));

    // The first page as a picture: the box inside the margins, the line cut
    // off at the right margin (pdftoppm at 20 dpi: one inch is 20 pixels).
    const QString picture = QString::fromStdString(::testing::TempDir()) + "exporter_pdf_page";
    // With -singlefile the output is the given name plus ".png", without a page number.
    ASSERT_EQ(runProgram("pdftoppm", {"-r", "20", "-f", "1", "-l", "1", "-png", "-singlefile", target, picture}).exitCode, 0);
    const QImage page(picture + ".png");
    ASSERT_EQ(page.size(), QSize(170, 220));
    // The drawing's y runs upwards, so a height h on the 10 inch page lies 10.5 - h inches below
    // the paper's top. The box from 1 to 6 spans 4.5 to 9.5 inches, with row 140 at 7. The line at
    // 0.5 lies at 10 inches, row 200; it runs from 7.5 to 8.5 inches across and is cut at 8,
    // column 160.
    const auto inked = [&](int x, int y) { return qGray(page.pixel(x, y)) < 160; };
    EXPECT_TRUE(inked(30, 140));  // the box's left edge: 0.5 + 1 inch from the left, 1.5 to 6.5 from the top
    EXPECT_FALSE(inked(20, 140));
    EXPECT_TRUE(inked(155, 200)); // the line at 10.5 inches down, up to the right margin
    EXPECT_FALSE(inked(165, 200));
}

TEST_F(PdfExportRun, LandscapeTurnsThePaperAndItsMarginsFollowTheLayout)
{
    Arguments a = pdfArguments(project, target, result, 1, 1);
    a.set("PDFPaperOrientation", "1");
    a.set("PDFPaperMarginLeft", "2"); // across the laid-out (long) side
    cad::Document d;
    const uint32_t grid = d.addLayer("Grid");
    const uint32_t pages = d.addLayer("PAGES");
    d.layer(pages).frozen = true;
    // The page fills the room exactly: 11 - 2 - 0.5 = 8.5 wide and 8.5 - 0.5 - 0.5 = 7.5 high. So
    // it is drawn at full size and the pixel positions below hold.
    cad::Entity page = on(cad::Rectangle{{0, 0}, 8.5, 7.5}, pages);
    page.name = "PAGE_1_1_1";
    page.text = "0"; // a lone page goes out even when unmarked
    d.add(page);
    cad::Entity bar = on(cad::Rectangle{{0, 0}, 1, 7.5}, grid);
    bar.filled = true;
    d.add(bar);
    const ProgramState run = exportPdf(d, a);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(pdfInfo()["Page size"].rfind("792 x 612 pts", 0), 0u);
    const QString picture = QString::fromStdString(::testing::TempDir()) + "exporter_pdf_landscape";
    ASSERT_EQ(runProgram("pdftoppm", {"-r", "10", "-png", "-singlefile", target, picture}).exitCode, 0);
    const QImage image(picture + ".png");
    ASSERT_EQ(image.size(), QSize(110, 85));
    // At 10 dpi the bar covers columns 20 to 30, from the left margin of 2 inches to 3 inches.
    // Column 15 lies in the margin and column 35 beyond the bar.
    EXPECT_LT(qGray(image.pixel(25, 40)), 100); // the bar from 2 inches in
    EXPECT_GT(qGray(image.pixel(15, 40)), 200);
    EXPECT_GT(qGray(image.pixel(35, 40)), 200);

    // Paper given wider than high, upright: laid out as given.
    a.set("PDFPaperOrientation", "0");
    // The same sheet by another way: 11 x 8.5 without turning leaves the same room, so the
    // document still fits.
    a.set("PDFPaperWidth", "11");
    a.set("PDFPaperHeight", "8.5");
    ASSERT_EQ(exportPdf(d, a).exitCode, 0);
    EXPECT_EQ(pdfInfo()["Page size"].rfind("792 x 612 pts", 0), 0u) << pdfInfo()["Page size"];
}
