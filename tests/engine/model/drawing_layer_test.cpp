/*
 * Exercises the tables behind the drawing layer through the engine's routines: two sets of drawing
 * objects, the grid references kept for set 0, text pools, legend tables and picture slots. Text
 * boxes and pictures point into the pools and slots by number through Param4, so many tests change
 * a table and check that these numbers follow. Objects and texts count from 1, and a Param4 of 0
 * stands for none. The ACCESS routines choose their operation by the first argument. The tables
 * are global, so the fixture resets them before and after each test.
 */
#include "engine/model/drawing_layer.h"
#include "engine/model/model_services.h"
#include "engine/model/setup.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

using namespace rw16;

namespace {

// A record whose 22 fields all differ, so a copy that drops or moves one shows.
rw::DRAWINGOBJECT distinctRecord(int32_t seed)
{
    // With seed 100 the fields hold 101, 108 and so on up to 248. Seed 200 gives 201 to 348 and
    // shares no value with it, so records made from these two cannot be mistaken for each other.
    std::array<int32_t, 22> values{};
    for (size_t i = 0; i < values.size(); ++i) values[i] = seed + 7 * static_cast<int32_t>(i) + 1;
    rw::DRAWINGOBJECT record{};
    std::memcpy(&record, values.data(), sizeof record);
    return record;
}

rw::DRAWINGOBJECT layerObject(int32_t type, int32_t param4 = 0)
{
    rw::DRAWINGOBJECT record{};
    record.ObjectType = type;
    record.Param4 = param4;
    return record;
}

rw::DRAWINGOBJECT line(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    rw::DRAWINGOBJECT record = layerObject(kLineObject);
    record.X1 = x1;
    record.Y1 = y1;
    record.X2 = x2;
    record.Y2 = y2;
    return record;
}

void storeLayerObjects(int32_t set, const std::vector<rw::DRAWINGOBJECT>& records)
{
    // The size comes first because writes beyond the upper bound are ignored. For set 0 this also
    // sizes the grid references.
    SIZEDRAWINGOBJECTARRAY(set, static_cast<int32_t>(records.size()));
    for (size_t i = 0; i < records.size(); ++i) {
        rw::DRAWINGOBJECT record = records[i];
        ACCESSDRAWINGOBJECTSTRUCTURE(1, set, static_cast<int32_t>(i) + 1, record);
    }
}

rw::DRAWINGOBJECT readObject(int32_t set, int32_t n)
{
    // An object number out of range leaves the record as it is, so the caller then gets zeros.
    rw::DRAWINGOBJECT record{};
    ACCESSDRAWINGOBJECTSTRUCTURE(0, set, n, record);
    return record;
}

std::string drawingText(int32_t set, int32_t n)
{
    // ACCESSDRAWINGTEXT takes the strlen of the buffer as its capacity. The buffer is therefore
    // filled with blanks; zero bytes would read as no room.
    std::string buffer(static_cast<size_t>(GETDRAWINGTEXTLENGTH(set, n)), ' ');
    ACCESSDRAWINGTEXT(0, set, n, buffer.data());
    return buffer;
}

class DrawingLayer : public ::testing::Test {
protected:
    // Resetting on both sides keeps a test independent of whatever ran before it and leaves
    // nothing behind for other fixtures.
    void SetUp() override { setUpDrawingLayer(); }
    void TearDown() override { setUpDrawingLayer(); }
};

} // namespace

TEST_F(DrawingLayer, TablesAtLoad)
{
    for (int32_t which : {0, 1, 2}) EXPECT_EQ(GETUBDRAWINGOBJECTS(which), 0);
    EXPECT_EQ(GETUBDRAWINGTEXT(0), 0);
    EXPECT_EQ(GETUBDRAWINGTEXT(1), 0);
    EXPECT_EQ(GETUBLEGENDOBJECTS(), 0);
    EXPECT_EQ(GETUBLEGENDTEXT(), 0);
    EXPECT_EQ(GETUBLEGENDFONTTABLE(), 0);
    EXPECT_EQ(GETUBBITMAPOBJECTARRAY(), 9);
    EXPECT_NE(GETDRAWINGOBJECTARRAYPTR(0), 0);
    EXPECT_NE(GETDRAWINGOBJECTARRAYPTR(0), GETDRAWINGOBJECTARRAYPTR(1));
    EXPECT_EQ(GETDRAWINGOBJECTARRAYPTR(7), GETDRAWINGOBJECTARRAYPTR(1)); // any non-zero set is set 1
}

TEST_F(DrawingLayer, BadSetsAndSizesAreIgnored)
{
    SIZEDRAWINGOBJECTARRAY(0, 3);
    // This size and the next are out of range, so the upper bound of 3 from the first call stays.
    SIZEDRAWINGOBJECTARRAY(0, -1);
    SIZEDRAWINGOBJECTARRAY(0, kTableUpperLimit + 1);
    // 2 is no object set here, although GETUBDRAWINGOBJECTS accepts it for the grid references.
    // The 5 must not reach them.
    SIZEDRAWINGOBJECTARRAY(2, 5);
    EXPECT_EQ(GETUBDRAWINGOBJECTS(0), 3);
    EXPECT_EQ(GETUBDRAWINGOBJECTS(2), 3);
    EXPECT_EQ(GETUBDRAWINGOBJECTS(3), 0);
    // Operation 2 grows a set by one and returns the new upper bound, so 0 means refused.
    // Operation 9 does not exist.
    EXPECT_EQ(ACCESSDRAWINGOBJECTARRAY(2, 2, 0), 0);
    EXPECT_EQ(ACCESSDRAWINGOBJECTARRAY(9, 0, 0), 0);
    EXPECT_EQ(GETUBDRAWINGTEXT(2), 0);
    EXPECT_EQ(EDITELEMENTINDRAWINGTEXTSTRINGARRAYPROCEDURE(2, "text", 0), 0);

    rw::DRAWINGOBJECT record = distinctRecord(5);
    ACCESSDRAWINGOBJECTSTRUCTURE(1, 0, 4, record); // beyond the upper bound
    ACCESSDRAWINGOBJECTSTRUCTURE(0, 0, 4, record);
    EXPECT_EQ(record.Handle, distinctRecord(5).Handle);
    EXPECT_EQ(GETDRAWINGOBJECTTYPE(0, 4), 0);
    EXPECT_EQ(ACCESSDRAWINGOBJECTSTATUS(0, 5, 1, 0), 0);
}

TEST_F(DrawingLayer, GrowingStopsAtTenThousandObjects)
{
    SIZEDRAWINGOBJECTARRAY(0, 9999);
    EXPECT_EQ(ACCESSDRAWINGOBJECTARRAY(2, 0, 0), 10000);
    EXPECT_EQ(GETUBDRAWINGOBJECTS(2), 10000);

    EXPECT_EQ(ACCESSDRAWINGOBJECTARRAY(2, 0, 0), 0);
    EXPECT_EQ(ACCESSDRAWINGOBJECTARRAY(3, 0, 1), 0); // a duplicate would pass the limit too
    EXPECT_EQ(INCREASEDRAWINGOBJECTARRAY(GETDRAWINGOBJECTARRAYPTR(0)), 0);
    EXPECT_EQ(GETUBDRAWINGOBJECTS(0), 10000);
    EXPECT_EQ(GETUBDRAWINGOBJECTS(2), 10000);
}

TEST_F(DrawingLayer, ResizingKeepsRecordsAndGridReferencesTogether)
{
    storeLayerObjects(0, {line(1, 2, 3, 4), line(5, 6, 7, 8)});
    rw::DrawingObjectGridReference reference{};
    reference.Rung[0] = 4;
    SETDRAWINGOBJECTGRIDREFERENCESTRUCTURE(2, reference);

    // Operation 1 resizes and keeps the contents. It returns 0 even on success, so the upper
    // bounds tell whether it worked.
    EXPECT_EQ(ACCESSDRAWINGOBJECTARRAY(1, 0, 3), 0);
    EXPECT_EQ(GETUBDRAWINGOBJECTS(0), 3);
    EXPECT_EQ(GETUBDRAWINGOBJECTS(2), 3);
    EXPECT_EQ(readObject(0, 2).X1, 5);
    rw::DrawingObjectGridReference read{};
    GETDRAWINGOBJECTGRIDREFERENCESTRUCTURE(2, read);
    EXPECT_EQ(read.Rung[0], 4);

    EXPECT_EQ(ACCESSDRAWINGOBJECTARRAY(2, 1, 0), 1); // set 1 has no grid references
    EXPECT_EQ(GETUBDRAWINGOBJECTS(2), 3);

    RESIZEDRAWINGOBJECTARRAY(GETDRAWINGOBJECTARRAYPTR(1), 4);
    EXPECT_EQ(GETUBDRAWINGOBJECTS(1), 4);
    EXPECT_EQ(INCREASEDRAWINGOBJECTARRAY(GETDRAWINGOBJECTARRAYPTR(1)), 5);
    rw::DRAWINGOBJECT stranger{};
    // A record owned by the caller cannot be grown by the engine, so its address is refused with
    // 0.
    EXPECT_EQ(INCREASEDRAWINGOBJECTARRAY(GETSYMBOLDRAWEDITARRAYPTR(stranger)), 0); // not an engine array
    EXPECT_EQ(GETUBDRAWINGOBJECTS(1), 5);
}

TEST_F(DrawingLayer, DuplicateDiffersOnlyInHandle)
{
    storeLayerObjects(0, {distinctRecord(100), distinctRecord(200)});
    rw::DrawingObjectGridReference reference{};
    // Each array gets its own range, such as 10 to 13 for rungs and 20 to 23 for columns, so
    // mixed-up fields show. Plane only alternates between 0 and 1.
    for (int i = 0; i < 4; ++i) {
        reference.Rung[i] = 10 + i;
        reference.Column[i] = 20 + i;
        reference.Plane[i] = i % 2;
        reference.XOffset[i] = 30 + i;
        reference.YOffset[i] = 40 + i;
    }
    SETDRAWINGOBJECTGRIDREFERENCESTRUCTURE(2, reference);

    // The copy goes to the end: object 2 of 2 becomes object 3, and its grid reference is copied
    // along.
    const int32_t copy = ACCESSDRAWINGOBJECTARRAY(3, 7, 2); // the set argument is ignored
    ASSERT_EQ(copy, 3);
    EXPECT_EQ(GETUBDRAWINGOBJECTS(2), 3);

    rw::DRAWINGOBJECT expected = distinctRecord(200);
    rw::DRAWINGOBJECT duplicate = readObject(0, copy);
    EXPECT_GT(duplicate.Handle, 0);
    for (int32_t n = 1; n <= 2; ++n) EXPECT_NE(duplicate.Handle, readObject(0, n).Handle);
    // The new handle is not known beforehand, so it is put into the expected record; the byte
    // comparison then covers the other fields.
    expected.Handle = duplicate.Handle;
    EXPECT_EQ(std::memcmp(&duplicate, &expected, sizeof expected), 0);

    rw::DrawingObjectGridReference copied{};
    GETDRAWINGOBJECTGRIDREFERENCESTRUCTURE(copy, copied);
    EXPECT_EQ(std::memcmp(&copied, &reference, sizeof reference), 0);

    EXPECT_EQ(ACCESSDRAWINGOBJECTARRAY(3, 0, 0), 0);
    EXPECT_EQ(ACCESSDRAWINGOBJECTARRAY(3, 0, 9), 0);
    EXPECT_EQ(GETUBDRAWINGOBJECTS(0), 3);
}

TEST_F(DrawingLayer, NewHandlesSkipTheHandlesInUse)
{
    storeLayerObjects(0, {line(0, 0, 1, 1), line(0, 0, 1, 1), line(0, 0, 1, 1)});
    // Operation 2 hands out a new handle and compares it with the objects from the given number
    // upwards. If it returns 10 here, 11 and 12 are then given to objects 1 and 2, and the next
    // one is 13.
    const int32_t first = ACCESSDRAWINGOBJECTHANDLE(2, 0, 0);
    EXPECT_GT(first, 0);
    // The counter's next two values are taken: the new handle steps past them.
    EXPECT_EQ(ACCESSDRAWINGOBJECTHANDLE(1, 1, first + 1), 1);
    EXPECT_EQ(ACCESSDRAWINGOBJECTHANDLE(1, 2, first + 2), 1);
    EXPECT_EQ(ACCESSDRAWINGOBJECTHANDLE(2, 0, 0), first + 3);
    // Objects below the start are not compared.
    EXPECT_EQ(ACCESSDRAWINGOBJECTHANDLE(1, 3, first + 4), 1);
    // Object 3 is itself the start and is compared: it holds first + 4, so the result is first +
    // 5.
    EXPECT_EQ(ACCESSDRAWINGOBJECTHANDLE(2, 3, 0), first + 5);
    EXPECT_EQ(ACCESSDRAWINGOBJECTHANDLE(2, 1, 0), first + 6);

    EXPECT_EQ(ACCESSDRAWINGOBJECTHANDLE(2, 4, 0), -1); // start beyond the upper bound
    EXPECT_GT(ACCESSDRAWINGOBJECTHANDLE(2, -5, 0), 0); // a negative start counts from 1
    EXPECT_EQ(ACCESSDRAWINGOBJECTHANDLE(9, 1, 0), 0);
}

TEST_F(DrawingLayer, HandleLookups)
{
    storeLayerObjects(0, {line(0, 0, 1, 1), line(0, 0, 1, 1)});
    // Operation 1 writes a handle, 0 reads it, and 3 searches for the object that has it.
    EXPECT_EQ(ACCESSDRAWINGOBJECTHANDLE(1, 2, 777), 1);
    EXPECT_EQ(ACCESSDRAWINGOBJECTHANDLE(0, 2, 0), 777);
    EXPECT_EQ(ACCESSDRAWINGOBJECTHANDLE(3, 777, 0), 2);
    EXPECT_EQ(ACCESSDRAWINGOBJECTHANDLE(3, 778, 0), 0);
    // All three numbers lie outside objects 1 to 2. The -1 reports that; a 0 would look like a
    // handle that was not set.
    for (int32_t n : {0, 3, -1}) {
        EXPECT_EQ(ACCESSDRAWINGOBJECTHANDLE(0, n, 0), -1);
        EXPECT_EQ(ACCESSDRAWINGOBJECTHANDLE(1, n, 5), -1);
    }
}

TEST_F(DrawingLayer, StatusTypeAndOptionBits)
{
    storeLayerObjects(1, {layerObject(kEllipseObject)});
    EXPECT_EQ(GETDRAWINGOBJECTTYPE(1, 1), kEllipseObject);
    EXPECT_EQ(ACCESSDRAWINGOBJECTSTATUS(1, 1, 1, kObjectOnlySelected), 0);
    EXPECT_EQ(ACCESSDRAWINGOBJECTSTATUS(0, 1, 1, 0), kObjectOnlySelected);

    storeLayerObjects(0, {layerObject(kRectangleObject)});
    // The value is not copied into the options: -1 sets the one bit and not all of them.
    EXPECT_EQ(ACCESSDRAWINGOBJECTOPTIONS(1, 1, kHiddenOptionBit, -1), 0);
    EXPECT_EQ(ACCESSDRAWINGOBJECTOPTIONS(1, 1, 31, 1), 0);
    EXPECT_EQ(ACCESSDRAWINGOBJECTOPTIONS(0, 1, kHiddenOptionBit, 0), 1);
    EXPECT_EQ(readObject(0, 1).Options, static_cast<int32_t>(0x80000001u));
    EXPECT_EQ(ACCESSDRAWINGOBJECTOPTIONS(1, 1, kHiddenOptionBit, 0), 0);
    EXPECT_EQ(ACCESSDRAWINGOBJECTOPTIONS(0, 1, kHiddenOptionBit, 0), 0);
    // Bit 31 is the sign bit of Options, yet it has to read as 1 and not as -1.
    EXPECT_EQ(ACCESSDRAWINGOBJECTOPTIONS(0, 1, 31, 0), 1);
    EXPECT_EQ(ACCESSDRAWINGOBJECTOPTIONS(1, 1, 32, 1), 0); // no such bit
    EXPECT_EQ(ACCESSDRAWINGOBJECTOPTIONS(1, 2, 0, 1), 0);  // no such object
    EXPECT_EQ(readObject(0, 1).Options, static_cast<int32_t>(0x80000000u));
}

TEST_F(DrawingLayer, CountsByType)
{
    storeLayerObjects(0, {layerObject(kTextBoxObject), layerObject(kLineObject), layerObject(kTextBoxObject)});
    storeLayerObjects(1, {layerObject(kTextBoxObject)});
    EXPECT_EQ(GETTOTALOFDRAWINGOBJECTTYPEPROCEDURE(0, kTextBoxObject), 2);
    EXPECT_EQ(GETTOTALOFDRAWINGOBJECTTYPEPROCEDURE(1, kTextBoxObject), 1);
    EXPECT_EQ(GETTOTALOFDRAWINGOBJECTTYPEPROCEDURE(2, kTextBoxObject), 0);
    EXPECT_EQ(GETTOTALOFDRAWINGOBJECTTYPE(GETDRAWINGOBJECTARRAYPTR(0), kLineObject), 1);
    EXPECT_EQ(GETTOTALOFDRAWINGOBJECTTYPE(12345, kLineObject), 0);

    // Both text boxes get a status, but a group container is not counted as highlighted, so only
    // object 1 counts.
    ACCESSDRAWINGOBJECTSTATUS(1, 0, 1, kObjectOnlySelected);
    ACCESSDRAWINGOBJECTSTATUS(1, 0, 3, kObjectGroupContainer);
    EXPECT_EQ(GETTOTALHIGHLIGHTEDOBJECTTYPE(GETDRAWINGOBJECTARRAYPTR(0), 3, kTextBoxObject), 1);
    // The count is cut to the engine array's upper bound.
    EXPECT_EQ(GETTOTALHIGHLIGHTEDOBJECTTYPE(GETDRAWINGOBJECTARRAYPTR(0), 50, kTextBoxObject), 1);

    // The main program's own array: element 0 is not read.
    std::array<rw::DRAWINGOBJECT, 3> own{layerObject(kLineObject), layerObject(kLineObject), layerObject(kLineObject)};
    // The count of 2 covers elements 1 and 2, of which only 1 is selected. Starting at element 0
    // would give 2.
    own[0].Status = own[1].Status = kObjectSelectedWithOthers;
    EXPECT_EQ(GETTOTALHIGHLIGHTEDOBJECTTYPE(GETSYMBOLDRAWEDITARRAYPTR(own[0]), 2, kLineObject), 1);
}

TEST_F(DrawingLayer, LargestCoordinatesNeverBelowZero)
{
    EXPECT_EQ(GETDRAWINGOBJECTMAXX(), 0);
    storeLayerObjects(0, {line(-50, -40, -10, -90)});
    EXPECT_EQ(GETDRAWINGOBJECTMAXX(), 0);
    EXPECT_EQ(GETDRAWINGOBJECTMAXY(), 0);
    // Both ends of each line count: 60 is the start of the second line, 90 the end of the first.
    storeLayerObjects(0, {line(50, 40, 10, 90), line(60, 5, 0, 0)});
    EXPECT_EQ(GETDRAWINGOBJECTMAXX(), 60);
    EXPECT_EQ(GETDRAWINGOBJECTMAXY(), 90);
}

TEST_F(DrawingLayer, BoundingRect)
{
    // Element 0 is left zeroed. If it were read, left and top would come out as 0 instead of 10
    // and 40.
    std::array<rw::DRAWINGOBJECT, 2> own{rw::DRAWINGOBJECT{}, line(50, 40, 10, 90)};
    const intptr_t address = GETSYMBOLDRAWEDITARRAYPTR(own[0]);
    gdi::RECT rect{1, 2, 3, 4};
    EXPECT_EQ(GETDRAWINGOBJECTSBOUNDINGRECT(address, 0, rect), 0);
    EXPECT_EQ(rect.left, 1);
    EXPECT_EQ(rect.bottom, 4);

    // The line runs from right to left, so its ends have to be sorted: X1 50 and X2 10 give left
    // 10 and right 50.
    ASSERT_EQ(GETDRAWINGOBJECTSBOUNDINGRECT(address, 1, rect), 1);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 40);
    EXPECT_EQ(rect.right, 50);
    EXPECT_EQ(rect.bottom, 90);

    storeLayerObjects(0, {line(50, 40, 10, 90), line(-5, 100, 20, 60)});
    // The count of 9 is cut to the two stored objects. The union takes left and bottom from the
    // second line, top and right from the first.
    ASSERT_EQ(GETDRAWINGOBJECTSBOUNDINGRECT(GETDRAWINGOBJECTARRAYPTR(0), 9, rect), 1);
    EXPECT_EQ(rect.left, -5);
    EXPECT_EQ(rect.top, 40);
    EXPECT_EQ(rect.right, 50);
    EXPECT_EQ(rect.bottom, 100);
}

TEST_F(DrawingLayer, EditingTextPools)
{
    // Index 0 asks for a new text at the end. An empty or all-blank text is refused with 0 and
    // takes no place in the pool.
    EXPECT_EQ(EDITELEMENTINDRAWINGTEXTSTRINGARRAYPROCEDURE(0, "   ", 0), 0);
    EXPECT_EQ(EDITELEMENTINDRAWINGTEXTSTRINGARRAYPROCEDURE(0, "", 0), 0);
    EXPECT_EQ(GETUBDRAWINGTEXT(0), 0);

    // Trimming serves only the test for blank texts; the text itself is stored with its outer
    // blanks.
    EXPECT_EQ(EDITELEMENTINDRAWINGTEXTSTRINGARRAYPROCEDURE(0, " Motor ", 0), 1);
    EXPECT_EQ(EDITELEMENTINDRAWINGTEXTSTRINGARRAY(0, "\t", 0), 2); // only the blank is trimmed
    EXPECT_EQ(drawingText(0, 1), " Motor ");
    EXPECT_EQ(EDITELEMENTINDRAWINGTEXTSTRINGARRAY(0, "Pump", 1), 1);
    EXPECT_EQ(drawingText(0, 1), "Pump");
    EXPECT_EQ(EDITELEMENTINDRAWINGTEXTSTRINGARRAY(0, "Far", 3), 0); // beyond the pool
    EXPECT_EQ(GETUBDRAWINGTEXT(0), 2);
    EXPECT_EQ(GETUBDRAWINGTEXT(1), 0);

    EXPECT_EQ(DELETEELEMENTINDRAWINGTEXTSTRINGARRAYPROCEDURE(0, 3), 0);
    EXPECT_EQ(DELETEELEMENTINDRAWINGTEXTSTRINGARRAYPROCEDURE(0, 0), 0);
    // Later texts move down, so the tab becomes text 1.
    EXPECT_EQ(DELETEELEMENTINDRAWINGTEXTSTRINGARRAY(0, 1), 1);
    EXPECT_EQ(GETUBDRAWINGTEXT(0), 1);
    EXPECT_EQ(drawingText(0, 1), "\t");
}

TEST_F(DrawingLayer, TextsIntoCallerBuffers)
{
    SIZEDRAWINGTEXTARRAY(1, 2, 0);
    char text[] = "Valve";
    ACCESSDRAWINGTEXT(1, 1, 2, text);
    EXPECT_EQ(GETDRAWINGTEXTLENGTH(1, 2), 5);

    char small[] = "   |";
    ACCESSDRAWINGTEXT(0, 1, 2, small);
    EXPECT_STREQ(small, "Valv"); // strlen is the capacity: the marker goes, nothing beyond
    char wide[] = "        ";
    ACCESSDRAWINGTEXT(0, 1, 2, wide);
    EXPECT_STREQ(wide, "Valve   ");

    // The third argument decides about the contents: 1 keeps the texts, 0 clears them even when
    // the size does not change.
    SIZEDRAWINGTEXTARRAY(1, 3, 1);
    EXPECT_EQ(drawingText(1, 2), "Valve");
    SIZEDRAWINGTEXTARRAY(1, 3, 0);
    EXPECT_EQ(GETDRAWINGTEXTLENGTH(1, 2), 0);
    EXPECT_EQ(GETDRAWINGTEXTLENGTH(1, 4), 0);
}

TEST_F(DrawingLayer, DeletingTextThreeOfFiveRenumbersTheBoxes)
{
    for (const char* text : {"one", "two", "three", "four", "five"})
        EDITELEMENTINDRAWINGTEXTSTRINGARRAYPROCEDURE(0, text, 0);
    // Object n shows text n. The picture carries 5 as well, but there it is a picture slot and
    // must not be renumbered.
    storeLayerObjects(0, {layerObject(kTextBoxObject, 1), layerObject(kTextBoxObject, 2), layerObject(kTextBoxObject, 3),
                     layerObject(kTextBoxObject, 4), layerObject(kTextBoxObject, 5), layerObject(kPictureObject, 5)});

    // The argument 3 is the object number. The box loses its reference, text 3 goes, and higher
    // indexes in text boxes drop by one: 4 becomes 3, 5 becomes 4.
    DELETEDRAWINGTEXTINARRAYPROCEDURE(0, 3);

    EXPECT_EQ(GETUBDRAWINGTEXT(0), 4);
    const std::array<int32_t, 6> expected{1, 2, 0, 3, 4, 5}; // the picture's slot stays
    for (int32_t n = 1; n <= 6; ++n) EXPECT_EQ(readObject(0, n).Param4, expected[n - 1]) << "object " << n;
    EXPECT_EQ(drawingText(0, 3), "four");
    EXPECT_EQ(drawingText(0, 4), "five");

    // A box without text, or a text beyond the pool, changes nothing.
    for (int32_t n : {3, 6, 9}) DELETEDRAWINGTEXTINARRAYPROCEDURE(0, n);
    EXPECT_EQ(GETUBDRAWINGTEXT(0), 4);

    DELETEDRAWINGTEXTINARRAY(GETDRAWINGOBJECTARRAYPTR(0), 0, 5);
    EXPECT_EQ(GETUBDRAWINGTEXT(0), 3);
    EXPECT_EQ(readObject(0, 5).Param4, 0);
    EXPECT_EQ(readObject(0, 4).Param4, 3);
}

TEST_F(DrawingLayer, TextSharedByADuplicateStays)
{
    EDITELEMENTINDRAWINGTEXTSTRINGARRAYPROCEDURE(0, "shared", 0);
    EDITELEMENTINDRAWINGTEXTSTRINGARRAYPROCEDURE(0, "other", 0);
    storeLayerObjects(0, {layerObject(kTextBoxObject, 1), layerObject(kTextBoxObject, 2)});
    // The duplicate, object 3, copies Param4 and so shares text 1 with object 1.
    ASSERT_EQ(ACCESSDRAWINGOBJECTARRAY(3, 0, 1), 3);

    DELETEDRAWINGTEXTINARRAYPROCEDURE(0, 1);
    EXPECT_EQ(readObject(0, 1).Param4, 0);
    EXPECT_EQ(readObject(0, 3).Param4, 1);
    EXPECT_EQ(drawingText(0, 1), "shared");
    EXPECT_EQ(GETUBDRAWINGTEXT(0), 2);

    // The last box that shows it takes the text with it.
    DELETEDRAWINGTEXTINARRAYPROCEDURE(0, 3);
    EXPECT_EQ(GETUBDRAWINGTEXT(0), 1);
    // Text 1 is gone only now, so the index of box 2 drops from 2 to 1.
    EXPECT_EQ(readObject(0, 2).Param4, 1);
}

TEST_F(DrawingLayer, LegendTables)
{
    SIZELEGENDOBJECTARRAY(2);
    SETLEGENDOBJECTSTRUCTURE(2, layerObject(kTextBoxObject, 1));
    rw::DRAWINGOBJECT read{};
    GETLEGENDOBJECTSTRUCTURE(2, read);
    EXPECT_EQ(read.ObjectType, kTextBoxObject);
    // RESIZE keeps the records, while SIZE clears them even at the same size of 3.
    RESIZELEGENDOBJECTARRAY(3);
    EXPECT_EQ(GETTOTALOFLEGENDOBJECTTYPE(kTextBoxObject), 1);
    SIZELEGENDOBJECTARRAY(3);
    EXPECT_EQ(GETTOTALOFLEGENDOBJECTTYPE(kTextBoxObject), 0);

    SIZELEGENDTEXTARRAY(1);
    SETLEGENDTEXT(1, "Drawn by");
    RESIZELEGENDTEXTARRAY(2);
    EXPECT_EQ(GETUBLEGENDTEXT(), 2);
    EXPECT_EQ(GETLEGENDTEXTLENGTH(1), 8);
    char text[] = "     ";
    GETLEGENDTEXT(1, text);
    EXPECT_STREQ(text, "Drawn");

    SIZELEGENDFONTTABLEARRAY(1);
    SETLEGENDFONTNAME(1, "Arial");
    char name[] = "          ";
    GETLEGENDFONTNAME(1, name);
    EXPECT_STREQ(name, "Arial     ");
    EXPECT_EQ(GETLEGENDFONTNAMELENGTH(1), 5);
    EXPECT_EQ(GETLEGENDFONTNAMELENGTH(2), 0);
    RESIZELEGENDFONTTABLEARRAY(0);
    EXPECT_EQ(GETUBLEGENDFONTTABLE(), 0);

    EXPECT_EQ(ACCESSLEGENDSIZE(1, kLegendHeight, 300), 0);
    EXPECT_EQ(ACCESSLEGENDSIZE(0, kLegendHeight, 0), 300);
    // 5 is not a legend size: the write is ignored and the read gives 0, as it does for size 0.
    EXPECT_EQ(ACCESSLEGENDSIZE(1, 5, 300), 0);
    EXPECT_EQ(ACCESSLEGENDSIZE(0, 5, 0), 0);
    EXPECT_EQ(ACCESSLEGENDSIZE(0, 0, 0), 0);
}

TEST_F(DrawingLayer, LegendTextEditingRenumbersTheLegendTextBoxes)
{
    SIZELEGENDTEXTARRAY(0);
    // Index 0 appends and the result is the new text's number; index 2 further down replaces that
    // text instead.
    EXPECT_EQ(EDITELEMENTINLEGENDTEXTARRAY(0, "Title"), 1);
    EXPECT_EQ(EDITELEMENTINLEGENDTEXTARRAY(0, "Drawn by"), 2);
    EXPECT_EQ(EDITELEMENTINLEGENDTEXTARRAY(0, "Date"), 3);
    EXPECT_EQ(EDITELEMENTINLEGENDTEXTARRAY(0, "   "), 0); // blank texts are refused
    EXPECT_EQ(EDITELEMENTINLEGENDTEXTARRAY(2, "Checked by"), 2);

    SIZELEGENDOBJECTARRAY(4);
    SETLEGENDOBJECTSTRUCTURE(1, layerObject(kTextBoxObject, 1));
    SETLEGENDOBJECTSTRUCTURE(2, layerObject(kTextBoxObject, 2));
    SETLEGENDOBJECTSTRUCTURE(3, layerObject(kTextBoxObject, 3));
    SETLEGENDOBJECTSTRUCTURE(4, layerObject(kPictureObject, 3)); // a picture's Param4 is its slot

    DELETELEGENDTEXTINARRAY(2);
    EXPECT_EQ(GETUBLEGENDTEXT(), 2);
    char text[] = "    ";
    GETLEGENDTEXT(2, text);
    EXPECT_STREQ(text, "Date");
    // Text 2 is removed, so box 2 loses its reference and box 3 moves from 3 to 2. The picture
    // keeps slot 3.
    const int32_t expected[] = {1, 0, 2, 3};
    for (int32_t n = 1; n <= 4; ++n) {
        rw::DRAWINGOBJECT read{};
        GETLEGENDOBJECTSTRUCTURE(n, read);
        EXPECT_EQ(read.Param4, expected[n - 1]) << n;
    }
    EXPECT_EQ(DELETEELEMENTINLEGENDTEXTARRAY(3), 0);
    EXPECT_EQ(DELETEELEMENTINLEGENDTEXTARRAY(1), 1);
    EXPECT_EQ(GETUBLEGENDTEXT(), 1);
}

TEST_F(DrawingLayer, PictureCountsOnlyForSlotsOneToNine)
{
    SIZELEGENDOBJECTARRAY(6);
    // Slots 1, 1 and 9 count, which makes 3. Slots 0 and 10 lie outside the range, and the last
    // object is a text box.
    const std::array<rw::DRAWINGOBJECT, 6> legend{layerObject(kPictureObject, 0), layerObject(kPictureObject, 1),
                                                  layerObject(kPictureObject, 1), layerObject(kPictureObject, 9),
                                                  layerObject(kPictureObject, 10), layerObject(kTextBoxObject, 3)};
    for (int32_t n = 1; n <= 6; ++n) SETLEGENDOBJECTSTRUCTURE(n, legend[n - 1]);
    EXPECT_EQ(GETTOTALLEGENDBITMAPOBJECTSWITHPICTURES(), 3);
    EXPECT_EQ(GETTOTALLEGENDBITMAPOBJECTPTR(1), 2);
    EXPECT_EQ(GETTOTALLEGENDBITMAPOBJECTPTR(3), 0); // a text box's Param4 is no slot

    EXPECT_EQ(SETALLLEGENDBITMAPOBJECTSWITHPTRVALUETOVALUE(1, 4), 2);
    EXPECT_EQ(GETTOTALLEGENDBITMAPOBJECTPTR(4), 2);

    storeLayerObjects(0, {layerObject(kPictureObject, 2), layerObject(kPictureObject, 2), layerObject(kTextBoxObject, 2)});
    EXPECT_EQ(GETTOTALBITMAPOBJECTPTR(GETDRAWINGOBJECTARRAYPTR(0), 2), 2);
    EXPECT_EQ(SETALLBITMAPOBJECTSWITHPTRVALUETOVALUE(2, 0), 2);
    EXPECT_EQ(GETTOTALBITMAPOBJECTPTR(GETDRAWINGOBJECTARRAYPTR(0), 2), 0);
    // The text box also holds 2, but as a text index, so it stays.
    EXPECT_EQ(readObject(0, 3).Param4, 2);
}

TEST_F(DrawingLayer, PictureSlotsReleaseTheirContextAndBitmap)
{
    const int live = gdi::CountLiveObjects();
    auto makePicture = [] {
        rw::DisplayBitmap picture{};
        // The context comes first, as the bitmap is created for it. The object it held before is
        // kept, because it has to be selected again before the bitmap can be deleted.
        picture.DeviceContext = gdi::CreateCompatibleDC(0);
        picture.Bitmap = gdi::CreateCompatibleBitmap(picture.DeviceContext, 8, 8);
        picture.PreviousObject = gdi::SelectObject(picture.DeviceContext, picture.Bitmap);
        return picture;
    };
    for (int32_t slot : {0, 3, 9}) SETDLLBITMAPOBJECTARRAY(slot, makePicture());
    // Each picture owns two live objects, a context and a bitmap, so three pictures make six.
    ASSERT_EQ(gdi::CountLiveObjects(), live + 6);

    DELETEBITMAPOBJECTBITMAP(3);
    EXPECT_EQ(gdi::CountLiveObjects(), live + 4);
    rw::DisplayBitmap read{1, 1, 1};
    GETDLLBITMAPOBJECTARRAY(3, read);
    EXPECT_EQ(read.Bitmap, 0);
    EXPECT_EQ(read.DeviceContext, 0);
    EXPECT_EQ(read.PreviousObject, 0);

    DELETEBITMAPOBJECTBITMAP(0); // slot 0 is never a picture
    DELETEBITMAPOBJECTBITMAP(10);
    EXPECT_EQ(gdi::CountLiveObjects(), live + 4);

    // Slot 9 is released here; slot 0 is left out, so its two objects stay alive.
    DELETEALLBITMAPOBJECTBITMAPS();
    EXPECT_EQ(gdi::CountLiveObjects(), live + 2);
    DELETEALLBITMAPOBJECTBITMAPS(); // empty slots: nothing to do
    EXPECT_EQ(gdi::CountLiveObjects(), live + 2);

    // The test frees slot 0 itself. GDI does not delete a bitmap that is still selected into a
    // context, so the previous object goes back first.
    GETDLLBITMAPOBJECTARRAY(0, read);
    gdi::SelectObject(read.DeviceContext, read.PreviousObject);
    gdi::DeleteDC(read.DeviceContext);
    gdi::DeleteObject(read.Bitmap);
    EXPECT_EQ(gdi::CountLiveObjects(), live);
}

TEST_F(DrawingLayer, PictureSlotsResize)
{
    SETDLLBITMAPOBJECTARRAY(2, rw::DisplayBitmap{5, 6, 7});
    // Sizing clears the slots, even slot 2, which still fits within 4.
    SIZEDLLBITMAPOBJECTARRAY(4);
    EXPECT_EQ(GETUBBITMAPOBJECTARRAY(), 4);
    rw::DisplayBitmap read{1, 1, 1};
    GETDLLBITMAPOBJECTARRAY(2, read);
    EXPECT_EQ(read.Bitmap, 0);
    SETDLLBITMAPOBJECTARRAY(5, rw::DisplayBitmap{5, 6, 7}); // beyond the slots: ignored
    GETDLLBITMAPOBJECTARRAY(5, read);
    EXPECT_EQ(read.Bitmap, 0);
}

TEST_F(DrawingLayer, GridReferenceEntriesServeTheCellQueries)
{
    SIZEDRAWINGOBJECTARRAY(0, 2);
    rw::DrawingObjectGridReference first{};
    first.Rung[0] = 3;
    first.Rung[1] = 5;
    first.Column[0] = 2;
    first.Column[1] = 2;
    rw::DrawingObjectGridReference second{};
    second.Rung[0] = 3;
    second.Rung[1] = 3;
    SETDRAWINGOBJECTGRIDREFERENCESTRUCTURE(1, first);
    SETDRAWINGOBJECTGRIDREFERENCESTRUCTURE(2, second);

    // Single entries are counted, not objects: rung 3 stands once in the first reference and twice
    // in the second.
    EXPECT_EQ(modelServices().gridReferenceRungEntries(3), 3);
    EXPECT_EQ(modelServices().gridReferenceRungEntries(5), 1);
    EXPECT_EQ(modelServices().gridReferenceRungEntries(0), 0); // unset anchors are no rung
    EXPECT_EQ(modelServices().gridReferenceColumnEntries(2), 2);
    EXPECT_EQ(modelServices().gridReferenceColumnEntries(4), 0);
}

TEST_F(DrawingLayer, FontIndexesOfDiagramTextBoxesAreVisited)
{
    rw::DRAWINGOBJECT box = layerObject(kTextBoxObject);
    box.Param1 = 2;
    rw::DRAWINGOBJECT arc = layerObject(kArcObject); // Param1 is a point here
    arc.Param1 = 2;
    storeLayerObjects(0, {box, arc});
    storeLayerObjects(1, {box});

    // The callback gets the index by reference, so adding 5 changes the stored record: 2 becomes
    // 7.
    fontIndexUsers().drawingObjects([](int32_t& index) { index += 5; });
    EXPECT_EQ(readObject(0, 1).Param1, 7);
    EXPECT_EQ(readObject(0, 2).Param1, 2);
    EXPECT_EQ(readObject(1, 1).Param1, 2); // set 1 belongs to the multi-cell symbols
}
