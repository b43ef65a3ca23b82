#pragma once
// The symbol editor's tests start from the shipped class data and global
// data file, a settings folder of their own, recorded messages and the
// editor's shared values at their start; all put back afterwards. Helpers
// press, drag and click on the drawing grid with real mouse events.

#include "app/settings/settings.h"
#include "app/settings/settings_ini.h"
#include "app/symbols/editor/save_symbol_as.h"
#include "app/symbols/editor/symbol_editor_openers.h"
#include "app/symbols/editor/symbol_saving.h"
#include "app/symbols/editor/symbol_editor_canvas.h"
#include "app/symbols/editor/symbol_editor_model.h"
#include "app/symbols/editor/symbol_editor_window.h"
#include "app/tables/global_data_file.h"
#include "app/tables/global_values.h"
#include "engine/rw16.h"
#include "platform/user/user.h"
#include "tests/app/editing/library_test_support.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"
#include "tests/app/symbols/symbol_library_test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace relaywright::testing {

class SymbolEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        library_test::loadShippedClassData();
        savedGlobals_ = globalValues().data;
        savedClass_ = EditSymbolClass();
        savedClassType_ = EditSymbolClassType();
        const std::string program = QCoreApplication::applicationDirPath().toStdString();
        ASSERT_EQ(readGlobalDataFile(program + "/" + rw::globaldata::kGlobalDataFileName, globalValues().data),
                  GlobalDataFileStatus::Read);
        savedSettingsFolder_ = SettingsFolder();
        SetSettingsFolder(settingsFolder_.path().toStdString());
        symbolEditorShared() = SymbolEditorShared{};
        user::ResetKeyState();
    }
    void TearDown() override
    {
        editor.reset();
        user::ResetKeyState();
        symbolEditorShared() = SymbolEditorShared{};
        SetSaveSymbolAsHandler(nullptr);
        resetSymbolSaveServices();
        SetSettingsFolder(savedSettingsFolder_);
        EditSymbolClass() = savedClass_;
        EditSymbolClassType() = savedClassType_;
        globalValues().data = savedGlobals_;
    }

    // A shown editor for a new symbol of `classNumber`.
    frmSymbolEditor& openNewSymbol(int32_t classNumber)
    {
        symbolEditorShared().NewSymbolFlag = true;
        EditSymbolClass() = classNumber;
        EditSymbolClassType() = GETCLASSTYPE(classNumber);
        editor = std::make_unique<frmSymbolEditor>();
        editor->Setup(EditSymbolClassType());
        editor->show();
        event_pump::settle();
        return *editor;
    }

    SymbolDrawingGrid& grid() { return *editor->PicDrawingGrid; }
    static QPoint centre(int32_t x, int32_t y) { return {gridUnitCentre(x), gridUnitCentre(y)}; }
    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton) { QTest::mousePress(&grid(), button, {}, at); }
    void click(QPoint at, Qt::MouseButton button = Qt::LeftButton) { QTest::mouseClick(&grid(), button, {}, at); }
    // A left drag on the grid from one pixel to another, with a move between.
    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(&grid(), Qt::LeftButton, {}, from);
        QTest::mouseMove(&grid(), (from + to) / 2);
        QTest::mouseMove(&grid(), to);
        QTest::mouseRelease(&grid(), Qt::LeftButton, {}, to);
    }
    void pressEscape() { QTest::keyClick(editor.get(), Qt::Key_Escape); }
    const rw::DRAWINGOBJECT& lastObject() const { return editor->buffer.EditObjects.back(); }
    int32_t objectCount() const { return editor->buffer.upperBound(); }

    std::unique_ptr<frmSymbolEditor> editor;
    MessageRecorder messages;
    QTemporaryDir settingsFolder_;

private:
    rw::globaldata::GlobalDataFileContent savedGlobals_;
    int32_t savedClass_ = 0, savedClassType_ = 0;
    std::string savedSettingsFolder_;
};

// A copy of the shipped libraries in a folder of the test's own, the standard
// library loaded into the library window and one of its symbols selected.
class LibrarySymbolEditing : public SymbolEditorTest {
protected:
    void SetUp() override
    {
        SymbolEditorTest::SetUp();
        savedSlot_ = programSettings().fileLocations[kSymbolLibraryFiles];
        testing::resetSymbolLibrary();
        const QDir shipped(QCoreApplication::applicationDirPath() + "/Symbol Libraries");
        for (const QString& name : shipped.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(shipped.filePath(name), libraryFolder_.filePath(name)));
        programSettings().fileLocations[kSymbolLibraryFiles].folder = libraryFolder_.path().toStdString();
        frmSymbolLibrary::instance().LoadLibraryProcedure("All Symbols", 0, true);
        ASSERT_GT(symbolLibrary().symbolCount, 5);
        symbol = symbolLibrary().directory[5];
        testing::pickLibrarySymbol(rw::le::trim(symbol.name));
    }
    void TearDown() override
    {
        SetSymbolEditorHandler(nullptr);
        testing::resetSymbolLibrary();
        programSettings().fileLocations[kSymbolLibraryFiles] = savedSlot_;
        SymbolEditorTest::TearDown();
    }
    // Runs Edit Symbol with `inside` in place of the modal loop.
    void editSelected(const std::function<void(frmSymbolEditor&)>& inside)
    {
        SetSymbolEditorHandler([&](frmSymbolEditor& shown) {
            ++openings;
            shown.show();
            inside(shown);
        });
        EditSymbol();
    }
    std::string libraryPath() const
    {
        return libraryFolder_.filePath(QString::fromStdString(symbolLibrary().fileName)).toStdString();
    }

    rw::symlib::DirectoryEntry symbol;
    int openings = 0;
    QTemporaryDir libraryFolder_;

private:
    FileLocation savedSlot_;
};

// Symbol classes the editor tests open.
inline constexpr int32_t kOneFrameClass = 1; // "Inactive Symbol", type "Inactive Symbol"
inline constexpr int32_t kIndicatorLightClass = 5;
inline constexpr int32_t kStandardRelayClass = 7;

// A drawing object's corners, comparable in one assertion.
struct ObjectBox {
    int32_t x1, y1, x2, y2;
    bool operator==(const ObjectBox&) const = default;
};
inline ObjectBox boxOf(const rw::DRAWINGOBJECT& o) { return {o.X1, o.Y1, o.X2, o.Y2}; }

} // namespace relaywright::testing
