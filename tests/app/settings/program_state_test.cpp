/*
 * Checks how program arguments are divided into switches, their values and plain file names. A
 * switch that takes a value claims the arguments after it, joined by blanks, up to the next
 * switch; after one that takes none they count as files. The same division can be asked for as
 * texts or as positions, and both must find the same number of files. Stripping quotes is a
 * separate step on a single text.
 */
#include "app/settings/program_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace relaywright;

TEST(CommandLineSwitches, WholeArgumentsCaseInsensitiveValuesKept)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* name;
        const char* value;
    };
    // A missing switch gives an empty text and one present without a value gives "1", so callers
    // can tell the two apart.
    const Case cases[] = {
        {{"/noautoload"}, "/noautoload", "1"},
        {{"/NoAutoLoad"}, "/noautoload", "1"},
        {{}, "/load", ""},
        {{"/load"}, "/load", "1"},
        {{"/load", "/home/ann/Mixer.lad", "/noautoload"}, "/load", "/home/ann/Mixer.lad"},
        {{"/load", "/home/ann/Mixer.lad", "/noautoload"}, "/noautoload", "1"},
        {{"/load", "My", "Plans.lad"}, "/load", "My Plans.lad"},
        {{"/ChangeBitmapBackgroundColor", "16777215", "/noautoload"}, "/changebitmapbackgroundcolor", "16777215"},
        {{"Export Folder Path", "/srv/out"}, "Export Folder Path", "/srv/out"}, // a path is no switch
        {{"Export Folder Path", "Out Folder"}, "export folder path", "Out Folder"},
        {{"/loader"}, "/load", ""}, // whole arguments: no match inside a longer one
        {{"/load", "/noautoload"}, "/load", "1"},
    };
    for (const Case& c : cases) {
        const CommandLine line(c.arguments);
        EXPECT_EQ(line.GetCommandLineSwitch(c.name), c.value) << c.name;
    }
    const CommandLine files({"/nofontcheck", "a.lad", "b.lad"});
    EXPECT_EQ(files.files(), (std::vector<std::string>{"a.lad", "b.lad"}));
}

TEST(CommandLineSwitches, WhereTheFilesAndASwitchsValueStand)
{
    struct Case {
        std::vector<std::string> arguments;
        std::vector<size_t> files;
        std::vector<size_t> load;
    };
    // Positions count from 0 over all arguments, switches included. In the fourth row /load is 0,
    // its value 1 and 2, and /noautoload 3, so x.lad is 4.
    const Case cases[] = {
        {{}, {}, {}},
        {{"a.lad", "b.lad"}, {0, 1}, {}},
        {{"/nofontcheck", "a.lad"}, {1}, {}},
        {{"/load", "My", "Plans.lad", "/noautoload", "x.lad"}, {4}, {1, 2}},
        {{"Export Folder Path", "/srv/out", "/load", "a.lad"}, {}, {3}},
        {{"/load"}, {}, {}},
    };
    for (const Case& c : cases) {
        const CommandLine line(c.arguments);
        EXPECT_EQ(line.fileArguments(), c.files) << c.arguments.size();
        EXPECT_EQ(line.switchArguments("/LOAD"), c.load) << c.arguments.size();
        EXPECT_EQ(line.fileArguments().size(), line.files().size());
    }
}

TEST(CommandLineSwitches, StripCommandLineQuotes)
{
    EXPECT_EQ(StripCommandLineQuotes("  \"/home/ann/Mixer.lad\"  "), "/home/ann/Mixer.lad");
    EXPECT_EQ(StripCommandLineQuotes("\"/home/ann/Mixer.lad"), "/home/ann/Mixer.lad");
    EXPECT_EQ(StripCommandLineQuotes("'a'"), "a");
    // A lone quote is both the first and the last character, so it must be removed only once.
    EXPECT_EQ(StripCommandLineQuotes("\""), "");
}
