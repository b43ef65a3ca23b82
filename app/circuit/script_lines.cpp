/*
 * Translates the fields of a script step into readable text and reads edited text back, keeping no
 * state of its own. The class type steers nearly everything: it is resolved to a listed kind,
 * which picks the table of action names and the action codes an editor may offer. FormatScriptLine
 * gathers delay, description, kind, action and location into one separated string, and the column
 * functions later take that same string apart by position. Group membership comes from
 * ISSYMBOLACLASSOF and kind names from the global values, so results follow those two sources.
 */
#include "app/circuit/script_lines.h"

#include "app/tables/global_values.h"
#include "platform/rw16convert/rw16convert.h"
#include "shared/le_codec.h"
#include "shared/vbmath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace relaywright {

namespace {

// Class-type groups of ISSYMBOLACLASSOF.
constexpr int32_t kSwitchGroup = 8, kManualContactGroup = 11, kMultiPositionHeadGroup = 4, kPushbuttonHeadGroup = 6;
// The class types each group is listed under.
constexpr int32_t kSwitchKind = 2, kManualContactKind = 10, kMultiPositionHeadKind = 19, kPushbuttonHeadKind = 14;
constexpr int32_t kMotorClassType = 18;

// These class types share the first three defect names. The motor is kept out because it accepts
// two more codes.
constexpr std::array<int32_t, 8> kDefectKinds{3, 4, 7, 8, 9, 17, 20, 21};

// Negative class types mark prompts and drawing objects and 0 an empty step, so these are turned
// away before the group lookup.
bool inGroup(int32_t group, int32_t classType) { return classType > 0 && ISSYMBOLACLASSOF(group, classType) != 0; }

std::string nameAt(const std::vector<const char*>& names, int32_t code)
{
    // A code outside the table, negative ones included, gives an empty name and not a read past
    // the end.
    return code >= 0 && code < static_cast<int32_t>(names.size()) ? names[static_cast<size_t>(code)] : "";
}

// In this and the following tables the position of a name is its action code, so entries can't be
// reordered or removed without changing what stored steps read as.
const std::vector<const char*> kDefectNames{"Defective (None)", "Defective (Open)", "Defective (Shorted)",
                                            "Defective (Loaded)", "Defective (Locked Rotor)"};
const std::vector<const char*> kSwitchNames{"Toggle", "Deactivate", "Activate", "Center Position (Off)",
                                            "Position #1", "Position #2"};
const std::vector<const char*> kContactNames{"Toggle", "Deactivate", "Activate", "Open Contacts",
                                             "Close Contact #1", "Close Contact #2"};
// The empty first entry keeps code 0 nameless and lets codes 1 and 2 index the table directly.
const std::vector<const char*> kMultiPositionNames{"", "Previous Position", "Next Position"};
const std::vector<const char*> kPushbuttonNames{"", "Release Button", "Press Button"};
const std::vector<const char*> kPromptNames{"Both", "Ok Button", "Space Bar"};

std::string breakerActionName(int32_t code, ActionCoding coding)
{
    // The two codings differ by one, so the same number can mean opposite things: code 1 is
    // "Close" in a script step but "Open" in a panel button.
    const int32_t closeCode = coding == ActionCoding::ScriptStep ? 1 : 0;
    if (code == closeCode) return "Close";
    if (code == closeCode + 1) return "Open";
    return "";
}

// The leading number of a text, as a box reads it: 0 when there is none.
double leadingNumber(std::string_view text)
{
    const std::string copy = rw::le::trim(text);
    if (copy.empty()) return 0;
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // Trailing text is ignored, so "5 sec" gives 5. The finite check is needed because strtod also
    // accepts words such as "inf" and "nan".
    return end == copy.c_str() || !std::isfinite(value) ? 0 : value;
}

std::string decimalText(double value, const char* format)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Meant for symbol steps only: in a drawing-object step Plane holds the object's handle, not an
// orientation.
std::string locationText(const rw::ScriptStep& step)
{
    return "    Rung = " + std::to_string(step.Rung) + ", Column = " + std::to_string(step.Column) + ", " +
           (step.Plane != 0 ? "Horizontal" : "Vertical");
}

} // namespace

bool isDefectKind(int32_t classType)
{
    return std::find(kDefectKinds.begin(), kDefectKinds.end(), classType) != kDefectKinds.end();
}

std::string GetScriptActionName(int32_t classType, int32_t code, ActionCoding coding)
{
    // The prompt's class type is itself negative, so it must be tested before the general negative
    // case, which would name it "Show" or "Hide".
    if (classType == kPromptStepClassType) return nameAt(kPromptNames, code);
    if (classType < 0) return code == 1 ? "Hide" : "Show";
    // The table also holds the motor's names, so codes 3 and 4 are cut off here for the other
    // defect kinds.
    if (isDefectKind(classType)) return code <= 2 ? nameAt(kDefectNames, code) : "";
    if (classType == kMotorClassType) return nameAt(kDefectNames, code);
    if (classType == kBreakerClassType) return breakerActionName(code, coding);
    if (inGroup(kSwitchGroup, classType)) return nameAt(kSwitchNames, code);
    if (inGroup(kManualContactGroup, classType)) return nameAt(kContactNames, code);
    if (inGroup(kMultiPositionHeadGroup, classType)) return nameAt(kMultiPositionNames, code);
    if (inGroup(kPushbuttonHeadGroup, classType)) return nameAt(kPushbuttonNames, code);
    return "";
}

std::string FormatDelayText(double seconds)
{
    // Rounding to tenths before splitting lets a carry reach the larger units: 59.96 becomes 60.0
    // and reads "1m 0.0s", where rounding last would give "60.0s".
    const double d = rw::roundDecimals(seconds, 1);
    const auto hours = static_cast<int64_t>(std::trunc(d / 3600));
    const double rest = rw::roundDecimals(d - static_cast<double>(hours) * 3600, 1);
    const auto minutes = static_cast<int64_t>(std::trunc(rest / 60));
    const double s = rest - static_cast<double>(minutes) * 60;
    std::string text;
    if (hours > 0) text += std::to_string(hours) + "h ";
    // Once hours are shown, minutes are shown even when zero, so 3600 reads "1h 0m 0.0s".
    if (hours > 0 || minutes > 0) text += std::to_string(minutes) + "m ";
    return text + decimalText(rw::roundDecimals(s, 1), "%.1f") + "s";
}

// Groups collapse to one representative class type, so every switch type, for instance, is listed
// under the name of type 2. The order matters for a type that is both in a group and a defect
// kind: the group wins.
int32_t scriptKindClassType(int32_t classType)
{
    if (classType == kBreakerClassType) return kBreakerClassType;
    if (inGroup(kSwitchGroup, classType)) return kSwitchKind;
    if (inGroup(kManualContactGroup, classType)) return kManualContactKind;
    if (inGroup(kMultiPositionHeadGroup, classType)) return kMultiPositionHeadKind;
    if (inGroup(kPushbuttonHeadGroup, classType)) return kPushbuttonHeadKind;
    if (isDefectKind(classType) || classType == kMotorClassType) return classType;
    return 0;
}

std::string scriptKindName(int32_t classType)
{
    if (classType == kPromptStepClassType) return "User Prompt";
    if (classType < 0) return "Drawing Object";
    const int32_t kind = scriptKindClassType(classType);
    return kind == 0 ? "" : rw::le::trim(globalValues().classTypeName(kind));
}

std::string FormatScriptLine(const rw::ScriptStep& step)
{
    // Negative class types skip the kind check, since scriptKindClassType knows symbols only and
    // would return 0 for prompts and drawing objects too.
    if (step.ClassType >= 0 && scriptKindClassType(step.ClassType) == 0) return "";
    std::string description = stepDescription(step);
    if (description.empty()) description = kNoDescription;
    const std::string location = step.ClassType > 0 ? locationText(step) : "";
    // The first column is left empty, so a formatted line starts with a separator and the delay
    // sits in column 2.
    const std::array<std::string, kScriptLineColumns> columns{
        "", FormatDelayText(step.Delay), description, scriptKindName(step.ClassType),
        GetScriptActionName(step.ClassType, step.Action), location};
    std::string line;
    for (size_t c = 0; c < columns.size(); ++c) {
        if (c > 0) line += kScriptColumnSeparator;
        line += columns[c];
    }
    return line;
}

// Skips column - 1 separators, then takes the text up to the next one or the end. For
// "\n5.0s\nFan", column 2 starts after the first separator and gives "5.0s".
std::string scriptLineColumn(std::string_view line, int column)
{
    size_t start = 0;
    for (int c = 1; c < column; ++c) {
        const size_t separator = line.find(kScriptColumnSeparator, start);
        if (separator == std::string_view::npos) return "";
        start = separator + 1;
    }
    const size_t end = line.find(kScriptColumnSeparator, start);
    return std::string(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

// Rebuilds the full set of columns, so a line that was too short comes back padded with empty
// ones. A column number outside 1 to 6 replaces nothing.
std::string replaceScriptLineColumn(std::string_view line, int column, std::string_view text)
{
    std::string result;
    for (int c = 1; c <= kScriptLineColumns; ++c) {
        if (c > 1) result += kScriptColumnSeparator;
        result += c == column ? std::string(text) : scriptLineColumn(line, c);
    }
    return result;
}

int32_t panelFamilyClassType(int32_t classType)
{
    const int32_t kind = scriptKindClassType(classType);
    // Defect kinds and the motor can be listed in a script but have no panel family, so they map
    // to 0 like unknown types.
    return isDefectKind(kind) || kind == kMotorClassType ? 0 : kind;
}

std::vector<int32_t> offeredActionCodes(int32_t classType, int32_t symbolClass, ActionCoding coding)
{
    // Only the cases that differ for panel buttons return here; switches, manual contacts and
    // multi-position heads continue to the shared rules below.
    if (coding == ActionCoding::PanelButton) {
        if (panelFamilyClassType(classType) == 0) return {};
        if (classType == kBreakerClassType) return {0, 1};
        if (inGroup(kPushbuttonHeadGroup, classType)) return {2};
    }
    if (classType == kBreakerClassType) return {1, 2};
    if (isDefectKind(classType)) return {0, 1, 2};
    if (classType == kMotorClassType) return {0, 1, 2, 3, 4};
    // Codes 3 to 5 select a named position directly, while 0 to 2 toggle, deactivate or activate.
    // The symbol class decides which set fits.
    if (inGroup(kSwitchGroup, classType))
        return symbolClass == 72 || symbolClass == 73 ? std::vector<int32_t>{3, 4, 5} : std::vector<int32_t>{0, 1, 2};
    if (inGroup(kManualContactGroup, classType))
        return symbolClass == 71 ? std::vector<int32_t>{3, 4, 5} : std::vector<int32_t>{0, 1, 2};
    if (inGroup(kMultiPositionHeadGroup, classType) || inGroup(kPushbuttonHeadGroup, classType)) return {1, 2};
    return {};
}

// Takes out whole hours first, then whole minutes from what is left. For 3725.5 this gives 1 hour,
// a rest of 125.5, 2 minutes and 5.5 seconds.
DelayBoxValues splitScriptDelay(double seconds)
{
    DelayBoxValues values;
    values.hours = rw::roundHalfEven(seconds) / 3600;
    const double rest = seconds - values.hours * 3600.0;
    values.minutes = rw::roundHalfEven(rest) / 60;
    values.seconds = rw::roundDecimals(rest - values.minutes * 60.0, 1);
    return values;
}

// The boxes are not range checked: "90" minutes simply adds 5400 seconds. "1", "2" and ".5" give
// 3720.5.
float joinScriptDelay(std::string_view hours, std::string_view minutes, std::string_view seconds)
{
    return static_cast<float>(leadingNumber(hours) * 3600 + leadingNumber(minutes) * 60 + leadingNumber(seconds));
}

std::string secondsBoxText(double seconds)
{
    const double s = rw::roundDecimals(seconds, 1);
    if (s == std::trunc(s)) return decimalText(s, "%.0f");
    std::string text = decimalText(s, "%.1f");
    // Fractions below one lose their leading zero so that the text matches the ".1" to ".9"
    // entries of the seconds box.
    if (text.rfind("0.", 0) == 0) text.erase(0, 1);
    return text;
}

// Gaps are not filled: with "Line #1" and "Line #3" present the result is "Line #4", and with no
// match it is "Line #1".
std::string nextNumberedDescription(const std::string& name, const std::vector<std::string>& descriptions)
{
    if (name.empty()) return "";
    const std::string prefix = name + " #";
    int64_t highest = 0;
    for (const std::string& description : descriptions) {
        if (description.rfind(prefix, 0) != 0) continue;
        // A second "#" means the text is not a plain numbered description, so "Line #2 #7" doesn't
        // affect the count.
        if (std::count(description.begin(), description.end(), '#') != 1) continue;
        highest = std::max<int64_t>(highest, static_cast<int64_t>(leadingNumber(description.substr(prefix.size()))));
    }
    return prefix + std::to_string(highest + 1);
}

std::string stepDescription(const rw::ScriptStep& step)
{
    // The view is bounded by the size of the field, because a description that fills it has no
    // room for a terminator.
    return rw::le::trim(std::string_view(step.Description, sizeof step.Description));
}

void setStepDescription(rw::ScriptStep& step, std::string_view text)
{
    rw::le::storeText(reinterpret_cast<uint8_t*>(step.Description), text, sizeof step.Description);
}

bool isPromptStep(const rw::ScriptStep& step) { return step.ClassType == kPromptStepClassType; }
// Prompts are negative as well and must be excluded, or their Plane would be taken for an object
// handle.
bool isDrawingObjectStep(const rw::ScriptStep& step) { return step.ClassType < 0 && !isPromptStep(step); }

} // namespace relaywright
