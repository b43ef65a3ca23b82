// Times the export of the generated 500 x 20 diagram from the started
// program, PDF (the multiple-page grid at the window's scale) and DXF
// ("2000"), step by step as the export window runs it: the vector build,
// the page layout, the document file the exporter reads (written unflushed,
// as the export writes it), the exporter's
// start (the program started and ended without work), the exporter's writing
// (its run on the saved document, less its start), and the whole export: the
// vector build and the page layout the export window makes as it opens,
// then ExportFile to the written target (a target not written fails the
// run). The reference is the vector build of the same run (goal: each whole
// export under 2 s and under 10 builds). Medians of the repeats (at least 5).
// export_bench [repeats]

#include "app/files/app_folders.h"
#include "app/files/shell.h"
#include "app/printing/export_page_layout.h"
#include "app/printing/export_run.h"
#include "app/printing/export_window_rules.h"
#include "app/printing/vector_build.h"
#include "app/settings/settings_ini.h"
#include "bench/bench_support.h"
#include "bench/large_diagram.h"
#include "bench/program_bench_support.h"
#include "platform/cad/document_file.h"
#include "shared/file_replace.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace relaywright;

struct Steps {
    std::vector<double> layout, file, start, writing, whole;
};

double msOf(const std::function<void()>& work) { return 1e3 * bench::secondsOf(1, work); }

// The page layout the window's set-up makes for `kind`.
void layOut(ExportPageLayout& layout, ExportKind kind)
{
    layout.PrepareSelections();
    if (kind == ExportKind::Dxf) {
        layout.FitScale = 0;
        if (layout.hasLegend()) layout.PlaceLegend(ExportKind::Dxf);
        return;
    }
    const PdfWindowSettings pdf = ReadPdfWindowSettings();
    layout.page = LoadPageSettings(kPdfExportSettingsSection);
    layout.DiagramScale = pdf.scale;
    layout.ApplyDiagramScale(pdf.scale);
    layout.ApplyLegendScale(pdf.legendScale);
}

// The whole export as the export window runs it: the vector build and the
// page layout as it opens, then ExportFile; the bytes written, 0 when it failed.
uintmax_t exportWhole(ExportKind kind, const std::string& target)
{
    const bool pdf = kind == ExportKind::Pdf;
    VectorDrawing drawing;
    BuildVectorDrawing(drawing);
    ExportPageLayout layout(drawing.document, pdf ? kPdfExportSettingsSection : kDxfExportSettingsSection);
    layOut(layout, kind);
    const ExportRunResult result = ExportFile(layout, kind, target, pdf ? "1" : "2000");
    if (!result.succeeded()) std::fprintf(stderr, "export_bench: %s\n", result.errorText.c_str());
    std::error_code error;
    const uintmax_t bytes = std::filesystem::file_size(target, error);
    return result.succeeded() && !error ? bytes : 0;
}

// One export of `kind`, each step timed into `steps`; false when it failed.
bool exportOnce(ExportKind kind, const std::string& folder, Steps& steps, size_t& entities, uintmax_t& bytes)
{
    const bool pdf = kind == ExportKind::Pdf;
    VectorDrawing drawing;
    BuildVectorDrawing(drawing);
    entities = drawing.document.entities().size();
    ExportPageLayout layout(drawing.document, pdf ? kPdfExportSettingsSection : kDxfExportSettingsSection);
    steps.layout.push_back(msOf([&] { layOut(layout, kind); }));
    if (pdf) layout.MarkPagesForExport();

    const std::string vdf = folder + "/document.vdf", target = folder + (pdf ? "/export.pdf" : "/export.dxf");
    const std::string result = folder + "/result.dat";
    bool saved = false;
    // Written as the export writes it: the exporter's input, never flushed.
    steps.file.push_back(
        msOf([&] { saved = cad::saveDocument(drawing.document, vdf, nullptr, rw::FileFlush::Deferred); }));
    const std::string exporter = appFolders().exporterProgram;
    steps.start.push_back(msOf([&] { RunProgramAndWait(exporter, {"ShowErrors=False"}); }));
    ExporterRequest request;
    request.kind = kind;
    request.projectFilePath = vdf;
    request.exportFilePath = target;
    request.resultFilePath = result;
    if (pdf) {
        request.settingsFilePath = MainSettingsFile();
        request.page = layout.page;
        request.pageRows = layout.PageRows;
        request.pageCols = layout.PageCols;
    } else {
        request.dxfVersion = "2000";
    }
    const double run = msOf([&] { RunProgramAndWait(exporter, ExporterArguments(request)); });
    steps.writing.push_back(run - steps.start.back());
    const bool written = saved && ReadExportResult(result).empty() && std::filesystem::exists(target);
    std::filesystem::remove(target);

    steps.whole.push_back(msOf([&] { bytes = exportWhole(kind, target); }));
    std::filesystem::remove(target);
    return written && bytes > 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const int repeats = std::max(5, argc > 1 ? std::atoi(argv[1]) : 5);
    bench::ProgramRun program(argc, argv);
    if (!program.start()) return 1;
    bench::buildLargeDiagram(500, 20);
    const std::string folder = program.home() + "/export";
    std::filesystem::create_directories(folder);

    std::vector<double> builds;
    for (int i = 0; i < repeats; ++i)
        builds.push_back(msOf([] {
            VectorDrawing drawing;
            BuildVectorDrawing(drawing);
        }));
    const double build = bench::median(builds);
    std::printf("500 x 20, median of %d; vector build %.1f ms\n", repeats, build);
    bench::printLoadAverage();
    bench::printFigure("vector build", build, "ms", 1.0, "builds", "-", true);

    bool ok = true;
    for (const ExportKind kind : {ExportKind::Pdf, ExportKind::Dxf}) {
        const bool pdf = kind == ExportKind::Pdf;
        Steps steps;
        size_t entities = 0;
        uintmax_t bytes = 0;
        for (int i = 0; i < repeats; ++i) ok = exportOnce(kind, folder, steps, entities, bytes) && ok;
        std::printf("%s: %zu entities, %ju bytes written\n", pdf ? "PDF" : "DXF 2000", entities, bytes);
        const auto step = [&](const char* what, const std::vector<double>& times) {
            const double ms = bench::median(times);
            bench::printFigure(what, ms, "ms", ms / build, "builds", "-", true);
        };
        step("  page layout", steps.layout);
        step("  document file", steps.file);
        step("  exporter start", steps.start);
        step("  exporter writing", steps.writing);
        const double whole = bench::median(steps.whole);
        bench::printFigure(pdf ? "PDF export, whole" : "DXF export, whole", whole, "ms", whole / build, "builds",
                           "< 2000 ms, < 10 builds", whole < 2000 && whole < 10 * build);
    }
    if (program.messages() != 0) std::printf("(%d messages answered without a window)\n", program.messages());
    UnloadMainWindow();
    if (!ok) std::fprintf(stderr, "export_bench: an export wrote no file\n");
    return ok ? 0 : 1;
}
