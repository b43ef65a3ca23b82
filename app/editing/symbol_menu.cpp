/*
 * Carries out the numbered commands of a symbol's context menu on one cell.
 * ExecuteSymbolMenuCommand first asks SymbolCommandAllowed, then lets runSymbolCommand dispatch
 * the number to an engine call, a helper or a dialog. Afterwards it marks the diagram modified and
 * clears undo and redo, except for the commands marksItself lists, and it redraws in every case.
 * The helpers work on the stored cell through its rung, plane and column; the orientation change
 * instead edits the record read before the menu and writes it back whole.
 */
#include "app/editing/symbol_menu.h"

#include "app/circuit/assignment_dialog.h"
#include "app/circuit/assignment_links.h"
#include "app/circuit/contact_logic_dialog.h"
#include "app/circuit/delay_setting_dialog.h"
#include "app/circuit/script_list.h"
#include "app/circuit/sound_dialogs.h"
#include "app/dialogs/program_window.h"
#include "app/dialogs/value_prompt.h"
#include "app/display/change_rules.h"
#include "app/display/diagram_modified.h"
#include "app/display/diagram_surfaces.h"
#include "app/editing/edit_services.h"
#include "app/editing/in_place_text.h"
#include "app/editing/symbol_cells.h"
#include "app/editing/symbol_connecting_lines_dialog.h"
#include "app/editing/undo_service.h"
#include "app/records/engine_codes.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"
#include "shared/le_codec.h"
#include "shared/records/symbol.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace relaywright {

namespace {

constexpr int32_t kGetPermission = 0;
constexpr int32_t kWorkbookPermission = 4;
constexpr int32_t kStoreDefectCode = 2, kDefectField = 1, kMaintainedField = 2;
constexpr int32_t kAuxContactsFollowFrame = 5; // a class group
constexpr int32_t kAnyReaction = 0;
constexpr int32_t kRetriggerBit = 1, kTriggersOnPowerAppliedBit = 4;

bool permissionIsZero(int32_t flag) { return ACCESSPERMISSIONFLAG(kGetPermission, flag, 0) == 0; }

// Commands that only show or pass something on, and change no cell.
bool changesNothing(int32_t command) { return command == 11 || command == 12 || command == 60; }

// Commands whose owners mark the diagram and keep undo themselves (dialogs,
// editors, the delete, the workbook and the script), or change nothing.
bool marksItself(int32_t command)
{
    switch (command) {
    case 1: case 10: case 11: case 12: case 18: case 19: case 20: case 21: case 22: case 26: case 28: case 30:
    case 33: case 34: case 35: case 39: case 40: case 48: case 50: case 60:
        return true;
    default: return command >= 42 && command <= 47 ? true : command >= 54 && command <= 59;
    }
}

struct Cell {
    int32_t rung, plane, column;
};

void setDefect(const Cell& c, int32_t value, int32_t field)
{
    ACCESSLADINDEXDEFECTIVE(kStoreDefectCode, c.rung, c.plane, c.column, value, field);
}

// Reads the stored cell afresh and writes it back whole, so the other bits and fields keep their
// present values. Clearing bit 4 of a BitProperty of 5 leaves 1.
void changeBitProperty(const Cell& c, int32_t bit, bool set)
{
    rw::LADINDEX cell{};
    GETLADINDEX(c.rung, c.plane, c.column, cell);
    cell.BitProperty = set ? (cell.BitProperty | bit) : (cell.BitProperty & ~bit);
    SETLADINDEX(c.rung, c.plane, c.column, cell);
}

void toggleBitProperty(const Cell& c, int32_t bit)
{
    rw::LADINDEX cell{};
    GETLADINDEX(c.rung, c.plane, c.column, cell);
    changeBitProperty(c, bit, (cell.BitProperty & bit) == 0);
}

void deactivateAuxContacts(const Cell& c)
{
    DEACTIVATENCAUXCONTACTS(c.rung, c.plane, c.column, kAnyReaction);
    DEACTIVATENOAUXCONTACTS(c.rung, c.plane, c.column, kAnyReaction);
}

// `frame` is the frame before the step. The engine advances the stored symbol itself, while
// MoveMultiPositionContacts has to be told the new position: from frame 0 it gets 1. Classes in
// the auxiliary contact group switch their contacts on instead and need no position.
void nextFrame(const Cell& c, int32_t frame, int32_t symbolClass)
{
    SYMBOLNEXTFRAME(c.rung, c.plane, c.column);
    if (ISSYMBOLACLASSOF(kAuxContactsFollowFrame, symbolClass) != 0) {
        ACTIVATENCAUXCONTACTS(c.rung, c.plane, c.column, kAnyReaction);
        ACTIVATENOAUXCONTACTS(c.rung, c.plane, c.column, kAnyReaction);
    } else {
        MoveMultiPositionContacts(c.rung, c.plane, c.column, symbolClass, frame + 1);
    }
}

// The counterpart of nextFrame: the auxiliary contact group has its contacts switched off, and
// other classes move theirs to the lower position, 1 when coming from frame 2.
void previousFrame(const Cell& c, int32_t frame, int32_t symbolClass)
{
    SYMBOLPREVIOUSFRAME(c.rung, c.plane, c.column);
    if (ISSYMBOLACLASSOF(kAuxContactsFollowFrame, symbolClass) != 0)
        deactivateAuxContacts(c);
    else
        MoveMultiPositionContacts(c.rung, c.plane, c.column, symbolClass, frame - 1);
}

// Lines the six separate fields up as elements 0 to 5, WireStyle1 first, so they can be swapped as
// one array; setWireStyles must write them back in the same order.
std::array<uint8_t, 6> wireStyles(const rw::LADINDEX& cell)
{
    return {cell.WireStyle1, cell.WireStyle2, cell.WireStyle3, cell.WireStyle4, cell.WireStyle5, cell.WireStyle6};
}

void setWireStyles(rw::LADINDEX& cell, const std::array<uint8_t, 6>& s)
{
    cell.WireStyle1 = s[0], cell.WireStyle2 = s[1], cell.WireStyle3 = s[2];
    cell.WireStyle4 = s[3], cell.WireStyle5 = s[4], cell.WireStyle6 = s[5];
}

// Applies an orientation to the line-style byte and the wire styles; every
// orientation is its own inverse, so applying the old one undoes it.
void applyOrientation(rw::LADINDEX& cell, int32_t plane, int32_t orientation, const rw::LINECODE& lineCode)
{
    if (orientation == 0) return;
    cell.LineStyleBits = ROTATEEXTRALINESTYLEBITS(plane, orientation, cell.LineStyleBits);
    std::array<uint8_t, 6> styles = wireStyles(cell);
    SwapConnectionWireStyles(plane, orientation, lineCode, styles);
    setWireStyles(cell, styles);
}

// Keeps probes 0 and 1 on the same connection of the symbol when it turns. The old orientation is
// applied first to get back to the unturned connection, then the new one; a probe attached to
// another cell is left alone. The address variables start from the cell again for each probe, so
// nothing carries over from the one before.
void moveProbeConnections(const Cell& c, int32_t oldOrientation, int32_t newOrientation)
{
    constexpr int32_t kStore = 1, kRead = 2, kAttachedHere = 18;
    for (int32_t probe = 0; probe <= 1; ++probe) {
        int32_t r = c.rung, p = c.plane, col = c.column, side = 0, connection = 0;
        if (ACCESSPROBE(kAttachedHere, probe, r, p, col, side, connection) == 0) continue;
        ACCESSPROBE(kRead, probe, r, p, col, side, connection);
        if (oldOrientation != 0) connection = GETROTATEDSYMBOLCONNECTION(oldOrientation, connection, c.plane);
        if (newOrientation != 0) connection = GETROTATEDSYMBOLCONNECTION(newOrientation, connection, c.plane);
        ACCESSPROBE(kStore, probe, r, p, col, side, connection);
    }
}

// Toggles one orientation bit, so choosing the same command twice brings the symbol back. `cell`
// is a copy that is later stored whole, so it must hold the cell's current record: any change
// stored since it was read would be overwritten.
void changeOrientation(const Cell& c, rw::LADINDEX cell, int32_t bit)
{
    const int32_t oldOrientation = cell.Rotated;
    // The old line bits and bytes are cleared before Rotated changes, and the stubs are then set
    // again from the line code for the new orientation.
    RESETSYMBOLLINESHORTBITSLONG(cell);
    ClearSymbolLineBytes(cell);
    cell.Rotated = NormalizeSymbolOrientation(oldOrientation ^ bit);
    rw::LINECODE lineCode{};
    GETSYMBOLLINECODESTRUCTURE(lineCode, cell.LineCode);
    SetSymbolLineStubs(cell, lineCode, c.plane);
    // The old orientation is undone before the new one is applied, since the styles are stored as
    // already turned. If the old one is 0, the first call does nothing; if the new one is 0, the
    // second does nothing and the styles end up unturned.
    applyOrientation(cell, c.plane, oldOrientation, lineCode);
    applyOrientation(cell, c.plane, cell.Rotated, lineCode);
    moveProbeConnections(c, oldOrientation, cell.Rotated);
    // The record has to be stored first: the calls after it get only the address, not this copy,
    // so they would otherwise work from the old orientation.
    SETLADINDEX(c.rung, c.plane, c.column, cell);
    SETSYMBOLLINESHORTBITS(c.rung, c.plane, c.column);
    SETADJOININGSYMBOLLINESHORTBITS(c.rung, c.plane, c.column);
    UpdateRungUsage(c.rung, c.plane);
    RefreshMultiCellSymbolPictures();
}

void highlightGroup(const Cell& c, int32_t symbolClass)
{
    rw::LADINDEX cell{};
    GETLADINDEX(c.rung, c.plane, c.column, cell);
    // The sign of the link is dropped, so 7 and -7 highlight the same group. The type tells a
    // common point group (2) from an assignment group (1).
    SETGLBHIGHLIGHTGROUPPTR(0, std::abs(cell.AssignmentLink));
    SETGLBHIGHLIGHTGROUPTYPES(0, symbolClass == kCommonPointClass ? 2 : 1);
}

void chooseSoundEffect(const Cell& c, int32_t classType)
{
    int32_t channel = GETLADINDEXSOUNDEFFECTINDEX(c.rung, c.plane, c.column);
    // The dialog starts from the cell's present channel. When it is cancelled nothing is stored or
    // marked, which is why command 35 is listed in marksItself.
    if (!ChooseSymbolSoundChannel(classType, channel)) return;
    SETLADINDEXSOUNDEFFECTINDEX(c.rung, c.plane, c.column, channel);
    SetDiagramModified();
}

void showInLibrary(const rw::LADINDEX& cell)
{
    const auto& show = editServices().showSymbolInLibrary;
    // An empty cell, or a service that was not installed, makes the command do nothing.
    if (cell.SymbolCode <= 0 || !show) return;
    rw::LADSYMBOL symbol{};
    GETLADSYMBOLSTRUCTURE(cell.SymbolCode, symbol);
    // The names are fixed-size fields that may fill their whole length without a terminating zero,
    // so strnlen stops at the field's end.
    show(std::string(symbol.LibraryName, strnlen(symbol.LibraryName, sizeof symbol.LibraryName)),
         std::string(symbol.SymbolName, strnlen(symbol.SymbolName, sizeof symbol.SymbolName)));
}

// Runs the command; answers false for a number without a command.
bool runSymbolCommand(int32_t command, int32_t window, const Cell& c, const rw::LADINDEX& cell, int32_t frame,
                      int32_t classType, int32_t symbolClass)
{
    switch (command) {
    case 1:
        if (DeleteSymbol(c.rung, c.plane, c.column)) SetDiagramModified();
        return true;
    case 2: changeOrientation(c, cell, kRotated180); return true;
    case 23: changeOrientation(c, cell, kFlippedVertically); return true;
    case 24: changeOrientation(c, cell, kFlippedHorizontally); return true;
    case 3: nextFrame(c, frame, symbolClass); return true;
    case 4: previousFrame(c, frame, symbolClass); return true;
    case 5: setDefect(c, 1, kMaintainedField); return true;
    case 6:
        setDefect(c, 0, kMaintainedField);
        // Clearing the maintained state also lets go of a symbol held in frame 1: it steps back
        // and its auxiliary contacts are switched off. A symbol in another frame, or of another
        // class, keeps its frame.
        if (frame == 1 && ISSYMBOLACLASSOF(kAuxContactsFollowFrame, symbolClass) != 0) {
            SYMBOLPREVIOUSFRAME(c.rung, c.plane, c.column);
            deactivateAuxContacts(c);
        }
        return true;
    case 7: setDefect(c, 3, kDefectField); return true;
    case 8: setDefect(c, 4, kDefectField); return true;
    case 16: setDefect(c, 2, kDefectField); return true;
    case 17: setDefect(c, 1, kDefectField); return true;
    // Stores 1, 2 or 3, the same codes as commands 17, 16 and 7.
    case 61: case 62: case 63: setDefect(c, command - 60, kDefectField); return true;
    case 9: setDefect(c, 0, kDefectField); return true;
    // Commands 10, 28 and 48 open the same form and differ only in the set type, 0, 1 or 2.
    case 10: ShowAssignmentDialog(c.rung, c.plane, c.column, classType, symbolClass, 0); return true;
    case 28: ShowAssignmentDialog(c.rung, c.plane, c.column, classType, symbolClass, 1); return true;
    case 48: ShowAssignmentDialog(c.rung, c.plane, c.column, classType, symbolClass, 2); return true;
    case 11: highlightGroup(c, symbolClass); return true;
    case 12:
        SETGLBHIGHLIGHTGROUPPTR(0, 0);
        SETGLBHIGHLIGHTGROUPTYPES(0, 0);
        return true;
    case 15:
        // Common points are members of a group of type 2, while other classes hold a child
        // assignment, so the two are removed by different calls.
        if (symbolClass == kCommonPointClass) DELETEGROUPMEMBER(2, c.rung, c.plane, c.column, 1);
        else RemoveChildAssignment(c.rung, c.plane, c.column);
        return true;
    case 29: DELETEGROUPMEMBER(0, c.rung, c.plane, c.column, 1); return true;
    case 49: DELETEGROUPMEMBER(1, c.rung, c.plane, c.column, 1); return true;
    case 18: case 19: case 20: case 21: case 34: case 39: case 40: case 50:
        ShowDelaySettingDialog(command, c.rung, c.plane, c.column);
        return true;
    case 22: ShowMPContactLogicDialog(c.rung, c.plane, c.column, frame); return true;
    case 26: EditSymbolCounterValue(c.rung, c.plane, c.column); return true;
    case 30: ShowSymbolConnectingLinesDialog(c.rung, c.plane, c.column); return true;
    case 31: changeBitProperty(c, kTriggersOnPowerAppliedBit, false); return true;
    case 32: changeBitProperty(c, kTriggersOnPowerAppliedBit, true); return true;
    case 33: EditDescriptionInPlace(window, c.rung, c.plane, c.column); return true;
    case 35: chooseSoundEffect(c, classType); return true;
    // Property 1 is also where StoreCounterPreset keeps a counter's preset; commands 37 and 38 set
    // it to 0 or 1.
    case 37: SETLADINDEXPROPERTY1(c.rung, c.plane, c.column, 0.0f); return true;
    case 38: SETLADINDEXPROPERTY1(c.rung, c.plane, c.column, 1.0f); return true;
    case 41: toggleBitProperty(c, kRetriggerBit); return true;
    // Commands 51, 52 and 53 bring a three-position symbol to frame 0, 1 or 2 in single steps, as
    // counted from the frame read before the menu. From frame 2, command 51 steps back twice; from
    // frame 0, command 53 steps forward twice; command 52 does nothing when the frame is already
    // 1.
    case 51:
        SYMBOLPREVIOUSFRAME(c.rung, c.plane, c.column);
        if (frame == 2) SYMBOLPREVIOUSFRAME(c.rung, c.plane, c.column);
        return true;
    case 52:
        if (frame == 0) SYMBOLNEXTFRAME(c.rung, c.plane, c.column);
        else if (frame == 2) SYMBOLPREVIOUSFRAME(c.rung, c.plane, c.column);
        return true;
    case 53:
        SYMBOLNEXTFRAME(c.rung, c.plane, c.column);
        if (frame == 0) SYMBOLNEXTFRAME(c.rung, c.plane, c.column);
        return true;
    case 60: showInLibrary(cell); return true;
    default: break;
    }
    if (command >= 42 && command <= 47) {
        // The links are numbered from 0, so command 45 sends link 3. Without the service nothing
        // is sent, yet the number still counts as a known command.
        if (const auto& send = editServices().SendActionLinkToWorkbook) send(classType, c.rung, c.plane, c.column, command - 42);
        return true;
    }
    if (command >= 54 && command <= 59) {
        // Script lines are numbered the same way: command 56 adds action 2.
        AddScriptLine(classType, c.rung, c.plane, c.column, command - 54, 0, "");
        return true;
    }
    return false;
}

} // namespace

bool SymbolCommandAllowed(int32_t command)
{
    // Workbook and script commands need their own permission flag to read 0, and after that the
    // diagram must still be changeable, as for other commands.
    if (command >= 42 && command <= 47 && !permissionIsZero(kWorkbookPermission)) return false;
    if (command >= 54 && command <= 59 && !permissionIsZero(kScriptPermission)) return false;
    return changesNothing(command) || CanChangeDiagram();
}

void ExecuteSymbolMenuCommand(int32_t command, int32_t window, int32_t rung, int32_t plane, int32_t column,
                              const rw::LADINDEX& cell, int32_t frame, int32_t classType, int32_t symbolClass)
{
    // The order of the conditions matters: a refused command is never run, and an unknown number,
    // for which runSymbolCommand answers false, leaves the modified mark and the undo steps alone.
    if (SymbolCommandAllowed(command) &&
        runSymbolCommand(command, window, {rung, plane, column}, cell, frame, classType, symbolClass) &&
        !marksItself(command)) {
        SetDiagramModified();
        ResetUndoRedo();
    }
    RedrawDiagramWindows();
}

void ShowAssignmentDialog(int32_t rung, int32_t plane, int32_t column, int32_t classType, int32_t symbolClass,
                          int32_t setType)
{
    ShowAssignmentForm(rung, plane, column, classType, symbolClass, setType);
}

void EditSymbolCounterValue(int32_t rung, int32_t plane, int32_t column)
{
    rw::LADINDEX cell{};
    GETLADINDEX(rung, plane, column, cell);
    // A cell without a symbol has no symbol record to read the counting direction from, so no
    // prompt is shown.
    if (cell.SymbolCode <= 0) return;
    rw::LADSYMBOL symbol{};
    GETLADSYMBOLSTRUCTURE(cell.SymbolCode, symbol);
    const int32_t mode = symbol.Setting2 != 0 ? valueprompt::kCountDown : valueprompt::kCountUp;
    frmGetValues prompt(programWindow());
    prompt.Setup(rung, plane, column, mode, valueprompt::kDigits, "");
    prompt.exec();
    // A cancelled prompt leaves both the old preset and the modified mark untouched.
    if (!prompt.PRV_FormCanceled) StoreCounterPreset(rung, plane, column, prompt.PRV_TextBoxValue);
}

void StoreCounterPreset(int32_t rung, int32_t plane, int32_t column, int32_t value)
{
    // The property is a float, which holds whole numbers exactly only up to 16,777,216; larger
    // presets may be rounded.
    SETLADINDEXPROPERTY1(rung, plane, column, static_cast<float>(value));
    SetDiagramModified();
}

} // namespace relaywright
