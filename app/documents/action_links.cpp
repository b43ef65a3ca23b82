/*
 * Finds, rewrites, inserts and removes the simulation action links held in a document's link
 * fields. FindActionLinks is the search that the cell list and the workbook update build on; it
 * reads each field group by group and changes nothing. New or edited links get their header in
 * linkData and go to the document as whole fields, while UpdateWorkbookActionLinks alters single
 * groups within the stored text.
 */
#include "app/documents/action_links.h"

#include "app/circuit/action_link_data.h"
#include "app/circuit/script_lines.h"
#include "app/dialogs/message_box.h"
#include "app/documents/document_content.h"
#include "app/documents/document_links.h"
#include "app/editing/block_walk.h"
#include "app/tables/global_values.h"
#include "shared/le_codec.h"

#include <algorithm>

namespace relaywright {

namespace {

constexpr int32_t kWorkbook = 2;
constexpr int32_t kCount = 0, kGet = 1, kSet = 2, kRemove = 4;
constexpr const char* kNewLinkLabel = "<Simulation_Action_Link> ";

void showInformation(std::string_view text, std::string_view title)
{
    ShowMessageBox(text, msgbox::kOk | msgbox::kIconInformation, title, nullptr, "", 0, nullptr, 0, kMessageMaxWidth);
}

bool matches(int32_t criterion, int32_t value) { return criterion == -1 || criterion == value; }

// Puts the header on after trimming, so callers pass the groups alone.
std::string linkData(const std::string& groups) { return std::string(kActionLinkHeader) + rw::le::trim(groups); }

} // namespace

int32_t FindActionLinks(std::vector<ActionLinkMatch>& found, int32_t document, int32_t rung, int32_t plane,
                        int32_t column, int32_t classType, int32_t action)
{
    // The placeholder goes in before the early return, so `found` is never empty and the count can
    // be its size less one.
    found.assign(1, ActionLinkMatch{});
    if (!hasDocumentContent(document)) return 0;
    const DocumentContent& content = documentContent(document);
    for (const int32_t field : content.fieldIds()) {
        std::string data = content.fieldData(field).value_or("");
        ActionLinkGroup group;
        // As many groups as a link may hold are read.
        const int32_t count = std::min(AccessActionLinkData(data, kCount, 0, group), kActionLinkMaxGroups);
        for (int32_t i = 1; i <= count; ++i) {
            AccessActionLinkData(data, kGet, i, group);
            if (matches(rung, group.rung) && matches(plane, group.plane) && matches(column, group.column) &&
                matches(classType, group.classType) && matches(action, group.action))
                found.push_back({field, data, i, group.action, group.classType, group.rung, group.plane, group.column});
        }
    }
    return static_cast<int32_t>(found.size()) - 1;
}

std::vector<CellPosition> ActionLinkCells(int32_t document)
{
    std::vector<ActionLinkMatch> found;
    FindActionLinks(found, document, -1, -1, -1, -1, -1);
    std::vector<CellPosition> cells;
    for (size_t m = 1; m < found.size(); ++m) cells.push_back({found[m].rung, found[m].plane, found[m].column});
    // std::unique drops only equal neighbours, so the sort has to come first.
    std::ranges::sort(cells);
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    return cells;
}

void UpdateWorkbookActionLinks(int32_t document, int32_t operation, int32_t rung, int32_t plane, int32_t column,
                               int32_t newRung, int32_t newPlane, int32_t newColumn)
{
    if (operation != kSet && operation != kRemove) return;
    std::vector<ActionLinkMatch> found;
    const int32_t count = FindActionLinks(found, document, rung, plane, column, -1, -1);
    // With no match the pointer stays null, and the loop below does not run.
    DocumentContent* content = count > 0 ? &documentContent(document) : nullptr;
    // From the last match to the first: a removal never shifts a later index still to come.
    for (int32_t m = count; m >= 1; --m) {
        const ActionLinkMatch& match = found[static_cast<size_t>(m)];
        // Read afresh for each match: an earlier turn may have changed the same field, and the
        // text in `match.data` dates from before the first change.
        std::string data = content->fieldData(match.field).value_or("");
        const std::string before = data;
        ActionLinkGroup group;
        if (operation == kSet) {
            // The group is read first because only its cell is replaced; its class type and action
            // go back as they were. A nonzero result skips the match.
            if (AccessActionLinkData(data, kGet, match.action, group) != 0) continue;
            group.rung = newRung;
            group.plane = newPlane;
            group.column = newColumn;
        }
        AccessActionLinkData(data, operation, match.action, group);
        // An unchanged text is not written back.
        if (data != before) content->setFieldData(match.field, data);
    }
}

void InsertActionLink(int32_t document, const std::string& data, const std::string& label)
{
    if (!hasDocumentContent(document) || !documentContent(document).editable()) return;
    if (fieldAtInput(document) != 0) {
        showInformation("An action link cannot be inserted inside another link. Please move the cursor outside the "
                        "link.",
                        kProgramTitle);
        return;
    }
    std::string groups = rw::le::trim(data), text = label;
    // Blank data brings up the dialog, whose label then replaces the `label` argument.
    if (groups.empty()) {
        const ActionLinkEdit edit = documentLinkServices().actionLinkDialog("", rw::PBASSIGNMENT{}, false);
        if (edit.button != 0) return;
        groups = rw::le::trim(edit.actions);
        text = rw::le::trim(edit.label);
    }
    if (groups.empty()) return;
    // Trimming serves the test alone; a label that is not blank is inserted as it stands.
    if (rw::le::trim(text).empty()) text = kNewLinkLabel;
    insertLinkField(document, text, linkData(groups));
}

void EditActionLink(int32_t document)
{
    if (!hasDocumentContent(document) || !documentContent(document).editable()) return;
    const int32_t field = fieldAtInput(document);
    if (field == 0) return;
    const std::string data = documentContent(document).fieldData(field).value_or("");
    const std::string text = linkFieldText(document, field);
    const ActionLinkEdit edit = documentLinkServices().actionLinkDialog(text, ParseActionLinkData(data), true);
    // Button 0 rewrites the link and 2 removes it; another value leaves the document untouched.
    if (edit.button == 0) rewriteLinkField(document, field, edit.label, linkData(edit.actions));
    else if (edit.button == 2) removeLinkField(document, field);
}

void SendActionLinkToWorkbook(int32_t classType, int32_t rung, int32_t plane, int32_t column, int32_t action)
{
    // InsertActionLink makes the same test, but asking here first gives a message that speaks of
    // the workbook.
    if (fieldAtInput(kWorkbook) != 0) {
        showInformation("A simulation action link cannot be placed inside another link.\r\n\r\nThe cursor position in "
                        "the workbook is currently set on a link. Please move the cursor outside of the link area "
                        "before sending the action link to the workbook.",
                        "Sending Action Link To Workbook");
        return;
    }
    // A family of 0 means the class type belongs to none, and the class type itself is used.
    const int32_t family = panelFamilyClassType(classType) != 0 ? panelFamilyClassType(classType) : classType;
    // The data puts column before plane, unlike the parameter list: class 7, rung 2, plane 0,
    // column 3, action 1 becomes "7,2,3,0,1".
    const std::string data = std::to_string(family) + "," + std::to_string(rung) + "," + std::to_string(column) + "," +
                             std::to_string(plane) + "," + std::to_string(action);
    const std::string label =
        actionLinkLabel(rw::le::trim(globalValues().classTypeName(family)), rung, plane, column,
                        GetScriptActionName(family, action, ActionCoding::PanelButton));
    // The data is never blank here, so the insertion does not open the link dialog.
    InsertActionLink(kWorkbook, data, label);
}

std::string actionLinkLabel(const std::string& classTypeName, int32_t rung, int32_t plane, int32_t column,
                            const std::string& actionName)
{
    return "<ACTION LINK - " + classTypeName + ", Rung: " + std::to_string(rung) + ", Column: " +
           std::to_string(column) + ", Position: " + (plane == 0 ? "Vertical" : "Horizontal") +
           ", Action: " + actionName + "> ";
}

} // namespace relaywright
