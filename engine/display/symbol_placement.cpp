/*
 * Moves the points of a symbol's draw primitives and packed polygons from the symbol's own square
 * into a cell. movesFor turns the plane and rotation bits into at most two turns or mirrors,
 * applyMove carries them out inside the square 0..size-1, and scaled then applies the zoom and the
 * origin. This order matters because the turns and mirrors know only the square. The exported
 * drawing functions check their pointers, pack their arguments into a SymbolPlacement and call the
 * shared code. The remaining functions unpack four-character texts and split class numbers.
 */
#include "engine/display/symbol_placement.h"

#include "engine/display/packed_polygon.h"
#include "engine/model/caller_text.h"
#include "engine/model/constants.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"
#include "shared/le_codec.h"
#include "shared/vbmath.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace rw16 {
namespace {

// Quarter-turn senses of the conversion library.
constexpr int32_t kTurnForward = 0;
constexpr int32_t kTurnBack = 1;

enum class Move { TurnForward, TurnBack, MirrorX, MirrorY };

// Steps past count hold the zero value of Move, which is TurnForward, so a loop over them must
// stop at count.
struct Moves {
    std::array<Move, 2> steps{};
    size_t count = 0;
};

// Library symbols are stored for plane 1; plane 0 turns them a quarter first.
Moves movesFor(const SymbolPlacement& p)
{
    if (p.keepUpright || (p.rotation & kRotateAsStored)) return {};
    // The first matching bit wins, so bits do not combine: rotation 0x0C in plane 0 turns forward
    // and mirrors y, and its mirror-x bit has no effect.
    if (p.plane == kVerticalPlane) {
        // The turn back replaces the forward quarter turn; it is not added to it.
        if (p.rotation & kRotateTurnBack) return {{Move::TurnBack}, 1};
        if (p.rotation & kRotateMirrorY) return {{Move::TurnForward, Move::MirrorY}, 2};
        if (p.rotation & kRotateMirrorX) return {{Move::TurnForward, Move::MirrorX}, 2};
        return {{Move::TurnForward}, 1};
    }
    if (p.rotation & kRotateTurnBack) return {{Move::TurnForward, Move::TurnForward}, 2};
    if (p.rotation & kRotateMirrorY) return {{Move::MirrorY}, 1};
    if (p.rotation & kRotateMirrorX) return {{Move::MirrorX}, 1};
    return {};
}

void quarterTurn(int32_t sense, int16_t& x, int16_t& y, int32_t last) { ROTATEPOINT(sense, x, y, 0, 0, last, last); }
void quarterTurn(int32_t sense, int32_t& x, int32_t& y, int32_t last)
{
    ROTATEPOINTLONG(sense, x, y, 0, 0, last, last);
}
void mirror(int16_t& v, int32_t last) { FLIPPOINT(0, v, last); }
// With size 31 last is 30, so 0 and 30 change places and 15 stays.
void mirror(int32_t& v, int32_t last) { v = last - v; }

template <typename T> void applyMove(Move move, T& x, T& y, int32_t last)
{
    switch (move) {
    case Move::TurnForward: quarterTurn(kTurnForward, x, y, last); break;
    case Move::TurnBack: quarterTurn(kTurnBack, x, y, last); break;
    case Move::MirrorX: mirror(x, last); break;
    case Move::MirrorY: mirror(y, last); break;
    }
}

int32_t scaled(const SymbolPlacement& p, int32_t origin, double v) { return rw::roundHalfEven(origin + p.zoom * v); }

} // namespace

rw::SymbolDrawingObjectPacked placePrimitive(const SymbolPlacement& placement,
                                             const rw::SymbolDrawingObjectPacked& primitive)
{
    using O = rw::SymbolDrawingObjectOffset;
    rw::SymbolDrawingObjectPacked placed = primitive;
    const int32_t kind = primitive[O::Kind];
    const bool arc = kind == kArcPrimitive || kind == kChordPrimitive;
    // For other kinds the bytes of points 3 and 4 stay as stored in the copy.
    const size_t pointCount = arc ? 4 : 2;
    std::array<std::pair<int16_t, int16_t>, 4> points{};
    for (size_t i = 0; i < pointCount; ++i)
        points[i] = {rw::le::loadI16(primitive.data() + O::X1 + 4 * i),
                     rw::le::loadI16(primitive.data() + O::X1 + 4 * i + 2)};

    const int32_t last = placement.size - 1;
    const Moves moves = movesFor(placement);
    for (size_t m = 0; m < moves.count; ++m) {
        for (size_t i = 0; i < pointCount; ++i) applyMove(moves.steps[m], points[i].first, points[i].second, last);
        // A mirrored arc swaps its start and end so that it keeps its sense.
        const bool mirrored = moves.steps[m] == Move::MirrorX || moves.steps[m] == Move::MirrorY;
        if (arc && mirrored) std::swap(points[2], points[3]);
    }
    for (size_t i = 0; i < pointCount; ++i) {
        rw::le::storeI16(placed.data() + O::X1 + 4 * i,
                         static_cast<int16_t>(scaled(placement, placement.originX, points[i].first)));
        rw::le::storeI16(placed.data() + O::X1 + 4 * i + 2,
                         static_cast<int16_t>(scaled(placement, placement.originY, points[i].second)));
    }
    return placed;
}

// The points are overwritten, so a second call on the same array would place points that are
// already placed.
void placePolygon(const SymbolPlacement& placement, int32_t* points, int32_t lastIndex)
{
    const int32_t last = placement.size - 1;
    const Moves moves = movesFor(placement);
    for (int32_t i = 0; i <= lastIndex; ++i) {
        int32_t& x = points[2 * i];
        int32_t& y = points[2 * i + 1];
        // The test sees the stored coordinates, before any move or scaling, so a placed point may
        // itself be negative without ending the list. The points from here on stay unchanged.
        if (x < 0 || y < 0) return;
        for (size_t m = 0; m < moves.count; ++m) applyMove(moves.steps[m], x, y, last);
        x = scaled(placement, placement.originX, x);
        y = scaled(placement, placement.originY, y);
    }
}

std::string unpackSymbolText(int32_t code)
{
    std::string text;
    const auto bits = static_cast<uint32_t>(code);
    for (int32_t i = 0; i < 4; ++i) {
        const char c = static_cast<char>((bits >> (8 * i)) & 0xFF);
        // 0x00434241 gives "ABC"; four non-zero bytes give four characters.
        if (c == '\0') break;
        text += c;
    }
    return text;
}

} // namespace rw16

using namespace rw16;

namespace {

SymbolPlacement placementOf(int32_t plane, int32_t originX, int32_t originY, int32_t rotation, int32_t keepUpright,
                            int32_t size, double zoom)
{
    return {plane, originX, originY, rotation, keepUpright != 0, size, zoom};
}

// The numeric value of leading decimal text ("" and "-" count 0).
int32_t leadingValue(const std::string& text)
{
    // Each character after the sign is taken as a digit, which holds because the text comes from
    // std::to_string.
    int64_t value = 0;
    const bool negative = !text.empty() && text[0] == '-';
    for (size_t i = negative ? 1 : 0; i < text.size(); ++i) value = value * 10 + (text[i] - '0');
    return static_cast<int32_t>(negative ? -value : value);
}

// The class number as decimal text: the minor id is its last two characters.
std::pair<std::string, std::string> classIdParts(int32_t classNumber)
{
    // 1205 splits into "12" and "05", so major 12 and minor 5; 7 gives major 0 and minor 7. The
    // sign counts as a character: -12 gives "-" and "12", so major 0 and minor 12.
    const std::string text = std::to_string(classNumber);
    if (text.size() <= 2) return {"", text};
    return {text.substr(0, text.size() - 2), text.substr(text.size() - 2)};
}

} // namespace

void ROTATEDRAWDATA(int32_t plane, uint8_t* out, const uint8_t* in, int32_t originX, int32_t originY,
                    int32_t rotation, int32_t keepUpright, int32_t size, float zoom)
{
    if (!out || !in) return;
    // Working on a local copy lets out and in be the same buffer.
    rw::SymbolDrawingObjectPacked primitive;
    std::memcpy(primitive.data(), in, primitive.size());
    const rw::SymbolDrawingObjectPacked placed =
        placePrimitive(placementOf(plane, originX, originY, rotation, keepUpright, size, zoom), primitive);
    std::memcpy(out, placed.data(), placed.size());
}

void ROTATEPOINTARRAY(int32_t plane, int32_t* points, int32_t lastIndex, int32_t originX, int32_t originY,
                      int32_t rotation, int32_t keepUpright, int32_t size, double zoom)
{
    if (!points) return;
    // A point array holds the ten points of a packed polygon.
    placePolygon(placementOf(plane, originX, originY, rotation, keepUpright, size, zoom), points,
                 std::min(lastIndex, kPackedPolygonPoints - 1));
}

int32_t GETCLASSMAJORID(int32_t classNumber) { return leadingValue(classIdParts(classNumber).first); }
int32_t GETCLASSMINORID(int32_t classNumber) { return leadingValue(classIdParts(classNumber).second); }

void GETSTRINGFROMLONGASCIICODE(int32_t code, char* text)
{
    if (text) fillCallerBuffer(text, unpackSymbolText(code));
}

void GETASCIIZSTRINGFROMLONGASCIICODE(int32_t code, char* buffer)
{
    if (!buffer) return;
    const std::string text = unpackSymbolText(code);
    // Copies the closing zero too, so the buffer needs room for up to five bytes.
    std::memcpy(buffer, text.c_str(), text.size() + 1);
}
