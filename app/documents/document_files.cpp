/*
 * Moves text between documents and files: opens, inserts and exports it, and fills the documents
 * of a new project. Opening takes over the page and the header and footer texts that a file
 * carries, while inserting only fills in a missing header and footer. Exporting uses laid-out
 * pages for PDF and the text itself for the other formats. In the load, insert and export
 * commands, exceptions thrown while reading or writing end as message boxes. The tables of types
 * are ordered, because menu commands and list positions index into them.
 */
#include "app/documents/document_files.h"

#include "app/dialogs/message_box.h"
#include "app/dialogs/program_window.h"
#include "app/dialogs/wait_cursor.h"
#include "app/display/main_view_state.h"
#include "app/documents/document_content.h"
#include "app/documents/document_formats.h"
#include "app/documents/document_layout.h"
#include "app/documents/document_pane.h"
#include "app/documents/document_services.h"
#include "app/documents/document_toolbar.h"
#include "app/documents/wire_label_commands.h"
#include "app/documents/wire_labels_document.h"
#include "app/files/export_file_name.h"
#include "app/files/paths.h"
#include "app/options/file_browser.h"
#include "app/project/diagram_saving.h"
#include "app/settings/settings.h"
#include "app/settings/settings_ini.h"
#include "app/text/text_utils.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <array>
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace relaywright {
namespace {

// Used for all export kinds, not only Word; with another text here the folder stored under this
// key would no longer be found.
constexpr const char* kExportPathKey = "Export Microsoft Word Path";
constexpr const char* kInsertPathKey = "Insert Text Path";
constexpr const char* kInsertTypeKey = "Insert Text Type";
constexpr int32_t kPageLayoutMode = 2;

// The order matters: kind n is entry n - 1, and the File menu commands map to these numbers. An
// entry put in the middle would make the later commands export another format.
const std::array<DocumentExportKind, 8> kExportKinds = {{
    {"Microsoft Word 97-2003 Document [*.doc]", "doc", kStreamWord97},
    {"Microsoft Word Document [*.docx]", "docx", kStreamWord},
    {"Adobe PDF Format [*.pdf]", "pdf", kStreamPdf},
    {"Plain Text Format (ANSI)[*.txt]", "txt", kStreamAnsiText},
    {"Plain Text Format (Unicode) [*.txt]", "txt", kStreamUnicodeText},
    {"Rich Text Format [*.rtf]", "rtf", kStreamRtf},
    {"Hyper Text Markup Language [*.htm]", "htm", kStreamHtml},
    {"Hyper Text Markup Language [*.html]", "html", kStreamHtml},
}};

std::string pathSetting(const char* key, const std::string& fallback)
{
    return iniText(GetIniValue("", kPathsSection, key, fallback, kIniText));
}

void showWarning(const std::string& text)
{
    ShowMessageBox(text, msgbox::kOk | msgbox::kIconWarning, kProgramTitle, nullptr, "", 0, nullptr, 0,
                   kMessageMaxWidth);
}

// Writes the export; false when the document has nothing it can export.
bool writeExport(int32_t document, const DocumentExportKind& kind, const std::string& path)
{
    // PDF is handled before the wire labels' branch, so the labels too go out as laid-out pages
    // and not as a list of texts.
    if (kind.streamType == kStreamPdf) {
        const std::unique_ptr<DocumentPages> pages = documentPages(document);
        if (!pages || pages->pageCount() < 1) return false;
        writeDocumentPdf(*pages, path);
        return true;
    }
    if (document == kWireLabelsDocumentIndex) {
        const std::vector<std::string> lines = wireLabelTexts(wireLabelsDocument());
        if (lines.empty()) return false;
        // The label texts are joined with line breaks, which setPlainText() turns into paragraphs
        // of a temporary document. No page frame is passed for them.
        QTextDocument text;
        QStringList all;
        for (const std::string& line : lines) all << QString::fromStdString(line);
        text.setPlainText(all.join(QLatin1Char('\n')));
        writeDocumentFile(text, path, kind.streamType);
        return true;
    }
    // A document that keeps its bytes is refused for the text formats, and the caller reports that
    // as a failed export.
    if (!hasDocumentContent(document) || documentContent(document).keepsBytes()) return false;
    const DocumentContent& content = documentContent(document);
    const DocumentFrame frame{content.page, content.pageAreas()};
    writeDocumentFile(content.text(), path, kind.streamType, &frame);
    return true;
}

// A document without header and footer takes those of a file inserted in it; its page stays.
void takeInsertedFileBands(int32_t document, DocumentFileFrame frame)
{
    DocumentContent& content = documentContent(document);
    // A document that has a header or footer keeps its own, and a file that brings none changes
    // nothing, which also spares the refresh.
    if (content.page.headerFooterSet != 0 || frame.areaSet == 0) return;
    content.takeAreas(frame.areaSet, std::move(frame.areas));
    refreshDocumentPane(document);
}

// Steps 21 and 23: the page and view from the record, then its file.
void setUpTextDocument(int32_t document, const DocumentPageRecord& record)
{
    if (hasDocumentContent(document)) {
        DocumentContent& content = documentContent(document);
        // The record's page goes in before the file is loaded; the other way round it would
        // overwrite any page the load had set.
        content.page = pageOfRecord(record, content.page);
        refreshDocumentPane(document);
    }
    // FileName is a fixed-size field, and strnlen() stops at its end even if no terminator is
    // found. A name that is empty after trimming loads nothing.
    const std::string name = rw::le::trim(std::string_view(record.FileName, strnlen(record.FileName, sizeof record.FileName)));
    if (!name.empty()) LoadTextDocument(document, GetDocumentPath(name));
}

} // namespace

std::string programFolder()
{
    return fromFileSystemPath(std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()));
}

const DocumentExportKind& documentExportKind(int32_t kind)
{
    // Kinds count from 1, so the 0 that exportKindOfFileCommand() gives for an unrelated command
    // throws here; callers must test for it first.
    if (kind < 1 || kind > static_cast<int32_t>(kExportKinds.size())) throw std::out_of_range("No such export kind");
    return kExportKinds[static_cast<size_t>(kind - 1)];
}

int32_t exportKindOfFileCommand(int32_t command)
{
    // Kind 1 has a command number apart from the rest. Of the others, 12 gives 2 (.docx), 14 gives
    // 4 (ANSI text) and 18 gives 8 (.html).
    if (command == 6) return 1;
    if (command >= 12 && command <= 18) return command - 10;
    return 0;
}

const std::vector<DocumentFileType>& insertableDocumentTypes()
{
    // PDF and Unicode text can be exported but are not offered here, so positions in this list do
    // not match the export kinds.
    static const std::vector<DocumentFileType> types = {
        {"Microsoft Word 97-2003 Document [*.doc]", "*.doc", kStreamWord97},
        {"Microsoft Word Document [*.docx]", "*.docx", kStreamWord},
        {"Text Format (ANSI)[*.txt]", "*.txt", kStreamAnsiText},
        {"Rich Text Format [*.rtf]", "*.rtf", kStreamRtf},
        {"Hyper Text Markup Language [*.htm]", "*.htm", kStreamHtml},
        {"Hyper Text Markup Language [*.html]", "*.html", kStreamHtml},
    };
    return types;
}

std::string documentFilterString(const std::vector<DocumentFileType>& types)
{
    std::string filter;
    for (const DocumentFileType& type : types) {
        // The bar goes in front of each entry but the first, so two types give
        // text|pattern|text|pattern with no bar at the end.
        if (!filter.empty()) filter += '|';
        filter += std::string(type.text) + "|" + type.pattern;
    }
    return filter;
}

int16_t streamTypeOfListPosition(int32_t index)
{
    const auto& types = insertableDocumentTypes();
    if (index < 0 || index >= static_cast<int32_t>(types.size())) return kStreamNone;
    return types[static_cast<size_t>(index)].streamType;
}

DocumentFileText readDocumentText(const std::string& path, int16_t type)
{
    // Reading is an insertion into a new text, so opening and inserting share one importer. If it
    // throws, the half-filled text is freed with `file` and no document has been touched.
    DocumentFileText file{makeDocumentText(), {}};
    QTextCursor cursor(file.text.get());
    file.frame = insertDocumentFile(cursor, path, type);
    return file;
}

void takeOpenedFileFrame(int32_t document, DocumentFileFrame frame)
{
    // A file that carries no frame leaves the document's page, header and footer alone.
    if (!frame.carried || !hasDocumentContent(document)) return;
    DocumentContent& content = documentContent(document);
    if (frame.page) content.page = withFilePage(content.page, *frame.page);
    // Unlike an insertion, this hands over the areas even when the file has none, so the earlier
    // header and footer do not stay with the newly opened text. The page changes only if the file
    // gives one.
    content.takeAreas(frame.areaSet, std::move(frame.areas));
}

// `page` is a copy, and the caller has to store the result. Settings the record does not set here,
// such as zoom and headerFooterSet, pass through unchanged.
docfile::PageSettings pageOfRecord(const DocumentPageRecord& record, docfile::PageSettings page)
{
    page.viewMode = record.ViewMode;
    page.width = record.PageWidth;
    page.height = record.PageHeight;
    page.landscape = record.PageOrientation;
    page.left = record.LeftMargin;
    page.right = record.RightMargin;
    page.top = record.TopMargin;
    page.bottom = record.BottomMargin;
    return page;
}

int32_t LoadTextDocument(int32_t document, const std::string& path)
{
    const std::string trimmed = rw::le::trim(path);
    const int16_t type = GetDocumentStreamType(trimmed);
    const std::string kind = GetDocumentKindName(document);
    constexpr std::string_view kTitle = "File Type Not Supported";
    const MessageBoxFlags flags = msgbox::kOk | msgbox::kIconInformation;
    // Decided before the loader is called, so an unsupported type leaves the document as it was.
    if (type <= 0) {
        ShowMessageBox("The document specified for the " + kind + " is not a supported file type.", flags, kTitle,
                       nullptr, "", 0, nullptr, 0, kMessageMaxWidth);
        return -2;
    }
    try {
        // Declared inside the try, so it is destroyed before the handler runs and the error
        // message does not appear under a wait cursor.
        WaitCursor busy;
        documentServices().loadFile(document, trimmed, type);
        return 0;
    } catch (const std::exception& error) {
        ShowMessageBox("The following error has occurred while trying to load the " + kind + ":" + kBlankLine + "'" +
                           trimmed + "':" + kBlankLine + error.what() + ".",
                       flags, kTitle, nullptr, "", 0, nullptr, 0, kMessageMaxWidth);
        return -1;
    }
}

std::string ExportDocument(int32_t document, int32_t kind)
{
    // Looked up first, so a kind outside 1 to 8 throws before the browser opens; the try further
    // down does not cover it.
    const DocumentExportKind& k = documentExportKind(kind);
    const std::string folder = pathSetting(kExportPathKey, programFolder());
    const std::string proposed = MakeExportFileName(programSettings().fileLocations[kLadderDiagramFiles].name,
                                                    document + 1, folder, k.extension, false, false, false);
    frmLoad browser;
    browser.CustomSettings("Export Document", kBrowserSave, kShowFoldersAndFiles, 6,
                           std::string(k.fileType) + "|*." + k.extension, k.extension, 0, "Ok", "Cancel", true, true);
    browser.Setup(programWindow(), browsermode::kCustom, folder, proposed, 0, 0);
    if (browser.PRV_Cancel) return {};
    WaitCursor busy;
    // Stored before the export is tried, so the chosen folder is remembered even if writing fails.
    WriteIniValue(MainSettingsFile(), kPathsSection, kExportPathKey, browser.PRV_RetPath);
    try {
        // A false answer means there was nothing to export. The wait cursor lives outside this
        // try, so both failure paths restore it before they show a message.
        if (!writeExport(document, k, JoinPath(browser.PRV_RetPath, browser.PRV_RetName))) {
            busy.restore();
            showWarning("An error has occurred while trying to export to the document. The document could not be "
                        "exported.");
        }
    } catch (const std::exception& error) {
        busy.restore();
        showWarning(std::string("The following error has occurred while trying to export to the document:") +
                    kBlankLine + error.what());
    }
    return {};
}

void InsertDocumentTextFile(int32_t document)
{
    DocumentPane* pane = hasDocumentContent(document) ? documentPane(document) : nullptr;
    // A missing pane does not end the command, since the text can be changed without one. Missing
    // content or a read-only document does, without a message.
    if (!hasDocumentContent(document) || !documentContent(document).editable()) return;
    frmLoad browser;
    browser.CustomSettings("Insert Text File", kBrowserOpen, kShowFoldersAndFiles, 6144,
                           documentFilterString(insertableDocumentTypes()), pathSetting(kInsertTypeKey, "txt"), 0, "Ok",
                           "Cancel", true, false);
    browser.Setup(programWindow(), browsermode::kCustom, pathSetting(kInsertPathKey, programFolder()), "", 0, 0);
    if (browser.PRV_Cancel) return;
    WaitCursor busy;
    try {
        // With a pane the file goes in at its cursor, otherwise at the start of the edited text.
        QTextCursor cursor = pane ? pane->textCursor() : QTextCursor(&documentContent(document).editedText());
        DocumentFileFrame frame = insertDocumentFile(cursor, JoinPath(browser.PRV_RetPath, browser.PRV_RetName),
                                                     streamTypeOfListPosition(browser.PRV_RetFileFormatIndex));
        takeInsertedFileBands(document, std::move(frame));
        // textCursor() hands out a copy, so the pane must be given the cursor back for its caret
        // to stand where the insertion left it.
        if (pane) pane->setTextCursor(cursor);
        // Lives until the end of the try block and so spans both writes. An insertion that throws
        // skips them, and the next browser starts from the last folder and type that worked.
        const IniBatch oneWrite;
        WriteIniValue(MainSettingsFile(), kPathsSection, kInsertPathKey, browser.PRV_RetPath);
        WriteIniValue(MainSettingsFile(), kPathsSection, kInsertTypeKey, browser.PRV_DefaultExt);
    } catch (const std::exception& error) {
        busy.restore();
        showWarning(std::string("The following error has occurred while trying to insert the text file: ") + kBlankLine +
                    error.what());
    }
}

void SetUpNewProjectDocuments(ProjectTemplateRecord& settings)
{
    // Step 18: all four emptied (a clear is not a change).
    for (int32_t d = 0; d < kDocumentCount; ++d) documentServices().clear(d);
    // LoadTextDocument() reports a file it cannot load, and its result is not used, so the
    // remaining documents are still set up.
    setUpTextDocument(kMainDocumentIndex, settings.MainDocument);
    SetUpNewDiagramWireLabels(settings.LabelPage);
    setUpTextDocument(kWorkbookDocumentIndex, settings.WorkbookDocument);
    setUpTextDocument(kNotesDocumentIndex, settings.NotesDocument);
    // Step 24: the header and footer buttons follow the shown document.
    const int32_t shown = CurrentDocumentIndex();
    // Evaluated after the documents are set up, because the record decides their view modes. With
    // no document shown, or one in another view, the buttons get -1 in place of an index.
    const bool pageLayout = shown >= 0 && hasDocumentContent(shown) && documentContent(shown).page.viewMode == kPageLayoutMode;
    UpdateHeaderFooterButtons(pageLayout ? shown : -1, 0);
}

} // namespace relaywright
