/*
 * Checks small helpers that dialogs share: replacing fonts, finding list entries, filtering
 * numeric keys, centring and finding forms, picking a colour, and waiting for a button or key.
 * Calls that block, such as the colour dialog and the waits for a release, are answered by a timer
 * queued beforehand, which fires while the call processes events. The program font name and the
 * key state belong to the whole process, so the tests put the first back and reset the second
 * before use.
 */
#include "app/dialogs/form_helpers.h"

#include "platform/user/user.h"
#include "tests/app/event_pump.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace relaywright;

namespace {

QFont designFont(const char* family, double points, bool bold)
{
    QFont font(QString::fromLatin1(family));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void typeText(QWidget& field, const QString& text)
{
    for (const QChar c : text) {
        // The key code is 0 and only the text is set, so the filter has to judge the character.
        // sendEvent() delivers at once and needs no focus.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&field, &press);
    }
}

} // namespace

TEST(ChangeFormsFontType, ReplacesTheFamilyOnTheFormAndItsControlsKeepingSizeAndStyle)
{
    QWidget form;
    form.setFont(designFont("MS Sans Serif", 8.25, false));
    auto* own = new QPushButton(&form);
    own->setFont(designFont("ms sans serif", 12, true));
    // This label has no font of its own and takes the form's, whereas the button above must be
    // changed itself.
    auto* inherits = new QLabel(&form);
    auto* other = new QLabel(&form);
    other->setFont(designFont("Courier New", 10, false));

    // Both names are trimmed, and the old one is matched in any case; only the family is replaced,
    // so 8.25 points and bold stay.
    ChangeFormsFontType(form, "  ms sans SERIF ", " Arial ");
    EXPECT_EQ(form.font().family(), "Arial");
    EXPECT_DOUBLE_EQ(form.font().pointSizeF(), 8.25);
    EXPECT_EQ(own->font().family(), "Arial");
    EXPECT_DOUBLE_EQ(own->font().pointSizeF(), 12);
    EXPECT_TRUE(own->font().bold());
    EXPECT_EQ(inherits->font().family(), "Arial");
    EXPECT_EQ(other->font().family(), "Courier New");
}

TEST(ChangeFormsFontType, BlankOrEqualNamesChangeNothing)
{
    for (const auto& [oldName, newName] : {std::pair{"MS Sans Serif", "  "}, std::pair{"", "Arial"},
                                           std::pair{"MS Sans Serif", "ms sans serif"}}) {
        QWidget form;
        form.setFont(designFont("MS Sans Serif", 8.25, false));
        ChangeFormsFontType(form, oldName, newName);
        EXPECT_EQ(form.font().family(), "MS Sans Serif") << oldName << " -> " << newName;
    }
}

TEST(FormHelpers, ProgramFontIsWhatFormsLoadWith)
{
    const std::string saved = ProgramFontName();
    SetProgramFontName(" Arial ");
    QWidget form;
    form.setFont(designFont("MS Sans Serif", 8.25, false));
    ApplyProgramFont(form);
    EXPECT_EQ(form.font().family(), "Arial");
    // The name goes back for later tests. A failed EXPECT above does not end the test, so this
    // line is still reached.
    SetProgramFontName(saved);
}

TEST(FindListIndexByText, MatchesAnyCaseAndFallsBackToTheLastEntry)
{
    const QStringList entries{"Red", "Green", "Blue", "Cyan", "Übergang"};
    EXPECT_EQ(FindListIndexByText(entries, "GREEN"), 1);
    EXPECT_EQ(FindListIndexByText(entries, "blue"), 2);
    // The literal is split because a hex escape takes every hex digit that follows: written in one
    // piece it would swallow the B and the E.
    EXPECT_EQ(FindListIndexByText(entries, "\xFC" "BERGANG"), 4); // Windows-1252 "ü"
    // No match gives the last index, 5 - 1 = 4, the same answer as a real match on the last entry.
    // For an empty list that is -1.
    EXPECT_EQ(FindListIndexByText(entries, "Magenta"), 4);
    EXPECT_EQ(FindListIndexByText(entries, "Green "), 4); // no trimming
    EXPECT_EQ(FindListIndexByText(QStringList{}, "Red"), -1);

    QComboBox combo;
    combo.addItems({"One", "Two", "Three"});
    EXPECT_EQ(FindListIndexByText(combo, "two"), 1);
    EXPECT_EQ(FindListIndexByText(combo, "four"), 2);
}

TEST(IsNumericEntryKey, AcceptsTheListedKeysOnly)
{
    // The result is a position and not a plain yes. It grows by 4 a digit from 21 for code 48, so
    // 53 gives 21 + 5 x 4 = 41 and 57 gives 57.
    const struct {
        int32_t code;
        int32_t position;
    } accepted[] = {{8, 1}, {13, 5}, {37, 9}, {39, 13}, {46, 17}, {48, 21}, {53, 41}, {57, 57}};
    for (const auto& key : accepted) EXPECT_EQ(IsNumericEntryKey(key.code), key.position) << key.code;
    for (int32_t code = 0; code < 300; ++code) {
        const bool listed = code == 8 || code == 13 || code == 37 || code == 39 || (code >= 46 && code <= 57 && code != 47);
        EXPECT_EQ(IsNumericEntryKey(code) != 0, listed) << code;
    }
    // 1008 and 8008 end in the listed code 8, and -48 holds 48; a match on part of the number
    // would let them in.
    for (int32_t code : {-8, -48, 1008, 8008, 100000}) EXPECT_EQ(IsNumericEntryKey(code), 0) << code;
}

TEST(IsNumericEntryKey, FilterDropsRefusedCharactersOnly)
{
    QLineEdit field;
    InstallNumericKeyFilter(field);
    typeText(field, "1a2-.5 x");
    EXPECT_EQ(field.text(), "12.5");
    // A key without text must pass, or the arrow keys would be dead in a filtered field.
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier); // enters no character
    EXPECT_FALSE(isRefusedNumericKey(left));
}

// Tab and Shift+Tab leave a numeric field (its leave check runs, as on a
// click elsewhere) and ESC reaches the dialog, whose Cancel it is.
TEST(IsNumericEntryKey, FocusAndDialogKeysPassTheFilter)
{
    QDialog dialog;
    auto* first = new QLineEdit(&dialog);
    auto* second = new QLineEdit(&dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(first);
    layout->addWidget(second);
    int left = 0;
    for (QLineEdit* field : {first, second}) {
        InstallNumericKeyFilter(*field);
        QObject::connect(field, &QLineEdit::editingFinished, [&left] { ++left; });
    }
    dialog.show();
    // Keyboard focus goes to widgets of the active window, and its arrival can take some event
    // processing, hence the wait in focusOn.
    QApplication::setActiveWindow(&dialog);
    first->setFocus();
    const auto focusOn = [](QWidget* field) {
        return event_pump::waitUntil([field] { return QApplication::focusWidget() == field; }, event_pump::kGenerousMs);
    };
    ASSERT_TRUE(focusOn(first));
    QTest::keyClicks(first, QStringLiteral("4a2"));
    EXPECT_EQ(first->text(), QStringLiteral("42"));
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(focusOn(second)) << "Tab moved on";
    EXPECT_EQ(left, 1) << "the leave check ran";
    QTest::keyClicks(second, QStringLiteral("7"));
    QTest::keyClick(second, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(focusOn(first)) << "Shift+Tab moved back";
    EXPECT_EQ(left, 2);
    QTest::keyClick(first, Qt::Key_Backtab);
    EXPECT_TRUE(focusOn(second)) << "Backtab moved on round the dialog";
    EXPECT_EQ(first->text(), QStringLiteral("42")) << "no key entered a character";
    EXPECT_EQ(second->text(), QStringLiteral("7"));
    QTest::keyClick(second, Qt::Key_Escape);
    // Rejected is also the result of a dialog that has not ended, so the visibility check below is
    // what shows that ESC closed it.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible()) << "ESC cancelled the dialog";
}

TEST(FormHelpers, CentringFormsAndControls)
{
    QWidget form;
    form.resize(300, 200);
    QWidget control(&form);
    control.resize(101, 51);
    // Halves are whole numbers: 101 / 2 = 50 and 51 / 2 = 25, so the control lands at (105, 70).
    CenterControlOnForm(form, control, 5, -5);
    EXPECT_EQ(control.pos(), QPoint(5 + 150 - 50, -5 + 100 - 25));

    QWidget owner;
    owner.setGeometry(100, 100, 400, 300);
    QWidget dialog;
    dialog.resize(200, 100);
    CenterFormOnForm(owner, dialog, 10, 20);
    EXPECT_EQ(dialog.pos(), QPoint(100 + 10 + 200 - 100, 100 + 20 + 150 - 50));

    CenterFormOnScreen(dialog);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_NEAR(dialog.geometry().center().x(), area.center().x(), 1);
    EXPECT_NEAR(dialog.geometry().center().y(), area.center().y(), 1);
}

TEST(FormHelpers, FormsAreFoundByTrimmedNameInAnyCase)
{
    // The form is never shown; existing under its name is enough to count as loaded.
    QWidget main;
    main.setObjectName("frmMain");
    EXPECT_TRUE(IsFormLoaded(" FRMMAIN "));
    EXPECT_EQ(FindLoadedForm("frmmain"), &main);
    EXPECT_FALSE(IsFormLoaded("frmOptions"));
}

TEST(FormHelpers, ControlNamesByWindow)
{
    QWidget form;
    auto* first = new QPushButton(&form);
    first->setObjectName("cmdOk");
    auto* second = new QLabel(&form);
    second->setObjectName("lblName");
    QWidget stranger;
    EXPECT_EQ(GetControlNameFromHwnd(form, second), "lblName");
    EXPECT_EQ(GetControlNameFromHwnd(form, &stranger), "Not Found");
    EXPECT_EQ(GetControlNameFromHwnd(form, nullptr), "Not Found");
}

TEST(FormHelpers, FontsFromStyleBits)
{
    const QFont font = makeFont(" Arial ", 10, kFontStyleBold | kFontStyleUnderline);
    EXPECT_EQ(font.family(), "Arial");
    EXPECT_TRUE(font.bold());
    EXPECT_FALSE(font.italic());
    EXPECT_TRUE(font.underline());
    EXPECT_TRUE(makeFont("Arial", 10, kFontStyleItalic).italic());
    EXPECT_EQ(GetFontTextHeight("Arial", 10, 0), QFontMetrics(makeFont("Arial", 10, 0)).height());
    EXPECT_GT(GetFontTextHeight("Arial", 20, 0), GetFontTextHeight("Arial", 10, 0));
}

TEST(ShowColorDialog, AnswersTheChosenColourOrMinusOne)
{
    const auto answerWith = [](bool accept) {
        QTimer::singleShot(0, [accept] {
            auto* dialog = dynamic_cast<QColorDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            accept ? dialog->accept() : dialog->reject();
        });
    };
    answerWith(true);
    EXPECT_EQ(ShowColorDialog(static_cast<int32_t>(gdi::RGB(10, 20, 30))), static_cast<int32_t>(gdi::RGB(10, 20, 30)));
    answerWith(true);
    // -1 is no colour to start from, and accepting at once then gives 0, black. As an answer -1 is
    // kept for Cancel, which works because no RGB value is negative.
    EXPECT_EQ(ShowColorDialog(-1), 0);
    answerWith(false);
    EXPECT_EQ(ShowColorDialog(static_cast<int32_t>(gdi::RGB(10, 20, 30))), -1);
}

TEST(WaitForMouseRelease, RunsPendingMessagesOnceWhenNoButtonIsDown)
{
    user::ResetKeyState();
    bool ran = false;
    QTimer::singleShot(0, [&ran] { ran = true; });
    WaitForMouseRelease();
    EXPECT_TRUE(ran);
}

TEST(WaitForMouseRelease, WaitsForTheButtonToComeUp)
{
    user::ResetKeyState();
    user::NotifyKeyDown(user::VK_LBUTTON);
    QTimer::singleShot(20, [] { user::NotifyKeyUp(user::VK_LBUTTON); });
    WaitForMouseRelease();
    // 0x8000 is the bit that says the key is down now; returning before the release at 20 ms would
    // leave it set.
    EXPECT_EQ(user::GetAsyncKeyState(user::VK_LBUTTON) & 0x8000, 0);
}

TEST(WaitForEscKey, WaitsForEscDownAndUpAgain)
{
    // The key is down before the wait starts, so a loaded machine that runs
    // both timers between two samples cannot hide the press from it.
    user::ResetKeyState();
    user::NotifyKeyDown(user::VK_ESCAPE);
    bool released = false;
    QTimer::singleShot(30, [&released] {
        released = true;
        user::NotifyKeyUp(user::VK_ESCAPE);
    });
    WaitForEscKey();
    // ESC being down is not enough to end the wait; the release 30 ms later has to come first.
    EXPECT_TRUE(released);
}
