#include "engine/display/crossover_options.h"

#include "engine/model/setup.h"
#include "engine/rw16.h"

#include <cstddef>

namespace rw16 {
namespace {
std::array<uint8_t, 8> crossover{};
}

void setUpCrossoverOptions()
{
    crossover.fill(0);
    crossover[0] = kCrossoverBoxSize;
    crossover[1] = kCrossoverBoxSize;
}

std::array<uint8_t, 8>& crossoverOptions() { return crossover; }

} // namespace rw16

int32_t GETXOVERBOXSIZE(int32_t window)
{
    if (window < 0 || window > 1) return 0;
    return rw16::crossoverOptions()[static_cast<size_t>(window)];
}
