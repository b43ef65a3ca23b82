#include "app/circuit/circuit_stand_ins.h"

namespace relaywright::standin {

CircuitOwnerValues& circuitOwners()
{
    static CircuitOwnerValues values;
    return values;
}

void StopScriptPlaybackTimer() { circuitOwners().scriptTimerOn = false; }

void ScriptPlaybackCommand(int32_t command, int32_t)
{
    constexpr int32_t kStop = 3;
    if (command == kStop) ++circuitOwners().scriptStopCommands;
}

void RestoreScriptPaneAfterRun() { ++circuitOwners().scriptPaneRestores; }
void RecordScriptAction(int32_t, int32_t, int32_t, int32_t, int32_t, const std::string&, float, float, int32_t,
                        int32_t)
{
    ++circuitOwners().recordedScriptActions;
}

void PrepareScriptPlayback() { ++circuitOwners().scriptPlaybackPreparations; }
bool ScriptPromptAnswerableBySpace() { return circuitOwners().promptAnswerableBySpace; }

void ScriptPromptButtonClick(int32_t, int32_t value)
{
    if (value == 0) return;
    ++circuitOwners().promptButtonClicks;
    circuitOwners().promptAnswerableBySpace = false; // the prompt is answered
}

} // namespace relaywright::standin
