#pragma once
// The print preview tests' ground: the generated diagram (bench/large_diagram.h)
// on the engine with the shipped class data, window 0 at zoom 1, a settings
// folder of the test's own, the fake printers (Letter at 300 dpi less a
// quarter inch each side) and a recording preview window; all put back.

#include "app/colours/colour_schemes.h"
#include "app/editing/fonts.h"
#include "app/files/program_logs.h"
#include "app/printing/print_preview.h"
#include "tests/app/printing/recording_preview_view.h"
#include "app/settings/settings_ini.h"
#include "tests/app/empty_diagram.h"
#include "bench/large_diagram.h"
#include "engine/rw16.h"
#include "platform/user/standard_windows.h"
#include "platform/user/user.h"
#include "tests/app/editing/library_test_support.h"
#include "tests/app/printing/printing_test_support.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <array>
#include <fstream>
#include <string>
#include <vector>

namespace relaywright::testing {

// A legend of `width` by `height` at (left, top) holding one page-number
// text (12 points, black) over its whole box.
inline void addPageNumberLegendObject(int32_t left, int32_t top, int32_t width, int32_t height)
{
    constexpr int32_t kPageCountObject = 14;
    SIZELEGENDFONTTABLEARRAY(1);
    SETLEGENDFONTNAME(1, "Arial");
    SIZELEGENDOBJECTARRAY(1);
    rw::DRAWINGOBJECT page{};
    page.ObjectType = kPageCountObject;
    page.X1 = left, page.Y1 = top, page.X2 = left + width, page.Y2 = top + height;
    page.Param1 = 1;
    page.Param2 = 12;
    page.LineStyle = 18; // the line height
    SETLEGENDOBJECTSTRUCTURE(1, page);
    ACCESSLEGENDSIZE(1, 1, width);
    ACCESSLEGENDSIZE(1, 2, height);
    ACCESSLEGENDSIZE(1, 3, left);
    ACCESSLEGENDSIZE(1, 4, top);
}

class PrintPreviewTest : public FakePrintersTest {
protected:
    void SetUp() override
    {
        FakePrintersTest::SetUp();
        library_test::loadShippedClassData();
        SetSettingsFolder(folder());
        SetLogFolder(folder());
        ResetLogFailures();
        GETDLLDIAGRAMSIZESTRUCTURE(savedSize_);
        savedZoom_ = SETSCREENZOOMVALUE(0, 1.0f);
        savedGrid_ = GETGLBDISPLAYGRIDLAYER();
        savedDrawing_ = GETGLBDISPLAYDRAWINGLAYER();
        resetEngineToEmptyDiagram();
        SETGLBPOWERSWITCH(0);
        printers->add("Office Laser");
        printers->defaultName = "Office Laser";
        // The window the engine lays wrapped texts out in (descriptions, legend texts).
        formatBox_ = user::RegisterWindow(std::make_shared<user::FormattingTextBox>());
        SETDLLFORMATTEXTHWNDS(formatBox_, 0);
        saveTextStyles();
        setTextStyles({}); // the engine's styles at load, whatever an earlier test left
        // The printing colours, as the start-up hands them to the engine.
        ColorScheme printing{};
        SetPrintingScheme(printing);
        handSchemeToEngine(kPrintingScheme, printing);
    }
    void TearDown() override
    {
        SETDLLFORMATTEXTHWNDS(0, 0);
        user::UnregisterWindow(formatBox_);
        restoreTextStyles();
        SETGLBDISPLAYGRIDLAYER(savedGrid_);
        SETGLBDISPLAYDRAWINGLAYER(savedDrawing_);
        SETSCREENZOOMVALUE(0, savedZoom_);
        clearDiagram();
        SETDLLDIAGRAMSIZESTRUCTURE(savedSize_);
        SetLogFolder("");
        SetSettingsFolder("");
        FakePrintersTest::TearDown();
    }

    static void clearDiagram()
    {
        SETGLBPOWERSWITCH(0);
        SIZELADINDEXARRAY(0, 0);
        SIZELADXOVERARRAY(0, 0);
        SIZERUNGUSAGEARRAY();
        library_test::emptySymbolTables();
        SIZEPOWERPOINTARRAY(0);
        RESIZEXFMRARRAY(0);
        SIZELADASSIGNMENTARRAY(0, 0);
        SIZELADASSIGNMENTPTRSARRAY(0, 0);
        SIZEDESCRIPTIONTEXTARRAY(0);
        SIZEIDBOXTEXTARRAY(0);
        SIZEDRAWINGOBJECTARRAY(0, 0);
        SIZEDRAWINGTEXTARRAY(0, 0, 0);
        SIZELEGENDOBJECTARRAY(0);
        SIZELEGENDTEXTARRAY(0);
        SIZELEGENDFONTTABLEARRAY(0);
        for (int32_t which = 1; which <= 4; ++which) ACCESSLEGENDSIZE(1, which, 0);
    }

    // The diagram's texts in "Arial" with their text styles measured, as a
    // loaded diagram has them.
    void measureTextStyles()
    {
        SIZEFONTTABLEARRAY(1);
        SETFONTNAME(1, "Arial");
        CheckDiagramTextStyles();
        messages.shown.clear();
    }

    std::string folder() const { return dir_.path().toStdString(); }

    void writeSettings(const std::string& content) const
    {
        std::ofstream(folder() + "/" + kMainSettingsFileName, std::ios::binary) << content;
    }

    // The print log, one entry a line.
    std::vector<std::string> printLog() const
    {
        std::ifstream in(folder() + "/" + logFileName(kPrintLog), std::ios::binary);
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }

    static void addPageNumberLegend(int32_t left, int32_t top, int32_t width, int32_t height)
    {
        addPageNumberLegendObject(left, top, width, height);
    }

    RecordingPreviewView view;

private:
    void saveTextStyles()
    {
        GETDLLDESCRIPTIONZOOM100STRUCTURE(styles_[0]);
        GETDLLWIREIDZOOM100STRUCTURE(styles_[1]);
        GETDLLTERMINALIDZOOM100STRUCTURE(styles_[2]);
        for (int32_t w = 0; w <= 1; ++w) {
            GETDLLDESCRIPTIONSTRUCTURE(w, styles_[3 + 3 * w]);
            GETDLLWIREIDSTRUCTURE(w, styles_[4 + 3 * w]);
            GETDLLTERMINALIDSTRUCTURE(w, styles_[5 + 3 * w]);
        }
    }
    // Description, wire-number and terminal-ID styles at 100 %, then of windows 0 and 1.
    static void setTextStyles(const std::array<rw::FONTOPTIONS, 9>& styles)
    {
        SETDLLDESCRIPTIONZOOM100STRUCTURE(styles[0]);
        SETDLLWIREIDZOOM100STRUCTURE(styles[1]);
        SETDLLTERMINALIDZOOM100STRUCTURE(styles[2]);
        for (int32_t w = 0; w <= 1; ++w) {
            SETDLLDESCRIPTIONSTRUCTURE(w, styles[3 + 3 * w]);
            SETDLLWIREIDSTRUCTURE(w, styles[4 + 3 * w]);
            SETDLLTERMINALIDSTRUCTURE(w, styles[5 + 3 * w]);
        }
    }
    void restoreTextStyles()
    {
        setTextStyles(styles_);
        SIZEFONTTABLEARRAY(0);
    }

    QTemporaryDir dir_;
    std::array<rw::FONTOPTIONS, 9> styles_{};
    rw::DIAGRAMSIZE savedSize_{};
    float savedZoom_ = 1.0f;
    int32_t savedGrid_ = -1;
    int32_t savedDrawing_ = -1;
    user::HWND formatBox_ = 0;
};

} // namespace relaywright::testing
