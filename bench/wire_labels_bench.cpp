// Times the build of the wire-labels document: 2500 labels from 100 count
// records on a sheet of 25 labels (100 pages), beside a reference measured
// on its own in the same run: a 64 MiB memcpy sweep. The goal compares the
// build with the 100 fittings of the same texts it makes itself (each
// record's text once): at most 1.5 x, so the rest of the build stays small.
// Each build is checked to have laid the labels out (100 pages, every label
// holding its record's text), else the run fails. Medians of the repeats:
// wire_labels_bench [repeats]

#include "app/documents/label_page.h"
#include "app/documents/label_text.h"
#include "app/documents/wire_labels_document.h"
#include "bench/bench_support.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int32_t kRecords = 100, kLabelsEach = 25;

// Five columns by five rows of the default labels.
rw::WireLabelPage sheetOfTwentyFive()
{
    rw::WireLabelPage page = relaywright::GetDefaultLabelPage();
    page.TopMargin = 5000;
    page.RightMargin = 1500;
    return page;
}

std::string textOf(int32_t record) { return "W-" + std::to_string(100 + record); }

void storeCounts()
{
    rw::WIRENUMBERLABELCOUNT record{};
    ACCESSWIRENUMBERLABELCOUNTARRAY(-1, 0, record);
    for (int32_t i = 1; i <= kRecords; ++i) {
        record = {};
        rw::le::storeText(reinterpret_cast<uint8_t*>(record.LabelName), textOf(i), sizeof record.LabelName);
        record.UsedCount = kLabelsEach;
        ACCESSWIRENUMBERLABELCOUNTARRAY(1, i, record);
    }
}

// Why the labels document is not what the build must make; empty when it is.
std::string labelsMissing()
{
    const auto& pages = relaywright::wireLabelsDocument().pages;
    constexpr size_t kPages = kRecords * kLabelsEach / 25;
    if (pages.size() != kPages)
        return "the build laid out " + std::to_string(pages.size()) + " pages, not " + std::to_string(kPages);
    int32_t labels = 0;
    for (const relaywright::WireLabelPageFrames& page : pages)
        for (const relaywright::WireLabelFrame& frame : page) labels += frame.text.rfind("W-", 0) == 0 ? 1 : 0;
    if (labels != kRecords * kLabelsEach)
        return std::to_string(labels) + " labels hold a record's text, not " + std::to_string(kRecords * kLabelsEach);
    return {};
}

} // namespace

int main(int argc, char* argv[])
{
    using namespace relaywright;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int repeats = argc > 1 ? std::max(5, std::atoi(argv[1])) : 5;

    const rw::WireLabelPage page = sheetOfTwentyFive();
    const rw::LabelTextFormat format = GetDefaultLabelTextFormat();
    storeCounts();
    std::vector<double> builds, fittings;
    for (int i = 0; i < repeats; ++i) {
        wireLabelsDocument().pages.clear(); // each build checked on its own pages
        builds.push_back(1e3 * bench::secondsOf(1, [&] { BuildWireLabelsDocument(page, format, 1, 1, false); }));
        if (const std::string missing = labelsMissing(); !missing.empty()) {
            std::fprintf(stderr, "wire_labels_bench: FAILED: %s\n", missing.c_str());
            return 1;
        }
        fittings.push_back(1e3 * bench::secondsOf(1, [&] {
            int32_t offset = 0;
            std::string fitted;
            for (int32_t r = 1; r <= kRecords; ++r) FitLabelText(page, format, textOf(r), offset, fitted);
        }));
    }
    const double build = bench::median(builds), fitting = bench::median(fittings);
    const double reference = bench::medianMs(5, [] {
        static std::vector<char> from(64 << 20, 1), to(64 << 20);
        std::memcpy(to.data(), from.data(), from.size());
    });
    std::printf("%zu pages of %d labels from %d records, median of %d\n", wireLabelsDocument().pages.size(), kLabelsEach,
                kRecords, repeats);
    bench::printLoadAverage();
    bench::printFigure("labels document build", build, "ms", build / reference, "sweeps", "<= 1.5 x 100 fittings",
                       build <= 1.5 * fitting);
    bench::printFigure("100 fittings (in the build)", fitting, "ms", fitting / reference, "sweeps", "-", true);
    std::printf("(reference: 64 MiB memcpy %.1f ms)\n", reference);
    return 0;
}
