#pragma once
// Multi-cell symbol tests: a fresh diagram, empty multi-cell, drawing-layer
// and text tables, and small data files written by the program's own writer.

#include "engine/model/drawing_layer.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/multicell_symbols.h"
#include "engine/model/setup.h"
#include "engine/rw16.h"
#include "shared/multicell_data_file.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rw16::testing {

namespace mcs = rw::mcsdata;

// One object of a picture: a rectangle (or a text box) whose first placement
// value carries `tag`, so a test can tell the objects apart.
inline mcs::FileObject pictureObject(int32_t tag, bool textBox = false)
{
    mcs::FileObject f;
    f.object.ObjectType = textBox ? mcs::kTextBoxType : 3;
    f.object.Spare2 = 7;
    f.object.ForeColor = tag;
    f.info = {tag, 1, 1, 2, 1, 1, 3, 1, 2, 4, 1, 2, textBox ? 0 : 1};
    if (textBox) {
        f.text = "T" + std::to_string(tag);
        f.fontName = " Arial ";
    }
    return f;
}

// A w x h component of `kind` with a main picture of two objects (one a text
// box), picture item 1 of one object and one cell record of every section.
inline mcs::McsDataFileContent smallComponent(int32_t width = 2, int32_t height = 2, int32_t kind = mcs::kTerminalStrip)
{
    mcs::McsDataFileContent c;
    c.width = width;
    c.height = height;
    c.kind = kind;
    c.value = 77;
    c.name = "Test Strip";
    c.mainPicture = {pictureObject(100, true), pictureObject(101)};
    c.items = {{1, {pictureObject(110)}}};
    c.cells = {
        {mcs::kItemChoiceTag, 1, 1, 1, {1, 0, 0, 0}},
        {mcs::kFlowReferenceTag, 1, 1, 1, {0, 1, 0, 1}},
        {mcs::kItemXTag, 1, 1, 1, {5, 0, 0, 0}},
        {mcs::kItemYTag, 1, 1, 1, {-6, 0, 0, 0}},
        {mcs::kRunStateTag, 1, 0, 1, {1, 0, 0, 0}},
        {mcs::kLineTag, 1, 1, 1, {1, 0, 0, 0}},
    };
    return c;
}

class MultiCellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetTables();
        makeDiagram(12, 8);
    }
    void TearDown() override
    {
        resetTables();
        makeDiagram(0, 0);
    }

    static void resetTables()
    {
        setUpDrawingLayer();
        setUpTextsAndFonts();
        setUpMultiCellSymbols();
    }

    static void makeDiagram(int16_t rungs, int16_t columns)
    {
        SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{rungs, columns});
        SIZELADINDEXARRAY(rungs, columns);
    }

    std::string writeBytes(const std::vector<uint8_t>& bytes, const std::string& name = "component.TIO")
    {
        const std::string path = folder_.filePath(QString::fromStdString(name)).toStdString();
        std::string error;
        EXPECT_TRUE(rw::writeFileReplacing(path, bytes, &error)) << error;
        return path;
    }
    std::string write(const mcs::McsDataFileContent& content, const std::string& name = "component.TIO")
    {
        return writeBytes(mcs::encodeMcsDataFile(content), name);
    }

    struct Loaded {
        int32_t result = 0, symbol = 0, rung = 0, column = 0;
    };
    static Loaded load(const std::string& path, int32_t kind = mcs::kTerminalStrip, int32_t rung = 1,
                       int32_t column = 1)
    {
        Loaded l;
        l.result = LOADMULTICELLSYMBOLDATAFILE(path.c_str(), kind, rung, column, l.symbol, l.rung, l.column);
        return l;
    }

    static int32_t cellsWithCode(int32_t code)
    {
        int32_t count = 0;
        for (int32_t r = 0; r <= cellTableRungs(); ++r)
            for (int32_t p = 0; p <= 1; ++p)
                for (int32_t c = 0; c <= cellTableColumns(); ++c)
                    if (GETLADINDEXSYMBOLPTR(r, p, c) == code) ++count;
        return count;
    }

    static rw::MULTICELLSYMBOL symbol(int32_t n)
    {
        rw::MULTICELLSYMBOL s{};
        GETMULTICELLSYMBOLSTRUCTURE(n, s);
        return s;
    }

    QTemporaryDir folder_;
};

} // namespace rw16::testing
