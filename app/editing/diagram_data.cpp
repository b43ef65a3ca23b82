/*
 * Reads a diagram file through the engine's LOADDIAGRAM, which fills blank text buffers that are
 * then trimmed into the caller's struct. ReadDiagramData drives the rest: it repeats the read
 * while a file error occurs and the caller asks for another, then either copies the results out or
 * has diagramLoadMessage turn the code into text and shows it as a warning. A successful read also
 * writes to the shared program settings.
 */
#include "app/editing/diagram_data.h"

#include "app/dialogs/message_box.h"
#include "app/files/paths.h"
#include "app/settings/settings.h"
#include "app/text/text_utils.h"
#include "engine/rw16.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"

#include <vector>

namespace relaywright {

namespace {

// Linux paths: a temporary document path cut short would lose the document.
constexpr size_t kPathBufferLength = 4096;
constexpr size_t kTextBufferLength = 255;
// The engine's result code of a failed file operation (or a damaged file).
constexpr int32_t kFileError = 1;

// A buffer of `length` blanks, zero-terminated, as the engine's text results need.
std::vector<char> blankBuffer(size_t length)
{
    // The extra element holds the terminator, so a `length` of 255 gives 256 bytes with 255 of
    // them usable for text.
    std::vector<char> buffer(length + 1, ' ');
    buffer.back() = '\0';
    return buffer;
}

std::string trimmedText(const std::vector<char>& buffer) { return rw::le::trim(buffer.data()); }

} // namespace

std::string diagramLoadMessage(int32_t code, const std::string& path, const std::string& errorText)
{
    switch (code) {
    case 1:
        return "The following error has occurred while trying to access the file '" + SplitPath(path).file + "':" +
               kBlankLine + rw::le::trim(errorText) + ".";
    case 2:
        return "The file '" + path + "' is not a ladder diagram and cannot be loaded.";
    case 3:
        return "The diagram size indicated in this file is not valid. This may be due to the file being corrupted "
               "or that the file is not a ladder diagram file. Unable to continue loading.";
    case 4:
        return "The file '" + path + "' could not be found.";
    case 5:
        return "The file you are trying to load was created with a version of The Relaywright that is newer then "
               "the one you are currently running. You will need to get a more recent version of The Relaywright "
               "before you can load this file.";
    case 6:
        return "This version of The Relaywright will not load older beta version files.";
    case 7:
        return "The file " + rw::codepage::toUpper(path) +
               " was created with a DOS version of The Relaywright and cannot be loaded with this version of the "
               "program.";
    // Code 0 and unknown codes end here; ReadDiagramData takes the empty text as nothing to show.
    default:
        return "";
    }
}

void ShowDiagramLoadWarning(const std::string& text)
{
    ShowMessageBox(text, msgbox::kOk | msgbox::kIconWarning, kProgramTitle, nullptr, "", 0, nullptr, 0,
                   kMessageMaxWidth);
}

float ReadDiagramData(const std::string& path, DiagramDataRead& read, const std::function<void()>& beforeMessage,
                      const std::function<bool()>& readAgain)
{
    // The engine gets its own zero-terminated, writable copy, so `path` stays intact for the
    // message below.
    std::vector<char> pathBuffer(path.begin(), path.end());
    pathBuffer.push_back('\0');
    std::vector<char> errorText = blankBuffer(kTextBufferLength);
    std::vector<char> exportName = blankBuffer(kTextBufferLength);
    std::array<std::vector<char>, 4> documents;
    for (auto& buffer : documents) buffer = blankBuffer(kPathBufferLength);
    float version = 0.0f;
    do {
        // Cleared before each pass, so the code of a failed read cannot be taken for the result of
        // the next one.
        read.resultCode = 0;
        version = LOADDIAGRAM(pathBuffer.data(), read.fileType, read.reserved, documents[0].data(),
                              documents[1].data(), documents[2].data(), documents[3].data(), exportName.data(),
                              read.resultCode, errorText.data());
    } while (read.resultCode == kFileError && readAgain && readAgain());
    // The texts are copied out only on success; after a failure `documents` and `exportName` in
    // `read` keep what the caller had in them.
    if (read.resultCode == 0) {
        for (size_t d = 0; d < documents.size(); ++d) read.documents[d] = trimmedText(documents[d]);
        read.exportName = trimmedText(exportName);
        // This changes program-wide state, whatever the caller reads the file for.
        programSettings().fileLocations[kPdfExportFiles].name = read.exportName;
        return version;
    }
    read.errorText = trimmedText(errorText);
    // Runs on every failure, even for a code that has no message to show.
    if (beforeMessage) beforeMessage();
    const std::string message = diagramLoadMessage(read.resultCode, path, read.errorText);
    if (!message.empty()) ShowDiagramLoadWarning(message);
    return 0.0f;
}

} // namespace relaywright
