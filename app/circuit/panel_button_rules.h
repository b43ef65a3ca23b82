#pragma once
// What the panel buttons decide, as plain functions of their inputs: a
// button's caption, which buttons and how many rows the window shows, what a
// press does in each power state, which operation an action entry makes on
// the running circuit, and the Panel Button Editor's refusals and its link
// text. The window (panel_buttons_window.h), the actions (panel_button_actions.h)
// and the editor (panel_button_editor.h) carry them out.
//
// An action entry names a cell and a family by the class type it stores
// (panelFamilyClassType, script_lines.h): 16 breakers, 2 switches, 10 manually
// operated contacts, 19 multi-position heads, 14 pushbutton heads; codes in
// the panel coding (breakers 0 close, 1 open).

#include "shared/records/panel.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace relaywright {

inline constexpr int32_t kPanelButtonCount = 20;
inline constexpr int32_t kPanelButtonColumns = 4;
inline constexpr int32_t kPanelActionsPerButton = 10;
inline constexpr int32_t kPanelLabelLength = 60;
inline constexpr int32_t kLinkLabelLength = 300;

// The caption of button n (0..19): the trimmed label; when blank,
// "[No Button Label Set]" for a button with actions, else "(Panel Button n+1)".
std::string panelButtonCaption(const rw::PBASSIGNMENT& record, int32_t n);
std::string panelButtonLabel(const rw::PBASSIGNMENT& record);
void setPanelButtonLabel(rw::PBASSIGNMENT& record, std::string_view label);

// The buttons the window shows and its number of rows. The design display
// (power type 0) shows all 20 in five rows; the run display only the
// buttons with actions, in rows up to the last of them (one row when none),
// gaps kept where hidden buttons lie.
struct PanelDisplay {
    std::array<bool, kPanelButtonCount> visible{};
    int32_t rows = 0;
};
PanelDisplay panelDisplay(int32_t powerType, const std::array<int32_t, kPanelButtonCount>& actionCounts);

// What a left press on a button does.
enum class PanelPress { Ignore, OpenEditor, PerformActions };
// power: GETGLBPOWERSWITCH; canChangeDiagram: the power is off and neither a
// diagram lock nor troubleshooting access keeps the trainee's hands off the
// buttons (an editor with a locked diagram would rewrite the instructor's).
PanelPress panelPressOutcome(int32_t power, int32_t actionCount, bool canChangeDiagram);

// The operation one action entry makes on the running circuit (the first
// matching row of the table).
enum class PanelOperation {
    None,
    BreakerFrame,  // one frame back (code 0) or on (code 1), then operate the cell
    BreakerGroup,  // GROUPPRESSED(1) when the code moves the group
    SwitchFrame,   // step or set the frame, then operate the cell
    PushButton,    // press, hold while the mouse button is down, release
    MultiPosition, // one position back (1) or on (2)
    SwitchGroup,   // GROUPPRESSED(0) when the code moves the group
};

struct PanelEntryState {
    int32_t classType = 0;       // stored family
    int32_t code = 0;            // action code
    int32_t symbolClass = 0;     // the cell's symbol class
    int32_t groupNumber = 0;     // 0 not in a group
    int32_t frame = 0;           // the cell's frame
    bool troubleshooting = false; // access mode 1
    bool groupPressed = false;   // the group was pressed earlier in this run
};
PanelOperation panelOperationFor(const PanelEntryState& entry);

// The frame a switch or contact entry steps or sets: -1 for a step back,
// +1 a step on, 0 a step on or else back (toggle); codes 3..5 set frame
// code - 3 and answer that frame in `setFrame`.
struct FrameChange {
    enum Kind { None, Back, On, Toggle, Set } kind = None;
    int32_t frame = 0; // for Set
};
FrameChange switchFrameChange(int32_t code, int32_t currentFrame);
// Whether a group entry presses the group: breakers when the code opposes the
// frame (0 on frame 1, 1 on frame 0); switches for code 0, or 1 on frame 1,
// 2 on frame 0.
bool groupPressWanted(int32_t classType, int32_t code, int32_t frame);

// ---- The Panel Button Editor -------------------------------------------------

// One row of either list: the family, its cell and (action list) its code.
struct PanelActionRow {
    int32_t classType = 0; // stored family
    int32_t rung = 0, plane = 0, column = 0;
    int32_t code = 0;
};

// The refusal of an added action ("" when it may be added), given the
// action list's families in order and the selected symbol's family.
std::string addActionRefusal(const std::vector<int32_t>& listedFamilies, int32_t selectedFamily);

// Entries 1..count of a record as rows, leaving out entries whose class type
// is 0 or below and those `keep` refuses (a stale cell).
template <class Keep>
std::vector<PanelActionRow> panelActionRows(const rw::PBASSIGNMENT& record, Keep keep)
{
    std::vector<PanelActionRow> rows;
    const int32_t count = record.EntryCount < kPanelActionsPerButton ? record.EntryCount : kPanelActionsPerButton;
    for (int32_t i = 1; i <= count; ++i) {
        const PanelActionRow row{record.ClassType[i], record.Rung[i], record.Plane[i], record.Column[i],
                                 record.Action[i]};
        if (row.classType > 0 && keep(row)) rows.push_back(row);
    }
    return rows;
}
// The rows written into entries 1..n, class type 0 after the last, count n.
void storePanelActionRows(rw::PBASSIGNMENT& record, const std::vector<PanelActionRow>& rows);
// A link's action text: class type, rung, column, plane, action of each row,
// all joined by ",".
std::string linkActionText(const std::vector<PanelActionRow>& rows);

} // namespace relaywright
