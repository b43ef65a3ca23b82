#pragma once
// System colours and the interface colour table every window of the program
// takes its panel, toolbar, list and divider colours from; ApplyProgramColors
// colours the main window from it.
//
// A colour with the top bit set names a system colour (its low bits the index
// below); it resolves to a role of the application's Qt palette.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/records/colour_scheme_record.h"

namespace relaywright {

enum SystemColourIndex : int32_t {
    kSysScrollBar = 0,
    kSysDesktop = 1,
    kSysActiveCaption = 2,
    kSysInactiveCaption = 3,
    kSysMenu = 4,
    kSysWindow = 5,
    kSysWindowFrame = 6,
    kSysMenuText = 7,
    kSysWindowText = 8,
    kSysCaptionText = 9,
    kSysActiveBorder = 10,
    kSysInactiveBorder = 11,
    kSysAppWorkspace = 12,
    kSysHighlight = 13,
    kSysHighlightText = 14,
    kSysButtonFace = 15,
    kSysButtonShadow = 16,
    kSysGrayText = 17,
    kSysButtonText = 18,
    kSysInactiveCaptionText = 19,
    kSysButtonHighlight = 20,
    kSysDarkShadow3D = 21,
    kSysLight3D = 22,
    kSysInfoText = 23,
    kSysInfoBackground = 24,
    kSysHotLight = 26,
    kSysGradientActiveCaption = 27,
    kSysGradientInactiveCaption = 28,
    kSysMenuHighlight = 29,
    kSysMenuBar = 30,
};

constexpr int32_t systemColour(int32_t index) { return static_cast<int32_t>(0x80000000u | uint32_t(index)); }
constexpr bool isSystemColour(int32_t colour) { return colour < 0; }

// The current value of a system colour; any other colour unchanged. An index
// with no palette role answers 0 (black).
int32_t GetSystemColor(int32_t colour);

inline constexpr int32_t kInterfaceColourCount = 48;
using InterfaceColourTable = std::array<int32_t, kInterfaceColourCount>;

// The table, built from the system colours on first use and again at start-up;
// entries BuildInterfaceColors does not set stay 0. Entries may hold system
// colours (top bit set): resolve them with GetSystemColor.
const InterfaceColourTable& InterfaceColors();
void BuildInterfaceColors();
// The table's contents with the current system colours (what BuildInterfaceColors stores).
InterfaceColourTable interfaceColourValues();

// What ApplyProgramColors colours. A control is named as in the main window
// (`item` -1 for a single control); `part` names the colour or value set.
struct ColourTarget {
    std::string control;
    int32_t item = -1;
    std::string part;
    bool operator==(const ColourTarget&) const = default;
};

// The main window as ApplyProgramColors sees it: set a part, read a part back.
// Either answers false / nullopt when the control is missing or refuses.
class ProgramColourSurface {
public:
    virtual ~ProgramColourSurface() = default;
    virtual bool set(const ColourTarget& target, int32_t value) = 0;
    virtual std::optional<int32_t> get(const ColourTarget& target) const = 0;
};

// Colours the main window and its panes; a step whose control is missing or
// fails is skipped and the others still run. Answers the steps that were skipped.
std::vector<ColourTarget> ApplyProgramColors(ProgramColourSurface& window, const InterfaceColourTable& colours,
                                             const ColorScheme& displayScheme);

} // namespace relaywright
