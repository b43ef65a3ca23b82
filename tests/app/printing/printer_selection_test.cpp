/*
 * Checks how a printer is found, offered in the set-up dialog and made current, against a fake
 * printer collection. Tests arrange a case through printers and dialogAnswer, then read the
 * outcome from return values, messages, dialogRequests and currentPrinter(). With no dialogAnswer
 * set, the dialog counts as cancelled. Further down, frmPrintSetup itself is filled by Setup,
 * clicked and read, and resolutionForQuality is checked against a table.
 */
#include "app/commands/commands.h"
#include "app/printing/printer_selection.h"
#include "app/settings/settings_ini.h"
#include "tests/app/printing/printing_test_support.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace relaywright;
using relaywright::testing::FakePrintersTest;

namespace {

// Installs two printers with the second as default, so that falling back to the default and
// falling back to the first printer give different names.
class PrinterSelection : public FakePrintersTest {
protected:
    void SetUp() override
    {
        FakePrintersTest::SetUp();
        printers->add("Laser One");
        printers->add("Ink Two");
        printers->defaultName = "Ink Two";
    }

    // Orientation, copies, paper and quality differ from what a fake printer starts with (1, 1, 9
    // and 600), so a value carried from the record can be told from a default.
    PrinterSettingsRecord record(const std::string& name)
    {
        PrinterSettingsRecord r;
        r.deviceName = name;
        r.orientation = 2;
        r.colorMode = 1;
        r.copies = 3;
        r.paperIndex = 1;
        r.binIndex = kAutomaticBin;
        r.printQuality = -2;
        return r;
    }
};

TEST_F(PrinterSelection, WithoutPrintersTheSetUpSaysSoAndChangesNothing)
{
    printers->installed.clear();
    printers->defaultName.clear();
    PrinterSettingsRecord r = record("Laser One");
    // The set-up turns orientation 0 into 1 on its way to the dialog, so a 0 left at the end shows
    // that it stopped before that step.
    r.orientation = 0;
    EXPECT_FALSE(ShowPrinterSetupDialog(nullptr, r));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "You do not have any printers installed on this computer.");
    EXPECT_EQ(messages.shown[0].title, "No Printers Found");
    EXPECT_EQ(messages.shown[0].flags, msgbox::kIconInformation);
    EXPECT_TRUE(dialogRequests.empty());
    EXPECT_EQ(r.orientation, 0);

    PrinterSettingsRecord filled;
    EXPECT_FALSE(GetCurrentPrinterSettings(filled));
    EXPECT_EQ(EnsureValidPrinter(), kNoPrinterToSelect);
}

TEST_F(PrinterSelection, TheDialogOpensOnTheRecordsPrinterAndOrientationOneStaysAfterCancel)
{
    // Blanks and case are ignored in finding the printer, but the record keeps its own spelling.
    // Orientation 0, in contrast, is replaced by 1 in the record itself before the dialog is
    // asked, so that change outlives a cancel.
    PrinterSettingsRecord r = record(" laser one ");
    r.orientation = 0;
    EXPECT_FALSE(ShowPrinterSetupDialog(nullptr, r));
    ASSERT_EQ(dialogRequests.size(), 1u);
    const PrinterDialogRequest& asked = dialogRequests[0];
    EXPECT_EQ(asked.flags, kPrintSetupFlag);
    EXPECT_EQ(asked.values.deviceName, "Laser One"); // case and blanks do not matter here
    EXPECT_EQ(asked.values.driverName, "Fake Driver");
    EXPECT_EQ(asked.values.port, "PORT_Laser One");
    EXPECT_EQ(asked.values.orientation, 1);
    EXPECT_EQ(asked.values.colorMode, 1);
    EXPECT_EQ(asked.values.copies, 3);
    EXPECT_EQ(asked.values.paperSize, 1);
    EXPECT_EQ(asked.values.printQuality, -2);
    EXPECT_EQ(r.orientation, 1);
    EXPECT_EQ(r.deviceName, " laser one ");
    EXPECT_TRUE(messages.shown.empty());
    // A matched printer is shown without becoming current.
    EXPECT_EQ(currentPrinter().DeviceName(), "Ink Two");
    EXPECT_TRUE(currentPrinter().TrackDefault());
}

TEST_F(PrinterSelection, AConfirmedDialogFillsTheRecordButKeepsTheCarriedFields)
{
    // The answer starts as a copy of the request, so fields it does not set, such as colorMode,
    // come back as they were asked.
    dialogAnswer = [](const PrinterDialogRequest& request) {
        PrinterDialogAnswer answer{true, request.values};
        answer.values.deviceName = "Ink Two";
        answer.values.port = "PORT_Ink Two";
        answer.values.paperSize = 9;
        answer.values.copies = 12;
        answer.values.printQuality = 600;
        answer.values.orientation = 1;
        return answer;
    };
    PrinterSettingsRecord r = record("Laser One");
    // The names of paper and bin and the paper width are not taken from the dialog's answer. They
    // keep what the record held, even though paperIndex goes from 1 to 9.
    r.paperName = "Letter";
    r.paperWidth = 8.5f;
    r.binName = "Auto";
    ASSERT_TRUE(ShowPrinterSetupDialog(nullptr, r));
    EXPECT_EQ(r.deviceName, "Ink Two");
    EXPECT_EQ(r.port, "PORT_Ink Two");
    EXPECT_EQ(r.paperIndex, 9);
    EXPECT_EQ(r.copies, 12);
    EXPECT_EQ(r.printQuality, 600);
    EXPECT_EQ(r.orientation, 1);
    EXPECT_EQ(r.colorMode, 1);
    EXPECT_EQ(r.paperName, "Letter");
    EXPECT_EQ(r.paperWidth, 8.5f);
    EXPECT_EQ(r.binName, "Auto");
}

TEST_F(PrinterSelection, AVanishedPrinterIsNamedAndTheDefaultOrTheFirstPrinterTakesItsPlace)
{
    PrinterSettingsRecord r = record("Old Plotter");
    EXPECT_FALSE(ShowPrinterSetupDialog(nullptr, r));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "The printer that was previously selected; 'Old Plotter', could not be found. "
                                      "The default printer will be used in its place.");
    EXPECT_EQ(messages.shown[0].title, "Printer Selection");
    EXPECT_EQ(messages.shown[0].flags, msgbox::kIconInformation);
    ASSERT_EQ(dialogRequests.size(), 1u);
    EXPECT_EQ(dialogRequests[0].values.deviceName, "Ink Two");
    EXPECT_EQ(currentPrinter().DeviceName(), "Ink Two");

    // No default: the first installed printer; a blank name gives no message.
    printers->defaultName.clear();
    r.deviceName = "  ";
    EXPECT_FALSE(ShowPrinterSetupDialog(nullptr, r));
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(dialogRequests.back().values.deviceName, "Laser One");
    // The replacement became current although the dialog was cancelled; a printer found by its
    // name is just shown in the dialog.
    EXPECT_EQ(currentPrinter().DeviceName(), "Laser One");

    // Selecting the vanished printer leaves the current printer alone.
    EXPECT_EQ(SelectPrinterFromSettings(record("Old Plotter")), kPrinterNotInstalled);
    EXPECT_EQ(currentPrinter().DeviceName(), "Laser One");
}

TEST_F(PrinterSelection, SelectingMakesTheNamedPrinterCurrentWithTheValuesItTakes)
{
    PrinterSettingsRecord r = record("LASER one ");
    r.copies = 0;
    r.paperIndex = 5; // Legal: this printer has none, so it keeps its A4
    ASSERT_EQ(SelectPrinterFromSettings(r), kPrinterSelected);
    CurrentPrinter& current = currentPrinter();
    EXPECT_EQ(current.DeviceName(), "Laser One");
    EXPECT_FALSE(current.TrackDefault());
    // Orientation, colour, quality and bin pass through from the record. Paper and copies are
    // corrected: 5 becomes 9 and 0 becomes 1.
    PrinterProperties expected;
    expected.paperSize = 9;
    expected.paperBin = kAutomaticBin;
    expected.printQuality = -2;
    expected.orientation = 2;
    expected.colorMode = 1;
    expected.copies = 1;
    EXPECT_EQ(current.Properties(), expected);

    // A new default does not move it.
    printers->defaultName = "Laser One";
    EXPECT_EQ(current.DeviceName(), "Laser One");

    PrinterSettingsRecord filled;
    ASSERT_TRUE(GetCurrentPrinterSettings(filled));
    EXPECT_EQ(filled.deviceName, "Laser One");
    EXPECT_EQ(filled.paperIndex, 9);
    EXPECT_EQ(filled.copies, 1);
    EXPECT_EQ(filled.orientation, 2);
    EXPECT_EQ(filled.printQuality, -2);
    EXPECT_EQ(filled.colorMode, 1);
    EXPECT_EQ(filled.binIndex, kAutomaticBin);
}

TEST_F(PrinterSelection, EnsureValidPrinterComparesNamesExactly)
{
    EXPECT_EQ(EnsureValidPrinter(), kCurrentPrinterInstalled); // following "Ink Two"
    ASSERT_EQ(SelectPrinterFromSettings(record("Laser One")), kPrinterSelected);
    EXPECT_EQ(EnsureValidPrinter(), kCurrentPrinterInstalled);

    // The printer is now listed in capitals: no longer the same for this check.
    printers->installed[0].deviceName = "LASER ONE";
    // The set-up and the selection ignore case, but here "Laser One" no longer equals "LASER ONE".
    // The current printer counts as gone, and the next choice is to follow the default again.
    EXPECT_EQ(EnsureValidPrinter(), kFollowingDefaultPrinter);
    EXPECT_EQ(currentPrinter().DeviceName(), "Ink Two");
    EXPECT_TRUE(currentPrinter().TrackDefault());

    printers->installed.pop_back(); // "Ink Two" is gone and was the default
    printers->defaultName.clear();
    // With neither the current printer nor a default left, the last resort is the first printer
    // installed.
    EXPECT_EQ(EnsureValidPrinter(), kFirstPrinterMadeCurrent);
    EXPECT_EQ(currentPrinter().DeviceName(), "LASER ONE");
}

TEST_F(PrinterSelection, GettingTheCurrentSettingsChoosesThePrinterWhenThereIsNone)
{
    printers->defaultName.clear();
    // The record arrives with orientation 2, copies 3, paper 1 and quality -2, so values left over
    // from it would fail the checks below, which expect the printer's defaults.
    PrinterSettingsRecord filled = record("");
    ASSERT_TRUE(GetCurrentPrinterSettings(filled));
    EXPECT_EQ(filled.deviceName, "Laser One");
    EXPECT_EQ(filled.paperIndex, 9);
    EXPECT_EQ(filled.printQuality, 600);
    EXPECT_EQ(filled.orientation, 1);
    EXPECT_EQ(filled.copies, 1);
}

TEST_F(PrinterSelection, PaperAndBinNamesComeFromThePrinter)
{
    // This replaces the paper list of Ink Two, so 9 is no longer among its papers and gives an
    // empty name, as an unknown printer does. Laser One keeps its own list.
    printers->capabilitiesByName["Ink Two"].papers = {{11, "A5 (148 x 210 mm)"}};
    EXPECT_EQ(GetPaperName("Ink Two", "", 11), "A5 (148 x 210 mm)");
    EXPECT_EQ(GetPaperName("Ink Two", "", 9), "");
    EXPECT_EQ(GetPaperName("Laser One", "", 1), "Letter");
    EXPECT_EQ(GetPaperName("Nobody", "", 1), "");
    EXPECT_EQ(GetBinName("Laser One", "", kAutomaticBin), "Automatically Select");
    EXPECT_EQ(GetBinName("Laser One", "", 4), "");

    std::string device, driver, port;
    GetDefaultPrinterInfo(device, driver, port);
    EXPECT_EQ(device, "Ink Two");
    EXPECT_EQ(driver, "Fake Driver");
    EXPECT_EQ(port, "PORT_Ink Two");
}

TEST_F(PrinterSelection, ThePageSettingsSnapshotPutsTheSettingsBack)
{
    ASSERT_EQ(SelectPrinterFromSettings(record("Laser One")), kPrinterSelected);
    PrinterPageSettings snapshot;
    SavePrinterPageSettings(snapshot);
    EXPECT_EQ(snapshot.deviceName, "Laser One");
    EXPECT_EQ(snapshot.size, 122);
    EXPECT_EQ(snapshot.fields, 7427u);
    const PrinterProperties taken = currentPrinter().Properties();

    CurrentPrinter& current = currentPrinter();
    // Each setter moves away from the record's value (orientation 2, copies 3, paper 1, colour 1,
    // quality -2), so a field that was not put back would show.
    current.SetOrientation(1);
    current.SetCopies(40);
    current.SetPaperSize(9);
    current.SetColorMode(2);
    current.SetPrintQuality(300);
    ApplyDevModeToPrinter(snapshot);
    EXPECT_EQ(current.Properties(), taken);

    // The snapshot holds at most 32 characters of the device name, so this name of 40 comes back
    // cut.
    printers->installed[0].deviceName = std::string(40, 'P');
    current.MakeCurrent(printers->installed[0]);
    SavePrinterPageSettings(snapshot);
    EXPECT_EQ(snapshot.deviceName, std::string(32, 'P'));
}

TEST_F(PrinterSelection, PrinterSetupOfAPurposeWritesOnlyWhatTheUserConfirmed)
{
    QTemporaryDir folder;
    SetSettingsFolder(folder.path().toStdString());
    // Resets the settings folder however the test ends. A unique_ptr skips its deleter for a null
    // pointer, so the address of folder is passed merely to be non-null; the deleter ignores it.
    // Declared after folder, the guard runs before the temporary folder is removed.
    const std::unique_ptr<void, void (*)(void*)> restoreFolder(&folder, [](void*) { SetSettingsFolder(""); });
    const auto printerName = [] { return iniText(GetIniValue("", "Labels Printer", "Name", "", kIniText)); };

    // The Labels section has no printer name yet, so the dialog opens on the default, and
    // cancelling must leave the name unwritten.
    MainCommands().FileCommand(12); // "Labels Printer Setup...", cancelled
    ASSERT_EQ(dialogRequests.size(), 1u);
    EXPECT_EQ(dialogRequests[0].values.deviceName, "Ink Two");
    EXPECT_EQ(dialogRequests[0].values.orientation, 1);
    EXPECT_EQ(printerName(), "");

    dialogAnswer = [](const PrinterDialogRequest& request) {
        PrinterDialogAnswer answer{true, request.values};
        answer.values.deviceName = "Laser One";
        answer.values.copies = 2;
        return answer;
    };
    PrinterSetupForPurpose(PrinterPurpose::Labels);
    EXPECT_EQ(printerName(), "Laser One");
    EXPECT_EQ(ReadDocumentPrinterSettings(1).copies, 2);
    EXPECT_EQ(currentPrinter().DeviceName(), "Ink Two"); // the setup does not select it
}

// The classes -1 to -4 are spread over the printer's list of resolutions. The table fits the index
// (c - 1) * n / 4, rounded down, for class -c among n entries: -2 of {300, 600} gives 2 / 4 = 0
// and so 300, -3 gives 4 / 4 = 1 and so 600. An empty list, 0 and -5 give 0. A positive number is
// taken as the dpi itself, so 720 stays 720 without being in the list.
TEST(PrintQuality, ClassesSpreadOverThePrintersResolutions)
{
    struct Case {
        int32_t quality;
        std::vector<int32_t> resolutions;
        int32_t dpi;
    };
    const Case cases[] = {
        {-1, {150, 300, 600, 1200}, 150}, {-2, {150, 300, 600, 1200}, 300}, {-3, {150, 300, 600, 1200}, 600},
        {-4, {150, 300, 600, 1200}, 1200}, {-1, {300, 600}, 300},           {-2, {300, 600}, 300},
        {-3, {300, 600}, 600},             {-4, {300, 600}, 600},           {-2, {600}, 600},
        {-3, {}, 0},                       {-5, {300}, 0},                  {0, {300}, 0},
        {720, {300, 600}, 720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.quality << " of " << c.resolutions.size());
        EXPECT_EQ(resolutionForQuality(c.quality, c.resolutions), c.dpi);
    }
}

class PrintSetupWindow : public FakePrintersTest {};

TEST_F(PrintSetupWindow, ShowsTheAskedPrinterAndItsChoicesAndGivesBackWhatIsChosen)
{
    printers->add("Laser One");
    printers->add("Plotter", "Plot Driver");
    // The Plotter lacks two things the dialog is asked for below, Letter paper and colour, so
    // switching to it forces the fallback to the defaults set in the next lines.
    printers->capabilitiesByName["Plotter"] = {{{8, "A3"}}, {{kAutomaticBin, "Auto"}, {4, "Manual"}}, {}, false};
    printers->defaultsByName["Plotter"].paperSize = 8;
    printers->defaultsByName["Plotter"].colorMode = 1;

    frmPrintSetup dialog;
    // Orientation and colour are both 2, which the checks below show as landscape and colour; 1 is
    // Letter, -3 is Medium and 4 is the number of copies.
    PrinterDialogValues asked{"laser one", "", "", 2, 1, kAutomaticBin, 2, -3, 4};
    dialog.Setup(asked);
    EXPECT_EQ(dialog.windowTitle(), "Print Setup");
    EXPECT_EQ(dialog.cboPrinterName->count(), 2);
    EXPECT_EQ(dialog.cboPrinterName->currentText(), "Laser One");
    EXPECT_EQ(dialog.cboPaperSize->currentText(), "Letter");
    EXPECT_EQ(dialog.cboPrintQuality->currentText(), "Medium");
    EXPECT_EQ(dialog.cboPrintQuality->count(), 6); // four classes and 300, 600 dpi
    EXPECT_TRUE(dialog.optLandscape->isChecked());
    EXPECT_TRUE(dialog.optColor->isChecked());
    EXPECT_EQ(dialog.spnCopies->value(), 4);
    dialog.adjustSize();
    dialog.grab().save(QString::fromStdString(::testing::TempDir() + "print_setup_dialog.png"));

    // Another printer: its own lists; what it lacks falls back to its defaults.
    dialog.cboPrinterName->setCurrentIndex(1);
    EXPECT_EQ(dialog.cboPaperSize->count(), 1);
    EXPECT_EQ(dialog.cboPaperSize->currentText(), "A3");
    EXPECT_EQ(dialog.cboPaperSource->count(), 2);
    // Colour was asked for, but this printer cannot give it, so the button is disabled and the
    // choice drops to monochrome. Landscape survives the change of printer.
    EXPECT_FALSE(dialog.optColor->isEnabled());
    EXPECT_TRUE(dialog.optMonochrome->isChecked());
    EXPECT_TRUE(dialog.optLandscape->isChecked());
    dialog.cboPaperSource->setCurrentIndex(1);
    dialog.spnCopies->setValue(9);

    // OK moves the state of the controls into PRV_Values. Driver and port were asked blank and are
    // filled from the printer chosen in the list.
    dialog.cmdOK->click();
    EXPECT_FALSE(dialog.PRV_Cancel);
    const PrinterDialogValues& chosen = dialog.PRV_Values;
    EXPECT_EQ(chosen.deviceName, "Plotter");
    EXPECT_EQ(chosen.driverName, "Plot Driver");
    EXPECT_EQ(chosen.port, "PORT_Plotter");
    EXPECT_EQ(chosen.paperSize, 8);
    EXPECT_EQ(chosen.paperBin, 4);
    EXPECT_EQ(chosen.colorMode, 1);
    EXPECT_EQ(chosen.orientation, 2);
    EXPECT_EQ(chosen.printQuality, -3);
    EXPECT_EQ(chosen.copies, 9);
}

TEST_F(PrintSetupWindow, CancelLeavesTheValuesAsAsked)
{
    printers->add("Laser One");
    frmPrintSetup dialog;
    const PrinterDialogValues asked{"Laser One", "", "", 0, 0, 0, 0, 0, 0};
    dialog.Setup(asked);
    // Values the printer does not take start at its defaults.
    EXPECT_EQ(dialog.cboPaperSize->currentText(), "A4");
    EXPECT_EQ(dialog.cboPrintQuality->currentText(), "600 dpi");
    EXPECT_TRUE(dialog.optPortrait->isChecked());
    EXPECT_EQ(dialog.spnCopies->value(), 1);
    dialog.cmdCancel->click();
    EXPECT_TRUE(dialog.PRV_Cancel);
}

} // namespace
