/*
 * Runs lookups over power-point and transformer records through replaceable readers. By default
 * these wrap the engine's own tables; a lookup asks for the upper bound once, then reads records
 * from 1 up until the caller's test accepts one. The set of readers is shared by the whole
 * program.
 */
#include "engine/model/circuit_table_services.h"

#include "engine/model/circuit_tables.h"
#include "shared/records/record_codec.h"

#include <algorithm>

namespace rw16 {
namespace {

// Readers over the engine's own power-point and transformer tables.
CircuitTableServices engineTables()
{
    CircuitTableServices services;
    // A negative upper bound is reported as 0, which is what the interface promises for an empty
    // table.
    services.powerPointUpper = [] { return std::max(powerPoints().upper(), int32_t{0}); };
    services.transformerUpper = [] { return std::max(transformers().upper(), int32_t{0}); };
    services.powerPoint = [](int32_t n, rw::POWERPOINT& record) {
        // The test on n keeps the unused entry 0 from being handed out as a record.
        const rw::POWERPOINT* stored = n >= 1 ? powerPoints().at(n) : nullptr;
        if (stored) record = *stored;
        return stored != nullptr;
    };
    services.transformer = [](int32_t n, rw::XFMR& record) {
        const rw::XfmrPacked* stored = n >= 1 ? transformers().at(n) : nullptr;
        if (stored) rw::widen(*stored, record);
        return stored != nullptr;
    };
    return services;
}

template <typename Record, typename Matches>
int32_t firstRecord(const std::function<int32_t()>& upper,
                    const std::function<bool(int32_t, Record&)>& read, Matches matches)
{
    const int32_t last = upper();
    for (int32_t n = 1; n <= last; ++n) {
        // Made afresh on each pass, so nothing from the record before can reach the test.
        Record record{};
        // A record that can't be read is skipped and doesn't end the search.
        if (read(n, record) && matches(record)) return n;
    }
    return 0;
}

} // namespace

// Made on first use, so a set-up step may install its readers before the
// static objects of this file would otherwise be initialised.
CircuitTableServices& circuitTableServices()
{
    static CircuitTableServices services = engineTables();
    return services;
}

// Assigns into the existing object, so references already taken stay valid and see the default
// readers.
void resetCircuitTableServices() { circuitTableServices() = engineTables(); }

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
