#pragma once
// A settings folder of its own for each test, with the stand-ins and the
// engine values the settings touch put back afterwards.

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>

#include "app/display/diagram_surfaces.h"
#include "app/documents/document_ruler.h"
#include "app/documents/document_view_commands.h"
#include "app/editing/find_text.h"
#include "app/files/paths.h"
#include "app/mainwindow/second_window.h"
#include "app/settings/settings.h"
#include "app/startup/program_settings.h"
#include "app/symbols/symbol_library_state.h"
#include "engine/rw16.h"

namespace relaywright::testing {

class SettingsFolderTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string folder = dir.path().toStdString();

    void SetUp() override
    {
        SetSettingsFolder(folder);
        symbolLibraryWindowRecord() = {};
        resetFindState();
        saved = EngineValues::current();
        ACCESSSOUNDEFFECTSINFO(0, savedSound);
        savedSplit = diagramDisplay().SplitScreen;
        savedSecondType = SecondWindowType();
        savedRulers = DocumentRulerUnits();
        for (int32_t d : {0, 2, 3}) savedViewModes[static_cast<size_t>(d)] = DocumentViewMode(d);
    }
    void TearDown() override
    {
        saved.restore();
        ACCESSSOUNDEFFECTSINFO(1, savedSound);
        diagramDisplay().SplitScreen = savedSplit;
        SecondWindowType() = savedSecondType;
        DocumentRulerUnits() = savedRulers;
        for (int32_t d : {0, 2, 3}) SetDocumentViewModeValue(d, savedViewModes[static_cast<size_t>(d)]);
        symbolLibraryWindowRecord() = {};
        resetFindState();
        SetSettingsFolder("");
    }

    void writeFile(const std::string& name, const std::string& content) const
    {
        std::ofstream(toFileSystemPath(JoinPath(folder, name)), std::ios::binary) << content;
    }
    void writeMain(const std::string& content) const { writeFile(kMainSettingsFileName, content); }
    void writeGeneral(const std::string& content) const { writeFile(kGeneralSettingsFileName, content); }

private:
    // The split screen and second window type the settings set.
    int32_t savedSplit = 1, savedSecondType = 0;
    // The documents' rulers and view modes the settings set.
    std::array<int32_t, 2> savedRulers{};
    std::array<int32_t, 4> savedViewModes{};
    // Engine values the settings set, so a test leaves the engine as it found it.
    struct EngineValues {
        int32_t dot, noJumper, fontSize, justification, gridLayer, drawingLayer, outlines, convert, audio, mode;
        int32_t snapEnabled, snapVisible, snapWidth, snapHeight, snapColour, wireColours;
        static int32_t probe(int32_t op)
        {
            int32_t a = 0, b = 0, c = 0, d = 0, e = 0;
            return ACCESSPROBE(op, 0, a, b, c, d, e);
        }
        static EngineValues current()
        {
            return {GETXOVERCONNECTION(),         GETXOVERNOCONNECTION(),    GETRUNGNUMBERFONTSIZE(),
                    GETRUNGNUMBERJUSTIFICATION(), GETGLBDISPLAYGRIDLAYER(), GETGLBDISPLAYDRAWINGLAYER(),
                    GETGLBDISPLAYOUTLINES(),      ACCESSCONVERTTOSCHEMECOLORS(2), probe(20), probe(11),
                    GETSNAPGRIDENABLED(),         GETSNAPGRIDVISIBLE(),      GETSNAPGRIDVALUE(0, 1.0f),
                    GETSNAPGRIDVALUE(1, 1.0f),    GETSNAPGRIDCOLOR(),        ACCESSGLBWIRECOLORSENABLED(0, 0)};
        }
        void restore() const
        {
            int32_t a = 0, b = 0, c = 0, d = 0, e = 0;
            SETXOVERCONNECTION(dot);
            SETXOVERNOCONNECTION(noJumper);
            SETRUNGNUMBERFONTSIZE(fontSize);
            SETRUNGNUMBERJUSTIFICATION(justification);
            SETGLBDISPLAYGRIDLAYER(gridLayer);
            SETGLBDISPLAYDRAWINGLAYER(drawingLayer);
            if (outlines) SETGLBDISPLAYOUTLINES(); else RESETGLBDISPLAYOUTLINES();
            ACCESSCONVERTTOSCHEMECOLORS(convert);
            ACCESSPROBE(19, audio, a, b, c, d, e);
            ACCESSPROBE(10, mode, a, b, c, d, e);
            SETSNAPGRIDENABLED(snapEnabled);
            SETSNAPGRIDVISIBLE(snapVisible);
            SETSNAPGRIDVALUE(0, snapWidth);
            SETSNAPGRIDVALUE(1, snapHeight);
            SETSNAPGRIDCOLOR(snapColour);
            ACCESSGLBWIRECOLORSENABLED(1, wireColours);
        }
    };
    EngineValues saved{};
    rw::SoundEffectsInfo savedSound{};
};

// The settings records and context the tests load into, on a 1920 x 1080
// screen at 96 DPI.
class Settings : public SettingsFolderTest {
protected:
    ProgramSettings settings;
    SettingsContext context{ScreenMetrics{28800, 16200, 15, 15}, "/data", 5}; // 15 twips per pixel

    std::string readAll(const std::string& name) const
    {
        std::ifstream in(toFileSystemPath(JoinPath(folder, name)), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The keys the start-up reads at its own steps.
    static void loadStartUpKeys(ProgramSettings& loaded)
    {
        loaded.app.LastDiagramName = LoadLastDiagramNameSetting();
        LoadDocumentViewModeSettings();
        LoadTestProbeSettings(loaded.app);
        LoadLibraryTabSetting();
    }
    // What the start-up does between loading and saving: it places the symbol
    // library window from its record and shows it when its text says so.
    void placeSymbolLibraryWindow()
    {
        const auto& record = settings.toolWindows[kSymbolLibraryWindow];
        SymbolLibraryWindowRecord& library = symbolLibraryWindowRecord();
        library.visible = library.showAtStart == "True";
        library.left = static_cast<float>(record.left);
        library.top = static_cast<float>(record.top);
        library.width = static_cast<float>(record.width);
        library.height = static_cast<float>(record.height);
    }
};

} // namespace relaywright::testing
