// The pressed look of the drawing toolbar's items as a table of pointer
// events.

#include "app/mainwindow/drawing_toolbar.h"

#include <gtest/gtest.h>

namespace relaywright {
namespace {

TEST(DrawingToolbarLook, APressedItemLooksReleasedOnlyWhileThePointerHoldsItDown)
{
    enum Event { Hover, Down, Up, Status };
    struct Step {
        Event event;
        int32_t item;      // the hovered item, or the item whose state changed
        bool pressed;      // the hovered (or previously hovered) item's state, or the new state
        bool looksPressed; // item 3 afterwards
    };
    const Step steps[] = {
        {Status, 3, true, true},   // the tool of item 3 is chosen
        {Hover, 3, false, true},   // the pointer comes over it
        {Down, 0, true, false},    // held down on the pressed item
        {Up, 0, true, true},       // let go over it (it stays pressed)
        {Down, 0, true, false},    // held down again
        {Hover, 0, true, true},    // and dragged off the items
        {Hover, 5, false, true},   // over another item
        {Down, 0, false, true},    // holding that one changes nothing here
        {Status, 3, false, false}, // released by the program
    };
    DrawingToolbarLook look;
    EXPECT_TRUE(look.looksPressed(3)) << "the look follows the state until the pointer holds an item";
    for (const Step& step : steps) {
        switch (step.event) {
        case Hover: look.hover(step.item, step.pressed); break;
        case Down: look.mouseDown(step.pressed); break;
        case Up: look.mouseUp(step.pressed); break;
        case Status: look.statusChanged(step.item, step.pressed); break;
        }
        EXPECT_EQ(look.looksPressed(3), step.looksPressed) << &step - steps;
    }
    EXPECT_EQ(look.hoverItem(), 5);
    look.hover(12, false);
    EXPECT_EQ(look.hoverItem(), 0) << "items past 8 are none of the tools";
    EXPECT_FALSE(look.looksPressed(9));
}

} // namespace
} // namespace relaywright
