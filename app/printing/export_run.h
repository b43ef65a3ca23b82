#pragma once
// One export run of the export window (ExportFile): the vector document is
// saved to a new ".vdf" file in the program's temporary folder, the exporter
// program ("Relaywright Export/Relaywright Export" beside the program) is
// started with one argument per key=value item and waited for, and its
// answer is read from the ".dat" result file; both files are then deleted.
//
// Safe form: the exporter gets an argument list and no shell, never one
// joined string, so a title, path or name holding quotes or blanks reaches
// it unchanged and cannot split or add items. The ".vdf" is created
// exclusively; the ".dat" is only named (an empty file there would read as
// success), and the exporter writes it.

#include "app/printing/export_page_layout.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace relaywright {

inline constexpr const char* kExportProblemText = "There was a problem exporting the file.";
inline constexpr const char* kUnexpectedExportErrorText = "There was an unexpected error during the export: ";

// What the exporter is told about a run, besides its kind.
struct ExporterRequest {
    ExportKind kind = ExportKind::Pdf;
    std::string projectFilePath; // the ".vdf"
    std::string exportFilePath;  // the target the user chose
    std::string resultFilePath;  // the ".dat"
    // PDF only.
    std::string settingsFilePath;
    std::string title;
    std::string author;
    std::string subject;
    ExportPageSettings page;
    int32_t pageRows = 0;
    int32_t pageCols = 0;
    // DXF only: "12", "14", "2000" ... "2013".
    std::string dxfVersion;
};

// The exporter's arguments in their fixed order, each "key=value"; texts
// trimmed, numbers in the C locale in their shortest form ("8.5", "11").
std::vector<std::string> ExporterArguments(const ExporterRequest& request);

// "Title", "Author" and "Subject" of "PDF Export Settings", each cut to 100
// characters and trimmed, into the request.
void ReadPdfDocumentTexts(ExporterRequest& request);

// The answer of a run: empty when the target was written, else why not.
struct ExportRunResult {
    std::string errorText;
    bool succeeded() const { return errorText.empty(); }
};

// The error text a result file holds: kExportProblemText when it is
// missing, else its first item trimmed (empty for success).
std::string ReadExportResult(std::string_view resultFile);

// What the window shows while a run lasts: called with the panel's text
// ("Exporting the pages..." or "Exporting the document...") before the run,
// and with an empty text after it, in every outcome.
using ExportBusyView = std::function<void(const std::string& panelText)>;

// Where a run looks: the exporter program and the temporary folder
// (appFolders() unless a test says otherwise).
struct ExportRunPlaces {
    std::string exporterProgram;
    std::string temporaryFolder;
};
ExportRunPlaces standardExportRunPlaces();

// The message panel's "Cancel": ends the exporter's process by its id, and
// the run fails, so a hung exporter never leaves the window disabled.
class ExportCancel {
public:
    void cancel();
    bool cancelled() const { return cancelled_; }
    // Set by the run while its exporter lives (0 otherwise); an exporter
    // started after the cancel is ended at once.
    void setProcess(int64_t processId);

private:
    int64_t processId_ = 0;
    bool cancelled_ = false;
};
inline constexpr const char* kExportCancelledText = "The export was cancelled.";

// ExportFile: one run for `kind` to `targetPath` ("1" or the DXF version as
// `exportVersion`). For a PDF the page rectangles carry their marks and the
// layer "PAGES" is saved unlocked and frozen (and is locked and thawed
// again right after).
ExportRunResult ExportFile(ExportPageLayout& layout, ExportKind kind, std::string_view targetPath,
                           std::string_view exportVersion, const ExportBusyView& busy = {},
                           const ExportRunPlaces& places = standardExportRunPlaces(),
                           ExportCancel* cancel = nullptr);

} // namespace relaywright
