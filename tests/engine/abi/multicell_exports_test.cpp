// The multi-cell symbol exports as the program calls them, through the shared
// library, with the program's own sample terminal strip.

#include "engine/rw16.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <string>

TEST(MultiCellExports, SampleTerminalStripPlacesAndDeletes)
{
    // The diagram size and the cell index must exist before the symbol is loaded, because loading
    // writes into cells.
    SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{10, 6});
    SIZELADINDEXARRAY(10, 6);
    const std::string path =
        QCoreApplication::applicationDirPath().toStdString() + "/Terminal Strips/Terminal Strip - 4 Terminals.TIO";
    int32_t symbol = 0, rung = 0, column = 0;
    ASSERT_EQ(LOADMULTICELLSYMBOLDATAFILE(path.c_str(), 2, 2, 3, symbol, rung, column), 0);
    EXPECT_EQ(symbol, 1);
    EXPECT_EQ(GETUBMULTICELLSYMBOLS(), 1);
    EXPECT_GT(GETUBMULTICELLSYMBOLOBJECTINFO(), 0);
    // The strip is the only symbol loaded, so its object list and the drawing-object table must
    // end at the same index.
    EXPECT_EQ(GETUBMULTICELLSYMBOLOBJECTINFO(), GETUBDRAWINGOBJECTS(1));
    int32_t covering = 0;
    EXPECT_EQ(ISCELLPARTOFMULTICELLSYMBOL(rung, 1, column, covering), 9);
    EXPECT_EQ(GETMULTICELLSYMBOLIDFROMPOSITION(rung, 1, column), 1);
    EXPECT_EQ(ISAREANEEDEDFORMULTICELLSYMBOLEMPTY(rung, column, 1, 1), 0);

    // Highlighting one covered cell is enough to remove the whole symbol, and its objects go with
    // it.
    SETLADINDEXHIGHLIGHT(rung, 1, column, 1);
    DELETEHIGHLIGHTEDMULTICELLSYMBOLS();
    EXPECT_EQ(GETUBMULTICELLSYMBOLS(), 0);
    EXPECT_EQ(GETUBDRAWINGOBJECTS(1), 0);
    EXPECT_EQ(GETUBMULTICELLSYMBOLOBJECTINFO(), 0);

    // Engine tables outlive the test, so they are emptied for the next one.
    SIZELADINDEXARRAY(0, 0);
    SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{0, 0});
}
