#include "engine/model/circuit_table_services.h"

namespace rw16 {
namespace {

CircuitTableServices emptyTables()
{
    CircuitTableServices services;
    services.powerPointUpper = [] { return 0; };
    services.transformerUpper = [] { return 0; };
    services.powerPoint = [](int32_t, rw::POWERPOINT&) { return false; };
    services.transformer = [](int32_t, rw::XFMR&) { return false; };
    return services;
}

template <typename Record, typename Matches>
int32_t firstRecord(const std::function<int32_t()>& upper,
                    const std::function<bool(int32_t, Record&)>& read, Matches matches)
{
    const int32_t last = upper();
    for (int32_t n = 1; n <= last; ++n) {
        Record record{};
        if (read(n, record) && matches(record)) return n;
    }
    return 0;
}

} // namespace

// Made on first use, so a set-up step may install its readers before the
// static objects of this file would otherwise be initialised.
CircuitTableServices& circuitTableServices()
{
    static CircuitTableServices services = emptyTables();
    return services;
}

void resetCircuitTableServices() { circuitTableServices() = emptyTables(); }

int32_t firstPowerPoint(const std::function<bool(const rw::POWERPOINT&)>& matches)
{
    const CircuitTableServices& s = circuitTableServices();
    return firstRecord(s.powerPointUpper, s.powerPoint, matches);
}

int32_t firstTransformer(const std::function<bool(const rw::XFMR&)>& matches)
{
    const CircuitTableServices& s = circuitTableServices();
    return firstRecord(s.transformerUpper, s.transformer, matches);
}

} // namespace rw16
