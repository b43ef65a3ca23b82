#pragma once
// frmGetValues: the small modal prompt for one value in one text box. Setup
// chooses one of eight modes (a counter's preset counting down or up, a
// log's size, a library tab's name, search words to add, remove or reset, a
// symbol's name to find), which give the caption, the texts, the window's
// size, the text box's length and its first text; the entry type filters
// the keys the box takes. Enter acts as "Ok", even while "Ok" is disabled.
// The opener reads the PRV_ results after exec().

#include "app/dialogs/form_dialog.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QLabel;
class QLineEdit;
class QPushButton;

namespace relaywright {

namespace valueprompt {
inline constexpr int32_t kCountDown = 1;
inline constexpr int32_t kCountUp = 2;
inline constexpr int32_t kLogSize = 3;
inline constexpr int32_t kLibraryTab = 4;
inline constexpr int32_t kAddSearchWords = 5;
inline constexpr int32_t kRemoveSearchWords = 6;
inline constexpr int32_t kResetSearchWords = 7;
inline constexpr int32_t kFindSymbol = 8;

// Entry types: -1 (or any other value) every key, 0 digits, 1 digits and
// the minus sign, 2 the search-word characters but "," and ";", 3 the
// search-word characters.
inline constexpr int32_t kAnyKey = -1;
inline constexpr int32_t kDigits = 0;
inline constexpr int32_t kSignedDigits = 1;
inline constexpr int32_t kNameCharacters = 2;
inline constexpr int32_t kSearchCharacters = 3;
} // namespace valueprompt

// What a mode sets (lengths in twips; the window's size includes its frame).
struct ValuePromptMode {
    const char* caption;
    int32_t windowWidth, windowHeight;
    const char* prompt;
    int32_t promptTop, promptWidth;
    const char* description; // nullptr: hidden
    int32_t descriptionLeft, descriptionTop, descriptionInset; // width = inner width - 2 x inset
    int32_t descriptionHeight;
    int32_t maxLength;
    int32_t textBoxWidth;
};
// The mode of a setup type, nullopt outside 1..8.
std::optional<ValuePromptMode> valuePromptMode(int32_t setupType);

// Whether a text box of the entry type takes the character (backspace is
// always taken).
bool entryTypeTakes(int32_t entryType, char character);

class frmGetValues : public FormDialog {
public:
    explicit frmGetValues(QWidget* parent = nullptr);

    // r, h, c: the counter's cell (types 1, 2), the log number (type 3),
    // else ignored; text: the first text of types 4 to 8.
    void Setup(int32_t r, int32_t h, int32_t c, int32_t setupType, int32_t entryType, std::string_view text);
    void ApplyColors() override;

    int32_t PRV_FormLoaded = 1;
    bool PRV_FormCanceled = false;
    int32_t PRV_TextBoxValue = 0;      // the text's leading number, whole (0 when cancelled)
    std::string PRV_TextboxText;       // the text, trimmed ("" when cancelled)
    int32_t PRV_RetButton = 1;         // 0 "Ok", 1 "Cancel" or the close box

    // The controls (tests).
    QLineEdit& Text1() const { return *text_; }
    QLabel& Label1(int index) const { return *labels_[index]; }
    QPushButton& Command1(int index) const { return *buttons_[index]; }
    QWidget& Picture1() const { return *panel_; }

    // Every way out: "Ok" gives the text, anything else (Cancel, ESC, the
    // close box) the cancelled results.
    void done(int result) override;

protected:
    void activated() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buttonClicked(int index);
    bool keyTaken(const QKeyEvent& key) const;

    int32_t setupType_ = 0;
    int32_t entryType_ = valueprompt::kAnyKey;
    bool activatedOnce_ = false;
    QWidget* panel_ = nullptr;
    QLabel* labels_[2] = {};
    QLineEdit* text_ = nullptr;
    QPushButton* buttons_[2] = {};
};

} // namespace relaywright
