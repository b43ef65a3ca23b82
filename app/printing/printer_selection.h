#pragma once
// Choosing and configuring the current printer from a purpose's settings:
// the set-up dialog of one purpose, filling a record from the current
// printer, making a record's printer current, falling back when the current
// printer is gone, paper and bin names, and the page-settings snapshot the
// diagram printing takes before it prints and puts back before each page.
//
// Printer names match after trimming blanks and upper-casing both, the first
// installed printer in the collection's order winning; EnsureValidPrinter
// alone compares exactly.

#include "app/printing/printer_settings.h"

#include <cstdint>
#include <string>

class QWidget;

namespace relaywright {

// Shows the set-up dialog for `record` over `owner`; true when the user
// confirmed it (the record then holds the chosen device, port and values).
// The record's orientation becomes 1 unless it is 2, confirmed or not. A
// record whose printer is gone starts from the system default printer (or the
// first installed one), which becomes the current printer.
bool ShowPrinterSetupDialog(QWidget* owner, PrinterSettingsRecord& record);

// File commands 10..14: the purpose's settings, the set-up dialog over the
// main window and, when confirmed, the settings written back. The current
// printer is not changed.
void PrinterSetupForPurpose(PrinterPurpose purpose);

// Fills the record's device name and six values from the current printer
// (choosing the default or the first installed printer when there is none
// yet); false when there is no usable printer.
bool GetCurrentPrinterSettings(PrinterSettingsRecord& record);

enum SelectPrinterResult : int32_t {
    kPrinterSelected = 0,
    kPrinterNotInstalled = -1, // the current printer is unchanged
};
// Makes the record's printer current (no longer following the default) and
// sets the record's values on it, each one the printer takes; copies below 1
// select one copy.
SelectPrinterResult SelectPrinterFromSettings(const PrinterSettingsRecord& record);

enum EnsurePrinterResult : int32_t {
    kCurrentPrinterInstalled = 0,
    kFollowingDefaultPrinter = -1,
    kFirstPrinterMadeCurrent = -2,
    kNoPrinterToSelect = -3,
};
// Keeps the current printer when an installed printer has exactly its name;
// else follows the system default, else makes the first installed printer
// current.
EnsurePrinterResult EnsureValidPrinter();

// The printer's own name for a paper size or a paper bin, "" when it has none.
std::string GetPaperName(const std::string& deviceName, const std::string& port, int32_t paperNumber);
std::string GetBinName(const std::string& deviceName, const std::string& port, int32_t binNumber);

// The system default printer's device name, driver name and port ("" each
// when there is none); the current printer is left as it is.
void GetDefaultPrinterInfo(std::string& deviceName, std::string& driverName, std::string& port);

// The page settings of the current printer, taken before printing and put
// back before each page.
struct PrinterPageSettings {
    static constexpr int32_t kRecordSize = 122;
    // Orientation, paper size, copies, print quality, colour and duplex.
    static constexpr uint32_t kFieldsUsed = 7427;
    static constexpr size_t kDeviceNameLength = 32;

    std::string deviceName; // at most 32 characters
    int32_t size = 0;
    uint32_t fields = 0;
    int32_t orientation = 0;
    int32_t paperSize = 0;
    int32_t copies = 0;
    int32_t printQuality = 0;
    int32_t color = 0;

    bool operator==(const PrinterPageSettings&) const = default;
};
void SavePrinterPageSettings(PrinterPageSettings& snapshot);
void ApplyDevModeToPrinter(const PrinterPageSettings& snapshot);

} // namespace relaywright
