// The class picker: its list, preselection, Ok and Cancel, and New Symbol
// through it; with pictures of the picker and of one object of each tool.
#include "app/symbols/editor/class_picker.h"
#include "app/symbols/editor/symbol_editor_openers.h"
#include "tests/app/symbols/editor/symbol_editor_test_support.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace relaywright {
namespace {

using testing::SymbolEditorTest;

class ClassPicker : public SymbolEditorTest {
protected:
    void TearDown() override
    {
        SetClassPickerHandler(nullptr);
        SetSymbolEditorHandler(nullptr);
        SymbolEditorTest::TearDown();
    }
    static int rowOfClass(const frmClassTypes& picker, int32_t classNumber)
    {
        return picker.GetListIndexFromSymbolClassID(classNumber);
    }
};

TEST_F(ClassPicker, ListsClassesUnderTheirNamedTypesWithPictures)
{
    const std::vector<ClassPickerItem> items = classPickerItems();
    ASSERT_EQ(items.size(), 77u);
    EXPECT_EQ(items[0].text, " [INACTIVE SYMBOL CLASS] ");
    EXPECT_EQ(items[1].text, "- Inactive Symbol");
    EXPECT_EQ(items[1].classNumber, 1);
    for (const ClassPickerItem& item : items) {
        EXPECT_NE(item.classNumber, 25) << "a system symbol class";
        EXPECT_NE(item.classNumber, 26) << "a contact location class";
        EXPECT_EQ(item.text.back() == ' ', item.classNumber == 0) << item.text;
    }
    EXPECT_EQ(classPicturePosition(0), 0);
    EXPECT_EQ(classPicturePosition(1), 13);
    EXPECT_EQ(classPicturePosition(76), 51);
    EXPECT_EQ(classPicturePosition(77), 0);

    frmClassTypes picker;
    EXPECT_EQ(picker.windowTitle().toStdString(), "  Symbol Class");
    EXPECT_EQ(picker.lstOwnerDraw->count(), 77);
    EXPECT_GE(picker.ImageList1.size(), 40u);
    EXPECT_EQ(picker.lstOwnerDraw->visualItemRect(picker.lstOwnerDraw->item(1)).height(), 50);
}

TEST_F(ClassPicker, PreselectsTheEditedClassOrTheFirstClass)
{
    EditSymbolClass() = 7;
    {
        frmClassTypes picker;
        EXPECT_EQ(picker.lstOwnerDraw->currentRow(), rowOfClass(picker, 7));
    }
    EditSymbolClass() = 26; // not listed
    frmClassTypes picker;
    EXPECT_EQ(picker.lstOwnerDraw->currentRow(), 1);
}

TEST_F(ClassPicker, OkOnAHeaderRefusesAndCancelKeepsTheClass)
{
    EditSymbolClass() = 7;
    EditSymbolClassType() = 7;
    frmClassTypes picker;
    picker.show();
    picker.lstOwnerDraw->setCurrentRow(0);
    picker.okButton->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Not a selection");
    EXPECT_TRUE(picker.isVisible());
    EXPECT_TRUE(symbolEditorShared().ClassPickerCanceled);

    picker.lstOwnerDraw->setCurrentRow(rowOfClass(picker, 35));
    picker.cancelButton->click();
    EXPECT_TRUE(symbolEditorShared().ClassPickerCanceled);
    EXPECT_EQ(EditSymbolClass(), 7);

    frmClassTypes closed;
    closed.show();
    closed.lstOwnerDraw->setCurrentRow(rowOfClass(closed, 35));
    closed.close();
    EXPECT_TRUE(symbolEditorShared().ClassPickerCanceled);
    EXPECT_EQ(EditSymbolClass(), 7);
}

TEST_F(ClassPicker, NewSymbolOpensTheEditorForTheChosenClass)
{
    int opened = 0;
    SetSymbolEditorHandler([&](frmSymbolEditor& shown) {
        ++opened;
        EXPECT_EQ(shown.lblInfo->text().toStdString(), "Motor  -  Three Phase Motor  (2 Frames)");
    });
    SetClassPickerHandler([](frmClassTypes& picker) { picker.cancelButton->click(); });
    NewSymbol();
    EXPECT_EQ(opened, 0);

    SetClassPickerHandler([](frmClassTypes& picker) {
        picker.show();
        event_pump::settle();
        QListWidgetItem* item = picker.lstOwnerDraw->item(picker.GetListIndexFromSymbolClassID(36));
        picker.lstOwnerDraw->scrollToItem(item);
        const QRect area = picker.lstOwnerDraw->visualItemRect(item);
        QTest::mouseClick(picker.lstOwnerDraw->viewport(), Qt::LeftButton, {}, area.center());
        QTest::mouseDClick(picker.lstOwnerDraw->viewport(), Qt::LeftButton, {}, area.center());
        QTest::mouseRelease(picker.lstOwnerDraw->viewport(), Qt::LeftButton, {}, area.center());
    });
    NewSymbol();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(EditSymbolClass(), 36);
    EXPECT_EQ(EditSymbolClassType(), 18);
    EXPECT_TRUE(symbolEditorShared().NewSymbolFlag);
}

// Pictures to look at: the picker, and the editor with one object of each tool.
TEST_F(ClassPicker, PicturesOfThePickerAndOfEveryTool)
{
    const QDir folder(QString::fromStdString(::testing::TempDir()));
    {
        EditSymbolClass() = 36;
        frmClassTypes picker;
        picker.show();
        event_pump::settle();
        picker.lstOwnerDraw->scrollToItem(picker.lstOwnerDraw->currentItem());
        event_pump::settle();
        ASSERT_TRUE(picker.grab().save(folder.filePath("class_picker.png")));
    }
    frmSymbolEditor& shown = openNewSymbol(1);
    const struct {
        int32_t tool;
        QPoint from, to;
    } drags[] = {
        {kLineTool, {1, 1}, {8, 6}},           {kRectangleTool, {10, 1}, {16, 6}},
        {kFilledRectangleTool, {19, 1}, {27, 6}}, {kEllipseTool, {1, 9}, {8, 14}},
        {kFilledEllipseTool, {10, 9}, {16, 14}}, {kRoundedRectangleTool, {19, 9}, {27, 14}},
        {kFilledRoundedRectangleTool, {1, 17}, {8, 22}}, {kTextBoxTool, {10, 17}, {16, 22}},
    };
    for (const auto& d : drags) {
        shown.SelectTool(d.tool);
        drag(centre(d.from.x(), d.from.y()), centre(d.to.x(), d.to.y()));
    }
    shown.buffer.EditObjects.back().FillColor = 'A' | ('b' << 8);
    shown.buffer.AddObjectProcedure(0, kArcTool, {19, 17, 27, 23, 27, 20, 19, 20});
    shown.buffer.AddObjectProcedure(0, kChordTool, {1, 24, 8, 30, 8, 27, 1, 27});
    shown.SelectTool(kFilledPolylineTool);
    for (const QPoint& p : {QPoint(11, 29), QPoint(13, 24), QPoint(16, 29)}) click(centre(p.x(), p.y()));
    click(centre(0, 0), Qt::RightButton);
    EXPECT_EQ(objectCount(), 11);
    shown.buffer.EditObjects[2].Status = kObjectOnlySelected;
    shown.ReDrawScreens();
    event_pump::settle();
    ASSERT_TRUE(shown.grab().save(folder.filePath("symbol_editor_tools.png")));
}

} // namespace
} // namespace relaywright
