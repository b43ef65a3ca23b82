// The program's printers: Qt's (CUPS) and the PDF file printer.

#include "app/printing/printers.h"

#include "app/dialogs/form_helpers.h"
#include "shared/code_page.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

namespace relaywright {

namespace {

// Classic bin numbers and Qt's paper sources, with the names the set-up shows.
struct BinKind {
    int32_t number;
    QPrinter::PaperSource source;
    std::string_view name;
};
// The numbers have gaps, so rows are found by number and not by position.
constexpr std::array<BinKind, 13> kBins{{
    {1, QPrinter::Upper, "Upper Tray"},
    {2, QPrinter::Lower, "Lower Tray"},
    {3, QPrinter::Middle, "Middle Tray"},
    {4, QPrinter::Manual, "Manual Feed"},
    {5, QPrinter::Envelope, "Envelope"},
    {6, QPrinter::EnvelopeManual, "Envelope Manual Feed"},
    {kAutomaticBin, QPrinter::Auto, "Automatically Select"},
    {8, QPrinter::Tractor, "Tractor Feed"},
    {9, QPrinter::SmallFormat, "Small Format"},
    {10, QPrinter::LargeFormat, "Large Format"},
    {11, QPrinter::LargeCapacity, "Large Capacity"},
    {14, QPrinter::Cassette, "Cassette"},
    {15, QPrinter::FormSource, "Form Source"},
}};

// The pointer leads into the constant table and stays valid; nullptr means the number has no row.
const BinKind* binKind(int32_t number)
{
    const auto found = std::find_if(kBins.begin(), kBins.end(), [number](const BinKind& b) { return b.number == number; });
    return found == kBins.end() ? nullptr : &*found;
}

// Dereferences the lookup without a check, so the kAutomaticBin row must stay in the table.
PrinterChoice automaticBin() { return {kAutomaticBin, std::string(binKind(kAutomaticBin)->name)}; }

// The papers of a list of page sizes that have a classic number, each once.
std::vector<PrinterChoice> papersOf(const QList<QPageSize>& sizes)
{
    // Keeps the order of the input, and the first size with a given number supplies the name.
    // Sizes without a positive number are left out, as is the user-defined number, which many
    // custom sizes could share.
    std::vector<PrinterChoice> papers;
    for (const QPageSize& size : sizes) {
        const int32_t number = size.windowsId();
        const bool known = std::any_of(papers.begin(), papers.end(), [number](const PrinterChoice& p) { return p.number == number; });
        if (number > 0 && number != kUserDefinedPaper && !known) papers.push_back({number, fromQt(size.name())});
    }
    return papers;
}

// Settings every job takes from the current printer's properties.
void applyProperties(QPrinter& printer, const PrinterProperties& properties, const PrinterCapabilities& capabilities,
                     std::string_view title)
{
    // Zero means no resolution could be picked, and the printer then keeps the one it was
    // constructed with. For a positive quality the list is not consulted: 300 gives 300 dots per
    // inch.
    const int32_t dpi = resolutionForQuality(properties.printQuality, capabilities.resolutions);
    if (dpi > 0) printer.setResolution(dpi);
    const QPageSize::PageSizeId page = QPageSize::id(properties.paperSize);
    // Qt answers Custom for a number it does not know, and the printer's own page size then stays
    // in place.
    if (page != QPageSize::Custom) printer.setPageSize(QPageSize(page));
    printer.setPageOrientation(properties.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setColorMode(properties.colorMode == 1 ? QPrinter::GrayScale : QPrinter::Color);
    // A count of zero or less prints one copy.
    printer.setCopyCount(std::max(1, properties.copies));
    // A bin number outside the table leaves the paper source as it was.
    if (const BinKind* bin = binKind(properties.paperBin)) printer.setPaperSource(bin->source);
    printer.setDocName(toQt(title));
}

// --- the PDF file printer ------------------------------------------------------

// Its folder when the variable names one (made when missing), else "".
QString pdfPrinterFolder()
{
    // The variable is read again on each call, and asking for the folder also creates it with any
    // missing parents. A relative path is made absolute against the working directory; a folder
    // that cannot be made gives an empty string, which callers take as no PDF printer.
    const char* value = std::getenv(kPdfPrinterFolderVariable);
    if (value == nullptr || *value == '\0') return {};
    const QString folder = QString::fromLocal8Bit(value);
    return QDir().mkpath(folder) ? QDir(folder).absolutePath() : QString();
}

bool isPdfPrinter(std::string_view deviceName) { return deviceName == kPdfFilePrinterName; }

PrinterCapabilities pdfCapabilities()
{
    const std::array<QPageSize::PageSizeId, 9> sizes{QPageSize::Letter, QPageSize::Legal,   QPageSize::Tabloid,
                                                     QPageSize::Executive, QPageSize::A3,   QPageSize::A4,
                                                     QPageSize::A5,      QPageSize::B5,     QPageSize::Ledger};
    QList<QPageSize> pages;
    for (QPageSize::PageSizeId id : sizes) pages.push_back(QPageSize(id));
    // The resolutions must stay in ascending order, because resolutionForQuality picks by
    // position. The papers go through the same filter as those of a system printer.
    return {papersOf(pages), {automaticBin()}, {150, 300, 600, 1200}, true};
}

PrinterProperties pdfDefaults()
{
    const bool imperial = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
    // Portrait, colour and one copy come from the struct's initial values; only paper, bin and
    // quality are set here. The quality is positive, so it is used directly as dots per inch and
    // matches a listed resolution.
    PrinterProperties properties;
    properties.paperSize = QPageSize::windowsId(imperial ? QPageSize::Letter : QPageSize::A4);
    properties.paperBin = kAutomaticBin;
    properties.printQuality = 300;
    return properties;
}

// The next job file: job-<n>.pdf with the first n from 1 not yet in the folder.
QString nextJobFile(const QString& folder)
{
    // Gaps are filled: with job-1.pdf and job-3.pdf in the folder, the answer is job-2.pdf. If
    // every number up to 999999 is taken, the empty path makes startPdfJob return nullptr.
    for (int n = 1; n < 1000000; ++n) {
        const QString path = QDir(folder).filePath(QStringLiteral("job-%1.pdf").arg(n));
        if (!QFileInfo::exists(path)) return path;
    }
    return {};
}

// A PDF printer with the properties and the edge a printer cannot print on.
std::unique_ptr<QPrinter> pdfPrinter(const PrinterProperties& properties, std::string_view title)
{
    // Sets no output file, so the same setup serves both a real job and a page measurement.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    applyProperties(*printer, properties, pdfCapabilities(), title);
    constexpr double kUnprintableInches = 0.25;
    // The margins come after paper and orientation, so they apply to the final page. Letter
    // upright at 300 dots per inch is 2550 by 3300 pixels; 75 pixels off each side leave a
    // printable area of 2400 by 3150.
    printer->setPageMargins(QMarginsF(kUnprintableInches, kUnprintableInches, kUnprintableInches, kUnprintableInches),
                            QPageLayout::Inch);
    return printer;
}

std::unique_ptr<QPrinter> startPdfJob(const PrinterProperties& properties, std::string_view title)
{
    const QString folder = pdfPrinterFolder();
    const QString file = folder.isEmpty() ? QString() : nextJobFile(folder);
    // Covers both failures, no folder and no free name, before a printer is built.
    if (file.isEmpty()) return nullptr;
    auto printer = pdfPrinter(properties, title);
    printer->setOutputFileName(file);
    return printer;
}

// What a printer made for a job reports of its page.
PrinterPageMetrics metricsOf(const QPrinter& printer)
{
    // Width and height leave out the margins, because the printer is not set to full-page mode.
    return {printer.width(), printer.height(), printer.logicalDpiX(), printer.logicalDpiY()};
}

// --- Qt's printers ---------------------------------------------------------------

QPrinterInfo printerInfo(std::string_view deviceName) { return QPrinterInfo::printerInfo(toQt(deviceName)); }

class SystemPrinterCollection : public PrinterCollection {
public:
    std::vector<InstalledPrinter> printers() const override
    {
        std::vector<InstalledPrinter> found;
        for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
            found.push_back({fromQt(info.printerName()), fromQt(info.makeAndModel()), ""});
        // The PDF printer comes last, so a system printer with a matching name is found before it
        // by findPrinterByName.
        if (!pdfPrinterFolder().isEmpty())
            found.push_back({std::string(kPdfFilePrinterName), "Relaywright PDF", ""});
        return found;
    }

    std::string defaultPrinterName() const override
    {
        const std::string name = fromQt(QPrinterInfo::defaultPrinterName());
        // The PDF printer stands in only when the system names no default; it never displaces one.
        if (name.empty() && !pdfPrinterFolder().isEmpty()) return std::string(kPdfFilePrinterName);
        return name;
    }

    PrinterCapabilities capabilities(std::string_view deviceName) const override
    {
        if (isPdfPrinter(deviceName)) return pdfCapabilities();
        const QPrinterInfo info = printerInfo(deviceName);
        // An unknown printer gets empty lists with colour left on, the struct's initial state.
        if (info.isNull()) return {};
        PrinterCapabilities capabilities{papersOf(info.supportedPageSizes()), {automaticBin()}, {}, true};
        const QPrinter printer(info, QPrinter::HighResolution);
        for (int dpi : printer.supportedResolutions())
            if (dpi > 0) capabilities.resolutions.push_back(dpi);
        // Sorted first because std::unique drops only neighbouring duplicates: 600, 300, 600
        // becomes 300, 600. The ascending order is also what resolutionForQuality relies on.
        std::sort(capabilities.resolutions.begin(), capabilities.resolutions.end());
        capabilities.resolutions.erase(std::unique(capabilities.resolutions.begin(), capabilities.resolutions.end()),
                                       capabilities.resolutions.end());
        capabilities.colour = info.supportedColorModes().contains(QPrinter::Color);
        return capabilities;
    }

    PrinterProperties defaults(std::string_view deviceName) const override
    {
        if (isPdfPrinter(deviceName)) return pdfDefaults();
        const QPrinterInfo info = printerInfo(deviceName);
        if (info.isNull()) return {};
        PrinterProperties properties;
        properties.paperSize = info.defaultPageSize().windowsId();
        properties.paperBin = kAutomaticBin;
        // Takes the resolution Qt gives this printer in high-resolution mode, so the default
        // quality is dots per inch rather than a class from -1 to -4.
        properties.printQuality = QPrinter(info, QPrinter::HighResolution).resolution();
        properties.colorMode = info.defaultColorMode() == QPrinter::GrayScale ? 1 : 2;
        return properties;
    }

    std::unique_ptr<QPrinter> startJob(std::string_view deviceName, const PrinterProperties& properties,
                                       std::string_view title) override
    {
        if (isPdfPrinter(deviceName)) return startPdfJob(properties, title);
        return systemPrinter(deviceName, properties, title);
    }

    std::optional<PrinterPageMetrics> pageMetrics(std::string_view deviceName,
                                                  const PrinterProperties& properties) const override
    {
        // Builds the printer just as a job would, so the metrics match the page later painted on.
        // Only the system branch can give nullptr, for a name Qt does not know.
        const std::unique_ptr<QPrinter> printer =
            isPdfPrinter(deviceName) ? pdfPrinter(properties, "") : systemPrinter(deviceName, properties, "");
        if (!printer) return std::nullopt;
        return metricsOf(*printer);
    }

private:
    std::unique_ptr<QPrinter> systemPrinter(std::string_view deviceName, const PrinterProperties& properties,
                                            std::string_view title) const
    {
        const QPrinterInfo info = printerInfo(deviceName);
        if (info.isNull()) return nullptr;
        auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        // The capabilities are asked from Qt again here, since this class keeps no cache; they
        // serve to turn a quality class into a resolution.
        applyProperties(*printer, properties, capabilities(deviceName), title);
        return printer;
    }
};

} // namespace

std::unique_ptr<PrinterCollection> makeSystemPrinterCollection() { return std::make_unique<SystemPrinterCollection>(); }

bool isWholePdf(const QByteArray& bytes)
{
    static constexpr QByteArrayView kStartXref = "startxref";
    static constexpr QByteArrayView kEnd = "%%EOF";
    const QByteArrayView whole(bytes);
    // Trimming allows a line break after the end mark. The header test demands "%PDF-" at the very
    // first byte, so nothing is trimmed in front and positions in both views agree.
    const QByteArrayView end = whole.trimmed();
    if (!whole.startsWith("%PDF-") || !end.endsWith(kEnd)) return false;
    // Searches from the back, because the same word may also occur earlier in the file.
    const qsizetype at = end.lastIndexOf(kStartXref);
    if (at < 0) return false;
    const qsizetype from = at + kStartXref.size();
    bool isNumber = false;
    // Reads what stands between the keyword and the end mark. If 5000 trimmed bytes end in
    // "startxref", 4900 and "%%EOF" on separate lines, at is 4980 and from 4989, leaving 5000 - 5
    // - 4989 = 6 bytes, which trim to 4900.
    const qlonglong offset = end.sliced(from, end.size() - kEnd.size() - from).trimmed().toLongLong(&isNumber);
    // Requiring the offset to lie before the keyword keeps the slice within the data. With one
    // byte lost ahead of the table, offset 4900 would land on "ref" and the test fails.
    return isNumber && offset > 0 && offset < at && whole.sliced(offset).startsWith("xref");
}

bool jobOutputComplete(const QPrinter& job)
{
    const QString path = job.outputFileName();
    // A job without a PDF file of its own has nothing to check here.
    if (job.outputFormat() != QPrinter::PdfFormat || path.isEmpty()) return true;
    QFile file(path);
    // A file that cannot be opened counts as incomplete, just like one that fails the check.
    if (file.open(QIODevice::ReadOnly) && isWholePdf(file.readAll())) return true;
    // Closed before removal because some platforms refuse to delete an open file; closing one that
    // never opened does nothing.
    file.close();
    QFile::remove(path);
    return false;
}

} // namespace relaywright
