#pragma once
// The printers every print of the program goes to.
//
// - PrinterCollection: the installed printers in their order, the system
//   default, what each printer offers (papers, bins, resolutions, colour) and
//   the print job on one of them. The program's collection is Qt's (CUPS),
//   plus the "PDF File Printer" when RELAYWRIGHT_PDF_PRINTER names a folder;
//   tests install a fake with SetPrinterCollection.
// - CurrentPrinter: the one printer print jobs go to, with the settings they
//   print with. It follows the system default printer until a printer is made
//   current; a printer that refuses a value (a paper, bin or quality it lacks)
//   keeps its own, and the setter answers false.
//
// Paper numbers are the classic paper-size numbers (1 Letter, 5 Legal, 9 A4,
// 256 user-defined ...), which Qt's page sizes carry as their Windows ids; bin
// numbers are the classic bin numbers (7 automatically select ...); a print
// quality of -1..-4 picks the lowest..highest resolution the printer offers, a
// positive quality is dots per inch.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QByteArray;
class QPrinter;

namespace relaywright {

struct InstalledPrinter {
    std::string deviceName;
    std::string driverName;
    std::string port;
};

// A paper size or a paper bin with the printer's name for it.
struct PrinterChoice {
    int32_t number = 0;
    std::string name;
};

struct PrinterCapabilities {
    std::vector<PrinterChoice> papers;
    std::vector<PrinterChoice> bins;
    std::vector<int32_t> resolutions; // dots per inch, lowest first
    bool colour = true;
};

// The settings a printer prints with.
struct PrinterProperties {
    int32_t paperSize = 0;
    int32_t paperBin = 0;
    int32_t printQuality = 0;
    int32_t orientation = 1; // 1 portrait, 2 landscape
    int32_t colorMode = 2;   // 1 monochrome, 2 colour
    int32_t copies = 1;

    bool operator==(const PrinterProperties&) const = default;
};

// A page as a print job with some settings has it: the printable area in
// printer pixels and the printer's pixels per inch.
struct PrinterPageMetrics {
    int32_t horzRes = 0;
    int32_t vertRes = 0;
    int32_t dpiX = 0;
    int32_t dpiY = 0;

    bool operator==(const PrinterPageMetrics&) const = default;
};

inline constexpr int32_t kUserDefinedPaper = 256;
inline constexpr int32_t kAutomaticBin = 7;
inline constexpr std::string_view kPdfFilePrinterName = "PDF File Printer";
inline constexpr const char* kPdfPrinterFolderVariable = "RELAYWRIGHT_PDF_PRINTER";

class PrinterCollection {
public:
    virtual ~PrinterCollection() = default;
    virtual std::vector<InstalledPrinter> printers() const = 0;
    // The system default printer's device name, "" when there is none.
    virtual std::string defaultPrinterName() const = 0;
    virtual PrinterCapabilities capabilities(std::string_view deviceName) const = 0;
    // The settings a printer starts with when it is made current.
    virtual PrinterProperties defaults(std::string_view deviceName) const = 0;
    // A print job on the printer with these settings, ready to paint on;
    // nullptr when the job cannot be made.
    virtual std::unique_ptr<QPrinter> startJob(std::string_view deviceName, const PrinterProperties& properties,
                                               std::string_view title) = 0;
    // The page a job with these settings would print on, without starting
    // one; nullopt when the printer is unknown.
    virtual std::optional<PrinterPageMetrics> pageMetrics(std::string_view deviceName,
                                                          const PrinterProperties& properties) const = 0;
};

// The collection the program uses; SetPrinterCollection replaces it (nullptr:
// Qt's again) and answers the previous one.
PrinterCollection& printerCollection();
std::unique_ptr<PrinterCollection> SetPrinterCollection(std::unique_ptr<PrinterCollection> collection);

// Qt's printers (CUPS), with the PDF file printer when its folder variable is set.
std::unique_ptr<PrinterCollection> makeSystemPrinterCollection();

// The resolution a print quality picks from a printer's resolutions (lowest
// first); 0 when the printer reports none and the quality is a class.
int32_t resolutionForQuality(int32_t printQuality, const std::vector<int32_t>& resolutions);
// Whether a printer with these capabilities takes the value.
bool acceptsPaperSize(const PrinterCapabilities& capabilities, int32_t paperSize);
bool acceptsPaperBin(const PrinterCapabilities& capabilities, int32_t paperBin);
bool acceptsPrintQuality(const PrinterCapabilities& capabilities, int32_t printQuality);
bool acceptsColorMode(const PrinterCapabilities& capabilities, int32_t colorMode);

// Installed printers whose device name matches `deviceName` after trimming
// blanks and upper-casing both; the first in the collection's order, or nullptr.
const InstalledPrinter* findPrinterByName(const std::vector<InstalledPrinter>& printers, std::string_view deviceName);

class CurrentPrinter {
public:
    // The device name; while following the default, the system default's
    // ("" when there is none).
    std::string DeviceName();
    bool TrackDefault() const { return tracking_; }
    // Following on: the current printer becomes the system default with its
    // default settings. Off: it stays on the printer it is on.
    void SetTrackDefault(bool follow);
    // Makes an installed printer current with its default settings; it no
    // longer follows the default.
    void MakeCurrent(const InstalledPrinter& printer);

    // The settings (those of no printer when there is none).
    const PrinterProperties& Properties();
    PrinterCapabilities Capabilities();
    bool SetPaperSize(int32_t paperSize);
    bool SetPaperBin(int32_t paperBin);
    bool SetPrintQuality(int32_t printQuality);
    bool SetOrientation(int32_t orientation);
    bool SetColorMode(int32_t colorMode);
    bool SetCopies(int32_t copies);

    // A print job on the current printer with its settings; nullptr when
    // there is no printer or the job cannot be made.
    std::unique_ptr<QPrinter> StartJob(std::string_view title);
    // The page of such a job; nullopt when there is no printer.
    std::optional<PrinterPageMetrics> PageMetrics();

    // Back to following the default (the state at start).
    void Reset();

private:
    // While following: moves onto the default printer when it changed.
    void follow();
    // Sets one setting when the current printer takes the value.
    bool set(int32_t PrinterProperties::*field, int32_t value, bool accepted);

    // Moves onto a printer with its default settings.
    void moveTo(const std::string& name);

    bool tracking_ = true;
    bool loaded_ = false;
    std::string name_;
    PrinterProperties properties_;
    std::optional<PrinterCapabilities> capabilities_; // of name_, asked once
};

CurrentPrinter& currentPrinter();

// Whether bytes hold a whole PDF file as Qt writes one: its header, and its
// end ("startxref", the offset of the cross-reference table, "%%EOF") with
// that table at that offset. A write lost anywhere on the way shifts or cuts it.
bool isWholePdf(const QByteArray& bytes);
// Whether a job that printed into a PDF file (the PDF file printer) left the
// whole file: Qt's PDF output reports no failed write, so a full disk left an
// empty or cut job behind, which is removed here. True for a job on a real
// printer. Asked once the job's painting has ended.
bool jobOutputComplete(const QPrinter& job);

} // namespace relaywright
