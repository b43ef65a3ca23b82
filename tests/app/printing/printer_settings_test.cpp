/*
 * Checks how printer settings pass between a PrinterSettingsRecord and the sections of the main
 * settings file. Reading is tested by writing raw text with writeMain and comparing the record;
 * writing is tested by looking for the exact text through mainFileText and by reading it back. The
 * name decides whether a section counts: without one, the other keys are ignored. The last test
 * maps file commands to section names.
 */
#include "app/printing/printer_settings.h"
#include "tests/app/settings/settings_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace relaywright;

namespace {

class PrinterSettings : public relaywright::testing::SettingsFolderTest {
protected:
    std::string mainFileText() const
    {
        // Binary mode keeps line endings as stored, so the comparisons with "\n" see the real
        // bytes.
        std::ifstream in(toFileSystemPath(MainSettingsFile()), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// The values differ from those that missing keys give, such as 7 copies against 1. The port stays
// unset because it is not stored, which lets a record read back equal this one.
PrinterSettingsRecord sampleRecord()
{
    PrinterSettingsRecord record;
    record.deviceName = "Office Laser";
    record.binIndex = 15;
    record.binName = "Tray 2";
    record.printQuality = -3;
    record.orientation = 2;
    record.colorMode = 1;
    record.copies = 7;
    record.paperIndex = 5;
    record.paperName = "Legal";
    record.paperWidth = 8.5f;
    record.paperHeight = 14.25f;
    return record;
}

TEST_F(PrinterSettings, NumbersAreHeldToTheirRangesAndMissingKeysTakeTheirDefaults)
{
    struct Case {
        const char* stored;
        int32_t PrinterSettingsRecord::*field;
        int32_t read;
    };
    const Case cases[] = {
        {"Copies=250", &PrinterSettingsRecord::copies, 99},
        {"Copies=0", &PrinterSettingsRecord::copies, 1},
        {"Print Quality=-9", &PrinterSettingsRecord::printQuality, -4},
        {"Print Quality=600", &PrinterSettingsRecord::printQuality, 300},
        {"Paper Index=300", &PrinterSettingsRecord::paperIndex, 256},
        {"Orientation=5", &PrinterSettingsRecord::orientation, 2},
        {"ColorMode=0", &PrinterSettingsRecord::colorMode, 1},
        {"Bin Index=-12", &PrinterSettingsRecord::binIndex, -12},
        // Missing keys.
        {"", &PrinterSettingsRecord::colorMode, 2},
        {"", &PrinterSettingsRecord::copies, 1},
        {"", &PrinterSettingsRecord::orientation, 1},
        {"", &PrinterSettingsRecord::printQuality, -1},
        {"", &PrinterSettingsRecord::paperIndex, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The name has to be there, or the read would skip the key under test.
        writeMain("[Diagram Printer]\nName=Laser\n" + std::string(c.stored) + "\n");
        // Starting from a filled record shows that a missing key sets its default and does not
        // just leave the old value.
        PrinterSettingsRecord record = sampleRecord();
        ReadPrinterSettings("Diagram Printer", record);
        EXPECT_EQ(record.deviceName, "Laser");
        EXPECT_EQ(record.*c.field, c.read);
    }
    writeMain("[Diagram Printer]\nName=Laser\nPaper Width=30\nPaper Height=-2\n");
    PrinterSettingsRecord record;
    ReadPrinterSettings("Diagram Printer", record);
    EXPECT_EQ(record.paperWidth, 22.0f);
    EXPECT_EQ(record.paperHeight, 0.0f);
}

TEST_F(PrinterSettings, ASectionWithoutANameSetsOnlyTheEmptyName)
{
    writeMain("[Labels Printer]\nColorMode=1\nCopies=5\nOrientation=2\nPaper Name=A5\n"
              "[Notes Printer]\nName=\nCopies=3\n");
    // Three ways to have no name: the key is missing, the key is empty, or the whole section is
    // missing.
    for (const char* section : {"Labels Printer", "Notes Printer", "Workbook Printer"}) {
        SCOPED_TRACE(section);
        PrinterSettingsRecord record = sampleRecord();
        ReadPrinterSettings(section, record);
        PrinterSettingsRecord expected = sampleRecord();
        expected.deviceName.clear();
        EXPECT_EQ(record, expected);
    }
}

TEST_F(PrinterSettings, WritingThenReadingGivesTheSameRecordAndTheKeysInTheirOrder)
{
    PrinterSettingsRecord written = sampleRecord();
    written.deviceName = "  Office Laser  ";
    written.port = "LPT1:";
    WritePrinterSettings("Document Printer", written);

    // One search string for the whole section pins the order of the keys as well as their values.
    // The key is written as "Paper width", while the range test reads "Paper Width", so reading
    // accepts either case.
    EXPECT_NE(mainFileText().find("[Document Printer]\n"
                                  "ColorMode=1\nCopies=7\nOrientation=2\nName=Office Laser\nBin Index=15\n"
                                  "Bin Name=Tray 2\nPrint Quality=-3\nPaper Index=5\nPaper Name=Legal\n"
                                  "Paper width=8.5\nPaper Height=14.25\n"),
              std::string::npos)
        << mainFileText();

    PrinterSettingsRecord read = ReadDocumentPrinterSettings(0);
    PrinterSettingsRecord expected = sampleRecord();
    EXPECT_EQ(read, expected); // trimmed name, no port

    WriteDocumentPrinterSettings(3, written);
    EXPECT_EQ(ReadDocumentPrinterSettings(3), expected);
    EXPECT_NE(mainFileText().find("[Notes Printer]"), std::string::npos);
    // Indexes outside 0..3 read an empty record and write nothing.
    EXPECT_EQ(ReadDocumentPrinterSettings(4), PrinterSettingsRecord{});
    // Comparing the whole text catches a write to whatever section a negative index might reach.
    const std::string before = mainFileText();
    WriteDocumentPrinterSettings(-1, written);
    EXPECT_EQ(mainFileText(), before);
}

TEST(PrinterPurposes, FileCommandsPickTheirSections)
{
    // Ordered by command, starting at 10: command 12 looks up entry 2, "Labels Printer".
    const char* sections[] = {"Diagram Printer", "Document Printer", "Labels Printer", "Workbook Printer",
                              "Notes Printer"};
    for (int32_t command = 10; command <= 14; ++command)
        EXPECT_EQ(printerSection(printerPurposeOfFileCommand(command)), sections[command - 10]);
}

} // namespace
