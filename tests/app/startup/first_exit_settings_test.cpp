// The settings files of a first start: the whole program starts in a fresh
// home folder, closes as the close box would, and "Relaywright.ini" and
// "General.ini" then hold every section and key with its first-start value
// (the screen 1024 × 768 pixels at 15 twips a pixel), nothing missing and
// nothing else.

#include "app/files/app_folders.h"
#include "app/files/paths.h"
#include "app/mainwindow/main_window.h"
#include "app/settings/settings.h"
#include "app/settings/settings_ini.h"
#include "app/startup/shut_down.h"
#include "engine/rw16.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_window_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace relaywright {
namespace {

// One key of a settings file: its section, its name and its text.
struct IniEntry {
    std::string section;
    std::string key;
    std::string value;
    bool operator<(const IniEntry& other) const
    {
        return std::tie(section, key) < std::tie(other.section, other.key);
    }
};
using IniEntries = std::vector<IniEntry>;

// The entries of an INI file as its text stands (sections and keys compared
// as written; a repeated key would show twice).
IniEntries readIniFile(const std::string& path)
{
    std::ifstream in(toFileSystemPath(path), std::ios::binary);
    IniEntries entries;
    std::string section;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            entries.push_back({section, line, "<no equals sign>"});
            continue;
        }
        entries.push_back({section, line.substr(0, equals), line.substr(equals + 1)});
    }
    return entries;
}

// `soundsOn`: where no sound output opens, the start-up switches the sound
// effects off.
IniEntries expectedMainSettings(bool soundsOn)
{
    IniEntries e = {
        {"Main Form", "State", "2"},
        {"Main Form", "Left", "450"}, // (15360 - 14460) / 2
        {"Main Form", "Top", "1260"}, // (11520 - 9000) / 2
        {"Main Form", "Width", "14460"},
        {"Main Form", "Height", "9000"},
        {"Settings", "Measurement Scale", "0"},
        {"Settings", "Simulation Start Button", "0"},
        {"Screen", "Split Type", "1"},
        {"Screen", "Second Window Type", "1"},
        {"Screen", "Divider Left", "6360"}, // 15360 - 9000
        {"Screen", "Divider Top", "5760"},  // half the screen height
        {"Wire Colors", "Enabled", "-1"},
        {"Power Switch", "Indicator Type", "0"},
        {"Power Switch", "Label Type", "0"},
        {"Tool Bar", "Display", "1"},
        {"Wire Connection", "Dot", "0"},
        {"Wire Connection", "No Jumper", "0"},
        {"Files", "Last Diagram Name", ""},
        {"Files", "Load Last Diagram", "False"},
        {"Files", "FileName Extension", "LAD"},
        {"Mouse Wheel", "Reverse", "False"},
        {"Active Mouse Cursor", "Enabled", "True"},
        {"Windows", "Symbol Library", "False"},
        {"Windows", "Symbol Library Left", "2520"}, // centred: (15360 - 10320) / 2
        {"Windows", "Symbol Library Top", "1635"},  // 1627.5 twips, on whole pixels
        {"Windows", "Symbol Library Width", "10320"},
        {"Windows", "Symbol Library Height", "8265"},
        {"Windows", "Volume", "0"},
        {"Windows", "Volume Left", "3150"},
        {"Windows", "Volume Top", "1200"},
        {"Windows", "Volume Width", "8250"},   // the screen width bounded to 550 px
        {"Windows", "Volume Height", "11370"}, // the screen height less 150
        {"Windows", "Panel Buttons", "0"},
        {"Windows", "Panel Buttons Left", "3795"},
        {"Windows", "Panel Buttons Top", "855"},
        {"Windows", "Test Probe", "1"},
        {"Windows", "Test Probe Left", "6180"}, // a 200 × 667 px window centred
        {"Windows", "Test Probe Top", "750"},   // 757.5 twips, on whole pixels
        {"Log", "Max Lines", "5000"},
        {"Troubleshooting Log", "Max Lines", "2000"},
        {"Test Probe", "Size", "0"},
        {"Test Probe", "Audio Level", "2"},
        {"Test Probe", "Mode", "0"},
        {"Symbol Library", "Zoom Level", "1"},
        // The shipped library is the default one, "All Symbols".
        {"Symbol Library", "Library Name", "All Symbols"},
        {"Symbol Library", "Tab Name", "All"},
        {"Drawing Layer Snap Grid", "Snap To Grid", "0"},
        {"Drawing Layer Snap Grid", "Grid Width", "5"},
        {"Drawing Layer Snap Grid", "Grid Height", "5"},
        {"Drawing Layer Snap Grid", "Grid Color Index", "8421504"}, // &H808080
        {"Rung Numbers", "Font Size", "9"},
        {"Rung Numbers", "Justification", "0"},
        {"Drawing Layer", "Visible", "1"},
        {"Symbol Grid Layer", "Visible", "1"},
        {"Reference Boxes", "Visible", "1"},
        {"Color Scheme", "Name", "Relaywright Traditional"},
        {"Color Scheme", "Convert Colors", "0"},
        {"Sound Effects", "Enabled", soundsOn ? "-1" : "0"},
        {"Document View Mode", "Main Document", "2"},
        {"Document View Mode", "Workbook", "3"},
        {"Document View Mode", "Notes", "3"},
    };
    for (const char* printer : {"Diagram Printer", "Document Printer", "Labels Printer", "Workbook Printer",
                                "Notes Printer"})
        e.push_back({printer, "Copies", "1"});
    return e;
}

IniEntries expectedGeneralSettings(const std::string& dataRoot)
{
    IniEntries e = {
        {"Recent File Use", "Ladder Diagram Path", JoinPath(dataRoot, "Sample Ladder Diagrams")},
        {"Recent File Use", "Template Path", JoinPath(dataRoot, "Templates")},
        {"Recent File Use", "PLCIO Path", JoinPath(dataRoot, "PLC IO Modules")},
        {"Recent File Use", "Terminal Strip Path", JoinPath(dataRoot, "Terminal Strips")},
        {"Recent File Use", "Variable Speed Path", JoinPath(dataRoot, "Variable Speed Drive Modules")},
        {"Recent File Use", "Soft Starter Path", JoinPath(dataRoot, "Soft Starter Modules")},
        {"Recent File Use", "Image Path", dataRoot},
        {"Recent File Use", "Document Path", JoinPath(dataRoot, "Announcements")},
        {"Recent File Use", "Export Diagram PDF Path", JoinPath(dataRoot, "Exported Files/PDF Files")},
        {"Recent File Use", "Export Diagram DXF Path", JoinPath(dataRoot, "Exported Files/DXF Files")},
        {"Auto Save", "Enabled", "1"},
        {"Auto Save", "Delay", "5"},
        {"Learning Center Information", "Result", "1"},
    };
    for (int n = 1; n <= 4; ++n) e.push_back({"MRUs", "Line " + std::to_string(n), ""});
    for (int n = 1; n <= 10; ++n) e.push_back({"Find Text", "Recent_ " + std::to_string(n), ""});
    return e;
}

// What differs between the written entries and the expected ones, one line
// each ("" when they agree), whatever their order in the file.
std::string differences(IniEntries written, IniEntries expected)
{
    std::sort(written.begin(), written.end());
    std::sort(expected.begin(), expected.end());
    std::ostringstream out;
    auto w = written.begin();
    auto x = expected.begin();
    const auto name = [](const IniEntry& e) { return "[" + e.section + "] \"" + e.key + "\""; };
    while (w != written.end() || x != expected.end()) {
        if (x == expected.end() || (w != written.end() && *w < *x)) {
            out << "extra " << name(*w) << " = \"" << w->value << "\"\n";
            ++w;
        } else if (w == written.end() || *x < *w) {
            out << "missing " << name(*x) << " = \"" << x->value << "\"\n";
            ++x;
        } else {
            if (w->value != x->value)
                out << name(*x) << " is \"" << w->value << "\", not \"" << x->value << "\"\n";
            ++w;
            ++x;
        }
    }
    return out.str();
}

// Closes the program as the close box would and runs the unload of main().
void closeCleanly(frmmain& window)
{
    window.close();
    ASSERT_TRUE(event_pump::waitUntil([&] { return !window.isVisible(); }, event_pump::kGenerousMs));
    MainWindowUnload();
}

TEST(FirstExitSettings, AFirstCleanExitWritesEveryKeyWithItsFirstStartValue)
{
    testing::MessageRecorder messages; // every question answered as Enter would
    program_test::ProgramInHome program;
    frmmain* window = program.start(1024, 768);
    ASSERT_NE(window, nullptr);
    const std::string dataRoot = appFolders().dataRoot;
    rw::SoundEffectsInfo sound{};
    ACCESSSOUNDEFFECTSINFO(0, sound);

    closeCleanly(*window);
    const IniEntries main = readIniFile(MainSettingsFile());
    const IniEntries general = readIniFile(GeneralSettingsFile());
    program.stop();

    EXPECT_EQ(differences(main, expectedMainSettings(sound.SoundsOn != 0)), "");
    EXPECT_EQ(differences(general, expectedGeneralSettings(dataRoot)), "");
}

std::string settingsFileText(const std::string& path)
{
    std::ifstream in(toFileSystemPath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeTextFile(const std::string& path, const std::string& text)
{
    std::ofstream(toFileSystemPath(path), std::ios::binary) << text;
}

// A General.ini as an editor on another system leaves it: a byte-order
// mark, then the auto-save section first, every line ended by CR LF.
std::string handWrittenGeneralSettings(const std::string& writtenByTheProgram)
{
    std::string text = "\xEF\xBB\xBF[Auto Save]\r\nEnabled=0\r\nDelay=3\r\n";
    std::istringstream lines(writtenByTheProgram);
    bool inAutoSave = false;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.starts_with('[')) inAutoSave = line == "[Auto Save]";
        if (!inAutoSave) text += line + "\r\n";
    }
    return text;
}

// The keys the start-up reads at its own steps (not the settings load) keep
// the user's values through a run that neither opens nor saves a diagram;
// a hand-written General.ini keeps its byte-order mark, its first section's
// values and its CR LF line ends.
TEST(FirstExitSettings, TheKeysReadAtTheirOwnStartUpStepsKeepTheirValues)
{
    testing::MessageRecorder messages;
    program_test::ProgramInHome program;
    frmmain* window = program.start(1024, 768);
    ASSERT_NE(window, nullptr);
    const std::string file = MainSettingsFile();
    const std::string general = GeneralSettingsFile();
    closeCleanly(*window);
    program.stop();

    const IniEntries stored = {
        {"Files", "Last Diagram Name", "/nowhere/last.LAD"}, // not opened: "Load Last Diagram" is off
        {"Test Probe", "Size", "1"},
        {"Test Probe", "Audio Level", "1"},
        {"Test Probe", "Mode", "1"},
    };
    for (const IniEntry& entry : stored) WriteIniValue(file, entry.section, entry.key, entry.value);
    writeTextFile(general, handWrittenGeneralSettings(settingsFileText(general)));
    window = program.start(1024, 768);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(programSettings().app.AutoSaveDelay, 3);
    EXPECT_EQ(programSettings().app.AutoSaveEnabled, 0);
    closeCleanly(*window);
    program.stop();

    for (const IniEntry& entry : stored)
        EXPECT_EQ(iniText(GetIniValue(file, entry.section, entry.key, std::string(), kIniText)), entry.value)
            << entry.section << " " << entry.key;
    const std::string after = settingsFileText(general);
    EXPECT_TRUE(after.starts_with("\xEF\xBB\xBF[Auto Save]\r\nEnabled=0\r\nDelay=3\r\n")) << after;
    EXPECT_EQ(after.find("[Auto Save]"), after.rfind("[Auto Save]")) << "one auto-save section";
    size_t lineEnds = 0;
    for (size_t at = after.find('\n'); at != std::string::npos; at = after.find('\n', at + 1)) {
        ++lineEnds;
        EXPECT_EQ(after[at - 1], '\r') << "a line end at " << at;
    }
    EXPECT_GT(lineEnds, 10u);
}

} // namespace
} // namespace relaywright
