#pragma once
// Support of the copy, paste and template tests: the block diagram of the
// block tests with the clipboard file in a folder of the test's own, the
// clipboard state put back, and helpers that place symbols, select blocks
// and read the clipboard file's bytes.

#include "app/editing/copy_data_file.h"
#include "app/editing/copy_selection.h"
#include "app/editing/paste_selection.h"
#include "app/editing/paste_status.h"
#include "app/editing/symbol_cells.h"
#include "app/files/app_folders.h"
#include "app/tables/global_values.h"
#include "app/text/engine_text_read.h"
#include "engine/rw16.h"
#include "platform/user/user.h"
#include "tests/app/cell_planes.h"
#include "tests/app/editing/block_test_support.h"
#include "tests/app/symbols/symbol_library_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace relaywright::copy_test {

// Text n of the diagram's text pool ("" for none).
inline std::string drawingText(int32_t n)
{
    return readEngineText(
        n, [](int32_t t) { return GETDRAWINGTEXTLENGTH(0, t); }, [](int32_t t, char* text) { ACCESSDRAWINGTEXT(0, 0, t, text); });
}

class CopyPasteDiagram : public block_test::BlockDiagram {
protected:
    void SetUp() override
    {
        BlockDiagram::SetUp();
        saved_ = appFolders();
        AppFolders folders = saved_;
        folders.programFiles = temporary_.temp().string();
        folders.temporary = temporary_.temp().string();
        setAppFolders(folders);
        clipboardState() = {};
        savedHeaders_ = globalValues().fileHeaders;
        globalValues().fileHeaders = makeFileHeaderTemplates();
        rw::DIAGRAMSIZE size{};
        GETDLLDIAGRAMSIZESTRUCTURE(size);
        SIZELADXOVERARRAY(size.Rungs, size.Columns);
        user::ResetKeyState();
        SETGLBDISPLAYGRIDLAYER(1);
        SETGLBDISPLAYDRAWINGLAYER(1);
        SETGLBDISPLAYGRIDLAYERLOCK(0);
        SETGLBDISPLAYDRAWINGLAYERLOCK(0);
    }
    void TearDown() override
    {
        ResetPasteStatusCheck();
        clipboardState() = {};
        globalValues().fileHeaders = savedHeaders_;
        setAppFolders(saved_);
        BlockDiagram::TearDown();
    }

    static int32_t place(const char* name, int32_t rung, int32_t column, int32_t plane = kHorizontal)
    {
        testing::pickLibrarySymbol(name);
        return PlaceSymbolInCell(rung, plane, column, 0, true);
    }
    static int32_t codeAt(int32_t rung, int32_t plane, int32_t column)
    {
        return GETLADINDEXSYMBOLPTR(rung, plane, column);
    }
    // A coil at (2, 8) with `contacts` contacts assigned: columns 1 and 2 of
    // rung 2, then columns 3, 4, ... of rung 5.
    static void coilWithContacts(int32_t contacts)
    {
        ASSERT_GT(place("CR COIL", 2, 8), 0);
        for (int32_t column = 1; column <= contacts; ++column) {
            const int32_t rung = column <= 2 ? 2 : 5;
            ASSERT_GT(place("NO CONTACT", rung, column), 0);
            rw::LADASSIGNMENT child{};
            child.ChildRung = rung, child.ChildPlane = kHorizontal, child.ChildColumn = column;
            child.ChildClass = GETLADSYMBOLCLASS(GETLADINDEXSYMBOLPTR(rung, kHorizontal, column));
            if (column == 1) ASSERT_GT(CREATEFIRSTASSIGNMENT(2, kHorizontal, 8, child), 0);
            else APPENDASSIGNMENT(child);
        }
        ASSERT_EQ(GETTOTALASSIGNMENTS(2, kHorizontal, 8), contacts);
    }
    static std::vector<uint8_t> fileBytes(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::vector<uint8_t> clipboardBytes() const { return fileBytes(copyDataFilePath()); }
    // The clipboard file as the reader sees it.
    CopyDataFile clipboard() const
    {
        const std::vector<uint8_t> bytes = clipboardBytes();
        CopyDataRead read = readCopyDataFile(bytes, CopyDataReadContext{});
        EXPECT_EQ(read.status, CopyDataStatus::Ok);
        return read.file;
    }

    AppFolders saved_;
    std::array<rw::FileHeader, kLastFileHeaderTemplate + 1> savedHeaders_{};
};

} // namespace relaywright::copy_test
