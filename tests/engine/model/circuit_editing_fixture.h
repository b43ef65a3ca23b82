/*
 * Prepares tests that edit circuits: both record tables start empty on top of the small diagram,
 * and free helpers read or write cells and records through the engine's own calls. During a test
 * the message-box handler answers 1 at once and stores each request in `messages`, so a test can
 * compare what would have been shown. TearDown gives back the earlier handler before it empties
 * the tables and hands over to the base class.
 */
#pragma once
// A small empty diagram with empty power-point and transformer tables, and
// the warning boxes the engine shows collected instead of shown.

#include "engine/model/ladder_cells.h"
#include "engine/model/setup.h"
#include "engine/rw16.h"
#include "platform/user/user.h"
#include "tests/engine/model/small_diagram.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace circuit_editing {

struct ShownMessage {
    std::string text;
    std::string caption;
    uint32_t type = 0;
    bool operator==(const ShownMessage&) const = default;
};

inline int32_t symbolCodeAt(int32_t rung, int32_t plane, int32_t column)
{
    return rw16::cellValue(*rw16::ladderCell(rung, plane, column), rw16::cellfield::kSymbolCode);
}

inline void occupy(int32_t rung, int32_t plane, int32_t column, int32_t code = 50)
{
    rw16::setCellValue(*rw16::ladderCell(rung, plane, column), rw16::cellfield::kSymbolCode, code);
}

inline rw::POWERPOINT powerPoint(int32_t n)
{
    // Zeroed first, so any field the call leaves alone reads as 0.
    rw::POWERPOINT p{};
    GETPOWERPOINTSTRUCTURE(n, p);
    return p;
}

inline rw::XFMR transformer(int32_t n)
{
    rw::XFMR x{};
    ACCESSXFMRSTRUCTURE(n, x, 0);
    return x;
}

class CircuitEditing : public small_diagram::SmallDiagram {
protected:
    void SetUp() override
    {
        SmallDiagram::SetUp();
        SIZEPOWERPOINTARRAY(0);
        SIZEXFMRARRAY(0);
        // The handler captures `this`, so it must be replaced before the fixture is destroyed.
        previous_ = user::SetMessageBoxHandler([this](const user::MessageBoxRequest& request) {
            messages.push_back({request.text.toStdString(), request.caption.toStdString(), request.type});
            return 1;
        });
    }
    void TearDown() override
    {
        user::SetMessageBoxHandler(previous_);
        SIZEPOWERPOINTARRAY(0);
        SIZEXFMRARRAY(0);
        rw16::setUpProbesAndJumpers(); // a rotated transformer moves the probes on it
        SmallDiagram::TearDown();
    }

    // Fills every cell but the ones listed.
    static void fillAllBut(std::initializer_list<std::array<int32_t, 3>> free)
    {
        // Fills 6 rungs x 2 planes x 6 columns, 72 cells, then clears the listed ones by writing
        // code 0; {2, 1, 3} frees rung 2, plane 1, column 3.
        for (int32_t r = 1; r <= 6; ++r)
            for (int32_t p = 0; p <= 1; ++p)
                for (int32_t c = 1; c <= 6; ++c) occupy(r, p, c);
        for (const auto& cell : free) occupy(cell[0], cell[1], cell[2], 0);
    }

    std::vector<ShownMessage> messages;

private:
    user::MessageBoxHandler previous_;
};

} // namespace circuit_editing
