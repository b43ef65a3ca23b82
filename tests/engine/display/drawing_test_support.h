#pragma once
// A diagram object set (set 0) filled from a list of objects, restored to
// empty afterwards, and a few object makers.

#include "engine/model/drawing_layer.h"
#include "engine/rw16.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace drawing_test {

inline rw::DRAWINGOBJECT object(int32_t type, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t status = 0,
                                int32_t group = 0)
{
    rw::DRAWINGOBJECT o{};
    o.ObjectType = type;
    o.X1 = x1;
    o.Y1 = y1;
    o.X2 = x2;
    o.Y2 = y2;
    o.Status = status;
    o.GroupNumber = group;
    o.LineWidth = 1;
    return o;
}

inline rw::DRAWINGOBJECT& diagramObject(int32_t n) { return *rw16::drawingObjects(0)->at(n); }

inline void fillDiagramObjects(std::initializer_list<rw::DRAWINGOBJECT> objects)
{
    SIZEDRAWINGOBJECTARRAY(0, static_cast<int32_t>(objects.size()));
    int32_t n = 0;
    for (const rw::DRAWINGOBJECT& o : objects) {
        diagramObject(++n) = o;
        diagramObject(n).Handle = n; // names the object in order checks
    }
}

class DiagramObjectsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        SIZEDRAWINGOBJECTARRAY(0, 0);
        SIZEDRAWINGTEXTARRAY(0, 0, 0);
    }
};

} // namespace drawing_test
