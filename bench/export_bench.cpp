// Times the export of the generated 500 x 20 diagram from the started
// program, PDF (the multiple-page grid at the window's scale) and DXF
// ("2000"), step by step as the export window runs it: the vector build,
// the page layout, the document file the exporter reads (written unflushed,
// as the export writes it), the exporter's
// start (the program started and ended without work), the exporter's writing
// (its run on the saved document, less its start), and the whole export: the
// vector build and the page layout the export window makes as it opens,
// then ExportFile to the written target. Every file written is checked to
// hold the drawing (a DXF: an entity record in its ENTITIES section for every
// entity of the drawing; a PDF: the pages laid out, their content drawing at
// least one path, text or picture for every two entities), else the run
// fails. The reference is the vector build of the same run (goal: each whole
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
#include "shared/writer/file_replace.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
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

[[noreturn]] void fail(const std::string& why) { throw bench::MissingWork(why); }

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The entity records of a DXF file's ENTITIES section (a polyline's vertices
// and its end not counted apart).
size_t dxfEntities(const std::string& path)
{
    std::istringstream in(fileText(path));
    std::string code, value, section;
    bool sectionName = false;
    size_t entities = 0;
    while (std::getline(in, code) && std::getline(in, value)) {
        const auto trim = [](std::string& t) {
            t.erase(0, t.find_first_not_of(" \r"));
            t.erase(t.find_last_not_of(" \r") + 1);
        };
        trim(code);
        trim(value);
        if (code == "0" && value == "SECTION") {
            sectionName = true;
            continue;
        }
        if (sectionName && code == "2") section = value;
        sectionName = false;
        if (code == "0" && value == "ENDSEC") section.clear();
        else if (code == "0" && section == "ENTITIES" && value != "VERTEX" && value != "SEQEND") ++entities;
    }
    return entities;
}

// One inflated PDF stream; empty when it is not deflated data.
std::string inflated(std::string_view deflated)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return {};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
    z.avail_in = static_cast<uInt>(deflated.size());
    std::string out;
    char chunk[1 << 16];
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        status = inflate(&z, Z_NO_FLUSH);
        out.append(chunk, sizeof chunk - z.avail_out);
    }
    inflateEnd(&z);
    return status == Z_STREAM_END ? out : std::string();
}

struct PdfContent {
    size_t pages = 0;
    size_t marks = 0; // paths begun, rectangles, texts shown and pictures drawn
};

PdfContent pdfContent(const std::string& path)
{
    const std::string pdf = fileText(path);
    PdfContent content;
    for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
        content.pages += pdf.compare(at, 12, "/Type /Pages") != 0 ? 1 : 0;
    for (size_t at = pdf.find("stream"); at != std::string::npos; at = pdf.find("stream", at + 1)) {
        if (at >= 3 && pdf.compare(at - 3, 3, "end") == 0) continue;
        size_t begin = at + 6;
        if (pdf.compare(begin, 2, "\r\n") == 0) begin += 2;
        else if (begin < pdf.size() && pdf[begin] == '\n') ++begin;
        const size_t end = pdf.find("endstream", begin);
        if (end == std::string::npos) break;
        std::istringstream operators(inflated(std::string_view(pdf).substr(begin, end - begin)));
        for (std::string token; operators >> token;)
            content.marks += token == "m" || token == "re" || token == "Tj" || token == "TJ" || token == "Do";
        at = end;
    }
    return content;
}

// Fails the run unless the file written holds the drawing of `entities`
// entities on `pages` pages (PDF).
void checkWritten(ExportKind kind, const std::string& target, size_t entities, size_t pages)
{
    if (!std::filesystem::exists(target)) fail("an export wrote no " + target);
    if (kind == ExportKind::Dxf) {
        const size_t written = dxfEntities(target);
        if (written < entities)
            fail("the DXF file holds " + std::to_string(written) + " entities of the drawing's " +
                 std::to_string(entities));
        return;
    }
    const PdfContent content = pdfContent(target);
    if (content.pages != pages || content.marks < entities / 2)
        fail("the PDF file holds " + std::to_string(content.pages) + " pages of " + std::to_string(pages) + " and " +
             std::to_string(content.marks) + " marks for the drawing's " + std::to_string(entities) + " entities");
}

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

// The pages an export of the layout writes: those marked for it (a grid of
// one page goes out whatever its mark).
size_t pagesOf(const ExportPageLayout& layout)
{
    const size_t grid = static_cast<size_t>(layout.PageRows) * static_cast<size_t>(layout.PageCols);
    return grid == 1 ? 1 : static_cast<size_t>(layout.CountSelectedPages());
}

// The whole export as the export window runs it: the vector build and the
// page layout as it opens, then ExportFile; the bytes written, 0 when it
// failed. What the drawing held and the pages marked go to `written` (for the check).
struct Written {
    size_t entities = 0, pages = 0;
};

uintmax_t exportWhole(ExportKind kind, const std::string& target, Written& written)
{
    const bool pdf = kind == ExportKind::Pdf;
    VectorDrawing drawing;
    BuildVectorDrawing(drawing);
    ExportPageLayout layout(drawing.document, pdf ? kPdfExportSettingsSection : kDxfExportSettingsSection);
    layOut(layout, kind);
    const ExportRunResult result = ExportFile(layout, kind, target, pdf ? "1" : "2000");
    if (!result.succeeded()) std::fprintf(stderr, "export_bench: %s\n", result.errorText.c_str());
    written = {drawing.document.entities().size(), pagesOf(layout)};
    std::error_code error;
    const uintmax_t bytes = std::filesystem::file_size(target, error);
    return result.succeeded() && !error ? bytes : 0;
}

// One export of `kind`, each step timed into `steps`; each file written checked.
void exportOnce(ExportKind kind, const std::string& folder, Steps& steps, size_t& entities, uintmax_t& bytes)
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
    if (!saved || !ReadExportResult(result).empty()) fail("the exporter's run failed: " + ReadExportResult(result));
    checkWritten(kind, target, entities, pagesOf(layout));
    std::filesystem::remove(target);

    Written written;
    steps.whole.push_back(msOf([&] { bytes = exportWhole(kind, target, written); }));
    if (bytes == 0) fail("an export wrote no file");
    checkWritten(kind, target, written.entities, written.pages);
    std::filesystem::remove(target);
}

int timeExports(const bench::ProgramRun& program, int repeats)
{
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

    for (const ExportKind kind : {ExportKind::Pdf, ExportKind::Dxf}) {
        const bool pdf = kind == ExportKind::Pdf;
        Steps steps;
        size_t entities = 0;
        uintmax_t bytes = 0;
        for (int i = 0; i < repeats; ++i) exportOnce(kind, folder, steps, entities, bytes);
        std::printf("%s: %zu entities, %ju bytes written (each file checked)\n", pdf ? "PDF" : "DXF 2000", entities,
                    bytes);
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
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const int repeats = std::max(5, argc > 1 ? std::atoi(argv[1]) : 5);
    bench::ProgramRun program(argc, argv);
    if (!program.start()) return 1;
    return bench::runChecked("export_bench", [&] { return timeExports(program, repeats); });
}
