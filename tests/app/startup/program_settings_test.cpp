/*
 * Checks that program settings are loaded from the main and general INI files, given defaults,
 * kept within bounds and written back. The tests write INI text, load it, then compare the
 * settings object as well as state held outside it, such as the ruler units, the find texts and
 * the symbol library window record. Saving is checked both as the ordered list of key writes and
 * as text on disk. The last test follows a recent-file entry through adding, saving, reloading and
 * reaching the file again.
 */
#include "app/startup/program_settings.h"

#include <gtest/gtest.h>

#include "app/colours/colour_schemes.h"
#include "app/files/paths.h"
#include "app/project/recent_files.h"
#include "shared/vbmath.h"
#include "tests/app/settings/settings_test_support.h"
#include "tests/shared/code_page_scope.h"

#include <QByteArray>

#include <filesystem>
#include <fstream>

using namespace relaywright;
using relaywright::testing::Settings;

// The expected numbers rest on a screen of 28800 by 16200 twips, which at 15 twips to a pixel is
// 1920 by 1080 pixels. Positions follow from that size: the main window is centred at left (28800
// - 14460) / 2 = 7170 and top (16200 - 9000) / 2 = 3600.
TEST_F(Settings, DefaultsWithoutFilesUseTheScreenInTwips)
{
    LoadAllSettings(settings, context);
    const AppSettings& app = settings.app;
    EXPECT_EQ(app.MainWindowState, 2);
    EXPECT_EQ(app.MainWindowLeft, (28800 - 14460) / 2);
    EXPECT_EQ(app.MainWindowTop, (16200 - 9000) / 2);
    EXPECT_EQ(app.MainWindowWidth, 14460);
    EXPECT_EQ(app.DividerLeft, 28800 - 9000);
    EXPECT_EQ(app.DividerTop, 16200 / 2);
    EXPECT_EQ(app.CurrentWireStyle, 1);
    EXPECT_EQ(app.DiagramFileExtension, "LAD");
    EXPECT_FALSE(app.LoadLastDiagram);
    EXPECT_TRUE(app.ActiveMouseCursor);
    EXPECT_FLOAT_EQ(app.SymbolLibraryZoom, 1.0f);
    EXPECT_EQ(app.AutoSaveEnabled, 1);
    EXPECT_EQ(app.AutoSaveDelay, 5);
    // Without a stored Measurement Scale both units are 2; the round trip below stores 1 and gets
    // 0 for both.
    EXPECT_EQ(DocumentRulerUnits(), (std::array<int32_t, 2>{2, 2}));
    EXPECT_EQ(diagramDisplay().SplitScreen, 1);
    EXPECT_EQ(symbolLibraryWindowRecord().showAtStart, "0");

    const auto& windows = settings.toolWindows;
    EXPECT_EQ(windows[kTestProbeWindow].left, (28800 - 200 * 15) / 2);
    // 667 pixels are 10005 twips, so the exact centre is 6195 / 2 = 3097.5, which goes to the even
    // 3098. Dividing by 2.0 keeps the half; integer division would give 3097.
    EXPECT_EQ(windows[kTestProbeWindow].top, rw::roundHalfEven((16200 - 667 * 15) / 2.0));
    EXPECT_EQ(windows[kSymbolLibraryWindow].left, (28800 - 10320) / 2);
    EXPECT_EQ(windows[kSymbolLibraryWindow].top, (16200 - 8265) / 2 + 1); // 3967.5 rounds to even
    EXPECT_EQ(windows[kSoundVolumeWindow].width, 550 * 15);
    EXPECT_EQ(windows[kSoundVolumeWindow].height, 16200 - 150);
    EXPECT_EQ(settings.logMaxLines, (LogMaxLines{5000, 2000}));

    EXPECT_EQ(settings.fileLocations[kSymbolLibraryFiles].name, "All Symbols");
    EXPECT_EQ(settings.fileLocations[kSymbolLibraryFiles].folder, "/data/Symbol Libraries");
    EXPECT_EQ(settings.fileLocations[kLadderDiagramFiles].folder, "/data/Sample Ladder Diagrams");
    EXPECT_EQ(settings.fileLocations[kPdfExportFiles].folder, "/data/Exported Files/PDF Files");
    EXPECT_EQ(settings.fileLocations[kImageFiles].folder, "/data");
    EXPECT_EQ(settings.fileLocations[kDocumentFiles].folder, "/data/Announcements");

    EXPECT_EQ(settings.colorSchemes[kDisplayScheme].Name, kDefaultColorSchemeName);
    EXPECT_EQ(GETSNAPGRIDCOLOR(), kBasicColours[8]);
    // Reduced to true or false first, so whichever non-zero value stands for "on" passes.
    EXPECT_EQ(GETGLBDISPLAYOUTLINES() != 0, true);
}

TEST_F(Settings, StoredValuesAreBounded)
{
    // Values outside their range are moved to the nearest limit rather than replaced by the
    // default: width 100 becomes 3000, height 99999 becomes 16200, window type 7 becomes 6 and
    // divider top 1 becomes 2250.
    writeMain("[Main Form]\nState=1\nWidth=100\nHeight=99999\n"
              "[Screen]\nSecond Window Type=7\nDivider Left=99999\nDivider Top=1\n"
              "[Drawing Layer Snap Grid]\nGrid Width=abc\n"
              "[Log]\nMax Lines=0\n"
              "[Files]\nLoad Last Diagram=true\n"
              "[Test Probe]\nSize=1\n");
    LoadSettings(settings, context);
    // A stored state of 1 comes back as 2, the maximised state, so the divider limit below is
    // taken from the screen width and not from the window's 3000.
    EXPECT_EQ(settings.app.MainWindowState, 2);
    EXPECT_EQ(settings.app.MainWindowWidth, 3000);
    EXPECT_EQ(settings.app.MainWindowHeight, 16200);
    EXPECT_EQ(SecondWindowType(), 6);
    EXPECT_EQ(settings.app.DividerLeft, 28800 - 80 * 15); // maximised: the screen width less 80 pixels
    EXPECT_EQ(settings.app.DividerTop, 2250);
    // Text that is not a number must still give a usable grid width, here 2.
    EXPECT_EQ(GETSNAPGRIDVALUE(0, 1.0f), 2);
    // The two limits belong to separate sections. Only [Log] is stored, so its 0 is raised to 1
    // while the [Troubleshooting Log] limit keeps its default of 2000.
    EXPECT_EQ(settings.logMaxLines, (LogMaxLines{1, 2000}));
    // The lower-case "true" does not count as set, whereas the "True" used in the round trip does;
    // a change to the parsing that ignores case would alter this.
    EXPECT_FALSE(settings.app.LoadLastDiagram);
    // The small probe window is centred by its own size.
    EXPECT_EQ(settings.toolWindows[kTestProbeWindow].left, rw::roundHalfEven((28800 - 135 * 15) / 2.0));

    // State 0 makes the window normal, so the left limit now depends on the stored width: 9000 -
    // 1200 = 7800 instead of 27600. The divider top is cut from 99999 to 16200 - 2550 = 13650.
    writeMain("[Main Form]\nState=0\nWidth=9000\n[Screen]\nDivider Left=99999\nDivider Top=99999\n"
              "[Log]\nMax Lines=100000\n");
    LoadSettings(settings, context);
    EXPECT_EQ(settings.app.DividerLeft, 9000 - 80 * 15); // normal: the window width less 80 pixels
    EXPECT_EQ(settings.app.DividerTop, 16200 - 2550);
    // Together with the 0 raised to 1 above, this fixes the accepted range at 1 to 99999 lines.
    EXPECT_EQ(settings.logMaxLines[0], 99999);
}

TEST_F(Settings, MalformedLinesAreSkipped)
{
    // Covers a line without an equals sign, a section header that is not closed, an empty key and
    // a line commented out with a semicolon. Both 5000 and 6000 lie within the width limits, so a
    // result of 5000 shows that the semicolon line was ignored and not that a limit changed it.
    writeMain("garbage without equals\n[Main Form\n=no key\n[Main Form]\nnot a line\nWidth=5000\n;Width=6000\n");
    LoadSettings(settings, context);
    EXPECT_EQ(settings.app.MainWindowWidth, 5000);
}

TEST_F(Settings, AnUnknownSchemeNameGivesTheBuiltInScheme)
{
    writeMain("[Color Scheme]\nName=No Such Scheme\n");
    // The name is changed beforehand so that a load which merely left the existing scheme alone
    // would fail. The whole scheme is compared below, not just its name.
    settings.colorSchemes[kDisplayScheme].Name = "something else";
    LoadSettings(settings, context);
    ColorScheme expected;
    SetDefaultColorScheme(expected);
    EXPECT_EQ(settings.colorSchemes[kDisplayScheme], expected);
}

TEST_F(Settings, FindTextItemsRoundTrip)
{
    findState().recentTexts = {"K1", "motor", "M 2"};
    SaveSettings(settings);
    // The empty fourth slot is part of the searched text: unused slots are written as empty
    // values, so an older, longer list cannot leave texts behind.
    EXPECT_NE(readAll(kGeneralSettingsFileName)
                  .find("[Find Text]\nRecent_ 1=K1\nRecent_ 2=motor\nRecent_ 3=M 2\nRecent_ 4=\n"),
              std::string::npos);
    // Find texts live outside the settings object, so without this clearing the comparison would
    // pass even if nothing were read.
    findState().recentTexts.clear();
    LoadFolderSettings(settings, context);
    EXPECT_EQ(findState().recentTexts, (std::vector<std::string>{"K1", "motor", "M 2"}));
}

TEST_F(Settings, EveryKeyRoundTripsInTheWriteOrder)
{
    // Many values differ from the defaults, such as 5000 for the divider and LDX for the
    // extension, so a key that is not read shows up as its default in the list of writes. The
    // padded, lower-case scheme name must come out as kDefaultColorSchemeName.
    writeMain("[Main Form]\nState=0\nLeft=100\nTop=200\nWidth=12000\nHeight=8000\n"
              "[Settings]\nMeasurement Scale=1\nSimulation Start Button=1\n"
              "[Screen]\nSplit Type=0\nSecond Window Type=4\nDivider Left=5000\nDivider Top=6000\n"
              "[Wire Style0]\nLast Style=3\n"
              "[Wire Colors]\nEnabled=0\n"
              "[Power Switch]\nIndicator Type=-1\nLabel Type=-1\n"
              "[Tool Bar]\nDisplay=0\n"
              "[Wire Connection]\nDot=1\nNo Jumper=1\n"
              "[Files]\nLast Diagram Name=/data/My Diagram.LAD\nLoad Last Diagram=True\nFileName Extension=LDX\n"
              "[Mouse Wheel]\nReverse=True\n"
              "[Active Mouse Cursor]\nEnabled=False\n"
              "[Windows]\nSymbol Library=True\nSymbol Library Left=150\nSymbol Library Top=250\n"
              "Symbol Library Width=9000\nSymbol Library Height=7000\nVolume=-1\nVolume Left=300\nVolume Top=400\n"
              "Volume Width=5000\nVolume Height=2000\nPanel Buttons=1\nPanel Buttons Left=500\n"
              "Panel Buttons Top=600\nTest Probe=0\nTest Probe Left=700\nTest Probe Top=800\n"
              "[Log]\nMax Lines=1234\n"
              "[Test Probe]\nSize=1\nAudio Level=1\nMode=1\n"
              "[Symbol Library]\nZoom Level=1.5\nLibrary Name=Motors\nTab Name=Relays\nLibrary Path=/libraries\n"
              "[Component Library]\nZoom Level=2\n"
              "[Drawing Layer Snap Grid]\nSnap To Grid=-1\nGrid Width=10\nGrid Height=12\nGrid Color Index=255\n"
              "[Rung Numbers]\nFont Size=12\nJustification=1\n"
              "[Drawing Layer]\nVisible=0\n"
              "[Symbol Grid Layer]\nVisible=-1\n"
              "[Reference Boxes]\nVisible=0\n"
              "[Color Scheme]\nName=  relaywright traditional \nConvert Colors=1\n"
              "[Sound Effects]\nEnabled=0\n"
              "[Document View Mode]\nMain Document=1\nWorkbook=0\nNotes=2\n");
    // The gap at Recent_ 2 is deliberate. Empty texts are dropped on loading, so M1 moves up from
    // slot 3 to slot 2 in the expected writes, and slots 3 to 10 are written empty.
    writeGeneral("[Recent File Use]\nLadder Diagram Path=/f/ladder\nTemplate Path=/f/templates\n"
                 "Export Diagram PDF Path=/f/pdf\nExport Diagram DXF Path=/f/dxf\nPLCIO Path=/f/plc\n"
                 "Terminal Strip Path=/f/terminals\nVariable Speed Path=/f/drives\nSoft Starter Path=/f/starters\n"
                 "Image Path=/f/images\nDocument Path=/f/documents\n"
                 "[MRUs]\nLine 1=/d/one.LAD\nLine 2=/d/two.LAD\nLine 3=/d/three.LAD\nLine 4=/d/four.LAD\n"
                 "[Auto Save]\nEnabled=0\nDelay=12\n"
                 "[Find Text]\nRecent_ 1=K1\nRecent_ 2=\nRecent_ 3=M1\n");

    // These three calls make up one complete load, and the reload further down repeats them in the
    // same order. Keys handled by the later calls would be missing from the comparison if
    // LoadAllSettings stood alone.
    LoadAllSettings(settings, context);
    loadStartUpKeys(settings);
    placeSymbolLibraryWindow();

    // The wire style, the library path and the component library zoom are read but do not appear
    // among the expected writes, so they have to be checked directly here.
    EXPECT_EQ(settings.app.CurrentWireStyle, 3);
    EXPECT_EQ(settings.fileLocations[kSymbolLibraryFiles].folder, "/libraries");
    EXPECT_FLOAT_EQ(settings.app.ComponentLibraryZoom, 2.0f);
    EXPECT_EQ(DocumentRulerUnits(), (std::array<int32_t, 2>{0, 0}));

    // Both paths are kept now because the settings folder changes later, after which these
    // functions return other paths.
    const std::string main = MainSettingsFile();
    const std::string general = GeneralSettingsFile();
    // The vectors are compared element by element, so a changed order, an extra write or a missing
    // one fails the test. A new saved key therefore needs an entry at its exact place.
    // std::nullopt stands for a key that is to have no line in the file, unlike "", which is
    // written as an empty value. The Troubleshooting Log limit was not in the input, which shows
    // that defaults are written too.
    const std::vector<IniWrite> expected = {
        {main, "Main Form", "State", "0"},
        {main, "Main Form", "Left", "100"},
        {main, "Main Form", "Top", "200"},
        {main, "Main Form", "Width", "12000"},
        {main, "Main Form", "Height", "8000"},
        {main, "Settings", "Measurement Scale", "1"},
        {main, "Screen", "Split Type", "0"},
        {main, "Screen", "Second Window Type", "4"},
        {main, "Screen", "Divider Left", "5000"},
        {main, "Screen", "Divider Top", "6000"},
        {main, "Wire Colors", "Enabled", "0"},
        {main, "Power Switch", "Indicator Type", "-1"},
        {main, "Power Switch", "Label Type", "-1"},
        {main, "Tool Bar", "Display", "0"},
        {main, "Wire Connection", "Dot", "1"},
        {main, "Wire Connection", "No Jumper", "1"},
        {main, "Files", "Last Diagram Name", "/data/My Diagram.LAD"},
        {main, "Files", "Load Last Diagram", "True"},
        {main, "Files", "FileName Extension", "LDX"},
        {main, "Mouse Wheel", "Reverse", "True"},
        {main, "Active Mouse Cursor", "Enabled", "False"},
        {main, "Windows", "Symbol Library", "True"},
        {main, "Windows", "Symbol Library Left", "150"},
        {main, "Windows", "Symbol Library Top", "250"},
        {main, "Windows", "Symbol Library Width", "9000"},
        {main, "Windows", "Symbol Library Height", "7000"},
        {main, "Windows", "Volume", "-1"},
        {main, "Windows", "Volume Left", "300"},
        {main, "Windows", "Volume Top", "400"},
        {main, "Windows", "Volume Width", "5000"},
        {main, "Windows", "Volume Height", "2000"},
        {main, "Log", "Max Lines", "1234"},
        {main, "Troubleshooting Log", "Max Lines", "2000"},
        {main, "Windows", "Panel Buttons", "1"},
        {main, "Windows", "Panel Buttons Left", "500"},
        {main, "Windows", "Panel Buttons Top", "600"},
        {main, "Windows", "Test Probe", "0"},
        {main, "Windows", "Test Probe Left", "700"},
        {main, "Windows", "Test Probe Top", "800"},
        {main, "Test Probe", "Size", "1"},
        {main, "Test Probe", "Audio Level", "1"},
        {main, "Test Probe", "Mode", "1"},
        {main, "Symbol Library", "Zoom Level", "1.5"},
        {main, "Symbol Library", "Library Name", "Motors"},
        {main, "Symbol Library", "Tab Name", "Relays"},
        {main, "Drawing Layer Snap Grid", "Snap To Grid", "-1"},
        {main, "Drawing Layer Snap Grid", "Grid Width", "10"},
        {main, "Drawing Layer Snap Grid", "Grid Height", "12"},
        {main, "Drawing Layer Snap Grid", "Grid Color Index", "255"},
        {main, "Rung Numbers", "Font Size", "12"},
        {main, "Rung Numbers", "Justification", "1"},
        {main, "Drawing Layer", "Visible", "0"},
        {main, "Symbol Grid Layer", "Visible", "-1"},
        {main, "Reference Boxes", "Visible", "0"},
        {main, "Color Scheme", "Name", kDefaultColorSchemeName},
        {main, "Color Scheme", "Convert Colors", "1"},
        {main, "Sound Effects", "Enabled", "0"},
        {main, "Document View Mode", "Main Document", "1"},
        {main, "Document View Mode", "Workbook", "0"},
        {main, "Document View Mode", "Notes", "2"},
        {general, "Recent File Use", "Ladder Diagram Path", "/f/ladder"},
        {general, "Recent File Use", "Template Path", "/f/templates"},
        {general, "Recent File Use", "PLCIO Path", "/f/plc"},
        {general, "Recent File Use", "Terminal Strip Path", "/f/terminals"},
        {general, "Recent File Use", "Variable Speed Path", "/f/drives"},
        {general, "Recent File Use", "Soft Starter Path", "/f/starters"},
        {general, "Recent File Use", "Image Path", "/f/images"},
        {general, "Recent File Use", "Document Path", "/f/documents"},
        {general, "Recent File Use", "Export Diagram PDF Path", "/f/pdf"},
        {general, "Recent File Use", "Export Diagram DXF Path", "/f/dxf"},
        {general, "MRUs", "Line 1", "/d/one.LAD"},
        {general, "MRUs", "Line 1 Bytes", std::nullopt},
        {general, "MRUs", "Line 2", "/d/two.LAD"},
        {general, "MRUs", "Line 2 Bytes", std::nullopt},
        {general, "MRUs", "Line 3", "/d/three.LAD"},
        {general, "MRUs", "Line 3 Bytes", std::nullopt},
        {general, "MRUs", "Line 4", "/d/four.LAD"},
        {general, "MRUs", "Line 4 Bytes", std::nullopt},
        {general, "Auto Save", "Enabled", "0"},
        {general, "Auto Save", "Delay", "12"},
        {main, "Settings", "Simulation Start Button", "1"},
        {general, "Find Text", "Recent_ 1", "K1"},
        {general, "Find Text", "Recent_ 2", "M1"},
        {general, "Find Text", "Recent_ 3", ""},
        {general, "Find Text", "Recent_ 4", ""},
        {general, "Find Text", "Recent_ 5", ""},
        {general, "Find Text", "Recent_ 6", ""},
        {general, "Find Text", "Recent_ 7", ""},
        {general, "Find Text", "Recent_ 8", ""},
        {general, "Find Text", "Recent_ 9", ""},
        {general, "Find Text", "Recent_ 10", ""},
    };
    EXPECT_EQ(SettingsWrites(settings), expected);

    // Written to fresh files and read back, the same values come out again.
    QTemporaryDir other;
    SetSettingsFolder(other.path().toStdString());
    SaveSettings(settings);
    ProgramSettings reloaded;
    // The window record and the find state are not part of ProgramSettings, so a new object alone
    // would not reset them. Left as they were, they could hide a key that was never written or
    // read.
    symbolLibraryWindowRecord() = {};
    resetFindState();
    LoadAllSettings(reloaded, context);
    loadStartUpKeys(reloaded);
    // The reloaded values go into settings before the window is placed and the writes are listed,
    // so the second list is built by the same steps as the first.
    settings = reloaded;
    placeSymbolLibraryWindow();
    std::vector<IniWrite> again = SettingsWrites(settings);
    // The second list names files in the new folder. Mapping them back to the first folder's paths
    // leaves differences in keys, values or order as the only reason for a mismatch.
    for (IniWrite& write : again) write.file = write.file == MainSettingsFile() ? main : general;
    EXPECT_EQ(again, expected);
}

// Two files whose names read the same in the code page ("Пуск.LAD" in 1251
// bytes beside its UTF-8 spelling): the recent-files list stores the text as
// it always has, and beside it, only for the twin the text by itself does not
// reach, the bytes of that file; read back, the entry reaches that very twin.
// Bytes beside another text (a list an older version rewrote) are dropped,
// and the UTF-8 twin used again takes the bytes away.
TEST_F(Settings, ARecentTwinKeepsItsBytesBesideItsText)
{
    // Needs a name so that it lasts to the end of the test; an unnamed temporary would be
    // destroyed at the end of this statement.
    const rw::testing::CodePageScope russian(1251);
    const std::filesystem::path plans = std::filesystem::path(folder) / "plans";
    std::filesystem::create_directories(plans);
    // The four escaped bytes spell Пуск in code page 1251. A hex escape runs on for as long as hex
    // digits follow, so the dot is what ends \xEA here; a name continuing with a letter from A to
    // F would need a split literal.
    const std::filesystem::path codePageTwin = plans / "\xCF\xF3\xF1\xEA.LAD";
    const std::filesystem::path utf8Twin = plans / "Пуск.LAD";
    for (const std::filesystem::path& twin : {codePageTwin, utf8Twin}) std::ofstream(twin) << twin.native();
    const std::string text = fromFileSystemPath(utf8Twin);
    // The rest of the test means something only if both files give the same text and that text,
    // with no other choice made, leads to the UTF-8 file.
    ASSERT_EQ(fromFileSystemPath(codePageTwin), text);
    ASSERT_EQ(toFileSystemPath(text), utf8Twin);

    // AddRecentFile is given only the text, so the choice made here is what tells it which of the
    // two files was used. It has to come before the add.
    chooseFileSystemPath(codePageTwin);
    AddRecentFile(settings.recentFiles, text);
    // New entries go to the front, so this moves the twin to the second place, and one file then
    // shows an entry with bytes beside one without.
    AddRecentFile(settings.recentFiles, "/d/other.LAD");
    // Switching the choice back before saving proves that the bytes come from the entry itself and
    // not from whichever file the text reaches at that moment.
    chooseFileSystemPath(utf8Twin); // the text reaches the UTF-8 twin again
    SaveSettings(settings);
    const std::string general = readAll(kGeneralSettingsFileName);
    EXPECT_NE(general.find("Line 1=/d/other.LAD\nLine 2="), std::string::npos) << "none beside a plain name";
    // Percent encoding turns a byte such as CF into %CF, so the stored value is plain ASCII and
    // does not depend on the code page. The slash is excluded from encoding to keep the path
    // separators as they are.
    EXPECT_NE(general.find("Line 2=" + text + "\nLine 2 Bytes=" + QByteArray::fromStdString(codePageTwin.native())
                                                                      .toPercentEncoding("/")
                                                                      .toStdString()),
              std::string::npos)
        << general;

    ProgramSettings reloaded;
    LoadFolderSettings(reloaded, context);
    EXPECT_EQ(reloaded.recentFiles, settings.recentFiles);
    EXPECT_EQ(reloaded.recentFiles[1], (RecentFile{text, codePageTwin}));
    // Loading the list does not have to change what the text reaches; this call makes the choice
    // for the one entry about to be opened.
    ReachRecentFile(reloaded.recentFiles[1]);
    EXPECT_EQ(toFileSystemPath(text), codePageTwin) << "the entry reaches the twin it was used by";

    // The bytes decode to the code page twin, whose text is not /d/renamed.LAD. That mismatch is
    // the sign that they belong to another entry.
    writeGeneral("[MRUs]\nLine 1=/d/renamed.LAD\nLine 1 Bytes=" +
                 QByteArray::fromStdString(codePageTwin.native()).toPercentEncoding("/").toStdString() + "\n");
    LoadFolderSettings(reloaded, context);
    // A RecentFile built from text alone carries no bytes, so equality proves they were discarded
    // while the name was kept.
    EXPECT_EQ(reloaded.recentFiles[0], RecentFile("/d/renamed.LAD")) << "bytes of another name are dropped";

    // ReachRecentFile above left the text pointing at the code page twin, so the UTF-8 file must
    // be chosen again before the add.
    chooseFileSystemPath(utf8Twin);
    AddRecentFile(settings.recentFiles, text);
    EXPECT_EQ(settings.recentFiles[0], RecentFile(text));
    SaveSettings(settings);
    // The search covers the whole file, so it also fails if the earlier entry with bytes stayed in
    // the list beside the new one, or if its old line survived the save.
    EXPECT_EQ(readAll(kGeneralSettingsFileName).find(" Bytes="), std::string::npos);
}
