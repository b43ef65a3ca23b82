#pragma once
// A textbook diagram for the vector build, made as the program makes one: a
// new diagram with rung numbers (the shipped class data and system symbols),
// symbols of the shipped standard library placed into cells, and then
//   rung 2   STOP (NC push button), START (NO push button), wires, coil M1,
//            beside the right rail the contact locations of M1
//   rung 3   the seal-in contact M1 across START
//   rung 4   contact M1, wires, the run light H1; a wire on to a terminal
//            strip beyond the right rail (rungs 4 to 7)
//   rung 5   NC contact M1, wires, the stop light H2
//   rung 6-7 a control transformer fed from the rails, lighting H3
// with descriptions, wire numbers, terminal IDs, drawing objects (a frame, a
// title text box, a line, an ellipse, a filled rounded rectangle) and a legend
// (a frame, a text and a picture).

#include "app/colours/colour_schemes.h"
#include "app/editing/fonts.h"
#include "app/editing/new_diagram.h"
#include "app/editing/symbol_cells.h"
#include "app/tables/global_values.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "tests/app/editing/library_test_support.h"
#include "tests/app/symbols/symbol_library_test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <string>
#include <vector>

namespace relaywright::vector_test {

inline constexpr int32_t kTextbookRungs = 9;
inline constexpr int32_t kTextbookColumns = 10;
inline constexpr int32_t kLeftRail = 2, kRightRail = 8;
inline constexpr int32_t kCoilColumn = kRightRail - 1;
inline constexpr int32_t kStripColumn = 9, kStripRung = 4;
inline constexpr int32_t kLegendPictureSlot = 1;

struct TextbookCell {
    int32_t rung;
    int32_t plane;
    int32_t column;
};

class TextbookDiagram {
public:
    // Builds it in the engine's tables (a step that fails records a fatal failure).
    void build()
    {
        library_test::loadShippedClassData();
        EnumerateInstalledFonts();
        SetDefaultFontName(GetDefaultFontName());
        storeWireStylesInEngine(makeStandardWireStyles());
        NewDiagramContext context;
        context.dataFolder = QCoreApplication::applicationDirPath().toStdString();
        context.tempFolder = ::testing::TempDir();
        ProjectTemplateRecord settings;
        SetProjectTemplateDefaults(settings);
        settings.Rungs = kTextbookRungs;
        settings.Columns = kTextbookColumns;
        settings.IncludeRungNumbers = 1;
        settings.PowerType = 0;
        ASSERT_EQ(CreateNewDiagram(settings, "", false, context), 0);
        ASSERT_TRUE(testing::loadShippedStandardLibrary());

        placeRails();
        placeStartStop();
        placeLights();
        placeTransformer();
        placeTerminalStrip();
        writeTexts();
        placeDrawingObjects();
        placeLegend();
        SETRUNGUSAGEARRAY(0, 0);
        SETALLMULTICELLSYMBOLPICTUREITEMPTRS();
    }

    // Cells holding a library symbol, and every cell with a description.
    std::vector<TextbookCell> symbols;
    std::vector<TextbookCell> described;
    std::vector<TextbookCell> wireNumbered;
    std::vector<TextbookCell> terminalIds;
    int32_t strip = 0;

private:
    static void wire(int32_t rung, int32_t plane, int32_t column)
    {
        rw::LADINDEX cell{};
        GETLADINDEX(rung, plane, column, cell);
        cell.SymbolCode = -1;
        cell.LTLine = 1;
        cell.RBLine = 1;
        cell.Enabled = 1;
        SETLADINDEX(rung, plane, column, cell);
    }
    static void wires(int32_t rung, int32_t from, int32_t to)
    {
        for (int32_t c = from; c <= to; ++c) wire(rung, 1, c);
    }

    void place(const std::string& name, TextbookCell at, const std::string& description = "")
    {
        testing::pickLibrarySymbol(name);
        ASSERT_GT(PlaceSymbolInCell(at.rung, at.plane, at.column, 0, true), 0) << name;
        symbols.push_back(at);
        if (!description.empty()) describe(at, description);
    }
    void describe(TextbookCell at, const std::string& text)
    {
        descriptions_.push_back(text);
        SETLADINDEXDESCRIPTIONPTR(at.rung, at.plane, at.column, static_cast<int32_t>(descriptions_.size()));
        described.push_back(at);
    }
    void terminals(TextbookCell at, const std::vector<std::string>& ids)
    {
        for (size_t i = 0; i < ids.size(); ++i) {
            idTexts_.push_back(ids[i]);
            SETLADINDEXIDBOXPTR(static_cast<int32_t>(i + 1), at.rung, at.plane, at.column,
                                static_cast<int32_t>(idTexts_.size()));
        }
        terminalIds.push_back(at);
    }
    void number(TextbookCell at, const std::string& text)
    {
        describe(at, text);
        described.pop_back();
        wireNumbered.push_back(at);
    }
    void assign(TextbookCell coil, const std::vector<TextbookCell>& contacts)
    {
        for (size_t i = 0; i < contacts.size(); ++i) {
            rw::LADASSIGNMENT child{};
            child.ChildRung = contacts[i].rung;
            child.ChildPlane = contacts[i].plane;
            child.ChildColumn = contacts[i].column;
            child.ChildClass = GETLADSYMBOLCLASS(GETLADINDEXSYMBOLPTR(contacts[i].rung, contacts[i].plane,
                                                                      contacts[i].column));
            if (i == 0)
                CREATEFIRSTASSIGNMENT(coil.rung, coil.plane, coil.column, child);
            else
                APPENDASSIGNMENT(child);
        }
    }

    void placeRails()
    {
        const std::array<int32_t, 6> positions{1, 0, kLeftRail, 1, 0, kRightRail};
        int32_t firstRung = 0, firstColumn = 0;
        SETPOWERPOINTS(1, 0, -1, 0, positions.data(), 0, 0, firstRung, firstColumn);
        for (int32_t r = 2; r <= 7; ++r) {
            wire(r, 0, kLeftRail);
            wire(r, 0, kRightRail);
        }
    }

    void placeStartStop()
    {
        place("NC PUSH BUTTON", {2, 1, kLeftRail}, "STOP");
        place("NO PUSH BUTTON", {2, 1, 3}, "START");
        terminals({2, 1, 3}, {"13", "14"});
        wires(2, 4, kCoilColumn - 1);
        number({2, 1, 5}, "3");
        place("M COIL", {2, 1, kCoilColumn}, "M1 Motor starter");
        terminals({2, 1, kCoilColumn}, {"A1", "A2"});
        place("CONTACT LOCATION", {2, 1, kRightRail});
        // The seal-in branch.
        wire(3, 0, 3);
        place("NO CONTACT", {3, 1, 3}, "M1");
        wire(3, 0, 4);
    }

    void placeLights()
    {
        place("NO CONTACT", {4, 1, kLeftRail}, "M1");
        wires(4, 3, kCoilColumn - 1);
        number({4, 1, 4}, "4");
        place("PILOT LIGHT GREEN", {4, 1, kCoilColumn}, "H1 Running");
        place("NC CONTACT", {5, 1, kLeftRail}, "M1");
        wires(5, 3, kCoilColumn - 1);
        number({5, 1, 4}, "5");
        place("PILOT LIGHT RED", {5, 1, kCoilColumn}, "H2 Stopped");
        assign({2, 1, kCoilColumn}, {{3, 1, 3}, {4, 1, kLeftRail}, {5, 1, kLeftRail}});
    }

    // As the benchmarks' generator places it: the primary from the rails on
    // rung 6, the transformer in rung 7 (columns 4 to 6), its secondary
    // lighting H3.
    void placeTransformer()
    {
        const int32_t c = 4;
        int32_t outRung = 0, outColumn = 0;
        ASSERT_EQ(SETXFMR(4, 1, 0, 7, 1, c, 0, 0, outRung, outColumn), 0);
        wires(6, kLeftRail, c - 1);
        wires(6, c + 2, kCoilColumn);
        place("PILOT LIGHT WHITE", {7, 1, c}, "H3 Control power");
        wires(7, c + 1, c + 1);
    }

    void placeTerminalStrip()
    {
        const std::string path = QCoreApplication::applicationDirPath().toStdString() +
                                 "/Terminal Strips/Terminal Strip - 4 Terminals.TIO";
        int32_t rung = 0, column = 0;
        ASSERT_EQ(LOADMULTICELLSYMBOLDATAFILE(path.c_str(), 2, kStripRung, kStripColumn, strip, rung, column), 0);
        ASSERT_EQ(rung, kStripRung);
        ASSERT_EQ(column, kStripColumn);
        wire(4, 1, kRightRail);
    }

    void writeTexts()
    {
        SIZEDESCRIPTIONTEXTARRAY(static_cast<int32_t>(descriptions_.size()));
        for (size_t i = 0; i < descriptions_.size(); ++i)
            EDITELEMENTINDESCRIPTIONTEXTARRAY(static_cast<int32_t>(i + 1), descriptions_[i].c_str());
        SIZEIDBOXTEXTARRAY(static_cast<int32_t>(idTexts_.size()));
        for (size_t i = 0; i < idTexts_.size(); ++i) SETIDBOXTEXT(static_cast<int32_t>(i + 1), idTexts_[i].c_str());
    }

    static rw::DRAWINGOBJECT object(int32_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    {
        rw::DRAWINGOBJECT o{};
        o.ObjectType = kind;
        o.X1 = x1, o.Y1 = y1, o.X2 = x2, o.Y2 = y2;
        o.LineWidth = 1;
        return o;
    }

    // Anchored where they lie, so the build's refresh keeps them there.
    void placeDrawingObjects()
    {
        int32_t top[4] = {}, bottom[4] = {};
        GETSYMBOLBOXXY(1.0f, 2, 1, kLeftRail, top, 0, 0);
        GETSYMBOLBOXXY(1.0f, 5, 1, kCoilColumn, bottom, 0, 0);
        std::vector<rw::DRAWINGOBJECT> objects;
        objects.push_back(object(15, top[0] - 40, top[1] - 60, bottom[2] + 40, bottom[3] + 40)); // frame
        rw::DRAWINGOBJECT title = object(10, top[0] - 30, top[1] - 55, top[0] + 250, top[1] - 30);
        title.Param1 = 1;      // font
        title.Param2 = 12;     // points
        title.Param3 = 1 << 4; // bold
        title.Param4 = 1;      // text
        title.LineStyle = 19;  // a text box's line height
        objects.push_back(title);
        objects.push_back(object(2, bottom[0] - 30, bottom[3] + 30, bottom[2] + 30, bottom[3] + 30));
        rw::DRAWINGOBJECT ring = object(5, bottom[2] + 45, bottom[1], bottom[2] + 75, bottom[1] + 20);
        ring.ForeColor = 0x0000C0;
        objects.push_back(ring);
        rw::DRAWINGOBJECT badge = object(9, bottom[2] - 80, top[1] - 58, bottom[2], top[1] - 30);
        badge.FillColor = 0xC0FFC0;
        objects.push_back(badge);
        SIZEDRAWINGTEXTARRAY(0, 1, 0);
        EDITELEMENTINDRAWINGTEXTSTRINGARRAYPROCEDURE(0, "Motor starter, start/stop station", 1);
        SIZEDRAWINGOBJECTARRAY(0, static_cast<int32_t>(objects.size()));
        for (size_t i = 0; i < objects.size(); ++i)
            ACCESSDRAWINGOBJECTSTRUCTURE(1, 0, static_cast<int32_t>(i + 1), objects[i]);
        SETALLDRAWINGOBJECTGRIDREFERENCEVALUES(2);
    }

    static void placeLegendPicture()
    {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(QColor(255, 255, 255));
        QPainter painter(&picture);
        painter.fillRect(4, 4, 32, 22, QColor(0, 90, 200));
        painter.fillRect(12, 10, 16, 10, QColor(250, 200, 0));
        painter.end();
        SIZEDLLBITMAPOBJECTARRAY(9);
        const gdi::HBITMAP bitmap = gdi::CreateBitmapFromImage(picture);
        const gdi::HDC dc = gdi::CreateCompatibleDC(0);
        const gdi::HGDIOBJ previous = gdi::SelectObject(dc, bitmap);
        SETDLLBITMAPOBJECTARRAY(kLegendPictureSlot, rw::DisplayBitmap{bitmap, dc, previous});
    }

    static void placeLegend()
    {
        placeLegendPicture();
        std::vector<rw::DRAWINGOBJECT> objects;
        objects.push_back(object(3, 0, 0, 300, 60));
        rw::DRAWINGOBJECT text = object(10, 60, 10, 290, 50);
        text.Param1 = 1, text.Param2 = 10, text.Param4 = 1, text.LineStyle = 16;
        text.Param3 = 1 << 2; // in the middle
        objects.push_back(text);
        rw::DRAWINGOBJECT picture = object(13, 10, 10, 50, 50);
        picture.Param4 = kLegendPictureSlot;
        objects.push_back(picture);
        SIZELEGENDOBJECTARRAY(static_cast<int32_t>(objects.size()));
        for (size_t i = 0; i < objects.size(); ++i) SETLEGENDOBJECTSTRUCTURE(static_cast<int32_t>(i + 1), objects[i]);
        SIZELEGENDTEXTARRAY(1);
        SETLEGENDTEXT(1, "Relaywright training: motor starter");
        SIZELEGENDFONTTABLEARRAY(1);
        SETLEGENDFONTNAME(1, "Arial");
        ACCESSLEGENDSIZE(1, 1, 300);
        ACCESSLEGENDSIZE(1, 2, 60);
    }

    std::vector<std::string> descriptions_, idTexts_;
};

} // namespace relaywright::vector_test
