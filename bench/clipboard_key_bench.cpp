// Times a key typed in the workbook of the started program (the generated
// 500 x 20 diagram, the workbook's tab shown) to its pane painted again,
// while another program holds 8 MB of text on the clipboard, beside the same
// key while it holds 6 bytes (goal: at most 1.2 x). The other program is this
// benchmark started again as a clipboard owner of its own (on the X server;
// offscreen there is no other program, so the clipboard offers the text from
// inside the process and the figures are not at the goal's conditions). Each
// key is checked to reach the text, and the clipboard to offer the other
// program's text with Paste on (else the run fails). The two run in
// interleaved rounds (6 bytes, 8 MB, 8 MB, 6 bytes, ...), so a drift of the
// machine falls on both alike; the medians of all keys of each are compared,
// and the 6-byte keys of one half of the rounds against those of the other
// show the benchmark's own noise beside the goal. Keys a round (at least 5):
// clipboard_key_bench [keys]

#include "app/commands/menus.h"
#include "app/documents/document_content.h"
#include "app/documents/document_events.h"
#include "app/documents/document_pane.h"
#include "app/display/main_view_state.h"
#include "app/mainwindow/main_window.h"
#include "app/project/project_documents.h"
#include "bench/bench_support.h"
#include "bench/document_keys.h"
#include "bench/large_diagram.h"
#include "bench/program_bench_support.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QTabBar>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace relaywright;

constexpr char kOwnerOption[] = "--hold-clipboard";
constexpr qsizetype kLarge = 8 * 1024 * 1024, kSmall = 6;

QString clipboardText(qsizetype bytes) { return QString(bytes, QLatin1Char('x')); }

// The other program: puts `bytes` of text on the clipboard, says so, and
// serves it until it is ended.
int holdClipboard(int argc, char* argv[], qsizetype bytes)
{
    QGuiApplication application(argc, argv);
    QGuiApplication::clipboard()->setText(clipboardText(bytes));
    std::printf("ready\n");
    std::fflush(stdout);
    return QGuiApplication::exec();
}

// Text that another program offers on the clipboard, made as a transfer
// would at each read (offscreen, where no other program can hold it).
class OfferedText : public QMimeData {
public:
    explicit OfferedText(qsizetype bytes) : bytes_(bytes) {}
    QStringList formats() const override { return {QStringLiteral("text/plain")}; }

protected:
    QVariant retrieveData(const QString& format, QMetaType) const override
    {
        return format == QLatin1String("text/plain") ? QVariant(clipboardText(bytes_)) : QVariant();
    }

private:
    qsizetype bytes_;
};

constexpr int kRounds = 8; // of each, interleaved

[[noreturn]] void fail(const char* why) { throw bench::MissingWork(why); }

// Runs the event loop until the clipboard offers `bytes` of text, or fails
// after a generous deadline.
void waitForClipboardText(qsizetype bytes)
{
    QElapsedTimer waited;
    waited.start();
    while (QGuiApplication::clipboard()->text().size() != bytes) {
        if (waited.elapsed() > 30000) fail("the clipboard never offered the other program's text");
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

// `bytes` of text on the clipboard, held by another program on the X server
// (ended when this goes), else offered from inside this process.
class ClipboardHolder {
public:
    ClipboardHolder(const char* self, qsizetype bytes)
    {
        if (bench::onXServer()) {
            owner_ = std::make_unique<QProcess>();
            owner_->start(QString::fromLocal8Bit(self), {kOwnerOption, QString::number(bytes)});
            if (!owner_->waitForReadyRead(30000)) fail("the clipboard's other program did not start");
        } else {
            QGuiApplication::clipboard()->setMimeData(new OfferedText(bytes));
        }
        waitForClipboardText(bytes);
    }
    ~ClipboardHolder()
    {
        if (!owner_) return;
        owner_->terminate();
        owner_->waitForFinished(30000);
    }
    ClipboardHolder(const ClipboardHolder&) = delete;
    ClipboardHolder& operator=(const ClipboardHolder&) = delete;

private:
    std::unique_ptr<QProcess> owner_;
};

// `repeats` keys typed in the workbook with `bytes` of another program's
// text on the clipboard; each key's milliseconds.
std::vector<double> keysWithClipboard(const char* self, qsizetype bytes, int repeats)
{
    const ClipboardHolder held(self, bytes);
    if (!readDocumentState(kWorkbookDocumentIndex).canPaste) fail("Paste is off with text on the clipboard");
    std::vector<double> keys;
    for (int i = 0; i < repeats; ++i) {
        keys.push_back(bench::keyTypedMs(kWorkbookDocumentIndex));
        if (keys.back() < 0) fail("a key typed did not reach the workbook");
    }
    return keys;
}

// Every key of each in kRounds interleaved rounds of `keys`; the 6-byte
// keys also split by the half of the rounds they fell in.
struct Keys {
    std::vector<double> small, large, smallHalves[2];
};

Keys interleavedKeys(const char* self, int keys)
{
    Keys all;
    for (int round = 0; round < kRounds; ++round) {
        // 6 bytes, 8 MB, then 8 MB, 6 bytes: each pair of rounds in the other order.
        const bool smallFirst = round % 2 == 0;
        for (const bool small : {smallFirst, !smallFirst}) {
            const std::vector<double> k = keysWithClipboard(self, small ? kSmall : kLarge, keys);
            std::vector<double>& into = small ? all.small : all.large;
            into.insert(into.end(), k.begin(), k.end());
            if (!small) continue;
            std::vector<double>& half = all.smallHalves[round % 4 < 2 ? 0 : 1];
            half.insert(half.end(), k.begin(), k.end());
        }
    }
    return all;
}

int timeKeys(const char* self, const bench::ProgramRun& program, int keys)
{
    mainWindow()->resize(1000, 700);
    mainWindow()->show();
    bench::buildLargeDiagram(500, 20);
    documentContent(kWorkbookDocumentIndex).clear();
    mainWindow()->commandBars().tabBar().setCurrentIndex(kWorkbookView);
    bench::runEventsToPanePainted(*documentPane(kWorkbookDocumentIndex));
    documentPane(kWorkbookDocumentIndex)->setFocus();

    const Keys all = interleavedKeys(self, keys);
    const double smallMs = bench::median(all.small), largeMs = bench::median(all.large);
    const double noise = bench::median(all.smallHalves[1]) / bench::median(all.smallHalves[0]);
    std::printf("a key in the workbook, another program's text on the clipboard, median of %zu keys each "
                "(%d interleaved rounds of %d)\n",
                all.small.size(), kRounds, keys);
    bench::printLoadAverage();
    bench::printFigure("key, 6 bytes on the clipboard", smallMs, "ms", 1.0, "6 bytes", "-", true);
    const bool met = largeMs <= 1.2 * smallMs;
    bench::printFigureVerdict("key, 8 MB on the clipboard", largeMs, "ms", largeMs / smallMs, "6 bytes",
                              "<= 1.2 x 6 bytes", bench::verdictOnXServer(met));
    // The same key in the same state, half the rounds against the other half:
    // what the comparison above can tell apart.
    const bool quiet = std::max(noise, 1 / noise) <= 1.1;
    bench::printFigure("noise: 6 bytes, half vs half", noise, "x", noise, "6 bytes", "within 1.1 x either way",
                       quiet);
    if (program.messages() != 0) std::printf("(%d messages answered without a window)\n", program.messages());
    documentContent(kWorkbookDocumentIndex).clear();
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 2 && std::strcmp(argv[1], kOwnerOption) == 0) return holdClipboard(argc, argv, std::atoll(argv[2]));
    const int keys = std::max(5, argc > 1 ? std::atoi(argv[1]) : 15);
    bench::ProgramRun program(argc, argv);
    if (!program.start()) return 1;
    // The program ends in order (ProgramRun) on every way out, a failed check's too.
    return bench::runChecked("clipboard_key_bench", [&] { return timeKeys(argv[0], program, keys); });
}
