#pragma once
// Where the fixed furniture of the main window goes: the tool bar panel with
// its two rows of toolbars, the current-symbol panel, the status panels and
// the document area. Plain functions of the window's and screen's sizes, in
// pixels of the main window's client area (below the menu bar and the main
// tab bar, which the window places itself).

#include <QRect>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace relaywright {

// Design sizes of the furniture (pixels).
namespace layout {
inline constexpr int kPowerSwitchPanelWidth = 64;  // pnlToolBar(7)
inline constexpr int kToolRowHeight = 36;          // each row of the tool bar panel
inline constexpr int kToolPanelHeight = 2 * kToolRowHeight; // pnlToolBar(11), as high as pnlToolBar(7)
inline constexpr int kEditToolbarWidth = 790;
inline constexpr int kLayerToolbarWidth = 162;
inline constexpr int kModeToolbarWidth = 3 * 34 + 6;
inline constexpr int kSpacingToolbarWidth = 258;
inline constexpr int kDiagramSizePanelWidth = 72; // pnlToolBar(5), at the spacing toolbar's right end
inline constexpr int kWirePanelWidth = 395;       // pnlToolBar(19)
inline constexpr int kDrawingToolbarWidth = 372;
inline constexpr int kStatusPanelHeight = 22;
inline constexpr int kStatusPanelWidth = 260;     // pnlstatus(0); pnlstatus(1) 60 narrower
inline constexpr int kSecondStatusPanelWidth = 420; // pnlstatus(2)
inline constexpr int kPowerSwitchImageSide = 48;
inline constexpr int kColourLabelHeight = 14;     // lblColor(0)
inline constexpr int kDocumentToolbarHeight = kToolRowHeight; // ssDocumentToolbar, ssLabelToolbar
inline constexpr int kMinimumWindowWidth = 700;
inline constexpr int kMinimumWindowHeight = 350;
} // namespace layout

// LayoutDocumentArea: the document toolbars, button bar, rulers, status bar,
// documents and the wire-labels pane.
struct DocumentAreaInput {
    int innerWidth = 0;
    int innerHeight = 0;
    QPoint toolPanel;          // the left and top of pnlToolBar(11)
    int32_t displayType = 0;   // MainDisplayType
};
struct DocumentAreaLayout {
    QRect documentToolbar, labelToolbar, buttonBar, statusBar, horizontalRuler, verticalRuler;
    QRect wireLabelsPane;
    // Documents 0..3; document 1 in the coordinates of the wire-labels pane.
    std::array<QRect, 4> documents;
};
DocumentAreaLayout layOutDocumentArea(const DocumentAreaInput& in);

// ArrangeModeToolbars: the lower row of the tool bar panel for a mode.
struct ModeToolbarsInput {
    int32_t mode = 0;
    bool hideAll = false;
    QRect modeToolbar;          // cttoolbarInterfaceModes
    int screenWidth = 0;
    int symbolPanelWidth = 0;   // pnlToolBar(8), 0 when hidden
    // The places the toolbars had (mode 1 keeps them).
    QRect spacingToolbar, wirePanel, drawingToolbar;
};
struct ModeToolbarsLayout {
    bool spacingVisible = false, wirePanelVisible = false, drawingVisible = false;
    // The diagram size panel pnlToolBar(5) follows the spacing toolbar and shows with it.
    QRect spacingToolbar, spacingBoxX, spacingBoxY, sizePanel, wirePanel, drawingToolbar, lowerFiller;
};
ModeToolbarsLayout arrangeModeToolbars(const ModeToolbarsInput& in);

// SetStaticControlPositions and SetDynamicControlPositions.
struct ToolPanelInput {
    int screenWidth = 0;
    int innerWidth = 0;
    int innerHeight = 0;
    int32_t accessMode = 0; // permission flag 10; 1 troubleshooting
    int32_t mode = 0;       // the interface mode
    int toolPanelTop = 0;
};
struct ToolPanelLayout {
    bool symbolPanelVisible = true; // pnlToolBar(8), cttoolbarDrawing and pnlToolBar(19) with it
    QRect toolPanel, powerSwitchPanel, colourLabel, powerSwitchImage;
    QRect editToolbar, layerToolbar, upperFiller, modeToolbar;
    QRect symbolPanel, symbolPicture;
    QRect statusPanel, statusText, secondStatusPanel, statusFiller;
    std::array<QRect, 6> statusItems; // pnlstatus(3)..(8) inside pnlstatus(2)
    ModeToolbarsLayout lowerRow;
    QRect diagramArea; // between the tool bar panel and the status panels
};
ToolPanelLayout layOutToolPanel(const ToolPanelInput& in);

// Where the workbook and the notes wait while the ladder diagram is shown: on
// the frame of the second diagram window (its drawing surface `secondSurface`
// in client coordinates), with the room of its two scroll bars.
QRect secondWindowDocumentsRect(const QRect& secondSurface);

// The window-position hook: what a move or size of the main window may
// become. A record with no size (width or height 0) passes unchanged.
struct WindowPlacement {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const WindowPlacement&) const = default;
};
WindowPlacement constrainWindowPlacement(WindowPlacement placement, int screenWidth);

// RepaintMainWindowBars: the bars to repaint by their form names, for the
// shown view, the split state and the second window's type.
std::vector<std::string_view> mainWindowBarsToRepaint(int32_t displayType, int32_t splitScreen,
                                                      int32_t secondWindowType);

} // namespace relaywright
