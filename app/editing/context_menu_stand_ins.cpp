#include "app/editing/context_menu_stand_ins.h"

#include "app/editing/editing_stand_ins.h"

namespace relaywright::standin {

namespace {

void record(std::string text) { editingStandInCalls().push_back(std::move(text)); }

std::string cellText(int32_t rung, int32_t plane, int32_t column)
{
    return std::to_string(rung) + "," + std::to_string(plane) + "," + std::to_string(column);
}

} // namespace

bool SymbolConnectingLinesForm(int32_t rung, int32_t plane, int32_t column)
{
    record("frmSymbolConnectingLines " + cellText(rung, plane, column));
    return true;
}

void AssignmentForm(int32_t rung, int32_t plane, int32_t column, int32_t classType, int32_t symbolClass,
                    int32_t setType)
{
    record("frmAssignment " + cellText(rung, plane, column) + " " + std::to_string(classType) + " " +
           std::to_string(symbolClass) + " " + std::to_string(setType));
}

void MPContactLogicForm(int32_t rung, int32_t plane, int32_t column)
{
    record("frmMPContactLogic " + cellText(rung, plane, column));
}

bool SoundEffectSelectForm(int32_t classType, int32_t& channel)
{
    record("frmSoundEffectSelect " + std::to_string(classType) + " " + std::to_string(channel));
    return true;
}

void ShowXfmrWireStylesDialog(int32_t rung, int32_t plane, int32_t column)
{
    record("ShowXfmrWireStylesDialog " + cellText(rung, plane, column));
}

void ChangeXfmrPowerFlowColors(int32_t rung, int32_t plane, int32_t column)
{
    record("ChangeXfmrPowerFlowColors " + cellText(rung, plane, column));
}

void ShowXfmrConnectionLabelsDialog(int32_t rung, int32_t plane, int32_t column)
{
    record("ShowXfmrConnectionLabelsDialog " + cellText(rung, plane, column));
}

void ShowDiagramPrintPreview(int32_t firstRung, int32_t lastRung, int32_t firstColumn, int32_t lastColumn)
{
    record("ShowDiagramPrintPreview " + std::to_string(firstRung) + "-" + std::to_string(lastRung) + " " +
           std::to_string(firstColumn) + "-" + std::to_string(lastColumn));
}

void ShowRungNumberOptions() { record("ShowRungNumberOptions"); }

void FillWithRungNumbers(int32_t rung, int32_t plane, int32_t column)
{
    record("FillWithRungNumbers " + cellText(rung, plane, column));
}

void ConfirmDeleteMultiCellSymbol(int32_t symbol) { record("ConfirmDeleteMultiCellSymbol " + std::to_string(symbol)); }

void ShowSymbolInLibrary(const std::string& libraryDescription, const std::string& symbolName)
{
    record("ShowSymbolInLibrary " + libraryDescription + "|" + symbolName);
}

void AddScriptLine(int32_t classType, int32_t rung, int32_t plane, int32_t column, int32_t action, int32_t delay,
                   const std::string& description)
{
    record("AddScriptLine " + std::to_string(classType) + " " + cellText(rung, plane, column) + " " +
           std::to_string(action) + " " + std::to_string(delay) + " " + description);
}

void SendActionLinkToWorkbook(int32_t classType, int32_t rung, int32_t plane, int32_t column, int32_t action)
{
    record("SendActionLinkToWorkbook " + std::to_string(classType) + " " + cellText(rung, plane, column) + " " +
           std::to_string(action));
}

} // namespace relaywright::standin
