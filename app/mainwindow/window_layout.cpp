/*
 * Computes positions as plain integer arithmetic: each function takes sizes or a record by value
 * or const reference and returns a new result, touching no widget and keeping no state between
 * calls. Rectangles are built in chains, each starting where an earlier one ends, so the order of
 * the assignments matters. layOutToolPanel calls arrangeModeToolbars for its lower row; the other
 * functions stand alone. The functions that must remember earlier toolbar places get them back
 * through their input. The last two functions limit a window placement and choose the names of the
 * bars to repaint.
 */
#include "app/mainwindow/window_layout.h"

#include <algorithm>

namespace relaywright {

using namespace layout;

// Stacks the bars downwards from the tool panel's corner and the status bar upwards from
// innerHeight; the vertical ruler and documents take what is left. With toolPanel.y() 0 and
// innerHeight 700, the button bar starts at 36, the horizontal ruler at 67, the vertical ruler at
// 92 and the status bar at 680, leaving 588 for the documents.
DocumentAreaLayout layOutDocumentArea(const DocumentAreaInput& in)
{
    constexpr int kButtonBarHeight = 31, kStatusBarHeight = 20, kRulerSize = 25;
    DocumentAreaLayout d;
    const int left = in.toolPanel.x();
    const int width = in.innerWidth + 1;
    d.documentToolbar = QRect(left, in.toolPanel.y(), width, kDocumentToolbarHeight);
    d.labelToolbar = d.documentToolbar;
    const int toolbarBottom = d.documentToolbar.y() + d.documentToolbar.height();
    d.buttonBar = QRect(left, toolbarBottom, width, kButtonBarHeight);
    d.statusBar = QRect(left, in.innerHeight - kStatusBarHeight, width, kStatusBarHeight);
    d.horizontalRuler = QRect(left, d.buttonBar.y() + kButtonBarHeight, width, kRulerSize);
    const int verticalTop = d.horizontalRuler.y() + kRulerSize;
    // In a window too low for all the bars the difference turns negative; the limit gives an empty
    // height instead.
    d.verticalRuler = QRect(left, verticalTop, kRulerSize, std::max(0, d.statusBar.y() - verticalTop));
    const QRect document0(d.verticalRuler.x() + kRulerSize, verticalTop, width - kRulerSize,
                          d.verticalRuler.height());
    d.documents[0] = document0;
    // Documents 2 and 3 take document 0's exact place, but only for their own display type;
    // otherwise they get a null rectangle.
    d.documents[2] = in.displayType == 3 ? document0 : QRect();
    d.documents[3] = in.displayType == 4 ? document0 : QRect();
    // The pane overlaps the toolbar above and the status bar below by one pixel each: with the
    // numbers above it runs from 35 to 681, 646 high.
    const int paneTop = toolbarBottom - 1;
    d.wireLabelsPane = QRect(left, paneTop, width, std::max(0, d.statusBar.y() + 1 - paneTop));
    d.documents[1] = QRect(QPoint(0, 0), d.wireLabelsPane.size());
    return d;
}

// First settles the toolbar places by mode, then derives the spacing boxes, size panel and filler
// from them, so placeAll must have run before those lines. Modes other than 1 and 2 show and place
// all three.
ModeToolbarsLayout arrangeModeToolbars(const ModeToolbarsInput& in)
{
    constexpr int kBoxWidth = 39, kBoxXOffset = 91, kBoxYOffset = 215, kBoxTop = 5;
    ModeToolbarsLayout r;
    const QRect& modes = in.modeToolbar;
    const int rowTop = modes.y(), rowHeight = modes.height();
    // With the mode toolbar at x 64 and 108 wide, this puts the spacing toolbar at 172, the wire
    // panel at 502 (after the 72 pixel size panel) and the drawing toolbar at 897.
    const auto placeAll = [&] {
        r.spacingToolbar = QRect(modes.x() + modes.width(), rowTop, kSpacingToolbarWidth, rowHeight);
        r.wirePanel = QRect(r.spacingToolbar.x() + kSpacingToolbarWidth + kDiagramSizePanelWidth, rowTop,
                            kWirePanelWidth, rowHeight);
        r.drawingToolbar = QRect(r.wirePanel.x() + kWirePanelWidth, rowTop, kDrawingToolbarWidth, rowHeight);
    };
    // Nothing is shown, yet the incoming places are passed on, so a caller that feeds them back
    // can still have mode 1 keep them.
    if (in.hideAll || in.mode == 2) {
        r.spacingToolbar = in.spacingToolbar;
        r.wirePanel = in.wirePanel;
        r.drawingToolbar = in.drawingToolbar;
    } else if (in.mode == 1) {
        r.spacingVisible = r.wirePanelVisible = true;
        // A null rectangle means the toolbar was never placed. One missing place recomputes all
        // three, since each position depends on the one before.
        if (in.spacingToolbar.isNull() || in.wirePanel.isNull()) placeAll();
        else {
            r.spacingToolbar = in.spacingToolbar;
            r.wirePanel = in.wirePanel;
            r.drawingToolbar = in.drawingToolbar;
        }
    } else {
        r.spacingVisible = r.wirePanelVisible = r.drawingVisible = true;
        placeAll();
    }
    // Boxes sit at fixed offsets inside the spacing toolbar: at x 172 they start at 263 and 387.
    // The height limit matters when the toolbar is still null, where 0 - 10 would be negative.
    r.spacingBoxX = QRect(r.spacingToolbar.x() + kBoxXOffset, r.spacingToolbar.y() + kBoxTop, kBoxWidth,
                          std::max(0, r.spacingToolbar.height() - 2 * kBoxTop));
    r.spacingBoxY = r.spacingBoxX.translated(kBoxYOffset - kBoxXOffset, 0);
    r.sizePanel = QRect(r.spacingToolbar.x() + r.spacingToolbar.width(), r.spacingToolbar.y(), kDiagramSizePanelWidth,
                        r.spacingToolbar.height());
    const int shownWire = r.wirePanelVisible ? kWirePanelWidth : 0;
    const int shownDrawing = r.drawingVisible ? kDrawingToolbarWidth : 0;
    // Hidden toolbars count as 0. In mode 0 on a 1920 pixel screen with a 71 pixel symbol panel
    // this is 1920 - 395 - 372 - 108 - 64 - 71 = 910, so the filler runs from 939 to 1849, where
    // the symbol panel's width begins.
    const int fillerWidth = in.screenWidth - shownWire - shownDrawing - modes.width() - kPowerSwitchPanelWidth -
                            in.symbolPanelWidth;
    r.lowerFiller = QRect(modes.x() + modes.width() + shownWire + shownDrawing, rowTop, std::max(8, fillerWidth),
                          rowHeight);
    return r;
}

// Mixes two widths: the fillers and tool panel are measured by screenWidth, while the symbol panel
// and diagram area follow innerWidth.
ToolPanelLayout layOutToolPanel(const ToolPanelInput& in)
{
    ToolPanelLayout t;
    t.symbolPanelVisible = in.accessMode == 0;
    t.toolPanel = QRect(0, in.toolPanelTop, in.screenWidth, kToolPanelHeight);
    t.powerSwitchPanel = QRect(0, 0, kPowerSwitchPanelWidth, kToolPanelHeight);
    t.colourLabel = QRect(0, 0, kPowerSwitchPanelWidth, kColourLabelHeight);
    const int belowLabel = kToolPanelHeight - kColourLabelHeight;
    // Centred in the 58 pixels below the label, then raised by one: x 8, y 14 + 5 - 1 = 18.
    t.powerSwitchImage = QRect((kPowerSwitchPanelWidth - kPowerSwitchImageSide) / 2,
                               kColourLabelHeight + (belowLabel - kPowerSwitchImageSide) / 2 - 1,
                               kPowerSwitchImageSide, kPowerSwitchImageSide);
    t.editToolbar = QRect(kPowerSwitchPanelWidth, 0, kEditToolbarWidth, kToolRowHeight);
    t.layerToolbar = QRect(t.editToolbar.x() + kEditToolbarWidth, 0, kLayerToolbarWidth, kToolRowHeight);
    // The current-symbol panel spans both rows and is square but for one pixel.
    const int symbolHeight = kToolRowHeight + kToolRowHeight;
    const int symbolWidth = symbolHeight - 1;
    t.symbolPanel = QRect(in.innerWidth - symbolWidth, 0, symbolWidth, symbolHeight);
    const int pictureSide = symbolWidth - 4;
    t.symbolPicture = QRect((symbolWidth - pictureSide) / 2, (symbolHeight - pictureSide) / 2, pictureSide,
                            pictureSide);
    // The symbol panel keeps its rectangle when hidden; only its counted width drops to 0, which
    // lets both fillers grow into its room.
    const int countedSymbolWidth = t.symbolPanelVisible ? symbolWidth : 0;
    const int layerRight = t.layerToolbar.x() + kLayerToolbarWidth;
    t.upperFiller = QRect(layerRight, 0, std::max(1, in.screenWidth - layerRight - countedSymbolWidth), kToolRowHeight);
    const int editBottom = t.editToolbar.y() + kToolRowHeight;
    t.modeToolbar = QRect(kPowerSwitchPanelWidth, editBottom, kModeToolbarWidth, kToolPanelHeight - editBottom);
    // The earlier toolbar places stay null here, so mode 1 always computes them afresh on this
    // path.
    ModeToolbarsInput row;
    row.mode = in.mode;
    row.hideAll = in.accessMode != 0;
    row.modeToolbar = t.modeToolbar;
    row.screenWidth = in.screenWidth;
    row.symbolPanelWidth = countedSymbolWidth;
    t.lowerRow = arrangeModeToolbars(row);
    // Status panels at the bottom.
    const int statusTop = in.innerHeight - kStatusPanelHeight;
    t.statusPanel = QRect(0, statusTop, kStatusPanelWidth, kStatusPanelHeight);
    t.statusText = QRect(2, 2, kStatusPanelWidth - 60, kStatusPanelHeight - 4);
    t.secondStatusPanel = QRect(kStatusPanelWidth, statusTop, kSecondStatusPanelWidth, kStatusPanelHeight);
    t.statusFiller = QRect(kStatusPanelWidth + kSecondStatusPanelWidth, statusTop,
                           in.screenWidth - kStatusPanelWidth - kSecondStatusPanelWidth + 8, kStatusPanelHeight);
    // pnlstatus(3), (4), (5) name what (6), (7), (8) show, 2, 3 and 2 px to their right.
    constexpr int kNameWidth = 60, kValueWidth = 70;
    constexpr int kGaps[3] = {2, 3, 2};
    // The names start at 4, 142 and 281 and the values at 66, 205 and 343; the last value ends at
    // 413, inside the 420 pixel panel.
    int x = 4;
    for (size_t pair = 0; pair < 3; ++pair) {
        t.statusItems[pair] = QRect(x, 2, kNameWidth, kStatusPanelHeight - 4);
        t.statusItems[pair + 3] = QRect(x + kNameWidth + kGaps[pair], 2, kValueWidth, kStatusPanelHeight - 4);
        x += kNameWidth + kGaps[pair] + kValueWidth + 6;
    }
    const int panelBottom = t.toolPanel.y() + kToolPanelHeight;
    t.diagramArea = QRect(0, panelBottom, in.innerWidth, std::max(0, statusTop - panelBottom));
    return t;
}

QRect secondWindowDocumentsRect(const QRect& secondSurface)
{
    constexpr int kVerticalScrollBarRoom = 17, kHorizontalScrollBarRoom = 18;
    return QRect(secondSurface.topLeft(),
                 secondSurface.size() + QSize(kVerticalScrollBarRoom, kHorizontalScrollBarRoom));
}

// Leaves x alone and sets no upper limit on the height. On a 1920 pixel screen, 3000 x 200 at y
// -10 becomes 1928 x 350 at y 0.
WindowPlacement constrainWindowPlacement(WindowPlacement p, int screenWidth)
{
    // Must come before the limits, which would otherwise turn a record without a size into one of
    // at least the minimum height.
    if (p.width == 0 || p.height == 0) return p;
    // The screen limit is applied last and wins over the minimum: a 640 pixel screen gives 648,
    // not 700.
    p.width = std::min(std::max(p.width, kMinimumWindowWidth), screenWidth + 8);
    p.height = std::max(p.height, kMinimumWindowHeight);
    p.y = std::max(p.y, 0);
    return p;
}

// The names are views of string literals, so they stay valid after the call.
std::vector<std::string_view> mainWindowBarsToRepaint(int32_t displayType, int32_t splitScreen,
                                                      int32_t secondWindowType)
{
    std::vector<std::string_view> bars{"MainTabToolBar", "commandbarMainMenu", "WindowDivider"};
    const auto add = [&bars](std::initializer_list<std::string_view> names) { bars.insert(bars.end(), names); };
    const bool diagram = displayType == 0;
    if (diagram) {
        add({"cttbWindow0", "pnlToolBar11", "pnlToolBar7", "pnlToolBar19", "pnlToolBar18", "pnlToolBar8",
             "pnlToolBar16", "pnlToolBarWindow0", "picTabBarContainer0", "picSymbol0", "imgPowerSwitchImage0",
             "cttoolbarInterfaceModes", "cttoolbarSpacing", "cttoolbarLayers", "cttoolbarEdit", "cttoolbarDrawing",
             "ctcomboConnectingWireTypes", "ctcomboWireStyles", "picToolbarSpacingTextContainer0",
             "picToolbarSpacingTextContainer1", "pnlstatus1", "pnlstatus3", "pnlstatus4", "pnlstatus5",
             "pnlstatus6", "pnlstatus7", "pnlstatus8", "pnlToolBar5"});
    }
    // The second window's panes by its type; types 3 and 4 have none here.
    static constexpr std::string_view kSecondPanes[] = {"pnlToolBarWindow1", "picActiveHelp", "picProperties",
                                                        "",                  "",              "picSimulationLog",
                                                        "picScript",         "picTroubleshootingLog"};
    // The range is tested before the table is indexed, so any unknown type simply counts as having
    // no pane.
    const bool secondPane = secondWindowType >= 0 && secondWindowType < 8 &&
                            !kSecondPanes[static_cast<size_t>(secondWindowType)].empty();
    if (diagram && splitScreen == 1) add({"SecondTabToolBar", "SecondMenuBar"});
    // The document bars in the else branch cover every other case: another display type, no split,
    // or a split whose type has no pane. In that last case they follow the second window's tab and
    // menu bars added above.
    if (diagram && splitScreen == 1 && secondPane) {
        if (secondWindowType == 0) add({"cttbWindow1"});
        add({kSecondPanes[static_cast<size_t>(secondWindowType)]});
    } else {
        add({"ssDocumentToolbar", "ssDocumentButtonBar"});
    }
    return bars;
}

} // namespace relaywright
