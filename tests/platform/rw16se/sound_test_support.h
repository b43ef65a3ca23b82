#pragma once
// Small libraries and channel sets for the sound library's tests.

#include <QTemporaryDir>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "platform/rw16se/channel_record.h"
#include "platform/rw16se/rw16se.h"
#include "platform/rw16se/sel_format.h"

namespace rw16se::test {

// The text of a text result, released.
inline std::string takeText(char* text)
{
    std::string s = text ? text : "";
    RW16SE_FREESTRING(text);
    return s;
}

// A 16-bit mono wave of `frames` frames whose samples count up from `first`.
inline Wave makeWave(uint32_t frames, bool loop, int16_t first = 0)
{
    Wave w;
    w.loop = loop;
    w.samples.resize(frames * 2);
    for (uint32_t i = 0; i < frames; ++i) rw::le::storeI16(w.samples.data() + 2 * i, static_cast<int16_t>(first + i));
    return w;
}

// Record 1 "Main Breaker" (-1): waves of 100, 200 and 300 frames.
// Record 2 "Relay" (7,8,9,21): a 50-frame wave and a 60-frame one.
// Record 3 "Motor" (18): seven waves, 2, 5 and 7 looping.
// Record 4 "Silent" (3): no waves.
inline std::vector<LibraryRecord> sampleRecords()
{
    std::vector<LibraryRecord> records(4);
    records[0].header = {"Main Breaker", "-1", "power switch"};
    records[0].waves = {makeWave(100, false), makeWave(200, false), makeWave(300, false)};
    records[1].header = {"Relay", "7,8,9,21", ""};
    records[1].waves = {makeWave(50, false, 7), makeWave(60, false)};
    records[2].header = {"Motor", "18", ""};
    for (int i = 1; i <= 7; ++i) records[2].waves.push_back(makeWave(40 + i, i == 2 || i == 5 || i == 7));
    records[3].header = {"Silent", "3", ""};
    return records;
}

// A channel set as the engine keeps it: 21 blank records.
struct ChannelSet {
    std::array<uint8_t, 21 * kChannelRecordSize> bytes{};

    ChannelSet()
    {
        for (int32_t c = 0; c <= kLastChannel; ++c) {
            ChannelRecordView r = view(c);
            r.setLibraryFile("");
            r.setSoundName("");
        }
    }
    void* data() { return bytes.data(); }
    ChannelRecordView view(int32_t channel) { return ChannelRecordView(bytes.data(), channel); }
    void choose(int32_t channel, const std::string& library, int32_t sound, int32_t volume = 100)
    {
        ChannelRecordView r = view(channel);
        r.setLibraryFile(library);
        r.setSoundNumber(sound);
        r.setVolume(volume);
    }
};

// A temporary sound folder holding "Test.sel" made of sampleRecords().
struct SoundFolder {
    QTemporaryDir dir;

    SoundFolder() { writeLibrary(path("Test.sel"), sampleRecords()); }
    std::filesystem::path path(const std::string& name) const
    {
        return std::filesystem::path(dir.path().toStdString()) / name;
    }
    std::string text(const std::string& name = {}) const { return name.empty() ? dir.path().toStdString() : path(name).string(); }
    void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        std::ofstream out(path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

} // namespace rw16se::test
