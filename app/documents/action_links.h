#pragma once
// Simulation action links as fields of a text document (most often the
// workbook, document 2): finding the links that name a cell, keeping them
// right when a symbol moves or goes, inserting and editing a link through the
// panel-button dialog's link mode, and sending a one-action link for a symbol
// to the workbook. The data text itself is app/circuit/action_link_data.h.
//
// A link's data is document content: the caps of action_link_data.h hold
// (at most ten groups read; a click performs only actions of the five
// families in cells of the diagram). When one link names a cell twice, the
// removal of the cell takes its actions from the last match to the first, so
// no removal shifts the index of another.

#include <cstdint>
#include <string>
#include <vector>

namespace relaywright {

struct CellPosition; // app/display/cell_position.h

// One action of one link that a search found.
struct ActionLinkMatch {
    int32_t field = 0;   // the document's link field
    std::string data;    // its data text
    int32_t action = 0;  // the action's index in the link, from 1
    int32_t code = 0;
    int32_t classType = 0;
    int32_t rung = 0;
    int32_t plane = 0;
    int32_t column = 0;
};

// The actions of `document`'s links (in text order) whose cell, class type
// and code equal the criteria, -1 matching anything. `matches` is 1-based
// (element 0 unused) and holds exactly the matches; returns their number.
int32_t FindActionLinks(std::vector<ActionLinkMatch>& matches, int32_t document, int32_t rung, int32_t plane,
                        int32_t column, int32_t classType, int32_t action);

// The cells the actions of `document`'s links name, each once, in rung,
// plane, column order.
std::vector<CellPosition> ActionLinkCells(int32_t document);

// Operation 2 points every action of the document's links that names the
// cell (rung, plane, column) at the new cell; 4 removes them.
void UpdateWorkbookActionLinks(int32_t document, int32_t operation, int32_t rung, int32_t plane, int32_t column,
                               int32_t newRung, int32_t newPlane, int32_t newColumn);

// Inserts a link at the document's input position; with blank `data` the
// link dialog asks for the actions and label first.
void InsertActionLink(int32_t document, const std::string& data, const std::string& label);
// Edits or deletes the link at the document's input position.
void EditActionLink(int32_t document);
// The symbol context menu's "send" items: a one-action link into the workbook.
void SendActionLinkToWorkbook(int32_t classType, int32_t rung, int32_t plane, int32_t column, int32_t action);

// "<ACTION LINK - Circuit Breaker, Rung: 2, Column: 3, Position: Vertical, Action: Open> ".
std::string actionLinkLabel(const std::string& classTypeName, int32_t rung, int32_t plane, int32_t column,
                            const std::string& actionName);

} // namespace relaywright
