#pragma once
// The printing tests' printers: a fake collection whose printers, default,
// capabilities and defaults a test sets, installed for the test with the
// current printer reset; the set-up dialog answered by the test; messages
// recorded. Also the PDF tools the report tests read their jobs with, and
// the words of a PDF with their places.

#include "app/printing/print_setup_dialog.h"
#include "app/printing/printers.h"
#include "tests/app/message_recorder.h"

#include <gtest/gtest.h>

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace relaywright::testing {

class FakePrinterCollection : public PrinterCollection {
public:
    std::vector<InstalledPrinter> installed;
    std::string defaultName;
    std::map<std::string, PrinterCapabilities> capabilitiesByName;
    std::map<std::string, PrinterProperties> defaultsByName;
    // Every printer's page: Letter at 300 dpi less a quarter inch each side.
    PrinterPageMetrics metrics{2400, 3150, 300, 300};
    // Runs when a job starts (the job itself is never made).
    std::function<void()> onStartJob;
    int32_t jobsStarted = 0;

    std::vector<InstalledPrinter> printers() const override { return installed; }
    std::string defaultPrinterName() const override { return defaultName; }
    PrinterCapabilities capabilities(std::string_view name) const override
    {
        const auto found = capabilitiesByName.find(std::string(name));
        return found == capabilitiesByName.end() ? PrinterCapabilities{} : found->second;
    }
    PrinterProperties defaults(std::string_view name) const override
    {
        const auto found = defaultsByName.find(std::string(name));
        return found == defaultsByName.end() ? PrinterProperties{} : found->second;
    }
    std::unique_ptr<QPrinter> startJob(std::string_view, const PrinterProperties&, std::string_view) override
    {
        ++jobsStarted;
        if (onStartJob) onStartJob();
        return nullptr;
    }
    std::optional<PrinterPageMetrics> pageMetrics(std::string_view name, const PrinterProperties&) const override
    {
        if (!capabilitiesByName.contains(std::string(name))) return std::nullopt;
        return metrics;
    }

    // A printer with A4 (9) and Letter (1), the automatic bin and 300/600 dpi.
    void add(const std::string& name, const std::string& driver = "Fake Driver")
    {
        installed.push_back({name, driver, "PORT_" + name});
        capabilitiesByName[name] = {{{9, "A4"}, {1, "Letter"}}, {{kAutomaticBin, "Automatically Select"}}, {300, 600}, true};
        PrinterProperties defaults;
        defaults.paperSize = 9;
        defaults.paperBin = kAutomaticBin;
        defaults.printQuality = 600;
        defaultsByName[name] = defaults;
    }
};

// Installs a fake collection (reachable as `printers`) and answers the
// set-up dialog from `dialogAnswer` (cancelled unless set), recording the
// requests.
class FakePrintersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto fake = std::make_unique<FakePrinterCollection>();
        printers = fake.get();
        previousCollection_ = SetPrinterCollection(std::move(fake));
        previousDialog_ = SetPrinterDialogHandler([this](const PrinterDialogRequest& request) {
            dialogRequests.push_back(request);
            PrinterDialogAnswer answer{false, request.values};
            if (dialogAnswer) answer = dialogAnswer(request);
            return answer;
        });
    }
    void TearDown() override
    {
        SetPrinterDialogHandler(std::move(previousDialog_));
        SetPrinterCollection(std::move(previousCollection_));
    }

    FakePrinterCollection* printers = nullptr;
    std::vector<PrinterDialogRequest> dialogRequests;
    std::function<PrinterDialogAnswer(const PrinterDialogRequest&)> dialogAnswer;
    MessageRecorder messages;

private:
    std::unique_ptr<PrinterCollection> previousCollection_;
    PrinterDialogHandler previousDialog_;
};

// The standard output of a poppler tool, nullopt when it is not installed.
inline std::optional<QString> runPdfTool(const QString& tool, const QStringList& arguments)
{
    if (QStandardPaths::findExecutable(tool).isEmpty()) return std::nullopt;
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000)) return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The words of a PDF as `pdftotext -bbox` places them: per page its size and
// every word with its box (points, y down from the page's top).
struct PdfWord {
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
struct PdfPageWords {
    double width = 0, height = 0;
    std::vector<PdfWord> words;
};
inline std::optional<std::vector<PdfPageWords>> pdfWords(const QString& pdf)
{
    const std::optional<QString> html = runPdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, "-"});
    if (!html) return std::nullopt;
    static const QRegularExpression tag(
        QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">|<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                       "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<PdfPageWords> pages;
    for (auto it = tag.globalMatch(*html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty()) {
            pages.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), {}});
        } else if (!pages.empty()) {
            pages.back().words.push_back({m.captured(7), m.captured(3).toDouble(), m.captured(4).toDouble(),
                                          m.captured(5).toDouble(), m.captured(6).toDouble()});
        }
    }
    return pages;
}

} // namespace relaywright::testing
