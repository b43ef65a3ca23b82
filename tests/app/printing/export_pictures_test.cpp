// The export of a built diagram end to end: its pages as the export window
// shows them, and the PDF the exporter writes, both saved as pictures to be
// looked at.

#include "app/printing/export_run.h"
#include "app/files/temp_files.h"
#include "app/settings/settings_ini.h"
#include "platform/cad/renderer.h"
#include "tests/app/printing/vector_build_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace relaywright;

namespace {

class ExportPictures : public vector_test::VectorBuildTest {
protected:
    QTemporaryDir work;

    void SetUp() override
    {
        VectorBuildTest::SetUp();
        SetSettingsFolder(work.path().toStdString());
        resetTempFileNames();
    }
    void TearDown() override
    {
        resetTempFileNames();
        SetSettingsFolder("");
        VectorBuildTest::TearDown();
    }
};

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000)) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

TEST_F(ExportPictures, ABuiltDiagramOnItsPagesAndInThePdf)
{
    bench::buildLargeDiagram(14, 8);
    VectorDrawing drawing;
    ASSERT_EQ(BuildVectorDrawing(drawing), 0);
    ExportPageLayout layout(drawing.document, kPdfExportSettingsSection);
    layout.page = LoadPageSettings(kPdfExportSettingsSection);
    layout.PrepareSelections();
    layout.ApplyDiagramScale(1.6f);
    ASSERT_EQ(layout.PageRows, 2);
    ASSERT_EQ(layout.PageCols, 2);
    layout.clickPage({1, 1}); // page 3 out
    EXPECT_EQ(layout.PageCountText(), "Total Pages: 4,   Selected: 3");

    // The window's view: the pages behind the diagram, labelled, checked.
    const cad::Box grid = drawing.document.extents();
    const QSize size(600, 780);
    cad::renderImage(drawing.document, cad::viewOfBox(grid, size, 10), size)
        .save(QString::fromStdString(::testing::TempDir() + "export_pages_view.png"));

    const QString temporary = work.filePath("Temp");
    ASSERT_TRUE(QDir().mkpath(temporary));
    const QString target = work.filePath("Plant (Ladder Diagram).pdf");
    const ExportRunResult result = ExportFile(layout, ExportKind::Pdf, target.toStdString(), "1", {},
                                              {RW_EXPORTER_PROGRAM, temporary.toStdString()});
    ASSERT_TRUE(result.succeeded()) << result.errorText;
    EXPECT_TRUE(run("pdfinfo", {target}).contains(QRegularExpression("Pages: +3\n")));
    const QString picture = QString::fromStdString(::testing::TempDir()) + "export_pdf_page1";
    run("pdftoppm", {"-r", "60", "-f", "1", "-l", "1", "-png", "-singlefile", target, picture});
    const QImage page(picture + ".png");
    ASSERT_EQ(page.size(), QSize(510, 660));
    // Ink inside the margins only (half an inch, 30 pixels; the rasteriser
    // may smear an edge line by a pixel).
    int inside = 0, outside = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 160) ++(x >= 28 && x < 482 && y >= 28 && y < 632 ? inside : outside);
    EXPECT_GT(inside, 1000);
    EXPECT_EQ(outside, 0);
}
