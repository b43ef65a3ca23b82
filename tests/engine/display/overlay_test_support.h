#pragma once
// A small ladder on the reference geometry of the grid tests (box 31, lines
// 30, pitch 91, margins 20) with a screen scheme whose overlay colours are
// told apart, for the transformer, crossover, overlay and hit tests.

#include "engine/display/symbol_box.h"
#include "engine/model/configuration.h"
#include "engine/model/constants.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/project_access.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"
#include "tests/engine/colour_values.h"
#include "tests/engine/display/display_test_support.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include <array>
#include <string>

namespace overlay_test {

using display_test::countColour;
using display_test::qRect;

// Colours are 0x00BBGGRR.
constexpr int32_t kMagenta = 0xFF00FF;
constexpr int32_t kYellow = 0x00FFFF;
constexpr int32_t kCyan = 0xFFFF00;
constexpr int32_t kGrey = 0x808080;
constexpr int32_t kOrange = 0x0080FF;
constexpr int32_t kStatusFill = 0xE0FFFF;
constexpr int32_t kPaperWire = 0x204060;

inline std::array<uint8_t, 256> overlayScheme()
{
    std::array<uint8_t, 256> scheme{};
    const auto word = [&](int32_t n, int32_t colour) { rw::le::storeI32(scheme.data() + 4 * n, colour); };
    word(13, kBlack);
    word(15, kGreen);   // base colour 2: delays
    word(17, kBlue);    // base colour 4: crossover boxes; locked labels
    word(22, kMagenta); // loaded
    word(25, kRed);     // stuck, open, shorted; base colour 12
    word(28, kStatusFill);
    word(29, kWhite);
    word(45, kBlack);
    word(47, kCyan);
    word(48, kGrey);
    word(54, kYellow);
    word(55, kOrange);
    return scheme;
}

inline void place(int32_t rung, int32_t plane, int32_t column, int32_t code)
{
    SETLADINDEXSYMBOLPTR(rung, plane, column, code);
    SETLADINDEXENABLED(rung, plane, column, 1);
    SETLADINDEXLTLINE(rung, plane, column, 1);
    SETLADINDEXRBLINE(rung, plane, column, 1);
    SETLADINDEXDESCRIPTIONPTR(rung, plane, column, -1);
    for (int32_t type = 1; type <= 4; ++type) SETLADINDEXIDBOXPTR(type, rung, plane, column, -1);
}

// Saved twice the size into the test's temporary folder, to be looked at.
inline void savePicture(const QImage& image, const std::string& name)
{
    image.scaled(image.size() * 2).save(QString::fromStdString(::testing::TempDir() + name + ".png"));
}

// The grid tests' geometry, an empty diagram of the given size, the scheme
// above with its colours used as they are, power off.
class OverlayTest : public display_test::DisplayStateTest {
protected:
    void setUpDiagram(int16_t rungs, int16_t columns)
    {
        SETDLLSCHEMEINFO(0, overlayScheme().data());
        std::array<uint8_t, 256> paper = overlayScheme();
        rw::le::storeI32(paper.data() + 4 * 45, kPaperWire);
        SETDLLSCHEMEINFO(1, paper.data());
        ACCESSCONVERTTOSCHEMECOLORS(0);
        display_test::setReferenceSymbolSize(31, 30, 30, 15);
        display_test::setReferenceDisplay(91, 91, 20, 20);
        display_test::setDiagramSize(rungs, columns);
        SETSCREENZOOMVALUE(0, 1.0f);
        SETSCREENZOOMVALUE(1, 1.0f);
        SIZELADINDEXARRAY(rungs, columns);
        SIZELADXOVERARRAY(rungs, columns);
        SIZERUNGUSAGEARRAY();
        SETGLBPOWERSWITCH(rw16::kPowerOff);
    }
    void TearDown() override
    {
        SETGLBPOWERSWITCH(rw16::kPowerOff);
        rw16::setPermissionSetting(10, 0);
        RESETGLBDISPLAYOUTLINES();
        ERASEFLOWMAPTESTARRAY();
        SIZEPOWERPOINTARRAY(0);
        SIZELADINDEXARRAY(0, 0);
        SIZELADXOVERARRAY(0, 0);
        rw16::setUpConfiguration();
        DisplayStateTest::TearDown();
    }
};

} // namespace overlay_test
