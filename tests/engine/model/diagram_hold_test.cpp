// Writing a copy of the diagram while its tables are held aside: the save's
// tidy-up and a text stored for the copy reach the file, and the tables the
// user goes on with come back unchanged, at the same addresses.

#include "diagram_file_fixture.h"

#include <cstring>

namespace rw16::testing {
namespace {

template <class T> std::vector<uint8_t> bytesOf(const EngineArray<T>& table)
{
    std::vector<uint8_t> bytes;
    for (const T& record : table) {
        const auto* first = reinterpret_cast<const uint8_t*>(&record);
        bytes.insert(bytes.end(), first, first + sizeof(T));
    }
    return bytes;
}

std::vector<std::string> textsOf(const TextArray& texts) { return {texts.begin(), texts.end()}; }

// What a save's tidy-up and a stored text may change, as the user has it.
struct LiveState {
    std::vector<uint8_t> objects, pictureObjects, grid, cell;
    std::vector<std::string> fonts, descriptions, objectTexts;
    rw::FONTOPTIONS terminalStyle{}, terminalStyleWindow0{};
    OwnerInformation owner{};
    const void* objectStorage = nullptr;
    const void* cellStorage = nullptr;

    static LiveState now()
    {
        LiveState s;
        s.objects = bytesOf(*drawingObjects(kDiagramObjectSet));
        s.pictureObjects = bytesOf(*drawingObjects(kSymbolPictureObjectSet));
        s.grid = bytesOf(gridReferences());
        const PackedCell& cell = *ladderCell(2, 1, 3);
        s.cell.assign(cell.data(), cell.data() + cell.size());
        s.fonts = textsOf(fontTable());
        s.descriptions = textsOf(descriptionTexts());
        s.objectTexts = textsOf(*drawingTexts(kDiagramObjectSet));
        s.terminalStyle = textStyleAt100(TextStyleKind::TerminalId);
        s.terminalStyleWindow0 = *textStyle(TextStyleKind::TerminalId, 0);
        s.owner = ownerInformation();
        s.objectStorage = drawingObjects(kDiagramObjectSet)->at(1);
        s.cellStorage = &cell;
        return s;
    }
    bool operator==(const LiveState& o) const
    {
        return objects == o.objects && pictureObjects == o.pictureObjects && grid == o.grid &&
               cell == o.cell && fonts == o.fonts && descriptions == o.descriptions &&
               objectTexts == o.objectTexts &&
               std::memcmp(&terminalStyle, &o.terminalStyle, sizeof terminalStyle) == 0 &&
               std::memcmp(&terminalStyleWindow0, &o.terminalStyleWindow0, sizeof terminalStyle) == 0 &&
               owner == o.owner && objectStorage == o.objectStorage && cellStorage == o.cellStorage;
    }
};

class DiagramHold : public DiagramFileTest {
protected:
    // The rich diagram with what the tidy-up takes away or changes: an
    // object of no type first, a text box whose text is blank, a font no
    // text uses, a terminal-ID style without a font, no owner text.
    void buildUntidyDiagram()
    {
        buildRichDiagram();
        DrawingObjectArray& objects = *drawingObjects(kDiagramObjectSet);
        objects.dim(0, 3);
        gridReferences().dim(0, 3);
        objects.at(1)->ObjectType = 0;
        objects.at(2)->ObjectType = kRectangleObject;
        objects.at(3)->ObjectType = kTextBoxObject;
        objects.at(3)->Param1 = 1;
        objects.at(3)->Param4 = 1;
        setText(*drawingTexts(kDiagramObjectSet), {"   "});
        setText(fontTable(), {"Arial", "Unused Face"});
        textStyleAt100(TextStyleKind::TerminalId).FontIndex = 0;
        textStyle(TextStyleKind::TerminalId, 0)->FontIndex = 0;
        ownerInformation().fill('\0');
    }

    // The engine's tables as the tidy-up leaves the untidy diagram: the
    // object of no type gone, the text box without its blank text, the
    // unused font gone, the terminal-ID style in "Arial", the owner blank.
    static void expectTidied()
    {
        const DrawingObjectArray& objects = *drawingObjects(kDiagramObjectSet);
        ASSERT_EQ(objects.upper(), 2);
        EXPECT_EQ(objects.at(1)->ObjectType, kRectangleObject);
        EXPECT_EQ(objects.at(2)->ObjectType, kTextBoxObject);
        EXPECT_EQ(objects.at(2)->Param4, 0) << "the blank text stays";
        EXPECT_EQ(textsOf(fontTable()), (std::vector<std::string>{"", "Arial"}));
        EXPECT_EQ(textStyleAt100(TextStyleKind::TerminalId).FontIndex, 1);
        EXPECT_EQ(ownerInformation()[0], ' ');
    }
};

TEST_F(DiagramHold, ACopyWrittenWhileHeldIsTidiedAndTheLiveTablesStayAsTheyWere)
{
    buildUntidyDiagram();
    const LiveState before = LiveState::now();

    ASSERT_EQ(HOLDDIAGRAMTABLES(), 1);
    EXPECT_EQ(HOLDDIAGRAMTABLES(), 0) << "a second hold over the first";
    // What an open editor stores for the copy: the description of cell 2,1,3.
    EXPECT_EQ(EDITELEMENTINDESCRIPTIONTEXTARRAY(1, "TYPED-IN-THE-EDITOR"), 1);
    ASSERT_FALSE(saveDiagram(path("copy.rwd"), {}, "").failed());
    PUTBACKDIAGRAMTABLES();

    EXPECT_TRUE(LiveState::now() == before) << "the held tables did not come back as they were";
    EXPECT_EQ(textAt(descriptionTexts(), 1), "Motor");
    // Released: a later hold is taken again.
    ASSERT_EQ(HOLDDIAGRAMTABLES(), 1);
    PUTBACKDIAGRAMTABLES();
    PUTBACKDIAGRAMTABLES(); // without a hold, nothing happens
    EXPECT_TRUE(LiveState::now() == before);

    ASSERT_FALSE(loadDiagram(path("copy.rwd")).error.failed());
    EXPECT_EQ(textAt(descriptionTexts(), 1), "TYPED-IN-THE-EDITOR");
    expectTidied();
}

// Each hold's working copy holds the cells as the user has them then, though
// it reuses the memory of the one before: what a copy changed in its own
// (a run's cells shown as the switch-off leaves them) is not in the next, and
// a diagram made larger meanwhile is held at its new size.
TEST_F(DiagramHold, EachHoldCopiesTheCellsAsTheyAreThen)
{
    buildRichDiagram();
    const int32_t frame = cellValue(*ladderCell(2, 1, 3), cellfield::kFrame);
    ASSERT_EQ(HOLDDIAGRAMTABLES(), 1);
    setCellValue(*ladderCell(2, 1, 3), cellfield::kFrame, frame + 1); // the copy's own
    PUTBACKDIAGRAMTABLES();
    setCellValue(*ladderCell(1, 0, 1), cellfield::kFrame, 3); // the user's, after it

    ASSERT_EQ(HOLDDIAGRAMTABLES(), 1);
    EXPECT_EQ(cellValue(*ladderCell(2, 1, 3), cellfield::kFrame), frame);
    EXPECT_EQ(cellValue(*ladderCell(1, 0, 1), cellfield::kFrame), 3);
    PUTBACKDIAGRAMTABLES();

    const int32_t rungs = cellTableRungs() + 3, columns = cellTableColumns();
    sizeCellTable(rungs, columns);
    setCellValue(*ladderCell(rungs, 1, columns), cellfield::kFrame, 4);
    ASSERT_EQ(HOLDDIAGRAMTABLES(), 1);
    EXPECT_EQ(cellTableRungs(), rungs);
    ASSERT_NE(ladderCell(rungs, 1, columns), nullptr);
    EXPECT_EQ(cellValue(*ladderCell(rungs, 1, columns), cellfield::kFrame), 4);
    PUTBACKDIAGRAMTABLES();
}

TEST_F(DiagramHold, AnOrdinarySaveStillTidiesTheDiagram)
{
    buildUntidyDiagram();
    ASSERT_FALSE(saveDiagram(path("plain.rwd"), {}, "").failed());
    expectTidied();
}

} // namespace
} // namespace rw16::testing
