#pragma once
// Helpers of the tests that use the symbol library window: loading a shipped
// library without the start-up, choosing a symbol, clicking its cell.

#include "app/settings/settings.h"
#include "app/symbols/symbol_library_loading.h"
#include "app/symbols/symbol_library_services.h"

#include <QCoreApplication>
#include <QTest>

#include <string>

namespace relaywright::testing {

// The shipped standard library beside the test binary, loaded into the
// window (made first, as the start-up does: a new window starts empty) without
// a progress window.
inline bool loadShippedStandardLibrary()
{
    frmSymbolLibrary& window = frmSymbolLibrary::instance();
    programSettings().fileLocations[kSymbolLibraryFiles].folder =
        QCoreApplication::applicationDirPath().toStdString() + "/Symbol Libraries";
    window.LoadLibraryProcedure("All Symbols", 0, true);
    return symbolLibrary().symbolCount > 0;
}

// Makes the symbol named `name` the selected one, as a plain click on its cell would.
inline void pickLibrarySymbol(const std::string& name)
{
    SymbolLibraryState& library = symbolLibrary();
    selectCell(library, library.GetLibraryDisplayIndexFromArrayIndex(FindLibrarySymbol(name)));
}

// The window gone and the state back to the start (the tabs file untouched).
inline void resetSymbolLibrary()
{
    frmSymbolLibrary::destroy();
    resetSymbolLibraryState();
}

// A click on the symbol's cell in the window's grid (scrolled into view first).
inline void clickLibrarySymbol(const std::string& name, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    frmSymbolLibrary& window = frmSymbolLibrary::instance();
    SymbolLibraryState& library = symbolLibrary();
    const int32_t cell = library.GetLibraryDisplayIndexFromArrayIndex(FindLibrarySymbol(name));
    window.EnsureCellVisible(cell);
    int32_t x = 0, y = 0;
    library.grid.cellOrigin(cell, x, y);
    const int32_t half = library.grid.box / 2;
    QTest::mouseClick(window.Picture1, Qt::LeftButton, keys, QPoint(x + half, y + half));
}

} // namespace relaywright::testing
