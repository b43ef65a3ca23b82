#pragma once
// Stand-ins for what the power switch reaches in windows and subsystems that
// are not built yet: script playback.
// Each keeps what its owner would report and counts its calls (tests);
// replace it by the owner's routine when that lands.

#include <cstdint>
#include <string>

namespace relaywright::standin {

struct CircuitOwnerValues {
    // Script playback.
    bool scriptTimerOn = false;
    int32_t scriptStopCommands = 0;
    int32_t scriptPaneRestores = 0;
    // The script recorder.
    int32_t recordedScriptActions = 0;
    // Script playback as the run reaches it: a prompt waiting for the space
    // bar, its answers, the preparations.
    bool promptAnswerableBySpace = false;
    int32_t promptButtonClicks = 0;
    int32_t scriptPlaybackPreparations = 0;
};
CircuitOwnerValues& circuitOwners();

void StopScriptPlaybackTimer();
// The script toolbar's commands 1 to 4: play, pause, stop, record.
void ScriptPlaybackCommand(int32_t command, int32_t user);
void RestoreScriptPaneAfterRun();
// The script recorder's new line (the times -1: from the last recorded
// action to now; select -1).
void RecordScriptAction(int32_t rung, int32_t plane, int32_t column, int32_t classType, int32_t action,
                        const std::string& description, float startTime, float endTime, int32_t insertPosition,
                        int32_t select);
// Script playback as the run reaches it: prepared at power-on; whether the
// waiting prompt may be answered by the space bar (a step current, a prompt
// waiting, its type not "Ok Button", the play item down); a prompt button
// click.
void PrepareScriptPlayback();
bool ScriptPromptAnswerableBySpace();
void ScriptPromptButtonClick(int32_t index, int32_t value);

} // namespace relaywright::standin
