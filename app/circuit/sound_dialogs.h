#pragma once
// The sound dialogs: frmSoundEffectsSetup (a sound for each of the 20 diagram
// channels, or for the new-project settings' channels), the library browser
// it opens (frmSoundEffectLibraryBrowser) and the symbol menu's sound choice
// (frmSoundEffectSelect). The rules live in sound_choice_rules; samples play
// through SoundSamplePlayer.

#include "app/circuit/sound_choice_rules.h"
#include "app/dialogs/form_dialog.h"

#include <QTimer>

#include <cstdint>
#include <span>
#include <string>

class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace relaywright {

// Extracts a record's last wave to the program's temporary folder and plays
// it without blocking; the status line shows progress and, for 4 s on the
// engine's clock, errors.
class SoundSamplePlayer {
public:
    SoundSamplePlayer(QWidget& dialog, QLabel& status);
    ~SoundSamplePlayer();
    SoundSamplePlayer(const SoundSamplePlayer&) = delete;
    SoundSamplePlayer& operator=(const SoundSamplePlayer&) = delete;
    // Plays record `record` of `library` (a file name in the sound folder).
    void play(const std::string& library, int32_t record);
    bool busy() const { return busy_; }
    // Runs when the controls are enabled again.
    std::function<void()> finished;

private:
    void showStatus(const char* text, bool error);
    void showError();
    void endErrorWhenDue();
    void finish();

    QWidget& dialog_;
    QLabel& status_;
    bool busy_ = false;
    // Looks at the engine's clock while the error shows (events run meanwhile).
    QTimer errorClock_;
    float errorStart_ = 0;
};

class frmSoundEffectLibraryBrowser : public FormDialog {
public:
    explicit frmSoundEffectLibraryBrowser(QWidget* parent = nullptr);
    // Offers the records suiting one of the comma-separated classes.
    void Setup(std::string_view classString);

    int32_t PRV_Canceled = 0;
    std::string PRV_LibraryName;
    std::string PRV_SoundEffectName;
    int32_t PRV_SoundEffectIndex = 0;

    QListWidget* libraries = nullptr;
    QListWidget* sounds = nullptr;
    QPushButton* selectButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* playButton = nullptr;
    QLabel* status = nullptr;

protected:
    void done(int result) override;

private:
    void chooseLibrary();
    void updateButtons();
    void select();

    std::string classes_;
    SoundSamplePlayer player_;
};

class frmSoundEffectsSetup : public FormDialog {
public:
    explicit frmSoundEffectsSetup(QWidget* parent = nullptr);
    // Type 1: the diagram's channels; type 0: `templateChannels` (1-based, 21
    // records) of the new-project settings.
    void Setup(int32_t setupType, std::span<rw::SoundChannelRecord> templateChannels = {});

    QTreeWidget* list = nullptr;
    QPushButton* selectButton = nullptr;
    QPushButton* removeButton = nullptr;
    QPushButton* closeButton = nullptr;
    // Opens the browser for a channel's class list; tests answer it.
    std::function<bool(const std::string& classList, ChosenSound& chosen)> browse;

private:
    void fillRow(int32_t channel, const std::string& library, const std::string& sound);
    int32_t selectedChannel() const;
    void updateButtons();
    void selectSound();
    void removeSound();

    int32_t setupType_ = 1;
    std::span<rw::SoundChannelRecord> template_;
};

class frmSoundEffectSelect : public FormDialog {
public:
    explicit frmSoundEffectSelect(QWidget* parent = nullptr);
    void Setup(int32_t classType, int32_t currentChannel);

    int32_t PRV_Canceled = 0;
    int32_t PRV_RetChannelIndex = 0;

    QListWidget* list = nullptr;
    QLabel* message = nullptr;
    QPushButton* selectButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* playButton = nullptr;
    QLabel* status = nullptr;

private:
    void updateButtons();
    void select();
    void playSample();

    SoundSamplePlayer player_;
};

// The Options command: the set-up dialog on the diagram's channels, then the
// volume window refreshed.
void ShowSoundEffectsSetup();
// The new-project wizard's "Setup Channels..." on its template's channels.
void SetupTemplateSoundChannels(std::span<rw::SoundChannelRecord> channels);
// The symbol menu's sound command: false when cancelled, else `channel` holds
// the chosen channel (0 none).
bool ChooseSymbolSoundChannel(int32_t classType, int32_t& channel);

} // namespace relaywright
