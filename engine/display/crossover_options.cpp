/*
 * Keeps the one crossover record that all callers share and derives its drawing styles from two
 * chosen settings. The connection and no-connection setters only store their byte, so
 * SETXOVERSELECTIONS has to run after them to bring the variant count and style entries into line.
 */
#include "engine/display/crossover_options.h"

#include "engine/model/constants.h"
#include "engine/model/setup.h"
#include "engine/rw16.h"

#include <cstddef>

namespace rw16 {
namespace {
std::array<uint8_t, 8> crossover{};

// The variants a crossing may take for each pair of connection and
// no-connection styles; a gap style needs no second variant, so entry 2 stays.
struct CrossoverVariants {
    uint8_t connection;
    uint8_t noConnection;
    uint8_t count;
    std::array<int16_t, 3> styles; // -1: entry kept
};
// Connection 1 with no-connection 0 gives two variants and style entries 1, 2, 3; with
// no-connection 1 it gives one variant and entries 1, 4, and the last entry keeps its old value.
constexpr std::array<CrossoverVariants, 4> kVariants{{
    {0, 0, 2, {0, 2, 3}},
    {1, 0, 2, {1, 2, 3}},
    {0, 1, 1, {0, 4, -1}},
    {1, 1, 1, {1, 4, -1}},
}};

// Larger values wrap: 256 is stored as 0 and -1 as 255.
uint8_t lowByte(int32_t value) { return static_cast<uint8_t>(value & 0xFF); }

} // namespace

void setUpCrossoverOptions()
{
    // Count and style entries stay 0 until SETXOVERSELECTIONS fills them.
    crossover.fill(0);
    crossover[kCrossoverBoxWindow0] = kCrossoverBoxSize;
    crossover[kCrossoverBoxWindow1] = kCrossoverBoxSize;
}

std::array<uint8_t, 8>& crossoverOptions() { return crossover; }

} // namespace rw16

using namespace rw16;

int32_t GETXOVERBOXSIZE(int32_t window)
{
    if (!isWindow(window)) return 0;
    return crossover[static_cast<size_t>(window)];
}

// The crossover box keeps its size at every zoom.
void ZOOMXOVERSTRUCTURE(int32_t window, float)
{
    if (isWindow(window)) crossover[static_cast<size_t>(window)] = kCrossoverBoxSize;
}

void SETXOVERMAXSELECTIONS(int32_t count) { crossover[kCrossoverVariantCount] = lowByte(count); }
int32_t GETXOVERMAXSELECTIONS() { return crossover[kCrossoverVariantCount]; }
void SETXOVERCONNECTION(int32_t value) { crossover[kCrossoverConnectionStyle] = lowByte(value); }
int32_t GETXOVERCONNECTION() { return crossover[kCrossoverConnectionStyle]; }
void SETXOVERNOCONNECTION(int32_t value) { crossover[kCrossoverNoConnectionStyle] = lowByte(value); }
int32_t GETXOVERNOCONNECTION() { return crossover[kCrossoverNoConnectionStyle]; }

void SETXOVERSELECTIONS()
{
    // A pair that is not in the table leaves the record unchanged.
    for (const CrossoverVariants& v : kVariants) {
        if (v.connection != crossover[kCrossoverConnectionStyle] ||
            v.noConnection != crossover[kCrossoverNoConnectionStyle])
            continue;
        crossover[kCrossoverVariantCount] = v.count;
        for (size_t i = 0; i < v.styles.size(); ++i)
            if (v.styles[i] >= 0) crossover[kCrossoverStyleEntry0 + i] = static_cast<uint8_t>(v.styles[i]);
        return;
    }
}
