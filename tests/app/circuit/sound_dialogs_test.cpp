// The sound dialogs' rules and windows: channel labels and class lists, the
// libraries and records offered, storing and removing a chosen sound (the
// diagram's channels and the new-project settings' records), the symbol's
// channel choice and the volume window.

#include "app/circuit/sound_choice_rules.h"
#include "app/circuit/sound_dialogs.h"
#include "app/circuit/sound_effects.h"
#include "app/circuit/sound_volume_window.h"
#include "app/editing/new_diagram.h"
#include "app/settings/settings_ini.h"
#include "engine/rw16.h"
#include "tests/app/circuit/sound_test_support.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"
#include "tests/engine/simulation/start_stop_circuit.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace relaywright {
namespace {

namespace fs = std::filesystem;
using testing::MessageRecorder;

class SoundDialogs : public testing::SoundFixture {
protected:
    static std::vector<std::string> names(const std::vector<SoundOffer>& offers)
    {
        std::vector<std::string> out;
        for (const SoundOffer& offer : offers) out.push_back(offer.name);
        return out;
    }
    static rw::SoundChannelRecord templateRecord(const std::string& library, int32_t record, int32_t volume = 100)
    {
        rw::SoundChannelRecord r{};
        r.Volume = volume;
        setChannelLibrary(r, library);
        r.SoundNumber = record;
        return r;
    }
    // A motor of the start/stop circuit using `channel`.
    static startstop::Cell motorUsing(int32_t channel)
    {
        startstop::buildCircuit(1);
        const startstop::Cell m = startstop::copyAt(0).m();
        SETLADINDEXSOUNDEFFECTINDEX(m.rung, m.plane, m.column, channel);
        return m;
    }
};

TEST_F(SoundDialogs, ChannelLabelsAndTheClassesEachChannelOffers)
{
    EXPECT_EQ(soundChannelLabel(1), "Main Breaker Sound");
    EXPECT_EQ(soundChannelLabel(2), "Background Sound");
    EXPECT_EQ(soundChannelLabel(3), "Channel # 1");
    EXPECT_EQ(soundChannelLabel(20), "Channel # 18");
    EXPECT_EQ(browserClassList(1), "-1");
    EXPECT_EQ(browserClassList(2), "-2");
    EXPECT_EQ(browserClassList(9), "2,3,4,7,9,14,16,18,19,20");
    EXPECT_TRUE(sameClassLists("2,3", " 2, 3"));
    EXPECT_FALSE(sameClassLists("2,3", "3,2"));
    EXPECT_FALSE(sameClassLists("2", "2,3"));
}

TEST_F(SoundDialogs, OnlyNonEmptySoundLibrariesAreListed)
{
    std::ofstream(soundFolder / "Empty.sel").close();
    EXPECT_EQ(soundLibraryNames(soundFolder.string()),
              (std::vector<std::string>{"Standard Library", "Test Probe Library"}));
}

TEST_F(SoundDialogs, RecordsAreOfferedByClassAndReadErrorsReported)
{
    const std::string standard = (soundFolder / "Standard Library.sel").string();
    EXPECT_EQ(names(soundOffersOf(standard, "-1").offers),
              (std::vector<std::string>{"Main Breaker", "Heavy Main Breaker"}));
    const SoundOffers background = soundOffersOf(standard, "-2");
    ASSERT_FALSE(background.offers.empty());
    EXPECT_EQ(background.offers[0].record, 2);
    EXPECT_GT(soundOffersOf(standard, "").offers.size(), soundOffersOf(standard, "18").offers.size());
    EXPECT_EQ(soundOffersOf((soundFolder / "None.sel").string(), "").error, "File not found");
    EXPECT_FALSE(soundOffersOf((soundFolder / "Broken.sel").string(), "").error.empty());
    EXPECT_EQ(libraryReadFailureMessage("Broken", "File not found"),
              "The following error occurred while trying to access the sound effect library 'Broken';\n\nFile not "
              "found");
}

TEST_F(SoundDialogs, SetupRowsOfTemplateRecordsNeedTheSelExtension)
{
    const std::string sounds = soundFolder.string();
    const SetupRow set = soundSetupRow(templateRecord("Standard Library.sel", 1), true, sounds);
    EXPECT_EQ(set.library, "Standard Library");
    EXPECT_EQ(set.sound, "Main Breaker");
    const SetupRow bare = soundSetupRow(templateRecord("Standard Library", 1), true, sounds);
    EXPECT_EQ(bare.library, kNoSoundText);
    EXPECT_EQ(bare.sound, kNoSoundText);
    EXPECT_EQ(soundSetupRow(templateRecord("Standard Library.sel", 0), false, sounds).library, kNoSoundText);
    // A library name that leaves the sound folder is never read.
    EXPECT_NE(readSoundHeader(sounds, "../Sound Effect Libraries/Standard Library.sel", 1).error, "");
}

TEST_F(SoundDialogs, AChosenSoundRaisesAVolumeOfZeroOnly)
{
    for (const auto& [before, after] : {std::pair{0, 100}, std::pair{40, 40}}) {
        rw::SoundChannelRecord record = templateRecord("", 0, before);
        applyChosenSound(record, "Standard Library", 6);
        EXPECT_EQ(record.Volume, after);
        EXPECT_EQ(channelLibrary(record), "Standard Library.sel");
        EXPECT_EQ(record.SoundNumber, 6);
    }
}

TEST_F(SoundDialogs, ChangingAUsedChannelToOtherClassesNeedsConsent)
{
    const startstop::Cell motor = motorUsing(5);
    setChannel(5, "Standard Library.sel", 1); // main breaker classes
    const ChosenSound other{"Standard Library", "", 6};
    int32_t asked = 0;
    EXPECT_FALSE(storeChosenDiagramSound(5, other, soundFolder.string(), [&] { return ++asked, false; }));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(readSoundChannel(kDiagramChannelSet, 5).SoundNumber, 1);
    EXPECT_EQ(GETLADINDEXSOUNDEFFECTINDEX(motor.rung, motor.plane, motor.column), 5);

    EXPECT_TRUE(storeChosenDiagramSound(5, other, soundFolder.string(), [&] { return ++asked, true; }));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(readSoundChannel(kDiagramChannelSet, 5).SoundNumber, 6);
    EXPECT_EQ(GETLADINDEXSOUNDEFFECTINDEX(motor.rung, motor.plane, motor.column), 0);
    EXPECT_NE(ACCESSDIAGRAMMODIFIEDFLAG(2), 0);

    // The same class list: no question even though a cell uses the channel.
    SETLADINDEXSOUNDEFFECTINDEX(motor.rung, motor.plane, motor.column, 5);
    EXPECT_TRUE(storeChosenDiagramSound(5, other, soundFolder.string(), [&] { return ++asked, false; }));
    EXPECT_EQ(asked, 2);
}

TEST_F(SoundDialogs, RemovingASoundBlanksTheChannelAndMarksTheDiagram)
{
    setChannel(4, "Standard Library.sel", 6);
    ACCESSDIAGRAMMODIFIEDFLAG(0);
    removeDiagramSound(4);
    EXPECT_FALSE(channelHasSound(readSoundChannel(kDiagramChannelSet, 4)));
    EXPECT_NE(ACCESSDIAGRAMMODIFIEDFLAG(2), 0);
    rw::SoundChannelRecord record = templateRecord("Standard Library.sel", 6);
    removeTemplateSound(record);
    EXPECT_FALSE(channelHasSound(record));
}

TEST_F(SoundDialogs, SymbolChoicesListSuitableChannelsAndTimerCoilsAsRelayCoils)
{
    setChannel(3, "Standard Library.sel", 6);
    setChannel(4, "Standard Library.sel", 1);
    const std::vector<ChannelChoice> relay = symbolSoundChoices(7, soundFolder.string());
    const std::vector<ChannelChoice> timer = symbolSoundChoices(21, soundFolder.string());
    ASSERT_FALSE(relay.empty());
    EXPECT_EQ(relay[0].text, "<No Sound Effect>");
    EXPECT_EQ(timer.size(), relay.size());
    EXPECT_EQ(symbolSoundChoices(99, soundFolder.string()).size(), 1u);

    frmSoundEffectSelect dialog;
    dialog.Setup(99, 0);
    EXPECT_TRUE(dialog.list->isHidden());
    EXPECT_EQ(dialog.message->text().toStdString().rfind("You currently do not have any sound effect channels", 0), 0u);
    EXPECT_FALSE(dialog.selectButton->isEnabled());
    EXPECT_FALSE(dialog.playButton->isEnabled());
}

TEST_F(SoundDialogs, SetupDialogOnTemplateRecords)
{
    std::array<rw::SoundChannelRecord, kSoundChannels + 1> channels{};
    channels[1] = templateRecord("Standard Library.sel", 1, 0);
    frmSoundEffectsSetup dialog;
    dialog.browse = [](const std::string& classList, ChosenSound& chosen) {
        EXPECT_EQ(classList, "-2");
        chosen = {"Standard Library", "Transformer Hum", 2};
        return true;
    };
    dialog.Setup(0, channels);
    EXPECT_EQ(dialog.windowTitle().toStdString(), " New Diagram Sound Effects Setup");
    ASSERT_EQ(dialog.list->topLevelItemCount(), 20);
    EXPECT_EQ(dialog.list->topLevelItem(0)->text(2).toStdString(), "Main Breaker");
    EXPECT_EQ(dialog.list->topLevelItem(1)->text(1).toStdString(), kNoSoundText);
    EXPECT_FALSE(dialog.selectButton->isEnabled());

    dialog.list->topLevelItem(1)->setSelected(true);
    EXPECT_TRUE(dialog.selectButton->isEnabled());
    EXPECT_FALSE(dialog.removeButton->isEnabled());
    dialog.selectButton->click();
    EXPECT_EQ(dialog.list->topLevelItem(1)->text(2).toStdString(), "Transformer Hum");
    EXPECT_EQ(channels[2].SoundNumber, 2);
    EXPECT_EQ(channels[2].Volume, 100);
    EXPECT_TRUE(dialog.removeButton->isEnabled());
    dialog.removeButton->click();
    EXPECT_EQ(channels[2].SoundNumber, 0);
    EXPECT_EQ(dialog.list->topLevelItem(1)->text(1).toStdString(), kNoSoundText);
}

TEST_F(SoundDialogs, BrowserListsLibrariesAndReturnsTheChosenSound)
{
    WriteIniValue(MainSettingsFile(), "Sound Effects Browser", "Library Name", "test probe library");
    frmSoundEffectLibraryBrowser browser;
    browser.Setup("");
    ASSERT_EQ(browser.libraries->count(), 2);
    EXPECT_EQ(browser.libraries->currentItem()->text().toStdString(), "Test Probe Library");
    EXPECT_EQ(browser.sounds->count(), 3);
    EXPECT_FALSE(browser.selectButton->isEnabled());
    browser.sounds->setCurrentRow(1);
    EXPECT_TRUE(browser.playButton->isEnabled());
    browser.selectButton->click();
    EXPECT_EQ(browser.PRV_Canceled, 0);
    EXPECT_EQ(browser.PRV_LibraryName, "Test Probe Library");
    EXPECT_EQ(browser.PRV_SoundEffectIndex, 2);
    EXPECT_EQ(browser.PRV_SoundEffectName, "Button Click");
}

TEST_F(SoundDialogs, VolumeWindowRowsAndSliders)
{
    ASSERT_NO_FATAL_FAILURE(switchOn());
    setChannel(1, "Standard Library.sel", 1, 60);
    setChannel(3, "Standard Library.sel", 6, 40);
    LoadSoundEffectChannels();
    setChannel(4, "Standard Library.sel", 6, 30); // set, not loaded
    frmSoundEffectsVolume window;
    window.Setup(1);
    EXPECT_EQ(window.descriptions[1]->text().toStdString(), " Main Breaker");
    EXPECT_EQ(window.percents[1]->text().toStdString(), "60%");
    EXPECT_EQ(window.sliders[3]->value(), 40);
    EXPECT_EQ(window.descriptions[2]->text().toStdString(), "<Not Used>");
    EXPECT_FALSE(window.sliders[2]->isEnabled());
    EXPECT_TRUE(window.sliders[4]->isEnabled());

    ACCESSDIAGRAMMODIFIEDFLAG(0);
    window.sliders[4]->setValue(75);
    EXPECT_EQ(readSoundChannel(kDiagramChannelSet, 4).Volume, 75);
    EXPECT_EQ(readSoundChannel(kDiagramChannelSet, 4).Loaded, 0);
    EXPECT_EQ(window.percents[4]->text().toStdString(), "75%");
    EXPECT_NE(ACCESSDIAGRAMMODIFIEDFLAG(2), 0);

    // Mode 0 edits the records given and touches neither engine nor diagram.
    std::array<rw::SoundChannelRecord, kSoundChannels + 1> channels{};
    channels[2] = templateRecord("Standard Library.sel", 2, 50);
    ACCESSDIAGRAMMODIFIEDFLAG(0);
    frmSoundEffectsVolume dialog;
    dialog.Setup(0, channels);
    EXPECT_FALSE(dialog.closeButton->isHidden());
    EXPECT_EQ(dialog.sliders[2]->value(), 50);
    dialog.sliders[2]->setValue(20);
    EXPECT_EQ(channels[2].Volume, 20);
    EXPECT_EQ(readSoundChannel(kDiagramChannelSet, 2).Volume, 100);
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(2), 0);
}

TEST_F(SoundDialogs, VolumeWindowSizeLimits)
{
    const VolumeWindowLimits tool = volumeWindowLimits(QSize(10, 30), 1080, 0);
    EXPECT_EQ(tool.minWidth, 219);
    EXPECT_EQ(tool.maxWidth, 600);
    EXPECT_EQ(tool.maxHeight, 20 * frmSoundEffectsVolume::kRowHeight + 30);
    const VolumeWindowLimits small = volumeWindowLimits(QSize(10, 30), 400, 50);
    EXPECT_EQ(small.minHeight, 84 + 50);
    EXPECT_EQ(small.maxHeight, 400 - 20);
}

} // namespace
} // namespace relaywright
