/*
 * Scales the sizes of the two diagram windows from the 100 % entry. SETSCREENZOOMVALUE stores the
 * new factor first, then passes it to the text styles, symbol sizes, cell pitch and crossover box,
 * and lastly has both display records recomputed from the result. Sizes are derived from the
 * reference and not from the window's previous size, so rounding errors don't build up over
 * repeated zooms. setUpZoomState must run first: without its arrays the factor reads as 0 and a
 * new zoom is refused.
 */
#include "engine/display/zoom_state.h"

#include "engine/model/display_context.h"
#include "engine/model/engine_array.h"
#include "engine/model/setup.h"
#include "engine/rw16.h"
#include "shared/vbmath.h"

#include <array>

namespace rw16 {
namespace {
EngineArray<int32_t> zoomOrigins;
EngineArray<float> zoomFactors;

constexpr std::array<TextStyleKind, 3> kZoomedStyles{TextStyleKind::Description, TextStyleKind::WireId,
                                                     TextStyleKind::TerminalId};
} // namespace

void setUpZoomState()
{
    zoomOrigins.dim(0, 2);
    zoomFactors.dim(0, 2);
    *zoomFactors.at(kReferenceEntry) = 1.0f;
}

float zoomFactor(int32_t entry)
{
    const float* z = zoomFactors.at(entry);
    return z ? *z : 0.0f;
}

int32_t zoomOrigin(int32_t entry)
{
    const int32_t* o = zoomOrigins.at(entry);
    return o ? *o : 0;
}

float divisorZoom(float zoom) { return zoom == 0.0f ? 1.0f : zoom; }

// A tie goes to the even neighbour: 0.5 x 5 = 2.5 gives 2, while 0.5 x 7 = 3.5 gives 4.
int32_t zoomed(float zoom, double value) { return rw::roundHalfEven(static_cast<double>(zoom) * value); }

void zoomTextStyle(rw::FONTOPTIONS& target, const rw::FONTOPTIONS& source, float zoom)
{
    target.FontSize = zoom * source.FontSize;
    target.Reserved20 = zoomed(zoom, source.Reserved20);
    target.Reserved21 = zoomed(zoom, source.Reserved21);
    target.LineHeight = zoomed(zoom, source.LineHeight);
}

} // namespace rw16

using namespace rw16;

float GETSCREENZOOMVALUE(int32_t entry) { return zoomFactor(entry); }

// Only the windows' zoom changes; the reference entry stays at 100 %.
float SETSCREENZOOMVALUE(int32_t entry, float zoom)
{
    float* factor = zoomFactors.at(entry);
    // A refused entry answers 0, as does a window whose previous zoom was 0, so the result alone
    // doesn't tell the two apart.
    if (!factor || entry > kLastDiagramWindow) return 0.0f;
    const float previous = *factor;
    *factor = zoom;
    for (TextStyleKind kind : kZoomedStyles)
        if (rw::FONTOPTIONS* style = textStyle(kind, entry)) zoomTextStyle(*style, textStyleAt100(kind), zoom);
    ZOOMSYMBOLSTRUCTURE(entry, zoom);
    ZOOMDISPLAYSTRUCTURE(entry, zoom);
    ZOOMXOVERSTRUCTURE(entry, zoom);
    SETDISPLAYSTRUCTURE(0, 0);
    SETDISPLAYSTRUCTURE(1, 0);
    return previous;
}

void ZOOMTEXTBOXSTRUCTURE(rw::FONTOPTIONS& target, const rw::FONTOPTIONS& source, float zoom)
{
    zoomTextStyle(target, source, zoom);
}

void ZOOMSYMBOLSTRUCTURE(int32_t entry, float zoom)
{
    rw::SymbolSize* size = symbolSize(entry);
    if (!size) return;
    // The reference entry must exist by now. Pass only a window here: entry 2 would overwrite the
    // sizes later zooms start from.
    const rw::SymbolSize reference = *symbolSize(kReferenceEntry);
    size->BoxSize = zoomed(zoom, reference.BoxSize);
    size->HorizontalLineLength = zoomed(zoom, reference.HorizontalLineLength);
    size->VerticalLineLength = zoomed(zoom, reference.VerticalLineLength);
    size->CentreOffset = zoomed(zoom, reference.CentreOffset);
}

void ZOOMDISPLAYSTRUCTURE(int32_t entry, float zoom)
{
    rw::DisplayRecord* record = displayRecord(entry);
    if (!record) return;
    const rw::DisplayRecord& reference = *displayRecord(kReferenceEntry);
    record->CellSizeX = zoomed(zoom, reference.CellSizeX);
    record->CellSizeY = zoomed(zoom, reference.CellSizeY);
}

int32_t ZOOMINDRAWINGOBJECTXY(int32_t value, float zoom) { return zoomed(zoom, value); }

int32_t ZOOMOUTVALUE(int32_t entry, int32_t value)
{
    // Undoes zoomed only up to rounding: at zoom 2, 101 becomes 50.5 and so 50. At zoom 0 the
    // value comes back unchanged.
    return rw::roundHalfEven(value / static_cast<double>(divisorZoom(zoomFactor(entry))));
}
