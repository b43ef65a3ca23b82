/*
 * Resolves system colours through the Qt palette, keeps a table of interface colours made from
 * them, and paints the program window's parts with it. interfaceColourValues fills the table
 * through GetSystemColor; ApplyProgramColors turns a table and a display scheme into a list of
 * steps and runs them on a ProgramColourSurface. The shared table keeps its values until
 * BuildInterfaceColors runs, so after a palette change rebuild it first and apply it second. The
 * order of the steps matters, because some copy a colour that an earlier one has set.
 */
#include "app/colours/interface_colours.h"

#include <QGuiApplication>
#include <QPalette>

#include <variant>

namespace relaywright {
namespace {

constexpr int32_t kWhite = rgbColour(255, 255, 255);

// The palette role each system colour stands for; nullopt where none does.
std::optional<QPalette::ColorRole> paletteRole(int32_t index)
{
    // Several system colours share one role and look the same afterwards: the active caption, the
    // highlight, the gradient caption and the menu highlight all become Highlight.
    switch (index) {
    case kSysScrollBar: return QPalette::Button;
    case kSysDesktop: return QPalette::Dark;
    case kSysActiveCaption: return QPalette::Highlight;
    case kSysInactiveCaption: return QPalette::Mid;
    case kSysMenu: return QPalette::Window;
    case kSysWindow: return QPalette::Base;
    case kSysWindowFrame: return QPalette::Shadow;
    case kSysMenuText: return QPalette::WindowText;
    case kSysWindowText: return QPalette::Text;
    case kSysCaptionText: return QPalette::HighlightedText;
    case kSysActiveBorder: return QPalette::Window;
    case kSysInactiveBorder: return QPalette::Window;
    case kSysAppWorkspace: return QPalette::Dark;
    case kSysHighlight: return QPalette::Highlight;
    case kSysHighlightText: return QPalette::HighlightedText;
    case kSysButtonFace: return QPalette::Button;
    case kSysButtonShadow: return QPalette::Dark;
    case kSysGrayText: return QPalette::PlaceholderText;
    case kSysButtonText: return QPalette::ButtonText;
    case kSysInactiveCaptionText: return QPalette::WindowText;
    case kSysButtonHighlight: return QPalette::Light;
    case kSysDarkShadow3D: return QPalette::Shadow;
    case kSysLight3D: return QPalette::Midlight;
    case kSysInfoText: return QPalette::ToolTipText;
    case kSysInfoBackground: return QPalette::ToolTipBase;
    case kSysHotLight: return QPalette::Link;
    case kSysGradientActiveCaption: return QPalette::Highlight;
    case kSysGradientInactiveCaption: return QPalette::Mid;
    case kSysMenuHighlight: return QPalette::Highlight;
    case kSysMenuBar: return QPalette::Window;
    default: return std::nullopt;
    }
}

// Takes red, green and blue only, so a translucent palette colour loses its transparency.
int32_t colourOf(const QColor& colour) { return rgbColour(colour.red(), colour.green(), colour.blue()); }

// Built from the system colours on first use, and again by BuildInterfaceColors.
InterfaceColourTable& table()
{
    // The first call reads the palette as it is at that moment. Rebuilding assigns to this same
    // object, so references from InterfaceColors stay valid and show the new values.
    static InterfaceColourTable colours = interfaceColourValues();
    return colours;
}

// A step of ApplyProgramColors: a value, or the value of another part.
struct ColourStep {
    ColourTarget target;
    // A ColourTarget is read from the window when its step runs, not when the list is built.
    std::variant<int32_t, ColourTarget> source;
};

// Lists the steps in the order they must run: a part that others copy comes before them. The steps
// hold their own values, so the list does not depend on the table or the scheme afterwards.
std::vector<ColourStep> programColourSteps(const InterfaceColourTable& c, const ColorScheme& scheme)
{
    std::vector<ColourStep> steps;
    auto set = [&](std::string control, int32_t item, std::string part, std::variant<int32_t, ColourTarget> source) {
        steps.push_back({{std::move(control), item, std::move(part)}, std::move(source)});
    };
    // Gives several items of one control the same fixed colour; these steps read nothing from the
    // window.
    auto background = [&](std::string control, std::initializer_list<int32_t> items, int32_t colour) {
        for (const int32_t item : items) set(control, item, "background", colour);
    };
    const std::string back = "background";

    set("frmmain", -1, back, scheme.Background);
    background("pnlToolBar", {0, 2, 3, 5, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18}, c[0]);
    background("cttbWindow", {0, 1}, c[0]);
    background("pnlstatus", {0, 1, 2, 3, 4, 5, 6, 7, 8}, c[0]);
    background("WindowDivider", {-1}, c[1]);
    background("pnlToolBarWindow", {0, 1}, c[1]);
    background("picTabBarContainer", {0, 1}, c[1]);
    set("picActiveHelp", -1, back, ColourTarget{"txActiveHelp", -1, back});
    // Covers ssLabelToolbar with ribLabelToolbar, and the same pair for DocumentToolbar. The panel
    // is set first; the other way round, the buttons would copy the colour it had before.
    for (const char* bar : {"LabelToolbar", "DocumentToolbar"}) {
        const std::string panel = std::string("ss") + bar;
        set(panel, -1, back, c[0]);
        set(std::string("rib") + bar, -1, "button background", ColourTarget{panel, -1, back});
    }
    // The white of item 0 reaches most of the pane by copying: item 2 takes it from item 0, and
    // the items below take it from item 2.
    background("picProperties", {0, 1, 16}, kWhite);
    set("picProperties", 2, back, ColourTarget{"picProperties", 0, back});
    // Items 13 and 17 are left out because they get their own grey below, and 16 because it is
    // already white.
    for (const int32_t item : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 18})
        set("picProperties", item, back, ColourTarget{"picProperties", 2, back});
    set("properties pane check boxes, option buttons and toolbars", -1, back, ColourTarget{"picProperties", 2, back});
    background("picProperties", {13, 17}, rgbColour(240, 240, 240));
    for (const char* pane : {"picSimulationLog", "pnlSimulationLogStatus", "picSimulationScript",
                             "cttoolbarSimulationScript", "picTroubleshootingLog"})
        set(pane, -1, back, c[0]);
    // No step sets cttoolbarSpacing, so the colour it has in the window is taken over. If the
    // window cannot supply one, both items are reported as skipped.
    for (const int32_t item : {0, 1})
        set("picToolbarSpacingTextContainer", item, back, ColourTarget{"cttoolbarSpacing", -1, back});
    set("ssDocumentButtonBar", -1, back, c[0]);
    // The style number 3 travels through the same set call as the colours, so a surface has to
    // tell values apart by the part's name. TXRuler1 is listed once for each of its two items.
    for (const auto& [control, item] : std::initializer_list<std::pair<const char*, int32_t>>{
             {"TXButtonBar1", -1}, {"TXStatusBar1", -1}, {"TXRuler1", 0}, {"TXRuler1", 1}}) {
        set(control, item, "style", 3);
        set(control, item, "colour part 1", c[0]);
        set(control, item, "colour part 2", c[0]);
    }
    for (const int32_t item : {0, 1, 2, 3}) {
        set("txMainDocument", item, "colour part 0", c[0]);
        set("txMainDocument", item, "colour part 1", c[0]);
    }
    // Face and text change together: c[0] goes with c[10] at rest, and c[9] with c[11] when hot or
    // selected. Changing one of a pair alone can make the captions hard to read.
    for (const char* tabs : {"MainTabToolBar", "SecondWindowTabToolBar"}) {
        set(tabs, -1, "tab face", c[0]);
        set(tabs, -1, "hot face", c[9]);
        set(tabs, -1, "selected face", c[9]);
        set(tabs, -1, "text", c[10]);
        set(tabs, -1, "inactive text", c[10]);
        set(tabs, -1, "hot text", c[11]);
        set(tabs, -1, "selected text", c[11]);
    }
    for (const auto& [control, item] : std::initializer_list<std::pair<const char*, int32_t>>{
             {"commandbarMainMenu", -1}, {"commandbarWindow", 1}}) {
        set(control, item, "colour slot 15", c[0]);
        set(control, item, "colour slot 30", c[0]);
    }
    set("ctlistSimulationScript", -1, "text", c[3]);
    set("ctlistSimulationScript", -1, "selected row", c[23]);
    set("ctlistSimulationScript", -1, "selected text", c[24]);
    set("ctlistSimulationScript", -1, "list colour", c[1]);
    const int32_t parentGreen = rgbColour(235, 255, 235);
    set("uctoolbarAMPropParent", -1, back, parentGreen);
    background("ctOptionAMPropParentOption", {0, 1}, parentGreen);
    set("ctCheckAMPropParentCheck", -1, back, parentGreen);
    set("uctoolbarAMPropChild", 0, back, rgbColour(255, 255, 235));
    return steps;
}

} // namespace

int32_t GetSystemColor(int32_t colour)
{
    // Plain colours come back unchanged, so callers may pass either kind, and resolving twice does
    // no harm.
    if (!isSystemColour(colour)) return colour;
    // Removes the top bit and leaves the index: 0x8000000F becomes 15.
    const auto role = paletteRole(colour & 0x7FFFFFFF);
    // An index without a role gives 0, which is black.
    if (!role) return 0;
    // The Active group is named so that the result does not depend on whether a window has the
    // focus.
    return colourOf(QGuiApplication::palette().color(QPalette::Active, *role));
}

InterfaceColourTable interfaceColourValues()
{
    InterfaceColourTable c{};
    // These four are references to system colours, not RGB values; they have to pass through
    // GetSystemColor before their channels mean anything.
    const int32_t buttonFace = systemColour(kSysButtonFace);
    const int32_t buttonText = systemColour(kSysButtonText);
    const int32_t highlight = systemColour(kSysHighlight);
    const int32_t highlightText = systemColour(kSysHighlightText);

    // Set first, because entries 1, 15 and 25 copy it.
    c[0] = GetSystemColor(buttonFace);
    c[1] = c[0];
    // Stored unresolved, as are 3, 19, 20, 23, 24, 35, 36, 40 and 41. The resolved entries keep
    // the palette of the time the table was built, so the two kinds can differ after a palette
    // change.
    c[2] = buttonFace;
    c[3] = buttonText;
    c[4] = rgbColour(245, 245, 245);
    c[5] = rgbColour(165, 190, 255);
    c[6] = 0;
    c[7] = kWhite;
    c[9] = GetSystemColor(highlight);
    c[10] = GetSystemColor(buttonText);
    c[11] = GetSystemColor(highlightText);
    c[12] = GetSystemColor(highlight);
    c[13] = rgbColour(255, 210, 210);
    c[14] = GetSystemColor(buttonFace);
    c[15] = c[0];
    c[16] = kWhite;
    c[19] = highlight;
    c[20] = highlightText;
    c[21] = kWhite;
    c[23] = highlight;
    c[24] = highlightText;
    c[25] = c[0];
    c[26] = rgbColour(255, 255, 200);
    c[31] = kWhite;
    c[32] = kWhite;
    c[33] = rgbColour(250, 250, 250);
    c[35] = highlight;
    c[36] = highlightText;
    c[40] = buttonFace;
    c[41] = buttonText;
    c[42] = kWhite;
    c[43] = kWhite;
    c[44] = rgbColour(255, 255, 190);
    c[45] = rgbColour(220, 255, 220);
    c[46] = rgbColour(235, 235, 235);
    c[47] = rgbColour(255, 210, 210);
    return c; // 8, 17, 18, 22, 27 to 30, 34 and 37 to 39 stay 0
}

const InterfaceColourTable& InterfaceColors() { return table(); }
// Changes the table only; the window keeps its colours until ApplyProgramColors runs.
void BuildInterfaceColors() { table() = interfaceColourValues(); }

std::vector<ColourTarget> ApplyProgramColors(ProgramColourSurface& window, const InterfaceColourTable& colours,
                                             const ColorScheme& displayScheme)
{
    std::vector<ColourTarget> skipped;
    for (const ColourStep& step : programColourSteps(colours, displayScheme)) {
        std::optional<int32_t> value;
        if (const auto* constant = std::get_if<int32_t>(&step.source))
            value = *constant;
        else
            value = window.get(std::get<ColourTarget>(step.source));
        // Without a value, set is not called. A skipped part does not stop the rest, and a later
        // step that copies from it gets whatever the window answers then. An empty result means
        // that every part was set.
        if (!value || !window.set(step.target, *value)) skipped.push_back(step.target);
    }
    return skipped;
}

} // namespace relaywright
