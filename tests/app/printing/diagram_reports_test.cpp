/*
 * Checks the printed diagram reports at two levels. The text builders are called directly on
 * hand-filled cells, while whole reports go through the PDF file printer, and the resulting job
 * files are read back with the poppler tools. For the whole reports a fixture builds a small
 * diagram in the engine's global tables: symbols first, then cells that refer to them by number,
 * then the contacts assigned to a device. Since those tables are shared by the process, the
 * fixture saves what it replaces and puts it back. A second fixture uses fake printers to see the
 * messages and menu states when a job can't be made.
 */
#include "app/commands/commands.h"
#include "app/commands/commands_services.h"
#include "app/commands/menus.h"
#include "app/printing/diagram_report_texts.h"
#include "app/printing/diagram_reports.h"
#include "app/project/diagram_loading.h"
#include "app/settings/settings.h"
#include "app/tables/global_data_file.h"
#include "app/tables/global_values.h"
#include "engine/rw16.h"
#include "tests/app/commands/command_test_support.h"
#include "tests/app/editing/library_test_support.h"
#include "tests/app/printing/printing_test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QMainWindow>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace relaywright;
using relaywright::testing::FakePrintersTest;
using relaywright::testing::runPdfTool;

namespace {

// --- the texts -------------------------------------------------------------------

TEST(DiagramReportTexts, EveryFamilyPairIsReadIncludingTheLastOfAText)
{
    // Checking back() as well as the size catches a parser that drops the pair at the end of a
    // text. An empty text must give no pair at all, not a pair of zeros.
    EXPECT_EQ(reportPairCount(), 22);
    const std::vector<ClassPair> relays = classPairsOf(reportFamilies()[0].pairs);
    ASSERT_EQ(relays.size(), 6u);
    EXPECT_EQ(relays.front(), (ClassPair{7, 7}));
    EXPECT_EQ(relays.back(), (ClassPair{8, 15}));
    EXPECT_EQ(classPairsOf(reportFamilies()[4].pairs).back(), (ClassPair{20, 56}));
    EXPECT_TRUE(classPairsOf("").empty());
}

TEST(DiagramReportTexts, HeadingsLinesAndRows)
{
    // The class type name takes the plural and the class name follows with its trailing blank cut
    // off. When both names are the same, as for Horn/Buzzer, the plural stands alone; a counter
    // shows just its class name, in the singular.
    EXPECT_EQ(familyHeading(ReportFamily::Relays, "Relay Coil", "Standard Relay "), "Relay Coils, Standard Relay");
    EXPECT_EQ(familyHeading(ReportFamily::Loads, "Horn/Buzzer", "Horn/Buzzer"), "Horn/Buzzers");
    EXPECT_EQ(familyHeading(ReportFamily::Loads, "Motor", "Single Phase Motor"), "Motors, Single Phase Motor");
    EXPECT_EQ(familyHeading(ReportFamily::Counters, "Counter", "Up/Down Counter"), "Up/Down Counter");

    // One cell carries the fields of several families at once, so each line below shows which of
    // them its family picks. Plane 0 prints as Vertical, and the code 3 that reads "Coil Open" for
    // a relay goes with "Locked:Yes" for a pushbutton. The strings are compared exactly, down to
    // the single blank before some "Contacts".
    ReportCell cell;
    cell.rung = 12;
    cell.plane = 0;
    cell.column = 3;
    cell.description = "M1";
    cell.stuckCode = 3;
    cell.delayOn = 2.5f;
    cell.delayOff = 0;
    cell.contacts = 4;
    cell.maintained = true;
    EXPECT_EQ(deviceLine(ReportFamily::Relays, cell),
              "  - Description:M1,  Rung:12,  Col:3,  Vertical,  Coil:Coil Open,  Delay On: 2.5 Sec,  Delay Off:0 "
              "Sec,  Contacts:4");
    EXPECT_EQ(deviceLine(ReportFamily::Loads, cell),
              "  - Description:M1,  Rung:12,  Col:3,  Vertical,  Status:Coil Open,  Total Switches Associated:4");
    EXPECT_EQ(deviceLine(ReportFamily::PushButtons, cell),
              "  - Description:M1,  Rung:12,  Col:3,  Vertical,  Maintained:Yes,  Locked:Yes, Contacts:4");
    EXPECT_EQ(deviceLine(ReportFamily::MultiPositionSwitches, cell),
              "  - Description:M1,  Rung:12,  Col:3,  Vertical, Contacts:4");
    // Code 4 turns the coil text to "Coil Shorted". The counter line leaves out the delays
    // although the cell still holds 2.5.
    cell.stuckCode = 4;
    EXPECT_EQ(deviceLine(ReportFamily::Counters, cell),
              "  - Description:M1,  Rung:12,  Col:3,  Vertical,  Coil:Coil Shorted,  Contacts:4");

    // The row depends on the family and the parent's class as well as on the contact. The same
    // class 23 child reads NC under a relay but NO under load class 35, and its delay shows as
    // "Delayed" under class 7, as nothing under class 10 and as seconds under 35.
    ReportCell child;
    child.rung = 7;
    child.plane = 1;
    child.column = 10;
    child.description = "Aux";
    child.symbolClass = 23;
    child.delayed = true;
    child.delayOn = 1.25f;
    // Bit 0 stands for position 1, so 0b101 marks positions 1 and 3. The row for class 44
    // therefore ends in "x", "", "x", after the seven columns that come before the positions.
    child.positionMask = 0b101;
    using Row = std::vector<std::string>;
    EXPECT_EQ(contactTableRow(ReportFamily::Relays, 7, child),
              (Row{"Aux", " 7", " 10", "Horizontal", "NC", "No", "Delayed", ""}));
    EXPECT_EQ(contactTableRow(ReportFamily::Relays, 10, child),
              (Row{"Aux", " 7", " 10", "Horizontal", "NC", "No", "", ""}));
    EXPECT_EQ(contactTableRow(ReportFamily::Loads, 35, child),
              (Row{"Aux", " 7", " 10", "Horizontal", "NO", "No", " 1.25 Sec", "0 Sec"}));
    EXPECT_EQ(contactTableRow(ReportFamily::MultiPositionSwitches, 44, child),
              (Row{"Aux", " 7", " 10", "Horizontal", "NC", "No", "", "x", "", "x"}));

    // Column 6 keeps its place when it has no heading, so the position columns begin at index 7
    // whatever the class. Class 40 has five of them, twelve columns in all.
    EXPECT_EQ(contactTableColumns(ReportFamily::Relays, 7)[6].heading, "Reaction");
    EXPECT_EQ(contactTableColumns(ReportFamily::Relays, 13)[6].heading, "");
    EXPECT_EQ(contactTableColumns(ReportFamily::Loads, 4)[0].heading, "Switch Description");
    EXPECT_EQ(contactTableColumns(ReportFamily::MultiPositionSwitches, 40).size(), 7u + 5u);
    // The edges are running sums from the left edge 125: 125 + 500 = 625, then 625 + 90 = 715, and
    // so on. Nine edges bound eight columns, one more than there are headings.
    EXPECT_EQ(columnEdges(125, 10, contactTableColumns(ReportFamily::Counters, 55)),
              (std::vector<int32_t>{125, 625, 715, 825, 965, 1075, 1185, 1315, 1495}));
}

// --- the reports on the PDF file printer ---------------------------------------------

constexpr int32_t kRungs = 120;
// The technical report prints both sizes as "120 Rungs X 8 Columns". The column count also gives
// the place of the right rail in the general report test, and the 120 rungs supply enough devices
// to force page breaks.
constexpr int32_t kColumns = 8;

// A diagram of the test's own on the engine, the program's tables and the PDF
// file printer in a folder of the test as the current printer; all put back.
class DiagramReports : public ::testing::Test {
protected:
    // Each global is read into its saved member before it is overwritten, because TearDown has
    // nothing else to restore from. Keep that order when adding another one.
    void SetUp() override
    {
        library_test::loadShippedClassData();
        savedGlobals_ = globalValues().data;
        const std::string programFolder = QCoreApplication::applicationDirPath().toStdString();
        // The reports take class type names such as "Contact" from these tables, so the data file
        // must lie beside the test program. Without it the fatal assertion keeps the test body
        // from running.
        ASSERT_EQ(readGlobalDataFile(programFolder + "/" + rw::globaldata::kGlobalDataFileName, globalValues().data),
                  GlobalDataFileStatus::Read);
        savedFileName_ = programSettings().fileLocations[kLadderDiagramFiles].name;
        savedVersion_ = LoadedFileVersion();
        // The file name and version have no file behind them; they are set so that the reports
        // have known values to print, "Pump Station.lad" and "Version 1.14".
        programSettings().fileLocations[kLadderDiagramFiles].name = "Pump Station.lad";
        LoadedFileVersion() = 1.14f;
        GETDLLDIAGRAMSIZESTRUCTURE(savedSize_);
        savedModified_ = ACCESSDIAGRAMMODIFIEDFLAG(2);
        // Clears what an earlier test may have left in the process-wide tables before the new grid
        // is sized, so that symbol numbers start again from 1.
        emptyDiagram();
        SIZELADINDEXARRAY(kRungs, kColumns);
        SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{kRungs, kColumns});
        SIZERUNGUSAGEARRAY();
        // Entries 1..7: the power point and transformer pictures, of class
        // type 0 and class 0 as in a diagram the program makes.
        for (int32_t n = 1; n <= 7; ++n) addSymbol("System", "XFMR", 0, 0);

        // The value is copied into a string because a later setenv may invalidate the pointer from
        // getenv. An empty optional records that the variable wasn't set, which lets TearDown
        // unset it instead of leaving an empty value behind.
        const char* variable = std::getenv(kPdfPrinterFolderVariable);
        savedVariable_ = variable ? std::optional<std::string>(variable) : std::nullopt;
        setenv(kPdfPrinterFolderVariable, jobs_.path().toLocal8Bit().constData(), 1);
        // The call hands back the collection in use until now, and the fixture owns it until
        // TearDown returns it.
        previousCollection_ = SetPrinterCollection(makeSystemPrinterCollection());
        // Making the PDF file printer current sends the reports to files in jobs_, whatever
        // printers the machine has.
        currentPrinter().MakeCurrent({std::string(kPdfFilePrinterName), "", ""});
    }
    void TearDown() override
    {
        // Gives ownership back to the program, which replaces the collection made in SetUp.
        SetPrinterCollection(std::move(previousCollection_));
        if (savedVariable_) setenv(kPdfPrinterFolderVariable, savedVariable_->c_str(), 1);
        else unsetenv(kPdfPrinterFolderVariable);
        emptyDiagram();
        SIZELADINDEXARRAY(0, 0);
        SIZERUNGUSAGEARRAY();
        globalValues().data = savedGlobals_;
        programSettings().fileLocations[kLadderDiagramFiles].name = savedFileName_;
        LoadedFileVersion() = savedVersion_;
        SETDLLDIAGRAMSIZESTRUCTURE(savedSize_);
        // The modified flag is restored last, after the calls above that empty and resize the
        // diagram, so nothing here can change it afterwards.
        ACCESSDIAGRAMMODIFIEDFLAG(savedModified_);
    }

    // Shared by SetUp and TearDown. It leaves the cell grid and the rung usage array alone, so
    // both callers size those themselves right after it.
    static void emptyDiagram()
    {
        library_test::emptySymbolTables();
        SIZELADASSIGNMENTARRAY(0, 0);
        SIZELADASSIGNMENTPTRSARRAY(0, 0);
        RESIZEPOWERPOINTARRAY(0);
        RESIZEXFMRARRAY(0);
        SIZEDESCRIPTIONTEXTARRAY(0);
        SIZEFONTTABLEARRAY(0);
        SIZEMULTICELLSYMBOLARRAY(0, 0);
        SIZEDRAWINGOBJECTARRAY(0, 0);
    }

    // Appends one symbol and returns its number, which is the code that place() puts into a cell.
    // Entries 1 to 7 are taken by SetUp, so the first symbol a test adds gets number 8.
    int32_t addSymbol(const std::string& library, const std::string& name, int32_t classType, int32_t symbolClass,
                      int32_t setting2 = 0)
    {
        const int32_t n = GETUBLADSYMBOL() + 1;
        SIZELADSYMBOLARRAY(n, 1);
        rw::LADSYMBOL symbol{};
        // The names are fixed-width fields filled up with blanks, without a terminating zero. The
        // min() below cuts a longer name to the field instead of writing past it.
        std::memset(symbol.LibraryName, ' ', sizeof symbol.LibraryName);
        std::memset(symbol.SymbolName, ' ', sizeof symbol.SymbolName);
        std::memcpy(symbol.LibraryName, library.data(), std::min(library.size(), sizeof symbol.LibraryName));
        std::memcpy(symbol.SymbolName, name.data(), std::min(name.size(), sizeof symbol.SymbolName));
        symbol.ClassType = classType;
        symbol.Class = symbolClass;
        symbol.Setting2 = setting2;
        SETLADSYMBOLSTRUCTURE(n, symbol);
        return n;
    }

    // Puts a symbol on plane 1, which the reports print as Horizontal. Each call appends a
    // description entry of its own, so two cells with the same words still don't share one. Add
    // the symbol first, since the cell stores its number.
    void place(int32_t rung, int32_t column, int32_t symbol, const std::string& description, int32_t defect = 0)
    {
        const int32_t text = GETUBDESCRIPTIONTEXT() + 1;
        RESIZEDESCRIPTIONTEXTARRAY(text);
        SETDESCRIPTIONTEXT(text, description.c_str());
        rw::LADINDEX cell{};
        cell.SymbolCode = symbol;
        cell.DescriptionText = text;
        cell.Defective = defect;
        cell.Enabled = 1;
        SETLADINDEX(rung, 1, column, cell);
        // Follows the write of the cell. The rail cells that the general report test writes
        // directly are followed by the same call.
        SETRUNGUSAGEARRAY(0, 0);
    }

    // Describes a contact by its position, for the list of the device that works it. Plane 1
    // matches what place() uses, so rung and column must be those of a placed contact. The mask
    // travels in Reserved7: 0b10000 puts an x at position 5.
    static rw::LADASSIGNMENT child(int32_t rung, int32_t column, int32_t symbolClass, int32_t mask = 0)
    {
        rw::LADASSIGNMENT a{};
        a.ChildRung = rung;
        a.ChildPlane = 1;
        a.ChildColumn = column;
        a.ChildClass = symbolClass;
        a.Reserved7 = mask;
        return a;
    }

    // Jobs are numbered from 1 within the folder. The folder belongs to one test, so its first
    // report is job-1.pdf.
    QString job(int n) const { return QDir(jobs_.path()).filePath(QStringLiteral("job-%1.pdf").arg(n)); }
    int jobCount() const { return static_cast<int>(QDir(jobs_.path()).entryList({"*.pdf"}, QDir::Files).size()); }

    // The job's text laid out as printed, and its page count and orientation.
    struct PrintedJob {
        QString text;
        int pages = 0;
        bool landscape = false;
    };
    // Returns nothing when either tool yields no output, and the tests then skip their checks of
    // the page contents. The -layout option keeps table cells on one line in their printed order,
    // which the row patterns rely on.
    std::optional<PrintedJob> printed(int n) const
    {
        const std::optional<QString> text = runPdfTool("pdftotext", {"-layout", job(n), "-"});
        const std::optional<QString> info = runPdfTool("pdfinfo", {job(n)});
        if (!text || !info) return std::nullopt;
        PrintedJob result{*text};
        // A pattern that doesn't match captures an empty string, which converts to 0. The result
        // is then 0 pages and portrait, so the page count checks fail instead of passing by
        // chance.
        const QRegularExpressionMatch pages = QRegularExpression("Pages:\\s+(\\d+)").match(*info);
        const QRegularExpressionMatch size = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+)").match(*info);
        result.pages = pages.captured(1).toInt();
        // A page is landscape when it is wider than high: 792 x 612 points counts, 612 x 792
        // doesn't.
        result.landscape = size.captured(1).toDouble() > size.captured(2).toDouble();
        return result;
    }
    // The first page as a picture beside the test's other output.
    void keepFirstPage(int n, const QString& name) const
    {
        // TempDir() ends with a path separator, so the name can be appended directly.
        const QString stem = QString::fromStdString(::testing::TempDir()) + name;
        // With -singlefile the picture takes the stem without a page number. The result is
        // ignored, as the picture is for looking at and a missing tool must not fail the test.
        runPdfTool("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", job(n), stem});
    }

    // Records the message boxes shown during a test. A report that printed properly must leave the
    // list empty.
    relaywright::testing::MessageRecorder messages;

private:
    // Deletes the folder and its jobs when the fixture is destroyed, which is after TearDown has
    // pointed the environment variable elsewhere.
    QTemporaryDir jobs_;
    rw::globaldata::GlobalDataFileContent savedGlobals_;
    std::string savedFileName_;
    float savedVersion_ = 0;
    rw::DIAGRAMSIZE savedSize_{};
    int32_t savedModified_ = 0;
    std::optional<std::string> savedVariable_;
    std::unique_ptr<PrinterCollection> previousCollection_;
};

// How often `part` is in the text, runs of blanks counting as one (the PDF
// keeps glyph positions, not the blanks between words).
int countOf(const QString& text, const QString& part)
{
    // Both strings are reduced the same way, so "M1,  Rung" matches "M1, Rung". Line breaks are
    // kept, and a part ending in "\n" can therefore tell the heading "PLC I/O Modules" from the
    // count line "PLC I/O Modules Used: 1".
    static const QRegularExpression blanks(" {2,}");
    return static_cast<int>(QString(text).replace(blanks, " ").count(QString(part).replace(blanks, " ")));
}

TEST_F(DiagramReports, TechnicalReportListsTheSymbolTableOnLandscapePagesLosingNoLine)
{
    // The order of these two calls decides the numbers in the report: Arial is Font #1 and Courier
    // New Font #2.
    ADDFONTNAMETOFONTTABLE("Arial");
    ADDFONTNAMETOFONTTABLE("Courier New");
    for (int32_t n = 1; n <= 150; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "SYM%03d", n);
        addSymbol("Standard Library", name, 10, 24);
    }
    // 157 here: the seven entries from SetUp and the 150 added above.
    const int32_t symbols = GETUBLADSYMBOL();
    PrintDiagramInformation(kTechnicalReport);
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_EQ(jobCount(), 1);
    keepFirstPage(1, "diagram_report_technical");
    const std::optional<PrintedJob> report = printed(1);
    // The checks before this line still count on a machine without the tools, where the rest is
    // skipped.
    if (!report) GTEST_SKIP() << "poppler-utils are not installed";

    EXPECT_TRUE(report->landscape);
    // 157 table rows need at least three landscape pages, so the list crosses at least two page
    // breaks.
    EXPECT_GE(report->pages, 3);
    const QString& text = report->text;
    for (const char* line :
         {"File Name: Pump Station.lad", "File Format Type: Windows, Version 1.14", "Diagram Size: 120 Rungs X 8 Columns",
          "Occupied Area: 0 Rungs X 0 Columns", "Number Of Drawing Objects In Diagram: 0",
          "Total Fonts Used In Diagram: 2", "Font #1: Arial", "Font #2: Courier New"})
        EXPECT_EQ(countOf(text, line), 1) << line;
    EXPECT_EQ(countOf(text, QStringLiteral("Total Symbols Used In Diagram: %1").arg(symbols)), 1);
    EXPECT_EQ(countOf(text, "Library Name"), 1); // no heading on later pages
    for (int32_t n = 1; n <= 150; ++n) {
        const QString name = QStringLiteral("SYM%1").arg(n, 3, 10, QChar('0'));
        // SYM001 is entry 8, hence n + 7. Finding each row exactly once shows that a page break
        // neither swallows a row nor prints it twice.
        const QRegularExpression row(QStringLiteral("Standard Library\\s+%1\\s+%2\\s+Contact\\s+NO Contact")
                                         .arg(n + 7)
                                         .arg(name));
        EXPECT_EQ(static_cast<int>(text.count(row)), 1) << name.toStdString();
    }
    EXPECT_EQ(globalValues().classTypeName(10), "Contact");
}

TEST_F(DiagramReports, GeneralReportDescribesPowerSymbolsDevicesAndModules)
{
    RESIZEPOWERPOINTARRAY(10);
    RESIZEXFMRARRAY(1);
    const int32_t relay = addSymbol("Std", "CR", 7, 7);
    const int32_t no = addSymbol("Std", "NO", 10, 24);
    const int32_t nc = addSymbol("Std", "NC", 10, 23);
    const int32_t selector = addSymbol("Std", "SS3", 19, 44);
    const int32_t speed = addSymbol("Std", "SS5", 19, 40);
    // The last argument sets Setting2 to 1 for the button, which the report shows as
    // "Maintained:Yes".
    const int32_t button = addSymbol("Std", "PB", 14, 32, 1);
    const int32_t horn = addSymbol("Std", "HORN", 3, 4);
    place(1, 1, relay, "Pump Relay");
    place(2, 2, no, "Pump Seal");
    // The nonzero defect makes the contact's row read "Yes" where the others read "No".
    place(3, 2, nc, "Pump Stop", 3);
    // The first three arguments give the relay's rung, plane and column, and a result above 0
    // means success. APPENDASSIGNMENT below is given no device and returns 0 on success, so it has
    // to come straight after the list it extends. Together they give Pump Relay its "Contacts:2".
    ASSERT_GT(CREATEFIRSTASSIGNMENT(1, 1, 1, child(2, 2, 24)), 0);
    rw::LADASSIGNMENT delayed = child(3, 2, 23);
    // Mode 1 prints as "Delayed" in the Reaction column; the first contact keeps 0 and prints
    // "Instant".
    delayed.Mode = 1;
    ASSERT_EQ(APPENDASSIGNMENT(delayed), 0);
    // This relay gets no assignment on purpose: its line must say "Contacts:0" and have no table
    // below it.
    place(4, 1, relay, "Spare Relay");
    place(5, 1, selector, "Hand Off Auto");
    place(5, 3, nc, "HOA Contact");
    ASSERT_GT(CREATEFIRSTASSIGNMENT(5, 1, 1, child(5, 3, 23, 0b101)), 0);
    place(6, 1, speed, "Speed Select");
    place(6, 3, no, "Speed Contact");
    ASSERT_GT(CREATEFIRSTASSIGNMENT(6, 1, 1, child(6, 3, 24, 0b10000)), 0);
    place(7, 1, button, "Start");
    place(8, 2, horn, "Alarm Horn");
    // Two power points (class 0) on the rails: counted under no class type.
    for (const int32_t column : {1, kColumns}) {
        rw::LADINDEX rail{};
        rail.SymbolCode = 1;
        rail.Enabled = 1;
        SETLADINDEX(1, 0, column, rail);
    }
    SETRUNGUSAGEARRAY(0, 0);
    SIZEMULTICELLSYMBOLARRAY(2, 0);
    rw::MULTICELLSYMBOL module{};
    std::memset(module.Name, ' ', sizeof module.Name);
    std::memcpy(module.Name, "PLC Rack A", 10);
    module.Kind = 1;
    SETMULTICELLSYMBOLSTRUCTURE(1, module);
    // The same structure is stored again, name included. Kind 1 counts as a PLC I/O module and
    // kind 2 as a terminal strip, but just the module gets a description line, so "PLC Rack A"
    // must appear once in spite of two entries.
    module.Kind = 2;
    SETMULTICELLSYMBOLSTRUCTURE(2, module);

    PrintDiagramInformation(kGeneralReport);
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_EQ(jobCount(), 1);
    keepFirstPage(1, "diagram_report_general");
    const std::optional<PrintedJob> report = printed(1);
    if (!report) GTEST_SKIP() << "poppler-utils are not installed";

    EXPECT_FALSE(report->landscape);
    const QString& text = report->text;
    // The counts follow from the cells placed above. "Contact: 4" is Pump Seal, Pump Stop, HOA
    // Contact and Speed Contact, and "Relay Coil: 2" includes the spare relay.
    for (const char* line :
         {"File Name: Pump Station.lad", "Power Point Sets: 1.5", "Transformers: 1", "Relay Coil: 2", "Contact: 4",
          "Multi-Position Switch Control Head: 2", "PLC I/O Modules Used: 1", "Terminal Strips Used: 1",
          "Variable Speed Drive Modules Used: 0", "Relay Coils, Standard Relay", "Horn/Buzzers",
          "Pushbutton Control Heads, NO Pushbutton", "Multi-Position Switch Control Heads, Selector Switch With Contact",
          "Multi-Position Switch Control Heads, 5-Position Selector Switch",
          "- Description:Pump Relay,  Rung:1,  Col:1,  Horizontal,  Coil:Normal,  Delay On: 0 Sec,  Delay Off:0 Sec,  "
          "Contacts:2",
          "- Description:Spare Relay,  Rung:4,  Col:1,  Horizontal,  Coil:Normal,  Delay On: 0 Sec,  Delay Off:0 "
          "Sec,  Contacts:0",
          "- Description:Start,  Rung:7,  Col:1,  Horizontal,  Maintained:Yes,  Locked:No, Contacts:0",
          "- Description:Alarm Horn,  Rung:8,  Col:2,  Horizontal,  Status:Normal,  Total Switches Associated:0",
          "PLC I/O Modules\n", "- Description: PLC Rack A"})
        EXPECT_EQ(countOf(text, line), 1) << line;
    // Blank class-type names give no line; families without cells no heading.
    EXPECT_FALSE(QRegularExpression("(^|\\n)\\s*: \\d").match(text).hasMatch());
    EXPECT_EQ(countOf(text, "Motors,"), 0);
    EXPECT_EQ(countOf(text, "Counter"), 1); // "Counter: 0" of the symbol counts only
    EXPECT_EQ(countOf(text, "Terminal Strips\n"), 0);

    // Tables follow only the devices with contacts.
    EXPECT_EQ(countOf(text, "Contact Description"), 3);
    // The three tables belong to Pump Relay, Hand Off Auto and Speed Select. This makes sure that
    // none of them stands directly under the spare relay.
    EXPECT_FALSE(QRegularExpression("Spare Relay[^\\n]*\\n[^\\n]*Contact Description").match(text).hasMatch());
    EXPECT_TRUE(QRegularExpression("Pump Seal\\s+2\\s+2\\s+Horizontal\\s+NO\\s+No\\s+Instant").match(text).hasMatch());
    EXPECT_TRUE(QRegularExpression("Pump Stop\\s+3\\s+2\\s+Horizontal\\s+NC\\s+Yes\\s+Delayed").match(text).hasMatch());
    // Three position columns for class 44, five for class 40.
    EXPECT_TRUE(QRegularExpression("Pos:\\s+1\\s+2\\s+3\\s*\\n").match(text).hasMatch()) << text.toStdString();
    EXPECT_TRUE(QRegularExpression("Pos:\\s+1\\s+2\\s+3\\s+4\\s+5\\s*\\n").match(text).hasMatch());
    // The empty cell of position 2 is plain white space in the text, so the pattern sees two marks
    // and the end of the line. Which position gets a mark is checked on contactTableRow above.
    EXPECT_TRUE(QRegularExpression("HOA Contact\\s+5\\s+3\\s+Horizontal\\s+NC\\s+No\\s+x\\s+x\\s*\\n").match(text).hasMatch());
    EXPECT_TRUE(QRegularExpression("Speed Contact\\s+6\\s+3\\s+Horizontal\\s+NO\\s+No\\s+x\\s*\\n").match(text).hasMatch());
}

TEST_F(DiagramReports, GeneralReportBreaksPagesWithoutLosingALine)
{
    const int32_t relay = addSymbol("Std", "CR", 7, 7);
    // One relay on each of the 120 rungs gives more device lines than two portrait pages hold.
    for (int32_t rung = 1; rung <= kRungs; ++rung) place(rung, 1, relay, "Relay " + std::to_string(rung));
    // Calls the general report directly, without the choice by report number; a result of 1 means
    // it was printed.
    ASSERT_EQ(PrintDiagramGeneralInformation(), 1);
    const std::optional<PrintedJob> report = printed(1);
    if (!report) GTEST_SKIP() << "poppler-utils are not installed";
    EXPECT_GE(report->pages, 3);
    EXPECT_EQ(countOf(report->text, "Relay Coils, Standard Relay"), 1);
    for (int32_t rung = 1; rung <= kRungs; ++rung) {
        // arg() replaces both %1 marks with the rung. The comma after the number keeps "Relay 1,"
        // from matching "Relay 10,".
        const QString line = QStringLiteral("- Description:Relay %1,  Rung:%1,").arg(rung);
        EXPECT_EQ(countOf(report->text, line), 1) << rung;
    }
}

// --- without a printer, and what the menu shows meanwhile --------------------------

class DiagramReportsWithoutPrinter : public FakePrintersTest {
protected:
    void SetUp() override
    {
        FakePrintersTest::SetUp();
        window_.resize(600, 400);
        // The menu has to exist before a test asks IsMainMenuItemEnabled about its items. The
        // handlers record commands in log_ instead of running the program's own.
        bars_ = std::make_unique<MainCommandBars>(
            window_, std::make_unique<relaywright::testing::RecordingHandlers>(log_),
            [] { return relaywright::testing::openState(); });
        bars_->BuildMainMenu();
    }

    // Members are destroyed in reverse order, so the bars go before the window and the log they
    // were built with. Keep bars_ last.
    std::vector<relaywright::testing::RecordedCommand> log_;
    QMainWindow window_;
    std::unique_ptr<MainCommandBars> bars_;
};

TEST_F(DiagramReportsWithoutPrinter, NothingPrintsTheMessageShowsAndTheItemsStayEnabled)
{
    for (int32_t id : {218, 219}) { // the Tools menu's commands
        const CommandRow* row = findCommand(CommandBar::MainMenu, id);
        ASSERT_NE(row, nullptr);
        // Runs the command through the table row, the way a menu click does, so the wiring of both
        // ids is tested along with the report.
        MainCommands().run(*row, row->arg1, row->arg2);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, "There is no default printer set. To install and select a default printer, "
                                          "use the printer settings of your desktop.");
        EXPECT_EQ(messages.shown[0].title, "The Relaywright");
        EXPECT_EQ(messages.shown[0].flags, msgbox::kIconInformation);
        // Without this the second command would find two messages and fail the size check.
        messages.shown.clear();
    }
    EXPECT_EQ(printers->jobsStarted, 0);
    EXPECT_TRUE(IsMainMenuItemEnabled(218));
    EXPECT_TRUE(IsMainMenuItemEnabled(219));
}

TEST_F(DiagramReportsWithoutPrinter, ItemsAreDisabledWhileAReportPrintsAndAFailedJobIsReported)
{
    printers->add("Laser One");
    printers->defaultName = "Laser One";
    std::vector<bool> enabledMeanwhile;
    // The callback runs in the middle of the report, the one moment at which the disabled items
    // can be seen. It adds two values for each job, so the comparison below also shows that a
    // single job was tried.
    printers->onStartJob = [&] {
        enabledMeanwhile.push_back(IsMainMenuItemEnabled(218));
        enabledMeanwhile.push_back(IsMainMenuItemEnabled(219));
    };
    PrintDiagramInformation(kGeneralReport);
    EXPECT_EQ(enabledMeanwhile, (std::vector<bool>{false, false}));
    // 1 is portrait for the general report and 2, further down, landscape for the technical one.
    EXPECT_EQ(currentPrinter().Properties().orientation, 1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "The following error occurred while printing: The print job could not be started.");
    EXPECT_EQ(messages.shown[0].flags, msgbox::kIconWarning);
    // The items must be enabled again after a failed job too, or one printer error would lock the
    // commands.
    EXPECT_TRUE(IsMainMenuItemEnabled(218));
    EXPECT_TRUE(IsMainMenuItemEnabled(219));

    PrintDiagramInformation(kTechnicalReport);
    EXPECT_EQ(currentPrinter().Properties().orientation, 2);
    // The unknown number must start nothing, so the count stays at 2, one job for each real
    // report.
    PrintDiagramInformation(2); // no such report
    EXPECT_EQ(printers->jobsStarted, 2);
}

} // namespace
