/*
 * Builds the dialogs that give sounds to channels and channels to symbols. The setup dialog lists
 * the channels and calls browse, which runs the library browser and brings back a library, a name
 * and a record number. That choice goes straight into the diagram's channels or the caller's
 * template records, so closing the dialog has nothing left to save. The browser and the select
 * dialog own a SoundSamplePlayer, which disables their controls while a sample plays or its error
 * shows, then calls finished so that they set their buttons again. Setup() fills the lists and has
 * to run before exec().
 */
#include "app/circuit/sound_dialogs.h"

#include "app/circuit/sound_effects.h"
#include "app/circuit/sound_volume_window.h"
#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/program_window.h"
#include "app/files/app_folders.h"
#include "app/files/file_routines.h"
#include "app/files/paths.h"
#include "app/settings/settings_ini.h"
#include "app/text/qt_text.h"
#include "engine/rw16.h"
#include "platform/rw16se/rw16se.h"
#include "platform/rw16se/sel_format.h"
#include "platform/wave/wave_playback.h"
#include "shared/le_codec.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace relaywright {
namespace {

constexpr int32_t kSoundLibraryType = 1;
constexpr float kErrorShowSeconds = 4.0F;
// The error goes at the first tick after its 4 seconds, so it can stay up about 50 ms longer than
// that.
constexpr int kErrorClockTickMs = 50;
constexpr const char* kBrowserSection = "Sound Effects Browser";
constexpr const char* kBrowserKey = "Library Name";

const std::string& soundFolder() { return appFolders().soundEffectLibraries; }

// The name must already carry its extension. The browser lists bare names and adds ".sel" before
// its names get here, while a channel record's library name is used as it is stored.
std::string libraryFilePath(const std::string& library)
{
    return JoinPath(soundFolder(), library);
}

QFont listFont() { return makeFont(ProgramFontName(), 10, 0); }

void colourList(QWidget& list)
{
    list.setFont(listFont());
    QPalette palette = list.palette();
    palette.setColor(QPalette::Base, InterfaceColor(0));
    list.setPalette(palette);
}

// Buttons centred on the dialog's bottom: the middle one 300 twips above the
// edge, the others 450 twips beside it.
void placeButtonRow(QWidget& form, QPushButton& left, QPushButton& middle, QPushButton& right)
{
    // Positions are worked out once, so the form and the buttons need their final sizes first. The
    // outer buttons take the middle one's top, which lines up because button() makes them all 27
    // pixels high.
    const int gap = twipsToPixels(450), bottom = twipsToPixels(300);
    const int y = form.height() - bottom - middle.height();
    middle.move((form.width() - middle.width()) / 2, y);
    left.move(middle.x() - gap - left.width(), y);
    right.move(middle.x() + middle.width() + gap, y);
}

QPushButton* button(QWidget* parent, const char* caption, int width)
{
    auto* b = new QPushButton(caption, parent);
    b->resize(width, 27);
    return b;
}

QLabel* statusLine(QWidget* parent)
{
    auto* status = new QLabel(parent);
    // A child label paints no background by itself; without this the Window colour that
    // showStatus() sets, such as the red of an error, would not appear.
    status->setAutoFillBackground(true);
    status->hide();
    return status;
}

} // namespace

// ---------------------------------------------------------------------------
SoundSamplePlayer::SoundSamplePlayer(QWidget& dialog, QLabel& status)
    : dialog_(dialog), status_(status), errorClock_(&dialog)
{
    // The timer is a member and also has the dialog as its parent. This does not delete it twice:
    // the player is a member of the dialog and goes before the base class deletes its children,
    // and a destroyed QObject leaves its parent's list.
    errorClock_.setObjectName("errorClock");
    errorClock_.setInterval(kErrorClockTickMs);
    QObject::connect(&errorClock_, &QTimer::timeout, [this] { endErrorWhenDue(); });
}

// A dialog closed while a sample plays or its error shows gives the pointer back.
SoundSamplePlayer::~SoundSamplePlayer()
{
    // play() pushes one override cursor and finish() pops it, so busy_ tells whether one is still
    // outstanding. Restoring without that test could pop a cursor set elsewhere.
    if (busy_) QGuiApplication::restoreOverrideCursor();
}

void SoundSamplePlayer::showStatus(const char* text, bool error)
{
    QPalette palette = status_.palette();
    palette.setColor(QPalette::Window, error ? QColor(128, 0, 0) : dialog_.palette().color(QPalette::Button));
    palette.setColor(QPalette::WindowText, error ? QColor(255, 255, 255) : dialog_.palette().color(QPalette::ButtonText));
    status_.setPalette(palette);
    status_.setText(text);
    status_.show();
    // The label is created before the other controls and so lies below them. In
    // frmSoundEffectSelect it overlaps the list, which ends at height - 50 while the label covers
    // height - 72 to height - 52, and without raising it the list would hide it.
    status_.raise();
    // Paints the text now, because extracting the sample afterwards keeps the event loop waiting.
    QCoreApplication::processEvents();
}

void SoundSamplePlayer::play(const std::string& library, int32_t record)
{
    // The flag and the disabled controls come before the first showStatus(), since that handles
    // pending events: a second click on the play button would otherwise start another run inside
    // this one.
    busy_ = true;
    for (QWidget* child : dialog_.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != &status_) child->setEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    showStatus(" Extracting the sound effect sample from the library...", false);
    const std::string path = libraryFilePath(library);
    // An empty name, a record below 1 or a name that isPlainLibraryName() refuses counts as 0
    // waves without asking the engine about the record, and ends in the error below. Otherwise the
    // count also serves as the index of the wave to extract: for a record with 3 waves, wave 3 is
    // played.
    const int32_t waves = library.empty() || record < 1 || !rw16se::isPlainLibraryName(library)
                              ? 0
                              : GETTOTALWAVFILESINRECORD(path.c_str(), record);
    const std::string sample = JoinPath(appFolders().temporary, "temp.wav");
    int32_t bytes = 0, rate = 0, bits = 0;
    if (waves <= 0 || EXTRACTWAVFILEFROMLIBRARY(path.c_str(), kSoundLibraryType, record, waves, sample.c_str(), bytes,
                                                rate, bits) != 1) {
        // Returning here leaves busy_ set and the controls disabled; endErrorWhenDue() finishes
        // the run once the message has had its time.
        showError();
        return;
    }
    showStatus(" Playing the sound effect sample...", false);
    // The callback keeps its own copy of the path because play() does not wait for the sound to
    // end. The file is removed before finish() enables the controls, as the next sample is
    // extracted under the same name.
    rw::wave::playWaveFile(sample, dialog_, [this, sample] {
        QFile::remove(toQtPath(sample));
        finish();
    });
}

void SoundSamplePlayer::showError()
{
    showStatus(" Error: The library name or record index is not valid!", true);
    TIMERDLL(errorStart_);
    errorClock_.start();
}

// Runs at each tick while the error shows. A result of 0 from ELAPSED means that the 4 seconds
// counted from errorStart_ are not over yet.
void SoundSamplePlayer::endErrorWhenDue()
{
    float remaining = 0;
    if (ELAPSED(errorStart_, kErrorShowSeconds, remaining) == 0) return;
    // Stopped before finish(), which handles events itself: a tick arriving there would run
    // finish() a second time and pop the cursor twice.
    errorClock_.stop();
    finish();
}

void SoundSamplePlayer::finish()
{
    QGuiApplication::restoreOverrideCursor();
    // Handled while the controls are still disabled, so clicks that piled up during the sample
    // reach disabled buttons and have no effect.
    QCoreApplication::processEvents();
    // This also enables buttons that have nothing to act on. The finished callback puts that right
    // through the dialog's updateButtons(), which reads busy(), so busy_ has to be false before
    // the callback runs.
    for (QWidget* child : dialog_.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->setEnabled(true);
    status_.hide();
    busy_ = false;
    if (finished) finished();
}

// ---------------------------------------------------------------------------
frmSoundEffectLibraryBrowser::frmSoundEffectLibraryBrowser(QWidget* parent)
    : FormDialog(parent), player_(*this, *(status = statusLine(this)))
{
    // The status label is created in the initialiser list because player_ binds a reference to it.
    // That relies on status being declared before player_ in the class: in the other order its
    // nullptr initialiser would run later and wipe the pointer.
    setObjectName("frmSoundEffectLibraryBrowser");
    setWindowTitle(" Sound Effect Browser");
    setFixedSize(twipsToPixels(10080) - 6, twipsToPixels(6675) - 25);
    auto* libraryCaption = new QLabel(" Available Sound Effect Libraries", this);
    auto* soundCaption = new QLabel("Sound Effects", this);
    libraries = new QListWidget(this);
    sounds = new QListWidget(this);
    // The 30 pixels are three gaps of 10: left, between the columns and right. At a width of 666
    // each column is 318 wide, and the second runs from 338 to 656.
    const int half = (width() - 30) / 2;
    libraryCaption->setGeometry(10, 8, half, 18);
    soundCaption->setGeometry(20 + half, 8, half, 18);
    libraries->setGeometry(10, 28, half, height() - 100);
    sounds->setGeometry(20 + half, 28, half, height() - 100);
    status->setGeometry(10, height() - 68, width() - 20, 20);
    selectButton = button(this, "Select", 120);
    cancelButton = button(this, "Cancel", 120);
    playButton = button(this, "Play Sound Effect", 120);
    placeButtonRow(*this, *selectButton, *cancelButton, *playButton);
    player_.finished = [this] { updateButtons(); };
    connect(libraries, &QListWidget::currentRowChanged, this, [this] { chooseLibrary(); });
    connect(sounds, &QListWidget::currentRowChanged, this, [this] { updateButtons(); });
    connect(sounds, &QListWidget::itemDoubleClicked, this, [this] { select(); });
    connect(selectButton, &QPushButton::clicked, this, [this] { select(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { reject(); });
    connect(playButton, &QPushButton::clicked, this, [this] {
        // The play button is enabled only with a current sound, and the sounds come from the
        // current library, so neither item is null here.
        player_.play(fromQt(libraries->currentItem()->text()) + ".sel",
                     sounds->currentItem()->data(Qt::UserRole).toInt());
    });
    finishLoading();
    colourList(*libraries);
    colourList(*sounds);
    CenterFormOnScreen(*this);
}

void frmSoundEffectLibraryBrowser::Setup(std::string_view classString)
{
    // Must be set before a row is chosen below, because that runs chooseLibrary(), which picks the
    // sounds by these classes.
    classes_ = std::string(classString);
    status->hide();
    updateButtons();
    const std::vector<std::string> names = soundLibraryNames(soundFolder());
    // While signals are blocked, filling the list cannot run chooseLibrary(). It runs from
    // setCurrentRow() below, once the wanted row is known.
    QSignalBlocker blocker(libraries);
    for (const std::string& name : names) libraries->addItem(toQt(name));
    const std::string saved = rw::le::trim(
        iniText(GetIniValue("", kBrowserSection, kBrowserKey, IniValue(std::string()), kIniText)));
    // Row 0 stays when the saved name is empty or matches no library. Case is ignored, so a saved
    // "bells" finds "Bells".
    int row = 0;
    for (size_t i = 0; i < names.size(); ++i)
        if (toQt(names[i]).compare(toQt(saved), Qt::CaseInsensitive) == 0)
            row = static_cast<int>(i);
    blocker.unblock();
    if (!names.empty()) libraries->setCurrentRow(row);
}

void frmSoundEffectLibraryBrowser::chooseLibrary()
{
    sounds->clear();
    updateButtons();
    if (libraries->currentItem() == nullptr) return;
    const std::string library = fromQt(libraries->currentItem()->text());
    const SoundOffers found = soundOffersOf(libraryFilePath(library + ".sel"), classes_);
    for (const SoundOffer& offer : found.offers) {
        auto* item = new QListWidgetItem(toQt(offer.name), sounds);
        // A row is not a record number, since the list holds just the records that suit the
        // classes. If records 2 and 5 suit, rows 0 and 1 carry 2 and 5.
        item->setData(Qt::UserRole, offer.record);
    }
    // Offers that came along with an error are already in the list by now and can still be chosen.
    if (!found.error.empty())
        ShowMessageBoxSimple(libraryReadFailureMessage(library, found.error), msgbox::kOk, 0, 0, kProgramTitle, this);
    updateButtons();
}

void frmSoundEffectLibraryBrowser::updateButtons()
{
    const bool chosen = sounds->currentItem() != nullptr && !player_.busy();
    selectButton->setEnabled(chosen);
    playButton->setEnabled(chosen);
}

void frmSoundEffectLibraryBrowser::select()
{
    if (sounds->currentItem() == nullptr || libraries->currentItem() == nullptr) return;
    // The results are filled in before accept() ends exec(), and the library name is handed over
    // without ".sel".
    PRV_LibraryName = fromQt(libraries->currentItem()->text());
    PRV_SoundEffectName = fromQt(sounds->currentItem()->text());
    PRV_SoundEffectIndex = sounds->currentItem()->data(Qt::UserRole).toInt();
    accept();
}

// accept() and reject() both end here, and so does closing the window, which Qt turns into a
// reject(). The library is therefore remembered after a cancel too. The opener tests PRV_Canceled,
// which is -1 after a cancel and stays 0 after Select.
void frmSoundEffectLibraryBrowser::done(int result)
{
    if (result == QDialog::Rejected) PRV_Canceled = -1;
    if (libraries->currentItem() != nullptr)
        WriteIniValue(MainSettingsFile(), kBrowserSection, kBrowserKey, rw::le::trim(fromQt(libraries->currentItem()->text())));
    FormDialog::done(result);
}

// ---------------------------------------------------------------------------
frmSoundEffectsSetup::frmSoundEffectsSetup(QWidget* parent) : FormDialog(parent)
{
    setObjectName("frmSoundEffectsSetup");
    setFixedSize(twipsToPixels(12600) - 6, twipsToPixels(7125) - 25);
    list = new QTreeWidget(this);
    list->setColumnCount(3);
    list->setHeaderLabels({"Channel", "Sound Library", "Sound Effect"});
    list->setRootIsDecorated(false);
    list->setGeometry(10, 10, width() - 20, height() - 70);
    list->header()->resizeSection(0, 190);
    list->header()->resizeSection(1, 260);
    selectButton = button(this, "Select Sound Effect...", 160);
    removeButton = button(this, "Remove Sound Effect", 160);
    closeButton = button(this, "Close", 160);
    placeButtonRow(*this, *selectButton, *removeButton, *closeButton);
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this] { updateButtons(); });
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { selectSound(); });
    connect(selectButton, &QPushButton::clicked, this, [this] { selectSound(); });
    connect(removeButton, &QPushButton::clicked, this, [this] { removeSound(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { accept(); });
    // On a cancel it returns false and leaves chosen as it was. The browser lives until the lambda
    // ends, so its results can still be read after exec().
    browse = [this](const std::string& classList, ChosenSound& chosen) {
        frmSoundEffectLibraryBrowser browser(this);
        browser.Setup(classList);
        browser.exec();
        if (browser.PRV_Canceled == -1) return false;
        chosen = {browser.PRV_LibraryName, browser.PRV_SoundEffectName, browser.PRV_SoundEffectIndex};
        return true;
    };
    finishLoading();
    colourList(*list);
    CenterFormOnScreen(*this);
}

void frmSoundEffectsSetup::Setup(int32_t setupType, std::span<rw::SoundChannelRecord> templateChannels)
{
    setupType_ = setupType;
    // This is a view, not a copy: selectSound() and removeSound() write through it into the
    // caller's records, which must outlive the dialog.
    template_ = templateChannels;
    setWindowTitle(setupType == 1 ? " Sound Effects Setup" : " New Diagram Sound Effects Setup");
    list->clear();
    for (int32_t channel = 1; channel <= kSoundChannels; ++channel) {
        const bool fromTemplate = setupType == 0;
        // Template records count from 1, so with type 0 the span must reach index kSoundChannels.
        // Rows are added in channel order, and fillRow() and selectedChannel() depend on that:
        // channel 1 is row 0.
        const rw::SoundChannelRecord record = fromTemplate ? template_[static_cast<size_t>(channel)]
                                                           : readSoundChannel(kDiagramChannelSet, channel);
        const SetupRow row = soundSetupRow(record, fromTemplate, soundFolder());
        new QTreeWidgetItem(list, {toQt(soundChannelLabel(channel)),
                                   toQt(row.library), toQt(row.sound)});
    }
    updateButtons();
}

void frmSoundEffectsSetup::fillRow(int32_t channel, const std::string& library, const std::string& sound)
{
    QTreeWidgetItem* item = list->topLevelItem(channel - 1);
    item->setText(1, toQt(library));
    item->setText(2, toQt(sound));
}

// Gives 0 when nothing is selected, which cannot be mistaken for a channel because those start at
// 1.
int32_t frmSoundEffectsSetup::selectedChannel() const
{
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? 0 : list->indexOfTopLevelItem(selected.front()) + 1;
}

void frmSoundEffectsSetup::updateButtons()
{
    const int32_t channel = selectedChannel();
    selectButton->setEnabled(channel != 0);
    // Whether there is something to remove is read from the library column, so removeSound() has
    // to write exactly kNoSoundText there for the button to go off.
    removeButton->setEnabled(channel != 0 && list->topLevelItem(channel - 1)->text(1) != kNoSoundText);
    // selectSound() disables this button by itself, and enabling the dialog again does not undo
    // that, so it is switched back on here.
    closeButton->setEnabled(true);
}

void frmSoundEffectsSetup::selectSound()
{
    const int32_t channel = selectedChannel();
    if (channel == 0) return;
    ChosenSound chosen;
    if (!browse(browserClassList(channel), chosen)) return;
    setEnabled(false);
    for (QPushButton* b : {selectButton, removeButton, closeButton}) b->setEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Becomes false when storeChosenDiagramSound() does not take the sound, and the row then keeps
    // its old text. The template branch asks nothing and counts as stored.
    bool stored = true;
    if (setupType_ == 1) {
        // When the question is needed is decided in storeChosenDiagramSound(); the callback just
        // puts it to the user, and any answer other than Yes counts as a refusal.
        stored = storeChosenDiagramSound(channel, chosen, soundFolder(), [this] {
            return ShowMessageBoxSimple("This channel is currently being used by one or more symbols in the "
                                        "diagram. If you continue, the symbols that are already using this channel "
                                        "will not be able to use the new sound type that you have selected. Do you "
                                        "wish to continue anyway?",
                                        msgbox::kYesNo, msgbox::kIconQuestion, 0, "Changing Channel Sound Type",
                                        this) == msgbox::kResultYes;
        });
    } else {
        applyChosenSound(template_[static_cast<size_t>(channel)], chosen.library, chosen.record);
    }
    if (stored) fillRow(channel, chosen.library, chosen.name);
    QGuiApplication::restoreOverrideCursor();
    // Runs before the dialog is enabled, so input queued during the work does not start another
    // selection.
    QCoreApplication::processEvents();
    setEnabled(true);
    updateButtons();
}

void frmSoundEffectsSetup::removeSound()
{
    const int32_t channel = selectedChannel();
    if (channel == 0) return;
    // The removal takes effect at once, without a question, in the diagram's channel or the
    // caller's template record.
    if (setupType_ == 1) removeDiagramSound(channel);
    else removeTemplateSound(template_[static_cast<size_t>(channel)]);
    fillRow(channel, kNoSoundText, kNoSoundText);
    updateButtons();
}

// ---------------------------------------------------------------------------
frmSoundEffectSelect::frmSoundEffectSelect(QWidget* parent)
    : FormDialog(parent), player_(*this, *(status = statusLine(this)))
{
    setObjectName("frmSoundEffectSelect");
    setWindowTitle("  Select Sound Effect");
    setFixedSize(twipsToPixels(5805) - 6, twipsToPixels(3750) - 25);
    message = new QLabel(this);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The message and the list fill the same area. The list is created later and covers the
    // message, so hiding the list in Setup() is what brings the text into view.
    message->setGeometry(10, 10, width() - 20, height() - 60);
    list = new QListWidget(this);
    list->setGeometry(10, 10, width() - 20, height() - 60);
    status->setGeometry(10, height() - 72, width() - 20, 20);
    selectButton = button(this, "Select", 100);
    cancelButton = button(this, "Cancel", 100);
    playButton = button(this, "Play Sample", 100);
    const int y = height() - 40, gap = 10;
    cancelButton->move((width() - cancelButton->width()) / 2, y);
    selectButton->move(cancelButton->x() - gap - selectButton->width(), y);
    playButton->move(cancelButton->x() + cancelButton->width() + gap, y);
    player_.finished = [this] { updateButtons(); };
    connect(list, &QListWidget::currentRowChanged, this, [this] { updateButtons(); });
    connect(list, &QListWidget::itemDoubleClicked, this, [this] { select(); });
    connect(selectButton, &QPushButton::clicked, this, [this] { select(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { reject(); });
    connect(playButton, &QPushButton::clicked, this, [this] { playSample(); });
    // The Cancel button, Escape and closing the window all lead to this signal, so the flag is set
    // for each of them.
    connect(this, &QDialog::rejected, this, [this] { PRV_Canceled = -1; });
    finishLoading();
    CenterFormOnScreen(*this);
}

void frmSoundEffectSelect::Setup(int32_t classType, int32_t currentChannel)
{
    list->clear();
    for (const ChannelChoice& choice : symbolSoundChoices(classType, soundFolder())) {
        auto* item = new QListWidgetItem(toQt(choice.text), list);
        item->setData(Qt::UserRole, choice.channel);
        if (choice.channel == currentChannel) list->setCurrentItem(item);
    }
    // A single entry is no real choice, so the list needs at least two before it is shown;
    // updateButtons() applies the same test.
    const bool offered = list->count() > 1;
    list->setVisible(offered);
    if (!offered) {
        list->setCurrentRow(-1);
        message->setText("You currently do not have any sound effect channels that are setup with sound effects "
                         "compatible with this symbol class.\n\nIf you wish to use sound effects with this symbol "
                         "you will need to go to the Sound Effects Setup window and select a sound effect on at "
                         "least one of the channels that is compatible with this symbol.");
    }
    // Needed after the loop: selecting the current channel may have updated the buttons while the
    // list still held one entry, which left them off.
    updateButtons();
}

void frmSoundEffectSelect::updateButtons()
{
    const QListWidgetItem* item = list->count() > 1 && !player_.busy() ? list->currentItem() : nullptr;
    selectButton->setEnabled(item != nullptr);
    // Channel 0 stands for no sound: it can be selected, but there is nothing to play.
    playButton->setEnabled(item != nullptr && item->data(Qt::UserRole).toInt() != 0);
}

void frmSoundEffectSelect::select()
{
    // A double click arrives without going through the button, so the button's state is checked
    // here as well.
    if (list->currentItem() == nullptr || !selectButton->isEnabled()) return;
    PRV_RetChannelIndex = list->currentItem()->data(Qt::UserRole).toInt();
    accept();
}

void frmSoundEffectSelect::playSample()
{
    // The record is read from the diagram's channel at the time of the click. The play button is
    // off without an item and for channel 0, so neither case gets here.
    const rw::SoundChannelRecord record =
        readSoundChannel(kDiagramChannelSet, list->currentItem()->data(Qt::UserRole).toInt());
    player_.play(channelLibrary(record), record.SoundNumber);
}

// ---------------------------------------------------------------------------
void ShowSoundEffectsSetup()
{
    {
        // The inner block destroys the dialog before the volume window is brought up to date.
        frmSoundEffectsSetup dialog(programWindow());
        dialog.Setup(1);
        dialog.exec();
    }
    UpdateVolumeControlSettings();
}

void SetupTemplateSoundChannels(std::span<rw::SoundChannelRecord> channels)
{
    // The user's changes go into these records as they are made, and the dialog has no way to take
    // them back.
    frmSoundEffectsSetup dialog(programWindow());
    dialog.Setup(0, channels);
    dialog.exec();
}

bool ChooseSymbolSoundChannel(int32_t classType, int32_t& channel)
{
    frmSoundEffectSelect dialog(programWindow());
    dialog.Setup(classType, channel);
    dialog.exec();
    // On a cancel the caller's channel keeps its value, so it can be passed in as the present
    // choice and used afterwards either way.
    if (dialog.PRV_Canceled == -1 || dialog.result() != QDialog::Accepted) return false;
    channel = dialog.PRV_RetChannelIndex;
    return true;
}

} // namespace relaywright
