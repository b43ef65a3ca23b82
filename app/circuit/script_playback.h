#pragma once
// Script playback and recording while the power is on. `ScriptPlayer` plays
// the diagram's script step by step: a 30 ms tick (running only while the
// script plays) waits for each enabled step's delay on the engine clock
// (TIMERDLL, ELAPSED: across midnight), shows the remaining time in the
// step's line, frames the waited symbol in window 0 and then performs the
// step with the engine calls a click on the symbol would make. A prompt step
// holds the clock until the trainee presses the prompt button (or the space
// bar, by the prompt's type). The play, pause, stop and record items of the
// script toolbar (commands 1 to 4) drive it; while recording, every symbol
// the run-time mouse operates becomes a new step whose delay is the time
// since the previous recorded action (or since record was pressed).
//
// The player works on the plain script list and toolbar (script_list.h,
// script_commands.h) and reaches windows only through services: the script
// border through `ScriptPaneServices`, the tick's timer, the prompt buttons,
// the main breaker and the run's scheduler through `ScriptPlaybackServices`.
// A performed step and an answered prompt are run input: the scheduler runs
// the next simulation pass 1 ms later.
//
// Deliberate differences from the plain reading of the design:
// - A prompt answered while the end of the script has been reached (the
//   steps after it all disabled) ends playback like a last prompt; it is not
//   performed again.
// - Defect steps of class type 20 act like the other defect kinds.
// - A symbol step whose cell lies outside the diagram (it may have shrunk
//   since the step was made) is skipped: nothing is performed and no border
//   is shown.
// - The border frames only the cell of a symbol step, and moves with the
//   wait when an unticked line hands it to the next step.
// - A run that does not start playing by itself starts stopped (stop down),
//   so record is offered at the first run too.
// - Pause keeps the remaining time of that moment; a prompt button click or
//   space bar with no prompt waiting does nothing; a resume across midnight
//   counts the day as 86400 s.

#include "shared/records/panel.h"

#include <cstdint>
#include <functional>
#include <string>

namespace relaywright {

// The border around the waited symbol: RGB(215, 215, 0) on RGB(255, 255, 0),
// as 0x00BBGGRR.
inline constexpr int32_t kPlaybackBorderFore = 0x00D7D7;
inline constexpr int32_t kPlaybackBorderBack = 0x00FFFF;
inline constexpr int32_t kScriptTickMs = 30;

// The prompt types (the index of each type's button).
namespace prompttype {
inline constexpr int32_t kBoth = 0, kOkButton = 1, kSpaceBar = 2;
} // namespace prompttype

// The caption of a prompt button: the prompt's description over what answers it.
std::string scriptPromptCaption(int32_t promptType, const std::string& description);

// The playback's state.
struct ScriptPlayback {
    int32_t StepCount = 0;      // steps when the run started
    rw::ScriptStep Current{};   // the step waited for or performed
    int32_t StepNumber = 0;     // its number; 0 not started; -1 the end reached while a prompt waits
    float WaitStart = 0;        // time of day the wait began (s)
    float WaitDelay = 0;        // the waited step's delay (s)
    float Remaining = 0;        // remaining wait of the last tick (kept through a pause)
    int32_t PromptWait = 0;     // 0 none; 1 waits; -1 the last step waits; -2 that one answered
    int32_t PromptType = 0;
    int32_t PromptLine = -1;    // the waiting prompt's list line
    int32_t PromptHorizontalAlign = 0, PromptVerticalAlign = 0;
    float LastRecordedTime = 0; // time of day of the last recorded action or of record
    bool timerOn = false;
    bool borderShown = false;
};

struct ScriptPlaybackServices {
    // timerSimulationScript: ticks every 30 ms while on.
    std::function<void(bool on)> setTimer;
    // The three prompt buttons over diagram window 0: placed together (h 1
    // left, 2 centre, 3 right; v 1 top, 2 middle, 3 bottom; -1 the stored
    // alignment), one shown unpressed and enabled with its caption (the
    // others hidden), all enabled or disabled, all hidden and released.
    std::function<void(int32_t h, int32_t v)> positionPromptButtons;
    std::function<void(int32_t index, const std::string& caption)> showPromptButton;
    std::function<void(bool enabled)> enablePromptButtons;
    std::function<void()> hidePromptButtons;
    std::function<void()> TripMainBreaker;
    // Asks the run for a simulation pass (its scheduler's input).
    std::function<void()> runInput;
    // The "Simulation Start Button" setting (0 or 1).
    std::function<int32_t()> autoStart;
    std::function<void(int32_t value)> setAutoStart;
};
ScriptPlaybackServices& scriptPlaybackServices();
void resetScriptPlaybackServices();

class ScriptPlayer {
public:
    const ScriptPlayback& state() const { return p_; }

    // At power-on (the run start): the pane made ready, and the script
    // started when it has steps and starts by itself.
    void prepare();
    // Commands 1 to 4 of the script toolbar: play, pause, stop, record.
    void command(int32_t command, int32_t user);
    void tick();
    void perform(const rw::ScriptStep& step);
    // A prompt button pressed (value non-zero) or the space bar.
    void promptButtonClick(int32_t index, int32_t value);
    bool promptAnswerableBySpace() const;
    // A step recorded while record is down; times below 0: from the last
    // recorded action to now; insert position h > 0: before step h, else
    // appended; select non-zero: the line the next step goes before stays current.
    void record(int32_t rung, int32_t plane, int32_t column, int32_t classType, int32_t action,
                const std::string& description, float startTime, float endTime, int32_t insertPosition,
                int32_t select);
    // At power-off: the pane as before the run, playback and recording off.
    void restoreAfterRun();
    void stopTimer() { setTimer(false); }

private:
    void play(int32_t user);
    void pause();
    void stop(int32_t user);
    void startRecording();
    void setTimer(bool on);
    void showBorder();
    void hideBorder();
    // Reads step n into Current and starts its wait now.
    void beginWait(int32_t n);
    bool waitedLineUnticked() const;
    void performStepAndGoOn();
    void endOfScript();
    void performPrompt(const rw::ScriptStep& step);
    void performDrawingObject(const rw::ScriptStep& step);
    void performSymbol(const rw::ScriptStep& step);

    ScriptPlayback p_;
};

ScriptPlayer& scriptPlayer();

// The routines by their program names, on scriptPlayer().
void PrepareScriptPlayback();
void ScriptPlaybackCommand(int32_t command, int32_t user);
void ScriptPlaybackTick();
void PerformScriptStep(const rw::ScriptStep& step);
void ScriptPromptButtonClick(int32_t index, int32_t value);
bool ScriptPromptAnswerableBySpace();
void RecordScriptAction(int32_t rung, int32_t plane, int32_t column, int32_t classType, int32_t action,
                        const std::string& description, float startTime, float endTime, int32_t insertPosition,
                        int32_t select);
void RestoreScriptPaneAfterRun();
void StopScriptPlaybackTimer();

} // namespace relaywright
