#pragma once
// Cell texts typed in place, for tests of the editors and of the commands
// that must store a text being typed: a wire cell with an empty label box,
// an editor opened over it with text typed in, and the stored text read back.

#include "tests/app/cell_planes.h"
#include "app/editing/in_place_text.h"
#include "app/editing/in_place_text_box.h"
#include "engine/rw16.h"
#include "shared/records/ladindex.h"

#include <QString>

#include <cstdint>
#include <string>

namespace relaywright::in_place_test {

// A wire cell at (rung, 1, column) whose wire-number label box is empty.
inline void putWireCell(int32_t rung, int32_t column)
{
    rw::LADINDEX wire{};
    wire.SymbolCode = -1;
    wire.Enabled = 1;
    wire.LTLine = 1;
    wire.RBLine = 1;
    SETLADINDEX(rung, kHorizontal, column, wire);
}

// Opens window `window`'s editor over the cell's description (scrolled to
// the origin) and puts `typed` into it; nullptr when the window has no box.
inline InPlaceTextBox* openDescription(int32_t window, int32_t rung, int32_t column, const QString& typed)
{
    EditDescriptionInPlace(window, rung, kHorizontal, column, 0, 0);
    InPlaceTextBox* box = inPlaceTextBox(window);
    if (box) box->setPlainText(typed);
    return box;
}

// The cell's description as the engine keeps it ("" for none).
inline std::string descriptionOf(int32_t rung, int32_t plane, int32_t column)
{
    const int32_t reference = GETLADINDEXDESCRIPTIONPTR(rung, plane, column);
    if (reference <= 0) return {};
    std::string text(static_cast<size_t>(GETDESCRIPTIONTEXTLENGTH(reference)), ' ');
    GETDESCRIPTIONTEXT(reference, text.data());
    return text;
}

} // namespace relaywright::in_place_test
