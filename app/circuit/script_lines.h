#pragma once
// What a simulation script step reads like, as plain functions: the names of
// the action codes, the delay text, the six-column line of the script list,
// the kind a symbol is listed as, the action codes the symbol editor offers,
// the delay boxes' values and the numbered descriptions of drawing objects.
//
// Step kinds by class type: above 0 a symbol action, -99 a user prompt, any
// other negative value a drawing-object step (minus the tool type), 0 empty.
// Breaker actions are coded 1 close, 2 open in script steps but 0 close,
// 1 open in panel buttons and action links: the caller names its coding.

#include "shared/records/panel.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace relaywright {

// Whether symbols of the class type have defects a script line names.
bool isDefectKind(int32_t classType);

inline constexpr int32_t kPromptStepClassType = -99;
inline constexpr int32_t kBreakerClassType = 16;
// Columns of a script line, separated by a line feed.
inline constexpr int kScriptLineColumns = 6;
inline constexpr char kScriptColumnSeparator = '\n';
// The column that shows a step's delay (during playback its remaining wait).
inline constexpr int kScriptDelayColumn = 2;
inline constexpr std::string_view kNoDescription = "<No Description>";

enum class ActionCoding { ScriptStep, PanelButton };

// The name of action `code` for a step or button of class type `classType`;
// "" for every pair without one.
std::string GetScriptActionName(int32_t classType, int32_t code, ActionCoding coding = ActionCoding::ScriptStep);

// "1h 2m 5.5s", "1m 5.0s", "0.5s".
std::string FormatDelayText(double seconds);

// The class type whose name a symbol is listed under (16 for breakers; 2, 10,
// 19, 14 for the switch, manual contact, multi-position head and pushbutton
// head groups; 3, 4, 7, 8, 9, 17, 18, 20, 21 as themselves); 0 for a class
// type the script cannot operate.
int32_t scriptKindClassType(int32_t classType);
// "User Prompt", "Drawing Object" or the kind's class-type name; "" when none.
std::string scriptKindName(int32_t classType);

// The six columns of a step's list line, joined by line feeds; "" for a step
// whose kind is none of the script's (class type 0 among them).
std::string FormatScriptLine(const rw::ScriptStep& step);
// Column `column` (1..6) of a line text; "" past its end.
std::string scriptLineColumn(std::string_view line, int column);
// The line with column `column` replaced.
std::string replaceScriptLineColumn(std::string_view line, int column, std::string_view text);

// The action codes an editor offers a symbol of this class type and class
// (in the order shown), in the caller's coding. Panel buttons and action
// links operate the five families of `panelFamilyClassType` only and press a
// pushbutton head without releasing it.
std::vector<int32_t> offeredActionCodes(int32_t classType, int32_t symbolClass,
                                        ActionCoding coding = ActionCoding::ScriptStep);

// The class type a panel button or action link stores for a symbol: 16 for
// breakers, 2, 10, 19, 14 for the switch, manual contact, multi-position head
// and pushbutton head groups; 0 for any other symbol.
int32_t panelFamilyClassType(int32_t classType);

// The three delay boxes: hours, minutes and seconds of a delay, and back.
struct DelayBoxValues {
    int32_t hours = 0;
    int32_t minutes = 0;
    double seconds = 0;
};
DelayBoxValues splitScriptDelay(double seconds);
// Each box's text read as a number (text that is no number counts as 0).
float joinScriptDelay(std::string_view hours, std::string_view minutes, std::string_view seconds);
// The seconds box's text for a value: "0", ".5", "12", "12.5".
std::string secondsBoxText(double seconds);

// `name` + " #" + one more than the highest number of the descriptions
// "name #k" (split at "#" into exactly two parts); "" for an empty name.
std::string nextNumberedDescription(const std::string& name, const std::vector<std::string>& descriptions);

// A step's description as stored (blanks trimmed), and stored into a step
// (cut to 40 characters, blank padded).
std::string stepDescription(const rw::ScriptStep& step);
void setStepDescription(rw::ScriptStep& step, std::string_view text);

bool isPromptStep(const rw::ScriptStep& step);
bool isDrawingObjectStep(const rw::ScriptStep& step);

} // namespace relaywright
