#pragma once
// Which stored form of each record a file of the program holds, by the kind
// of file and its version.

#include <optional>

namespace relaywright {

enum class StoredFileKind {
    Diagram101,          // the oldest diagram format, read by the program itself
    ClipboardOrTemplate, // the clipboard file and diagram templates
    SymbolLibrary,
};

enum class StoredCellForm { None, Rev1, Rev2, Rev3, Current };
enum class StoredSymbolForm { None, Old, Current };
enum class StoredDrawForm { None, V12, Current };
enum class StoredXfmrForm { None, Old, Current };
enum class StoredPowerPointForm { None, Stored, Wide }; // Wide: POWERPOINT records as they are
enum class StoredPropertiesForm { None, Old, Current };

struct StoredForms {
    StoredCellForm cell = StoredCellForm::None;
    StoredSymbolForm symbol = StoredSymbolForm::None;
    StoredDrawForm draw = StoredDrawForm::None;
    StoredXfmrForm xfmr = StoredXfmrForm::None;
    StoredPowerPointForm powerPoint = StoredPowerPointForm::None;
    int powerPointsPerSet = 0;          // 0: one counted block, no sets
    bool assignments = false;           // StoredLadAssignment and StoredCommonPoint
    bool highlightAreaOld = false;      // StoredHighlightAreaOld
    bool symbolSizes = false;           // StoredSymbolSize
    bool oldDiagramRecords = false;     // StoredPanelButtonOld, StoredDisplayRecord, StoredTextStyle,
                                        // StoredDrawingObjectOld
    StoredPropertiesForm properties = StoredPropertiesForm::None; // library symbol properties

    bool operator==(const StoredForms&) const = default;
};

// The forms a file of that kind and version holds; nullopt for a version the
// program never wrote (below 1.0 or above 1.9 for clipboard files and
// templates, anything but 1.01 for the oldest diagram format, below 1.0 for
// symbol libraries).
std::optional<StoredForms> storedFormsFor(StoredFileKind kind, float version);

} // namespace relaywright
