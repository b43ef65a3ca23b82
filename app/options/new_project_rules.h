#pragma once
// The new-project wizard's decisions as plain functions, tested as tables:
// the template list and how a name finds its entry, the fields' limits and
// spin rules, the buttons a page enables and the window's layout.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace relaywright {

namespace wizard {
inline constexpr const char* kSection = "New Project Wizard";
inline constexpr const char* kLastTemplateKey = "Last Template Name";
inline constexpr const char* kDefaultTemplate = "Default";
inline constexpr const char* kTemplateExtension = ".rpz";
inline constexpr int32_t kPageCount = 6;
inline constexpr int32_t kDiagramSettingsPage = 1;
inline constexpr int32_t kMainDocumentPage = 2;
inline constexpr int32_t kLabelsPage = 3;
inline constexpr int32_t kWorkbookPage = 4;
inline constexpr int32_t kNotesPage = 5;
// The longest path a template's diagram template or legend field holds.
inline constexpr size_t kLongestPath = 260;
} // namespace wizard

struct WizardPageText {
    const char* selector;
    const char* description;
};
const std::array<WizardPageText, wizard::kPageCount>& wizardPageTexts();

// The list: "Default" first, then the template files in the order given with
// ".rpz" cut off; "Default.rpz" (any case) and a bare ".rpz" are left out.
std::vector<std::string> templateListEntries(const std::vector<std::string>& fileNames);
// The file of an entry: its name + ".rpz".
std::string templateFileName(std::string_view entry);
// The entry whose name + ".RPZ" equals `fileName`, both trimmed and
// upper-cased; nullopt without a match.
std::optional<int32_t> templateEntryOfFile(const std::vector<std::string>& entries, std::string_view fileName);
// The entry the wizard opens on for the last template's name: its match, else
// entry 0; -1 for an empty list.
int32_t openingTemplateEntry(const std::vector<std::string>& entries, std::string_view lastName);
// The entry selected after entry `deleted` left the list of `remaining` entries.
int32_t entryAfterDeletion(int32_t deleted, int32_t remaining);

// "(Maximum Rungs: n)" and "(Maximum Columns: n)".
std::string maximumRungsCaption(int32_t maximum);
std::string maximumColumnsCaption(int32_t maximum);

// A rung or column count's spin: down while above 1, up while below the maximum.
bool countSpinAllowed(int32_t shown, int32_t steps, int32_t maximum);
// A count as it is stored when its field is left: rounded half to even and
// held to 1..maximum.
int32_t heldCount(double typed, int32_t maximum);
// A spacing's spin: down while above 0; up while below 100 and the maximum
// at the raised spacing (`maximumAtRaised`) still holds the count shown.
bool spacingSpinAllowed(double shown, int32_t steps, int32_t countShown, int32_t maximumAtRaised);
double heldSpacing(double typed);

// "Previous", "Next" and "Delete Template..." for the current page (-1 none).
struct WizardButtons {
    bool previous = false;
    bool next = false;
    bool deleteVisible = false;
};
WizardButtons wizardButtons(int32_t page);

// The window's boxes in pixels of its client area.
struct WizardBox {
    int x = 0, y = 0, width = 0, height = 0;
};
struct WizardLayout {
    std::vector<WizardBox> selectors;
    int separatorY = 0;
    WizardBox page;
    WizardBox previous, next, finish, deleteTemplate, saveAsTemplate;
};
// `selectorWidths` are the selectors' own widths, all `selectorHeight` high.
WizardLayout layOutWizard(int clientWidth, int clientHeight, const std::vector<int>& selectorWidths,
                          int selectorHeight);
// The rows of the diagram-settings page hold a text box with "Browse..." and
// "Clear"; the boxes for a row `rowWidth` wide, buttons `buttonWidth` wide.
struct PathRowLayout {
    int textX = 0, textWidth = 0, browseX = 0, clearX = 0;
};
PathRowLayout layOutPathRow(int rowWidth, int textX, int buttonWidth);

// Where the window may stand (its frame's top left, pixels): the left edge
// not below 100 - its width, the top not above the screen, neither more than
// the screen's width or height - 50.
struct WizardPosition {
    int x = 0, y = 0;
    bool operator==(const WizardPosition&) const = default;
};
WizardPosition heldWizardPosition(WizardPosition at, int frameWidth, int screenWidth, int screenHeight);

// The message for a chosen path longer than a template holds.
std::string pathTooLongMessage(std::string_view path);
// The message for a listed template the reader did not accept.
std::string rejectedTemplateMessage(std::string_view entry);

} // namespace relaywright
