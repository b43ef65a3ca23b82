/*
 * Holds the program's printer collection and the one current printer, and decides which values
 * that printer takes. Calls on the current printer first catch up with the system default if it is
 * being followed, then work on cached settings and capabilities. A setter checks its value before
 * storing it, and jobs and page metrics pass the stored settings to the collection. Both the
 * collection and the current printer are single shared objects, so replacing the collection also
 * resets the current printer.
 */
#include "app/printing/printers.h"

#include "shared/code_page.h"
#include "shared/le_codec.h"

#include <QPrinter>

#include <algorithm>

namespace relaywright {

namespace {

// Empty until first use, and empty again after a null replacement; callers that need a collection
// go through printerCollection, which fills it.
std::unique_ptr<PrinterCollection>& installedCollection()
{
    static std::unique_ptr<PrinterCollection> collection;
    return collection;
}

bool hasChoice(const std::vector<PrinterChoice>& choices, int32_t number)
{
    return std::any_of(choices.begin(), choices.end(), [number](const PrinterChoice& c) { return c.number == number; });
}

constexpr int32_t kDraftQuality = -1;
constexpr int32_t kHighQuality = -4;
constexpr int32_t kMostPrinterCopies = 9999;

} // namespace

PrinterCollection& printerCollection()
{
    auto& collection = installedCollection();
    if (!collection) collection = makeSystemPrinterCollection();
    return *collection;
}

std::unique_ptr<PrinterCollection> SetPrinterCollection(std::unique_ptr<PrinterCollection> collection)
{
    // The current printer caches a name, settings and capabilities from the old collection, so it
    // is cleared before the swap. The old collection's ownership passes to the caller, who can
    // hand it back later.
    currentPrinter().Reset();
    return std::exchange(installedCollection(), std::move(collection));
}

int32_t resolutionForQuality(int32_t printQuality, const std::vector<int32_t>& resolutions)
{
    if (printQuality > 0) return printQuality;
    if (resolutions.empty() || printQuality < kHighQuality || printQuality > kDraftQuality) return 0;
    // The four classes spread over the resolutions from the lowest to the highest.
    const auto last = static_cast<int32_t>(resolutions.size()) - 1;
    const int32_t step = kDraftQuality - printQuality; // 0..3
    // Adding half the divisor before dividing rounds to the nearest index. With 150, 300, 600 and
    // 1200, last is 3: quality -2 is step 1, (6 + 3) / 6 = 1, so 300, and -4 is step 3, (18 + 3) /
    // 6 = 3, so 1200. With one resolution, every class gives index 0.
    const int32_t index = (step * last * 2 + 3) / 6;   // step * last / 3, rounded
    return resolutions[static_cast<size_t>(index)];
}

bool acceptsPaperSize(const PrinterCapabilities& capabilities, int32_t paperSize)
{
    return hasChoice(capabilities.papers, paperSize);
}

bool acceptsPaperBin(const PrinterCapabilities& capabilities, int32_t paperBin)
{
    return hasChoice(capabilities.bins, paperBin);
}

bool acceptsPrintQuality(const PrinterCapabilities& capabilities, int32_t printQuality)
{
    if (printQuality >= kHighQuality && printQuality <= kDraftQuality) return true;
    const auto& dpi = capabilities.resolutions;
    // A printer that reports no resolutions takes any positive value; otherwise the value must
    // match a listed one exactly.
    return printQuality > 0 && (dpi.empty() || std::find(dpi.begin(), dpi.end(), printQuality) != dpi.end());
}

bool acceptsColorMode(const PrinterCapabilities& capabilities, int32_t colorMode)
{
    return colorMode == 1 || (colorMode == 2 && capabilities.colour);
}

const InstalledPrinter* findPrinterByName(const std::vector<InstalledPrinter>& printers, std::string_view deviceName)
{
    const std::string wanted = rw::codepage::toUpper(rw::le::trim(deviceName));
    for (const InstalledPrinter& printer : printers)
        if (rw::codepage::toUpper(rw::le::trim(printer.deviceName)) == wanted) return &printer;
    return nullptr;
}

// ---------------------------------------------------------------------------
void CurrentPrinter::moveTo(const std::string& name)
{
    // The capabilities are dropped with the old name and asked again on demand. An empty name
    // counts as loaded too, so having no printer is a settled state.
    name_ = name;
    properties_ = name_.empty() ? PrinterProperties{} : printerCollection().defaults(name_);
    capabilities_.reset();
    loaded_ = true;
}

void CurrentPrinter::follow()
{
    if (!tracking_) return;
    const std::string defaultName = printerCollection().defaultPrinterName();
    // The name alone cannot tell whether the settings are current, hence loaded_. When the default
    // changes, settings made on the previous default are replaced by the new printer's own.
    if (!loaded_ || defaultName != name_) moveTo(defaultName);
}

std::string CurrentPrinter::DeviceName()
{
    follow();
    return name_;
}

void CurrentPrinter::SetTrackDefault(bool follow)
{
    this->follow(); // while following, settle on the default first
    // Forces a reload even if the default is the printer already current, so its settings return
    // to their defaults. If it was already following, this is skipped and changed settings
    // survive.
    if (follow && !tracking_) loaded_ = false;
    tracking_ = follow;
    this->follow();
}

void CurrentPrinter::MakeCurrent(const InstalledPrinter& printer)
{
    tracking_ = false;
    moveTo(printer.deviceName);
}

const PrinterProperties& CurrentPrinter::Properties()
{
    follow();
    return properties_;
}

PrinterCapabilities CurrentPrinter::Capabilities()
{
    follow();
    if (name_.empty()) return {};
    if (!capabilities_) capabilities_ = printerCollection().capabilities(name_);
    return *capabilities_;
}

bool CurrentPrinter::set(int32_t PrinterProperties::*field, int32_t value, bool accepted)
{
    // The empty-name test is needed although the value passed: with no printer, the capabilities
    // still say colour, and orientation and copies are checked without them.
    if (!accepted || DeviceName().empty()) return false;
    properties_.*field = value;
    return true;
}

bool CurrentPrinter::SetPaperSize(int32_t paperSize)
{
    return set(&PrinterProperties::paperSize, paperSize, acceptsPaperSize(Capabilities(), paperSize));
}

bool CurrentPrinter::SetPaperBin(int32_t paperBin)
{
    return set(&PrinterProperties::paperBin, paperBin, acceptsPaperBin(Capabilities(), paperBin));
}

bool CurrentPrinter::SetPrintQuality(int32_t printQuality)
{
    return set(&PrinterProperties::printQuality, printQuality, acceptsPrintQuality(Capabilities(), printQuality));
}

bool CurrentPrinter::SetOrientation(int32_t orientation)
{
    return set(&PrinterProperties::orientation, orientation, orientation == 1 || orientation == 2);
}

bool CurrentPrinter::SetColorMode(int32_t colorMode)
{
    return set(&PrinterProperties::colorMode, colorMode, acceptsColorMode(Capabilities(), colorMode));
}

bool CurrentPrinter::SetCopies(int32_t copies)
{
    return set(&PrinterProperties::copies, copies, copies >= 1 && copies <= kMostPrinterCopies);
}

std::unique_ptr<QPrinter> CurrentPrinter::StartJob(std::string_view title)
{
    const std::string name = DeviceName();
    return name.empty() ? nullptr : printerCollection().startJob(name, properties_, title);
}

std::optional<PrinterPageMetrics> CurrentPrinter::PageMetrics()
{
    const std::string name = DeviceName();
    if (name.empty()) return std::nullopt;
    return printerCollection().pageMetrics(name, properties_);
}

void CurrentPrinter::Reset()
{
    tracking_ = true;
    loaded_ = false;
    name_.clear();
    properties_ = {};
    capabilities_.reset();
}

CurrentPrinter& currentPrinter()
{
    static CurrentPrinter printer;
    return printer;
}

} // namespace relaywright
