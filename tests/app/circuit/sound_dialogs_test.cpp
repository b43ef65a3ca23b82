// The sound dialogs' rules and windows: channel labels and class lists, the
// libraries and records offered, storing and removing a chosen sound (the
// diagram's channels and the new-project settings' records), the symbol's
// channel choice and the volume window.

#include "app/circuit/sound_choice_rules.h"
#include "app/circuit/sound_dialogs.h"
#include "app/circuit/sound_effects.h"
#include "app/circuit/sound_volume_window.h"
#include "app/editing/new_diagram.h"
#include "app/settings/settings.h"
#include "app/settings/settings_ini.h"
#include "engine/rw16.h"
#include "platform/rw16se/sel_format.h"
#include "tests/app/circuit/run_test_clock.h"
#include "tests/app/circuit/sound_test_support.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"
#include "tests/engine/simulation/start_stop_circuit.h"

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSlider>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace relaywright {
namespace {

namespace fs = std::filesystem;
using testing::MessageRecorder;

// Adds to the shared fixture the helpers for plain sound records and for a circuit cell that uses
// a channel. The tests fall into two groups: free rule functions checked by value, and windows
// driven through their public widgets. Both work on either the engine's diagram channels or an
// array of records owned by the caller, and many tests check that a change to one leaves the other
// alone.
class SoundDialogs : public testing::SoundFixture {
protected:
    // Drops the record numbers so that a test can compare the offered names and their order in one
    // expectation.
    static std::vector<std::string> names(const std::vector<SoundOffer>& offers)
    {
        std::vector<std::string> out;
        for (const SoundOffer& offer : offers) out.push_back(offer.name);
        return out;
    }
    // Builds a record as the new-project settings hold it. Unlike the fixture's setChannel it
    // stores nothing in the engine, so the caller owns the only copy.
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
        // The circuit is built anew on each call, so the cell has to be used before anything else
        // rebuilds it. Only the motor gets the channel; it is the cell the tests read back after a
        // channel changes.
        startstop::buildCircuit(1);
        const startstop::Cell m = startstop::copyAt(0).m();
        SETLADINDEXSOUNDEFFECTINDEX(m.rung, m.plane, m.column, channel);
        return m;
    }
};

TEST_F(SoundDialogs, ChannelLabelsAndTheClassesEachChannelOffers)
{
    // Channels 1 and 2 have fixed names and the numbering starts at channel 3, so the shown number
    // is the channel minus 2: channel 20 reads as 18.
    EXPECT_EQ(soundChannelLabel(1), "Main Breaker Sound");
    EXPECT_EQ(soundChannelLabel(2), "Background Sound");
    EXPECT_EQ(soundChannelLabel(3), "Channel # 1");
    EXPECT_EQ(soundChannelLabel(20), "Channel # 18");
    EXPECT_EQ(browserClassList(1), "-1");
    EXPECT_EQ(browserClassList(2), "-2");
    EXPECT_EQ(browserClassList(9), "2,3,4,7,9,14,16,18,19,20");
    // Blanks around the numbers do not count, but order and length do, so the lists are compared
    // entry by entry and not as sets.
    EXPECT_TRUE(sameClassLists("2,3", " 2, 3"));
    EXPECT_FALSE(sameClassLists("2,3", "3,2"));
    EXPECT_FALSE(sameClassLists("2", "2,3"));
}

TEST_F(SoundDialogs, OnlyNonEmptySoundLibrariesAreListed)
{
    // This file has no bytes at all, while the fixture's Broken.sel has some that form no library.
    // Neither may appear in the list, which also shows the names without their extension.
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
    // The record number is the 1-based place in the library, not the place in the filtered list:
    // the first background offer is record 2 because record 1 is a main breaker sound.
    EXPECT_EQ(background.offers[0].record, 2);
    // An empty class list filters nothing, so it must offer more than any single class does here.
    EXPECT_GT(soundOffersOf(standard, "").offers.size(), soundOffersOf(standard, "18").offers.size());
    EXPECT_EQ(soundOffersOf((soundFolder / "None.sel").string(), "").error, "File not found");
    // Only the presence of an error is checked for a damaged library; the wording is fixed just
    // for a file that is not there.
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
    // The same record without the extension counts as no sound, in both columns, even though a
    // library of that name lies in the folder.
    const SetupRow bare = soundSetupRow(templateRecord("Standard Library", 1), true, sounds);
    EXPECT_EQ(bare.library, kNoSoundText);
    EXPECT_EQ(bare.sound, kNoSoundText);
    // Record number 0 means that no sound is chosen, whatever the library name says.
    EXPECT_EQ(soundSetupRow(templateRecord("Standard Library.sel", 0), false, sounds).library, kNoSoundText);
    // A library name that leaves the sound folder is never read.
    EXPECT_NE(readSoundHeader(sounds, "../Sound Effect Libraries/Standard Library.sel", 1).error, "");
}

TEST_F(SoundDialogs, AChosenSoundRaisesAVolumeOfZeroOnly)
{
    // Each pair is the volume before and after the choice. A blank record with volume 0 would make
    // the new sound inaudible, so it goes to 100, while a volume of 40 set earlier is kept.
    for (const auto& [before, after] : {std::pair{0, 100}, std::pair{40, 40}}) {
        rw::SoundChannelRecord record = templateRecord("", 0, before);
        applyChosenSound(record, "Standard Library", 6);
        EXPECT_EQ(record.Volume, after);
        // The chosen name comes without an extension and is stored with it, which the set-up rows
        // need to recognise the sound.
        EXPECT_EQ(channelLibrary(record), "Standard Library.sel");
        EXPECT_EQ(record.SoundNumber, 6);
    }
}

TEST_F(SoundDialogs, ChangingAUsedChannelToOtherClassesNeedsConsent)
{
    // The question depends on two things at once: a cell must use the channel, and the new sound's
    // classes must differ from the old ones. The motor supplies the first, and going from record 1
    // to record 6 supplies the second.
    const startstop::Cell motor = motorUsing(5);
    setChannel(5, "Standard Library.sel", 1); // main breaker classes
    const ChosenSound other{"Standard Library", "", 6};
    int32_t asked = 0;
    // The callback counts the question and answers no. After a refusal both the channel's record
    // and the motor's channel number must be as they were.
    EXPECT_FALSE(storeChosenDiagramSound(5, other, soundFolder.string(), [&] { return ++asked, false; }));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(readSoundChannel(kDiagramChannelSet, 5).SoundNumber, 1);
    EXPECT_EQ(GETLADINDEXSOUNDEFFECTINDEX(motor.rung, motor.plane, motor.column), 5);

    EXPECT_TRUE(storeChosenDiagramSound(5, other, soundFolder.string(), [&] { return ++asked, true; }));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(readSoundChannel(kDiagramChannelSet, 5).SoundNumber, 6);
    // With consent the cell is detached from the channel, because the channel's new sound is for
    // other classes than the one the cell was using.
    EXPECT_EQ(GETLADINDEXSOUNDEFFECTINDEX(motor.rung, motor.plane, motor.column), 0);
    EXPECT_NE(ACCESSDIAGRAMMODIFIEDFLAG(2), 0);

    // The same class list: no question even though a cell uses the channel.
    SETLADINDEXSOUNDEFFECTINDEX(motor.rung, motor.plane, motor.column, 5);
    // The callback would answer no, so a result of true with the count still at 2 shows that it
    // was not called.
    EXPECT_TRUE(storeChosenDiagramSound(5, other, soundFolder.string(), [&] { return ++asked, false; }));
    EXPECT_EQ(asked, 2);
}

TEST_F(SoundDialogs, RemovingASoundBlanksTheChannelAndMarksTheDiagram)
{
    setChannel(4, "Standard Library.sel", 6);
    // Argument 0 clears the modified flag and argument 2 reads it. Clearing it just before the
    // removal makes sure that the later check sees only what the removal did.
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
    // A library of its own: one record for relay coils only, one for timer coils only.
    std::vector<rw16se::LibraryRecord> coils(2);
    // The second header field is the class list the record suits: 7 for the relay coil and 21 for
    // the timer coil.
    coils[0].header = {"Relay Only", "7", ""};
    coils[1].header = {"Timer Only", "21", ""};
    for (rw16se::LibraryRecord& record : coils) record.waves.resize(1);
    ASSERT_EQ(rw16se::writeLibrary(soundFolder / "Coils.sel", coils), rw16se::SelStatus::Ok);
    setChannel(3, "Standard Library.sel", 6); // a limit switch
    setChannel(4, "Coils.sel", 1);
    setChannel(5, "Coils.sel", 2);
    const auto offered = [&](int32_t classType) {
        std::vector<std::pair<std::string, int32_t>> rows;
        for (const ChannelChoice& c : symbolSoundChoices(classType, soundFolder.string())) rows.emplace_back(c.text, c.channel);
        return rows;
    };
    using Rows = std::vector<std::pair<std::string, int32_t>>;
    // The first row is the choice of no sound, with channel 0. Channel 4 is shown as number 2, and
    // channel 5 is missing because its record lists only class 21.
    EXPECT_EQ(offered(7), (Rows{{"<No Sound Effect>", 0}, {"Channel #2: Relay Only", 4}}));
    EXPECT_EQ(offered(21), offered(7)) << "a timer coil is offered the relay coils' channels";
    EXPECT_EQ(offered(2), (Rows{{"<No Sound Effect>", 0}, {"Channel #1: Limit Switch", 3}}));
    // A class that no channel suits still gets the row for no sound, hence a size of 1 and not 0.
    EXPECT_EQ(symbolSoundChoices(99, soundFolder.string()).size(), 1u);

    frmSoundEffectSelect dialog;
    // With nothing but that one row to offer, the dialog replaces its list by an explanation and
    // leaves both buttons disabled.
    dialog.Setup(99, 0);
    EXPECT_TRUE(dialog.list->isHidden());
    EXPECT_EQ(dialog.message->text().toStdString().rfind("You currently do not have any sound effect channels", 0), 0u);
    EXPECT_FALSE(dialog.selectButton->isEnabled());
    EXPECT_FALSE(dialog.playButton->isEnabled());
}

TEST_F(SoundDialogs, SetupDialogOnTemplateRecords)
{
    // The array is indexed by channel number, so it has one element more than there are channels
    // and element 0 is not used. It is declared before the dialog, which writes into it after
    // Setup has returned, and so outlives it.
    std::array<rw::SoundChannelRecord, kSoundChannels + 1> channels{};
    channels[1] = templateRecord("Standard Library.sel", 1, 0);
    frmSoundEffectsSetup dialog;
    // Stands in for the browser window, which would otherwise wait for a user. The expected list
    // is the background one, because row 1 of the list is channel 2.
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
    // The blank record started with volume 0, so choosing a sound raised it to 100, the rule of
    // applyChosenSound seen through the dialog.
    EXPECT_EQ(channels[2].Volume, 100);
    // The row stays selected after the choice, and the remove button follows the row's new content
    // without another click.
    EXPECT_TRUE(dialog.removeButton->isEnabled());
    dialog.removeButton->click();
    EXPECT_EQ(channels[2].SoundNumber, 0);
    EXPECT_EQ(dialog.list->topLevelItem(1)->text(1).toStdString(), kNoSoundText);
}

TEST_F(SoundDialogs, BrowserListsLibrariesAndReturnsTheChosenSound)
{
    // The remembered name is stored in lower case on purpose: the browser has to find the library
    // regardless of case and then report the name as the folder spells it. It must be written
    // before the browser is set up.
    WriteIniValue(MainSettingsFile(), "Sound Effects Browser", "Library Name", "test probe library");
    frmSoundEffectLibraryBrowser browser;
    browser.Setup("");
    ASSERT_EQ(browser.libraries->count(), 2);
    EXPECT_EQ(browser.libraries->currentItem()->text().toStdString(), "Test Probe Library");
    EXPECT_EQ(browser.sounds->count(), 3);
    EXPECT_FALSE(browser.selectButton->isEnabled());
    // No filter is set, so row 1 is record 2 of the library, the index expected below.
    browser.sounds->setCurrentRow(1);
    EXPECT_TRUE(browser.playButton->isEnabled());
    browser.selectButton->click();
    EXPECT_EQ(browser.PRV_Canceled, 0);
    EXPECT_EQ(browser.PRV_LibraryName, "Test Probe Library");
    EXPECT_EQ(browser.PRV_SoundEffectIndex, 2);
    EXPECT_EQ(browser.PRV_SoundEffectName, "Button Click");
}

// A sample that cannot be extracted (its library gone since it was listed):
// the status line turns red for 4 s of the engine's clock while events run,
// the controls disabled meanwhile; then everything comes back.
TEST_F(SoundDialogs, APlaybackErrorShowsRedForFourSecondsOfTheEngineClock)
{
    testing::EngineTestClock clock;
    frmSoundEffectLibraryBrowser browser;
    browser.Setup("");
    browser.libraries->setCurrentRow(0);
    ASSERT_EQ(browser.libraries->currentItem()->text().toStdString(), "Standard Library");
    browser.sounds->setCurrentRow(0);
    // The library goes only after it has been listed and its sound selected, so the play button is
    // still enabled and the failure arises when the sample is fetched.
    fs::remove(soundFolder / "Standard Library.sel");
    browser.playButton->click();

    EXPECT_FALSE(browser.status->isHidden());
    EXPECT_EQ(browser.status->text().toStdString(), " Error: The library name or record index is not valid!");
    EXPECT_EQ(browser.status->palette().color(QPalette::Window), QColor(128, 0, 0));
    EXPECT_EQ(browser.status->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    auto* errorClock = browser.findChild<QTimer*>("errorClock");
    ASSERT_NE(errorClock, nullptr);
    // Waiting for two ticks after the clock has moved proves that the timer's handler has run at
    // 3900 ms and kept the error. Without the wait the check could pass simply because nothing had
    // run yet.
    QSignalSpy ticks(errorClock, &QTimer::timeout);
    clock.advance(3900);
    ASSERT_TRUE(event_pump::waitUntil([&] { return ticks.count() >= 2; }, event_pump::kGenerousMs));
    EXPECT_FALSE(browser.status->isHidden()) << "still within the 4 s";
    for (QWidget* control : {static_cast<QWidget*>(browser.libraries), static_cast<QWidget*>(browser.playButton),
                             static_cast<QWidget*>(browser.cancelButton)})
        EXPECT_FALSE(control->isEnabled());

    // 3900 + 100 reaches the 4000 ms of the error display. The engine's clock stands in for real
    // time, so the test does not wait 4 s.
    clock.advance(100);
    ASSERT_TRUE(event_pump::waitUntil([&] { return browser.status->isHidden(); }, event_pump::kGenerousMs));
    EXPECT_TRUE(browser.libraries->isEnabled());
    EXPECT_TRUE(browser.cancelButton->isEnabled());
    EXPECT_TRUE(browser.playButton->isEnabled()) << "the sound is still selected";
}

TEST_F(SoundDialogs, VolumeWindowRowsAndSliders)
{
    ASSERT_NO_FATAL_FAILURE(switchOn());
    setChannel(1, "Standard Library.sel", 1, 60);
    setChannel(3, "Standard Library.sel", 6, 40);
    LoadSoundEffectChannels();
    // Stored after the load, so this channel has a sound but is not loaded. Its slider must work
    // all the same.
    setChannel(4, "Standard Library.sel", 6, 30); // set, not loaded
    frmSoundEffectsVolume window;
    // Mode 1 is the tool window on the engine's channels, which shows neither the separator nor a
    // close button.
    window.Setup(1);
    EXPECT_TRUE(window.separator->isHidden());
    EXPECT_TRUE(window.closeButton->isHidden());
    EXPECT_EQ(window.descriptions[1]->text().toStdString(), " Main Breaker");
    EXPECT_EQ(window.percents[1]->text().toStdString(), "60%");
    EXPECT_EQ(window.sliders[3]->value(), 40);
    EXPECT_EQ(window.descriptions[2]->text().toStdString(), "<Not Used>");
    EXPECT_FALSE(window.sliders[2]->isEnabled());
    EXPECT_TRUE(window.sliders[4]->isEnabled());

    ACCESSDIAGRAMMODIFIEDFLAG(0);
    window.sliders[4]->setValue(75);
    EXPECT_EQ(readSoundChannel(kDiagramChannelSet, 4).Volume, 75);
    // Moving the slider stores the volume without loading the channel as a side effect.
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
    EXPECT_FALSE(dialog.separator->isHidden());
    // QRect::bottom is the last row inside the rectangle, y + height - 1, so the first free row
    // below the viewport is one more.
    EXPECT_EQ(dialog.separator->y(), dialog.viewport->geometry().bottom() + 1) << "at the rows' bottom";
    EXPECT_EQ(dialog.separator->width(), dialog.width());
    EXPECT_GT(dialog.closeButton->y(), dialog.separator->geometry().bottom());
    EXPECT_EQ(dialog.sliders[2]->value(), 50);
    dialog.sliders[2]->setValue(20);
    EXPECT_EQ(channels[2].Volume, 20);
    // The fixture blanks every diagram channel with volume 100. Still finding 100 here, after the
    // slider set the record to 20, shows that the engine's channel 2 was not written.
    EXPECT_EQ(readSoundChannel(kDiagramChannelSet, 2).Volume, 100);
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(2), 0);
}

// Pictures of the windows for a person to look at (in the test's temporary
// folder): the volume window at a stored place and as the new-project dialog,
// the set-up list, the browser and the symbol's choice.
TEST_F(SoundDialogs, Screenshots)
{
    const auto save = [](QWidget& window, const char* name) {
        window.show();
        // The window must have handled its pending show and layout events before it is grabbed, or
        // the picture could miss parts of it.
        event_pump::settle();
        const QImage image = window.grab().toImage();
        EXPECT_FALSE(image.isNull()) << name;
        EXPECT_TRUE(image.save(QString::fromStdString(::testing::TempDir()) + name)) << name;
        window.hide();
    };
    ASSERT_NO_FATAL_FAILURE(switchOn());
    setChannel(1, "Standard Library.sel", 1, 60);
    setChannel(2, "Standard Library.sel", 2, 100);
    setChannel(5, "Test Probe Library.sel", 2, 35);
    LoadSoundEffectChannels();
    setChannel(7, "Standard Library.sel", 12, 80); // set, not loaded
    setChannel(8, "Standard Library.sel", 13, 100);

    // This is a reference into the program's settings, which outlive the test, so the old place is
    // kept and put back once the window has been closed.
    ToolWindowRecord& place = programSettings().toolWindows[kSoundVolumeWindow];
    const ToolWindowRecord savedPlace = place;
    const TwipsPerPixel& tpp = LayoutTwipsPerPixel();
    // Places are stored in twips, so pixels are multiplied by the twips per pixel: at 15, a left
    // edge of 120 pixels is stored as 1800.
    place.left = static_cast<int32_t>(120 * tpp.x);
    place.top = static_cast<int32_t>(80 * tpp.y);
    place.width = static_cast<int32_t>(330 * tpp.x);
    place.height = static_cast<int32_t>(300 * tpp.y);
    ShowSoundEffectsVolumeWindow(true);
    frmSoundEffectsVolume* volume = frmSoundEffectsVolume::existing();
    ASSERT_NE(volume, nullptr);
    save(*volume, "sound_volume_mode1.png");
    ShowSoundEffectsVolumeWindow(false);
    place = savedPlace;

    std::array<rw::SoundChannelRecord, kSoundChannels + 1> channels{};
    channels[3] = templateRecord("Standard Library.sel", 3, 70);
    frmSoundEffectsVolume wizardVolume;
    wizardVolume.Setup(0, channels);
    save(wizardVolume, "sound_volume_mode0.png");

    frmSoundEffectsSetup setup;
    setup.Setup(1);
    // Row 4 is channel 5, the one set to the test probe library's record.
    setup.list->setCurrentItem(setup.list->topLevelItem(4));
    save(setup, "sound_setup.png");

    frmSoundEffectLibraryBrowser browser;
    browser.Setup("");
    browser.sounds->setCurrentRow(1);
    save(browser, "sound_browser.png");

    frmSoundEffectSelect select;
    select.Setup(7, 7);
    save(select, "sound_select.png");
    frmSoundEffectSelect none;
    none.Setup(99, 0);
    save(none, "sound_select_none.png");
}

TEST_F(SoundDialogs, VolumeWindowSizeLimits)
{
    // On a tall screen the greatest height is that of all 20 rows plus the frame's 30.
    const VolumeWindowLimits tool = volumeWindowLimits(QSize(10, 30), 1080, 0);
    EXPECT_EQ(tool.minWidth, 219);
    EXPECT_EQ(tool.maxWidth, 600);
    EXPECT_EQ(tool.maxHeight, 20 * frmSoundEffectsVolume::kRowHeight + 30);
    const VolumeWindowLimits small = volumeWindowLimits(QSize(10, 30), 400, 50);
    EXPECT_EQ(small.minHeight, 84 + 50);
    EXPECT_EQ(small.maxHeight, 400 - 150);
    // 200 - 150 would leave 50, less than the least height of 84 + 50 = 134, so the least height
    // wins and the two limits cannot cross.
    EXPECT_EQ(volumeWindowLimits(QSize(10, 30), 200, 50).maxHeight, 84 + 50) << "never below the least height";
}

} // namespace
} // namespace relaywright
