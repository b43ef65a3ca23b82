// The Environment Options dialog: the crossover rule and the marks lowered
// at Ok, the scheme preview put back by Cancel, the number boxes, the
// extension check, the settings written at exit, and a picture of each page.

#include "app/options/environment_options.h"

#include "app/circuit/power_switch.h"
#include "app/colours/colour_schemes.h"
#include "app/commands/commands.h"
#include "app/help/active_help.h"
#include "app/options/environment_rules.h"
#include "app/settings/settings.h"
#include "app/startup/program_settings.h"
#include "tests/app/empty_diagram.h"
#include "engine/rw16.h"
#include "platform/profile/profile.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"
#include "tests/app/settings/settings_test_support.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace relaywright {
namespace {

// SetUp puts it at index 5 of Beta's palette, so looking this colour up in the engine answers 5
// while Beta is loaded there and not under Alpha.
constexpr int32_t kMarker = 0x123456; // a palette colour only the scheme "Beta" holds

// ---- The rules ------------------------------------------------------------------

TEST(EnvironmentRules, TheDottedConnectionAloneAllowsTheGap)
{
    // The arguments are the connecting and the non-connecting style; the last member of the result
    // says whether the gap may be chosen. With the connecting style at 0 a requested gap falls
    // back to the hop, so (0, 1) gives {0, 0, false}.
    EXPECT_EQ(coupledCrossoverStyles(1, 1), (CrossoverStyles{1, 1, true}));
    EXPECT_EQ(coupledCrossoverStyles(1, 0), (CrossoverStyles{1, 0, true}));
    EXPECT_EQ(coupledCrossoverStyles(0, 1), (CrossoverStyles{0, 0, false}));
    EXPECT_EQ(coupledCrossoverStyles(0, 0), (CrossoverStyles{0, 0, false}));
}

TEST(EnvironmentRules, ExtensionsOfOneToThreeLettersOrDigits)
{
    // Blanks around the extension are ignored, so " RW " passes, while a blank inside it, as in "L
    // D", is refused.
    for (const char* good : {"LAD", "lad", "L1", "7", " RW "}) EXPECT_TRUE(validDiagramFileExtension(good)) << good;
    for (const char* bad : {"", "   ", "LADD", "a.b", "L D", ".la", "L\xC4"})
        EXPECT_FALSE(validDiagramFileExtension(bad)) << bad;
}

TEST(EnvironmentRules, TheGridSampleHasADotEverySpacingFromOneOne)
{
    // Spacing 5 across and 4 down puts dots at x = 1, 6, 11, 16 and y = 1, 5, 9, so (16, 9) is the
    // last dot of the 20 by 12 picture. The colour argument keeps red in its lowest byte, where
    // QRgb keeps blue.
    const QImage sample = snapGridSample(20, 12, 5, 4, 0x0000FF); // red
    const QRgb red = qRgb(255, 0, 0), white = qRgb(255, 255, 255);
    EXPECT_EQ(sample.pixel(1, 1), red);
    EXPECT_EQ(sample.pixel(6, 1), red);
    EXPECT_EQ(sample.pixel(16, 9), red);
    EXPECT_EQ(sample.pixel(0, 0), white);
    EXPECT_EQ(sample.pixel(2, 1), white);
    EXPECT_EQ(sample.pixel(1, 3), white);
}

// ---- The dialog -------------------------------------------------------------------

ColorScheme namedScheme(const std::string& name, int32_t background)
{
    ColorScheme scheme;
    SetDefaultColorScheme(scheme);
    scheme.Name = name;
    scheme.Background = background;
    return scheme;
}

// Gives each test a two-scheme file and a known state in the program settings and the engine. Both
// outlive a test, so TearDown puts back what later tests would otherwise start from.
class EnvironmentOptions : public testing::SettingsFolderTest {
protected:
    void SetUp() override
    {
        SettingsFolderTest::SetUp();
        savedSettings_ = programSettings();
        resetEngineToEmptyDiagram();
        // Makes room for the marks the crossover test sets at (2, 3) and (4, 4).
        SIZELADXOVERARRAY(6, 6);
        ColorScheme beta = namedScheme("Beta", rgbColour(0, 0, 64));
        beta.Palette[5] = kMarker;
        writeSchemes({namedScheme("Alpha", rgbColour(10, 10, 10)), beta});
        AppSettings& app = programSettings().app;
        app = AppSettings{};
        app.DiagramFileExtension = "LAD";
        app.AutoSaveEnabled = 1;
        app.AutoSaveDelay = 5;
        app.ActiveMouseCursor = true;
        // The current scheme is held twice, in the program settings and in the engine. Both must
        // start as Alpha, because the tests check the two separately.
        programSettings().colorSchemes[kDisplayScheme] = namedScheme("Alpha", rgbColour(10, 10, 10));
        handSchemeToEngine(kDisplayScheme, programSettings().colorSchemes[kDisplayScheme]);
        SETXOVERCONNECTION(0);
        SETXOVERNOCONNECTION(0);
        // Works out the number of crossover variants from the two styles, so it has to follow both
        // setters; 0 and 0 allow two.
        SETXOVERSELECTIONS();
        SETSNAPGRIDVALUE(0, 5);
        SETSNAPGRIDVALUE(1, 5);
        SETSNAPGRIDCOLOR(kBasicColours[8]);
    }
    void TearDown() override
    {
        programSettings() = savedSettings_;
        ColorScheme scheme;
        applyDefaultColorScheme(scheme);
        // Restoring the program settings does not reach the engine's own copy of the scheme, so
        // the default one is handed over here.
        handSchemeToEngine(kDisplayScheme, scheme);
        SETXOVERSELECTIONS();
        SIZELADXOVERARRAY(0, 0);
        SettingsFolderTest::TearDown();
    }

    void writeSchemes(const std::vector<ColorScheme>& schemes) const
    {
        // Opening the stream empties an existing file. The records follow one another without a
        // separator, in the order given, and binary mode keeps their bytes as encoded.
        std::ofstream out(toFileSystemPath(ColorSchemeFile()), std::ios::binary);
        for (const ColorScheme& scheme : schemes) {
            const ColorSchemeBytes bytes = encodeColorScheme(scheme);
            out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
    }
    // findText gives -1 for a name that is not in the list, which would clear the choice instead,
    // so the name must be one the form has loaded.
    static void choose(QComboBox& combo, const char* name) { combo.setCurrentIndex(combo.findText(name)); }
    static void typeInto(QSpinBox& box, const char* text)
    {
        auto* line = box.findChild<QLineEdit*>();
        // Selecting the old text makes the first key replace it; otherwise the digits would be
        // added to the number already there.
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return); // Enter holds the value to its range
    }
    static std::string mainKey(const char* section, const char* key)
    {
        // A missing key reads as "?", which no test expects, so a value that was not written shows
        // up as a mismatch.
        return profile::readString(toFileSystemPath(MainSettingsFile()), section, key, "?", 255);
    }
    static std::string generalKey(const char* section, const char* key)
    {
        return profile::readString(toFileSystemPath(GeneralSettingsFile()), section, key, "?", 255);
    }

    ProgramSettings savedSettings_;
};

TEST_F(EnvironmentOptions, ConnectingStyleZeroForcesTheOtherToZeroAndMarksAreLoweredAtOk)
{
    // The form takes its starting choices from the engine when it is constructed, so the styles
    // are set before it.
    SETXOVERCONNECTION(1);
    SETXOVERNOCONNECTION(1);
    frmSetup form;
    EXPECT_TRUE(form.ctoptConnected[1]->isChecked());
    EXPECT_TRUE(form.ctoptNotConnected[1]->isChecked());
    EXPECT_TRUE(form.ctoptNotConnected[1]->isEnabled());

    form.ctoptConnected[0]->setChecked(true);
    EXPECT_TRUE(form.ctoptNotConnected[0]->isChecked()) << "the gap needs the dot: the hop is chosen";
    EXPECT_FALSE(form.ctoptNotConnected[1]->isEnabled());
    EXPECT_EQ(form.Image1[3]->pixmap().toImage(), form.gapPicture(false).toImage());
    // Choosing the dot again makes the gap available but does not bring back the earlier choice of
    // it.
    form.ctoptConnected[1]->setChecked(true);
    EXPECT_TRUE(form.ctoptNotConnected[1]->isEnabled());
    EXPECT_EQ(form.Image1[3]->pixmap().toImage(), form.gapPicture(true).toImage());
    EXPECT_TRUE(form.ctoptNotConnected[0]->isChecked()) << "the non-connecting choice stays";

    // A click on the gap's picture chooses the gap: one variant only, so a
    // mark of 2 (a second variant) comes down to 1.
    SETXOVERCONNECTION(0);
    // This resets the engine behind the open form, whose own buttons still have the dotted
    // connection chosen, so the gap's picture can still take the click below.
    SETXOVERNOCONNECTION(0);
    SETXOVERSELECTIONS();
    ASSERT_EQ(GETXOVERMAXSELECTIONS(), 2);
    SETLADXOVER(2, 3, 2);
    // This mark is already within the new limit of 1 and has to come through Ok unchanged.
    SETLADXOVER(4, 4, 1);
    QTest::mouseClick(form.Image1[3], Qt::LeftButton);
    EXPECT_TRUE(form.ctoptNotConnected[1]->isChecked());
    form.cmdOk->click();
    EXPECT_EQ(GETXOVERCONNECTION(), 1);
    EXPECT_EQ(GETXOVERNOCONNECTION(), 1);
    EXPECT_EQ(GETXOVERMAXSELECTIONS(), 1);
    EXPECT_EQ(GETLADXOVER(2, 3), 1);
    EXPECT_EQ(GETLADXOVER(4, 4), 1);
}

TEST_F(EnvironmentOptions, AChosenSchemeShowsAtOnceCancelPutsTheOldOneBackOkKeepsIt)
{
    {
        frmSetup form;
        EXPECT_EQ(form.ctcomboSchemes->currentText(), "Alpha");
        choose(*form.ctcomboSchemes, "Beta");
        EXPECT_EQ(rw::le::trim(programSettings().colorSchemes[kDisplayScheme].Name), "Beta");
        // The preview has to reach the engine as well as the settings, and Cancel has to undo
        // both.
        EXPECT_EQ(GETSCHEMEBASICCOLORINDEXFROMCOLOR(kMarker), 5) << "the engine draws with it";
        form.cmdCancel->click();
        EXPECT_EQ(rw::le::trim(programSettings().colorSchemes[kDisplayScheme].Name), "Alpha");
        EXPECT_NE(GETSCHEMEBASICCOLORINDEXFROMCOLOR(kMarker), 5);
    }
    {
        frmSetup form;
        form.show();
        choose(*form.ctcomboSchemes, "Beta");
        form.close(); // the close box
        EXPECT_EQ(rw::le::trim(programSettings().colorSchemes[kDisplayScheme].Name), "Alpha");
    }
    frmSetup form;
    choose(*form.ctcomboSchemes, "Beta");
    form.cmdOk->click();
    EXPECT_EQ(rw::le::trim(programSettings().colorSchemes[kDisplayScheme].Name), "Beta");
    EXPECT_EQ(programSettings().colorSchemes[kDisplayScheme].Background, rgbColour(0, 0, 64));
    EXPECT_EQ(GETSCHEMEBASICCOLORINDEXFROMCOLOR(kMarker), 5);
}

TEST_F(EnvironmentOptions, AnUnreadableSchemeGivesTheMessageAndTheDefaultColours)
{
    testing::MessageRecorder messages;
    frmSetup form;
    // The cut leaves Alpha's record whole and 7 bytes of Beta's. It comes after the form has
    // filled its list, so Beta can still be chosen and fails when it is read.
    std::filesystem::resize_file(toFileSystemPath(ColorSchemeFile()), kColorSchemeSize + 7); // damaged now
    choose(*form.ctcomboSchemes, "Beta");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "An error occurred while loading the color scheme 'Beta'. Default colors will be loaded instead.");
    EXPECT_EQ(messages.shown[0].title, "Color Scheme Error");
    EXPECT_EQ(messages.shown[0].flags, msgbox::kOk | msgbox::kIconInformation);
    EXPECT_EQ(rw::le::trim(programSettings().colorSchemes[kDisplayScheme].Name), kDefaultColorSchemeName);
}

TEST_F(EnvironmentOptions, NumberBoxesHoldTheirRanges)
{
    frmSetup form;
    form.show();
    RangedSpinBox& width = *form.ctneditSnapSpacing[1];
    RangedSpinBox& height = *form.ctneditSnapSpacing[0];
    // The range is 2 to 50: a typed 1 is raised to 2 and a typed 80 is lowered to 50 once Enter is
    // pressed.
    typeInto(width, "1");
    EXPECT_EQ(width.text(), "2");
    EXPECT_EQ(form.snapSpacingX(), 2);
    typeInto(height, "80");
    EXPECT_EQ(height.text(), "50");
    EXPECT_EQ(form.snapSpacingY(), 50);
    height.stepBy(1);
    EXPECT_EQ(height.value(), 50) << "the spin stops at 50";
    width.stepBy(-1);
    EXPECT_EQ(width.value(), 2) << "and at 2";

    RangedSpinBox& minutes = *form.ctneditMinutes;
    minutes.setValue(99);
    minutes.stepBy(1);
    EXPECT_EQ(minutes.value(), 99);
    minutes.setValue(1);
    minutes.stepBy(-1);
    EXPECT_EQ(minutes.value(), 1);
    typeInto(minutes, "150");
    EXPECT_EQ(minutes.value(), 99) << "held to 99, the most the settings keep";
    typeInto(minutes, "0");
    EXPECT_EQ(minutes.value(), 1);
    form.cmdOk->click();
    EXPECT_EQ(programSettings().app.AutoSaveDelay, 1);
    // The engine numbers the spacings the other way round from the form's boxes: 0 is the width,
    // here 2, and 1 is the height, here 50.
    EXPECT_EQ(GETSNAPGRIDVALUE(0, 1.0f), 2);
    EXPECT_EQ(GETSNAPGRIDVALUE(1, 1.0f), 50);
}

TEST_F(EnvironmentOptions, AnExtensionOtherThanOneToThreeLettersOrDigitsIsRefused)
{
    testing::MessageRecorder messages;
    frmSetup form;
    form.show();
    // Leaves the General page first, so finding that page visible after the refusal shows that the
    // form went back to it.
    form.selectPage(3);
    form.txtFileNameExtension->setText("L.D");
    form.cmdOk->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, kExtensionMessage);
    EXPECT_TRUE(form.isVisible()) << "the dialog stays open";
    EXPECT_TRUE(form.Picture2[0]->isVisible()) << "on the General page";
    EXPECT_EQ(form.txtFileNameExtension->text(), "LAD") << "the old extension is put back";
    EXPECT_EQ(programSettings().app.DiagramFileExtension, "LAD");

    form.txtFileNameExtension->setText(" rw ");
    form.cmdOk->click();
    EXPECT_EQ(programSettings().app.DiagramFileExtension, "rw");
}

TEST_F(EnvironmentOptions, AfterOkTheSettingsWrittenAtExitHoldEveryValue)
{
    frmSetup form;
    form.show();
    form.ctoptPowerSwitchLabel[1]->setChecked(true);
    form.ctoptPowerIndLight[1]->setChecked(true);
    form.ctoptConnected[1]->setChecked(true);
    form.ctoptNotConnected[1]->setChecked(true);
    form.ctoptLoadDiagram[1]->setChecked(true);
    form.txtFileNameExtension->setText("RLD");
    form.ctchkAutoSaveEnabled->setChecked(false);
    typeInto(*form.ctneditMinutes, "12");
    typeInto(*form.ctneditSnapSpacing[1], "7");
    typeInto(*form.ctneditSnapSpacing[0], "9");
    // The colour dialog is modal and click() does not return until it closes, so its answer is
    // queued beforehand. The zero timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [] {
        if (auto* dialog = dynamic_cast<QColorDialog*>(QApplication::activeModalWidget())) {
            dialog->setCurrentColor(QColor(10, 20, 30));
            dialog->accept();
        }
    });
    form.Command4->click();
    EXPECT_EQ(form.snapColour(), rgbColour(10, 20, 30));
    EXPECT_EQ(form.Picture1->pixmap().toImage().pixelColor(1, 1), QColor(10, 20, 30)) << "the sample shows it";
    choose(*form.ctcomboSchemes, "Beta");
    form.ctcheckConvertToSchemeColors->setChecked(true);
    EXPECT_EQ(ACCESSCONVERTTOSCHEMECOLORS(2), 1) << "the convert box takes effect at once";
    form.ctchkReverseMouseWheel->setChecked(true);
    form.ctchkActiveCursor->setChecked(false);
    form.cmdOk->click();

    EXPECT_EQ(powerSwitchControls().pictureIndex, powerSwitchPictureIndex(kPowerOff, -1))
        << "the switch shows the I/O pictures";
    SaveSettings(programSettings());
    EXPECT_EQ(mainKey("Power Switch", "Label Type"), "-1");
    EXPECT_EQ(mainKey("Power Switch", "Indicator Type"), "-1");
    EXPECT_EQ(mainKey("Wire Connection", "Dot"), "1");
    EXPECT_EQ(mainKey("Wire Connection", "No Jumper"), "1");
    // The keys spell yes and no in three ways, as -1, as 1 or 0, and as True or False, and the
    // exact text is compared.
    EXPECT_EQ(mainKey("Files", "Load Last Diagram"), "True");
    EXPECT_EQ(mainKey("Files", "FileName Extension"), "RLD");
    EXPECT_EQ(generalKey("Auto Save", "Enabled"), "0");
    EXPECT_EQ(generalKey("Auto Save", "Delay"), "12");
    EXPECT_EQ(mainKey("Drawing Layer Snap Grid", "Grid Width"), "7");
    EXPECT_EQ(mainKey("Drawing Layer Snap Grid", "Grid Height"), "9");
    // The colour is written as one decimal number with red in the lowest byte: 10 + 20 * 256 + 30
    // * 65536 = 1971210.
    EXPECT_EQ(mainKey("Drawing Layer Snap Grid", "Grid Color Index"), std::to_string(rgbColour(10, 20, 30)));
    EXPECT_EQ(mainKey("Color Scheme", "Name"), "Beta");
    EXPECT_EQ(mainKey("Color Scheme", "Convert Colors"), "1");
    EXPECT_EQ(mainKey("Mouse Wheel", "Reverse"), "True");
    EXPECT_EQ(mainKey("Active Mouse Cursor", "Enabled"), "False");
}

TEST_F(EnvironmentOptions, ARunningCircuitKeepsThePicturesOfItsState)
{
    SETGLBPOWERSWITCH(kPowerOn);
    frmSetup form;
    form.ctoptPowerSwitchLabel[1]->setChecked(true);
    form.ctoptPowerIndLight[1]->setChecked(true);
    form.cmdOk->click();
    EXPECT_EQ(powerSwitchControls().pictureIndex, powerSwitchPictureIndex(kPowerOn, -1));
    EXPECT_EQ(powerSwitchControls().indicator, powerIndicatorColour(kPowerOn, -1));
    // TearDown does not touch the power switch, so it is turned off here. The checks above must
    // stay EXPECT, since a failing ASSERT would leave the test before this line.
    SETGLBPOWERSWITCH(kPowerOff);
}

TEST_F(EnvironmentOptions, TheOptionsCommandOpensTheForm)
{
    bool opened = false;
    // OptionsCommand returns once the modal form is closed, so the closing click is queued first.
    // If some other window is on top, the flag stays false.
    QTimer::singleShot(0, [&opened] {
        if (auto* form = dynamic_cast<frmSetup*>(QApplication::activeModalWidget())) {
            opened = true;
            form->cmdCancel->click();
        }
    });
    MainCommands().OptionsCommand(2);
    EXPECT_TRUE(opened);
}

TEST_F(EnvironmentOptions, EachPageShowsWithItsHelpTopic)
{
    frmSetup form;
    form.show();
    event_pump::settle();
    const char* names[] = {"general", "snap_to_grid", "colors", "mouse"};
    for (int page = 0; page < 4; ++page) {
        QTest::mouseClick(form.Option1[page], Qt::LeftButton);
        for (int other = 0; other < 4; ++other) EXPECT_EQ(form.Picture2[other]->isVisible(), other == page);
        // The page number is the third part of the help topic, so each tab must report a topic of
        // its own.
        EXPECT_EQ(activeHelpState().lastTopic, GETACTIVEHELPID(30, 0, page, 0, 0));
        EXPECT_TRUE(form.grab().save(
            QString::fromStdString(::testing::TempDir() + "environment_options_" + names[page] + ".png")));
    }
    EXPECT_EQ(form.height(), 8640 / 15 - 25);
    EXPECT_LT(form.Option1[0]->x() + form.Option1[0]->width(), form.Option1[1]->x()) << "the tabs side by side";
}

} // namespace
} // namespace relaywright
