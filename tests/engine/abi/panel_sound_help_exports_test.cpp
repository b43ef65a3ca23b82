// Panel buttons, script, sound channels and active help through the shared library.

#include "engine/rw16.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(PanelSoundHelpExports, ThroughTheLibrary)
{
    SIZEPANELBUTTONASSIGNMENTARRAY(19);
    rw::PBASSIGNMENT button{};
    GETPANELBUTTONSTRUCTURE(19, button);
    // Caption is a fixed 64-character field padded with blanks and without a terminator, hence the
    // explicit length.
    EXPECT_EQ(std::string(button.Caption, sizeof button.Caption), std::string(64, ' '));

    rw::ScriptStep step{};
    EXPECT_EQ(ACCESSSIMULATIONSCRIPTARRAY(7, 0, step), 1);
    EXPECT_EQ(ACCESSSIMULATIONSCRIPTARRAY(-1, 1, step), 0);

    rw::SoundChannelRecord channel{};
    std::memset(channel.LibraryFile, ' ', sizeof channel.LibraryFile);
    // Copies exactly the 20 characters of the name, without the null, over the blanks.
    std::memcpy(channel.LibraryFile, "Standard Library.sel", 20);
    channel.SoundNumber = 1;
    for (int32_t c : {1, 5}) ACCESSSOUNDEFFECTCHANNELSTRUCTURE(0, 1, c, channel);
    // Channels 1 and 5 both hold the record, yet the total is 1.
    EXPECT_EQ(GETTOTALSOUNDEFFECTCHANNELSUSED(0), 1);
    const rw::SoundChannelRecord empty{};
    for (int32_t c : {1, 5}) {
        // Zeroed records empty both channels again, since the table outlives the test.
        rw::SoundChannelRecord clear = empty;
        ACCESSSOUNDEFFECTCHANNELSTRUCTURE(0, 1, c, clear);
    }

    EXPECT_EQ(GETACTIVEHELPID(22, 1, 3, 0, 0), 3853);
    char* page = GETACTIVEHELPFILENAMEFROMID(1007);
    EXPECT_STREQ(page, "");
    // The returned text belongs to the caller, even when empty.
    RW16_FREESTRING(page);
}
