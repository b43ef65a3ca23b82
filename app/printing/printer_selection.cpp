/*
 * Carries printer choices between a purpose's settings, the set-up dialog and the program's
 * current printer. PrinterSetupForPurpose reads a record, lets ShowPrinterSetupDialog edit it and
 * writes it back; SelectPrinterFromSettings applies a record to the current printer, and
 * GetCurrentPrinterSettings fills one from it. The functions share the object behind
 * currentPrinter(), which is set to follow the system default when a fallback is needed and stops
 * following it when a record's printer is selected. For page settings, SavePrinterPageSettings has
 * to fill the snapshot before ApplyDevModeToPrinter uses it.
 */
#include "app/printing/printer_selection.h"

#include "app/dialogs/message_box.h"
#include "app/dialogs/program_window.h"
#include "app/printing/print_setup_dialog.h"
#include "app/printing/printers.h"
#include "shared/le_codec.h"

#include <algorithm>

namespace relaywright {

namespace {

// The current printer follows the default; when there is none, the first
// installed printer becomes current. Answers the current device name.
std::string defaultOrFirstPrinter(CurrentPrinter& printer, const std::vector<InstalledPrinter>& installed)
{
    // Following the default comes first, so that the name read next is the default printer's. It
    // is read again after MakeCurrent, and stays empty only if no printer could be made current.
    printer.SetTrackDefault(true);
    std::string name = printer.DeviceName();
    if (name.empty() && !installed.empty()) {
        printer.MakeCurrent(installed.front());
        name = printer.DeviceName();
    }
    return name;
}

std::string choiceName(const std::vector<PrinterChoice>& choices, int32_t number)
{
    const auto found =
        std::find_if(choices.begin(), choices.end(), [number](const PrinterChoice& c) { return c.number == number; });
    return found == choices.end() ? std::string() : found->name;
}

PrinterDialogValues dialogValuesOf(const InstalledPrinter& printer, const PrinterSettingsRecord& record)
{
    const auto word = [](int32_t value) { return static_cast<int16_t>(value); };
    // Initialised by position, so the order must match the fields of PrinterDialogValues. The six
    // settings share one type, and swapping two of them would still compile.
    return {printer.deviceName,        printer.driverName,         printer.port,
            word(record.colorMode),    word(record.paperIndex),    word(record.binIndex),
            word(record.orientation),  word(record.printQuality),  word(record.copies)};
}

} // namespace

bool ShowPrinterSetupDialog(QWidget* owner, PrinterSettingsRecord& record)
{
    const std::vector<InstalledPrinter> installed = printerCollection().printers();
    if (installed.empty()) {
        ShowMessageBoxSimple("You do not have any printers installed on this computer.", msgbox::kOk,
                             msgbox::kIconInformation, 0, "No Printers Found", nullptr);
        return false;
    }
    const InstalledPrinter* chosen = findPrinterByName(installed, record.deviceName);
    if (record.orientation != 2) record.orientation = 1;
    // Declared at this level because chosen may point to it until the dialog has been given its
    // values.
    InstalledPrinter fallback;
    if (chosen == nullptr) {
        // A blank name means no printer was chosen before, so the default is used without a
        // message.
        if (!rw::le::trim(record.deviceName).empty())
            ShowMessageBoxSimple("The printer that was previously selected; '" + record.deviceName +
                                     "', could not be found. The default printer will be used in its place.",
                                 msgbox::kOk, msgbox::kIconInformation, 0, "Printer Selection", nullptr);
        // This changes the current printer at once, before the dialog opens, and a cancelled
        // dialog does not undo it.
        const std::string name = defaultOrFirstPrinter(currentPrinter(), installed);
        const InstalledPrinter* current = findPrinterByName(installed, name);
        // The installed entry supplies the driver and port. If the name is not in the list, the
        // dialog gets the name alone and, finding no match, selects its first printer.
        fallback = current != nullptr ? *current : InstalledPrinter{name, "", ""};
        chosen = &fallback;
    }
    const PrinterDialogAnswer answer = RunPrinterDialog({owner, dialogValuesOf(*chosen, record), kPrintSetupFlag});
    // On cancel the record keeps its device, port and other settings; only the orientation may
    // have been normalised above.
    if (!answer.confirmed) return false;
    const PrinterDialogValues& v = answer.values;
    record.deviceName = v.deviceName;
    record.port = v.port;
    record.colorMode = v.colorMode;
    record.paperIndex = v.paperSize;
    record.binIndex = v.paperBin;
    record.orientation = v.orientation;
    record.printQuality = v.printQuality;
    record.copies = v.copies;
    return true;
}

void PrinterSetupForPurpose(PrinterPurpose purpose)
{
    const std::string_view section = printerSection(purpose);
    PrinterSettingsRecord record;
    ReadPrinterSettings(section, record);
    // Nothing is written after a cancel or when no printer is installed, so the normalised
    // orientation is not stored then either.
    if (ShowPrinterSetupDialog(programWindow(), record)) WritePrinterSettings(section, record);
}

bool GetCurrentPrinterSettings(PrinterSettingsRecord& record)
{
    const std::vector<InstalledPrinter> installed = printerCollection().printers();
    if (installed.empty()) return false;
    CurrentPrinter& printer = currentPrinter();
    std::string name = printer.DeviceName();
    // A name of blanks only counts as no printer. The second check catches the case where the
    // fallback found none either.
    if (rw::le::trim(name).empty()) name = defaultOrFirstPrinter(printer, installed);
    if (rw::le::trim(name).empty()) return false;
    record.deviceName = name;
    // Read after the fallback, so the values belong to the printer just named. The record's port
    // is not filled in.
    const PrinterProperties& p = printer.Properties();
    record.printQuality = p.printQuality;
    record.colorMode = p.colorMode;
    record.paperIndex = p.paperSize;
    record.binIndex = p.paperBin;
    record.orientation = p.orientation;
    record.copies = p.copies;
    return true;
}

SelectPrinterResult SelectPrinterFromSettings(const PrinterSettingsRecord& record)
{
    const std::vector<InstalledPrinter> installed = printerCollection().printers();
    const InstalledPrinter* matched = findPrinterByName(installed, record.deviceName);
    // Leaves before anything is changed, so the caller still has its former current printer.
    if (matched == nullptr) return kPrinterNotInstalled;
    CurrentPrinter& printer = currentPrinter();
    printer.SetTrackDefault(false);
    // The printer is switched before its values are set, because the setters below act on the
    // current printer.
    printer.MakeCurrent(*matched);
    // A value the printer lacks is skipped; the others are still set.
    printer.SetColorMode(record.colorMode);
    printer.SetOrientation(record.orientation);
    printer.SetPaperBin(record.binIndex);
    printer.SetPaperSize(record.paperIndex);
    printer.SetPrintQuality(record.printQuality);
    // A record with 0 or -3 copies gives one copy.
    printer.SetCopies(record.copies > 0 ? record.copies : 1);
    return kPrinterSelected;
}

EnsurePrinterResult EnsureValidPrinter()
{
    const std::vector<InstalledPrinter> installed = printerCollection().printers();
    CurrentPrinter& printer = currentPrinter();
    // The name is taken before following the default is switched on, so the test is about the
    // printer in use until now.
    const std::string name = printer.DeviceName();
    if (std::any_of(installed.begin(), installed.end(), [&](const InstalledPrinter& p) { return p.deviceName == name; }))
        return kCurrentPrinterInstalled;
    printer.SetTrackDefault(true);
    // Asked again after the switch: an empty name now means there is no default printer to follow.
    if (!printer.DeviceName().empty()) return kFollowingDefaultPrinter;
    if (installed.empty()) return kNoPrinterToSelect;
    printer.MakeCurrent(installed.front());
    return kFirstPrinterMadeCurrent;
}

std::string GetPaperName(const std::string& deviceName, const std::string& /*port*/, int32_t paperNumber)
{
    // The device name alone selects the capabilities; the port plays no part.
    return choiceName(printerCollection().capabilities(deviceName).papers, paperNumber);
}

std::string GetBinName(const std::string& deviceName, const std::string& /*port*/, int32_t binNumber)
{
    return choiceName(printerCollection().capabilities(deviceName).bins, binNumber);
}

void GetDefaultPrinterInfo(std::string& deviceName, std::string& driverName, std::string& port)
{
    PrinterCollection& collection = printerCollection();
    deviceName = collection.defaultPrinterName();
    const std::vector<InstalledPrinter> installed = collection.printers();
    const auto found = std::find_if(installed.begin(), installed.end(),
                                    [&](const InstalledPrinter& p) { return p.deviceName == deviceName; });
    // When no installed printer has exactly the default's name, the driver and port become empty
    // while deviceName keeps that name.
    driverName = found == installed.end() ? std::string() : found->driverName;
    port = found == installed.end() ? std::string() : found->port;
}

void SavePrinterPageSettings(PrinterPageSettings& snapshot)
{
    CurrentPrinter& printer = currentPrinter();
    // A longer name is cut: one of 40 characters keeps its first 32.
    snapshot.deviceName = printer.DeviceName().substr(0, PrinterPageSettings::kDeviceNameLength);
    snapshot.size = PrinterPageSettings::kRecordSize;
    snapshot.fields = PrinterPageSettings::kFieldsUsed;
    const PrinterProperties& p = printer.Properties();
    snapshot.orientation = p.orientation;
    snapshot.copies = p.copies;
    snapshot.paperSize = p.paperSize;
    snapshot.color = p.colorMode;
    snapshot.printQuality = p.printQuality;
}

void ApplyDevModeToPrinter(const PrinterPageSettings& snapshot)
{
    // The values go to whichever printer is current now, without comparing the snapshot's device
    // name, so the caller must keep the same printer current in between. The paper bin is not part
    // of the snapshot and is not set here.
    CurrentPrinter& printer = currentPrinter();
    printer.SetPrintQuality(snapshot.printQuality);
    printer.SetPaperSize(snapshot.paperSize);
    printer.SetOrientation(snapshot.orientation);
    printer.SetCopies(snapshot.copies);
    printer.SetColorMode(snapshot.color);
}

} // namespace relaywright
