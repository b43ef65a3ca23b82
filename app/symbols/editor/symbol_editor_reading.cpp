/*
 * Loads the symbol selected in the library window into the symbol editor. The selected name is
 * taken from the directory in memory, looked up again in the opened library file, and the entry
 * and record found there are decoded into the editor's buffer, the shared edit values and the
 * class globals. Read failures travel as a private exception to the entry point, which turns them
 * into a message and a non-zero result.
 */
#include "app/symbols/editor/symbol_editor_reading.h"

#include "app/dialogs/message_box.h"
#include "app/editing/library_file.h"
#include "app/files/paths.h"
#include "app/records/stored_records.h"
#include "app/symbols/editor/symbol_editor_window.h"
#include "app/symbols/symbol_library_loading.h"
#include "app/symbols/symbol_library_state.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"

#include <algorithm>

namespace relaywright {

namespace {

// Not derived from std::exception, so it has to be caught by its own type, as LoadSymbolForEditing
// does.
struct ReadFailed {};

} // namespace

std::string selectedLibrarySymbolName()
{
    const SymbolLibraryState& library = symbolLibrary();
    const int32_t selected = CurrentLibrarySymbol();
    // Symbols count from 1 and slot 0 is not selectable: a directory of size 4 accepts 1 to 3, and
    // one of size 1 has nothing to select.
    if (selected < 1 || selected >= static_cast<int32_t>(library.directory.size())) return {};
    std::string name(rw::symlib::kNameLength, ' ');
    library.directory[static_cast<size_t>(selected)].name.copy(name.data(), name.size());
    return name;
}

namespace {

// Asks Retry or Cancel while the library cannot be opened.
bool retryOpening(LibraryFile& file, const std::string& path)
{
    while (!file) {
        const int32_t answer =
            ShowMessageBoxSimple("The library [" + libraryName() + "] is in use by another user or is locked.",
                                 msgbox::kRetryCancel, msgbox::kIconInformation, 0, kProgramTitle, nullptr);
        // Any answer other than Retry gives up, and the caller then fails without a second
        // message.
        if (answer != msgbox::kResultRetry) return false;
        file.open(path, "rb");
    }
    return true;
}

void readSymbol(std::FILE* file, frmSymbolEditor& editor)
{
    int32_t index = 0, error = 0;
    if (FindSymbolInLibraryByName(file, editor.PRV_SymbolName, index, error) == 0 || error != 0) throw ReadFailed{};
    DirectoryEntry entry;
    std::vector<uint8_t> bytes;
    ReadLibrarySymbolBytes(file, index, entry, bytes, error);
    if (error != 0) throw ReadFailed{};
    const std::optional<rw::symlib::SymbolRecord> record = rw::symlib::decodeRecord(bytes);
    if (!record) throw ReadFailed{};

    SymbolEditorShared& shared = symbolEditorShared();
    SymbolEditBuffer& buffer = editor.buffer;
    shared.EditSymbolSearchWords = paddedSearchWords(entry.searchWords);
    buffer.SavedSearchWords = shared.EditSymbolSearchWords;
    // Both arrays keep the record's numbering; slot 0 stays blank and conversion starts at 1.
    buffer.EditObjects.assign(record->objects.size(), rw::DRAWINGOBJECT{});
    for (size_t n = 1; n < record->objects.size(); ++n)
        CONVERTV11TODRAWINGOBJECTSTRUCTURE(record->objects[n], buffer.EditObjects[n], 0);
    buffer.SavedObjects = buffer.EditObjects;
    shared.EditSymbolProperties = ExpandSymbolProperties(record->properties);
    // Raised before the saved copy is taken, so the correction does not itself make edited and
    // saved properties differ.
    shared.EditSymbolProperties.Version = std::max(shared.EditSymbolProperties.Version, 1.0F);
    buffer.SavedProperties = shared.EditSymbolProperties;
    editor.PRV_SymbolName = rw::le::trim(entry.name);
    EditSymbolClassType() = entry.classType;
    EditSymbolClass() = entry.symbolClass;
    editor.SetSymbolClassValues(entry.symbolClass);
}

} // namespace

int32_t LoadSymbolForEditing(frmSymbolEditor& editor)
{
    // Must be set before readSymbol, which searches by this name and then replaces it with the
    // trimmed name from the file.
    editor.PRV_SymbolName = selectedLibrarySymbolName();
    const std::string fileName = symbolLibrary().fileName;
    const std::string path = JoinPath(libraryFolder(), fileName);
    LibraryFile file(path, "rb");
    if (!retryOpening(file, path)) return 1;
    try {
        // ReadFailed is thrown before the buffer or shared values are written, so on that failure
        // only the name has changed.
        readSymbol(file.get(), editor);
    } catch (const ReadFailed&) {
        ShowMessageBoxSimple("An unknown error has occurred while accessing the library [" + fileName + "].",
                             msgbox::kOk, msgbox::kIconInformation, 0, kProgramTitle, nullptr);
        return 1;
    }
    return 0;
}

} // namespace relaywright
