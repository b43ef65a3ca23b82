/*
 * Asks for one number or text in a dialog whose wording, sizes and length limit come from a table
 * indexed by the setup type. The caller runs Setup before showing it, which picks the table entry
 * and fills in the first value. While the user types, an event filter on the text box checks each
 * key against the entry type. Every way of ending the dialog passes through done(), which leaves
 * the outcome in the PRV_ fields for the caller to read.
 */
#include "app/dialogs/value_prompt.h"

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/typed_text_refusal.h"
#include "app/text/engine_text.h"
#include "app/settings/settings_ini.h"
#include "app/text/search_words.h"
#include "engine/rw16.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <array>

namespace relaywright {

namespace {

using namespace valueprompt;

constexpr double kFormFontPoints = 9.75;
constexpr int kLoadWidth = 6000, kLoadHeight = 3675;
constexpr int kPromptButtonWidth = twipsToPixels(1500), kPromptButtonHeight = twipsToPixels(420);
constexpr int kPromptButtonGap = twipsToPixels(450), kPromptButtonsFromBottom = twipsToPixels(300);
// These two are twips, added to a mode's own numbers before conversion; the line and text box
// heights below are pixels already.
constexpr int kTextBoxGap = 120, kTextBoxRise = 30;
constexpr int kLineHeight = 17, kTextBoxHeight = 22;
constexpr char kBackspace = 8;

// The entry at index n - 1 belongs to setup type n, so the order must follow the setup type
// constants. A null description hides the second label.
constexpr std::array<ValuePromptMode, 8> kModes{{
    {"Counter Value", 5250, 3000, "Number:", 960, 2490,
     "Enter the number where the counter will begin counting down from.", 300, 225, 300, 900, 5, 660},
    {"Counter Value", 5250, 3000, "Number:", 900, 2490, "Enter the number that the counter will count up to.", 0, 390,
     0, 450, 5, 660},
    {"Log Size", 5250, 3000, "Maximum Lines:", 960, 2805,
     "Enter the number for the maximum number of lines allowed in the log.", 300, 225, 300, 900, 5, 660},
    {"Symbol Library Tab", 4950, 2700, "Tab Name:", 600, 1500, nullptr, 0, 0, 0, 0, 25, 2880},
    {"Add Search Words", 5250, 3000, "Search Words:", 900, 1740, "(Separate words and phrases with commas)", 0, 390, 0,
     450, 200, 2780},
    {"Remove Search Words", 5250, 3000, "Search Words:", 900, 1740, "(Separate words and phrases with commas)", 0, 390,
     0, 450, 200, 2780},
    {"Reset Search Words", 5250, 3000, "Search Words:", 900, 1740, "(Separate new words and phrases with commas)", 0,
     390, 0, 450, 200, 2780},
    {"Find A Symbol By Name", 5250, 3000, "Symbol Name:", 900, 1740, "(Enter the name of the symbol to find)", 0, 390,
     0, 450, 25, 2780},
}};

// A range test, so the search word types have to stay next to each other, with Add first and Reset
// last.
bool cleansSearchWords(int32_t setupType) { return setupType >= kAddSearchWords && setupType <= kResetSearchWords; }

// The first text of a mode: the counter's preset, the log's size, or the
// caller's text.
std::string initialText(int32_t setupType, int32_t r, int32_t h, int32_t c, std::string_view text)
{
    // The three position values are used together for the counters, while the log size takes r
    // alone. In both cases the caller's text is ignored.
    if (setupType == kCountDown || setupType == kCountUp) {
        float preset = 0;
        GETLADINDEXPROPERTY1(r, h, c, preset);
        return iniSingleText(preset);
    }
    if (setupType == kLogSize) return std::to_string(GETLOGMAXLINES(r));
    return rw::le::trim(text);
}

} // namespace

std::optional<ValuePromptMode> valuePromptMode(int32_t setupType)
{
    // Types count from 1: 3 gives the log size entry at index 2, while 0 and 9 give nothing.
    if (setupType < 1 || setupType > static_cast<int32_t>(kModes.size())) return std::nullopt;
    return kModes[static_cast<size_t>(setupType - 1)];
}

// Judges one character without knowing its position or the rest of the text. Backspace passes for
// every type because its key event carries character 8 as text. A name may hold what a search word
// may, except the comma and semicolon that separate words. An unlisted entry type takes
// everything.
bool entryTypeTakes(int32_t entryType, char character)
{
    if (character == kBackspace) return true;
    const auto inSet = [character](std::string_view set) { return set.find(character) != std::string_view::npos; };
    const bool digit = character >= '0' && character <= '9';
    switch (entryType) {
    case kDigits: return digit;
    case kSignedDigits: return digit || character == '-';
    case kNameCharacters: return character != ',' && character != ';' && inSet(kSearchWordCharacters);
    case kSearchCharacters: return inSet(kSearchWordCharacters);
    default: return true;
    }
}

frmGetValues::frmGetValues(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmGetValues"));
    setFont(makeFont("Microsoft Sans Serif", kFormFontPoints, 0));
    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("Picture1"));
    panel_->setAutoFillBackground(true);
    // Label 0 is the prompt, set right-aligned against the text box; label 1 is the description,
    // centred and wrapped.
    for (int index = 0; index < 2; ++index) {
        labels_[index] = new QLabel(panel_);
        labels_[index]->setObjectName(QStringLiteral("Label1_%1").arg(index));
        labels_[index]->setWordWrap(index == 1);
        labels_[index]->setAlignment(index == 0 ? Qt::AlignRight | Qt::AlignTop : Qt::AlignHCenter | Qt::AlignTop);
    }
    text_ = new QLineEdit(panel_);
    text_->setObjectName(QStringLiteral("Text1"));
    RefuseCharactersTheCodePageLacks(*text_);
    text_->installEventFilter(this);
    // Keeps "Ok" off while the box holds nothing but blanks.
    connect(text_, &QLineEdit::textChanged, this,
            [this] { buttons_[0]->setEnabled(!text_->text().trimmed().isEmpty()); });
    for (int index = 0; index < 2; ++index) {
        buttons_[index] = new QPushButton(index == 0 ? QStringLiteral("Ok") : QStringLiteral("Cancel"), this);
        buttons_[index]->setObjectName(QStringLiteral("Command1_%1").arg(index));
        // Enter is handled by the event filter, so neither button should become the dialog's
        // automatic default.
        buttons_[index]->setAutoDefault(false);
        buttons_[index]->resize(kPromptButtonWidth, kPromptButtonHeight);
        connect(buttons_[index], &QPushButton::clicked, this, [this, index] { buttonClicked(index); });
    }
    setFixedSize(twipsToPixels(kLoadWidth) - kFrameWidthAllowance, twipsToPixels(kLoadHeight) - kFrameHeightAllowance);
    finishLoading();
}

void frmGetValues::ApplyColors()
{
    FormDialog::ApplyColors();
    QPalette colours = panel_->palette();
    // The panel fills its background from the Window role, so that is the colour to replace.
    colours.setColor(QPalette::Window, InterfaceColor(0));
    panel_->setPalette(colours);
}

void frmGetValues::Setup(int32_t r, int32_t h, int32_t c, int32_t setupType, int32_t entryType, std::string_view text)
{
    setupType_ = setupType;
    entryType_ = entryType;
    const std::optional<ValuePromptMode> mode = valuePromptMode(setupType);
    // An unknown type leaves the window with the size and empty labels it had before.
    if (!mode) return;
    setWindowTitle(QString::fromLatin1(mode->caption));
    const int innerWidth = twipsToPixels(mode->windowWidth) - kFrameWidthAllowance;
    setFixedSize(innerWidth, twipsToPixels(mode->windowHeight) - kFrameHeightAllowance);
    QLabel& prompt = *labels_[0];
    prompt.setText(QString::fromLatin1(mode->prompt));
    prompt.setGeometry(0, twipsToPixels(mode->promptTop), twipsToPixels(mode->promptWidth), kLineHeight);
    QLabel& description = *labels_[1];
    description.setVisible(mode->description != nullptr);
    if (mode->description) {
        description.setText(QString::fromLatin1(mode->description));
        description.setGeometry(twipsToPixels(mode->descriptionLeft), twipsToPixels(mode->descriptionTop),
                                innerWidth - 2 * twipsToPixels(mode->descriptionInset),
                                twipsToPixels(mode->descriptionHeight));
    }
    const std::string first = initialText(setupType, r, h, c, text);
    // A stored value longer than the box takes is shown whole, so that "Ok"
    // alone never changes it.
    text_->setMaxLength(std::max<int>(mode->maxLength, static_cast<int>(first.size())));
    text_->setText(toQt(first));
    text_->setGeometry(twipsToPixels(mode->promptWidth + kTextBoxGap), twipsToPixels(mode->promptTop - kTextBoxRise),
                       twipsToPixels(mode->textBoxWidth), kTextBoxHeight);
    // Set directly, because textChanged is not emitted when the first text equals what the box
    // already held, such as an empty one.
    buttons_[0]->setEnabled(!text_->text().isEmpty());
    CenterFormOnScreen(*this);
}

void frmGetValues::activated()
{
    // The focus is placed on the first activation only, so coming back to the window later does
    // not move it.
    if (activatedOnce_) return;
    activatedOnce_ = true;
    setFocus();
    if (text_->isVisible()) text_->setFocus();
}

void frmGetValues::resizeEvent(QResizeEvent* event)
{
    // The panel covers the whole window. The buttons are its siblings, created after it, and so
    // lie above it.
    panel_->setGeometry(rect());
    CenterButtonPair(*this, *buttons_[0], *buttons_[1], kPromptButtonGap, kPromptButtonsFromBottom);
    FormDialog::resizeEvent(event);
}

void frmGetValues::buttonClicked(int index)
{
    // The result fields are set before accept() or reject(), since both lead into done(), which
    // reads them.
    PRV_RetButton = index;
    if (index == 1) {
        PRV_FormCanceled = true;
        reject();
    } else {
        accept();
    }
}

void frmGetValues::done(int result)
{
    // ESC and the close box end as Cancel does.
    if (result != Accepted) {
        PRV_FormCanceled = true;
        PRV_RetButton = 1;
    }
    // A cancelled prompt yields 0 and an empty text. As 0 can also be entered, a caller has to
    // look at PRV_FormCanceled to tell the two apart.
    if (PRV_FormCanceled) {
        PRV_TextBoxValue = 0;
        PRV_TextboxText.clear();
    } else {
        PRV_TextboxText = rw::le::trim(fromQt(text_->text()));
        // Both forms of the answer are filled whatever the mode, the number being read from the
        // trimmed text.
        PRV_TextBoxValue = iniInt(PRV_TextboxText);
    }
    PRV_FormLoaded = 0;
    FormDialog::done(result);
}

bool frmGetValues::keyTaken(const QKeyEvent& key) const
{
    // Keys that type no character (arrows, Delete, ...) reach the box as they are.
    if (key.text().isEmpty() || key.key() == Qt::Key_Delete || key.key() == Qt::Key_Escape) return true;
    // A character the code page lacks goes on to the box, which refuses it by name.
    if (!engineHolds(key.text())) return true;
    const std::string typed = fromQt(key.text());
    // All characters of the key's text must pass: with kDigits, "7" goes through and "a" does not.
    return std::all_of(typed.begin(), typed.end(), [this](char c) { return entryTypeTakes(entryType_, c); });
}

bool frmGetValues::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != text_) return FormDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
            buttonClicked(0);
            // Ends the event here, so the dialog's own handling of Enter never sees it.
            return true;
        }
        // A filter returns true to swallow an event, hence the negation: a key that is not taken
        // stops here.
        return !keyTaken(key);
    }
    // Selecting waits for the next pass of the event loop, because a mouse click that brings the
    // focus places the cursor right after this event and would undo the selection.
    case QEvent::FocusIn: QTimer::singleShot(0, text_, [this] { text_->selectAll(); }); break;
    case QEvent::FocusOut:
        // The search word modes tidy their list when the box loses the focus; in the others the
        // text stays as typed.
        if (cleansSearchWords(setupType_)) text_->setText(toQt(CleanSearchWords(fromQt(text_->text()))));
        break;
    default: break;
    }
    return FormDialog::eventFilter(watched, event);
}

} // namespace relaywright
