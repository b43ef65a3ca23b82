/*
 * Checks that removing drawing objects, texts and pictures leaves the related tables in step: the
 * object array, its grid references, the text pool, the picture slots and their temporary files.
 * Tests fill object set 0 or 1 through the store helpers, call a clean-up routine and read the
 * surviving types and text indexes back. Object and text numbers count from 1. The engine tables
 * are global, so the fixture resets them after each test. The last test stands apart and checks
 * how a font is built and handed to a window.
 */
#include "engine/model/drawing_layer.h"
#include "engine/model/setup.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "platform/user/standard_windows.h"
#include "platform/user/user.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace rw16;

namespace {

rw::DRAWINGOBJECT object(int32_t type, int32_t param4 = 0, int32_t status = 0)
{
    rw::DRAWINGOBJECT o{};
    o.ObjectType = type;
    o.Param4 = param4;
    o.Status = status;
    o.X1 = 100 + type; // tells the records apart
    return o;
}

void storeObjects(int32_t set, const std::vector<rw::DRAWINGOBJECT>& objects)
{
    SIZEDRAWINGOBJECTARRAY(set, static_cast<int32_t>(objects.size()));
    for (size_t i = 0; i < objects.size(); ++i) {
        rw::DRAWINGOBJECT o = objects[i];
        ACCESSDRAWINGOBJECTSTRUCTURE(1, set, static_cast<int32_t>(i) + 1, o);
    }
}

void storeTexts(int32_t set, const std::vector<std::string>& texts)
{
    SIZEDRAWINGTEXTARRAY(set, static_cast<int32_t>(texts.size()), 0);
    for (size_t i = 0; i < texts.size(); ++i) setTextAt(*drawingTexts(set), static_cast<int32_t>(i) + 1, texts[i].c_str());
}

std::vector<int32_t> types(int32_t set)
{
    std::vector<int32_t> found;
    for (const rw::DRAWINGOBJECT& o : objectRecords(*drawingObjects(set))) found.push_back(o.ObjectType);
    return found;
}

// Param4 is a text index only in a text box. In a picture it is a slot number, so other types are
// left out.
std::vector<int32_t> textIndexes(int32_t set)
{
    std::vector<int32_t> found;
    for (const rw::DRAWINGOBJECT& o : objectRecords(*drawingObjects(set)))
        if (o.ObjectType == kTextBoxObject) found.push_back(o.Param4);
    return found;
}

// A window that keeps the font it is given.
class FontWindow : public user::MemoryWindow {
public:
    void setFont(gdi::HFONT font, bool) override { font_ = font; }
    gdi::HFONT font() const override { return font_; }

private:
    gdi::HFONT font_ = 0;
};

class DrawingCleanUp : public ::testing::Test {
protected:
    void TearDown() override
    {
        setUpDrawingLayer();
        // QTemporaryDir removes its folder when the test body ends, before this runs, so the path
        // set by the picture test has to be replaced.
        SETDLLPATHS("", "");
    }
};

} // namespace

TEST_F(DrawingCleanUp, DeletingTheOnlyObjectEmptiesBothArrays)
{
    storeObjects(0, {object(kLineObject)});
    EXPECT_EQ(DELETEDRAWINGOBJECT(1), 0);
    EXPECT_EQ(GETUBDRAWINGOBJECTS(0), 0);
    // Selector 2 asks for the upper bound of the grid references, which shrink together with set
    // 0.
    EXPECT_EQ(GETUBDRAWINGOBJECTS(2), 0);
    EXPECT_EQ(DELETEDRAWINGOBJECT(1), 0);
}

TEST_F(DrawingCleanUp, DeletingTheSelectionTakesItsTextsAlong)
{
    storeTexts(0, {"first", "second", "third"});
    // Objects 2, 3 and 5 are selected and go. The group container, object 6, does not count as
    // selected and stays.
    storeObjects(0, {object(kTextBoxObject, 1), object(kLineObject, 0, kObjectOnlySelected),
                     object(kTextBoxObject, 2, kObjectSelectedWithOthers), object(kTextBoxObject, 3),
                     object(kRectangleObject, 0, kObjectSelectedWithOthers), object(kRectangleObject, 0, kObjectGroupContainer)});
    DELETEHIGHLIGHTEDDRAWOBJECTS();
    EXPECT_EQ(types(0), std::vector<int32_t>({kTextBoxObject, kTextBoxObject, kRectangleObject}));
    // Text 2 went with object 3, so "third" moved from 3 to 2 and the remaining box's index
    // followed it.
    EXPECT_EQ(textIndexes(0), std::vector<int32_t>({1, 2}));
    EXPECT_EQ(GETUBDRAWINGTEXT(0), 2);
    EXPECT_EQ(textAt(*drawingTexts(0), 2), "third");
    EXPECT_EQ(GETUBDRAWINGOBJECTS(2), 3);
}

TEST_F(DrawingCleanUp, InvalidObjectsGoWithTheirGridReferences)
{
    storeObjects(0, {object(1), object(0), object(3), object(4), object(-2), object(6)});
    // Each rung equals its object's number, so the rungs left over show which grid references
    // survived: 2 and 5 must go with the types 0 and -2.
    for (int32_t n = 1; n <= 6; ++n) {
        rw::DrawingObjectGridReference r{};
        r.Rung[0] = n;
        SETDRAWINGOBJECTGRIDREFERENCESTRUCTURE(n, r);
    }
    REMOVEINVALIDDRAWINGOBJECTS();
    EXPECT_EQ(types(0), std::vector<int32_t>({1, 3, 4, 6}));
    std::vector<int32_t> rungs;
    for (int32_t n = 1; n <= GETUBDRAWINGOBJECTS(2); ++n) rungs.push_back(gridReferences().at(n)->Rung[0]);
    EXPECT_EQ(rungs, std::vector<int32_t>({1, 3, 4, 6}));
}

TEST_F(DrawingCleanUp, EmptyTextsAreRemoved)
{
    // The flag tells whether the text stays. Blanks around at most one line break count as empty;
    // a tab or two line breaks do not.
    const std::vector<std::pair<std::string, bool>> cases{
        {"  ", false}, {"\n", false}, {"\r", false}, {"\r\n", false}, {" \n ", false}, {"", false},
        {"\t", true},  {"a", true},   {"\n\n", true},
    };
    std::vector<std::string> texts;
    std::vector<rw::DRAWINGOBJECT> objects;
    for (size_t i = 0; i < cases.size(); ++i) {
        texts.push_back(cases[i].first);
        objects.push_back(object(kTextBoxObject, static_cast<int32_t>(i) + 1));
    }
    objects.push_back(object(kTextBoxObject, 0));
    for (int32_t set : {0, 1}) {
        storeTexts(set, texts);
        storeObjects(set, objects);
    }
    EXPECT_EQ(REMOVEINVALIDDRAWINGTEXTPROCEDURE(1), 6);
    EXPECT_EQ(REMOVEINVALIDDRAWINGTEXT(GETDRAWINGOBJECTARRAYPTR(0), 0), 6);
    EXPECT_EQ(REMOVEINVALIDDRAWINGTEXTPROCEDURE(2), 0);
    for (int32_t set : {0, 1}) {
        EXPECT_EQ(GETUBDRAWINGTEXT(set), 3);
        // Texts 7, 8 and 9 survive as 1, 2 and 3. The six boxes whose text went stay in the array
        // with index 0.
        EXPECT_EQ(textIndexes(set), std::vector<int32_t>({0, 0, 0, 0, 0, 0, 1, 2, 3, 0}));
        EXPECT_EQ(textAt(*drawingTexts(set), 1), "\t");
    }
}

TEST_F(DrawingCleanUp, APictureSlotGoesWithItsLastUser)
{
    QTemporaryDir dir;
    const std::string temp = dir.path().toStdString();
    SETDLLPATHS("", temp.c_str());
    const std::filesystem::path file = temp + "/bitmap_4.tmp";
    std::ofstream(file) << "picture";
    char* name = GETBITMAPOBJECTTEMPFILENAME(4);
    EXPECT_STREQ(name, "bitmap_4.tmp");
    RW16_FREESTRING(name);

    const int live = gdi::CountLiveObjects();
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    SIZEDLLBITMAPOBJECTARRAY(9);
    SETDLLBITMAPOBJECTARRAY(4, rw::DisplayBitmap{gdi::CreateBitmapFromImage(image), 0, 0});
    storeObjects(0, {object(kPictureObject, 4), object(kLineObject), object(kPictureObject, 4)});

    // Objects 1 and 3 share slot 4. Object 1 only drops its reference, as object 3 still needs the
    // bitmap and the file.
    DELETEBITMAPOBJECTPTR(GETDRAWINGOBJECTARRAYPTR(0), 1);
    EXPECT_EQ(drawingObjects(0)->at(1)->Param4, 0);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(gdi::CountLiveObjects(), live + 1);

    DELETEBITMAPOBJECTPTR(GETDRAWINGOBJECTARRAYPTR(0), 3);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(gdi::CountLiveObjects(), live);
    // The non-zero start values make sure that the zero read below was written by the call.
    rw::DisplayBitmap slot{1, 1, 1};
    GETDLLBITMAPOBJECTARRAY(4, slot);
    EXPECT_EQ(slot.Bitmap, 0);

    // Slot 5 holds no bitmap, yet the object's reference still has to be cleared.
    storeObjects(0, {object(kPictureObject, 5)});
    DELETEBITMAPOBJECTPTR(12345, 1); // not an object array
    DELETEBITMAPOBJECTPTRPROCEDURE(1);
    EXPECT_EQ(drawingObjects(0)->at(1)->Param4, 0);
}

TEST_F(DrawingCleanUp, TextBoxFontGoesToTheWindow)
{
    const user::HWND window = user::RegisterWindow(std::make_shared<FontWindow>());
    const gdi::HFONT font = SETTEXTBOXFONT(window, "Arial", 10.5f, 1, 0, 1);
    ASSERT_NE(font, 0);
    EXPECT_EQ(user::GetWindowFont(window), font);
    const QFont qt = gdi::FontOf(font);
    EXPECT_EQ(qt.pixelSize(), 13); // 10 points (halves to even) at 96 pixels per inch
    EXPECT_TRUE(qt.bold());
    EXPECT_TRUE(qt.underline());
    EXPECT_FALSE(qt.italic());
    // The window lets go of the font before it is deleted, so that it does not hold a dead handle.
    user::SetWindowFont(window, 0, 0);
    user::UnregisterWindow(window);
    gdi::DeleteObject(font);
}
