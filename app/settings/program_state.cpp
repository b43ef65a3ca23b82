/*
 * Sorts the arguments of the run into switches with their values and plain files, and holds the
 * one state object shared by the program. All the sorting happens in the CommandLine constructor;
 * later lookups only scan the stored lists. Switch names are compared as whole arguments without
 * regard to case, both while sorting and while looking up.
 */
#include "app/settings/program_state.h"

#include "shared/code_page.h"
#include "shared/le_codec.h"

#include <array>

namespace relaywright {

namespace {

// The switches of the program; any other argument is a value or a file (paths
// start with "/" too, so a leading "/" alone makes no switch).
bool isSwitch(std::string_view argument)
{
    static constexpr std::array<const char*, 7> kSwitches = {
        "/load",           "/noautoload",       "/nofontcheck",   "/ChangeBitmapBackgroundColor",
        "Export Folder Path", "Debug Active Help", "Label Alignment"};
    for (const char* name : kSwitches)
        if (rw::codepage::equalsNoCase(argument, name)) return true;
    return false;
}

bool takesNoValue(std::string_view name)
{
    return rw::codepage::equalsNoCase(name, "/noautoload") || rw::codepage::equalsNoCase(name, "/nofontcheck");
}

} // namespace

CommandLine::CommandLine(std::vector<std::string> arguments)
{
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!isSwitch(argument)) {
            files_.push_back(argument);
            fileArguments_.push_back(i);
            continue;
        }
        hasSwitches_ = true;
        Switch entry{argument, {}, {}};
        if (!takesNoValue(argument)) {
            // The inner loop moves i itself, so the outer loop resumes at the next switch:
            // "/load", "a", "b" gives the value "a b" with positions 1 and 2.
            while (i + 1 < arguments.size() && !isSwitch(arguments[i + 1])) {
                if (!entry.value.empty()) entry.value += ' ';
                entry.value += arguments[++i];
                entry.arguments.push_back(i);
            }
        }
        switches_.push_back(std::move(entry));
    }
}

std::string CommandLine::GetCommandLineSwitch(std::string_view name) const
{
    // When a switch is given twice, the first one answers.
    for (const Switch& entry : switches_) {
        if (!rw::codepage::equalsNoCase(entry.name, name)) continue;
        const std::string value = rw::le::trim(entry.value);
        // The "1" lets a caller tell a switch without a value from an absent one, which gives "".
        return value.empty() ? "1" : value;
    }
    return {};
}

std::vector<size_t> CommandLine::switchArguments(std::string_view name) const
{
    for (const Switch& entry : switches_)
        if (rw::codepage::equalsNoCase(entry.name, name)) return entry.arguments;
    return {};
}

std::string StripCommandLineQuotes(std::string_view text)
{
    std::string result = rw::le::trim(text);
    const auto isQuote = [](char c) { return c == '\'' || c == '"'; };
    // The two ends are handled separately and need not match. A text of one quote is empty after
    // this step, hence the second empty check.
    if (!result.empty() && isQuote(result.front())) result.erase(0, 1);
    if (!result.empty() && isQuote(result.back())) result.pop_back();
    return result;
}

ProgramState& programState()
{
    static ProgramState run;
    return run;
}

} // namespace relaywright
