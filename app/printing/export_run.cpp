/*
 * Turns the laid-out drawing into a PDF or DXF by way of a separate exporter program. ExportFile
 * reserves two temporary names, saves the document under the first, builds a request and turns it
 * into arguments, waits for the program, and reads its answer from the second. The answer is a
 * plain error text, where empty means success, so a missing result file has to be told apart from
 * an empty one. ExportCancel is shared between the caller and the run, which reports the process
 * id to it while the program lives.
 */
#include "app/printing/export_run.h"

#include "app/files/app_folders.h"
#include "app/files/file_routines.h"
#include "app/files/paths.h"
#include "app/files/shell.h"
#include "app/files/temp_files.h"
#include "app/settings/settings_ini.h"
#include "platform/cad/document_file.h"
#include "shared/writer/file_replace.h"
#include "shared/le_codec.h"

#include <filesystem>
#include <system_error>

namespace relaywright {

namespace {

constexpr size_t kLongestDocumentText = 100;

std::string item(std::string_view key, std::string_view value) { return std::string(key) + "=" + std::string(value); }

std::string pdfDocumentText(std::string_view key)
{
    // The trim follows the cut, so blanks at the start of the stored text count toward the 100
    // characters.
    return rw::le::trim(iniText(GetIniValue("", kPdfExportSettingsSection, key, std::string(), kIniText, kNotSet,
                                            static_cast<double>(kLongestDocumentText))));
}

void deleteQuietly(const std::string& path)
{
    if (path.empty()) return;
    // The error_code form of remove does not throw, so a file that is already gone or still held
    // open does not disturb the run's result.
    std::error_code ignored;
    std::filesystem::remove(toFileSystemPath(path), ignored);
}

// Saves the document for the exporter; for a PDF with the pages marked and
// their layer unlocked and frozen while it is written.
bool saveForExporter(ExportPageLayout& layout, ExportKind kind, const std::string& path, std::string& error)
{
    cad::Document& document = layout.document();
    // Empty for a DXF, and for a PDF whose document has no such layer; both layer changes below
    // are then skipped.
    const std::optional<uint32_t> pages = kind == ExportKind::Pdf ? document.findLayer(kPagesLayer) : std::nullopt;
    if (kind == ExportKind::Pdf) layout.MarkPagesForExport();
    if (pages) {
        document.layer(*pages).locked = false;
        document.layer(*pages).frozen = true;
    }
    // The exporter's input, deleted after the run: no flush to the disk.
    const bool saved = cad::saveDocument(document, toFileSystemPath(path), &error, rw::FileFlush::Deferred);
    // Runs whether or not the save succeeded, so a failed export also leaves the layer locked and
    // visible for the window that still shows it.
    if (pages) {
        document.layer(*pages).locked = true;
        document.layer(*pages).frozen = false;
    }
    return saved;
}

ExporterRequest requestFor(const ExportPageLayout& layout, ExportKind kind, std::string_view target,
                           std::string_view version, const std::string& projectFile, const std::string& resultFile)
{
    ExporterRequest request;
    request.kind = kind;
    request.projectFilePath = projectFile;
    request.exportFilePath = std::string(target);
    request.resultFilePath = resultFile;
    // The two kinds fill separate parts of the request: a PDF takes its page data from the layout
    // and ignores `version`, while a DXF takes the version and leaves the page fields at their
    // defaults.
    if (kind == ExportKind::Pdf) {
        request.settingsFilePath = MainSettingsFile();
        ReadPdfDocumentTexts(request);
        request.page = layout.page;
        request.pageRows = layout.PageRows;
        request.pageCols = layout.PageCols;
    } else {
        request.dxfVersion = std::string(version);
    }
    return request;
}

} // namespace

std::vector<std::string> ExporterArguments(const ExporterRequest& r)
{
    const auto trimmed = [](std::string_view text) { return rw::le::trim(text); };
    std::vector<std::string> arguments{
        item("ShowParams", "False"),
        item("ShowErrors", "True"),
        item("ProjectFilePath", trimmed(r.projectFilePath)),
        item("ExportFilePath", trimmed(r.exportFilePath)),
        item("ExportType", std::to_string(static_cast<int32_t>(r.kind))),
        item("ReturnResultsFilePath", trimmed(r.resultFilePath)),
    };
    // A DXF run ends here with seven arguments, the six common ones and the version; a PDF run
    // gets the six and thirteen of its own.
    if (r.kind == ExportKind::Dxf) {
        arguments.push_back(item("ExportVersion", trimmed(r.dxfVersion)));
        return arguments;
    }
    const auto number = [](float value) { return iniSingleText(value); };
    const std::vector<std::string> pdf{
        item("PDFPropertiesINIPath", trimmed(r.settingsFilePath)),
        item("PDFTitleText", trimmed(r.title)),
        item("PDFAuthorText", trimmed(r.author)),
        item("PDFSubjectText", trimmed(r.subject)),
        item("PDFPaperWidth", number(r.page.PRV_PageWidthInches)),
        item("PDFPaperHeight", number(r.page.PRV_PageHeightInches)),
        item("PDFPaperOrientation", std::to_string(r.page.PRV_PageOrientation)),
        item("PDFPaperMarginLeft", number(r.page.PRV_LeftMargin)),
        item("PDFPaperMarginRight", number(r.page.PRV_RightMargin)),
        item("PDFPaperMarginTop", number(r.page.PRV_TopMargin)),
        item("PDFPaperMarginBottom", number(r.page.PRV_BottomMargin)),
        item("PDFPAGEROWS", std::to_string(r.pageRows)),
        item("PDFPAGECOLS", std::to_string(r.pageCols)),
    };
    arguments.insert(arguments.end(), pdf.begin(), pdf.end());
    return arguments;
}

void ReadPdfDocumentTexts(ExporterRequest& request)
{
    request.author = pdfDocumentText("Author");
    request.title = pdfDocumentText("Title");
    request.subject = pdfDocumentText("Subject");
}

std::string ReadExportResult(std::string_view resultFile)
{
    std::error_code error;
    // A failed existence check also gives false here, so a path that cannot be examined is
    // reported as a problem and not as success.
    if (!std::filesystem::exists(toFileSystemPath(resultFile), error)) return kExportProblemText;
    return rw::le::trim(ReadFirstTextItem(resultFile));
}

ExportRunPlaces standardExportRunPlaces() { return {appFolders().exporterProgram, appFolders().temporary}; }

void ExportCancel::cancel()
{
    // Set before the process is ended, so that ExportFile, once its wait returns, sees the cancel
    // and does not take the missing answer for an ordinary failure.
    cancelled_ = true;
    EndProgram(processId_);
}

void ExportCancel::setProcess(int64_t processId)
{
    processId_ = processId;
    // Covers a cancel that came before the program's id was known: cancel() had no process to end
    // then, so it is ended as soon as the id arrives.
    if (cancelled_) EndProgram(processId_);
}

ExportRunResult ExportFile(ExportPageLayout& layout, ExportKind kind, std::string_view targetPath,
                           std::string_view exportVersion, const ExportBusyView& busy, const ExportRunPlaces& places,
                           ExportCancel* cancel)
{
    const std::string projectFile = GetUniqueTempFileName(places.temporaryFolder, "vdf", true);
    const std::string resultFile = GetUniqueTempFileName(places.temporaryFolder, "dat", false);
    if (busy) busy(kind == ExportKind::Pdf ? "Exporting the pages..." : "Exporting the document...");

    ExportRunResult result;
    std::string error;
    // Either name may be empty. If just the result name failed, the project file already exists
    // and is removed by the common clean-up below.
    if (projectFile.empty() || resultFile.empty()) {
        result.errorText = kUnexpectedExportErrorText + ("No temporary file could be made in " + places.temporaryFolder);
    } else if (!saveForExporter(layout, kind, projectFile, error)) {
        result.errorText = kUnexpectedExportErrorText + error;
    } else {
        const ExporterRequest request = requestFor(layout, kind, targetPath, exportVersion, projectFile, resultFile);
        // A program that cannot be started leaves no result file: the answer is then the problem text.
        RunProgramAndWait(places.exporterProgram, ExporterArguments(request), [cancel](int64_t processId) {
            if (cancel) cancel->setProcess(processId);
        });
        // Forgets the id once the program has ended, because the system may give the same number
        // to another process and a late cancel must not reach that one.
        if (cancel) cancel->setProcess(0);
        // A cancel outranks the result file, even when the exporter managed to write an answer
        // before it was ended.
        result.errorText = cancel && cancel->cancelled() ? kExportCancelledText : ReadExportResult(resultFile);
        deleteQuietly(resultFile);
    }
    // Reached from all three branches, and an empty path is skipped, so no outcome leaves the
    // saved drawing behind.
    deleteQuietly(projectFile);
    if (busy) busy("");
    return result;
}

} // namespace relaywright
