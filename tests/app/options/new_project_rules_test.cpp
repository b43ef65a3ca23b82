// The new-project wizard's rules as tables: the template list and matching,
// the spin and leave rules of its number fields, the page buttons and the
// layout.

#include "app/options/new_project_rules.h"

#include <gtest/gtest.h>

namespace relaywright {
namespace {

TEST(NewProjectRules, TheListStartsWithDefaultAndKeepsTheFoldersOrder)
{
    EXPECT_EQ(templateListEntries({}), std::vector<std::string>{"Default"});
    // Both spellings of Default.rpz merge into the fixed first entry, and ".rpz" drops out because
    // no name is left before the extension. The extension matches in either case, and "*" is an
    // ordinary name.
    EXPECT_EQ(templateListEntries({"Pumps.rpz", "DEFAULT.RPZ", ".rpz", "a.RPZ", "Default.rpz", "*.rpz"}),
              (std::vector<std::string>{"Default", "Pumps", "a", "*"}));

    const std::vector<std::string> entries{"Default", "Pumps", "Motors"};
    const struct {
        const char* last;
        int32_t entry;
    } opening[] = {{"Default", 0}, {" motors ", 2}, {"PUMPS", 1}, {"Gone", 0}, {"", 0}};
    // The stored name matches without regard to case or outer spaces; a name that is gone, or an
    // empty one, falls back to entry 0.
    for (const auto& c : opening) EXPECT_EQ(openingTemplateEntry(entries, c.last), c.entry) << c.last;
    // With no entries there is nothing to fall back to, hence -1.
    EXPECT_EQ(openingTemplateEntry({}, "Default"), -1);
    EXPECT_EQ(templateEntryOfFile(entries, " motors.RPZ "), 2);
    // A file name without the extension is no template file, even if its stem is listed.
    EXPECT_EQ(templateEntryOfFile(entries, "Motors"), std::nullopt);

    EXPECT_EQ(entryAfterDeletion(2, 2), 1); // the last entry went: the one before
    EXPECT_EQ(entryAfterDeletion(1, 2), 1); // another: the one that took its place
}

TEST(NewProjectRules, SpinsStopAtTheLimitsAndLeavingHoldsTheCount)
{
    const struct {
        int32_t shown, steps, maximum;
        bool allowed;
    } counts[] = {{1, -1, 50, false}, {2, -1, 50, true}, {49, 1, 50, true}, {50, 1, 50, false}, {60, 1, 50, false}};
    // A count of 60, already past its limit of 50, cannot step further up.
    for (const auto& c : counts)
        EXPECT_EQ(countSpinAllowed(c.shown, c.steps, c.maximum), c.allowed) << c.shown << " " << c.steps;
    const struct {
        double typed;
        int32_t held;
    } held[] = {{0, 1}, {-5, 1}, {1, 1}, {120, 100}, {99.5, 100}, {98.5, 98}};
    // Halves round to the even number, 99.5 to 100 but 98.5 to 98, and the result is held within 1
    // and the maximum.
    for (const auto& c : held) EXPECT_EQ(heldCount(c.typed, 100), c.held) << c.typed;

    // A spacing rises only while the raised spacing still fits the count shown.
    EXPECT_TRUE(spacingSpinAllowed(22, 1, 50, 50));
    // Stepping from 22 would give 23, where 50 is the most that fits: a count of 50 passes and 51
    // stops the spin.
    EXPECT_FALSE(spacingSpinAllowed(22, 1, 51, 50));
    // 100 is the upper limit of a spacing even when the count leaves plenty of room.
    EXPECT_FALSE(spacingSpinAllowed(100, 1, 1, 300));
    EXPECT_FALSE(spacingSpinAllowed(0, -1, 1, 300));
    // Any spacing above 0 may step down, even by more than is left.
    EXPECT_TRUE(spacingSpinAllowed(0.5, -1, 1, 300));
    EXPECT_EQ(heldSpacing(140), 100);
    EXPECT_EQ(heldSpacing(-1), 0);
    EXPECT_EQ(maximumRungsCaption(343), "(Maximum Rungs: 343)");
    EXPECT_EQ(maximumColumnsCaption(7), "(Maximum Columns: 7)");
}

TEST(NewProjectRules, PageButtonsAndLayout)
{
    // Pages run from 0 to 5. Page -1 stands for none and enables nothing, and deleting is offered
    // on page 0 alone.
    const struct {
        int32_t page;
        bool previous, next, deleteVisible;
    } pages[] = {{-1, false, false, false}, {0, false, true, true}, {1, true, true, false}, {5, true, false, false}};
    for (const auto& c : pages) {
        const WizardButtons b = wizardButtons(c.page);
        EXPECT_EQ(b.previous, c.previous) << c.page;
        EXPECT_EQ(b.next, c.next) << c.page;
        EXPECT_EQ(b.deleteVisible, c.deleteVisible) << c.page;
    }
    // The form's own size: 12300 x 8580 twips with the frame.
    const WizardLayout l = layOutWizard(813, 547, {100, 90, 80, 70, 60, 50}, 23);
    // At 15 twips a pixel the form is 820 x 572, and the frame leaves the 813 x 547 passed in. The
    // right-hand buttons are checked by their right edges: 790 for Save As, and Delete ends 7
    // before Save As begins.
    EXPECT_EQ(l.selectors[0].x, 20);
    EXPECT_EQ(l.selectors[1].x, 20 + 100 + 16);
    EXPECT_EQ(l.separatorY, 23 + 16);
    EXPECT_EQ(l.page.y, l.separatorY + 8);
    EXPECT_EQ(l.page.width, 813 - 43);
    EXPECT_EQ(l.previous.y + l.previous.height, 547 - 12);
    EXPECT_EQ(l.next.x, l.previous.x + 120 + 7);
    EXPECT_EQ(l.saveAsTemplate.x + l.saveAsTemplate.width, 813 - 23);
    EXPECT_EQ(l.deleteTemplate.x + l.deleteTemplate.width, l.saveAsTemplate.x - 7);
    EXPECT_LT(l.page.y + l.page.height, l.previous.y); // the page ends above the buttons
    const struct {
        WizardPosition at, held;
    } positions[] = {
        {{10, 10}, {10, 10}},          {{-800, 10}, {-720, 10}}, {{10, -5}, {10, 0}},
        {{1900, 1100}, {1870, 1030}}, {{-720, 1030}, {-720, 1030}},
    };
    // A window 820 wide keeps 100 pixels on screen at the left (100 - 820 = -720) and 50 at the
    // right and bottom (1920 - 50 = 1870, 1080 - 50 = 1030). The top never goes above 0. A
    // position exactly on the limits stays.
    for (const auto& p : positions) EXPECT_EQ(heldWizardPosition(p.at, 820, 1920, 1080), p.held) << p.at.x;
    const PathRowLayout row = layOutPathRow(770, 160, 80);
    // The row is laid out from the right: Clear ends at 756 and starts at 676, Browse starts at
    // 590, and the text field takes what is left up to 582.
    EXPECT_EQ(row.clearX + 80, 770 - 14);
    EXPECT_EQ(row.browseX + 80, row.clearX - 6);
    EXPECT_EQ(row.textX + row.textWidth, row.browseX - 8);
}

} // namespace
} // namespace relaywright
