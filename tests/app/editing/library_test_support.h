#pragma once
// Fixtures of the symbol library tests: engine symbol tables emptied around
// each test, message boxes recorded, small libraries written to a temporary
// folder, and one cell drawn through the engine.

#include "app/editing/library_file.h"
#include "engine/rw16.h"
#include "platform/user/user.h"
#include "shared/symbol_library_file.h"
#include "tests/platform/gdi/gdi_test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace relaywright::library_test {

inline void emptySymbolTables()
{
    SIZELADSYMBOLARRAY(0, 0);
    SIZELADDRAWPTRSARRAY(0, 0);
    SIZELADDRAWARRAY(0, 0);
}

inline void loadShippedClassData()
{
    const std::string path = QCoreApplication::applicationDirPath().toStdString() + "/RW16KZTXYDLL.DAT";
    ASSERT_EQ(LOADDLLDATAFILE(path.c_str()), 1);
}

// Empty symbol tables and the shipped class data; message boxes are recorded
// (answered with `answer`) instead of shown.
class EngineSymbolTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        loadShippedClassData();
        emptySymbolTables();
        previous_ = user::SetMessageBoxHandler([this](const user::MessageBoxRequest& request) {
            messages.push_back(request.text.toStdString());
            styles.push_back(request.type);
            return answer;
        });
        folder = std::filesystem::path(::testing::TempDir()) /
                 ("libraries_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Temporary names are handed out once per process from the tick count:
        // a small fake tick keeps these tests from moving other tests' names on.
        user::SetTickCountSource([] { return 1u; });
    }
    void TearDown() override
    {
        user::SetMessageBoxHandler(previous_);
        user::SetTickCountSource(nullptr);
        emptySymbolTables();
        SIZELADINDEXARRAY(0, 0);
        std::filesystem::remove_all(folder);
    }

    std::string folderText() const { return folder.string(); }

    void writeFile(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::vector<std::string> messages;
    std::vector<uint32_t> styles;
    int answer = user::IDCANCEL;
    std::filesystem::path folder;

private:
    user::MessageBoxHandler previous_;
};

// A primitive of frame `frame`, variant `variant`: a line from (x, 0) to (x, 30).
inline rw::DrawingObjectV11 lineObject(int32_t frame, int32_t variant, int32_t x)
{
    rw::DRAWINGOBJECT object{};
    object.Flags = variant;
    object.GroupNumber = frame;
    object.ObjectType = 2;
    object.X1 = x, object.Y1 = 0, object.X2 = x, object.Y2 = 30;
    rw::DrawingObjectV11 stored{};
    rw::convertDrawingObjectToV11(object, stored);
    return stored;
}

// A library symbol of the class with the given objects (object 0 added).
inline rw::symlib::LibrarySymbol librarySymbol(const std::string& name, int16_t classType, int16_t symbolClass,
                                               const std::vector<rw::DrawingObjectV11>& objects)
{
    rw::symlib::LibrarySymbol symbol;
    symbol.entry.name = name;
    symbol.entry.classType = classType;
    symbol.entry.symbolClass = symbolClass;
    symbol.record.objects.insert(symbol.record.objects.end(), objects.begin(), objects.end());
    return symbol;
}

// The cell (1, plane, 1) holding the symbol at `frame` (from 0), drawn through the engine at 100 %.
inline QImage drawnCell(int32_t symbol, int32_t plane, int32_t frame, int32_t rotation = 0)
{
    SIZELADINDEXARRAY(2, 2);
    rw::LADINDEX cell{};
    cell.SymbolCode = symbol;
    cell.Frame = frame;
    cell.Enabled = 1;
    cell.Rotated = rotation;
    SETLADINDEX(1, plane, 1, cell);
    ACCESSCONVERTTOSCHEMECOLORS(0);
    gdi_test::MemoryCanvas canvas(32, 32);
    gdi::SetBkMode(canvas.dc, gdi::TRANSPARENT); // as the diagram window's back buffer
    const int32_t box[4] = {0, 0, 30, 30};
    DRAWSYMBOL(canvas.dc, 1, plane, 1, box, 0, 0, 1.0f, 1);
    return canvas.image();
}

} // namespace relaywright::library_test
