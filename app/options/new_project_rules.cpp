/*
 * Turns the wizard's state into answers its window can apply directly: list entries, button flags,
 * held values, pixel boxes and message texts. Nothing here changes between calls, so a result
 * depends on the arguments and the wizard constants. The template functions form a chain:
 * templateListEntries makes the list, openingTemplateEntry and templateEntryOfFile look names up
 * in that list, and entryAfterDeletion gives the next row once one is gone. Layout lengths are
 * written in twips and converted by px, while sizes passed in are already pixels.
 */
#include "app/options/new_project_rules.h"

#include "app/dialogs/form_helpers.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"
#include "shared/vbmath.h"

#include <algorithm>

namespace relaywright {
namespace {

std::string upperTrimmed(std::string_view text) { return rw::codepage::toUpper(rw::le::trim(text)); }

constexpr int px(int twips) { return twipsToPixels(twips); }

} // namespace

const std::array<WizardPageText, wizard::kPageCount>& wizardPageTexts()
{
    static const std::array<WizardPageText, wizard::kPageCount> pages{{
        {"Existing Project Templates", "Choose an existing project template from the list below to help in the "
                                       "selection of the settings for your new project."},
        {"Diagram Settings", "Modify the settings below to change the size and spacing of the diagram and what will "
                             "be included in it."},
        {"Main Document", "Select a document that you would like to include in this project. Click the <Options> "
                          "button to choose the paper size."},
        {"Wire Labels", "Select a label template document that you would like to include in this project. Click "
                        "<Select> to choose the paper size."},
        {"Workbook", "Select a workbook document that you would like to include in this project. Click the <Options> "
                     "button to choose the paper size."},
        {"Notes", "Select a notes document that you would like to include in this project. Click the <Options> button "
                  "to choose the paper size."},
    }};
    return pages;
}

std::vector<std::string> templateListEntries(const std::vector<std::string>& fileNames)
{
    // "Default" goes in without a look at the files, so the list has at least one entry and row 0
    // is a valid fallback.
    std::vector<std::string> entries{wizard::kDefaultTemplate};
    const std::string defaultFile = rw::codepage::toUpper(templateFileName(wizard::kDefaultTemplate));
    const std::string bare = rw::codepage::toUpper(wizard::kTemplateExtension);
    for (const std::string& name : fileNames) {
        const std::string upper = rw::codepage::toUpper(name);
        // The length test keeps the subtraction below from wrapping around. The extension itself
        // is not compared, so the caller has to pass names that end in it: "Plan.rpz" gives
        // "Plan".
        if (upper == defaultFile || upper == bare || name.size() < bare.size()) continue;
        entries.push_back(name.substr(0, name.size() - bare.size()));
    }
    return entries;
}

std::string templateFileName(std::string_view entry) { return std::string(entry) + wizard::kTemplateExtension; }

std::optional<int32_t> templateEntryOfFile(const std::vector<std::string>& entries, std::string_view fileName)
{
    const std::string wanted = upperTrimmed(fileName);
    for (size_t i = 0; i < entries.size(); ++i)
        if (upperTrimmed(entries[i]) + ".RPZ" == wanted) return static_cast<int32_t>(i);
    return std::nullopt;
}

int32_t openingTemplateEntry(const std::vector<std::string>& entries, std::string_view lastName)
{
    if (entries.empty()) return -1;
    // The last name is expected without its extension: "plan" is looked up as "PLAN.RPZ". A name
    // with no match falls back to row 0.
    return templateEntryOfFile(entries, upperTrimmed(lastName) + ".RPZ").value_or(0);
}

// The row that moved up takes the selection, or the new last row if the end was deleted: deleting
// row 3 with 3 left gives 2. With nothing left the result is -1.
int32_t entryAfterDeletion(int32_t deleted, int32_t remaining) { return std::min(deleted, remaining - 1); }

std::string maximumRungsCaption(int32_t maximum) { return "(Maximum Rungs: " + std::to_string(maximum) + ")"; }

std::string maximumColumnsCaption(int32_t maximum) { return "(Maximum Columns: " + std::to_string(maximum) + ")"; }

bool countSpinAllowed(int32_t shown, int32_t steps, int32_t maximum)
{
    return steps < 0 ? shown > 1 : maximum > shown;
}

int32_t heldCount(double typed, int32_t maximum)
{
    // Raising the upper bound to at least 1 keeps the clamp's limits in order when the maximum is
    // 0 or negative. Clamping comes before rounding, so the rounded value fits an int32_t; 2.5
    // becomes 2 and 3.5 becomes 4.
    const double held = std::clamp(typed, 1.0, static_cast<double>(std::max(maximum, 1)));
    return rw::roundHalfEven(held);
}

bool spacingSpinAllowed(double shown, int32_t steps, int32_t countShown, int32_t maximumAtRaised)
{
    if (steps < 0) return shown > 0;
    // With 20 shown and a maximum of 19 at the raised spacing, the step is refused.
    return shown < 100 && maximumAtRaised >= countShown;
}

double heldSpacing(double typed) { return std::clamp(typed, 0.0, 100.0); }

WizardButtons wizardButtons(int32_t page)
{
    // Page 0 gives {false, true, true}, the last page, 5, gives {true, false, false}, and -1 turns
    // off all three.
    return {page > 0, page >= 0 && page < wizard::kPageCount - 1, page == 0};
}

WizardLayout layOutWizard(int clientWidth, int clientHeight, const std::vector<int>& selectorWidths,
                          int selectorHeight)
{
    WizardLayout layout;
    int x = px(300);
    for (int width : selectorWidths) {
        layout.selectors.push_back({x, px(150), width, selectorHeight});
        x += width + px(240);
    }
    layout.separatorY = selectorHeight + px(240);
    // The 645 twips are the left inset of 300 plus a right inset of 345, which saveAsTemplate uses
    // as well.
    layout.page = {px(300), layout.separatorY + px(120), clientWidth - px(645), clientHeight - px(1800)};
    const int buttonTop = clientHeight - px(180) - px(465);
    const int buttonWidth = px(1800), buttonHeight = px(465), gap = px(105);
    layout.previous = {px(300), buttonTop, buttonWidth, buttonHeight};
    layout.next = {layout.previous.x + buttonWidth + gap, buttonTop, buttonWidth, buttonHeight};
    layout.finish = {layout.next.x + buttonWidth + gap, buttonTop, buttonWidth, buttonHeight};
    const int wide = px(2025);
    // The template buttons are placed from the right edge inwards, the other three from the left.
    // Neither group checks the other, so the client width must leave room for both.
    layout.saveAsTemplate = {clientWidth - px(345) - wide, buttonTop, wide, buttonHeight};
    layout.deleteTemplate = {layout.saveAsTemplate.x - gap - wide, buttonTop, wide, buttonHeight};
    return layout;
}

PathRowLayout layOutPathRow(int rowWidth, int textX, int buttonWidth)
{
    PathRowLayout row;
    row.clearX = rowWidth - px(210) - buttonWidth;
    row.browseX = row.clearX - px(90) - buttonWidth;
    row.textX = textX;
    // A row too narrow for its buttons gives a text box of width 0 rather than a negative one.
    row.textWidth = std::max(0, row.browseX - px(120) - textX);
    return row;
}

WizardPosition heldWizardPosition(WizardPosition at, int frameWidth, int screenWidth, int screenHeight)
{
    // std::clamp needs a lower limit that is not above the upper one, which the inner max
    // guarantees even on a tiny screen. With a frame 800 wide on a 1920 x 1080 screen, x stays in
    // -700..1870 and y in 0..1030.
    return {std::clamp(at.x, 100 - frameWidth, std::max(100 - frameWidth, screenWidth - 50)),
            std::clamp(at.y, 0, std::max(0, screenHeight - 50))};
}

std::string pathTooLongMessage(std::string_view path)
{
    return "The path of the chosen file is longer than " + std::to_string(wizard::kLongestPath) +
           " characters, which a project template cannot hold:\r\n\r\n" + std::string(path) +
           "\r\n\r\nMove the file to a folder with a shorter path and choose it again.";
}

std::string rejectedTemplateMessage(std::string_view entry)
{
    return "The project template '" + std::string(entry) +
           "' could not be used: it is damaged or holds a setting that is out of range. The default settings are "
           "shown in its place.";
}

} // namespace relaywright
