/*
 * Captions, replaces and lists the defective parts of the diagram, and sets how long a log may
 * grow. Cells are copied out of the engine by readCell and judged on those copies; changes go back
 * by position through engine calls, so a copy is stale once its cell has been written. A cell with
 * a negative assignment link is a child, and parentOf follows that link to its device. The caption
 * and the list only read, while ReplaceComponent writes the defects, then the log line, and
 * redraws last.
 */
#include "app/circuit/troubleshooting_tools.h"

#include "app/circuit/defective_list.h"
#include "app/circuit/diagram_overlays.h"
#include "app/circuit/hot_area.h"
#include "app/circuit/run_script_lines.h"
#include "app/circuit/troubleshooting_snapshot.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/program_window.h"
#include "app/dialogs/value_prompt.h"
#include "app/display/diagram_modified.h"
#include "app/display/diagram_surfaces.h"
#include "app/records/engine_codes.h"
#include "app/settings/settings.h"
#include "app/text/text_utils.h"
#include "engine/rw16.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace relaywright {

namespace {

// SymbolCode is -1 for a wire, 0 for an empty cell and above 0 for a symbol, so a test for > 0
// leaves wires out as well.
constexpr int32_t kWire = -1;
constexpr int32_t kReplacedEvent = 6;
// Defect byte access: store a code, read a code; contact set 1.
constexpr int32_t kStoreDefectCode = 2, kReadDefectCode = -2, kContactSet1 = 1;
constexpr int32_t kBlownFrame = 1;
constexpr int32_t kMinLogSize = 1, kMaxLogSize = 99999;
const std::string kNoDescription = "<No Description>";

struct Cell {
    int32_t rung = 0, plane = 0, column = 0;
    rw::LADINDEX fields{};
};

Cell readCell(int32_t rung, int32_t plane, int32_t column)
{
    Cell cell{rung, plane, column, {}};
    GETLADINDEX(rung, plane, column, cell.fields);
    return cell;
}

int32_t classTypeOf(const Cell& cell)
{
    // Wires and empty cells answer 0 without an engine call, because only codes above 0 belong to
    // a symbol class.
    return cell.fields.SymbolCode > 0 ? GETLADSYMBOLCLASSTYPE(cell.fields.SymbolCode) : 0;
}

int32_t classOf(const Cell& cell) { return cell.fields.SymbolCode > 0 ? GETLADSYMBOLCLASS(cell.fields.SymbolCode) : 0; }

// The cell of the parent of a child cell; the cell itself when the parent is not found.
Cell parentOf(const Cell& child)
{
    // Filled in the order rung, plane, column. The link is negated for the lookup because a child
    // stores its parent's pointer as a negative number: a link of -12 asks for pointer 12.
    int32_t position[3] = {};
    if (GETPARENTPOSITIONFROMPTR(-child.fields.AssignmentLink, 0, 0, position) == 0) return child;
    return readCell(position[0], position[1], position[2]);
}

// Takes over a string handed out by the engine: the text is copied first and then freed, so the
// caller must not touch the pointer again. Null gives an empty string.
std::string engineText(char* text)
{
    std::string result = text != nullptr ? text : "";
    RW16_FREESTRING(text);
    return result;
}

std::string commonClassName(const Cell& cell) { return engineText(GETCOMMONNAMEFORSYMBOLCLASS(classOf(cell))); }

std::string description(const Cell& cell) { return GetDescriptionSingleLine(cell.fields.DescriptionText, kNoDescription); }

bool described(const Cell& cell) { return cell.fields.DescriptionText >= 1; }

// The device a replacement acts on: a contact's device, else the cell.
Cell replacedCell(const Cell& cell)
{
    // Only a contact moves on to its device; a child of another class type is replaced as itself.
    if (cell.fields.AssignmentLink < 0 && classTypeOf(cell) == kContactClassType) return parentOf(cell);
    return cell;
}

std::string replacedName(const Cell& cell)
{
    if (cell.fields.SymbolCode == kWire) return "wire";
    if (described(cell)) return description(cell);
    std::string name = commonClassName(cell);
    // The unsigned char parameter matters: tolower is undefined for the negative values that
    // characters above 127 have where char is signed.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return "the " + name;
}

int32_t defectCode(const rw::LADINDEX& fields)
{
    auto defect = static_cast<uint8_t>(fields.Defective);
    return ACCESSDEFECTIVEVALUE(kReadDefectCode, defect, kContactSet1, 0);
}

void clearDefectCode(int32_t rung, int32_t plane, int32_t column)
{
    // Stores code 0 in contact set 1, the same set that defectCode reads for the list.
    ACCESSLADINDEXDEFECTIVE(kStoreDefectCode, rung, plane, column, 0, kContactSet1);
}

void clearContactDefects(int32_t parentPointer)
{
    // Walks the whole diagram, as contacts may stand far from their device. For pointer 12 it
    // clears the cells whose assignment is -12; the device itself carries +12, so the caller
    // clears it separately.
    const int32_t rungs = GETUBLADINDEX(kRungDimension), columns = GETUBLADINDEX(kColumnDimension);
    for (int32_t rung = 1; rung <= rungs; ++rung)
        for (int32_t column = 1; column <= columns; ++column)
            for (int32_t plane = 0; plane <= 1; ++plane)
                if (GETLADINDEXASSIGNMENTPTR(rung, plane, column) == -parentPointer)
                    clearDefectCode(rung, plane, column);
}

std::string defectText(const Cell& cell, int32_t code)
{
    // Tested first because a fuse can be listed with code 0, on its frame alone, and its text does
    // not depend on the code.
    if (classOf(cell) == kFuseClass) return "Blown";
    if (cell.fields.SymbolCode == kWire) return engineText(GETDEFECTIVEDESCRIPTION(kWire, 0, code));
    return engineText(GETDEFECTIVEDESCRIPTION(classTypeOf(cell), classOf(cell), code));
}

std::string listedName(const Cell& cell)
{
    if (cell.fields.SymbolCode == kWire) return "Wire";
    if (described(cell)) return description(cell);
    if (classTypeOf(cell) == kContactClassType && cell.fields.AssignmentLink < 0) {
        const Cell parent = parentOf(cell);
        // An unchanged position means that parentOf found no parent, and the cell then counts as
        // having no description.
        if (parent.column != cell.column || parent.rung != cell.rung || parent.plane != cell.plane)
            if (described(parent)) return description(parent) + " (Contact)";
    }
    return kNoDescription;
}

} // namespace

std::string replaceMenuCaption(int32_t rung, int32_t plane, int32_t column)
{
    Cell cell = readCell(rung, plane, column);
    if (cell.fields.SymbolCode == kWire) return "Replace The Wire";
    if (cell.fields.AssignmentLink < 0) cell = parentOf(cell);
    if (!described(cell)) return "Replace The " + commonClassName(cell);
    return "Replace '" + description(cell) + "'";
}

void ReplaceComponent(int32_t rung, int32_t plane, int32_t column)
{
    const Cell pressed = readCell(rung, plane, column);
    if (pressed.fields.SymbolCode == 0) return;
    // From here on the question, the clearing and the log line concern the device, so pressing a
    // relay's contact replaces the relay.
    const Cell cell = replacedCell(pressed);
    const std::string question = "Are you sure that you want to replace " + replacedName(cell) + "?";
    if (ShowMessageBox(question, msgbox::kYesNo | msgbox::kIconQuestion, "Replace Component", nullptr, "", 0, nullptr,
                       0, kMessageMaxWidth) != msgbox::kResultYes)
        return;
    clearDefectCode(cell.rung, cell.plane, cell.column);
    if (cell.fields.SymbolCode > 0) {
        if (classOf(cell) == kFuseClass) {
            // The list judges a fuse by its frame too, so clearing the code alone would leave a
            // blown fuse listed.
            SYMBOLSTARTFRAME(cell.rung, cell.plane, cell.column);
        } else if (classTypeOf(cell) != kPushButtonClassType && cell.fields.AssignmentLink > 0) {
            // Contacts carry defect codes of their own, which would outlast the clearing of the
            // device's cell.
            clearContactDefects(cell.fields.AssignmentLink);
        }
    }
    ADDLINETOTROUBLESHOOTINGLOG(kReplacedEvent, cell.rung, cell.plane, cell.column, 0, 0);
    SetDiagramModified();
    RedrawDiagramWindows();
}

std::vector<DefectiveSymbolRow> DefectiveSymbolRows()
{
    std::vector<DefectiveSymbolRow> rows;
    const UsedArea area = usedDiagramArea();
    // The loops include both ends, so an area of zeros would still read rung 0 and column 0, which
    // are unused.
    if (area.empty()) return rows;
    for (int32_t rung = area.firstRung; rung <= area.lastRung; ++rung)
        for (int32_t column = area.firstColumn; column <= area.lastColumn; ++column)
            for (int32_t plane = 0; plane <= 1; ++plane) {
                const Cell cell = readCell(rung, plane, column);
                if (cell.fields.SymbolCode < 1 && cell.fields.SymbolCode != kWire) continue;
                const int32_t code = defectCode(cell.fields);
                // A fuse with code 0 and frame 1 is therefore listed, while another symbol needs a
                // code above 0.
                const bool blown = classOf(cell) == kFuseClass && cell.fields.Frame == kBlownFrame;
                if (code <= 0 && !blown) continue;
                rows.push_back({listedName(cell), defectText(cell, code), rung, column, OrientationText(plane)});
            }
    return rows;
}

std::string defectiveListLine(const DefectiveSymbolRow& row)
{
    // The list splits the row at line feeds, so none may occur inside a field; that is why names
    // use the single-line description. An undescribed blown fuse at rung 3, column 5 gives "<No
    // Description>", "Blown", 3, 5 and the plane text.
    return row.name + '\n' + row.defect + '\n' + std::to_string(row.rung) + '\n' + std::to_string(row.column) + '\n' +
           row.plane;
}

void ShowDefectiveSymbolList()
{
    frmDefectiveList list(programWindow());
    list.exec();
}

std::optional<int32_t> logSizeFromEntry(std::string_view text)
{
    // Five digits at most keep the sum within 99999, so it cannot overflow. "0" becomes 1 and
    // "00042" becomes 42, but "123456" is refused, not cut down to the maximum.
    if (text.empty() || text.size() > 5) return std::nullopt;
    int32_t value = 0;
    for (const char ch : text) {
        if (ch < '0' || ch > '9') return std::nullopt;
        value = value * 10 + (ch - '0');
    }
    return std::clamp(value, kMinLogSize, kMaxLogSize);
}

void ShowLogSizeDialog(int32_t log)
{
    // The number indexes logMaxLines below, so anything but 0 and 1 has to stop here.
    if (log != 0 && log != 1) return;
    frmGetValues prompt(programWindow());
    prompt.Setup(log, 0, 0, valueprompt::kLogSize, valueprompt::kDigits, "");
    prompt.exec();
    if (prompt.PRV_FormCanceled) return;
    const std::optional<int32_t> size = logSizeFromEntry(prompt.PRV_TextboxText);
    if (!size) return;
    // Settings and engine each hold the limit, so both are given the same clamped value.
    programSettings().logMaxLines[static_cast<size_t>(log)] = *size;
    SETLOGMAXLINES(log, *size);
}

} // namespace relaywright
