/*
 * Plays the script back step by step, performs its steps on the circuit and records actions as new
 * steps. A timer drives tick(): it finds the next enabled step, waits out its delay while the line
 * shows the remaining time, then performs it and goes on. The state lives in `p_`: `StepNumber` is
 * 0 before the first step and -1 when only an open prompt is left, and `PromptWait` tells whether
 * a prompt holds playback. prepare() sets this up for a run and restoreAfterRun() clears it.
 * Timer, prompt buttons, breaker and settings are reached through replaceable service functions.
 */
#include "app/circuit/script_playback.h"

#include "app/circuit/diagram_overlays.h"
#include "app/circuit/panel_button_actions.h"
#include "app/circuit/panel_button_rules.h"
#include "app/circuit/power_switch.h"
#include "app/circuit/run_loop.h"
#include "app/circuit/run_mouse_rules.h"
#include "app/circuit/script_commands.h"
#include "app/circuit/script_lines.h"
#include "app/circuit/script_list.h"
#include "app/circuit/script_toolbar_rules.h"
#include "app/files/service_calls.h"
#include "app/records/engine_codes.h"
#include "app/settings/settings.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"
#include "shared/records/ladindex.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace relaywright {

namespace {

constexpr int32_t kGetPermission = 0, kScriptNormal = 0;
constexpr int32_t kNextEnabledStep = 8, kHideStepObjects = 9, kSetDoneMarks = 6;
constexpr int32_t kFindObjectByHandle = 3, kSetObjectOption = 1, kHiddenBit = 0, kHideAction = 1;
constexpr int32_t kReadDefect = -2, kWriteDefect = 2, kContactSet1 = 1;
constexpr int32_t kOpenDefect = 3, kShortedDefect = 4;
constexpr int32_t kShortRemains = -1;
constexpr int32_t kSwitchGroupPress = 0, kBreakerGroupPress = 1;
constexpr int32_t kCentre = 2, kStoredAlignment = -1;
constexpr float kSecondsPerDay = 86400.0f;
// Class-type groups of RW16Convert.
constexpr int32_t kMultiPositionHeads = 4, kPushButtonHeads = 6, kSwitches = 8, kManualContacts = 11;
constexpr int32_t kMotorType = 18;
constexpr int32_t kPressAction = 2;

// The engine's clock in seconds. play() treats it as a time of day that begins again after 86400.
float now()
{
    float time = 0.0f;
    TIMERDLL(time);
    return time;
}

int32_t powerState() { return GETGLBPOWERSWITCH(); }

// Answers the number of the next enabled step behind `after`, or 0 when none is left; passing 0
// starts from the beginning. `none` only fills the record argument.
int32_t nextEnabledStep(int32_t after)
{
    rw::ScriptStep none{};
    return ACCESSSIMULATIONSCRIPTARRAY(kNextEnabledStep, after, none);
}

// Both tests are needed. Prompt and drawing-object steps keep an alignment or a handle in the same
// fields, and those numbers could pass for a cell.
bool isSymbolStep(const rw::ScriptStep& step)
{
    return step.ClassType > 0 && cellInsideDiagram({step.Rung, step.Plane, step.Column});
}

ScriptToolbarControl& toolbar() { return scriptToolbar(); }

// One playback item down (0: none), the others up.
void setPlaybackItems(int32_t down)
{
    // command() ignores a command whose item is down, so these states also decide which commands
    // are accepted next.
    for (int32_t command = scriptcommand::kPlay; command <= scriptcommand::kRecord; ++command)
        toolbar().setDown(command, command == down);
}

// Keeps the user's top and current line while playback moves them; stop() and restoreAfterRun()
// put them back.
void saveListPlace()
{
    scriptPaneValues().SavedTopIndex = scriptList().TopIndex;
    scriptPaneValues().SavedListIndex = scriptList().ListIndex();
}

void putBackListPlace()
{
    ScriptListControl& list = scriptList();
    list.Tag = std::string("1");
    list.TopIndex = scriptPaneValues().SavedTopIndex;
    list.setListIndex(scriptPaneValues().SavedListIndex);
    // The Tag has to be cleared again, or the selection handler would go on ignoring the user's
    // own selections.
    list.Tag.clear();
}

void scrollListToTop()
{
    scriptList().TopIndex = 0;
    scriptList().bringIntoView(0);
}

// ---- Performing symbol steps: each answers the short indicator.

struct StepCell {
    ActionCell at;
    rw::LADINDEX cell{};
};

// Action 0 clears the defect, 1 makes the contact open and 2 makes it shorted; other values change
// nothing and answer 0. The defect is written before CONTACTSTATECHANGED is called, whose answer
// is passed on as the short indicator.
int32_t setDefect(const StepCell& s, int32_t action)
{
    const auto [r, p, c] = s.at;
    switch (action) {
    case 0:
        SETLADINDEXDEFECTIVE(r, p, c, 0);
        ERASERUNNINGSTATUSBOX(r, p, c);
        return CONTACTSTATECHANGED(r, p, c, 0, 1);
    case 1:
    case 2: {
        ACCESSLADINDEXDEFECTIVE(kWriteDefect, r, p, c, action == 1 ? kOpenDefect : kShortedDefect, kContactSet1);
        const int32_t result = CONTACTSTATECHANGED(r, p, c, 0, 1);
        UPDATEALLACTIVESYMBOLSTATUS();
        return result;
    }
    default: return 0;
    }
}

// Actions 1 and 2 are the ordinary contact defects. For the others the rule looks at whether the
// motor runs and which defect it has now, and a negative code means there is nothing to apply.
// That path answers 0, so performSymbol() does not trip the breaker for it.
int32_t setMotorDefect(const StepCell& s, int32_t action)
{
    if (action == 1 || action == 2) return setDefect(s, action);
    const auto [r, p, c] = s.at;
    const bool running = (s.cell.RunState & 1) != 0;
    const MotorDefectStep step =
        scriptMotorDefectStep(action, running, ACCESSLADINDEXDEFECTIVE(kReadDefect, r, p, c, kContactSet1, 0));
    if (step.code >= 0) ApplyMotorDefectStep(r, p, c, step);
    return 0;
}

int32_t pressGroup(const ActionCell& c, int32_t groupType)
{
    int32_t shortFlag = 0;
    GROUPPRESSED(groupType, c.rung, c.plane, c.column, shortFlag);
    return shortFlag;
}

// Breakers are coded 1 close, 2 open in steps.
int32_t operateBreaker(const StepCell& s, int32_t action)
{
    if (action != 1 && action != 2) return 0;
    if (GETLADINDEXASSIGNMENT2PTR(s.at.rung, s.at.plane, s.at.column) == 0) return stepBreakerFrame(s.at, action == 2);
    constexpr int32_t kPanelCodeOffset = 1; // the panel coding: 0 close, 1 open
    const int32_t frame = GETLADINDEXFRAME(s.at.rung, s.at.plane, s.at.column);
    // Action 2 (open) is asked about as panel code 1, together with the present frame. If the rule
    // wants no press, the group is left as it is and no short is reported.
    if (!groupPressWanted(kBreakerClassType, action - kPanelCodeOffset, frame)) return 0;
    return pressGroup(s.at, kBreakerGroupPress);
}

// Manual contacts, defective switches and switches without a group change only their own frame;
// the rest press the whole group. The range test on `action` guards the group path alone.
int32_t operateSwitch(const StepCell& s, int32_t classType, int32_t action)
{
    const bool grouped = GETLADINDEXASSIGNMENT2PTR(s.at.rung, s.at.plane, s.at.column) != 0;
    const bool alone = ISSYMBOLACLASSOF(kManualContacts, classType) != 0 || s.cell.Defective != 0 || !grouped;
    if (alone) return changeSwitchFrame(s.at, action);
    if (action < 0 || action > 2) return 0;
    constexpr int32_t kSwitchFamily = 2;
    if (!groupPressWanted(kSwitchFamily, action, GETLADINDEXFRAME(s.at.rung, s.at.plane, s.at.column))) return 0;
    return pressGroup(s.at, kSwitchGroupPress);
}

// Picks the routine by class family. The control-head calls write the indicator into shortFlag; a
// class outside these families does nothing and answers 0.
int32_t operateSymbol(const StepCell& s, int32_t classType, int32_t action)
{
    const auto [r, p, c] = s.at;
    int32_t shortFlag = 0;
    if (classType == kBreakerClassType) return operateBreaker(s, action);
    if (ISSYMBOLACLASSOF(kManualContacts, classType) != 0 || ISSYMBOLACLASSOF(kSwitches, classType) != 0)
        return operateSwitch(s, classType, action);
    // Only action 2 presses the button; any other action releases it.
    if (ISSYMBOLACLASSOF(kPushButtonHeads, classType) != 0) {
        if (action == kPressAction) PUSHBUTTONCONTROLHEADPRESSED(r, p, c, shortFlag);
        else PUSHBUTTONCONTROLHEADRELEASED(r, p, c, shortFlag);
        return shortFlag;
    }
    if (ISSYMBOLACLASSOF(kMultiPositionHeads, classType) != 0)
        MULTIPOSITIONCONTROLHEADPOSITIONCHANGED(action, r, p, c, shortFlag);
    return shortFlag;
}

// Made at the first use and shared from then on. The application object is its parent and deletes
// it.
QTimer& playbackTimer()
{
    static QTimer* timer = [] {
        auto* t = new QTimer(QCoreApplication::instance());
        t->setInterval(kScriptTickMs);
        QObject::connect(t, &QTimer::timeout, [] { ScriptPlaybackTick(); });
        return t;
    }();
    return *timer;
}

ScriptPlaybackServices defaultPlaybackServices()
{
    ScriptPlaybackServices s;
    s.setTimer = [](bool on) {
        if (on) playbackTimer().start();
        else playbackTimer().stop();
    };
    // The main window's prompt buttons: one shown at a time, a click answers.
    s.positionPromptButtons = PositionScriptPromptButtons;
    s.showPromptButton = [](int32_t index, const std::string& caption) {
        HideScriptPromptButtons();
        ShowScriptPromptButton(index, caption);
    };
    s.enablePromptButtons = EnableScriptPromptButtons;
    s.hidePromptButtons = HideScriptPromptButtons;
    // Building the default services also sets this hook, so a click on a prompt button of the main
    // window arrives in promptButtonClick() with value 1.
    scriptPromptButtonClicked() = [](int32_t index) { ScriptPromptButtonClick(index, 1); };
    s.TripMainBreaker = [] { relaywright::TripMainBreaker(); };
    s.runInput = [] { NoteRunInput(); };
    s.autoStart = [] { return programSettings().app.SimulationStartButton; };
    s.setAutoStart = [](int32_t value) { programSettings().app.SimulationStartButton = value; };
    return s;
}

} // namespace

// The description "Check the lamp" with the OK type gives two lines, "Check the lamp" and "Click
// To Continue"; an empty description leaves the second alone. A type that is neither OK nor space
// bar gets the text that offers both.
std::string scriptPromptCaption(int32_t promptType, const std::string& description)
{
    const char* answer = promptType == prompttype::kOkButton   ? "Click To Continue"
                         : promptType == prompttype::kSpaceBar ? "Press The Space Bar To Continue"
                                                               : "Click Or Press The Space Bar";
    return description.empty() ? answer : description + "\n" + answer;
}

// The reference lets a caller replace single services; resetScriptPlaybackServices() brings the
// defaults back.
ScriptPlaybackServices& scriptPlaybackServices()
{
    static ScriptPlaybackServices services = defaultPlaybackServices();
    return services;
}

void resetScriptPlaybackServices() { scriptPlaybackServices() = defaultPlaybackServices(); }

// ---------------------------------------------------------------------------
void ScriptPlayer::setTimer(bool on)
{
    // The flag is kept beside the real timer because performStepAndGoOn() reads it to learn
    // whether a step has stopped playback.
    p_.timerOn = on;
    callIfSet(scriptPlaybackServices().setTimer, on);
}

void ScriptPlayer::showBorder()
{
    // Steps without a cell get no border and leave borderShown false, so tick() asks again each
    // time without effect.
    if (!isSymbolStep(p_.Current)) return;
    callIfSet(scriptPaneServices().ShowScriptAnimatedBorder, p_.Current.Rung, p_.Current.Plane, p_.Current.Column,
              kPlaybackBorderFore, kPlaybackBorderBack);
    p_.borderShown = true;
}

void ScriptPlayer::hideBorder()
{
    callIfSet(scriptPaneServices().HideScriptAnimatedBorder);
    p_.borderShown = false;
}

// Readies the pane for a run and starts playback when there are steps and the auto-start setting
// is on. StepCount is taken here, and performPrompt() relies on it to tell whether a prompt is the
// last step.
void ScriptPlayer::prepare()
{
    hideBorder();
    p_.PromptWait = 0;
    saveListPlace();
    p_.StepCount = scriptStepCount();
    const ScriptPlaybackServices& s = scriptPlaybackServices();
    // A missing autoStart service counts as switched off.
    if (p_.StepCount == 0 || !s.autoStart || s.autoStart() == 0) {
        // Stopped, also at the first run of the session: record is offered.
        setPlaybackItems(scriptcommand::kStop);
        UpdateScriptToolbarState();
        return;
    }

    setPlaybackItems(scriptcommand::kPlay);
    scrollListToTop();
    scriptList().setListIndex(-1);
    p_.StepNumber = 0;
    p_.WaitDelay = 0;
    p_.Remaining = 0;
    rw::ScriptStep none{};
    // Both engine calls come before the redraw, so that the windows are painted with their result.
    ACCESSSIMULATIONSCRIPTARRAY(kSetDoneMarks, 0, none);
    ACCESSSIMULATIONSCRIPTARRAY(kHideStepObjects, 0, none);
    callIfSet(scriptPaneServices().RedrawDiagramWindows);
    p_.PromptHorizontalAlign = kCentre;
    p_.PromptVerticalAlign = kCentre;
    callIfSet(s.positionPromptButtons, kCentre, kCentre);
    ScriptToolbarCommand(scriptcommand::kPlay, 0); // play is down: the toolbar's refresh only
    setTimer(true);
}

// A command whose item is already down is dropped, so a second click on play does not disturb the
// running wait.
void ScriptPlayer::command(int32_t command, int32_t user)
{
    if (command < scriptcommand::kPlay || command > scriptcommand::kRecord || toolbar().down(command)) return;
    switch (command) {
    case scriptcommand::kPlay: play(user); break;
    case scriptcommand::kPause: pause(); break;
    case scriptcommand::kStop: stop(user); break;
    case scriptcommand::kRecord: startRecording(); break;
    default: break;
    }
}

// Starts or resumes, and does nothing while the power is off. A waiting prompt gets its buttons
// back, an interrupted wait goes on where it stood, and otherwise the list is scrolled to its top.
// Only a call with `user` nonzero turns the auto-start setting on.
void ScriptPlayer::play(int32_t user)
{
    if (powerState() != kPowerOn) return;
    saveListPlace();
    scriptList().setListIndex(-1);
    if (user != 0) callIfSet(scriptPlaybackServices().setAutoStart, 1);
    setPlaybackItems(scriptcommand::kPlay);
    if (p_.PromptWait != 0) {
        callIfSet(scriptPlaybackServices().enablePromptButtons, true);
    } else if (p_.Remaining > 0) {
        // The start is moved so that the time already waited still counts: a delay of 5 with 2
        // remaining at clock 100 gives 97. Just after midnight this can fall below zero: at clock
        // 1 it gives -2, which becomes 86398, a time of the day before.
        p_.WaitStart = now() - (p_.WaitDelay - p_.Remaining);
        if (p_.WaitStart < 0) p_.WaitStart += kSecondsPerDay;
    } else {
        scrollListToTop();
        p_.PromptWait = 0;
    }
    setTimer(true);
}

// Keeps the step, its delay and any prompt, so that play() can go on from them. The prompt buttons
// are disabled rather than hidden, which leaves the question on the screen.
void ScriptPlayer::pause()
{
    // The remaining time of this moment, not of the last tick.
    if (p_.timerOn && p_.StepNumber > 0 && p_.PromptWait == 0) ELAPSED(p_.WaitStart, p_.WaitDelay, p_.Remaining);
    setPlaybackItems(scriptcommand::kPause);
    setTimer(false);
    callIfSet(scriptPlaybackServices().enablePromptButtons, false);
}

// Ends playback and forgets the position, so the next play() begins at the first enabled step.
// ColorScriptLines() replaces the playback colours and the remaining times in the lines. Only a
// call with `user` nonzero turns the auto-start setting off.
void ScriptPlayer::stop(int32_t user)
{
    p_.PromptWait = 0;
    if (user != 0) callIfSet(scriptPlaybackServices().setAutoStart, 0);
    setPlaybackItems(scriptcommand::kStop);
    setTimer(false);
    callIfSet(scriptPlaybackServices().hidePromptButtons);
    p_.Remaining = 0;
    p_.WaitDelay = 0;
    p_.StepNumber = 0;
    p_.WaitStart = 0;
    ColorScriptLines();
    hideBorder();
    putBackListPlace();
}

// Needs the power on and the script permission at its normal value. The time noted here is what
// the first recorded step's delay is measured from.
void ScriptPlayer::startRecording()
{
    if (powerState() != kPowerOn || ACCESSPERMISSIONFLAG(kGetPermission, kScriptPermission, 0) != kScriptNormal) return;
    setTimer(false);
    setPlaybackItems(scriptcommand::kRecord);
    p_.LastRecordedTime = now();
}

// ---------------------------------------------------------------------------
void ScriptPlayer::beginWait(int32_t n)
{
    if (std::optional<rw::ScriptStep> step = readScriptStep(n)) p_.Current = *step;
    p_.WaitDelay = p_.Current.Delay;
    p_.WaitStart = now();
}

// Step n is line n - 1, so a StepNumber of 0 or -1 gives a negative index and the answer is false.
bool ScriptPlayer::waitedLineUnticked() const
{
    const int32_t line = p_.StepNumber - 1;
    return line >= 0 && line < scriptList().ListCount() && !scriptList().line(line).checked;
}

// The stop goes through the toolbar command with user 0, the value for which stop() leaves the
// auto-start setting alone.
void ScriptPlayer::endOfScript()
{
    setTimer(false);
    ScriptToolbarCommand(scriptcommand::kStop, 0);
}

// The order of the tests matters. A StepNumber of -1 occurs only with a prompt open or just
// answered, and both cases return before the clock is looked at, so the code below them can use
// StepNumber - 1 as a line index.
void ScriptPlayer::tick()
{
    if (powerState() != kPowerOn) {
        setTimer(false);
        return;
    }
    ScriptListControl& list = scriptList();
    if (p_.StepNumber == 0) {
        p_.StepNumber = nextEnabledStep(0);
        if (p_.StepNumber == 0) {
            endOfScript();
            return;
        }
        beginWait(p_.StepNumber);
        p_.Remaining = 0;
        list.setColourEntry(p_.StepNumber - 1, scriptcolour::kWaited);
        showBorder();
        return;
    }
    if (p_.PromptWait == 1 || p_.PromptWait == -1) {
        p_.WaitStart = now(); // the clock stands while the prompt waits
        return;
    }
    if (p_.PromptWait == -2) {
        endOfScript();
        return;
    }
    constexpr int32_t kWaitNotOver = 0;
    if (ELAPSED(p_.WaitStart, p_.WaitDelay, p_.Remaining) == kWaitNotOver) {
        // The user may untick a line while its step is being waited for. Playback then turns to
        // the next enabled step and waits that step's whole delay, or ends if there is none.
        if (waitedLineUnticked()) {
            p_.StepNumber = nextEnabledStep(p_.StepNumber);
            if (p_.StepNumber == 0) {
                endOfScript();
                hideBorder();
                return;
            }
            beginWait(p_.StepNumber);
            p_.Remaining = p_.WaitDelay;
            p_.PromptWait = 0;
            hideBorder(); // the border goes to the new step's symbol
        }
        if (!p_.borderShown) showBorder();
        const int32_t line = p_.StepNumber - 1;
        list.setColourEntry(line, scriptcolour::kWaited);
        // The column is written only when its text differs, since changes to the list make the
        // view refresh and ticks come far more often than the text changes.
        const std::string remaining = FormatDelayText(p_.Remaining);
        if (scriptLineColumn(list.line(line).text, kScriptDelayColumn) != remaining)
            list.setColumnText(line, kScriptDelayColumn, remaining);
        return;
    }
    performStepAndGoOn();
}

void ScriptPlayer::performStepAndGoOn()
{
    ScriptListControl& list = scriptList();
    hideBorder();
    list.bringIntoView(std::min(p_.StepNumber + 2, list.ListCount() - 1));
    list.setListIndex(-1);
    list.setColourEntry(p_.StepNumber - 1, scriptcolour::kPerformed);
    p_.Current.Done = 1;
    p_.Remaining = 0;
    p_.WaitDelay = 0;
    p_.WaitStart = 0;

    // perform() can open a prompt or, through a trip, stop the timer, so PromptWait and timerOn
    // are read only after it.
    perform(p_.Current);
    // A short trips the breaker, which stops playback.
    if (!p_.timerOn) return;

    p_.StepNumber = nextEnabledStep(p_.StepNumber);
    // A prompt with no enabled step behind it must stay open until it is answered. With five
    // steps, step 4 a prompt and step 5 disabled, the search answers 0 while PromptWait is 1, and
    // -1 keeps playback from ending here.
    if (p_.StepNumber == 0 && p_.PromptWait != 0) p_.StepNumber = -1;
    if (p_.StepNumber == 0) {
        endOfScript();
        return;
    }
    if (p_.StepNumber > 0) {
        beginWait(p_.StepNumber);
    } else {
        p_.WaitDelay = p_.Current.Delay;
        p_.WaitStart = now();
    }
}

// ---------------------------------------------------------------------------
void ScriptPlayer::perform(const rw::ScriptStep& step)
{
    // A step of class type 0 does nothing. Prompts and drawing objects are sorted out first
    // because whatever remains is taken for a symbol.
    if (step.ClassType == 0) return;
    if (isPromptStep(step)) performPrompt(step);
    else if (isDrawingObjectStep(step)) performDrawingObject(step);
    else performSymbol(step);
}

// A prompt step uses the cell fields for its place: Column for the horizontal and Rung for the
// vertical alignment. A value of 0 or less keeps the alignment used before.
void ScriptPlayer::performPrompt(const rw::ScriptStep& step)
{
    const ScriptPlaybackServices& s = scriptPlaybackServices();
    // 1 means that steps follow the prompt, -1 that it is the script's last step. The answer turns
    // these into 0 (go on) or -2 (end at the next tick).
    p_.PromptWait = p_.StepNumber < p_.StepCount ? 1 : -1;
    // The type also chooses the button to show, so a value outside the known types is brought to
    // the nearest one.
    p_.PromptType = std::clamp(step.Action, prompttype::kBoth, prompttype::kSpaceBar);
    p_.PromptLine = p_.StepNumber - 1;
    if (step.Column > 0) p_.PromptHorizontalAlign = step.Column;
    if (step.Rung > 0) p_.PromptVerticalAlign = step.Rung;
    callIfSet(s.positionPromptButtons, step.Column > 0 ? step.Column : kStoredAlignment,
              step.Rung > 0 ? step.Rung : kStoredAlignment);
    callIfSet(s.showPromptButton, p_.PromptType, scriptPromptCaption(p_.PromptType, stepDescription(step)));
    scriptList().setColourEntry(p_.PromptLine, scriptcolour::kPromptShown);
}

void ScriptPlayer::performDrawingObject(const rw::ScriptStep& step)
{
    // Plane holds the object's handle here, which is turned into the index that the option call
    // takes. If the object is not found, the step does nothing.
    const int32_t index = ACCESSDRAWINGOBJECTHANDLE(kFindObjectByHandle, step.Plane, 0);
    if (index <= 0) return;
    ACCESSDRAWINGOBJECTOPTIONS(kSetObjectOption, index, kHiddenBit, step.Action == kHideAction ? 1 : 0);
    callIfSet(scriptPaneServices().RedrawDiagramWindows);
}

// Reads the cell first, since the routines need its running and defect state. For a defect any
// nonzero answer trips the main breaker; for an operated symbol only -1 does. Without a trip the
// run loop is told that there was input.
void ScriptPlayer::performSymbol(const rw::ScriptStep& step)
{
    StepCell s{{step.Rung, step.Plane, step.Column}, {}};
    if (!cellInsideDiagram(s.at)) return;
    GETLADINDEX(s.at.rung, s.at.plane, s.at.column, s.cell);
    const ScriptPlaybackServices& services = scriptPlaybackServices();
    int32_t shortFlag = 0;
    if (isDefectKind(step.ClassType) || step.ClassType == kMotorType) {
        shortFlag = step.ClassType == kMotorType ? setMotorDefect(s, step.Action) : setDefect(s, step.Action);
        if (shortFlag != 0) {
            callIfSet(services.TripMainBreaker);
            return;
        }
    } else {
        shortFlag = operateSymbol(s, step.ClassType, step.Action);
    }
    if (shortFlag == kShortRemains) callIfSet(services.TripMainBreaker);
    else callIfSet(services.runInput);
}

// ---------------------------------------------------------------------------
void ScriptPlayer::promptButtonClick(int32_t, int32_t value)
{
    // The button's index is not needed, as one prompt is open at a time. A value of 0 and clicks
    // while no prompt waits are ignored.
    if (value == 0 || (p_.PromptWait != 1 && p_.PromptWait != -1)) return;
    // A prompt after which no enabled step remains ends playback like the last one.
    p_.PromptWait = p_.PromptWait == 1 && p_.StepNumber != -1 ? 0 : -2;
    if (p_.PromptWait == 0) p_.WaitStart = now(); // the next step's wait begins at the answer
    scriptList().setColourEntry(p_.PromptLine, scriptcolour::kPerformed);
    callIfSet(scriptPlaybackServices().hidePromptButtons);
    callIfSet(scriptPlaybackServices().runInput);
}

// StepNumber is compared with 0 and not tested for being positive, because it is -1 while a prompt
// behind the last enabled step is open. During a pause the play item is up, so Space does not
// answer.
bool ScriptPlayer::promptAnswerableBySpace() const
{
    return p_.StepNumber != 0 && p_.PromptType != prompttype::kOkButton && toolbar().down(scriptcommand::kPlay) &&
           (p_.PromptWait == 1 || p_.PromptWait == -1);
}

// Adds a performed action to the script as an enabled step, in the engine and in the list alike,
// so that line i keeps showing step i + 1. Nothing happens unless Recording is set.
void ScriptPlayer::record(int32_t rung, int32_t plane, int32_t column, int32_t classType, int32_t action,
                          const std::string& description, float startTime, float endTime, int32_t insertPosition,
                          int32_t select)
{
    if (!scriptPaneValues().Recording) return;
    const float time = now();
    rw::ScriptStep step{};
    step.Enabled = 1;
    setStepDescription(step, description);
    step.ClassType = classType;
    step.Rung = rung;
    step.Plane = plane;
    step.Column = column;
    step.Action = action;
    // A negative startTime means that the delay runs from the last recorded action: recorded at
    // 100 and now at 107.5 gives 7.5. Otherwise it is the span from startTime to endTime.
    step.Delay = startTime < 0 ? GETELAPSEDTIME(p_.LastRecordedTime, time) : GETELAPSEDTIME(startTime, endTime);
    p_.LastRecordedTime = time;

    ScriptListControl& list = scriptList();
    list.Tag = std::string("1");
    if (insertPosition > 0 && insertPosition <= list.ListCount()) {
        list.setListIndex(-1);
        // insertPosition is a step number: 3 puts the new step before step 3 and its line at index
        // 2. Any value outside the list appends instead.
        insertScriptStep(insertPosition, step);
        list.setChecked(list.AddItem(FormatScriptLine(step), insertPosition - 1), true);
        // With insertPosition 3 the current line becomes index 3, the line that the new one has
        // just pushed down.
        if (select != 0) list.setListIndex(insertPosition);
    } else {
        appendScriptStep(step);
        list.setChecked(list.AddItem(FormatScriptLine(step)), true);
        if (select != 0) list.setListIndex(-1);
    }
    list.Tag.clear();
    // The saved place moves along, so a later stop() does not jump back to where the list stood
    // before this step.
    saveListPlace();
}

// Clears playback and recording when the run ends. The list is refilled before the place is put
// back, because that place is an index into its lines. Unlike stop(), this never touches the
// auto-start setting.
void ScriptPlayer::restoreAfterRun()
{
    setTimer(false);
    hideBorder();
    callIfSet(scriptPlaybackServices().hidePromptButtons);
    setPlaybackItems(scriptcommand::kStop);
    FillScriptList();
    putBackListPlace();
    UpdateScriptToolbarState();
    scriptPaneValues().Recording = false;
    p_.PromptWait = 0;
    p_.StepNumber = 0;
    p_.WaitStart = 0;
    p_.WaitDelay = 0;
    p_.Remaining = 0;
}

// The one player behind the free functions below, made at the first call, so they all work on the
// same playback state.
ScriptPlayer& scriptPlayer()
{
    static ScriptPlayer player;
    return player;
}

void PrepareScriptPlayback() { scriptPlayer().prepare(); }
void ScriptPlaybackCommand(int32_t command, int32_t user) { scriptPlayer().command(command, user); }
void ScriptPlaybackTick() { scriptPlayer().tick(); }
void PerformScriptStep(const rw::ScriptStep& step) { scriptPlayer().perform(step); }
void ScriptPromptButtonClick(int32_t index, int32_t value) { scriptPlayer().promptButtonClick(index, value); }
bool ScriptPromptAnswerableBySpace() { return scriptPlayer().promptAnswerableBySpace(); }

void RecordScriptAction(int32_t rung, int32_t plane, int32_t column, int32_t classType, int32_t action,
                        const std::string& description, float startTime, float endTime, int32_t insertPosition,
                        int32_t select)
{
    scriptPlayer().record(rung, plane, column, classType, action, description, startTime, endTime, insertPosition,
                          select);
}

void RestoreScriptPaneAfterRun() { scriptPlayer().restoreAfterRun(); }
void StopScriptPlaybackTimer() { scriptPlayer().stopTimer(); }

} // namespace relaywright
