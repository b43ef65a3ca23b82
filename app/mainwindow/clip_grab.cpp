/*
 * Runs the diagram clip grab over the main window: the start records and disables the interface,
 * and the capture tracks a rectangle, asks for a file name, writes the bitmap and restores the
 * interface. One static ClipGrabSavedState links the two halves, so a freeze must come before its
 * restore and must not run twice in a row. The freezing code knows only the ClipGrabControls
 * interface, which MainWindowClipGrabControls translates into menus, toolbars and tool windows.
 * SaveDiagramAreaBitmap does not depend on the mode and reports failure through its two output
 * arguments.
 */
#include "app/mainwindow/clip_grab.h"

#include "app/commands/commands_services.h"
#include "app/commands/menus.h"
#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/display/diagram_surfaces.h"
#include "app/display/pointers.h"
#include "app/editing/drawing_tool_state.h"
#include "app/editing/editing_window_steps.h"
#include "app/editing/in_place_text.h"
#include "app/editing/position_window.h"
#include "app/editing/rubber_band.h"
#include "app/files/paths.h"
#include "app/mainwindow/drawing_toolbar.h"
#include "app/mainwindow/main_views.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/properties_pane.h"
#include "app/mainwindow/window_furniture.h"
#include "app/options/file_browser.h"
#include "app/settings/program_state.h"
#include "app/settings/settings.h"
#include "app/symbols/symbol_library_services.h"
#include "engine/rw16.h"
#include "platform/user/user.h"
#include "shared/writer/file_replace.h"

#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QToolBar>

#include <algorithm>

namespace relaywright {

namespace {

constexpr int16_t kTrue = -1;
constexpr int16_t kFalse = 0;
constexpr int16_t kSaveToFile = 1;
constexpr int32_t kLibraryFlag = 0, kPositionWindowFlag = 1, kToolBarFlag = 2;
constexpr size_t kCapturedBitmapsSlot = 13;
constexpr int32_t kSyncItem = 7;
// qRgb sets alpha to 255, and an RGB32 image reports 255 as well, so the recolouring can compare
// whole pixel values.
const QRgb kLightGrey = qRgb(192, 192, 192);

int16_t flag(bool value) { return value ? kTrue : kFalse; }

// The main window's side: its menus, toolbars and tool windows.
class MainWindowClipGrabControls : public ClipGrabControls {
public:
    void endEditing() override
    {
        EndInPlaceTextEdits();
        CancelDrawingTool(1);
        UpdateDrawingPropertiesPanel(0);
    }
    bool libraryVisible() override { return IsSymbolLibraryWindowVisible(); }
    void showLibrary(bool show) override { ShowSymbolLibraryWindow(show ? -1 : 0); }
    bool positionWindowOpen() override { return GetPositionWindowState() != 0; }
    void showPositionWindow(bool show) override { SetPositionWindowShown(show); }
    bool toolBarDisplayed() override { return programSettings().app.ToolbarDisplay != 0; }
    void placeToolBar() override
    {
        frmmain* main = mainWindow();
        if (!main) return;
        main->layOutMainWindow();
        main->PositionWindowDivider();
        main->ResizeDiagramWindows(false, true);
        RedrawDiagramWindows();
    }
    // A control that does not exist reads as disabled, so the freeze records 0 for it. The
    // synchronise items are actions rather than widgets, which is why they are looked up apart
    // from controlWidget.
    bool enabled(const ClipGrabControlRef& c) override
    {
        if (c.control == ClipGrabControl::Menu) return IsMainMenuItemEnabled(c.id);
        const QWidget* widget = controlWidget(c.control);
        if (c.control == ClipGrabControl::SyncItem) {
            const QAction* item = syncItem(c.id);
            return item && item->isEnabled();
        }
        return widget && widget->isEnabled();
    }
    void setEnabled(const ClipGrabControlRef& c, bool on) override
    {
        if (c.control == ClipGrabControl::Menu) {
            SetMainMenuItemEnabled(c.id, on);
        } else if (c.control == ClipGrabControl::SyncItem) {
            if (QAction* item = syncItem(c.id)) item->setEnabled(on);
        } else if (QWidget* widget = controlWidget(c.control)) {
            widget->setEnabled(on);
        }
    }
    void releaseSyncItem(int32_t window) override
    {
        if (QAction* item = syncItem(window)) item->setChecked(false);
    }

private:
    static QAction* syncItem(int32_t window)
    {
        frmmain* main = mainWindow();
        return main ? main->windowToolbarItem(window, kSyncItem) : nullptr;
    }
    static QWidget* controlWidget(ClipGrabControl control)
    {
        frmmain* main = mainWindow();
        if (!main) return nullptr;
        switch (control) {
        case ClipGrabControl::DrawingToolbar: return drawingToolbar();
        case ClipGrabControl::EditToolbar: return &main->commandBars().editToolbar();
        case ClipGrabControl::WirePanel: return main->furniture().panel("pnlToolBar19");
        default: return nullptr;
        }
    }
};

ClipGrabControls& mainWindowClipGrabControls()
{
    static MainWindowClipGrabControls controls;
    return controls;
}

bool isSyncItem(int32_t index) { return clipGrabControlOf(index).control == ClipGrabControl::SyncItem; }

} // namespace

// One instance for the whole program, all zero at first; the freeze fills it and the restore reads
// it without clearing it.
ClipGrabSavedState& clipGrabSavedState()
{
    static ClipGrabSavedState saved{};
    return saved;
}

// The table's order is the order of the saved indexes, starting at 3: index 8 gives entry 5,
// diagram menu 10, and index 17 gives entry 14, menu 6. An index outside the range is clamped to
// the nearest end instead of reading past the table.
ClipGrabControlRef clipGrabControlOf(int32_t index)
{
    using C = ClipGrabControl;
    static const ClipGrabControlRef table[] = {
        {C::Menu, 1}, {C::Menu, 2},  {C::Menu, 3},           {C::Menu, 4},        {C::Menu, 5},
        {C::Menu, 10}, {C::Menu, 7}, {C::Menu, 8},           {C::DrawingToolbar}, {C::EditToolbar},
        {C::Menu, 9}, {C::WirePanel}, {C::SyncItem, 0},      {C::SyncItem, 1},    {C::Menu, 6},
    };
    const int32_t at = std::clamp(index, kFirstControlFlag, kLastControlFlag) - kFirstControlFlag;
    return table[at];
}

// Editing ends first, so the states recorded are those after any edit has closed. Each tool
// window's visibility is recorded before the window is hidden.
void freezeInterfaceForClipGrab(ClipGrabControls& controls, ClipGrabSavedState& saved)
{
    controls.endEditing();
    saved[kLibraryFlag] = flag(controls.libraryVisible());
    if (saved[kLibraryFlag]) controls.showLibrary(false);
    saved[kPositionWindowFlag] = flag(controls.positionWindowOpen());
    if (saved[kPositionWindowFlag]) controls.showPositionWindow(false);
    saved[kToolBarFlag] = flag(controls.toolBarDisplayed());
    if (saved[kToolBarFlag]) controls.placeToolBar();
    // Every enabled state is read before the first control is disabled, so that disabling one
    // cannot alter what is recorded for another.
    for (int32_t i = kFirstControlFlag; i <= kLastControlFlag; ++i)
        saved[static_cast<size_t>(i)] = flag(controls.enabled(clipGrabControlOf(i)));
    for (int32_t i = kFirstControlFlag; i <= kLastControlFlag; ++i) {
        const ClipGrabControlRef control = clipGrabControlOf(i);
        controls.setEnabled(control, false);
        if (isSyncItem(i)) controls.releaseSyncItem(control.id);
    }
}

// Needs a state that a freeze has filled: an all-zero one would reopen nothing and disable all
// fifteen controls.
void restoreInterfaceAfterClipGrab(ClipGrabControls& controls, const ClipGrabSavedState& saved)
{
    if (saved[kLibraryFlag]) controls.showLibrary(true);
    if (saved[kPositionWindowFlag]) controls.showPositionWindow(true);
    if (saved[kToolBarFlag]) controls.placeToolBar();
    for (int32_t i = kFirstControlFlag; i <= kLastControlFlag; ++i)
        controls.setEnabled(clipGrabControlOf(i), saved[static_cast<size_t>(i)] != 0);
}

namespace {

// Zero freezes and any other value restores; the capture passes -1.
void suspendMainWindowForClipGrab(int32_t restore)
{
    if (restore == 0)
        freezeInterfaceForClipGrab(mainWindowClipGrabControls(), clipGrabSavedState());
    else
        restoreInterfaceAfterClipGrab(mainWindowClipGrabControls(), clipGrabSavedState());
}

void startClipGrab()
{
    ClipGrabModeState& mode = ClipGrabMode();
    // A second start while the mode runs would freeze an already frozen interface and overwrite
    // the saved states with disabled ones, leaving nothing to restore.
    if (mode.Active != 0) return;
    mode.Purpose = kSaveToFile;
    suspendMainWindowForClipGrab(0);
    ShowClipGrabPointers();
    mode.Active = 1;
    WaitForMouseRelease();
}

// Each path through here ends in restoring the interface, whether the drag gave no rectangle, the
// file dialog was cancelled or the save failed. The mode is marked inactive before the drag is
// tracked.
void captureDiagramArea(int32_t window)
{
    ClipGrabModeState& mode = ClipGrabMode();
    mode.Active = 0;
    frmmain* main = mainWindow();
    if (main && window >= 0 && window <= 1) {
        DiagramSurfaceWidget& surface = main->picwindow(window);
        gdi::POINT screen{};
        user::GetCursorPos(&screen);
        const QPoint cursor = surface.mapFromGlobal(QPoint(screen.x, screen.y));
        const int32_t overlap = GETDISPLAYOVERLAPSIZE(window);
        // Keeps the band off the overlap margin: with an overlap of 10, a surface 800 wide allows
        // x from 10 to 789.
        const RubberBandBounds bounds{overlap, overlap, surface.width() - overlap - 1, surface.height() - overlap - 1};
        gdi::POINT first{}, second{};
        const int32_t tracked = TrackRubberBand(window, false, gdi::POINT{cursor.x(), cursor.y()}, false, bounds,
                                                first, second, 0, 1, GETGLBPOWERSWITCH());
        ShowDefaultDiagramPointers();
        const int32_t hs = main->HScrollWindow(window).value(), vs = main->VScrollWindow(window).value();
        // The drag can run in either direction, so min and max put the corners in order, and
        // subtracting the scroll positions gives window pixels. Corners at x 500 and 300 with a
        // scroll of 200 give left 100 and right 300.
        const int32_t left = std::min(first.x, second.x) - hs, right = std::max(first.x, second.x) - hs;
        const int32_t top = std::min(first.y, second.y) - vs, bottom = std::max(first.y, second.y) - vs;
        const bool drawn = tracked == kRubberBandDone || tracked == kRubberBandUnmoved;
        // A band with no width or no height saves nothing, although the saving routine itself
        // would accept a single pixel.
        if (drawn && right > left && bottom > top && mode.Purpose == kSaveToFile) {
            FileLocation& slot = programSettings().fileLocations[kCapturedBitmapsSlot];
            frmLoad browser;
            browser.Setup(main, browsermode::kSaveBitmap, slot.folder, slot.name, 0, 0);
            if (!browser.PRV_Cancel) {
                SetStatusText(kStatusSavingFile);
                // The slot refers into the program settings, so the chosen name and folder are
                // kept there even if the save below fails.
                slot.name = browser.PRV_RetName;
                slot.folder = browser.PRV_RetPath;
                int32_t number = 0;
                std::string description;
                SaveDiagramAreaBitmap(number, description, JoinPath(browser.PRV_RetPath, browser.PRV_RetName), window,
                                      left, top, right, bottom);
                if (number != 0)
                    ShowMessageBoxSimple("The error '" + description + "' has occurred while saving the bitmap file.",
                                         msgbox::kOk, msgbox::kIconWarning, 0, "", nullptr);
                SetStatusText(kStatusLadderDiagramDesign);
            }
        }
    } else {
        ShowDefaultDiagramPointers();
    }
    suspendMainWindowForClipGrab(-1);
}

} // namespace

void InstallClipGrabSteps()
{
    ClipGrabSteps& steps = clipGrabSteps();
    steps.start = startClipGrab;
    steps.capture = captureDiagramArea;
    steps.suspendInterface = suspendMainWindowForClipGrab;
}

// Copies the area, recolours it, encodes it in memory and only then touches the file, so a failed
// encoding leaves an existing file as it was. Both outputs are reset first; each failure sets -1
// and a text.
void SaveDiagramAreaBitmap(int32_t& errorNumber, std::string& errorDescription, const std::string& path,
                           int32_t window, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    errorNumber = 0;
    errorDescription.clear();
    frmmain* main = mainWindow();
    // A QRect built from two points includes both, so left 10 and right 19 make a width of 10. It
    // is empty only when right is less than left or bottom less than top.
    const QRect area(QPoint(left, top), QPoint(right, bottom));
    if (!main || window < 0 || window > 1 || area.isEmpty()) {
        errorNumber = -1;
        errorDescription = "There is no diagram picture to save";
        return;
    }
    QImage clip(area.size(), QImage::Format_RGB32);
    // Whatever part of the area lies outside the picture stays white, since only the intersection
    // is copied.
    clip.fill(Qt::white);
    const QImage& picture = main->picwindow(window).pixels();
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            clip.setPixel(x - area.left(), y - area.top(), picture.pixel(x, y) | 0xFF000000u);
    const int32_t background = programState().BitmapBackgroundColor;
    if (background >= 0) {
        // The setting keeps red in its lowest byte, unlike QRgb, so the bytes are reordered:
        // 0x0000FF becomes qRgb(255, 0, 0). Every light grey pixel of the clip changes, whatever
        // drew it.
        const QRgb replacement = qRgb(background & 0xFF, (background >> 8) & 0xFF, (background >> 16) & 0xFF);
        for (int y = 0; y < clip.height(); ++y)
            for (int x = 0; x < clip.width(); ++x)
                if (clip.pixel(x, y) == kLightGrey) clip.setPixel(x, y, replacement);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!clip.save(&buffer, "BMP")) {
        errorNumber = -1;
        errorDescription = "The picture could not be written as a bitmap";
        return;
    }
    std::string error;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    if (!rw::writeFileReplacing(toFileSystemPath(path), std::span<const uint8_t>(data, static_cast<size_t>(bytes.size())),
                                &error)) {
        errorNumber = -1;
        errorDescription = error;
    }
}

} // namespace relaywright
