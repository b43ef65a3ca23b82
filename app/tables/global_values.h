#pragma once
// The program's fixed tables, filled once at start-up by LoadGlobalValues:
// the file header templates of the program's own formats, the symbol library
// directory constants, the undo and redo captions, the wire-style table the
// program shares with the engine, and the tables of the global data file
// (class types, drawing-object and primitive names, pen styles, tool-window
// placements, frame captions). Also the combo-box helpers for wire colours
// and connecting-wire types.

#include "shared/file_header.h"
#include "shared/global_data_file.h"
#include "shared/records/wire.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QComboBox;

namespace relaywright {

using rw::globaldata::ClassTypeEntry;
using rw::globaldata::ToolWindowPlacement;

// Largest width and height (display units) a drawing object may reach by
// step-wise resizing.
inline constexpr int32_t kDrawingObjectSizeLimit = 2000;
// Size of one directory entry of a symbol library, and of its header line.
inline constexpr int32_t kLibraryIndexEntrySize = 237;

// --- file header templates -----------------------------------------------------

inline constexpr int kLastFileHeaderTemplate = 7;
// Templates of FileHeaderType 1..7 (index 0 unused), as the program writes them.
std::array<rw::FileHeader, kLastFileHeaderTemplate + 1> makeFileHeaderTemplates();
// 100 blanks, "~~~~~~~~~index_header_line~~~~~~~~~~~", 100 blanks.
std::string makeLibraryIndexHeaderLine();

// --- undo and redo captions ----------------------------------------------------

inline constexpr int kLastUndoKind = 20;

struct UndoCaptions {
    uint8_t currentKind = 0;
    // Entry 2k: the Undo caption of kind k; entry 2k + 1: its Redo caption.
    std::array<std::string, 2 * (kLastUndoKind + 1)> texts;

    // "" for a kind outside 0..20.
    const std::string& undoCaption(int kind) const;
    const std::string& redoCaption(int kind) const;
};
UndoCaptions makeUndoCaptions();

// --- wire styles ---------------------------------------------------------------

// Entries 0..upper bound; entry 0 stays blank.
using WireStyleTable = std::vector<rw::WireStyleEntry>;
inline constexpr int kLastWireStyle = 21;

// Name and the three texts blank; value 1, colour and value 2 zero.
void ClearWireStyleEntry(rw::WireStyleEntry& entry);
void ClearWireStyleTable(WireStyleTable& table);
// The table dimensioned 0..21, cleared, entries 1..21 with their fixed names
// and colours.
WireStyleTable makeStandardWireStyles();
// Stores entries 1..upper bound in the engine's wire-style array (operation 1
// of ACCESSDIAGRAMWIRESTYLESTRUCTUREINARRAY), which the caller has dimensioned.
void storeWireStylesInEngine(const WireStyleTable& table);
// The entry's name without its padding.
std::string wireStyleName(const rw::WireStyleEntry& entry);

// --- the tables as a whole ------------------------------------------------------

struct GlobalValues {
    int32_t editSymbolClassType = 0;
    int32_t editSymbolClass = 0;
    int32_t drawingObjectSizeLimit = 0;
    std::array<rw::FileHeader, kLastFileHeaderTemplate + 1> fileHeaders{};
    std::string libraryIndexHeaderLine;
    int32_t libraryIndexEntrySize = 0;
    UndoCaptions undo;
    WireStyleTable wireStyles;
    // The global data file as read (tool windows: the defaults the settings
    // replace).
    rw::globaldata::GlobalDataFileContent data;

    const rw::FileHeader& fileHeader(rw::FileHeaderType type) const;
    // "" outside the tables.
    const std::string& classTypeName(int classType) const;
    const std::string& drawingObjectTypeName(int objectType) const;
    const std::string& primitiveName(int primitiveType) const;
    const std::string& frameCaption(int classNumber, int frame) const;
    // The pen style of drawing-tool line style 0..4 (low byte of its entry); 0 outside.
    int lineStylePen(int lineStyle) const;
};

GlobalValues& globalValues();

// Fills the global values, stores the wire styles in the engine and reads the
// global data file from `programFolder`. False when the program cannot go on
// (the file could not be opened and the user cancelled, a read failed, or the
// tag is wrong); the messages have then been shown through user::MessageBoxA.
bool LoadGlobalValues(const std::string& programFolder);

// --- combo boxes ------------------------------------------------------------------

// Empties the combo, then adds the trimmed name of every named entry 1..upper
// bound with the entry's index as item data.
void FillWireColorCombo(QComboBox& combo, const WireStyleTable& table);
// Refills from the global wire-style table and selects the list position
// selected before (the position, not the table index).
void RefillWireColorCombo(QComboBox& combo);
// Position of the first item whose item data equals `value`; -1 when none.
int FindListIndexByItemData(const QComboBox& combo, int value);
// 1 "Solid", 2 "Dashed", 3 "Defective Solid", 4 "Defective Dashed".
void FillConnectingWireTypeCombo(QComboBox& combo);

} // namespace relaywright
