#pragma once
// A whole diagram file read through the engine (LOADDIAGRAM): the one read
// the project's open, the undo's reload and the options' preview share. The
// rest of an open (documents, legend pictures, windows) is
// app/project/diagram_loading.h.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace relaywright {

// What LoadDiagramData hands back besides the version.
struct DiagramDataRead {
    int32_t fileType = 0;
    int32_t reserved = 0;
    std::array<std::string, 4> documents; // main, labels (always blank), workbook, notes; trimmed
    std::string exportName;               // trimmed
    int32_t resultCode = 0;               // 0 read; 1..7 the engine's failures
    std::string errorText;                // for code 1
};

// The message of an engine result code; "" for a code without one.
std::string diagramLoadMessage(int32_t code, const std::string& path, const std::string& errorText);

// A warning of the diagram load (OK button, the program's title).
void ShowDiagramLoadWarning(const std::string& text);

// Reads the file through the engine and reports a failure: `beforeMessage`
// runs first (a load in progress takes its busy pointer away), then the
// code's message shows. After a file error (code 1) `readAgain` (when
// given) is asked first: true reads the file again (the caller has readied
// that read), as often as it answers so. Answers the file's version, or 0
// when the result code is not 0. The temporary document files are left for
// the caller to delete.
float ReadDiagramData(const std::string& path, DiagramDataRead& read, const std::function<void()>& beforeMessage = {},
                      const std::function<bool()>& readAgain = {});

} // namespace relaywright
