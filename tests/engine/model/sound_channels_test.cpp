/*
 * Exercises the sound channel exports against a real library file written to a temporary folder,
 * with a recording back end in place of a sound device. A test stores channel records that name a
 * library and a sound number, then loads, counts or clears them, or assigns them to ladder cells
 * and checks which cells keep the assignment. Channels, cells, the library folder and the model
 * services are engine-wide, so the fixture resets them after each test.
 */
#include "engine/model/model_services.h"
#include "engine/model/sound_channels.h"
#include "engine/rw16.h"
#include "platform/rw16se/recording_backend.h"
#include "platform/rw16se/sel_format.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

using namespace rw16;

namespace {

// Text fields are padded with blanks and carry no terminator: "Test.sel" becomes eight characters
// followed by blanks. The copy is not bounded, so the library name must fit its field. ClassList
// and Loaded start at zero.
rw::SoundChannelRecord channelRecord(const std::string& library, int32_t sound)
{
    rw::SoundChannelRecord r{};
    std::memset(r.LibraryFile, ' ', sizeof r.LibraryFile);
    std::memset(r.SoundName, ' ', sizeof r.SoundName);
    std::copy(library.begin(), library.end(), r.LibraryFile);
    r.SoundNumber = sound;
    r.Volume = 100;
    return r;
}

// Direction 0 reads. The record starts zeroed because a refused read leaves it as it was.
rw::SoundChannelRecord readChannel(int32_t set, int32_t channel)
{
    rw::SoundChannelRecord r{};
    ACCESSSOUNDEFFECTCHANNELSTRUCTURE(set, 0, channel, r);
    return r;
}

// Takes the record by value, so a temporary can be passed and anything the export writes back
// stays in the local copy.
void storeChannel(int32_t set, int32_t channel, rw::SoundChannelRecord r)
{
    ACCESSSOUNDEFFECTCHANNELSTRUCTURE(set, 1, channel, r);
}

// Copies the text before freeing it, so the result does not depend on the engine's memory. A null
// pointer reads as an empty string.
std::string takeText(char* text)
{
    std::string s = text ? text : "";
    RW16_FREESTRING(text);
    return s;
}

class SoundChannels : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Nothing reaches a sound device; a recording back end stays in place.
        rw16se::installBackend(std::make_unique<rw16se::RecordingBackend>(true));
        // Sound numbers count from one: sound 1 is Breaker, 2 is Relay with class types 7 and 9, 3
        // is Motor. One wave of 64 zero samples gives each record something to load.
        std::vector<rw16se::LibraryRecord> records(3);
        records[0].header = {"Breaker", "-1", ""};
        records[0].waves.resize(1);
        records[1].header = {"Relay", "7,9", ""};
        records[1].waves.resize(1);
        records[2].header = {"Motor", "18", ""};
        records[2].waves.resize(1);
        for (auto& r : records) r.waves[0].samples.assign(64, 0);
        ASSERT_EQ(rw16se::writeLibrary(folder() + "/Test.sel", records), rw16se::SelStatus::Ok);
        SIZELADINDEXARRAY(4, 4);
        modelServices().symbolClassType = [](int32_t symbol) { return symbol; }; // symbol n has class type n
    }

    void TearDown() override
    {
        SETSOUNDEFFECTLIBRARYFOLDER("");
        // Each channel is cleared while its own record is still there, and only then overwritten
        // with a blank one.
        for (int32_t set : {0, 1})
            for (int32_t c = 0; c <= kLastSoundChannel; ++c) {
                CLEARSOUNDEFFECTCHANNEL(set, c);
                storeChannel(set, c, rw::SoundChannelRecord{});
            }
        modelServices().symbolClassType = savedClassType_;
        SIZELADINDEXARRAY(0, 0);
    }

    std::string folder() const { return dir_.path().toStdString(); }

    QTemporaryDir dir_;
    // Initialised when the fixture is constructed, before SetUp replaces the service, so it holds
    // the function that TearDown must put back.
    const std::function<int32_t(int32_t)> savedClassType_ = modelServices().symbolClassType;
};

} // namespace

TEST_F(SoundChannels, CountsChosenChannelsFromTheFirstGiven)
{
    storeChannel(0, 1, channelRecord("Test.sel", 1));
    storeChannel(0, 5, channelRecord("Test.sel", 2));
    // Channels 6, 7 and 8 must not count: a blank library name, sound number 0 and a zero-filled
    // library name.
    storeChannel(0, 6, channelRecord("   ", 2));
    storeChannel(0, 7, channelRecord("Test.sel", 0));
    rw::SoundChannelRecord unnamed{};
    unnamed.SoundNumber = 3;
    storeChannel(0, 8, unnamed);
    // Starting at 1 finds channels 1 and 5, starting at 5 only the latter. A start below 1 is not
    // treated as 1, since 0 and -3 give one channel, while 25, past the end, gives both.
    const std::vector<std::pair<int32_t, int32_t>> cases{{0, 1}, {-3, 1}, {1, 2}, {5, 1}, {6, 0}, {25, 2}};
    for (const auto& [first, used] : cases) EXPECT_EQ(GETTOTALSOUNDEFFECTCHANNELSUSED(first), used) << first;
}

TEST_F(SoundChannels, BadSetsAndChannelsStoreNothing)
{
    storeChannel(2, 5, channelRecord("Test.sel", 2));
    storeChannel(0, 21, channelRecord("Test.sel", 2));
    EXPECT_EQ(GETTOTALSOUNDEFFECTCHANNELSUSED(1), 0);
    // Sound number 9 marks the record, so a refused read shows by leaving it in place.
    rw::SoundChannelRecord out = channelRecord("keep", 9);
    ACCESSSOUNDEFFECTCHANNELSTRUCTURE(2, 0, 5, out);
    EXPECT_EQ(out.SoundNumber, 9);
    EXPECT_EQ(takeText(LOADSOUNDEFFECTCHANNEL(2, folder().c_str(), 5, 1)), "");
}

TEST_F(SoundChannels, InfoBlockStoresOnlyWithDirectionOne)
{
    rw::SoundEffectsInfo on{-1, 1};
    ACCESSSOUNDEFFECTSINFO(1, on);
    rw::SoundEffectsInfo read{};
    ACCESSSOUNDEFFECTSINFO(2, read);
    EXPECT_EQ(read.SoundsOn, -1);
    EXPECT_EQ(read.SoundInitialised, 1);
    // The info block is not reset by the fixture, so the test puts zeros back itself.
    rw::SoundEffectsInfo off{};
    ACCESSSOUNDEFFECTSINFO(1, off);
}

TEST_F(SoundChannels, LoadPassesTheLibraryResultThroughAndClearAllSparesTheBreaker)
{
    // Channel 1 gets the Breaker record, channels 2 and 3 share Relay. An empty text from the load
    // means success, so the missing library must give a non-empty one.
    for (int32_t c : {1, 2, 3}) storeChannel(0, c, channelRecord("Test.sel", c == 1 ? 1 : 2));
    storeChannel(0, 4, channelRecord("Missing.sel", 1));
    for (int32_t c : {1, 2, 3}) EXPECT_EQ(takeText(LOADSOUNDEFFECTCHANNEL(0, folder().c_str(), c, 1)), "") << c;
    EXPECT_NE(takeText(LOADSOUNDEFFECTCHANNEL(0, folder().c_str(), 4, 1)), "");
    EXPECT_NE(readChannel(0, 3).Loaded, 0);

    CLEARALLSOUNDEFFECTCHANNELS(0);
    EXPECT_NE(readChannel(0, 1).Loaded, 0);
    EXPECT_EQ(readChannel(0, 2).Loaded, 0);
    EXPECT_EQ(readChannel(0, 3).Loaded, 0);
}

// A channel chosen while sounds are off is never loaded before the power-on
// check; its class list still comes from its library record.
TEST_F(SoundChannels, StoringAChannelFillsItsClassListWithoutLoading)
{
    // The folder must be set before the store, because the record holds only a file name and its
    // class list is looked up in that library.
    SETSOUNDEFFECTLIBRARYFOLDER(folder().c_str());
    storeChannel(0, 3, channelRecord("Test.sel", 2));
    const rw::SoundChannelRecord stored = readChannel(0, 3);
    EXPECT_EQ(stored.Loaded, 0);
    EXPECT_EQ(stored.ClassList[0], 7);
    EXPECT_EQ(stored.ClassList[1], 9);
    EXPECT_EQ(stored.ClassList[2], 0);

    // Symbols of class types 7, 21 (counts as 7), 9 keep channel 3; 18 and 3 lose it.
    const std::vector<std::pair<int32_t, int32_t>> cells{{1, 7}, {2, 21}, {3, 18}, {4, 9}};
    for (const auto& [rung, symbol] : cells) {
        SETLADINDEXSYMBOLPTR(rung, 1, 2, symbol);
        SETLADINDEXSOUNDEFFECTINDEX(rung, 1, 2, 3);
    }
    SETLADINDEXSYMBOLPTR(4, 0, 4, 3);
    SETLADINDEXSOUNDEFFECTINDEX(4, 0, 4, 3);
    SETLADINDEXSOUNDEFFECTINDEX(1, 0, 1, 3); // an empty cell is not checked

    // The result is the number of cells that lost their channel: rung 3 with class type 18 and
    // cell (4, 0, 4) with class type 3.
    EXPECT_EQ(REMOVEINVALIDSOUNDEFFECTASSIGNMENT(4, 4), 2);
    EXPECT_EQ(GETLADINDEXSOUNDEFFECTINDEX(1, 1, 2), 3);
    EXPECT_EQ(GETLADINDEXSOUNDEFFECTINDEX(2, 1, 2), 3);
    EXPECT_EQ(GETLADINDEXSOUNDEFFECTINDEX(3, 1, 2), 0);
    EXPECT_EQ(GETLADINDEXSOUNDEFFECTINDEX(4, 0, 4), 0);
    EXPECT_EQ(GETLADINDEXSOUNDEFFECTINDEX(1, 0, 1), 3);
}

TEST_F(SoundChannels, ClassListStaysForUnreadableOrUnsafeLibraries)
{
    const std::string outside = dir_.path().toStdString() + "/../Test.sel";
    SETSOUNDEFFECTLIBRARYFOLDER(folder().c_str());
    for (const std::string& name : {std::string("../Test.sel"), std::string("Missing.sel"), outside}) {
        rw::SoundChannelRecord r = channelRecord(name, 2);
        // No record in the test library lists 42, so finding it afterwards shows that the list was
        // not rewritten.
        r.ClassList[0] = 42;
        storeChannel(0, 5, r);
        EXPECT_EQ(readChannel(0, 5).ClassList[0], 42) << name;
    }
    // The library holds three records, so sound 9 names a readable file but no entry in it.
    rw::SoundChannelRecord noSuchRecord = channelRecord("Test.sel", 9);
    noSuchRecord.ClassList[0] = 42;
    storeChannel(0, 5, noSuchRecord);
    EXPECT_EQ(readChannel(0, 5).ClassList[0], 42);
}

TEST_F(SoundChannels, CellsUsingAChannel)
{
    SETLADINDEXSYMBOLPTR(1, 1, 1, 7);
    SETLADINDEXSOUNDEFFECTINDEX(1, 1, 1, 3);
    SETLADINDEXSYMBOLPTR(2, 0, 2, -1); // a wire cell
    SETLADINDEXSOUNDEFFECTINDEX(2, 0, 2, 3);
    EXPECT_EQ(GETTOTALSYMBOLSUSINGSOUNDEFFECTCHANNEL(4, 4, 3), 2);
    // The table has 4 rungs, 4 columns and 2 planes, 32 cells in all. Two use channel 3, which
    // leaves 30 on channel 0.
    EXPECT_EQ(GETTOTALSYMBOLSUSINGSOUNDEFFECTCHANNEL(4, 4, 0), 4 * 4 * 2 - 2);

    EXPECT_EQ(CLEARSOUNDEFFECTSINSYMBOLSUSINGCHANNEL(4, 4, 21), 0);
    // The wire cell is counted above but not cleared, so the result is 1 and the cell keeps
    // channel 3.
    EXPECT_EQ(CLEARSOUNDEFFECTSINSYMBOLSUSINGCHANNEL(4, 4, 3), 1);
    EXPECT_EQ(GETLADINDEXSOUNDEFFECTINDEX(1, 1, 1), 0);
    EXPECT_EQ(GETLADINDEXSOUNDEFFECTINDEX(2, 0, 2), 3);
}
