// Wire-number generation: the sample, the base check and the base a format
// change leaves as tables; the settings read (a stored base that does not
// suit its format) and written at every close; the dialog refusing a blank
// base; and Generate in the running program on the saved start/stop circuit:
// the numbers drawn, the label counts emptied, the diagram modified, Undo
// taking the numbers away again.

#include "app/documents/wire_number_dialog.h"

#include "app/commands/commands.h"
#include "app/commands/menus.h"
#include "app/display/diagram_surfaces.h"
#include "app/editing/undo_service.h"
#include "app/mainwindow/main_window.h"
#include "app/project/diagram_loading.h"
#include "engine/rw16.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_window_support.h"
#include "tests/app/settings/settings_test_support.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <filesystem>

namespace relaywright {
namespace {

namespace fs = std::filesystem;

// ---- The rules -----------------------------------------------------------------

TEST(WireNumberRules, TheSampleShowsTheNumberOfRungOne)
{
    // `second` is the text expected under the "(Sample)" line; the test puts that heading and its
    // line break in front itself.
    struct Case {
        WireNumberChoices choices;
        const char* second;
    };
    // Fills in only the five fields that shape the number, so the connection and extra-label
    // choices keep their defaults in every case.
    const auto choices = [](int32_t format, const char* prefix, int32_t separator, const char* base,
                            const char* suffix) {
        WireNumberChoices c;
        c.format = format;
        c.prefix = prefix;
        c.separator = separator;
        c.base = base;
        c.suffix = suffix;
        return c;
    };
    // Case one traces as rung 1 followed by base "01", giving "101", with the dash of separator 2
    // after the prefix. Format 0 shows the base without the rung, hence "X 5 Y". A blank prefix or
    // suffix brings no separator with it, so "7" stands alone, and " P " and " S " lose their
    // spaces before they are joined.
    for (const Case& c : std::initializer_list<Case>{
             {choices(1, "W", 2, "01", ""), "W-101"},
             {choices(0, "X", 1, "5", "Y"), "X 5 Y"},
             {choices(0, "", 2, "7", ""), "7"},
             {choices(2, " P ", 3, "ab", " S "), "P.1ab.S"},
             {choices(3, "", 0, "A", "Z"), "1AZ"},
         })
        EXPECT_EQ(wireNumberSample(c.choices), std::string("(Sample)\r\n") + c.second) << c.second;
}

TEST(WireNumberRules, TheBaseCheckAndTheBaseAFormatChangeLeaves)
{
    struct Check {
        int32_t format;
        const char* base;
        bool valid;
    };
    // Spaces around digits are accepted, but a blank base fails for digits and letters alike. "-1"
    // fails because a sign is not a digit, and the byte C4 because only A to Z count as letters,
    // whatever a character set may say about it.
    for (const Check& c : std::initializer_list<Check>{{0, "1", true},   {0, " 01 ", true}, {1, "100", true},
                                                       {0, "", false},   {0, "  ", false},  {0, "1a", false},
                                                       {1, "-1", false}, {2, "ab", true},   {3, "aZ", true},
                                                       {2, "a1", false}, {3, "", false},    {3, "\xC4", false}})
        EXPECT_EQ(wireNumberBaseValid(c.format, c.base), c.valid) << c.format << " '" << c.base << "'";

    // A base that still suits the new format is kept, with its letters turned to the format's
    // case. One that does not suit starts again at that format's first value: "1", "a" or "A".
    EXPECT_EQ(baseForFormat(2, "AB"), "ab");
    EXPECT_EQ(baseForFormat(0, "ab"), "1");
    EXPECT_EQ(baseForFormat(3, "ab"), "AB");
    EXPECT_EQ(baseForFormat(2, "12"), "a");
    EXPECT_EQ(baseForFormat(3, ""), "A");
    EXPECT_EQ(baseForFormat(1, "12"), "12");
    // What the user types is trimmed and, for format 3, raised to capitals, so " ab " is taken as
    // "AB" and not refused.
    EXPECT_EQ(enteredBase(3, " ab "), "AB");
    EXPECT_EQ(enteredBase(0, " 12 "), "12");
    EXPECT_EQ(baseCaption(1), "Starting Value:");
    EXPECT_EQ(baseCaption(2), "Starting Letters:");
}

class WireNumberSettings : public testing::SettingsFolderTest {};

TEST_F(WireNumberSettings, AStoredBaseThatDoesNotSuitItsFormatStartsAgainAtOne)
{
    // Must come before anything is written, while the settings folder still has no section to read
    // from.
    EXPECT_EQ(ReadWireNumberChoices(), WireNumberChoices{}) << "defaults: dash, format 0, base 1";
    // Each value here is bad in its own way: "AB" cannot be a base for digit format 0, separator 9
    // is out of range and the prefix carries spaces. The separator comes back as 3, the dot, and
    // not as the default dash, which is 2.
    writeMain("[Wire Number Generator]\nNumber Format=0\nBase=AB\nSeparator Type=9\nPrefix= W \n");
    WireNumberChoices read = ReadWireNumberChoices();
    EXPECT_EQ(read.base, "1");
    EXPECT_EQ(read.format, 0);
    EXPECT_EQ(read.separator, 3);
    EXPECT_EQ(read.prefix, "W");

    WireNumberChoices written;
    written.separateConnections = 1;
    written.extraLabels = 1;
    written.separator = 0;
    // Format 3 and base "AB" have to suit each other, or reading would replace the base and the
    // round trip would not compare equal.
    written.format = 3;
    written.prefix = "P";
    written.base = "AB";
    written.suffix = "S";
    WriteWireNumberChoices(written);
    EXPECT_EQ(ReadWireNumberChoices(), written);
}

// ---- The dialog ------------------------------------------------------------------

class WireNumberDialog : public testing::SettingsFolderTest {
protected:
    // Catches the message boxes the dialog raises, so a test can look at their text, title and
    // flags afterwards.
    testing::MessageRecorder messages_;
};

TEST_F(WireNumberDialog, FormatChangesTurnTheBaseAndItsCaption)
{
    // Written before the form is built, because the form shows the stored choices as soon as it is
    // constructed.
    writeMain("[Wire Number Generator]\nNumber Format=3\nBase=AB\n");
    frmGenerateWireNumbers form;
    EXPECT_EQ(form.ctcomboFormatTypes->currentIndex(), 3);
    EXPECT_EQ(form.txtBase->text(), QStringLiteral("AB"));
    EXPECT_EQ(form.lblBase->text(), QStringLiteral("Starting Letters:"));
    // The label breaks the line with "\n" alone, whereas wireNumberSample returns "\r\n".
    EXPECT_EQ(form.lblSample->text(), QStringLiteral("(Sample)\n1AB"));
    // Going from format 3 to 2 only changes the case of "AB". The next change, to digit format 0,
    // cannot keep letters and leaves "1".
    form.ctcomboFormatTypes->setCurrentIndex(2);
    EXPECT_EQ(form.txtBase->text(), QStringLiteral("ab"));
    form.ctcomboFormatTypes->setCurrentIndex(0);
    EXPECT_EQ(form.txtBase->text(), QStringLiteral("1"));
    EXPECT_EQ(form.lblBase->text(), QStringLiteral("Starting Value:"));
    EXPECT_EQ(form.lblSample->text(), QStringLiteral("(Sample)\n1"));
    // No button is pressed between these edits and the check: the sample follows each change by
    // itself. Separator 1 is a space, which gives "X 5 Y".
    form.ctcomboSeparator->setCurrentIndex(1);
    form.txtPrefix->setText(QStringLiteral("X"));
    form.txtBase->setText(QStringLiteral("5"));
    form.txtSuffix->setText(QStringLiteral("Y"));
    EXPECT_EQ(form.lblSample->text(), QStringLiteral("(Sample)\nX 5 Y"));

    // isVisibleTo is asked because the form is never shown here; plain isVisible would be false
    // for every child.
    EXPECT_TRUE(form.picConnectionType[0]->isVisibleTo(&form));
    EXPECT_FALSE(form.picConnectionType[1]->isVisibleTo(&form));
    // The extra-label option swaps pictures 0 and 1, which share one place on the form, while
    // picture 2 stays as it was.
    form.ctoptOneWireExtraLabels[1]->setChecked(true);
    EXPECT_FALSE(form.picConnectionType[0]->isVisibleTo(&form));
    EXPECT_TRUE(form.picConnectionType[1]->isVisibleTo(&form));
    EXPECT_EQ(form.picConnectionType[1]->geometry(), form.picConnectionType[0]->geometry());
    EXPECT_TRUE(form.picConnectionType[2]->isVisibleTo(&form));
}

TEST_F(WireNumberDialog, ABlankBaseIsRefusedAndCancelStillWritesTheChoices)
{
    frmGenerateWireNumbers form;
    form.txtBase->setText(QStringLiteral("  "));
    form.cmdGenerate->click();
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "The starting value field can only contain the letters 0-9.");
    EXPECT_EQ(messages_.shown[0].title, "Invalid Base Text Character");
    EXPECT_EQ(messages_.shown[0].flags, msgbox::kIconInformation);
    EXPECT_EQ(form.result(), 0) << "the dialog stays open";
    form.ctcomboFormatTypes->setCurrentIndex(1); // the blank base becomes "1"
    form.txtPrefix->setText(QStringLiteral(" W "));
    form.ctoptConnectionType[1]->setChecked(true);
    // Cancel stores the choices too, so the settings read below hold the new format and the prefix
    // without its spaces.
    form.cmdCancel->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    const WireNumberChoices stored = ReadWireNumberChoices();
    EXPECT_EQ(stored.format, 1);
    EXPECT_EQ(stored.base, "1");
    EXPECT_EQ(stored.prefix, "W");
    EXPECT_EQ(stored.separateConnections, 1);
}

TEST_F(WireNumberDialog, LettersRefusedWithTheirOwnMessage)
{
    // Format 2 takes letters, so the digit in "b2" must bring the message about A-Z and not the
    // one about 0-9.
    writeMain("[Wire Number Generator]\nNumber Format=2\nBase=b\n");
    frmGenerateWireNumbers form;
    form.txtBase->setText(QStringLiteral("b2"));
    form.cmdGenerate->click();
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "The base text field can only contain the letters A-Z.");
}

// ---- Generate in the program ------------------------------------------------------

class GenerateWireNumbers : public ::testing::Test {
protected:
    // A fatal failure in here makes gtest skip the test body but still run TearDown, so the
    // program is stopped in either case.
    void SetUp() override
    {
        main_ = program_.start();
        ASSERT_NE(main_, nullptr);
        program_test::ProgramInHome::showSingleWindow(*main_, 1000, 740);
        const fs::path file = fs::path(::testing::TempDir()) / "wire_numbers_start_stop_timer.lad";
        // The program opens a copy in the temporary folder, so the saved circuit in the test data
        // stays unchanged. Overwriting lets a copy from an earlier run be replaced.
        fs::copy_file(RW_TEST_DATA_DIR "/run/start_stop_timer.lad", file, fs::copy_options::overwrite_existing);
        OpenDiagram(file.string());
        // Finding a symbol in the grid is the proof that the circuit was loaded, as OpenDiagram's
        // outcome is not looked at.
        ASSERT_GT(GETLADINDEXSYMBOLPTR(1, 1, 2), 0) << "the saved circuit opened";
        RedrawDiagramWindows();
        event_pump::settle();
    }
    void TearDown() override { program_.stop(); }

    static std::string wireNumbers()
    {
        // The engine's string has to be handed back through RW16_FREESTRING, so it is copied
        // first. A null result counts as no numbers.
        char* text = GETUNIQUEWIRENUMBERSDELIMITEDSTRING();
        std::string out = text ? text : "";
        RW16_FREESTRING(text);
        return out;
    }
    static int32_t labelCountUpper()
    {
        // Action -2 answers with the upper index of the label counts, so the record passed along
        // carries nothing. The test expects 1 after one entry is put at index 1, and 0 or less
        // once the array is emptied.
        rw::WIRENUMBERLABELCOUNT unused{};
        return ACCESSWIRENUMBERLABELCOUNTARRAY(-2, 0, unused);
    }

    program_test::ProgramInHome program_;
    // Handed out by program_.start() and not deleted here; use it only until program_.stop().
    frmmain* main_ = nullptr;
};

TEST_F(GenerateWireNumbers, TheNumbersShowUndoTakesThemAwayAndTheLabelCountsAreEmpty)
{
    testing::MessageRecorder messages;
    ASSERT_EQ(wireNumbers(), "");
    // One old count is planted so that emptying the array can be seen. The zeroed record ends the
    // three copied letters of the name.
    rw::WIRENUMBERLABELCOUNT old{};
    std::memcpy(old.LabelName, "OLD", 3);
    old.UsedCount = 4;
    ACCESSWIRENUMBERLABELCOUNTARRAY(1, 1, old);
    ASSERT_EQ(labelCountUpper(), 1);
    // Cleared first, so that a nonzero flag after the command comes from generating and not from
    // opening the circuit.
    ACCESSDIAGRAMMODIFIEDFLAG(0);
    // A deep copy, because the picture has to survive two redraws to be compared with the diagram
    // after Undo.
    const QImage before = main_->picwindow(0).pixels().copy();

    // Command 204 opens the dialog; it generates with "W", dash and 101.
    QTimer::singleShot(0, [] {
        // This runs inside the dialog's own event loop. It has to be queued before Execute, which
        // does not return until the dialog is closed.
        auto* form = dynamic_cast<frmGenerateWireNumbers*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->ctcomboFormatTypes->setCurrentIndex(1);
        form->txtPrefix->setText(QStringLiteral("W"));
        form->ctcomboSeparator->setCurrentIndex(2);
        form->txtBase->setText(QStringLiteral("01"));
        EXPECT_TRUE(form->grab().save(QString::fromStdString(::testing::TempDir() + "generate_wire_numbers.png")));
        form->cmdGenerate->click();
    });
    ASSERT_TRUE(main_->commandBars().dispatch().Execute(CommandBar::MainMenu, 204));
    event_pump::settle();

    const std::string numbers = wireNumbers();
    // Format 1 puts the rung before the base, so "01" becomes 201 on rung 2, just as the sample
    // shows 101 for rung 1.
    EXPECT_NE(numbers.find("W-201"), std::string::npos) << numbers;
    EXPECT_LE(labelCountUpper(), 0) << "the label counts are emptied";
    EXPECT_NE(ACCESSDIAGRAMMODIFIEDFLAG(2), 0) << "the diagram is modified";
    EXPECT_EQ(LastUndoKind(), kUndoGenerateWireNumbers);
    EXPECT_NE(main_->picwindow(0).pixels(), before) << "the numbers are drawn";
    EXPECT_TRUE(main_->grab().save(QString::fromStdString(::testing::TempDir() + "generated_wire_numbers.png")));
    EXPECT_TRUE(messages.shown.empty());

    UndoLastEdit();
    // Undo changes the engine's data; the windows are redrawn and the events run before pixels are
    // compared. Equal pixels show that nothing but the numbers had changed in the picture.
    RedrawDiagramWindows();
    event_pump::settle();
    EXPECT_EQ(wireNumbers(), "");
    EXPECT_EQ(main_->picwindow(0).pixels(), before);
}

} // namespace
} // namespace relaywright
