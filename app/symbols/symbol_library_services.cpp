/*
 * Connects the rest of the program to the symbol library window and keeps the window, the state in
 * symbolLibrary() and the saved window record in step. SetUpSymbolLibraryWindow rebuilds the state
 * and the window, and ShowSymbolLibraryAtStart then applies the stored visibility. Commands that
 * open or close the window go through ShowSymbolLibraryWindow, while a change of main view shows
 * or hides it without touching the record. A pick for a diagram cell is armed here, finished by
 * the window's mouse handling and comes back through placePickedSymbol.
 */
#include "app/symbols/symbol_library_services.h"

#include "app/controls/command_bar_services.h"
#include "app/dialogs/program_window.h"
#include "app/display/diagram_surfaces.h"
#include "app/editing/symbol_cells.h"
#include "app/editing/undo_service.h"
#include "app/files/app_folders.h"
#include "app/files/paths.h"
#include "app/settings/settings.h"
#include "app/settings/settings_ini.h"
#include "app/symbols/library_search.h"
#include "app/symbols/symbol_library_loading.h"
#include "app/tables/global_values.h"
#include "shared/le_codec.h"
#include "shared/vbmath.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <exception>

namespace relaywright {

namespace {

constexpr int32_t kSymbolLibraryMenuItem = 146;

// Swallows exceptions derived from std::exception, so a failing menu update cannot stop the window
// from being shown or hidden. Anything else thrown still passes through.
template <class F> void ignoringErrors(F&& step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

void checkViewMenuItem(bool checked)
{
    if (programWindow()) SetMainMenuItemChecked(kSymbolLibraryMenuItem, checked);
}

void placeIntoCell(int32_t rung, int32_t plane, int32_t column)
{
    // A result of 0 ends here, so the undo history, rung usage and pictures stay as they were.
    if (PlaceSymbolInCell(rung, plane, column, 0, true) == 0) return;
    ResetUndoRedo();
    UpdateRungUsage(rung, plane);
    RefreshMultiCellSymbolPictures();
    RedrawDiagramWindows();
}

int pixelsOf(float twips, double twipsPerPixel) { return rw::roundHalfEven(twips / twipsPerPixel); }

// A window that lies on no screen is centred on the primary one.
void placeOnAScreen(QWidget& window)
{
    const QRect placed(window.pos(), window.size());
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(placed)) return;
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        window.move(primary->availableGeometry().center() - QPoint(window.width() / 2, window.height() / 2));
}

} // namespace

CurrentSymbolBox& currentSymbolBox()
{
    static CurrentSymbolBox box;
    return box;
}

void ShowSymbolLibraryWindow(int32_t show)
{
    // Hiding a window that was never made leaves it unmade.
    frmSymbolLibrary* window = show != 0 ? &frmSymbolLibrary::instance() : frmSymbolLibrary::existing();
    symbolLibrary().visible = show != 0;
    symbolLibraryWindowRecord().visible = show != 0;
    ignoringErrors([&] { checkViewMenuItem(show != 0); });
    if (show != 0) {
        window->setEnabled(true);
        window->show();
        window->raise();
        window->activateWindow();
        window->CheckForUpdate();
        return;
    }
    // Activating the main window deactivates the library window, whose changeEvent ends a pick
    // still pending by calling back here. ToggleSymbolLibraryWindow avoids that by clearing
    // PickPending first. A minimised or disabled main window is left alone.
    QWidget* main = programWindow();
    if (main && !main->isMinimized() && main->isEnabled()) {
        main->activateWindow();
        QApplication::setActiveWindow(main);
    }
    if (window) window->hide();
    frmSymbolLibrary::ResetToolTip();
}

bool IsSymbolLibraryWindowVisible() { return symbolLibrary().visible; }

void ShowSymbolLibraryForMainView(bool ladderDiagramView)
{
    if (ladderDiagramView && symbolLibrary().visible) frmSymbolLibrary::instance().show();
    else if (frmSymbolLibrary* window = frmSymbolLibrary::existing()) window->hide();
}

void ToggleSymbolLibraryWindow()
{
    SymbolLibraryState& library = symbolLibrary();
    library.PickPending = false;
    ShowSymbolLibraryWindow(IsSymbolLibraryWindowVisible() ? 0 : -1);
}

void ArmPickForCell(int32_t rung, int32_t plane, int32_t column)
{
    SymbolLibraryState& library = symbolLibrary();
    // The old pick is dropped even when the window is already shown and no new pick gets armed.
    library.selection.PickedSymbol = 0;
    if (IsSymbolLibraryWindowVisible()) return;
    library.PickPending = true;
    library.AutoSetRung = rung;
    library.AutoSetHorzVert = plane;
    library.AutoSetCol = column;
    ShowSymbolLibraryWindow(-1);
}

std::function<void(int32_t, int32_t, int32_t)>& pickPlacement()
{
    static std::function<void(int32_t, int32_t, int32_t)> placement = placeIntoCell;
    return placement;
}

void placePickedSymbol(int32_t rung, int32_t plane, int32_t column)
{
    // An empty function in pickPlacement() turns the placement into a no-op.
    if (pickPlacement()) pickPlacement()(rung, plane, column);
}

void ReloadSymbolLibraryWindow()
{
    frmSymbolLibrary* window = frmSymbolLibrary::existing();
    if (!window) return;
    // The tab is applied after the reload because its search runs over the directory just read.
    window->reloadLibrary();
    window->SetLibraryTab(symbolLibrary().GetSelectedLibraryTabCaption());
}

void SymbolLibraryCheckForUpdate()
{
    if (frmSymbolLibrary* window = frmSymbolLibrary::existing()) window->CheckForUpdate();
}

void RepaintSymbolLibraryForScheme()
{
    symbolLibrary().SymbolLibraryRedrawPending = true;
    if (frmSymbolLibrary* window = frmSymbolLibrary::existing()) window->DisplaySelectedSymbolPicture();
}

void SetUpSymbolLibraryWindow()
{
    // A start-up in the same process (tests) begins from the start state too.
    frmSymbolLibrary::destroy();
    // The reset must come after the old window is destroyed and before the new one is made, since
    // the constructor writes tabs, cell size and class colour setting into this state.
    resetSymbolLibraryState();
    frmSymbolLibrary& window = frmSymbolLibrary::instance();
    const auto& record = programSettings().toolWindows[kSymbolLibraryWindow];
    const TwipsPerPixel& tpp = LayoutTwipsPerPixel();
    window.move(pixelsOf(static_cast<float>(record.left), tpp.x), pixelsOf(static_cast<float>(record.top), tpp.y));
    window.resize(std::max(pixelsOf(static_cast<float>(record.width), tpp.x), frmSymbolLibrary::kLeastWidth),
                  std::max(pixelsOf(static_cast<float>(record.height), tpp.y), frmSymbolLibrary::kLeastHeight));
    placeOnAScreen(window);
    // What the settings write back until the window is moved or sized.
    auto& saved = symbolLibraryWindowRecord();
    // Reads the values back from the window, since the least size and placeOnAScreen may have
    // altered what the settings held. recordPlacement writes nothing until start-up is complete.
    saved.left = static_cast<float>(window.x() * tpp.x);
    saved.top = static_cast<float>(window.y() * tpp.y);
    saved.width = static_cast<float>(window.width() * tpp.x);
    saved.height = static_cast<float>(window.height() * tpp.y);
    // The chooser must be filled before chooseLibrary, which searches its entries and loads the
    // match. The tab comes last because selecting it filters the directory that this load
    // produced.
    window.fillLibraryChooser();
    symbolLibrary().SymbolLibraryRedrawPending = true;
    window.CheckForUpdate();
    const std::string name = libraryName();
    if (!name.empty()) window.chooseLibrary(name);
    window.ZoomLibraryProcedure(programSettings().app.SymbolLibraryZoom, kZoomAbsolute, 1);
    window.SetFormCaption();
    window.SetLibraryTab(savedLibraryTab());
}

std::string savedLibraryTab()
{
    const std::string tab = rw::le::trim(symbolLibraryWindowRecord().selectedTab);
    return tab.empty() ? "All" : tab;
}

void ShowSymbolLibraryAtStart()
{
    const std::string tag = rw::le::trim(symbolLibraryWindowRecord().showAtStart);
    // Either a true word or a number other than 0 shows the window.
    const bool show = iniIsTrue(IniValue(tag)) || (LooksNumeric(tag) && LeadingNumber(tag) != 0);
    ShowSymbolLibraryWindow(show ? -1 : 0);
}

std::string symbolLibraryTabsPath()
{
    const std::string& folder = appFolders().programFiles;
    return folder.empty() ? std::string() : JoinPath(folder, kLibraryTabsFileName);
}

int32_t SaveSymbolLibraryTabs()
{
    const std::string path = symbolLibraryTabsPath();
    // Without a program files folder the path is empty, which counts as a failed save.
    if (path.empty()) return -1;
    return SaveSymbolLibraryTabs(path, GetSymbolLibraryTabsString(symbolLibrary().tabs));
}

} // namespace relaywright
