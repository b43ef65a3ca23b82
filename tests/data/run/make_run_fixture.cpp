// Writes the start/stop circuit with its 2-second on-delay timer, operated by
// push buttons and driving a motor (tests/engine/simulation/start_stop_circuit.h),
// as a diagram file through the program's own save: the program starts in a
// home folder of its own, the circuit is built, the file saved. Its symbols
// take the pictures of the benchmarks' generated diagram (bench/large_diagram.h)
// and its rails the flow colours of a two-wire power-point set, so the opened
// file shows what runs.
//
//     make_run_fixture <file.lad>

#include "app/files/temp_folder_lock.h"
#include "app/project/diagram_saving.h"
#include "bench/large_diagram.h"
#include "platform/gdi/gdi_types.h"
#include "tests/app/program_window_support.h"
#include "tests/engine/simulation/start_stop_circuit.h"

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <map>

namespace {

// The circuit's symbols replaced by the generated diagram's drawn ones of the
// same class type and class.
void drawSymbols(int32_t rungs)
{
    const std::map<int32_t, int32_t> drawn{
        {startstop::kPowerPointSymbol, bench::kPowerPointSymbol},
        {startstop::kNOContactSymbol, bench::kNoContactSymbol},
        {startstop::kNCContactSymbol, bench::kNcContactSymbol},
        {startstop::kCoilSymbol, bench::kRelayCoilSymbol},
        {startstop::kNOPushButtonSymbol, bench::kNoButtonSymbol},
        {startstop::kNCPushButtonSymbol, bench::kNcButtonSymbol},
        {startstop::kMotorSymbol, bench::kMotorSymbol},
    };
    bench::loadBenchSymbols();
    for (int32_t rung = 1; rung <= rungs; ++rung)
        for (int32_t plane = 0; plane <= 1; ++plane)
            for (int32_t column = 1; column <= startstop::kColumns; ++column) {
                const int32_t symbol = GETLADINDEXSYMBOLPTR(rung, plane, column);
                if (symbol == 0) continue;
                if (symbol > 0) SETLADINDEXSYMBOLPTR(rung, plane, column, drawn.at(symbol));
                SETLADINDEXENABLED(rung, plane, column, 1);
            }
}

// L light red, N light cyan.
void colourRails()
{
    const gdi::COLORREF colours[] = {gdi::RGB(255, 0, 0), gdi::RGB(0, 255, 255)};
    for (int32_t terminal = 1; terminal <= 2; ++terminal) {
        rw::POWERPOINT point{};
        GETPOWERPOINTSTRUCTURE(terminal, point);
        point.FlowColour = static_cast<int32_t>(colours[terminal - 1]);
        SETPOWERPOINTSTRUCTURE(terminal, point);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_run_fixture <file.lad>\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::filesystem::path file = std::filesystem::absolute(argv[1]);

    relaywright::program_test::ProgramInHome program;
    if (!program.start()) {
        std::fprintf(stderr, "make_run_fixture: the program did not start\n");
        return 1;
    }
    startstop::buildCircuit(1, startstop::Operation::PushButtons);
    drawSymbols(startstop::kRungsPerCopy);
    colourRails();
    const int32_t result =
        relaywright::SaveDiagramToPath(file.parent_path().string() + "/", file.filename().string());
    program.stop();
    relaywright::ReleaseTempFolder();
    if (result != 0) std::fprintf(stderr, "make_run_fixture: the save failed (%d)\n", static_cast<int>(result));
    return result == 0 ? 0 : 1;
}
