// The power switch's power-on sequence (the press with the program's own
// services: progress window, status texts, logs, compile, first flow and the
// short check) on the generated 500-rung x 20-column diagram, and the
// power-off after it. The reference is a memcpy sweep of the diagram's
// flow-test map, measured in the same run.
// power_switch_bench [seconds per figure]

#include "app/circuit/power_switch.h"
#include "bench/bench_support.h"
#include "bench/large_diagram.h"
#include "engine/rw16.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 1.0;
    const bool classes = bench::loadShippedClassData(argv[0]);
    const bench::GeneratedDiagram diagram = bench::buildLargeDiagram(500, 20);
    SETGLBDISPLAYGRIDLAYER(1); // shown, as in the program: a hidden grid disables the switch

    relaywright::PowerSwitchPress();
    const bool on = GETGLBPOWERSWITCH() == relaywright::powerswitch::kOn;
    int32_t lastRow = 0, lastColumn = 0;
    GETFLOWMAPTESTUBOUNDS(lastRow, lastColumn);
    const size_t bytes = static_cast<size_t>(lastRow + 1) * static_cast<size_t>(lastColumn + 1) * sizeof(int64_t);
    relaywright::PowerSwitchPress();
    std::vector<unsigned char> from(bytes, 1), to(bytes);
    const double sweeps = bench::timesPerSecond(seconds, 64, [&] {
        std::memcpy(to.data(), from.data(), bytes);
        from[0] = to[bytes - 1];
    });

    double onSeconds = 0, offSeconds = 0;
    int runs = 0, switched = 0;
    const auto until = bench::Clock::now() + std::chrono::duration<double>(seconds);
    do {
        onSeconds += bench::secondsOf(1, [] { relaywright::PowerSwitchPress(); });
        switched += GETGLBPOWERSWITCH() == relaywright::powerswitch::kOn;
        offSeconds += bench::secondsOf(1, [] { relaywright::PowerSwitchPress(); });
        switched += GETGLBPOWERSWITCH() == relaywright::powerswitch::kOff;
        ++runs;
    } while (bench::Clock::now() < until);
    const double onMs = onSeconds / runs * 1e3, offMs = offSeconds / runs * 1e3;
    const double sweepMs = 1e3 / sweeps;

    const bool everyPressSwitched = switched == 2 * runs;
    std::printf("diagram %d x %d: %d symbols; class data %s; %d runs, every press switched: %s\n", diagram.rungs,
                diagram.columns, diagram.symbols, classes ? "loaded" : "not found", runs,
                on && everyPressSwitched ? "yes" : "NO");
    std::printf("flow-test map %zu bytes; memcpy sweep %10.3f us\n", bytes, sweepMs * 1e3);
    bench::printFigure("power-on sequence", onMs, "ms", onMs / sweepMs, "sweeps", "< 50 ms", onMs < 50.0);
    bench::printFigure("power-off sequence", offMs, "ms", offMs / sweepMs, "sweeps", "(no target)", true);
    return on && everyPressSwitched ? 0 : 1;
}
