#pragma once
// The printer choice of each printing purpose and its section of the main
// settings file: PrinterSettingsRecord, PrinterPurpose, ReadPrinterSettings
// and WritePrinterSettings (eleven keys in a fixed order; the writer spells
// "Paper width" with a small w, which the case-blind reader finds as "Paper
// Width").

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace relaywright {

// One purpose's printer: device, paper, bin, quality, orientation, colour and
// copies. A record never filled has empty texts and zero numbers. Bin name,
// paper name, paper width and paper height are only carried: read and written
// back, never changed.
struct PrinterSettingsRecord {
    std::string deviceName;
    std::string port;       // filled by the set-up dialog only; never stored
    int32_t binIndex = 0;   // bin number (source of paper)
    std::string binName;
    int32_t printQuality = 0; // -1..-4 draft, low, medium, high; above 0 dots per inch
    int32_t orientation = 0;  // 1 portrait, 2 landscape
    int32_t colorMode = 0;    // 1 monochrome, 2 colour
    int32_t copies = 0;
    int32_t paperIndex = 0; // paper-size number (9 A4, 1 Letter, 256 user-defined ...)
    std::string paperName;
    float paperWidth = 0.0f;
    float paperHeight = 0.0f;

    bool operator==(const PrinterSettingsRecord&) const = default;
};

// The five printing purposes; the four document purposes follow the document
// index 0..3.
enum class PrinterPurpose : int32_t { Diagram = 0, Document, Labels, Workbook, Notes };
inline constexpr std::array<std::string_view, 5> kPrinterSections{
    "Diagram Printer", "Document Printer", "Labels Printer", "Workbook Printer", "Notes Printer"};
std::string_view printerSection(PrinterPurpose purpose);
// The purpose of File command 10..14; Diagram for any other code.
PrinterPurpose printerPurposeOfFileCommand(int32_t command);

// Reads [section] of the main settings file into `record`: "Name" first; when
// it is empty only the device name is set (to "") and the rest of the record
// stays as passed in. Otherwise the other ten keys follow with their defaults,
// numbers held to their ranges.
void ReadPrinterSettings(std::string_view section, PrinterSettingsRecord& record);
// Writes the eleven keys in order ("ColorMode", "Copies", "Orientation",
// "Name", "Bin Index", "Bin Name", "Print Quality", "Paper Index", "Paper Name",
// "Paper width", "Paper Height"); texts trimmed, the port not written.
void WritePrinterSettings(std::string_view section, const PrinterSettingsRecord& record);

// The document purposes by document index 0..3 (an index outside reads an
// empty record and writes nothing).
PrinterSettingsRecord ReadDocumentPrinterSettings(int32_t documentIndex);
void WriteDocumentPrinterSettings(int32_t documentIndex, const PrinterSettingsRecord& record);

} // namespace relaywright
