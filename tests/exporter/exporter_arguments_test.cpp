/*
 * Calls parseArguments directly with lists of "key=value" strings and checks the request or the
 * error text it gives back. Each list starts from a complete PDF or DXF run, and a test changes an
 * item or two, so the outcome can be traced to that change. The result path and the ShowErrors
 * setting are checked on refused runs too, since the caller needs them to report the refusal.
 */
#include "exporter/exporter_arguments.h"
#include "tests/exporter/exporter_test_support.h"

#include <gtest/gtest.h>

using namespace exporter;
using exporter_test::Arguments;

namespace {

// Two rows and one column differ on purpose: a mix-up of the two would show. The path has blanks
// and brackets, which must come through unchanged.
Arguments pdf() { return exporter_test::pdfArguments("/t/1.vdf", "/t/Plant (Ladder Diagram).pdf", "/t/2.dat", 2, 1); }

Arguments dxf()
{
    Arguments a = exporter_test::commonArguments("/t/1.vdf", "/t/plant.dxf", "/t/2.dat", 2);
    a.set("ExportVersion", "2013");
    return a;
}

} // namespace

TEST(ExporterArguments, APdfRunReadsEveryItem)
{
    Arguments a = pdf();
    // The value holds an equals sign itself, so only the first one in the item may part key from
    // value.
    a.set("PDFTitleText", " Say \"hi\", = x ");
    a.set("PDFPaperOrientation", "1");
    const ParsedArguments parsed = parseArguments(a.list());
    // The request is empty after an error, so this has to stop the test before the dereference
    // below.
    ASSERT_TRUE(parsed.request) << parsed.error.toStdString();
    const ExportRequest& r = *parsed.request;
    EXPECT_EQ(r.type, ExportType::Pdf);
    EXPECT_EQ(r.exportFile, "/t/Plant (Ladder Diagram).pdf");
    EXPECT_EQ(r.pdf.title, "Say \"hi\", = x"); // trimmed, otherwise as it stands
    EXPECT_EQ(r.pdf.author, "A. Teacher");
    EXPECT_TRUE(r.pdf.landscape);
    // Landscape swaps the sides for the layout only: 8.5 x 11 is laid out 11 wide, while
    // paperWidth stays 8.5 as given.
    EXPECT_DOUBLE_EQ(r.pdf.laidOutWidth(), 11);
    EXPECT_DOUBLE_EQ(r.pdf.paperWidth, 8.5);
    EXPECT_EQ(r.pdf.rows, 2);
    EXPECT_EQ(r.pdf.columns, 1);
    EXPECT_FALSE(r.showParams);
    EXPECT_EQ(parsed.resultFile, "/t/2.dat");

    const ParsedArguments drawing = parseArguments(dxf().list());
    ASSERT_TRUE(drawing.request);
    EXPECT_EQ(drawing.request->type, ExportType::Dxf);
    EXPECT_EQ(drawing.request->dxfVersion, "2013");
}

TEST(ExporterArguments, EachBadItemIsNamed)
{
    struct Case {
        const char* what;
        std::function<void(Arguments&)> change;
        const char* error;
    };
    // In "no room" the margins of 6 and 5 inches add up to the paper's height of 11: nothing left
    // over is already an error, even though each margin alone would fit.
    const Case cases[] = {
        {"missing", [](Arguments& a) { a.remove("PDFPAGECOLS"); }, "Item 'PDFPAGECOLS' is missing."},
        {"unknown", [](Arguments& a) { a.set("Colour", "red"); }, "Unknown item 'Colour'."},
        {"bad type", [](Arguments& a) { a.set("ExportType", "3"); },
         "Item 'ExportType' must be a whole number from 1 to 2, not '3'."},
        {"bad boolean", [](Arguments& a) { a.set("ShowParams", "Yes"); },
         "Item 'ShowParams' must be True or False, not 'Yes'."},
        {"comma decimal", [](Arguments& a) { a.set("PDFPaperWidth", "8,5"); },
         "Item 'PDFPaperWidth' must be a number from 0.01 to 200, not '8,5'."},
        {"no room", [](Arguments& a) { a.set("PDFPaperMarginTop", "6"); a.set("PDFPaperMarginBottom", "5"); },
         "The margins leave no room on the page."},
        {"no rows", [](Arguments& a) { a.set("PDFPAGEROWS", "0"); },
         "Item 'PDFPAGEROWS' must be a whole number from 1 to 10000, not '0'."},
        {"foreign item", [](Arguments& a) { a.set("ExportVersion", "2013"); },
         "Item 'ExportVersion' does not belong to a PDF export."},
        {"empty path", [](Arguments& a) { a.set("ExportFilePath", " "); }, "Item 'ExportFilePath' names no file."},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one change doesn't carry over into the next.
        Arguments a = pdf();
        c.change(a);
        const ParsedArguments parsed = parseArguments(a.list());
        EXPECT_FALSE(parsed.request) << c.what;
        EXPECT_EQ(parsed.error.toStdString(), c.error) << c.what;
        EXPECT_EQ(parsed.resultFile, "/t/2.dat") << c.what;
    }

    QStringList bare = pdf().list();
    // The list already holds "ShowParams=False", so this item is both doubled and without a value;
    // the missing value is what gets reported.
    bare << "ShowParams";
    EXPECT_EQ(parseArguments(bare).error.toStdString(), "Item 'ShowParams' has no value.");

    // Doubled items, keys of any case; a doubled result file is not trusted.
    QStringList twice = pdf().list();
    // The key matches in lower case, and the error names it in its usual spelling.
    twice << "exporttype=1";
    EXPECT_EQ(parseArguments(twice).error.toStdString(), "Item 'ExportType' is given twice.");
    QStringList twoResults = pdf().list();
    twoResults << "ReturnResultsFilePath=/elsewhere.dat";
    EXPECT_EQ(parseArguments(twoResults).resultFile, "");

    Arguments badVersion = dxf();
    badVersion.set("ExportVersion", "13");
    EXPECT_EQ(parseArguments(badVersion.list()).error.toStdString(),
              "Item 'ExportVersion' must be one of 12, 14, 2000, 2004, 2007, 2010, 2013, not '13'.");
    Arguments hushed = dxf();
    // Lower-case "false" counts as well, and it must be read although a PDF item then turns up in
    // a DXF run.
    hushed.set("ShowErrors", "false");
    hushed.set("PDFTitleText", "x");
    EXPECT_FALSE(parseArguments(hushed.list()).showErrors);
}
