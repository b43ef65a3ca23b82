// The power switch's sounds, the repaint of changed flow into the back
// buffers and the copies to the screen, against recording back ends: the
// sound library's recording back end and device contexts that count the
// drawing steps that reach their pixels.

#include "engine/display/connecting_lines.h"
#include "engine/model/circuit_tables.h"
#include "engine/model/configuration.h"
#include "engine/model/constants.h"
#include "engine/model/model_services.h"
#include "engine/model/setup.h"
#include "engine/model/sound_channels.h"
#include "engine/rw16.h"
#include "engine/simulation/flow_map.h"
#include "engine/simulation/flow_repaint.h"
#include "engine/simulation/rung_usage.h"
#include "platform/gdi/gdi.h"
#include "platform/rw16se/recording_backend.h"
#include "platform/rw16se/rw16se.h"
#include "platform/rw16se/sel_format.h"
#include "shared/le_codec.h"
#include "tests/engine/colour_values.h"
#include "tests/engine/display/display_test_support.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace rw16;

namespace {

// ---------------------------------------------------------------------------
// Power switch sounds

class PowerSwitchSounds : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto backend = std::make_unique<rw16se::RecordingBackend>(true);
        // The raw pointer is taken before the move, because installBackend takes over ownership.
        // From then on recorder_ just watches the back end until TearDown replaces it.
        recorder_ = backend.get();
        rw16se::installBackend(std::move(backend));
        std::vector<rw16se::LibraryRecord> records(1);
        records[0].header = {"Switch", "", ""};
        // Three waves, because the tests expect sound 1 when the switch goes on, sound 2 when it
        // trips and sound 3 when it goes off. The samples are silence.
        records[0].waves.resize(3);
        for (auto& w : records[0].waves) w.samples.assign(64, 0);
        ASSERT_EQ(rw16se::writeLibrary(dir_.path().toStdString() + "/Switch.sel", records), rw16se::SelStatus::Ok);
        // Only the first element names std::pair; the element type of the whole list is deduced
        // from it. The result is channels 1 and 2 of set 0 and channel 1 of set 1.
        for (const auto& [set, channel] : {std::pair{0, 1}, {0, 2}, {1, 1}}) load(set, channel);
        savedInfo_ = soundEffectsInfo();
        SETGLBPOWERSWITCH(kPowerDisabled); // from and to state 3 nothing plays
        // Drops whatever the loading recorded, so the first takeEvents of a test sees just that
        // test's own calls.
        recorder_->clearEvents();
    }
    void TearDown() override
    {
        // Passing through the disabled state keeps the step to off silent, whatever state the test
        // ended in.
        SETGLBPOWERSWITCH(kPowerDisabled);
        SETGLBPOWERSWITCH(kPowerOff);
        soundEffectsInfo() = savedInfo_;
        for (const auto& [set, channel] : {std::pair{0, 1}, {0, 2}, {1, 1}}) {
            CLEARSOUNDEFFECTCHANNEL(set, channel);
            // A zeroed record replaces the channel's settings, so no later test finds the name of
            // a library whose temporary directory is gone.
            rw::SoundChannelRecord none{};
            ACCESSSOUNDEFFECTCHANNELSTRUCTURE(set, 1, channel, none);
        }
        rw16se::installBackend(nullptr);
    }

    // The record is stored first and loaded second: the load call gets no file name or sound
    // number, so it has to find them in the stored record.
    void load(int32_t set, int32_t channel)
    {
        rw::SoundChannelRecord r{};
        // The text fields have a fixed length and are padded with spaces. The ten characters of
        // Switch.sel are copied in without a terminating zero.
        std::memset(r.LibraryFile, ' ', sizeof r.LibraryFile);
        std::memset(r.SoundName, ' ', sizeof r.SoundName);
        std::memcpy(r.LibraryFile, "Switch.sel", 10);
        r.SoundNumber = 1;
        r.Volume = 100;
        ACCESSSOUNDEFFECTCHANNELSTRUCTURE(set, 1, channel, r);
        // The returned text belongs to the caller and has to be released with RW16_FREESTRING,
        // even when it is empty, which means success.
        char* error = LOADSOUNDEFFECTCHANNEL(set, dir_.path().toStdString().c_str(), channel, 1);
        ASSERT_STREQ(error, "");
        RW16_FREESTRING(error);
    }

    // "play|stop <set> <channel> <sound>" per recorded call since the last look.
    std::vector<std::string> takeEvents()
    {
        std::vector<std::string> out;
        for (const rw16se::SoundEvent& e : recorder_->events()) {
            // Gain events are left out, so the expected lists hold starts and stops alone.
            if (e.kind == rw16se::SoundEvent::Kind::Gain) continue;
            // The tag holds the value that soundChannelSet gives for a set, not the set's index,
            // so the comparison goes through that function.
            const char* set = e.tag.channelSet == soundChannelSet(kDiagramChannelSet) ? "symbol" : "system";
            out.push_back(std::string(e.kind == rw16se::SoundEvent::Kind::Play ? "play " : "stop ") + set + " " +
                          std::to_string(e.tag.channel) + " " + std::to_string(e.tag.sound));
        }
        recorder_->clearEvents();
        return out;
    }

    QTemporaryDir dir_;
    rw16se::RecordingBackend* recorder_ = nullptr;
    rw::SoundEffectsInfo savedInfo_{};
};

TEST_F(PowerSwitchSounds, OnTrippedAndOffPlayTheirSequences)
{
    // -1 is on and 0 is off. SetUp has already saved the record, so the test may change it freely.
    soundEffectsInfo().SoundsOn = -1;
    SETGLBPOWERSWITCH(kPowerOff);
    EXPECT_TRUE(takeEvents().empty()); // out of state 3: nothing
    SETGLBPOWERSWITCH(kPowerOn);
    // Switching on starts sound 1 on two channels of the symbol set, and both starts come out of
    // the one call.
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"play symbol 1 1", "play symbol 2 1"}));
    SETGLBPOWERSWITCH(kPowerOn);
    EXPECT_TRUE(takeEvents().empty()); // the same state again
    // Tripping stops the symbol set from channel 2 (the hum) and the system set.
    SETGLBPOWERSWITCH(kPowerTripped);
    // No stop appears for the system set because nothing has been started on it yet; the probe
    // beep below covers that case.
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"stop symbol 2 1", "play symbol 1 2"}));
    EXPECT_EQ(GETGLBPOWERSWITCH(), kPowerTripped);
    SETGLBPOWERSWITCH(kPowerOn);
    takeEvents();
    STARTSOUND(soundChannelSet(kSystemChannelSet), 1, 1, 0); // a probe beep
    takeEvents();
    SETGLBPOWERSWITCH(kPowerOff);
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"stop symbol 2 1", "stop system 1 1", "play symbol 1 3"}));
    SETGLBPOWERSWITCH(kPowerDisabled);
    EXPECT_TRUE(takeEvents().empty()); // into state 3: nothing
    EXPECT_EQ(GETGLBPOWERSWITCH(), kPowerDisabled);
}

TEST_F(PowerSwitchSounds, SoundEffectsOffStoresTheStateSilently)
{
    soundEffectsInfo().SoundsOn = 0;
    // The list visits off, on, tripped and off again, so it includes the changes that make sounds
    // in the test above.
    for (const int32_t state : {kPowerOff, kPowerOn, kPowerTripped, kPowerOff}) {
        SETGLBPOWERSWITCH(state);
        EXPECT_EQ(GETGLBPOWERSWITCH(), state);
    }
    EXPECT_TRUE(takeEvents().empty());
}

TEST(PowerFlowColour, CountsOnlyUsedRecordsOfTheColour)
{
    // The whole array is copied because dim gives it new bounds; the assignment at the end puts
    // the old records back.
    const EngineArray<rw::POWERPOINT> saved = powerPoints();
    powerPoints().dim(0, 4);
    const int32_t red = 0x0000FF;
    for (int32_t n = 1; n <= 4; ++n) powerPoints().at(n)->FlowColour = red;
    powerPoints().at(1)->Active = 1;
    powerPoints().at(3)->Active = 1;
    powerPoints().at(4)->Active = 1;
    powerPoints().at(4)->FlowColour = 0x00FF00;
    // Records 1 and 3 are active and red, record 2 is red but not active, and record 4 is active
    // but green: the count is 2.
    EXPECT_EQ(TESTFORPOWERFLOWCOLOR(red), 2); // record 2 is unused
    EXPECT_EQ(TESTFORPOWERFLOWCOLOR(0xFFFFFF), 0);
    powerPoints() = saved;
}

// ---------------------------------------------------------------------------
// Repaint of changed flow

// Pixels a device context draws on, counting the drawing steps that reach them.
struct RecordingSurface {
    // The white fill comes before the callback is set, so steps starts at 0 with a blank surface.
    explicit RecordingSurface(int width, int height) : surface(std::make_shared<gdi::ImageSurface>(width, height))
    {
        surface->image()->fill(Qt::white);
        // The callback keeps the address of this object, so a RecordingSurface has to stay where
        // it was built.
        surface->onChanged = [this](const QRect&) { ++steps; };
        dc = gdi::CreateSurfaceDC(surface);
    }
    ~RecordingSurface() { gdi::DeleteDC(dc); }
    gdi::COLORREF at(int x, int y) const { return gdi::GetPixel(dc, x, y); }

    std::shared_ptr<gdi::ImageSurface> surface;
    gdi::HDC dc = 0;
    // Counts change reports, not pixels: one copy of a whole buffer adds 1.
    int steps = 0;
};

constexpr int32_t kWidth = 200;
constexpr int32_t kHeight = 120;

class FlowRepaint : public display_test::DisplayStateTest {
protected:
    void SetUp() override
    {
        display_test::setReferenceSymbolSize(31, 10, 10);
        display_test::setReferenceDisplay(51, 51, 10, 10);
        display_test::clearTextStyles();
        SETSCREENZOOMVALUE(0, 1.0f);
        SETSCREENZOOMVALUE(1, 1.0f);
        // One rung with two columns, the same size as the arrays below and just enough for the two
        // cells under test.
        display_test::setDiagramSize(1, 2);
        SIZERUNGUSAGEARRAY();
        SIZELADINDEXARRAY(1, 2);
        SIZELADXOVERARRAY(1, 2);
        for (int32_t w = 0; w <= 1; ++w) {
            // Each window gets its screen as the picture box and a separate buffer as the bitmap.
            // The two step counters can thus tell drawing into the buffer from copying to the
            // screen.
            SETDLLPICTUREBOXARRAY(w, screens_[w].dc, 100 + w, kWidth, kHeight);
            SETDLLBITMAPARRAY(w, rw::DisplayBitmap{0, buffers_[w].dc, 0});
        }
        // The scheme is 64 little-endian words of four bytes, so word n starts at byte 4 * n; word
        // 29 is at byte 116. Words not set here stay 0.
        std::array<uint8_t, 256> scheme{};
        rw::le::storeI32(scheme.data() + 4 * kWireColourWord, kGreen);
        rw::le::storeI32(scheme.data() + 4 * 29, kWhite);
        SETDLLSCHEMEINFO(0, scheme.data());
        // The sixteen basic colours (0x00BBGGRR) the main program sets at start-up.
        constexpr std::array<int32_t, 16> kBasic{0x000000, 0xAA0000, 0x00AA00, 0xAAAA00, 0x0000AA, 0xAA00AA,
                                                 0x0055AA, 0xAAAAAA, 0x555555, 0xFF5555, 0x55FF55, 0xFFFF55,
                                                 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};
        for (int32_t i = 0; i < 16; ++i) SETDLLQBCOLORS(i, kBasic[static_cast<size_t>(i)]);
        // Called with 2, the function supplies the value that TearDown passes back; the call with
        // 0 then sets the mode for the tests.
        savedConvert_ = ACCESSCONVERTTOSCHEMECOLORS(2);
        ACCESSCONVERTTOSCHEMECOLORS(0);
        savedColour_ = modelServices().powerPointFlowColour;
        // Power point 1 alone has a colour. A flow mask with bit 1 therefore paints red, while bit
        // 2 leads to colour 0 and so to the green of the wire.
        modelServices().powerPointFlowColour = [](int32_t n) { return n == 1 ? kRed : 0; };
        SETDLLSPLITSCREENTYPE(0);
        // A power point in (1, 1, 1) and a wire in (1, 1, 2), on the rung's line.
        SETLADINDEXSYMBOLPTR(1, 1, 1, 1);
        SETLADINDEXSYMBOLPTR(1, 1, 2, -1);
        for (int32_t c = 1; c <= 2; ++c) {
            SETLADINDEXLTLINE(1, 1, c, 1);
            SETLADINDEXRBLINE(1, 1, c, 1);
        }
        SETRUNGUSAGEARRAY(0, 0);
        // All the maps are reset after the cells are in place, so the first repaint compares the
        // masks a test sets with an empty state.
        RESETFLOWMAPARRAY();
        RESETFLOWMAPTESTARRAY();
        RESETFLOWMAPTESTMODIFIEDARRAY();
        SETGLBPOWERSWITCH(kPowerOn);
    }
    void TearDown() override
    {
        SETGLBPOWERSWITCH(kPowerOff);
        ERASEFLOWMAPARRAY();
        ERASEFLOWMAPTESTARRAY();
        modelServices().powerPointFlowColour = savedColour_;
        ACCESSCONVERTTOSCHEMECOLORS(savedConvert_);
        setUpConfiguration();
        SETDLLSPLITSCREENTYPE(0);
        SIZELADINDEXARRAY(0, 0);
        display_test::DisplayStateTest::TearDown();
    }

    // Puts the mask on every point of the cell's window.
    static void setCellMask(CellAddress a, int64_t mask)
    {
        // Nine positions along by five across, 45 points in all, so the cell's flow is the same
        // wherever the repaint looks.
        for (int32_t along = 0; along <= 8; ++along)
            for (int32_t across = 1; across <= 5; ++across)
                setFlowMask(mapPointByPosition(along, across, a, 0), mask);
    }
    // The centre of the cell's symbol box in window 0.
    static std::pair<int, int> centreOf(CellAddress a)
    {
        // The conductor runs through the middle of the symbol. Half of the reference size 31 set
        // in SetUp, rounded down, gives the 15 below the top edge.
        int32_t box[4];
        GETSYMBOLBOXXY(1.0f, a.rung, a.plane, a.column, box, 0, 0);
        return {(box[0] + box[2]) / 2, box[1] + 15};
    }

    // The elements are built in place from the temporaries, without a copy or move, which keeps
    // the address in each callback valid and each device context deleted once.
    std::array<RecordingSurface, 2> screens_{RecordingSurface(kWidth, kHeight), RecordingSurface(kWidth, kHeight)};
    std::array<RecordingSurface, 2> buffers_{RecordingSurface(kWidth, kHeight), RecordingSurface(kWidth, kHeight)};
    std::function<int32_t(int32_t)> savedColour_;
    int32_t savedConvert_ = 0;
};

TEST_F(FlowRepaint, DrawsAChangeOnceAndOnlyInWindowZeroWithoutSplitView)
{
    setCellMask({1, 1, 2}, int64_t{1} << 1);
    REPAINTCHANGEDPOWERFLOWAREAS();
    EXPECT_GT(buffers_[0].steps, 0);
    const auto [x, y] = centreOf({1, 1, 2});
    EXPECT_EQ(buffers_[0].at(x, y), static_cast<gdi::COLORREF>(kRed)); // the powered wire
    EXPECT_EQ(buffers_[1].steps, 0);
    EXPECT_EQ(screens_[0].steps, 0); // nothing reaches the screen yet

    // With the masks unchanged, a second repaint must add no step; the count is compared with its
    // earlier value because the first repaint may take several.
    const int before = buffers_[0].steps;
    REPAINTCHANGEDPOWERFLOWAREAS();
    // Only the extra-line stubs are redrawn each time; the cells have none.
    EXPECT_EQ(buffers_[0].steps, before);

    REFRESHALLSCREENS();
    EXPECT_EQ(screens_[0].steps, 1);
    EXPECT_EQ(screens_[1].steps, 0);
    EXPECT_EQ(screens_[0].at(x, y), static_cast<gdi::COLORREF>(kRed));
    // Saves the window four times enlarged, 800 by 480 pixels, to look at by eye; no check depends
    // on it.
    screens_[0].surface->image()->scaled(4 * kWidth, 4 * kHeight).save(
        QString::fromStdString(::testing::TempDir() + "flow_repaint_window0.png"));

    SETDLLSPLITSCREENTYPE(1);
    // Clearing the mask is a change too, so there is something to repaint now that window 1 is
    // shown.
    setCellMask({1, 1, 2}, 0);
    REPAINTCHANGEDPOWERFLOWAREAS();
    EXPECT_GT(buffers_[1].steps, 0);
    REFRESHALLSCREENS();
    EXPECT_EQ(screens_[1].steps, 1);
}

TEST_F(FlowRepaint, PowerPointWithoutSourceColourOnEitherSideUsesTheWireColour)
{
    setCellMask({1, 1, 1}, int64_t{1} << 2); // record 2 has no flow colour (basic colour 0)
    REPAINTCHANGEDPOWERFLOWAREAS();
    const auto [x, y] = centreOf({1, 1, 1});
    EXPECT_EQ(buffers_[0].at(x, y), static_cast<gdi::COLORREF>(kGreen));
    // The same cell goes from source 2 to source 1, so the repaint has to replace the green by
    // red.
    setCellMask({1, 1, 1}, int64_t{1} << 1);
    REPAINTCHANGEDPOWERFLOWAREAS();
    EXPECT_EQ(buffers_[0].at(x, y), static_cast<gdi::COLORREF>(kRed));
}

TEST_F(FlowRepaint, RunningStatusBoxIsErasedBesideTheSymbolInWindowZeroOnly)
{
    // Black under the white box makes the erased area visible. The fill goes straight to the image
    // and adds no step.
    buffers_[0].surface->image()->fill(Qt::black);
    ERASERUNNINGSTATUSBOX(1, 1, 2);
    EXPECT_EQ(buffers_[1].steps, 0);
    EXPECT_EQ(screens_[1].steps, 0);
    int32_t box[4];
    GETSYMBOLBOXXY(1.0f, 1, 1, 2, box, 0, 0);
    // A horizontal cell's box is the strip above its symbol.
    EXPECT_EQ(buffers_[0].at(box[0] - 12, box[1] - 14), static_cast<gdi::COLORREF>(kWhite));
    EXPECT_EQ(buffers_[0].at(box[2] + 12, box[1] - 3), static_cast<gdi::COLORREF>(kWhite));
    // One pixel further left, or one row nearer to the symbol, is still black. The erased strip
    // thus starts 12 pixels left of the box and covers the rows from 14 to 3 above it.
    EXPECT_EQ(buffers_[0].at(box[0] - 13, box[1] - 14), 0u);
    EXPECT_EQ(buffers_[0].at(box[0], box[1] - 2), 0u);
    EXPECT_EQ(screens_[0].at(box[0], box[1] - 5), static_cast<gdi::COLORREF>(kWhite)); // copied to the window
}

} // namespace
