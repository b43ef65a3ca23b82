#pragma once
// The file name an export proposes: the project's base name, the exported
// part in brackets, and a number in brackets counted up past existing files.

#include <cstdint>
#include <string>

namespace relaywright {

// The parts an export name can carry; kNoExportPart adds none.
enum ExportPart : int32_t {
    kNoExportPart = -1,
    kLadderDiagramPart = 0,
    kDocumentPart = 1,
    kWireLabelsPart = 2,
    kWorkbookPart = 3,
    kNotesPart = 4,
};

// "<base>(<part>).<extension>" in `folder`: base "New Project" for a blank
// project name, extension "tmp" when blank. With `countUp` the first of that
// name, "<stem>(1).<ext>", "<stem>(2).<ext>" ... that is no existing file.
// With `createFile` the file is made empty; a file already there is left as
// it is (never truncated). The full path or the bare name by `fullPath`; ""
// when the folder does not exist or the file cannot be made.
std::string MakeExportFileName(const std::string& projectName, int32_t part, const std::string& folder,
                               const std::string& extension, bool countUp, bool fullPath, bool createFile);

} // namespace relaywright
