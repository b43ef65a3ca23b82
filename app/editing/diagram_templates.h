#pragma once
// Diagram templates: a saved selection in the clipboard file's format with
// the template header (type 7, extension "TPL"), inserted into any diagram as
// often as wanted. Both commands open the file browser at the remembered
// template folder and name (the settings' template slot, "Template Path"),
// and remember what was chosen.

#include <cstdint>
#include <string>
#include <string_view>

namespace relaywright {

inline constexpr std::string_view kNothingInTemplateMessage = "There is nothing to save in the template.";
inline constexpr std::string_view kTemplateFileErrorMessage =
    "There was an error creating the temporary file for the template.";

// Save As Template (Edit 15).
void SaveSelectionAsTemplate();
// 0 done or reported.
int32_t SaveTemplateFile(const std::string& path);

// Insert Template (Edit 14): the browser, then InsertDiagramTemplate at the
// shown part of the diagram.
void InsertTemplateCommand();
// Records undo kind 8, clears the selections and pastes the template (forced);
// `result` is PasteFromDataFile's (-1 failure). The folder and name are
// remembered unless the result is -1.
void InsertDiagramTemplate(int32_t& result, const std::string& folder, const std::string& name, int32_t rung,
                           int32_t column, int32_t keepSelection);

// A new project's diagram template (and the file browser's preview of one):
// pasted, forced, from the top left of the shown part, selections cleared
// afterwards; -1 when the file could not be read.
int32_t PasteNewDiagramTemplate(const std::string& path);

} // namespace relaywright
