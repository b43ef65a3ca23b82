// The symbol editor's property pages and connection points: the rows each
// page shows for the class, the selection or the tool, and what choosing in
// them changes.
#include "app/dialogs/form_helpers.h"
#include "app/symbols/editor/property_controls.h"
#include "app/symbols/editor/property_page_rules.h"
#include "tests/app/symbols/editor/symbol_editor_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>

#include <algorithm>

namespace relaywright {
namespace {

using testing::SymbolEditorTest;
using testing::kIndicatorLightClass;

constexpr int32_t kFuseClass = 66;
constexpr int32_t kUpDownCounterClass = 56;

// The shown rows of a page, top to bottom, by their numbers.
std::vector<int32_t> shownRows(const std::array<QFrame*, 8>& rows)
{
    std::vector<std::pair<int, int32_t>> shown;
    for (int32_t i = 0; i < 8; ++i)
        if (rows[static_cast<size_t>(i)] && !rows[static_cast<size_t>(i)]->isHidden())
            shown.emplace_back(rows[static_cast<size_t>(i)]->y(), i);
    std::sort(shown.begin(), shown.end());
    std::vector<int32_t> numbers;
    for (const auto& [y, i] : shown) numbers.push_back(i);
    return numbers;
}

std::vector<std::string> shownStyles(const frmSymbolEditor& editor)
{
    std::vector<std::string> captions;
    for (size_t i = 0; i < 3; ++i)
        if (!editor.ctoptPropertiesStyle[i]->isHidden())
            captions.push_back(editor.ctoptPropertiesStyle[i]->text().toStdString() +
                               (editor.imgPropertiesStyle[i]->isHidden() ? "" : " +picture"));
    return captions;
}

TEST_F(SymbolEditorTest, TheSymbolPropertiesPageShowsTheRowsOfTheClassType)
{
    struct Case {
        int32_t symbolClass;
        std::vector<int32_t> rows;
        std::vector<std::string> styles;
    };
    const Case cases[] = {
        {55, {kVersionRow, kCountDirectionRow, kResetTypeRow, kSearchWordsRow}, {}},
        {kUpDownCounterClass, {kVersionRow, kResetTypeRow, kSearchWordsRow}, {}},
        {28, {kVersionRow, kStyleRow, kSearchWordsRow},
         {"NO Style +picture", "NC Style +picture", "4-Way Style +picture"}},
        {27, {kVersionRow, kStyleRow, kSearchWordsRow}, {"NC Contact On Top +picture", "NC Contact On Bottom +picture"}},
        {60, {kVersionRow, kStyleRow, kSearchWordsRow}, {"NC Contact On Top +picture", "NC Contact On Bottom +picture"}},
        {3, {kVersionRow, kSearchWordsRow}, {}},
        {31, {kVersionRow, kMaxContactsRow, kSearchWordsRow}, {}},
        {kFuseClass, {kVersionRow, kAmperageRow, kSearchWordsRow}, {}},
        {kIndicatorLightClass, {kVersionRow, kSearchWordsRow}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbolClass);
        openNewSymbol(c.symbolClass);
        EXPECT_EQ(shownRows(editor->picPropertiesSymbol), c.rows);
        EXPECT_EQ(shownStyles(*editor), c.styles);
        if (!c.styles.empty()) {
            EXPECT_EQ(editor->picPropertiesSymbol[kStyleRow]->height(),
                      twipsToPixels(c.styles.size() == 3 ? 2865 : 1935));
        }
        editor->hide();
    }

    // A class of type 2 in the style group other than those named gets plain styles.
    const SymbolPropertiesLayout other = symbolPropertiesLayout(40, 2, true, rw::SymbolProperties{});
    ASSERT_EQ(other.styles.size(), 2u);
    EXPECT_EQ(other.styles[0].caption, "style 1");
    EXPECT_EQ(other.styles[1].caption, "style 2");
    EXPECT_EQ(other.styles[0].picture, 0);
    EXPECT_EQ(styleRowTwips(other), 1935);
    EXPECT_TRUE(symbolPropertiesLayout(40, 2, false, rw::SymbolProperties{}).styles.empty());
}

TEST_F(SymbolEditorTest, TheSymbolPropertiesControlsStoreWhatTheyShow)
{
    SymbolEditorShared& shared = symbolEditorShared();
    openNewSymbol(kFuseClass);
    // A stored amperage of 0 shows as 1 and is kept as 1.
    EXPECT_EQ(editor->ctneditPropertiesAmperage->value(), 1.0);
    EXPECT_EQ(shared.EditSymbolProperties.AmperageRating, 1.0F);
    editor->ctneditPropertiesAmperage->setValue(15.5);
    EXPECT_EQ(shared.EditSymbolProperties.AmperageRating, 15.5F);

    editor->txtSearchTags->setText(QStringLiteral("   fuse, link "));
    EXPECT_EQ(shared.EditSymbolSearchWords, paddedSearchWords("fuse, link"));
    const std::string full(200, 'w');
    editor->txtSearchTags->setText(QString::fromStdString(full));
    EXPECT_EQ(shared.EditSymbolSearchWords, full);

    VersionBox& version = *editor->ctneditPropertiesVersion;
    EXPECT_EQ(version.value(), 1.0);
    version.stepBy(-1);
    EXPECT_EQ(version.value(), 1.0);
    version.stepBy(1);
    EXPECT_FLOAT_EQ(shared.EditSymbolProperties.Version, 1.1F);
    version.setValue(99.9);
    version.stepBy(1);
    EXPECT_DOUBLE_EQ(version.value(), 99.9);
    version.setValue(0.5);
    EXPECT_EQ(shared.EditSymbolProperties.Version, 0.5F);
    QFocusEvent leaving(QEvent::FocusOut);
    QCoreApplication::sendEvent(&version, &leaving);
    EXPECT_EQ(version.value(), 1.0);
    EXPECT_EQ(shared.EditSymbolProperties.Version, 1.0F);
    editor->hide();

    shared.EditSymbolProperties.Setting2 = 1; // a new symbol keeps nothing of it
    openNewSymbol(28);
    editor->ctoptPropertiesStyle[2]->click();
    EXPECT_EQ(shared.EditSymbolProperties.Setting2, 2);
    editor->hide();

    openNewSymbol(55);
    EXPECT_TRUE(editor->ctoptPropertiesCountDirection[0]->isChecked());
    editor->ctoptPropertiesCountDirection[1]->click();
    editor->ctoptPropertiesResetType[1]->click();
    EXPECT_EQ(shared.EditSymbolProperties.Setting2, 1);
    EXPECT_EQ(shared.EditSymbolProperties.Setting1, 1);
}

TEST(VersionSpin, StepsByTenthsBetweenTheBounds)
{
    EXPECT_EQ(versionSpunDown(1.0), 1.0);
    EXPECT_DOUBLE_EQ(versionSpunDown(1.5), 1.4);
    EXPECT_DOUBLE_EQ(versionSpunUp(static_cast<float>(1.1)), 1.2);
    EXPECT_DOUBLE_EQ(versionSpunUp(static_cast<float>(99.9)), static_cast<float>(99.9));
    EXPECT_EQ(versionOnLeaving(0.5), 1.0);
    EXPECT_EQ(versionOnLeaving(2.5), 2.5);
    // Showing a stored value rounds it; only a change of a whole unit stores.
    EXPECT_FALSE(boxValueChanges(1.1, 1.1F, 2));
    EXPECT_FALSE(boxValueChanges(1.3, 1.25F, 1));
    EXPECT_TRUE(boxValueChanges(1.4, 1.25F, 1));
    EXPECT_TRUE(boxValueChanges(1.2, 1.1F, 2));
    EXPECT_EQ(shownAmperage(0.0F), 1.0F);
    EXPECT_EQ(shownAmperage(30.0F), 30.0F);
}

class ObjectPropertiesPage : public SymbolEditorTest {
protected:
    // Objects of the given types in frame 1, all selected.
    void selectObjects(std::vector<rw::DRAWINGOBJECT> objects)
    {
        auto& edited = editor->buffer.EditObjects;
        edited.assign(1, rw::DRAWINGOBJECT{});
        for (rw::DRAWINGOBJECT& o : objects) {
            o.GroupNumber = 1;
            o.Status = objects.size() == 1 ? kObjectOnlySelected : kObjectSelectedWithOthers;
            edited.push_back(o);
        }
        editor->ShowObjectProperties(kPointerTool);
    }
    static rw::DRAWINGOBJECT objectOf(int32_t type, int32_t displayBits = 0, int32_t fontSize = 10)
    {
        rw::DRAWINGOBJECT o{};
        o.ObjectType = type;
        o.Spare2 = displayBits;
        o.X2 = o.Y2 = 10;
        if (type == kTextBoxTool) o.Param2 = fontSize;
        return o;
    }
    std::vector<int32_t> rows() const { return shownRows(editor->picProperties); }
    std::string colourCaption() const { return editor->lblColorCaption->text().toStdString(); }
};

TEST_F(ObjectPropertiesPage, MixedDisplayBitsChooseNeitherOptionAndNoHidesBoth)
{
    openNewSymbol(kIndicatorLightClass);
    EXPECT_FALSE(editor->lblPropertiesCaption->isHidden());
    EXPECT_TRUE(rows().empty());

    selectObjects({objectOf(kLineTool, 0x04), objectOf(kLineTool, 0)});
    EXPECT_TRUE(editor->lblPropertiesCaption->isHidden());
    EXPECT_FALSE(editor->ctoptPrinting[0]->isChecked());
    EXPECT_FALSE(editor->ctoptPrinting[1]->isChecked());
    EXPECT_TRUE(editor->ctoptEditing[0]->isChecked());
    // Filling changed nothing.
    EXPECT_EQ(editor->buffer.EditObjects[2].Spare2, 0);

    editor->ctoptPrinting[1]->click();
    EXPECT_EQ(editor->buffer.EditObjects[1].Spare2, 0x04);
    EXPECT_EQ(editor->buffer.EditObjects[2].Spare2, 0x04);
    editor->ctoptRotate[1]->click();
    EXPECT_EQ(editor->buffer.EditObjects[1].Spare2, 0x0C);
}

TEST_F(ObjectPropertiesPage, TheRowsFollowTheSelectedTypes)
{
    openNewSymbol(kIndicatorLightClass);
    selectObjects({objectOf(kRectangleTool), objectOf(kTextBoxTool)});
    EXPECT_EQ(colourCaption(), "Border Color");
    EXPECT_EQ(rows(), (std::vector<int32_t>{0, 1, 2, 3, kColourRow}));

    selectObjects({objectOf(kFilledRectangleTool), objectOf(kFilledEllipseTool)});
    EXPECT_EQ(rows(), (std::vector<int32_t>{0, 1, 2, 3, kColourRow, kFillRow}));

    rw::DRAWINGOBJECT text = objectOf(kTextBoxTool);
    text.FillColor = PackTextCode("AB");
    selectObjects({text});
    EXPECT_EQ(colourCaption(), "Text Color:");
    EXPECT_EQ(rows(), (std::vector<int32_t>{0, 1, 2, 3, kColourRow, kFontSizeRow, kTextRow}));
    EXPECT_EQ(editor->txtPropertiesText->text(), QStringLiteral("AB"));
    editor->txtPropertiesText->setText(QStringLiteral("WXYZ"));
    const auto code = static_cast<uint32_t>(editor->buffer.EditObjects[1].FillColor);
    EXPECT_EQ(code & 0xFF, static_cast<uint32_t>('W'));
    EXPECT_EQ(code >> 24, static_cast<uint32_t>('Z'));
    EXPECT_EQ(PackTextCode("A"), 'A');
}

TEST_F(ObjectPropertiesPage, AFontSizeChosenGoesToEverySelectedTextBox)
{
    openNewSymbol(kIndicatorLightClass);
    selectObjects({objectOf(kTextBoxTool, 0, 10), objectOf(kTextBoxTool, 0, 10), objectOf(kTextBoxTool, 0, 12)});
    QComboBox& sizes = *editor->ctcomboPropertiesFontSize;
    EXPECT_EQ(sizes.itemText(0), QStringLiteral(" 4"));
    EXPECT_EQ(sizes.itemText(sizes.count() - 1), QStringLiteral(" 28"));
    EXPECT_EQ(sizes.currentIndex(), -1);
    const int fourteen = sizes.findText(QStringLiteral(" 14"));
    ASSERT_GE(fourteen, 0);
    sizes.setCurrentIndex(fourteen);
    emit sizes.activated(fourteen);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(editor->buffer.EditObjects[static_cast<size_t>(n)].Param2, 14);
    EXPECT_EQ(sizes.currentText(), QStringLiteral(" 14"));
}

TEST_F(ObjectPropertiesPage, ADrawingToolShowsItsDefaultsAndTheSwatchesChangeThem)
{
    openNewSymbol(kIndicatorLightClass);
    editor->SelectTool(kLineTool);
    EXPECT_EQ(colourCaption(), "Line Color");
    EXPECT_EQ(rows(), (std::vector<int32_t>{0, 1, 2, 3, kColourRow}));
    editor->SelectTool(kFilledRectangleTool);
    EXPECT_EQ(colourCaption(), "Border Color");
    EXPECT_EQ(rows(), (std::vector<int32_t>{0, 1, 2, 3, kColourRow, kFillRow}));
    editor->SelectTool(kTextBoxTool);
    EXPECT_EQ(colourCaption(), "Text Color:");
    EXPECT_EQ(editor->ctcomboPropertiesFontSize->currentText(), QStringLiteral(" 10"));

    std::vector<int32_t> offered;
    editor->colourChooser = [&](int32_t colour) {
        offered.push_back(colour);
        return 0x0000FF;
    };
    QTest::mouseClick(editor->lblPropertiesColor[0], Qt::LeftButton);
    EXPECT_EQ(editor->buffer.defaults.TextColor, 0x0000FF);
    EXPECT_EQ(editor->buffer.NewObjectColors[0], 0x0000FF);
    editor->ctoptRunning[1]->click();
    EXPECT_EQ(editor->buffer.defaults.drawmodebit_run, 1);

    editor->SelectTool(kPointerTool);
    selectObjects({objectOf(kFilledRectangleTool), objectOf(kLineTool)});
    QTest::mouseClick(editor->lblPropertiesColor[0], Qt::LeftButton);
    EXPECT_EQ(editor->buffer.EditObjects[1].ForeColor, 0x0000FF);
    EXPECT_EQ(editor->buffer.EditObjects[2].ForeColor, 0x0000FF);
    editor->colourChooser = [](int32_t) { return -1; };
    QTest::mouseClick(editor->lblPropertiesColor[0], Qt::LeftButton);
    EXPECT_EQ(editor->buffer.EditObjects[1].ForeColor, 0x0000FF);
    EXPECT_EQ(offered.size(), 2u);
}

TEST_F(ObjectPropertiesPage, ConnectionPointBoxesShowAndSetThePowerFlowBits)
{
    openNewSymbol(kIndicatorLightClass); // line code 1: the middle points 5 and 6
    for (int32_t point = 1; point <= 6; ++point)
        EXPECT_EQ(editor->picConnectionPoint[static_cast<size_t>(point)]->isHidden(), point < 5) << point;
    char* description = ACCESSSYMBOLCONNECTIONDESCRIPTION(0, 6, kIndicatorLightClass, nullptr);
    const std::string expected = rw::le::trim(description);
    RW16_FREESTRING(description);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(editor->Image2[6]->toolTip().toStdString(), expected);
    rw::DRAWINGOBJECT first = objectOf(kLineTool), second = objectOf(kLineTool);
    first.Spare1 = 0x20;
    selectObjects({first, second});
    QCheckBox& five = *editor->ctcheckPowerFlowBits[5];
    EXPECT_EQ(five.checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(editor->ctcheckPowerFlowBits[6]->checkState(), Qt::Unchecked);
    five.click();
    EXPECT_EQ(editor->buffer.EditObjects[1].Spare1, 0x20);
    EXPECT_EQ(editor->buffer.EditObjects[2].Spare1, 0x20);
    EXPECT_EQ(five.checkState(), Qt::Checked);
    five.click();
    EXPECT_EQ(editor->buffer.EditObjects[2].Spare1, 0);
}

TEST(ConnectionPoints, ShownByTheLineCodeAndPlacedAroundTheGrid)
{
    rw::LINECODE corners{};
    corners.Entries[0] = 3; // point 1
    corners.Entries[2] = 3; // point 3
    corners.Entries[4] = 1; // exists, takes no wire
    const auto shown = connectionPointsShown(corners);
    EXPECT_EQ(std::vector<bool>(shown.begin() + 1, shown.end()),
              (std::vector<bool>{true, false, true, false, false, false}));

    const QPoint grid(30, 20);
    const auto places = connectionPointPlaces(grid, QSize(311, 311), 311, QSize(27, 15), 15);
    EXPECT_EQ(places[1], QPoint(0, 20 + 311 - 2 - 15));         // bottom left
    EXPECT_EQ(places[3], QPoint(30 + 311 + 3, places[1].y()));  // bottom right
    EXPECT_EQ(places[2].y(), 16);
    EXPECT_EQ(places[5].y(), places[6].y());

    EXPECT_EQ(connectionDescriptionNumber(27, 1, 3), 6);
    EXPECT_EQ(connectionDescriptionNumber(60, 1, 6), 3);
    EXPECT_EQ(connectionDescriptionNumber(27, 0, 3), 3);
    EXPECT_EQ(connectionDescriptionNumber(28, 1, 3), 3);
}

TEST_F(SymbolEditorTest, AClassWithTwoBottomConnectionPointsShowsTwoPanelsAtTheBottomCorners)
{
    rw::CLASSRECORD record{};
    GETCLASSSTRUCTURE(kIndicatorLightClass, record);
    rw::LINECODE saved{};
    GETSYMBOLLINECODESTRUCTURE(saved, record.LineCodeNumber);
    rw::LINECODE corners{};
    corners.Entries[0] = corners.Entries[2] = 3;
    SETSYMBOLLINECODESTRUCTURE(corners, record.LineCodeNumber);
    openNewSymbol(kIndicatorLightClass);
    SETSYMBOLLINECODESTRUCTURE(saved, record.LineCodeNumber);

    std::vector<int32_t> shown;
    for (int32_t point = 1; point <= 6; ++point)
        if (!editor->picConnectionPoint[static_cast<size_t>(point)]->isHidden()) shown.push_back(point);
    EXPECT_EQ(shown, (std::vector<int32_t>{1, 3}));
    const QWidget& grid = *editor->PicDrawingGrid;
    const QFrame& left = *editor->picConnectionPoint[1];
    const QFrame& right = *editor->picConnectionPoint[3];
    EXPECT_EQ(left.geometry().right() + 1 + 3, grid.x());
    EXPECT_EQ(right.x(), grid.geometry().right() + 1 + 3);
    EXPECT_EQ(left.y(), right.y());
    EXPECT_GT(left.y(), grid.y() + grid.height() / 2);
}

TEST_F(SymbolEditorTest, TheTabBarShowsOnePageAtATime)
{
    openNewSymbol(55);
    EXPECT_FALSE(editor->picPropertiesWindow[0]->isHidden());
    EXPECT_TRUE(editor->picPropertiesWindow[1]->isHidden());
    editor->PropertiesTabToolBar->setCurrentIndex(1);
    EXPECT_TRUE(editor->picPropertiesWindow[0]->isHidden());
    EXPECT_FALSE(editor->picPropertiesWindow[1]->isHidden());
    EXPECT_EQ(editor->PropertiesTabToolBar->tabToolTip(1), QStringLiteral("Display The Symbol Properties"));
}

} // namespace
} // namespace relaywright
