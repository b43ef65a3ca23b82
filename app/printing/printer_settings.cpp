/*
 * Loads and stores one printer choice per settings section, and maps document indexes and File
 * commands onto printing purposes. A document index is range-checked, turned into a purpose and
 * then into a section name, which the section reader or writer works on. Reading hands a fallback
 * and bounds along with each number, while writing turns each field into text first. Nothing is
 * kept here between calls.
 */
#include "app/printing/printer_settings.h"

#include "app/settings/settings_ini.h"
#include "shared/le_codec.h"

namespace relaywright {

namespace {

int32_t readNumber(std::string_view section, std::string_view key, double fallback, IniBound minimum,
                   IniBound maximum)
{
    return iniInt(GetIniValue("", section, key, fallback, kIniNumber, minimum, maximum));
}

float readReal(std::string_view section, std::string_view key, IniBound minimum, IniBound maximum)
{
    return iniSingle(GetIniValue("", section, key, 0.0, kIniNumber, minimum, maximum));
}

std::string readText(std::string_view section, std::string_view key)
{
    return iniText(GetIniValue("", section, key, std::string(), kIniText));
}

bool isDocumentIndex(int32_t documentIndex) { return documentIndex >= 0 && documentIndex <= 3; }

// Document indexes sit one below their purposes because purpose 0 is Diagram: index 2 becomes
// purpose 3, the "Workbook Printer" section. Check the index with isDocumentIndex first, as the
// array lookup behind this has no bounds check.
std::string_view documentSection(int32_t documentIndex)
{
    return printerSection(static_cast<PrinterPurpose>(documentIndex + 1));
}

} // namespace

std::string_view printerSection(PrinterPurpose purpose) { return kPrinterSections[static_cast<size_t>(purpose)]; }

PrinterPurpose printerPurposeOfFileCommand(int32_t command)
{
    // The commands run in the order of the enum, so 12 gives 2, Labels; reordering the enum would
    // redirect them.
    return command >= 10 && command <= 14 ? static_cast<PrinterPurpose>(command - 10) : PrinterPurpose::Diagram;
}

void ReadPrinterSettings(std::string_view section, PrinterSettingsRecord& record)
{
    record.deviceName = readText(section, "Name");
    if (record.deviceName.empty()) return;
    record.colorMode = readNumber(section, "ColorMode", 2, 1, 2);
    record.copies = readNumber(section, "Copies", 1, 1, 99);
    record.orientation = readNumber(section, "Orientation", 1, 1, 2);
    record.binIndex = readNumber(section, "Bin Index", 0, kNotSet, kNotSet);
    record.binName = readText(section, "Bin Name");
    record.printQuality = readNumber(section, "Print Quality", -1, -4, 300);
    record.paperIndex = readNumber(section, "Paper Index", 0, 0, 256);
    record.paperName = readText(section, "Paper Name");
    record.paperWidth = readReal(section, "Paper Width", 0, 22);
    record.paperHeight = readReal(section, "Paper Height", 0, 22);
}

void WritePrinterSettings(std::string_view section, const PrinterSettingsRecord& record)
{
    const std::string file = MainSettingsFile();
    // A named object lives to the end of the function and so spans the eleven writes; an unnamed
    // temporary would be gone before the first.
    const IniBatch oneWrite;
    const auto write = [&](std::string_view key, const std::string& value) { WriteIniValue(file, section, key, value); };
    write("ColorMode", iniIntText(record.colorMode));
    write("Copies", iniIntText(record.copies));
    write("Orientation", iniIntText(record.orientation));
    write("Name", rw::le::trim(record.deviceName));
    write("Bin Index", iniIntText(record.binIndex));
    write("Bin Name", rw::le::trim(record.binName));
    write("Print Quality", iniIntText(record.printQuality));
    write("Paper Index", iniIntText(record.paperIndex));
    write("Paper Name", rw::le::trim(record.paperName));
    write("Paper width", iniSingleText(record.paperWidth));
    write("Paper Height", iniSingleText(record.paperHeight));
}

PrinterSettingsRecord ReadDocumentPrinterSettings(int32_t documentIndex)
{
    // Starts from a fresh record because a section without a device name leaves the other fields
    // untouched, and they must then be zero or empty.
    PrinterSettingsRecord record;
    if (isDocumentIndex(documentIndex)) ReadPrinterSettings(documentSection(documentIndex), record);
    return record;
}

void WriteDocumentPrinterSettings(int32_t documentIndex, const PrinterSettingsRecord& record)
{
    if (isDocumentIndex(documentIndex)) WritePrinterSettings(documentSection(documentIndex), record);
}

} // namespace relaywright
