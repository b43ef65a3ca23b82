/*
 * Checks the rules behind the file browser with plain values and without opening a window. Filter
 * strings are split into file types, a mode number or a caller's own settings become a browser's
 * settings, and names, button states, messages and box positions are worked out from their inputs.
 * The results are also chained as a browser needs them: a mode's filter goes through
 * LoadFileTypes, and its start type is then looked up with SelectFileType. Many tests run a table
 * of cases through one function and print the case that fails. The tests share no state, so their
 * order does not matter.
 */
#include "app/options/file_browser_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace relaywright {
namespace {

// Reduces the types to their extensions, so one comparison covers the count, the order and the
// spelling.
std::vector<std::string> extensionsOf(const std::vector<FileType>& types)
{
    std::vector<std::string> extensions;
    for (const FileType& type : types) extensions.push_back(type.extension);
    return extensions;
}

TEST(FileBrowserRules, TypeTextsGiveTheirExtensions)
{
    struct Case {
        std::string filter;
        std::vector<std::string> extensions;
    };
    // A filter alternates texts and patterns, parted by bars. The extension is taken from the
    // text, after its point and up to the bracket, with blanks trimmed; a text without a point is
    // itself the extension, and an empty filter gives no types.
    const std::vector<Case> cases = {
        {"Legend Files [*.LEG]|*.LEG|All Files [*.*]|*.*", {"LEG", "*"}},
        {"Icon Files[*.ICO]|*.ICO", {"ICO"}},
        {"Project Wizard Template Files [*.rpz]|*.rpz", {"rpz"}},
        {"Text [*.txt ]|*.log", {"txt"}}, // the pattern piece is not read
        {"No Point|*.x", {"No Point"}},
        {"Lone Type", {"Lone Type"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(extensionsOf(LoadFileTypes(c.filter)), c.extensions) << c.filter;
    EXPECT_EQ(LoadFileTypes("Legend Files [*.LEG]|*.LEG")[0].text, "Legend Files [*.LEG]");
}

TEST(FileBrowserRules, SelectFileTypeMatchesTheExtensionOfAnyText)
{
    const std::vector<FileType> types = LoadFileTypes("Legend Files [*.LEG]|*.LEG|All Files [*.*]|*.*");
    struct Case {
        const char* text;
        int32_t index;
    };
    // What follows the last point is compared without regard to case, so "a.b.LEG" finds LEG. A
    // blank text gives -1 and does not fall back to All Files.
    for (const Case& c : {Case{"LEG", 0}, Case{"leg", 0}, Case{"plan.Leg", 0}, Case{"a.b.LEG", 0}, Case{"*", 1},
                          Case{"", -1}, Case{"  ", -1}, Case{"TPL", -1}})
        EXPECT_EQ(SelectFileType(types, c.text), c.index) << c.text;
}

TEST(FileBrowserRules, PatternsAndNameFilters)
{
    EXPECT_EQ(filePatternOf("LAD"), "*.LAD");
    EXPECT_EQ(filePatternOf("*"), "*.*");
    EXPECT_EQ(nameFilterOf("LAD"), "*.LAD");
    EXPECT_EQ(nameFilterOf("*"), "*"); // every name, with or without a point
}

TEST(FileBrowserRules, BuiltInModes)
{
    struct Case {
        int32_t mode;
        const char* caption;
        std::vector<std::string> extensions;
        const char* startType;
        const char* defaultExt;
        int32_t kind;
        int32_t flags;
        bool preview;
    };
    // The extensions stand in the order of the type list, so their positions are the indexes a
    // browser selects by. In these rows the save modes go with flags 6 and the open modes with
    // 4100, but not every open mode has a preview: 11 and 30 have none.
    const std::vector<Case> cases = {
        {1, " Save Project", {"LAD", "*"}, "LAD", "LAD", kBrowserSave, 6, false},
        {3, " Save Legend File", {"LEG", "*"}, "LEG", "LEG", kBrowserSave, 6, false},
        {5, " Select A Legend File", {"LEG", "*"}, "LEG", "LEG", kBrowserOpen, 4100, true},
        {10, " Save Picture File", {"BMP", "WMF", "ICO", "*"}, "", "", kBrowserSave, 6, false},
        {11, " Load A Picture File", {"JPG", "BMP", "WMF", "ICO", "*"}, "JPG", "", kBrowserOpen, 4100, false},
        {13, " Load A Template File", {"TPL", "*"}, "TPL", "TPL", kBrowserOpen, 4100, true},
        {15, " Save PDF File", {"PDF"}, "PDF", "PDF", kBrowserSave, 6, false},
        {21, " Save Log File", {"LOG", "*"}, "LOG", "LOG", kBrowserSave, 6, false},
        {26, " Load PLC I/O Module", {"PIO", "*"}, "PIO", "PIO", kBrowserOpen, 4100, true},
        {29, " Load Soft Starter", {"SIO", "*"}, "SIO", "SIO", kBrowserOpen, 4100, true},
        {30, " Load A Symbol Library File", {"SLB"}, "SLB", "SLB", kBrowserOpen, 4100, false},
        {34, " Load A Project", {"LAD", "*"}, "LAD", "LAD", kBrowserOpen, 4100, true},
        {46, " Save DXF File", {"DXF", "*"}, "DXF", "DXF", kBrowserSave, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const auto mode = builtInBrowserMode(c.mode, "");
        // ASSERT, because the lines below read through the optional, which must not be done when
        // it is empty.
        ASSERT_TRUE(mode);
        EXPECT_EQ(mode->caption, c.caption);
        EXPECT_EQ(extensionsOf(LoadFileTypes(mode->filter)), c.extensions);
        EXPECT_EQ(mode->startType, c.startType);
        EXPECT_EQ(mode->defaultExt, c.defaultExt);
        EXPECT_EQ(mode->kind, c.kind);
        EXPECT_EQ(mode->flags, c.flags);
        EXPECT_EQ(mode->preview, c.preview);
    }
    for (int32_t unused : {0, 2, 31, 47}) EXPECT_FALSE(builtInBrowserMode(unused, "")) << unused;
}

TEST(FileBrowserRules, ProjectModesFollowTheDiagramExtensionButStartAtLad)
{
    const auto open = builtInBrowserMode(browsermode::kOpenProject, " rld ");
    ASSERT_TRUE(open);
    EXPECT_EQ(open->filter, "Diagram Files [*.rld]|*.rld|All Files [*.*]|*.*");
    EXPECT_EQ(open->startType, "LAD");
    EXPECT_EQ(open->defaultExt, "LAD");
    // The list offers rld and *, so the start type LAD matches neither and the result is -1; a
    // caller has to cope with no type being found.
    EXPECT_EQ(SelectFileType(LoadFileTypes(open->filter), open->startType), -1);
}

TEST(FileBrowserRules, CustomModeTakesTheCallersValues)
{
    BrowserCustomSettings custom;
    custom.caption = "Save A Project Wizard Template";
    custom.dialogType = kBrowserSave;
    custom.flags = 6;
    custom.filterString = "Project Wizard Template Files [*.rpz]|*.rpz";
    custom.defaultFilter = "rpz";
    BrowserModeSettings mode = customBrowserMode(custom);
    EXPECT_EQ(mode.caption, custom.caption);
    EXPECT_EQ(mode.kind, kBrowserSave);
    EXPECT_EQ(mode.flags, 6);
    EXPECT_EQ(mode.startType, "rpz");
    EXPECT_EQ(mode.defaultExt, "rpz");
    EXPECT_FALSE(mode.preview);

    // "*" can be the type to start with but not an extension to append, so the default extension
    // comes out empty.
    custom.defaultFilter = "*";
    mode = customBrowserMode(custom);
    EXPECT_EQ(mode.startType, "*");
    EXPECT_EQ(mode.defaultExt, "");
}

TEST(FileBrowserRules, FindListedFile)
{
    const std::vector<std::string> listed = {"a.lad", "plan.LAD", "Plan.lad", "PLAN.LAD ", "b c.lad"};
    // The search gets a count and this function instead of a list. nameAt does not check its
    // index, so the 5 passed below must not exceed the size of the list.
    const auto nameAt = [&listed](int32_t i) { return listed[static_cast<size_t>(i)]; };
    const auto find = [&](const char* text) { return findListedFile(text, 5, nameAt); };
    EXPECT_EQ(find("plan.LAD"), 1);  // exact case
    EXPECT_EQ(find("Plan.lad"), 2);  // exact case beats the first listed
    EXPECT_EQ(find("PLAN.LAD"), 3);  // listed names are trimmed
    EXPECT_EQ(find("pLaN.lAd"), 1);  // no exact case: the first listed
    EXPECT_EQ(find("   a.LAD"), 0);  // the text is left-trimmed
    EXPECT_EQ(find("B C.LAD"), 4);
    EXPECT_EQ(find("a.lad "), std::nullopt); // but not right-trimmed
    EXPECT_EQ(find("plan"), std::nullopt);
    EXPECT_EQ(find("   "), std::nullopt);
    EXPECT_EQ(find(""), std::nullopt);
}

TEST(FileBrowserRules, OkButton)
{
    struct Case {
        OkButtonInputs in;
        bool enabled;
    };
    // The values after the flags are: a folder is selected, the number of selected files, the name
    // is blank, and an empty name may be returned. With 4100 a typed name without a selected file
    // is not enough, even when an empty name would be allowed; with 6 it is.
    const std::vector<Case> cases = {
        // Folders only: a selected folder is enough.
        {{kShowFoldersOnly, 4096, true, 0, true, false}, true},
        {{kShowFoldersOnly, 4096, false, 0, false, false}, false},
        // A listed file is required.
        {{kShowFoldersAndFiles, 4100, true, 1, false, false}, true},
        {{kShowFoldersAndFiles, 4100, true, 0, false, false}, false},
        {{kShowFoldersAndFiles, 4100, true, 1, true, false}, false},
        {{kShowFoldersAndFiles, 4100, true, 0, true, true}, true},
        {{kShowFoldersAndFiles, 4100, true, 0, false, true}, false},
        // Otherwise a name, or the caller's leave to return none.
        {{kShowFoldersAndFiles, 6, true, 0, false, false}, true},
        {{kShowFoldersAndFiles, 6, true, 0, true, false}, false},
        {{kShowFoldersAndFiles, 6, true, 0, true, true}, true},
        {{kShowFilesOnly, 0, false, 0, false, false}, true},
    };
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(okButtonEnabled(cases[i].in), cases[i].enabled) << i;
}

TEST(FileBrowserRules, DefaultExtensionRule)
{
    struct Case {
        const char* name;
        const char* extension;
        bool mustUse;
        const char* result;
    };
    // Without must-use, any point in the name stops the extension from being added, so "a.b"
    // stays. With it, the name must end in exactly that extension, or it is appended.
    const std::vector<Case> cases = {
        {"plan", "LAD", false, "plan.LAD"},
        {" plan ", "LAD", false, "plan.LAD"},
        {"a.b", "LAD", false, "a.b"},
        {"plan", "*", false, "plan"},
        {"plan", "", false, "plan"},
        {"", "LAD", false, ""},
        {"a.RPZ", "rpz", true, "a.RPZ.rpz"}, // the must-use test is case-exact
        {"a.rpz", "rpz", true, "a.rpz"},
        {"a", "rpz", true, "a.rpz"},
        {"a.RPZ", "rpz", false, "a.RPZ"},
        {"  ", "rpz", true, "  "}, // never ".rpz" alone
    };
    for (const Case& c : cases)
        EXPECT_EQ(applyDefaultExtension(c.name, c.extension, c.mustUse), c.result)
            << '"' << c.name << "\" " << c.extension << ' ' << c.mustUse;
}

TEST(FileBrowserRules, Texts)
{
    EXPECT_EQ(overwriteQuestion("/home/a/plan.LAD"),
              "The file '/home/a/plan.LAD' already exists.\r\n\r\nDo you wish to overwrite this file?");
    EXPECT_NE(invalidFileNameMessage("a|b").find("'a|b'"), std::string::npos);
    EXPECT_EQ(moveToTrashQuestion({"old.lad"}), "Do you wish to move 'old.lad' to the trash?");
    EXPECT_EQ(moveToTrashQuestion({"a", "b"}), "Do you wish to move these 2 items to the trash?");
}

TEST(FileBrowserRules, ANameTheProgramsTextsCannotHoldIsRefusedByItsName)
{
    // Accented Latin letters and the euro sign can be held in the program's texts, so there is no
    // message; the Cyrillic and Chinese names below cannot.
    EXPECT_EQ(unholdableNameMessage(QStringLiteral("/home/jos\u00E9/\u00DCbungen"), QStringLiteral("sch\u00E9ma \u20AC")),
              std::nullopt);
    const std::optional<QString> name = unholdableNameMessage(QStringLiteral("/home/a"), QStringLiteral("\u0421\u0445\u0435\u043C\u0430"));
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->startsWith(QStringLiteral("The name '\u0421\u0445\u0435\u043C\u0430' cannot be used as a file name."))) << name->toStdString();
    // The folder's problem comes first: a new name would not help.
    const std::optional<QString> folder =
        unholdableNameMessage(QStringLiteral("/home/\u4E2D\u6587"), QStringLiteral("\u0421.LAD"));
    ASSERT_TRUE(folder);
    EXPECT_TRUE(folder->startsWith(QStringLiteral("The folder '/home/\u4E2D\u6587' cannot be used."))) << folder->toStdString();
}

TEST(FileBrowserRules, LayoutWithPreview)
{
    // The values are width, height, what is displayed, preview, parked, divider position and bar
    // top. The left part stacks without overlap: tree 10 to 300, bar to 305, list to 500, type bar
    // 505 to 540, name bar 545 to 580, line at 581.
    const BrowserLayout layout = layOutBrowser({1000, 640, kShowFoldersAndFiles, true, false, 600, 300});
    EXPECT_EQ(layout.accept, (Box{411, 600, 81, 25}));
    EXPECT_EQ(layout.cancel, (Box{507, 600, 81, 25}));
    EXPECT_EQ(layout.divider, (Box{600, 0, 20, 581}));
    EXPECT_EQ(layout.preview, (Box{619, 0, 381, 581}));
    EXPECT_EQ(layout.line, (Box{0, 581, 1000, 1}));
    EXPECT_EQ(layout.nameBar, (Box{16, 545, 552, 35}));
    EXPECT_EQ(layout.typeBar, (Box{16, 505, 552, 35}));
    EXPECT_EQ(layout.tree, (Box{9, 10, 582, 290}));
    EXPECT_EQ(layout.bar, (Box{9, 300, 582, 5}));
    EXPECT_EQ(layout.list, (Box{9, 305, 582, 195}));

    const BrowserLayout parked = layOutBrowser({1000, 640, kShowFoldersAndFiles, true, true, 600, 300});
    // Parked, the 20 pixel divider sits at the right edge, 1000 - 20 = 980, and the tree widens to
    // 980 - 18 = 962.
    EXPECT_EQ(parked.divider.x, 980);
    EXPECT_EQ(parked.tree.width, 962);
    EXPECT_EQ(parked.dividerPosition, 600); // the stored position stays
}

TEST(FileBrowserRules, LayoutWithoutPreviewAndByDisplayItems)
{
    const BrowserLayout both = layOutBrowser({700, 500, kShowFoldersAndFiles, false, false, 600, 200});
    EXPECT_EQ(both.tree, (Box{10, 10, 680, 190}));
    EXPECT_EQ(both.typeBar, (Box{16, 365, 668, 35}));
    EXPECT_EQ(both.list, (Box{10, 205, 680, 155}));
    EXPECT_EQ(both.divider, Box{});

    // With files alone the list starts at the tree's place and ends at 360, as before. With
    // folders alone the tree runs down to 440, over the space of the type and name bars.
    const BrowserLayout files = layOutBrowser({700, 500, kShowFilesOnly, false, false, 600, 200});
    EXPECT_EQ(files.list, (Box{10, 10, 680, 350}));
    EXPECT_EQ(files.tree, Box{});

    const BrowserLayout folders = layOutBrowser({700, 500, kShowFoldersOnly, false, false, 600, 200});
    EXPECT_EQ(folders.tree, (Box{10, 10, 680, 430}));
    EXPECT_EQ(folders.list, Box{});
}

TEST(FileBrowserRules, DividerRules)
{
    // The preview divider keeps 100 pixels right of it.
    EXPECT_EQ(layOutBrowser({650, 500, kShowFoldersAndFiles, true, false, 600, 200}).dividerPosition, 550);
    // The horizontal bar stays between its limits.
    EXPECT_EQ(horizontalBarTopLimit(), 85);
    // The result is 500 + 25 - 250 = 275, so the window's bottom edge is counted 25 pixels below
    // the height passed in.
    EXPECT_EQ(horizontalBarBottomLimit(500), 275); // 250 above the window's bottom edge
    EXPECT_EQ(layOutBrowser({700, 500, kShowFoldersAndFiles, false, false, 0, 20}).dividerTop, 85);
    EXPECT_EQ(layOutBrowser({700, 500, kShowFoldersAndFiles, false, false, 0, 400}).dividerTop, 275);
    EXPECT_EQ(defaultHorizontalBarTop(500), 180);

    struct Case {
        int mouse, grab, width, position;
    };
    // The grab offset is taken off first: 600 - 5 = 595. Then the limits apply: 95 is raised to
    // 400, and 985 is lowered to 1000 - 100 = 900.
    for (const Case& c : {Case{600, 5, 1000, 595}, Case{100, 5, 1000, 400}, Case{990, 5, 1000, 900}})
        EXPECT_EQ(draggedDividerPosition(c.mouse, c.grab, c.width), c.position) << c.mouse;
}

} // namespace
} // namespace relaywright
