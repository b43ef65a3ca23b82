// The Ladder Diagram Options dialog on the engine: the modified flag and the
// previewed layout through "Cancel" and "Ok", the nearest size on a font
// change, a font that is not installed, blank samples, font names entering
// the font table at "Ok" only; the legend page: an empty legend, a picture
// of its box's size taken and one pixel wider refused, a newer file refused,
// a text's line break, read-Ok-save-reopen, the project's slot files left
// alone until "Ok", a failed "Save As..."; and pictures of the three pages
// and of the border on a picture.

#include "app/options/diagram_options.h"

#include "app/commands/commands.h"
#include "app/controls/animated_border.h"
#include "app/help/active_help.h"
#include "app/controls/persistent_picture.h"
#include "app/editing/fonts.h"
#include "app/editing/new_diagram.h"
#include "app/help/active_help.h"
#include "app/mainwindow/properties_pane_widget.h"
#include "app/options/file_browser.h"
#include "app/options/legend_page.h"
#include "app/project/legend_files.h"
#include "app/settings/settings.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "shared/le_codec.h"
#include "tests/app/event_pump.h"
#include "tests/app/file_bytes.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_test_support.h"
#include "tests/app/project/legend_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace relaywright {
namespace {

namespace fs = std::filesystem;
using legend_test::bitmapFile;
using legend_test::clearEngineLegend;
using legend_test::slotPicture;
using legend_test::legendObject;
using legend_test::textBox;

// The engine call both reads and writes: 2 asks for the flag, while 0 clears it and -1 sets it, as
// the tests below use it.
bool modified() { return ACCESSDIAGRAMMODIFIEDFLAG(2) != 0; }
// A first argument of 0 reads the layout and ignores the second; 1 stores the second.
int32_t layout() { return ACCESSDIAGRAMSPACINGTEXTLAYOUTTYPE(0, 0); }

// Copies the names out of the engine, whose entries count from 1. TearDown puts the list back, and
// the tests compare it to see whether a name was added.
std::vector<std::string> fontTable()
{
    std::vector<std::string> names;
    for (int32_t n = 1; n <= GETUBFONTTABLE(); ++n) names.push_back(FontTableName(n));
    return names;
}

// The screenshot legend: text boxes aligned left-top, centred and
// right-bottom, two picture boxes with pictures and one without, a frame,
// a line and a page count.
LegendWorkingCopy screenshotLegend()
{
    // Coordinates are those of the drawing and include both corners: the frame from 100 to 579 and
    // from 200 to 419 is 480 by 220 pixels. The `sizes` below repeat this as left, top, width and
    // height, so the two must change together.
    LegendWorkingCopy copy;
    rw::DRAWINGOBJECT frame = legendObject(3, 100, 200, 579, 419);
    frame.ForeColor = 0x000000;
    frame.FillColor = 0xF0F0FF;
    frame.LineWidth = 2;
    copy.objects.push_back(frame);
    const std::array<int32_t, 3> alignments = {0, 1 | 4, 2 | 8};
    for (size_t i = 0; i < 3; ++i) {
        rw::DRAWINGOBJECT text = textBox(110, 210 + 45 * static_cast<int32_t>(i), 330,
                                         250 + 45 * static_cast<int32_t>(i), 1);
        // Param3 holds alignment and font style in one value, so the bits are joined: the second
        // text gets 1 | 4 with bold, the third 2 | 8 with italic.
        text.Param3 = alignments[i] | (i == 1 ? kStyleBold : 0) | (i == 2 ? kStyleItalic : 0);
        copy.objects.push_back(text);
    }
    for (int32_t box = 0; box < 3; ++box)
        copy.objects.push_back(legendObject(kLegendPictureBox, 350 + 75 * box, 210, 419 + 75 * box, 269));
    copy.objects.push_back(legendObject(2, 100, 350, 579, 350));
    rw::DRAWINGOBJECT pages = legendObject(kLegendPageCount, 110, 370, 330, 400);
    pages.Param1 = 1;
    pages.Param2 = 10;
    copy.objects.push_back(pages);
    copy.textBoxCaptions = {"Drawn by: A. Teacher", "START / STOP\r\nLesson 4", "Sheet"};
    copy.fontNames = {DefaultFontName()};
    copy.sizes = {100, 200, 480, 220};
    // The boxes are 70 by 60 pixels. The first picture fills its box exactly, the second is
    // smaller than its box and the third box stays empty, so the picture shows the three cases
    // side by side.
    copy.pictureBoxBitmaps = {bitmapFile(qRgb(0, 90, 200), 70, 60), bitmapFile(qRgb(240, 160, 0), 40, 30), {}};
    return copy;
}

// Runs the dialog against the real engine. The engine's state and the program settings outlast a
// test, so SetUp keeps what a test may change and TearDown puts it back. A test that touches more
// of the engine needs its own entry in both.
class DiagramOptions : public ::testing::Test {
protected:
    fs::path folder;

    void SetUp() override
    {
        program_test::TestFolders prepared = program_test::prepareProgramTest("diagram_options_");
        folder = prepared.folder;
        // The data root is pointed into the test's own folder before the folders are put to use,
        // so files written under it disappear with that folder in TearDown.
        prepared.folders.dataRoot = folder.string();
        program_test::useFolders(prepared);
        fs::create_directories(folder / "Legends");
        fs::create_directories(folder / "Pictures");
        clearEngineLegend();
        keptLayout_ = layout();
        keptFonts_ = fontTable();
        // The order description, wire ID, terminal ID holds for the style arrays here and for the
        // dialog's control arrays: index 1 of a font box is the wire ID style.
        GETDLLDESCRIPTIONZOOM100STRUCTURE(keptStyles_[0]);
        GETDLLWIREIDZOOM100STRUCTURE(keptStyles_[1]);
        GETDLLTERMINALIDZOOM100STRUCTURE(keptStyles_[2]);
        for (int32_t window = 0; window < 2; ++window) {
            keptZoom_[window] = GETSCREENZOOMVALUE(window);
            GETDLLDESCRIPTIONSTRUCTURE(window, keptWindowStyles_[window][0]);
            GETDLLWIREIDSTRUCTURE(window, keptWindowStyles_[window][1]);
            GETDLLTERMINALIDSTRUCTURE(window, keptWindowStyles_[window][2]);
        }
        for (int32_t entry = 0; entry < 3; ++entry) GETDLLSYMBOLSIZESTRUCTURE(keptSizes_[entry], entry);
        keptSettings_ = programSettings();
        // The three styles in the default font at 10 points.
        const int32_t font = ADDFONTNAMETOFONTTABLE(DefaultFontName().c_str());
        // Starts from the kept styles and replaces only font and size, so the style bits remain
        // those in `keptStyles_`. The test of "Ok" without changes relies on that.
        DiagramTextStyles styles = keptStyles_;
        for (rw::FONTOPTIONS& style : styles) {
            style.FontIndex = font;
            style.FontSize = 10.0f;
        }
        SETDLLDESCRIPTIONZOOM100STRUCTURE(styles[0]);
        SETDLLWIREIDZOOM100STRUCTURE(styles[1]);
        SETDLLTERMINALIDZOOM100STRUCTURE(styles[2]);
        // Comes after the other engine calls, so a test starts unmodified whatever those calls did
        // to the flag.
        ACCESSDIAGRAMMODIFIEDFLAG(0);
    }
    void TearDown() override
    {
        SetFileBrowserHandler(nullptr);
        clearEngineLegend();
        ACCESSDIAGRAMSPACINGTEXTLAYOUTTYPE(1, keptLayout_);
        // "Ok" can lengthen the font table, so it is cut to its old length before the old names
        // are written back, counting from 1.
        SIZEFONTTABLEARRAY(static_cast<int32_t>(keptFonts_.size()));
        for (size_t i = 0; i < keptFonts_.size(); ++i) SETFONTNAME(static_cast<int32_t>(i + 1), keptFonts_[i].c_str());
        SETDLLDESCRIPTIONZOOM100STRUCTURE(keptStyles_[0]);
        SETDLLWIREIDZOOM100STRUCTURE(keptStyles_[1]);
        SETDLLTERMINALIDZOOM100STRUCTURE(keptStyles_[2]);
        for (int32_t entry = 0; entry < 3; ++entry) SETDLLSYMBOLSIZESTRUCTURE(keptSizes_[entry], entry);
        for (int32_t window = 0; window < 2; ++window) {
            SETDLLDESCRIPTIONSTRUCTURE(window, keptWindowStyles_[window][0]);
            SETDLLWIREIDSTRUCTURE(window, keptWindowStyles_[window][1]);
            SETDLLTERMINALIDSTRUCTURE(window, keptWindowStyles_[window][2]);
            SETSCREENZOOMVALUE(window, keptZoom_[window]);
        }
        programSettings() = keptSettings_;
        // Cleared after the layout and styles are back, so restoring them does not leave the
        // diagram modified for the next test.
        ACCESSDIAGRAMMODIFIEDFLAG(0);
        fs::remove_all(folder);
    }

    // Answers the next file browser with `path` (an empty path cancels).
    static void chooseFile(const fs::path& path)
    {
        // The lambda holds its own copy of the path, so the caller's may go away. TearDown removes
        // the handler, which keeps this answer from reaching a later test.
        SetFileBrowserHandler([path](const FileBrowserRequest&) {
            FileBrowserAnswer answer;
            answer.cancelled = path.empty();
            answer.folder = path.parent_path().string();
            answer.name = path.filename().string();
            return answer;
        });
    }

    std::string writeLegend(const std::string& name, LegendWorkingCopy copy) const
    {
        const std::string path = (folder / "Legends" / name).string();
        // The result is an error text, empty on success. A failed write marks the test as failed
        // here, where the cause is still plain, although the path is returned either way.
        EXPECT_EQ(WriteLegendFile(path, copy), "");
        return path;
    }

    fs::path picture(const std::string& name, int width, int height) const
    {
        const fs::path path = folder / "Pictures" / name;
        // The bitmap is one flat green, so a test can look at a single pixel of the panel or the
        // canvas to tell whether this picture arrived.
        testing::writeBytes(path.string(), bitmapFile(qRgb(30, 200, 30), width, height));
        return path;
    }

    // The dialog's legend page with `copy` loaded as the user loads one.
    static void addLegend(frmDiagramOptions& form, const std::string& path)
    {
        // The answer has to be in place before the click, because the click itself opens the file
        // browser and goes on with its result.
        chooseFile(path);
        form.legendPage->cmdAddLegend->click();
    }

    bool slotFilesExist() const
    {
        // One file is enough for true, so a false result means that none of the nine slots has a
        // file in the Temp folder.
        for (int32_t n = 1; n <= 9; ++n)
            if (fs::exists(folder / "Temp" / GetBitmapTempFileName(n))) return true;
        return false;
    }

    // As a member it exists before SetUp runs and until after TearDown, so a message raised in
    // either is recorded too instead of waiting for a user.
    testing::MessageRecorder messages;
    int32_t keptLayout_ = 0;
    std::vector<std::string> keptFonts_;
    // Holds the styles at zoom 100. The windows have their own scaled sets in `keptWindowStyles_`,
    // first by window and then by style.
    DiagramTextStyles keptStyles_{};
    std::array<DiagramTextStyles, 2> keptWindowStyles_{};
    std::array<rw::SymbolSize, 3> keptSizes_{};
    std::array<float, 2> keptZoom_{};
    ProgramSettings keptSettings_;
};

// ---- Text layout and fonts -----------------------------------------------------------

TEST_F(DiagramOptions, TheCommandsOpenTheFormOnTheirPageWithItsHelpTopic)
{
    for (const int32_t tab : {0, 2}) {
        int shownPage = -1;
        // Queued before the command, because the command returns only when the dialog closes. The
        // step runs inside the dialog's own event loop and cancels it. If no such dialog is open,
        // shownPage stays -1 and the check below fails.
        QTimer::singleShot(0, [&shownPage] {
            if (auto* form = dynamic_cast<frmDiagramOptions*>(QApplication::activeModalWidget())) {
                shownPage = form->currentPage();
                form->cmdCancel->click();
            }
        });
        if (tab == 0) MainCommands().OptionsCommand(1);
        else MainCommands().ShowDiagramOptions(2);
        EXPECT_EQ(shownPage, tab);
        EXPECT_EQ(activeHelpState().lastTopic, GETACTIVEHELPID(31, 0, tab, 0, 0));
    }
}

TEST_F(DiagramOptions, CancelLeavesTheModifiedFlagAsItWasChangedOrNot)
{
    // Both starting states matter: a Cancel that simply cleared the flag would pass with 0 and
    // lose the user's earlier edits with -1.
    for (const int32_t flag : {0, -1}) {
        ACCESSDIAGRAMMODIFIEDFLAG(flag);
        frmDiagramOptions form;
        form.Setup(1);
        EXPECT_EQ(form.windowTitle(), "  Ladder Diagram Options");
        EXPECT_EQ(form.currentPage(), 1);
        EXPECT_EQ(form.PRV_FormLoaded, 1);
        // A real change of the dialog, so the Cancel below has something to discard.
        form.ctcheckPropertiesFontBold[0]->click();
        EXPECT_TRUE(form.changed());
        form.cmdCancel->click();
        EXPECT_TRUE(form.PRV_Canceled);
        EXPECT_EQ(form.PRV_FormLoaded, 0);
        EXPECT_EQ(modified(), flag != 0);
    }
}

TEST_F(DiagramOptions, APreviewedLayoutIsPutBackByCancelAndKeptByOk)
{
    // Set to 0 so that choosing layout 1 below is a change whatever the engine held before.
    ACCESSDIAGRAMSPACINGTEXTLAYOUTTYPE(1, 0);
    {
        frmDiagramOptions form;
        form.Setup(0);
        EXPECT_TRUE(form.ctradioLayout[0]->isChecked());
        form.ctradioLayout[1]->click();
        EXPECT_EQ(layout(), 1) << "previewed at once";
        EXPECT_TRUE(modified());
        // The preview goes straight to the engine and sets its modified flag, while changed()
        // covers only what waits for "Ok". Cancel therefore has to undo both the layout and the
        // flag.
        EXPECT_FALSE(form.changed()) << "the preview is no change of the dialog";
        form.reject(); // the close box
        EXPECT_TRUE(form.PRV_Canceled);
    }
    EXPECT_EQ(layout(), 0);
    EXPECT_FALSE(modified());

    // The same choice ended by "Ok": the layout stays, and so does the modified flag the preview
    // set, though the dialog itself noted no change.
    frmDiagramOptions form;
    form.Setup(0);
    form.ctradioLayout[1]->click();
    form.cmdOk->click();
    EXPECT_FALSE(form.PRV_Canceled);
    EXPECT_EQ(layout(), 1);
    EXPECT_TRUE(modified());
}

TEST_F(DiagramOptions, OkWithoutChangesStoresTheStylesInBothWindowsAndLeavesTheFlag)
{
    rw::FONTOPTIONS differing = keptWindowStyles_[1][0];
    // Flipping the bit makes window 1 differ from the zoom 100 style whether that one is italic or
    // not, so "Ok" has something to overwrite.
    differing.StyleBits ^= kStyleItalic;
    SETDLLDESCRIPTIONSTRUCTURE(1, differing);
    const std::vector<std::string> fonts = fontTable();
    frmDiagramOptions form;
    form.Setup(0);
    EXPECT_FALSE(form.changed());
    form.cmdOk->click();
    rw::FONTOPTIONS window1{};
    GETDLLDESCRIPTIONSTRUCTURE(1, window1);
    // SetUp changed only font and size, so the kept style still tells which italic setting "Ok"
    // should have stored.
    EXPECT_EQ(window1.StyleBits & kStyleItalic, keptStyles_[0].StyleBits & kStyleItalic);
    EXPECT_FALSE(modified());
    EXPECT_EQ(fontTable(), fonts);
}

TEST_F(DiagramOptions, AFontChangeKeepsTheNearestSizeAndItsNameEntersTheTableAtOkOnly)
{
    const std::vector<std::string> installed = InstalledFonts();
    // With a single installed font there would be nothing to change to.
    ASSERT_GE(installed.size(), 2u);
    frmDiagramOptions form;
    form.Setup(1);
    QComboBox& sizes = *form.ctcmbTextSize[1];
    sizes.setEditText("13");
    const std::string other = installed.back();
    form.ctcmbTextFont[1]->setEditText(QString::fromStdString(other));
    // Setting the edit text does not send the signal of a user's pick from the list, so the
    // handler for a pick is called directly.
    form.fontChosen(1);
    EXPECT_EQ(sizes.itemText(0), "6") << "a scalable font offers 6 to 40, smallest first";
    // The list was filled anew for the new font. 13 is among the sizes 6 to 40, so the nearest
    // size is 13 itself.
    EXPECT_EQ(sizes.currentText(), "13");
    EXPECT_EQ(form.fontNames()[1], other);
    EXPECT_TRUE(form.changed());
    const std::vector<std::string> before = fontTable();
    // The chosen font may already stand in the table. "Ok" then reuses its entry, and the table
    // must not grow.
    const bool known = std::any_of(before.begin(), before.end(), [&](const std::string& n) { return n == other; });
    EXPECT_EQ(fontTable(), before) << "nothing enters the table before Ok";

    form.cmdOk->click();
    const std::vector<std::string> after = fontTable();
    ASSERT_FALSE(after.empty());
    rw::FONTOPTIONS wire{};
    GETDLLWIREIDZOOM100STRUCTURE(wire);
    // The index is looked up in the table as it stands after "Ok", so this shows that the style
    // points at the new name and not merely that the name was added.
    EXPECT_EQ(FontTableName(wire.FontIndex), other);
    EXPECT_FLOAT_EQ(wire.FontSize, 13.0f);
    EXPECT_EQ(after.size(), before.size() + (known ? 0 : 1));
    EXPECT_TRUE(modified());
}

TEST_F(DiagramOptions, AFontThatIsNotInstalledBecomesTheDefaultAndABlankSetShowsNoSample)
{
    frmDiagramOptions form;
    form.Setup(1);
    // SetUp gave the three styles an installed font at 10 points, so the sample shows at first and
    // its later absence comes from the edits below.
    EXPECT_EQ(form.SSPanel3[2]->text(), "-Sample Text-");
    form.ctcmbTextFont[2]->setEditText("No Such Font 123");
    form.styleChanged(2);
    EXPECT_EQ(form.fontNames()[2], DefaultFontName());
    EXPECT_EQ(form.ctcmbTextFont[2]->currentText().toStdString(), DefaultFontName());

    // The sample follows the typed size at once, without a call to a handler: 0 blanks it and 10
    // brings it back.
    form.ctcmbTextSize[0]->setEditText("0");
    EXPECT_EQ(form.SSPanel3[0]->text(), "") << "size 0";
    form.ctcmbTextSize[0]->setEditText("10");
    EXPECT_EQ(form.SSPanel3[0]->text(), "-Sample Text-");
    form.ctcmbTextFont[1]->setEditText("");
    form.ctcheckPropertiesFontUnderline[1]->click(); // redraws the samples before the store replaces the name
    EXPECT_EQ(form.ctcmbTextFont[1]->currentText().toStdString(), DefaultFontName());
}

// ---- The legend page ------------------------------------------------------------------

TEST_F(DiagramOptions, AnEmptyLegendOffersOnlyToAddOne)
{
    frmDiagramOptions form;
    form.Setup(2);
    LegendPage& page = *form.legendPage;
    EXPECT_EQ(page.cmdAddLegend->text(), "Add A Legend...");
    EXPECT_TRUE(page.cmdAddLegend->isEnabled());
    EXPECT_FALSE(page.cmdSaveAs->isEnabled());
    EXPECT_FALSE(page.cmdRemoveLegend->isEnabled());
    // The form is not shown in this test, so isVisible() would be false for every control.
    // isHidden() tells whether this button itself was hidden.
    EXPECT_TRUE(page.cmdChangePicture->isHidden());
    EXPECT_TRUE(page.cmdClearPicture->isHidden());
    // With no objects the canvas has no size, and a canvas that is not larger than its viewport
    // leaves both scroll bars disabled.
    EXPECT_EQ(page.picLegend->size(), QSize(0, 0));
    EXPECT_FALSE(page.hScroll2->isEnabled());
    EXPECT_FALSE(page.vScroll2->isEnabled());
}

TEST_F(DiagramOptions, APictureOfItsBoxSizeIsTakenAndOnePixelWiderRefused)
{
    const std::string legend = writeLegend("fixture.LEG", legend_test::fixtureWorkingCopy());
    // Scale 0 makes the dialog word the limit in inches, which the comparison with
    // imageTooLargeMessage(50, 40, 0) below depends on.
    programSettings().app.MeasurementScale = 0;
    frmDiagramOptions form;
    form.Setup(2);
    addLegend(form, legend);
    LegendPage& page = *form.legendPage;
    ASSERT_EQ(page.cmdAddLegend->text(), "Change Legend...");
    // Picture box 2 (300 + 60 .. 349 + 60, 210 .. 249) has no picture: 50 x 40 pixels.
    const QRect box = page.hotRectangles()[1];
    ASSERT_EQ(box.size(), QSize(50, 40));
    // Pictures are numbered from 1 while the rectangles count from 0, so the box at index 1
    // becomes selection 2.
    page.canvasPressed(box.center().x(), box.center().y());
    EXPECT_EQ(page.selectedPicture(), 2);
    page.canvasPressed(5, 5);
    EXPECT_EQ(page.selectedPicture(), 2) << "a press outside every box keeps the selection";
    EXPECT_TRUE(page.ucAnimatedBorderPicture->isVisibleTo(&page));
    EXPECT_FALSE(page.cmdChangePicture->isHidden());
    EXPECT_TRUE(page.cmdClearPicture->isHidden());

    // One pixel more than the box's 50 while the height fits exactly, so the width alone causes
    // the refusal. The 50 by 40 picture further down shows that the limit itself is allowed.
    chooseFile(picture("wide.bmp", 51, 40));
    page.cmdChangePicture->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, "Image Too Large");
    EXPECT_EQ(messages.shown[0].text, imageTooLargeMessage(50, 40, 0));
    EXPECT_TRUE(page.picturePanel(2).isNull());

    chooseFile(picture("exact.bmp", 50, 40));
    page.cmdChangePicture->click();
    EXPECT_EQ(messages.shown.size(), 1u);
    ASSERT_FALSE(page.picturePanel(2).isNull());
    EXPECT_EQ(page.picturePanel(2).pixel(25, 20), qRgb(30, 200, 30));
    // The panel keeps the picture and the canvas shows the whole legend drawn, so both are
    // checked: a picture stored without a redraw would fail here.
    EXPECT_EQ(page.picLegend->image()->pixel(box.center()), qRgb(30, 200, 30));
    EXPECT_FALSE(page.cmdClearPicture->isHidden());
    // The folder of the chosen picture is remembered for the next image browser.
    EXPECT_EQ(programSettings().fileLocations[kImageFiles].folder, (folder / "Pictures").string());

    chooseFile(folder / "Pictures" / "not a picture.wmf");
    // The file exists but holds three bytes that are no picture, so the failure comes from reading
    // it and not from a missing file. The handler holds just the path, so writing the file after
    // chooseFile is early enough.
    testing::writeBytes((folder / "Pictures" / "not a picture.wmf").string(), {1, 2, 3});
    page.cmdChangePicture->click();
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].title, "Load Picture Error");
    EXPECT_FALSE(page.picturePanel(2).isNull()) << "the picture before stays";

    page.cmdClearPicture->click();
    EXPECT_TRUE(page.picturePanel(2).isNull());
    // Clearing also redraws the canvas: the box goes back to white instead of keeping the green.
    EXPECT_EQ(page.picLegend->image()->pixel(box.center()), qRgb(255, 255, 255));
}

TEST_F(DiagramOptions, ANewerOrDamagedFileIsRefusedAndEmptiesTheLegend)
{
    const std::string good = writeLegend("fixture.LEG", legend_test::fixtureWorkingCopy());
    std::vector<uint8_t> bytes = testing::readBytes(good);
    // Apart from these four bytes the file equals the good one, so the refusal can only come from
    // the version.
    rw::le::storeF32(&bytes[75], 1.01f); // the header's version
    const std::string newerPath = (folder / "Legends" / "newer.LEG").string();
    testing::writeBytes(newerPath, bytes);

    frmDiagramOptions form;
    form.Setup(2);
    LegendPage& page = *form.legendPage;
    // The reader returns its error as text instead of showing it. Just the first 40 characters are
    // compared, so the rest of the sentence may change without breaking the test.
    EXPECT_EQ(page.ReadLegendFile(newerPath).substr(0, 40), "The file you are trying to load was crea");
    EXPECT_EQ(page.ReadLegendFile((folder / "none.LEG").string()), "The file does not exist.");
    // A good legend is loaded first, so that the empty page after the refused file is seen to be
    // emptied and was not simply empty all along.
    addLegend(form, good);
    ASSERT_FALSE(page.objects().empty());
    addLegend(form, newerPath);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "There was a problem loading the selected legend file. The legend was not added.");
    EXPECT_EQ(messages.shown[0].title, "Error Loading Legend File");
    EXPECT_TRUE(page.objects().empty());
    EXPECT_EQ(page.picLegend->size(), QSize(0, 0));
    EXPECT_EQ(page.cmdAddLegend->text(), "Add A Legend...");
    EXPECT_TRUE(form.changed());
}

TEST_F(DiagramOptions, AnEditedTextLosesOneLineBreakAndCountsAsAChange)
{
    const std::string legend = writeLegend("fixture.LEG", legend_test::fixtureWorkingCopy());
    frmDiagramOptions form;
    form.Setup(2);
    // The editor stores its text when it loses the focus, and focus moves reliably only in an
    // active window. The test therefore shows the form and waits for its activation.
    form.show();
    form.activateWindow();
    ASSERT_TRUE(event_pump::waitUntil([&] { return form.isActiveWindow(); }, event_pump::kGenerousMs));
    LegendPage& page = *form.legendPage;
    addLegend(form, legend);
    ASSERT_EQ(page.textPanelCount(), 2u);
    EXPECT_EQ(page.textCaption(2), "Drawn by");
    SetFileBrowserHandler(nullptr);
    // Unchanged: no change of the dialog.
    ACCESSDIAGRAMMODIFIEDFLAG(0);
    // A second form, because adding the legend through the button has already changed the first
    // one. This one loads the same file by folder and name, without a browser.
    frmDiagramOptions quiet;
    quiet.Setup(2);
    quiet.legendPage->LoadLegendInDiagramProcedure((folder / "Legends").string(), "fixture.LEG");
    // Taken after the load, so the comparison below covers only the edit, whatever loading did to
    // the state.
    const bool before = quiet.changed();
    quiet.legendPage->editText(2);
    quiet.legendPage->finishTextEdit();
    EXPECT_EQ(quiet.changed(), before);

    // The labels count from 0 and the captions from 1: label 1 belongs to caption 2.
    QTest::mouseClick(page.lblLegendText[1], Qt::LeftButton);
    EXPECT_TRUE(page.txtLegendText->isVisibleTo(&page));
    EXPECT_TRUE(page.lblLegendText[1]->isHidden());
    EXPECT_EQ(page.txtLegendText->textCursor().selectedText(), "Drawn by") << "all selected";
    // The editor separates lines with "\n" while the legend stores "\r\n". The text has two breaks
    // at its end, one of which is taken off, and the break between the two lines must survive.
    page.txtLegendText->setPlainText("Drawn by\nR. Smith\n\n");
    page.cmdSaveAs->setFocus(); // the editor loses the focus
    ASSERT_TRUE(event_pump::waitUntil([&] { return page.txtLegendText->isHidden(); }, event_pump::kGenerousMs));
    EXPECT_EQ(page.textCaption(2), "Drawn by\r\nR. Smith\r\n") << "one line break goes";
    EXPECT_FALSE(page.lblLegendText[1]->isHidden());
    EXPECT_TRUE(form.changed());
}

TEST_F(DiagramOptions, ALegendReadAppliedSavedAndReopenedKeepsItsContent)
{
    const std::string legend = writeLegend("fixture.LEG", legend_test::fixtureWorkingCopy());
    {
        // The first dialog lives only in this block, so the one opened later has to get its legend
        // from the engine and not from anything the first still held.
        frmDiagramOptions form;
        form.Setup(2);
        addLegend(form, legend);
        EXPECT_FALSE(slotFilesExist()) << "reading works on pictures of its own";
        form.cmdOk->click();
        EXPECT_TRUE(modified());
    }
    EXPECT_TRUE(slotFilesExist()) << "Ok saves the engine's pictures for the next save";
    EXPECT_EQ(GETUBLEGENDOBJECTS(), 8);
    EXPECT_EQ(GETUBLEGENDTEXT(), 1) << "the blank text is no text";
    EXPECT_EQ(slotPicture(1).pixel(10, 10), qRgb(0, 0, 255));
    // Box 2 of the fixture has no picture, and "Ok" must leave its slot empty without moving the
    // picture of slot 3 down.
    EXPECT_TRUE(slotPicture(2).isNull());
    EXPECT_EQ(slotPicture(3).pixel(10, 10), qRgb(0, 160, 0));
    // A first argument of 0 reads; entry 1 is the width and entry 3 the left edge of the legend.
    EXPECT_EQ(ACCESSLEGENDSIZE(0, 1, 0), 400);
    EXPECT_EQ(ACCESSLEGENDSIZE(0, 3, 0), 100);

    frmDiagramOptions again;
    again.Setup(2);
    const std::string saved = (folder / "Legends" / "saved.LEG").string();
    chooseFile(saved);
    again.legendPage->cmdSaveAs->click();
    EXPECT_TRUE(messages.shown.empty());
    // Both files are decoded and compared by content, so the test does not require them to be the
    // same byte for byte.
    const LegendDecodeResult first = decodeLegendFile(testing::readBytes(legend));
    const LegendDecodeResult second = decodeLegendFile(testing::readBytes(saved));
    ASSERT_EQ(second.code, kLegendRead);
    EXPECT_EQ(second.content.objects.size(), first.content.objects.size());
    for (size_t i = 0; i < first.content.objects.size(); ++i)
        EXPECT_EQ(std::memcmp(&second.content.objects[i], &first.content.objects[i], sizeof(rw::DRAWINGOBJECT)), 0)
            << "object " << i + 1;
    EXPECT_EQ(second.content.texts, first.content.texts);
    EXPECT_EQ(second.content.fontNames, first.content.fontNames);
    EXPECT_EQ(second.content.sizes, first.content.sizes);
    for (size_t n = 0; n < 9; ++n) {
        const auto& a = first.content.pictures[n];
        const auto& b = second.content.pictures[n];
        ASSERT_EQ(a.empty(), b.empty()) << "slot " << n + 1;
        if (a.empty()) continue;
        // The pictures are compared as pixels in one common format, since the same image may be
        // encoded differently after passing through the engine.
        EXPECT_EQ(QImage::fromData(b.data(), static_cast<int>(b.size())).convertToFormat(QImage::Format_RGB32),
                  QImage::fromData(a.data(), static_cast<int>(a.size())).convertToFormat(QImage::Format_RGB32));
    }
}

TEST_F(DiagramOptions, ACancelledLegendChangesNeitherTheEngineNorTheSlotFiles)
{
    const std::string legend = writeLegend("fixture.LEG", legend_test::fixtureWorkingCopy());
    frmDiagramOptions form;
    form.Setup(2);
    addLegend(form, legend);
    chooseFile(picture("exact.bmp", 50, 40));
    // The box has to be selected first, as the change button works on the selected box. The
    // rectangle is the empty second box, which the 50 by 40 picture fits.
    form.legendPage->canvasPressed(form.legendPage->hotRectangles()[1].center().x(),
                                   form.legendPage->hotRectangles()[1].center().y());
    form.legendPage->cmdChangePicture->click();
    form.cmdCancel->click();
    // SetUp emptied the engine's legend, so 0 objects means that the loaded legend stayed inside
    // the dialog.
    EXPECT_EQ(GETUBLEGENDOBJECTS(), 0);
    EXPECT_FALSE(slotFilesExist());
    EXPECT_FALSE(modified());
}

TEST_F(DiagramOptions, ALegendWiderThanTheViewportScrolls)
{
    LegendWorkingCopy copy = legend_test::fixtureWorkingCopy();
    // The entries are left, top, width and height. Only the width exceeds its side of the
    // viewport, so just the horizontal bar may become enabled.
    copy.sizes = {100, 200, 1000, 300};
    const std::string legend = writeLegend("wide.LEG", copy);
    frmDiagramOptions form;
    form.Setup(2);
    addLegend(form, legend);
    LegendPage& page = *form.legendPage;
    EXPECT_EQ(page.picLegend->size(), QSize(1000, 300));
    ASSERT_TRUE(page.hScroll2->isEnabled());
    EXPECT_FALSE(page.vScroll2->isEnabled());
    // Qt's maximum is the farthest position itself, while legendScrollRange counts one page more.
    // With the 765 pixel viewport that is 235 + 191 = 426.
    EXPECT_EQ(page.hScroll2->maximum() + page.hScroll2->pageStep(), legendScrollRange(1000, 765).maximum);
    page.hScroll2->setValue(120);
    // Scrolling to the right moves the canvas the same distance to the left inside its viewport.
    EXPECT_EQ(page.picLegend->pos(), QPoint(-120, 0));
    // A press on the canvas picks the box under it.
    const QRect first = page.hotRectangles()[0];
    // The click is given in the canvas's own coordinates, as the rectangles are, so the scroll
    // position of 120 needs no correction.
    QTest::mouseClick(page.picLegend, Qt::LeftButton, {}, first.center());
    EXPECT_EQ(page.selectedPicture(), 1);
}

TEST_F(DiagramOptions, AFailedSaveAsShowsItsError)
{
    const std::string legend = writeLegend("fixture.LEG", legend_test::fixtureWorkingCopy());
    frmDiagramOptions form;
    form.Setup(2);
    addLegend(form, legend);
    // The folder does not exist and saving must not create it, which makes the write fail on any
    // machine.
    chooseFile(folder / "no such folder" / "x.LEG");
    form.legendPage->cmdSaveAs->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, "Error Saving Legend File");
    EXPECT_FALSE(fs::exists(folder / "no such folder" / "x.LEG"));
}

TEST_F(DiagramOptions, PicturesOfThePagesAndOfTheBorderOnAPicture)
{
    std::string path = writeLegend("screenshot.LEG", screenshotLegend());
    int32_t code = 0;
    LegendFileSizes sizes{};
    ASSERT_EQ(LoadLegendFile(code, path, sizes), 1);
    // LoadLegendFile hands back left, top, width and height, but the engine numbers them width 1,
    // height 2, left 3, top 4. The index therefore runs 2, 3, 0, 1; a plain copy would make the
    // legend 100 by 200 pixels instead of 480 by 220.
    for (int32_t which = 1; which <= 4; ++which)
        ACCESSLEGENDSIZE(1, which, sizes[static_cast<size_t>(which == 1 ? 2 : which == 2 ? 3 : which - 3)]);
    frmDiagramOptions form;
    form.Setup(0);
    form.show();
    ASSERT_TRUE(event_pump::waitUntil([&] { return form.isVisible(); }, event_pump::kGenerousMs));
    const std::array<const char*, 3> names = {"text_layout", "fonts", "legend"};
    for (int i = 0; i < 3; ++i) {
        form.optTab[static_cast<size_t>(i)]->click();
        // Lets the page change and its painting finish before the grab, so the file does not show
        // a half-drawn page. The check covers only that the file was saved; its look is for a
        // person to judge.
        event_pump::settle();
        EXPECT_TRUE(
            form.grab().save(QString::fromStdString(::testing::TempDir() + "diagram_options_" + names[i] + ".png")));
    }
    LegendPage& page = *form.legendPage;
    ASSERT_EQ(page.textPanelCount(), 3u);
    EXPECT_EQ(page.textCaption(2), "START / STOP\r\nLesson 4");
    const QRect first = page.hotRectangles()[0];
    page.canvasPressed(first.x() + 5, first.y() + 5);
    ucAnimatedBorder& border = *page.ucAnimatedBorderPicture;
    // Here isVisible() can be asked directly, because the form is shown and the loop above ended
    // on the legend page.
    ASSERT_TRUE(border.isVisible());
    // The border lies over the viewport while the rectangle belongs to the canvas. They agree
    // because a canvas 480 wide is not scrolled.
    EXPECT_EQ(border.geometry(), first);
    EXPECT_EQ(border.AnimationSpeed(), 70);
    EXPECT_EQ(border.BorderForeColor(), 0xFF0000);
    // The border moves on a timer, so the test waits until a new grab differs from this one
    // instead of counting on a fixed delay.
    const QImage start = page.picViewport->grab().toImage();
    ASSERT_TRUE(event_pump::waitUntil([&] { return page.picViewport->grab().toImage() != start; }, event_pump::kGenerousMs))
        << "the border marches";
    EXPECT_TRUE(page.picViewport->grab().save(QString::fromStdString(::testing::TempDir() + "diagram_options_border.png")));
}

} // namespace
} // namespace relaywright
