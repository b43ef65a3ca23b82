// Pictures, text frames and tables in the documents: inserting a picture file
// (settings written after a successful insertion only), the picture sizes and
// the size dialog, text frames and their attributes, the table dialog and the
// table commands and selections, what the commands insert surviving the
// stored form, and pictures of the link dialog and a workbook with an action
// link and a table (document_link_dialog.png, workbook_links_table.png).

#include "app/project/project_documents.h"
#include "app/circuit/action_link_data.h"
#include "app/documents/action_links.h"
#include "app/documents/document_capture.h"
#include "app/documents/document_commands.h"
#include "app/documents/document_links.h"
#include "app/documents/document_objects.h"
#include "app/documents/document_page.h"
#include "app/documents/document_pane.h"
#include "app/documents/document_pictures.h"
#include "app/documents/document_tables.h"
#include "app/mainwindow/main_views.h"
#include "app/options/file_browser.h"
#include "app/settings/settings_ini.h"
#include "tests/app/documents/document_fixture.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"
#include "tests/app/settings/settings_test_support.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>
#include <QTextBlock>

#include <filesystem>
#include <fstream>

namespace relaywright {
namespace {

namespace fs = std::filesystem;

// Gives each test a pane on the main document and one on the workbook, and stands in for the file
// browser: a request is recorded in `requests_` and answered at once with `answer_`. A test
// therefore sets `answer_` before it calls `InsertDocumentImage`; left as constructed, it counts
// as a cancel.
class DocumentObjects : public testing::SettingsFolderTest {
protected:
    void SetUp() override
    {
        testing::SettingsFolderTest::SetUp();
        for (int32_t d : {kMainDocumentIndex, kWorkbookDocumentIndex}) {
            // The document index is also the slot in `panes_`. One of the three slots stays empty,
            // so `pane()` may be called only for these two documents.
            panes_[static_cast<size_t>(d)] = std::make_unique<DocumentPane>(d, nullptr);
            panes_[static_cast<size_t>(d)]->resize(640, 420);
        }
        // The handler captures this fixture, so it must be taken out again before the fixture
        // goes; the one it replaces is kept for that.
        previousBrowser_ = SetFileBrowserHandler([this](const FileBrowserRequest& request) {
            requests_.push_back(request);
            return answer_;
        });
    }
    void TearDown() override
    {
        SetFileBrowserHandler(std::move(previousBrowser_));
        for (auto& pane : panes_) pane.reset();
        // The current document is state shared by the whole program; tests here set it, and a
        // later test must not inherit it.
        CurrentDocumentIndex() = -1;
        testing::SettingsFolderTest::TearDown();
    }
    DocumentPane& pane(int32_t d) { return *panes_[static_cast<size_t>(d)]; }
    // Yields "(none)" for a key that is absent, which lets a test tell a setting never written
    // from one written empty.
    static std::string setting(const char* section, const char* key)
    {
        return iniText(GetIniValue("", section, key, std::string("(none)"), kIniText));
    }
    std::string writePicture(const std::string& name, int width, int height)
    {
        const QByteArray png = document_test::picturePng(width, height, QColor(40, 160, 90));
        const std::string path = (fs::path(folder) / name).string();
        // Binary mode keeps the PNG bytes as they are; a text stream on Windows would expand its
        // newline bytes.
        std::ofstream(path, std::ios::binary).write(png.constData(), png.size());
        return path;
    }
    // Null when the caret is outside a table.
    QTextTable* tableAtCaret(int32_t d) { return pane(d).textCursor().currentTable(); }

    document_test::ClearedDocuments cleared_;
    std::array<std::unique_ptr<DocumentPane>, 3> panes_;
    testing::MessageRecorder messages_;
    std::vector<FileBrowserRequest> requests_;
    FileBrowserAnswer answer_;

private:
    FileBrowserHandler previousBrowser_;
};

// Runs through a cancel, an unreadable file and two good pictures in that order, since the
// "(none)" checks hold only until the first success writes the settings.
TEST_F(DocumentObjects, APictureGoesInAsTheDocumentsOwnBytesAndTheSettingsFollowOnlyASuccess)
{
    // Cancelled: nothing inserted, nothing written.
    InsertDocumentImage(kMainDocumentIndex);
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].mode, 31);
    EXPECT_EQ(setting("Paths", "Insert Image Path"), "(none)");
    // Not a picture: the message, nothing written.
    std::ofstream(fs::path(folder) / "not.png") << "no picture";
    answer_ = {false, folder, "not.png", 3, "png"};
    InsertDocumentImage(kMainDocumentIndex);
    ASSERT_EQ(messages_.shown.size(), 1u);
    // `rfind` with position 0 tries only the start of the text, so a result of 0 means "begins
    // with".
    EXPECT_EQ(messages_.shown[0].text.rfind("The following error has occurred while trying to insert the image: ", 0), 0u);
    EXPECT_EQ(setting("Paths", "Insert Image Type"), "(none)");
    EXPECT_TRUE(pane(kMainDocumentIndex).toPlainText().isEmpty());

    writePicture("wide.png", 1600, 400);
    answer_ = {false, folder, "wide.png", 3, "png"};
    InsertDocumentImage(kMainDocumentIndex);
    EXPECT_EQ(setting("Paths", "Insert Image Path"), folder);
    EXPECT_EQ(setting("Paths", "Insert Image Type"), "png");
    QTextCursor picture(pane(kMainDocumentIndex).document());
    // A picture is a single character, and a cursor's `charFormat` is that of the character before
    // it. Position 1 therefore reads the picture at 0, and position 2 further down reads the
    // second one.
    picture.setPosition(1);
    ASSERT_TRUE(picture.charFormat().isImageFormat());
    const QTextImageFormat format = picture.charFormat().toImageFormat();
    // Size mode 3: its own size shrunk into the text width (6.5 inches of the default page).
    const double textWidth = pageFrame(documentContent(kMainDocumentIndex).page, 0, 0).textWidth();
    EXPECT_NEAR(format.width(), textWidth, 0.01);
    // 1600 by 400 is four to one, so a width cut to the text width leaves a quarter of it as
    // height.
    EXPECT_NEAR(format.height(), textWidth / 4, 0.01);
    EXPECT_FALSE(format.name().contains(QLatin1Char('/'))) << "a resource of its own, never the path";
    EXPECT_FALSE(documentContent(kMainDocumentIndex).editedText().resource(QTextDocument::ImageResource, QUrl(format.name())).isNull());

    // A TIFF picture is kept as PNG: the stored pictures are PNG or JPEG.
    QImage tiff(30, 20, QImage::Format_RGB32);
    tiff.fill(Qt::blue);
    // Qt writes TIFF through an image format plugin, so this needs the plugin to be present.
    ASSERT_TRUE(tiff.save(QString::fromStdString(folder + "/p.tif"), "TIFF"));
    answer_ = {false, folder, "p.tif", 1, "tif"};
    // The caret goes behind the first picture, so that the second becomes the character at
    // position 1.
    pane(kMainDocumentIndex).moveCursor(QTextCursor::End);
    InsertDocumentImage(kMainDocumentIndex);
    QTextCursor second(pane(kMainDocumentIndex).document());
    second.setPosition(2);
    ASSERT_TRUE(second.charFormat().isImageFormat());
    const QByteArray kept =
        pictureFileBytes(documentContent(kMainDocumentIndex).editedText(), second.charFormat().toImageFormat().name());
    // The kept bytes are checked by the PNG signature, while the setting below still records
    // "tif", the type picked in the browser.
    EXPECT_TRUE(kept.startsWith("\x89PNG"));
    EXPECT_EQ(setting("Paths", "Insert Image Type"), "tif");
}

// With an area of 600 by 900: mode 0 keeps the picture's own size; mode 1 enlarges 100 by 50 six
// times to fill the width; mode 2 halves 300 by 1800 to meet the height; mode 3 shrinks 1200 by
// 600 by half but leaves a picture that already fits alone.
TEST_F(DocumentObjects, PictureSizesFollowTheSizeModes)
{
    const QSizeF area(600, 900), big(1200, 600), small(100, 50);
    EXPECT_EQ(fittedPictureSize(big, 0, area), big);
    EXPECT_EQ(fittedPictureSize(small, 1, area), QSizeF(600, 300));
    EXPECT_EQ(fittedPictureSize(QSizeF(300, 1800), 2, area), QSizeF(150, 900));
    EXPECT_EQ(fittedPictureSize(big, 3, area), QSizeF(600, 300));
    EXPECT_EQ(fittedPictureSize(small, 3, area), small);
    QImage image(192, 96, QImage::Format_RGB32);
    // 192 dots an inch, given per metre as Qt wants it. The 192 by 96 pixels are then 1 by 0.5
    // inch, or 96 by 48 units at 96 to the inch; the cast drops a fraction, hence the tolerance.
    image.setDotsPerMeterX(static_cast<int>(192 / 0.0254));
    image.setDotsPerMeterY(static_cast<int>(192 / 0.0254));
    EXPECT_NEAR(naturalPictureSize(image).width(), 96, 0.5);
    EXPECT_NEAR(naturalPictureSize(image).height(), 48, 0.5);
    // This test has written neither mode, so these are the values used without a stored setting.
    EXPECT_EQ(readImageModes().saving, 1);
    EXPECT_EQ(readImageModes().size, 3);
}

TEST_F(DocumentObjects, TheSizeDialogResizesTheSelectedPictureAndKeepsBothModes)
{
    writePicture("p.png", 200, 100);
    answer_ = {false, folder, "p.png", 3, "png"};
    InsertDocumentImage(kMainDocumentIndex);
    QTextCursor select(pane(kMainDocumentIndex).document());
    select.setPosition(0);
    // From 0 to 1 covers exactly the picture's one character.
    select.setPosition(1, QTextCursor::KeepAnchor);
    pane(kMainDocumentIndex).setTextCursor(select);
    // `ShowDocumentImageProperties` does not return until its modal dialog closes, so the dialog's
    // input is queued first and runs inside the dialog's own event loop.
    QTimer::singleShot(0, [] {
        auto* form = dynamic_cast<frmDocumentImageProperties*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        // The size fields are percentages: a picture 200 wide starts at 100, and 50 makes it 100
        // by 50, as checked after the dialog closes.
        EXPECT_EQ(form->txtWidth->value(), 100);
        form->txtWidth->setValue(50); // proportions kept: the height follows
        EXPECT_EQ(form->txtHeight->value(), 50);
        form->cboSizeMode->setCurrentIndex(0);
        form->cboSavingMode->setCurrentIndex(2);
        form->cmdOk->click();
    });
    ShowDocumentImageProperties(kMainDocumentIndex);
    QTextCursor picture(pane(kMainDocumentIndex).document());
    picture.setPosition(1);
    EXPECT_NEAR(picture.charFormat().toImageFormat().width(), 100, 0.1);
    EXPECT_NEAR(picture.charFormat().toImageFormat().height(), 50, 0.1);
    // The combo box indexes are stored as the modes themselves: 0 for size, 2 for saving.
    EXPECT_EQ(setting("Document Image Properties", "Size Mode"), "0");
    EXPECT_EQ(setting("Document Image Properties", "Saving Mode"), "2");
}

TEST_F(DocumentObjects, ATextFrameGoesInAtTheCaretAndTakesItsAttributes)
{
    // The toolbar click is not told a document, so the current one has to be set before it.
    CurrentDocumentIndex() = kMainDocumentIndex;
    DocumentToolbarClick(13, -1);
    QTextFrame* frame = pane(kMainDocumentIndex).textCursor().currentFrame();
    ASSERT_NE(frame, pane(kMainDocumentIndex).document()->rootFrame());
    EXPECT_NEAR(frame->frameFormat().width().rawValue(), 2000.0 / 15, 0.01);
    EXPECT_NEAR(frame->frameFormat().height().rawValue(), 1000.0 / 15, 0.01);
    // The caret is inside the new frame, so the typing lands there and the attributes command
    // below finds the frame by it.
    QTest::keyClicks(&pane(kMainDocumentIndex), QStringLiteral("Framed"));
    QTimer::singleShot(0, [] {
        auto* form = dynamic_cast<frmTextFrameAttributes*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->txtWidth->setValue(3);
        form->cboPosition->setCurrentIndex(2);
        form->cmdOk->click();
    });
    RunDocumentPopupCommand(286, kMainDocumentIndex);
    // The dialog's 3 becomes 3 * 96 = 288 units. The same `frame` pointer is read as before the
    // dialog: the attributes change the frame in place rather than replace it.
    EXPECT_NEAR(frame->frameFormat().width().rawValue(), 3 * 96.0, 0.01);
    EXPECT_EQ(frame->frameFormat().position(), QTextFrameFormat::FloatRight);
    EXPECT_FALSE(documentContent(kMainDocumentIndex).frameMarkers);
    RunDocumentPopupCommand(285, kMainDocumentIndex);
    EXPECT_TRUE(documentContent(kMainDocumentIndex).frameMarkers);
}

// The dialog is driven by its buttons without being shown: `Command1[0]` inserts, `Command1[1]`
// cancels. List index n stands for n + 1, so 99 and 11 give 100 rows and 12 columns, and boxes
// left untouched give two by two.
TEST_F(DocumentObjects, TheTableDialogOffersAHundredRowsAndTwelveColumnsAndInsertsTwoByTwo)
{
    frmMainDocumentTableDialog form;
    form.Setup(kMainDocumentIndex);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("  Table Attributes"));
    EXPECT_EQ(form.ctcomboRows->count(), 100);
    EXPECT_EQ(form.ctcomboColumns->count(), 12);
    EXPECT_EQ(form.ctcomboRows->itemText(99), QStringLiteral("100"));
    form.Command1[0]->click();
    EXPECT_TRUE(form.PRV_Inserted);
    QTextTable* table = tableAtCaret(kMainDocumentIndex);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 2);

    frmMainDocumentTableDialog largest;
    largest.Setup(kWorkbookDocumentIndex);
    largest.ctcomboRows->setCurrentIndex(99);
    largest.ctcomboColumns->setCurrentIndex(11);
    largest.Command1[0]->click();
    ASSERT_NE(tableAtCaret(kWorkbookDocumentIndex), nullptr);
    EXPECT_EQ(tableAtCaret(kWorkbookDocumentIndex)->rows(), 100);
    EXPECT_EQ(tableAtCaret(kWorkbookDocumentIndex)->columns(), 12);

    frmMainDocumentTableDialog cancelled;
    cancelled.Setup(kWorkbookDocumentIndex);
    cancelled.Command1[1]->click();
    EXPECT_FALSE(cancelled.PRV_Inserted);
}

TEST_F(DocumentObjects, TableCommandsChangeTheTableAtTheCaretAndSelectItsParts)
{
    const struct {
        TablePart part;
        TableCells cells;
    } parts[] = {{TablePart::Table, {0, 0, 2, 3}}, {TablePart::Row, {1, 0, 1, 3}}, {TablePart::Cell, {1, 2, 1, 2}}};
    // Row 1, column 2 of a table of 3 rows and 4 columns. The results are first row, first column,
    // last row, last column, with the last ones included: the row is {1, 0, 1, 3}.
    for (const auto& p : parts) EXPECT_EQ(tablePartCells(p.part, 1, 2, 3, 4), p.cells);

    ASSERT_TRUE(insertDocumentTable(kMainDocumentIndex, 3, 1));
    QTextTable* table = tableAtCaret(kMainDocumentIndex);
    for (int r = 0; r < 3; ++r) table->cellAt(r, 0).firstCursorPosition().insertText(QStringLiteral("row %1").arg(r + 1));
    // A row of a one-column table: exactly that cell.
    pane(kMainDocumentIndex).setTextCursor(table->cellAt(1, 0).firstCursorPosition());
    ASSERT_TRUE(SelectCurrentTableRow(kMainDocumentIndex));
    EXPECT_EQ(pane(kMainDocumentIndex).textCursor().selectedText(), QStringLiteral("row 2"));
    // One cell alone is selected as ordinary text; Qt reports a complex selection only when it
    // spans several cells.
    EXPECT_FALSE(pane(kMainDocumentIndex).textCursor().hasComplexSelection());

    CurrentDocumentIndex() = kMainDocumentIndex;
    InsertTableColumnOrRow(kMainDocumentIndex, 0, 2);
    EXPECT_EQ(table->columns(), 2);
    // The new row goes in above the caret's row, which moves "row 2" from index 1 to index 2,
    // where it is looked up below.
    InsertTableColumnOrRow(kMainDocumentIndex, 1, 1);
    EXPECT_EQ(table->rows(), 4);
    ASSERT_TRUE(SelectCurrentTable(kMainDocumentIndex));
    int firstRow = 0, rows = 0, firstColumn = 0, columns = 0;
    pane(kMainDocumentIndex).textCursor().selectedTableCells(&firstRow, &rows, &firstColumn, &columns);
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(columns, 2);

    // Split above "row 2": two tables with an empty paragraph between.
    QTextCursor atRow2 = table->cellAt(2, 0).firstCursorPosition();
    EXPECT_EQ(atRow2.block().text(), QStringLiteral("row 2"));
    pane(kMainDocumentIndex).setTextCursor(atRow2);
    // The four rows part before index 2: `table` keeps rows 0 and 1, and rows 2 and 3 become a new
    // table that starts with "row 2".
    SplitDocumentTable(kMainDocumentIndex, 1);
    EXPECT_EQ(table->rows(), 2);
    std::vector<QTextTable*> tables;
    // Child frames come in document order, so `tables[0]` is the upper table and `tables[1]` the
    // lower; the cast leaves out frames that are not tables.
    for (QTextFrame* frame : pane(kMainDocumentIndex).document()->rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(frame)) tables.push_back(t);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[1]->rows(), 2);
    EXPECT_EQ(tables[1]->cellAt(0, 0).firstCursorPosition().block().text(), QStringLiteral("row 2"));

    // The delete commands work on the table at the caret, so it is put back into the lower table
    // before each: first a column goes (1), then a row (2), then the whole table (0).
    const auto caretInLowerTable = [&] { pane(kMainDocumentIndex).setTextCursor(tables[1]->cellAt(0, 0).firstCursorPosition()); };
    caretInLowerTable();
    DeleteTablePart(kMainDocumentIndex, 1);
    EXPECT_EQ(tables[1]->columns(), 1);
    caretInLowerTable();
    DeleteTablePart(kMainDocumentIndex, 2);
    EXPECT_EQ(tables[1]->rows(), 1);
    caretInLowerTable();
    DeleteTablePart(kMainDocumentIndex, 0);
    // The pointer to the deleted table must not be used again, so the list is built afresh.
    tables.clear();
    for (QTextFrame* frame : pane(kMainDocumentIndex).document()->rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(frame)) tables.push_back(t);
    EXPECT_EQ(tables.size(), 1u);
    // Outside a table the commands do nothing.
    pane(kMainDocumentIndex).moveCursor(QTextCursor::End);
    EXPECT_FALSE(SelectCurrentTableCell(kMainDocumentIndex));
    DeleteTablePart(kMainDocumentIndex, 0);
    EXPECT_EQ(tables[0]->rows(), 2);
}

// Fills the workbook with a link of each kind, a table, a picture and a frame, then saves it and
// loads the bytes into a second content, where stored form and plain text must match. The images
// written at the end are for looking at: only that they could be saved is asserted.
TEST_F(DocumentObjects, WhatTheCommandsInsertSurvivesTheStoredFormAndIsPictured)
{
    // The link services are shared by the program; the replacements made here stay in force until
    // `resetDocumentLinkServices` below.
    documentLinkServices().showBorders = [](const std::string&) {};
    DocumentPane& workbook = pane(kWorkbookDocumentIndex);
    QTest::keyClicks(&workbook, QStringLiteral("Lesson 1: start the motor with "));
    InsertActionLink(kWorkbookDocumentIndex, "10,1,2,1,2", "the start button");
    QTest::keyClicks(&workbook, QStringLiteral(" or read the "));
    documentLinkServices().hyperlinkDialog = [](const std::string&, const std::string&) {
        return HyperlinkAnswer{0, "maker's notes", "https://example.com/notes"};
    };
    InsertHyperlink(kWorkbookDocumentIndex);
    QTest::keyClicks(&workbook, QStringLiteral("."));
    workbook.moveCursor(QTextCursor::End);
    // `textCursor` returns a copy, so the pane's caret follows the new paragraph only once the
    // cursor is set back.
    QTextCursor end = workbook.textCursor();
    end.insertBlock();
    workbook.setTextCursor(end);
    ASSERT_TRUE(insertDocumentTable(kWorkbookDocumentIndex, 3, 3));
    QTextTable* table = tableAtCaret(kWorkbookDocumentIndex);
    const char* cells[3][3] = {{"Step", "Press", "Lamp"}, {"1", "START", "on"}, {"2", "STOP", "off"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) table->cellAt(r, c).firstCursorPosition().insertText(QString::fromLatin1(cells[r][c]));
    // Leaves the table first, or the picture would go into one of its cells.
    workbook.moveCursor(QTextCursor::End);
    writePicture("lamp.png", 60, 40);
    answer_ = {false, folder, "lamp.png", 3, "png"};
    InsertDocumentImage(kWorkbookDocumentIndex);
    InsertDocumentTextFrame(kWorkbookDocumentIndex);
    QTest::keyClicks(&workbook, QStringLiteral("A note in a frame"));
    resetDocumentLinkServices();

    const DocumentContent& content = documentContent(kWorkbookDocumentIndex);
    const std::optional<std::vector<uint8_t>> bytes = content.save();
    ASSERT_TRUE(bytes.has_value());
    const docfile::StoredDocument stored = content.stored();
    // The action link and the hyperlink are one field each.
    EXPECT_EQ(stored.fields.size(), 2u);
    EXPECT_EQ(stored.pictures.size(), 1u);
    // A content of its own, apart from the shared documents, so loading into it leaves the
    // workbook as it was for the comparison.
    DocumentContent reread(kMainDocumentIndex);
    ASSERT_EQ(reread.load(*bytes), DocumentContent::LoadResult::Ours);
    EXPECT_EQ(reread.stored(), stored);
    EXPECT_EQ(reread.text().toPlainText(), content.text().toPlainText());
    std::vector<ActionLinkMatch> found;
    EXPECT_EQ(FindActionLinks(found, kWorkbookDocumentIndex, 1, 1, 2, 10, 2), 1);

    // A borderless table shows its grid lines, the frame its markers.
    workbook.moveCursor(QTextCursor::End);
    ASSERT_TRUE(insertDocumentTable(kWorkbookDocumentIndex, 2, 2));
    QTextTable* borderless = tableAtCaret(kWorkbookDocumentIndex);
    // `format` also returns a copy; the border changes only with `setFormat`.
    QTextTableFormat noBorder = borderless->format();
    noBorder.setBorder(0);
    borderless->setFormat(noBorder);
    borderless->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("no border"));
    documentContent(kWorkbookDocumentIndex).frameMarkers = true;
    workbook.resize(700, 460);
    workbook.show();
    // Lets the pending show, layout and paint events run before the pane is grabbed.
    event_pump::settle();
    ASSERT_TRUE(workbook.grab().save(QString::fromStdString(::testing::TempDir() + "workbook_links_table.png")));
    frmHyperLink dialog;
    dialog.Setup("the maker's notes", "https://example.com/notes");
    dialog.show();
    event_pump::settle();
    ASSERT_TRUE(dialog.grab().save(QString::fromStdString(::testing::TempDir() + "document_link_dialog.png")));
}

} // namespace
} // namespace relaywright
