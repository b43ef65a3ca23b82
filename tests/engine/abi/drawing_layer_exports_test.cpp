// The drawing-layer store as the program uses it, through the shared library.

#include "engine/rw16.h"

#include <gtest/gtest.h>

TEST(DrawingLayerExports, NewObjectWithHandleAndTextBox)
{
    SIZEDRAWINGOBJECTARRAY(0, 0);
    SIZEDRAWINGTEXTARRAY(0, 0, 0);
    EXPECT_EQ(GETUBBITMAPOBJECTARRAY(), 9);

    const int32_t n = ACCESSDRAWINGOBJECTARRAY(2, 0, 0);
    ASSERT_EQ(n, 1);
    rw::DRAWINGOBJECT box{};
    box.ObjectType = 10;
    // The corners are given right to left on purpose of the check below: X1 50 and X2 10 must give
    // a rectangle whose left is 10.
    box.X1 = 50;
    box.Y1 = 40;
    box.X2 = 10;
    box.Y2 = 90;
    // The box refers to its text through the number answered here.
    box.Param4 = EDITELEMENTINDRAWINGTEXTSTRINGARRAYPROCEDURE(0, "Start", 0);
    ACCESSDRAWINGOBJECTSTRUCTURE(1, 0, n, box);
    const int32_t handle = ACCESSDRAWINGOBJECTHANDLE(2, 0, 0);
    EXPECT_EQ(ACCESSDRAWINGOBJECTHANDLE(1, n, handle), 1);
    // The handle must lead back to the object's number it was attached to in the call above.
    EXPECT_EQ(ACCESSDRAWINGOBJECTHANDLE(3, handle, 0), n);

    gdi::RECT rect{};
    ASSERT_EQ(GETDRAWINGOBJECTSBOUNDINGRECT(GETDRAWINGOBJECTARRAYPTR(0), GETUBDRAWINGOBJECTS(0), rect), 1);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.bottom, 90);

    DELETEDRAWINGTEXTINARRAYPROCEDURE(0, n);
    EXPECT_EQ(GETUBDRAWINGTEXT(0), 0);
    SIZEDRAWINGOBJECTARRAY(0, 0);
}
