// The export of a built diagram end to end: its pages as the export window
// shows them, and the PDF the exporter writes, both saved as pictures to be
// looked at. Then the saved start/stop circuit (tests/data/run), its symbols
// read back with tools of others: the DXF of every version by Debian's
// ezdxf (each INSERT's block placed by ezdxf itself), the PDF by poppler's
// pdftoppm; each cell must show its own symbol's picture, as the engine
// prints it. That file keeps no symbol names, as older diagrams and files
// made elsewhere do. Pictures: export_symbols_engine.png (the engine's print
// of the cells) and export_symbols_pdf.png in the test's temporary folder.

#include "app/printing/export_run.h"
#include "app/files/temp_files.h"
#include "app/project/diagram_loading.h"
#include "app/settings/settings.h"
#include "app/settings/settings_ini.h"
#include "platform/cad/renderer.h"
#include "tests/app/printing/vector_build_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <filesystem>
#include <map>
#include <set>
#include <tuple>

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

constexpr int32_t kPowerPointSymbol = 1;

// What picks a cell's picture: symbol entry, frame, plane, orientation.
using PictureKey = std::tuple<int32_t, int32_t, int32_t, int32_t>;

struct SymbolCell {
    PictureKey key;
    cad::Point insert; // where its block's insert stands (drawing units, y up)
    VdBox box;         // its box (engine units, y down)
};

class ExportedSymbols : public ExportPictures {
protected:
    void SetUp() override
    {
        ExportPictures::SetUp();
        savedExportName_ = programSettings().fileLocations[kPdfExportFiles].name;
        ASSERT_TRUE(QDir().mkpath(temporary()));
        DiagramDataRead read;
        ASSERT_GT(LoadDiagramData(RW_TEST_DATA_DIR "/run/start_stop_timer.lad", read), 0.0f);
        for (const std::string& document : read.documents)
            if (!document.empty()) std::filesystem::remove(document);
        SETRUNGUSAGEARRAY(0, 0);
    }
    void TearDown() override
    {
        programSettings().fileLocations[kPdfExportFiles].name = savedExportName_;
        ExportPictures::TearDown();
    }

    QString temporary() const { return work.filePath("Temp"); }
    static int32_t lastRung()
    {
        int32_t plane = 0, column = 0;
        return GETLASTUSEDRUNG(plane, column, 0);
    }
    static int32_t lastColumn()
    {
        int32_t rung = 0, plane = 0;
        return GETLASTUSEDCOL(rung, plane);
    }
    // The engine's print of the cells, 1:1 beside the drawing.
    static QImage enginePrint(const VectorDrawing& drawing)
    {
        return vector_test::enginePrintOfCells(drawing.DrawingWidth + 40, drawing.DrawingHeight + 40,
                                               static_cast<int16_t>(lastRung()), static_cast<int16_t>(lastColumn()));
    }

    // The cells showing a symbol picture of the table, rung by rung (power
    // points are drawn as lines; this circuit has no rung-number or
    // contact-location cells).
    static std::vector<SymbolCell> symbolCells(int32_t drawingHeight)
    {
        std::vector<SymbolCell> cells;
        for (int32_t rung = 1; rung <= lastRung(); ++rung)
            for (int32_t plane = 0; plane <= 1; ++plane)
                for (int32_t column = 1; column <= lastColumn(); ++column) {
                    rw::LADINDEX cell{};
                    GETLADINDEX(rung, plane, column, cell);
                    if (cell.SymbolCode <= kPowerPointSymbol) continue;
                    const VdBox box = boxOf(rung, plane, column);
                    cells.push_back({{cell.SymbolCode, cell.Frame, plane, cell.Rotated},
                                     {double(box[0]), drawingHeight - box[1] - 31.0},
                                     box});
                }
        return cells;
    }

    ExportRunResult exportTo(ExportPageLayout& layout, ExportKind kind, const QString& target, const char* version)
    {
        return ExportFile(layout, kind, target.toStdString(), version, {},
                          {RW_EXPORTER_PROGRAM, temporary().toStdString()});
    }

private:
    std::string savedExportName_;
};

const SymbolCell* cellAt(const std::vector<SymbolCell>& cells, double x, double y)
{
    for (const SymbolCell& cell : cells)
        if (std::abs(cell.insert.x - x) < 0.01 && std::abs(cell.insert.y - y) < 0.01) return &cell;
    return nullptr;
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

TEST_F(ExportedSymbols, EveryDxfVersionShowsEachCellsOwnPicture)
{
    rw::LADSYMBOL first{};
    GETLADSYMBOLSTRUCTURE(1, first);
    EXPECT_EQ(std::string(first.SymbolName, sizeof first.SymbolName).find_first_not_of(" \0", 0, 2), std::string::npos)
        << "the file keeps no symbol names";

    VectorDrawing drawing;
    ASSERT_EQ(BuildVectorDrawing(drawing), 0);
    const std::vector<SymbolCell> cells = symbolCells(drawing.DrawingHeight);
    std::set<PictureKey> pictures;
    for (const SymbolCell& cell : cells) pictures.insert(cell.key);
    ASSERT_GE(pictures.size(), 5u) << "rails, buttons, contacts, coils, motor";

    const QImage engine = enginePrint(drawing);
    engine.save(QString::fromStdString(::testing::TempDir() + "export_symbols_engine.png"));

    ExportPageLayout layout(drawing.document, kDxfExportSettingsSection);
    for (const char* version : {"12", "14", "2000", "2004", "2007", "2010", "2013"}) {
        const QString target = work.filePath(QStringLiteral("start stop R%1.dxf").arg(version));
        const ExportRunResult result = exportTo(layout, ExportKind::Dxf, target, version);
        ASSERT_TRUE(result.succeeded()) << version << ": " << result.errorText;
        const QJsonObject read = QJsonDocument::fromJson(
                                     run("/usr/bin/python3",
                                                   {QStringLiteral(RW_TEST_DATA_DIR "/../app/printing/dxf_insert_points.py"),
                                                    target})
                                         .toUtf8())
                                     .object();
        ASSERT_FALSE(read.isEmpty()) << version << ": ezdxf read nothing";
        const QStringList blocks = read["blocks"].toVariant().toStringList();
        const QJsonArray inserts = read["inserts"].toArray();
        ASSERT_EQ(inserts.size(), static_cast<qsizetype>(cells.size())) << version;
        std::map<PictureKey, QString> blockOfPicture;
        std::map<QString, PictureKey> pictureOfBlock;
        for (const QJsonValue& value : inserts) {
            const QJsonObject insert = value.toObject();
            const SymbolCell* cell = cellAt(cells, insert["x"].toDouble(), insert["y"].toDouble());
            ASSERT_NE(cell, nullptr) << version << ": an insert off every cell";
            const QString block = insert["block"].toString();
            EXPECT_TRUE(blocks.contains(block)) << version << ": " << block.toStdString();
            EXPECT_EQ(blockOfPicture.emplace(cell->key, block).first->second, block) << version;
            EXPECT_TRUE(pictureOfBlock.emplace(block, cell->key).first->second == cell->key)
                << version << ": block " << block.toStdString() << " holds two pictures";
            // The block's lines and curves, where ezdxf places them, lie on the engine's ink.
            const QJsonArray points = insert["points"].toArray();
            int onInk = 0;
            for (const QJsonValue& p : points)
                onInk += vector_test::inkNear(engine, drawing.DrawingHeight, p[0].toDouble(), p[1].toDouble());
            EXPECT_GT(points.size(), 0) << version << " " << block.toStdString();
            EXPECT_EQ(onInk, points.size()) << version << ": block " << block.toStdString() << " in the box at ("
                                            << cell->box[0] << ", " << cell->box[1] << ")";
        }
        EXPECT_EQ(pictureOfBlock.size(), pictures.size()) << version << ": a block per picture";
    }
}

TEST_F(ExportedSymbols, ThePdfShowsEachCellsOwnPicture)
{
    VectorDrawing drawing;
    ASSERT_EQ(BuildVectorDrawing(drawing), 0);
    const std::vector<SymbolCell> cells = symbolCells(drawing.DrawingHeight);
    const QImage engine = enginePrint(drawing);
    // Each insert before and after the layout places the drawing on its pages.
    std::vector<cad::Point> before;
    for (const cad::Entity& e : drawing.document.entities())
        if (const auto* insert = std::get_if<cad::Insert>(&e.shape)) before.push_back(insert->position);
    ExportPageLayout layout(drawing.document, kPdfExportSettingsSection);
    layout.page = LoadPageSettings(kPdfExportSettingsSection);
    layout.PrepareSelections();
    layout.ApplyDiagramScale(1);
    ASSERT_EQ(layout.PageRows * layout.PageCols, 1);
    std::vector<cad::Point> after;
    for (const cad::Entity& e : drawing.document.entities())
        if (const auto* insert = std::get_if<cad::Insert>(&e.shape)) after.push_back(insert->position);
    ASSERT_EQ(after.size(), before.size());
    ASSERT_GE(after.size(), 2u);
    // Drawing units to inches: a scale and a shift, the same both ways.
    const double inchesPerUnit = (after.back().x - after.front().x) / (before.back().x - before.front().x);
    ASSERT_GT(inchesPerUnit, 0);
    const cad::Point shift{after.front().x - before.front().x * inchesPerUnit,
                           after.front().y - before.front().y * inchesPerUnit};

    const QString target = work.filePath("start stop.pdf");
    const ExportRunResult result = exportTo(layout, ExportKind::Pdf, target, "1");
    ASSERT_TRUE(result.succeeded()) << result.errorText;
    // Two pixels a drawing unit.
    const int dpi = static_cast<int>(std::lround(2 / inchesPerUnit));
    const QString stem = QString::fromStdString(::testing::TempDir()) + "export_symbols_pdf";
    run("pdftoppm", {"-r", QString::number(dpi), "-f", "1", "-l", "1", "-png", "-singlefile", target, stem});
    const QImage pdf(stem + ".png");
    if (pdf.isNull()) GTEST_SKIP() << "poppler-utils are not installed";

    const cad::Box page = layout.pageBox(1, 1);
    const auto pdfPixel = [&](double x, double y) { // drawing units to the page picture's pixels
        const double inchX = x * inchesPerUnit + shift.x, inchY = y * inchesPerUnit + shift.y;
        return QPointF((inchX - page.left + layout.page.PRV_LeftMargin) * dpi,
                       (page.top - inchY + layout.page.PRV_TopMargin) * dpi);
    };
    const auto pdfInkNear = [&](QPointF at) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QPoint p(static_cast<int>(std::floor(at.x())) + dx, static_cast<int>(std::floor(at.y())) + dy);
                if (pdf.valid(p) && qGray(pdf.pixel(p)) < 200) return true;
            }
        return false;
    };
    // The engine's ink in each symbol's box is ink in the PDF.
    for (const SymbolCell& cell : cells) {
        int ink = 0, shown = 0;
        for (int y = cell.box[1]; y < cell.box[1] + 31; ++y)
            for (int x = cell.box[0]; x < cell.box[0] + 31; ++x) {
                if (!engine.valid(x, y) || qGray(engine.pixel(x, y)) >= 160) continue;
                ++ink;
                shown += pdfInkNear(pdfPixel(x + 0.5, drawing.DrawingHeight - y - 0.5));
            }
        EXPECT_GE(shown, ink * 95 / 100) << "symbol " << std::get<0>(cell.key) << " at (" << cell.box[0] << ", "
                                         << cell.box[1] << "): " << shown << " of " << ink;
    }
}
