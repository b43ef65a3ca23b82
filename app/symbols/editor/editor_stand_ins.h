#pragma once
// Stand-ins for what the symbol editor reaches that is not built yet: saving
// into the library and the Save As dialog. Each tells the user the command is not
// available and records its call (tests); Save As answers as a cancelled
// dialog. Replace each by its owner's routine when that lands.

#include <cstdint>
#include <string>
#include <vector>

namespace relaywright {
class frmSymbolEditor;
}

namespace relaywright::standin {

struct SymbolEditorOwnerCalls {
    struct Save {
        std::string path;
        std::string name;
    };
    std::vector<Save> saves;
    int32_t saveAsDialogs = 0;
};
SymbolEditorOwnerCalls& symbolEditorOwnerCalls();

// frmSymbolEditor.SaveSymbolToLibrary: error stays 0.
void SaveSymbolToLibrary(frmSymbolEditor& editor, const std::string& path, const std::string& name, int32_t& error);
// Save As: SaveCanceled becomes -1, as after a cancelled dialog.
void ShowSaveSymbolAs(frmSymbolEditor& editor);

} // namespace relaywright::standin
