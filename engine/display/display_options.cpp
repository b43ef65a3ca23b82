/*
 * Holds three display settings as file-level integers, the outlines flag, the text layout type and
 * the colour conversion switch, and draws a few simple primitives with GDI. The upper-case entry
 * points set and read the settings, while outlinesShown and convertToSchemeColor let drawing code
 * consult them. A colour to convert goes through closestBasicColourIndex, and the index found
 * there picks a word of the scheme. Changing a setting repaints nothing, so it shows with the next
 * drawing that reads it.
 */
#include "engine/display/display_options.h"

#include "engine/display/primitives.h"
#include "engine/model/configuration.h"
#include "engine/model/constants.h"
#include "engine/model/project_access.h"
#include "engine/rw16.h"
#include "shared/vbmath.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

namespace rw16 {
namespace {

int32_t outlineMode = 0;
int32_t layoutType = 0;
int32_t convertColours = 0;

// ACCESSCONVERTTOSCHEMECOLORS takes this code as a request to read, so 2 can't be stored as a
// value of the switch.
constexpr int32_t kAccessConvertGet = 2;
constexpr int32_t kAccessLayoutGet = 0;
// Part of a defective wire's length left out around its middle.
constexpr float kWireGapFactor = 0.15f;
constexpr int32_t kDebugRed = 0x0000FF;

// Searched linearly, so the order of the entries carries no meaning.
constexpr std::array<int32_t, 12> kSoundClassTypes{2, 3, 4, 7, 8, 9, 14, 17, 18, 19, 20, 21};

// One run of a wire from `from` to `to` inclusive along x (horizontal) or y.
void drawWireRun(gdi::HDC dc, bool horizontal, int32_t across, int32_t from, int32_t toExclusive)
{
    // LineTo stops one pixel short of its end point, which is why the end passed in is the
    // coordinate after the last pixel wanted.
    if (horizontal) {
        gdi::MoveToEx(dc, from, across, nullptr);
        gdi::LineTo(dc, toExclusive, across);
    } else {
        gdi::MoveToEx(dc, across, from, nullptr);
        gdi::LineTo(dc, across, toExclusive);
    }
}

} // namespace

bool outlinesShown() { return outlineMode != 0; }
int32_t outlinesFlag() { return outlineMode; }
int32_t textLayoutType() { return layoutType; }

// The distance is the sum of the absolute differences of red, green and
// blue; the first of equally near colours wins.
int32_t closestBasicColourIndex(int32_t colour)
{
    // A COLORREF keeps red in the low byte, then green, then blue; the top byte is ignored.
    const auto partsOf = [](int32_t c) {
        const auto value = static_cast<uint32_t>(c);
        return std::array<int32_t, 3>{static_cast<int32_t>(value & 0xFF), static_cast<int32_t>((value >> 8) & 0xFF),
                                      static_cast<int32_t>((value >> 16) & 0xFF)};
    };
    const std::array<int32_t, 3> target = partsOf(colour);
    int32_t best = 0;
    int32_t bestDistance = std::numeric_limits<int32_t>::max();
    for (int32_t i = 0; i < kBasicColorCount; ++i) {
        const std::array<int32_t, 3> parts = partsOf(qbColor(i));
        const int32_t distance =
            std::abs(target[0] - parts[0]) + std::abs(target[1] - parts[1]) + std::abs(target[2] - parts[2]);
        // The strict comparison keeps the lower index on a tie. For example, 255,0,0 is 127 away
        // from 128,0,0 but 510 away from 255,255,255.
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

int32_t convertToSchemeColor(int32_t scheme, int32_t colour)
{
    if (scheme == kPrintScheme || convertColours == 0) return colour;
    return schemeWord(scheme, kSchemeBasicColorWord + closestBasicColourIndex(colour));
}

int32_t backgroundColour() { return schemeWord(kScreenScheme, kBackgroundColourWord); }


} // namespace rw16

using namespace rw16;

int32_t GETGLBDISPLAYGRIDLAYER() { return layerSwitches().gridShown; }
int32_t GETGLBDISPLAYDRAWINGLAYER() { return layerSwitches().drawingShown; }
int32_t GETGLBDISPLAYGRIDLAYERLOCK() { return layerSwitches().gridLocked; }
int32_t GETGLBDISPLAYDRAWINGLAYERLOCK() { return layerSwitches().drawingLocked; }
void SETGLBDISPLAYOUTLINES() { outlineMode = 1; }
void RESETGLBDISPLAYOUTLINES() { outlineMode = 0; }
int32_t GETGLBDISPLAYOUTLINES() { return outlineMode; }

int32_t ACCESSDIAGRAMSPACINGTEXTLAYOUTTYPE(int32_t operation, int32_t value)
{
    if (operation == kAccessLayoutGet) return layoutType;
    layoutType = value;
    return 0;
}

int32_t GETCLOSESTQBCOLORINDEX(int32_t colour) { return closestBasicColourIndex(colour); }

int32_t ACCESSCONVERTTOSCHEMECOLORS(int32_t operation)
{
    if (operation == kAccessConvertGet) return convertColours;
    // The operation is itself the new value: 0 turns the conversion off, and a value other than 0
    // and 2 turns it on.
    convertColours = operation;
    return 0;
}

void DRAWLINE(int32_t dc, const rw::SymbolSize& size, int32_t plane, const int32_t* box, int32_t colour,
              int32_t style, int32_t defective)
{
    if (!box) return;
    const gdi::RECT b{box[0], box[1], box[2], box[3]};
    ToolSelection tools(dc);
    tools.selectOwned(gdi::CreatePen(style, style == gdi::PS_SOLID ? 1 : 0, static_cast<gdi::COLORREF>(colour)));

    const bool horizontal = plane != kVerticalPlane;
    const int32_t across = horizontal ? b.top + size.CentreOffset : b.left + size.CentreOffset;
    const int32_t from = horizontal ? b.left : b.top;
    const int32_t to = horizontal ? b.right : b.bottom;
    if (defective != 0 && !troubleshootingAccessMode()) {
        // With from 10 and to 50, middle is 30 and gap is 0.15 * 40 = 6, so the runs cover pixels
        // 10 to 23 and 36 to 50. In troubleshooting mode the wire is drawn whole even when
        // defective.
        const int32_t middle = from + rw::vbIntDiv(to - from, 2);
        const int32_t gap = rw::roundHalfEven(static_cast<double>(kWireGapFactor) * (to - from));
        drawWireRun(dc, horizontal, across, from, middle - gap);
        drawWireRun(dc, horizontal, across, middle + gap, to + 1);
    } else {
        drawWireRun(dc, horizontal, across, from, to + 1);
    }
}

void DRAWEMPTYSYMBOLBOX(int32_t dc, const int32_t* box)
{
    // Box corners are inclusive while Rectangle leaves out its right and bottom edges, hence the
    // added 1. The pen and brush are whatever the device context has selected.
    if (box) gdi::Rectangle(dc, box[0], box[1], box[2] + 1, box[3] + 1);
}

void DEBUGDRAWRECT(int32_t dc, const int32_t* box)
{
    if (!box) return;
    ToolSelection tools(dc);
    tools.selectOwned(gdi::CreatePen(gdi::PS_SOLID, 1, kDebugRed));
    // Without the null brush, Rectangle would fill the box and cover the drawing beneath.
    tools.selectStock(gdi::GetStockObject(gdi::NULL_BRUSH));
    gdi::Rectangle(dc, box[0], box[1], box[2] + 1, box[3] + 1);
}

int32_t SYMBOLCLASSTYPESUPPORTSSOUNDEFFECTS(int32_t classType)
{
    return std::find(kSoundClassTypes.begin(), kSoundClassTypes.end(), classType) != kSoundClassTypes.end() ? 1 : 0;
}
