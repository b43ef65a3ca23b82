/*
 * Each fill function clears the content first, writes through a text cursor and ends by dropping
 * the main text's undo history. Pictures and links are stored in two parts: a picture's bytes go
 * to the text document under a name and a link's data to the content under an id, while the text
 * itself carries just the name or the id. `ClearedDocuments` works on documents shared by the
 * whole program, so a test that fills them should hold one for its whole length.
 */
#pragma once
// A document with one of everything the stored form carries: fonts and
// colours, five numbering styles and bullets, a 3 x 2 table, a picture, a text
// frame, a hyperlink right beside an action link, A4 landscape, page layout
// view at 75 %. `fillLargeDocument` repeats such paragraphs for benchmarks.
// `ClearedDocuments` empties the documents before and after a test.

#include "app/documents/document_capture.h"
#include "app/documents/document_content.h"
#include "app/documents/document_pictures.h"
#include "app/editing/new_diagram.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

namespace relaywright::document_test {

// Draws an ellipse inset by 2 pixels, so 40 x 30 gives one of 36 x 26, and encodes the image in
// memory. Both sides need to be above 4, or the ellipse has no size.
inline QByteArray picturePng(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    // The painter is a temporary that ends with this statement, so painting is over before the
    // image is saved.
    QPainter(&image).drawEllipse(2, 2, width - 4, height - 4);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// `width` and `height` are the size shown in the text and need not match the pixels: the fixture
// shows a 40 x 30 picture at 80 x 60.
inline void insertPicture(QTextCursor& cursor, const QString& name, const QByteArray& png, double width, double height)
{
    addPicture(*cursor.document(), name, png);
    QTextImageFormat image;
    image.setName(name);
    image.setWidth(width);
    image.setHeight(height);
    cursor.insertImage(image);
}

// The data stays in the content and the text gets the id as a format property. Two links side by
// side look alike, so the differing id is what keeps Qt from joining them into one fragment.
inline void insertLink(DocumentContent& content, QTextCursor& cursor, const QString& text, const std::string& data)
{
    QTextCharFormat link;
    link.setForeground(QColor(0, 0, 200));
    link.setFontUnderline(true);
    link.setProperty(kFieldIdProperty, content.addField(data));
    cursor.insertText(text, link);
}

inline void fillFixtureDocument(DocumentContent& content)
{
    content.clear();
    QTextCursor cursor(&content.text());
    QTextCharFormat title;
    title.setFontFamilies({QStringLiteral("DejaVu Serif")});
    title.setFontPointSize(18);
    title.setFontWeight(QFont::Bold);
    title.setForeground(QColor(200, 20, 20));
    title.setBackground(QColor(255, 255, 160));
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    cursor.insertText(QStringLiteral("Motor starter: a workbook"), title);

    // Fresh formats, or the title's centring and its red bold type would carry on into this
    // paragraph.
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    cursor.insertText(QStringLiteral("Plain, "));
    QTextCharFormat italic;
    italic.setFontItalic(true);
    italic.setFontFamilies({QStringLiteral("Liberation Sans")});
    cursor.insertText(QStringLiteral("italic \u00e9t\u00e9, "), italic);
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    underline.setFontPointSize(13.5);
    cursor.insertText(QStringLiteral("underlined"), underline);

    const QTextListFormat::Style styles[] = {QTextListFormat::ListDecimal, QTextListFormat::ListLowerAlpha,
                                             QTextListFormat::ListUpperAlpha, QTextListFormat::ListLowerRoman,
                                             QTextListFormat::ListUpperRoman, QTextListFormat::ListDisc};
    for (QTextListFormat::Style style : styles) {
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        QTextListFormat list;
        list.setStyle(style);
        list.setIndent(1);
        // The current paragraph becomes the list's first item. The plain `insertBlock()` below
        // copies the block format, list included, so the second item joins the same list.
        cursor.createList(list);
        cursor.insertText(QStringLiteral("First item"));
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("Second item"));
    }
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.insertText(QStringLiteral("Before the table"));

    QTextTableFormat tableFormat;
    tableFormat.setCellPadding(4);
    tableFormat.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 120), QTextLength(QTextLength::PercentageLength, 40)});
    QTextTable* table = cursor.insertTable(3, 2, tableFormat);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) {
            QTextCursor cell = table->cellAt(r, c).firstCursorPosition();
            cell.insertText(QStringLiteral("R%1C%2").arg(r + 1).arg(c + 1));
        }
    // Inserting the table moved the cursor into its first cell; one past the table's last position
    // is the paragraph after it.
    cursor.setPosition(table->lastPosition() + 1);
    cursor.insertText(QStringLiteral("A picture: "));
    insertPicture(cursor, QStringLiteral("picture1.png"), picturePng(40, 30, QColor(60, 140, 220)), 80, 60);

    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    QTextFrameFormat frameFormat;
    frameFormat.setBorder(1);
    frameFormat.setPadding(6);
    frameFormat.setWidth(QTextLength(QTextLength::FixedLength, 200));
    frameFormat.setPosition(QTextFrameFormat::FloatRight);
    QTextFrame* frame = cursor.insertFrame(frameFormat);
    QTextCursor inFrame = frame->firstCursorPosition();
    inFrame.insertText(QStringLiteral("Text in a frame"));
    cursor.setPosition(frame->lastPosition() + 1);
    insertLink(content, cursor, QStringLiteral("the maker's site"), "https://example.com/relaywright");
    insertLink(content, cursor, QStringLiteral("Start the motor"), "[SIMULATIONACTION_LINK],,,,,1,7,2,1,1");
    // The empty format ends the link: without it this text would take the link's format, field id
    // included.
    cursor.insertText(QStringLiteral(" and more."), QTextCharFormat());

    content.page.width = 11906; // A4 standing in portrait, turned
    content.page.height = 16838;
    content.page.landscape = 1;
    content.page.left = content.page.right = 1134;
    content.page.viewMode = 2;
    content.page.zoom = 75;
    // An undo in a test then takes back the test's own edit and not a piece of the fixture.
    content.text().clearUndoRedoStacks();
}

// About `pages` pages of text (40 paragraphs a page) with `pictures` pictures spread through it.
inline void fillLargeDocument(DocumentContent& content, int pages, int pictures)
{
    content.clear();
    QTextCursor cursor(&content.text());
    const QByteArray png = picturePng(320, 240, QColor(200, 120, 40));
    const int paragraphs = pages * 40;
    // Paragraphs from one picture to the next: 10 pages with 8 pictures give 400 / 8 = 50. More
    // pictures than paragraphs gives 1, so at most one lands in each paragraph.
    const int every = pictures > 0 ? std::max(1, paragraphs / pictures) : paragraphs + 1;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (int p = 0; p < paragraphs; ++p) {
        if (p > 0) cursor.insertBlock();
        cursor.insertText(QStringLiteral("Paragraph %1: the relay pulls in when the start button closes, ").arg(p));
        cursor.insertText(QStringLiteral("and holds through its own contact."), bold);
        // The second test drops the extra picture a rounded step would give: 40 paragraphs with 3
        // pictures step by 13, and paragraph 39 would start a fourth.
        if (p % every == 0 && p / every < pictures)
            insertPicture(cursor, QStringLiteral("picture%1.png").arg(p / every), png, 320, 240);
    }
    content.text().clearUndoRedoStacks();
}

// A document of `pages` pages (each a heading and a few paragraphs, a page
// break before each but the first) in page layout view, with a running
// header and footer and, with `firstPageOwn`, a header and footer of the
// first page's own.
inline void fillDocumentWithHeaders(DocumentContent& content, int pages, bool firstPageOwn)
{
    content.clear();
    QTextCursor cursor(&content.text());
    QTextCharFormat heading;
    heading.setFontPointSize(16);
    heading.setFontWeight(QFont::Bold);
    for (int p = 0; p < pages; ++p) {
        if (p > 0) {
            QTextBlockFormat breakBefore;
            breakBefore.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.insertBlock(breakBefore, QTextCharFormat());
        }
        cursor.insertText(QStringLiteral("Lesson %1: the start and stop station").arg(p + 1), heading);
        for (int i = 0; i < 5; ++i) {
            cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
            cursor.insertText(QStringLiteral("Paragraph %1.%2. Pressing the start button energises the coil of the "
                                             "relay; its holding contact keeps the coil energised after the button is "
                                             "released, until the stop button opens the circuit.")
                                  .arg(p + 1)
                                  .arg(i + 1));
        }
    }
    // The sum of the area numbers filled below: 1 + 4 = 5 for the running pair, and 1 + 2 + 4 + 8
    // = 15 with the first page's own.
    content.page.headerFooterSet = firstPageOwn ? 15 : 5;
    QTextCursor(&content.ensureAreaText(1)).insertText(QStringLiteral("Running header: Relay logic workbook"));
    QTextCursor(&content.ensureAreaText(4)).insertText(QStringLiteral("Running footer: instructor's copy"));
    if (firstPageOwn) {
        QTextCursor(&content.ensureAreaText(2)).insertText(QStringLiteral("First page header: Relay logic"));
        QTextCursor(&content.ensureAreaText(8)).insertText(QStringLiteral("First page footer"));
    }
    content.page.viewMode = 2;
    content.text().clearUndoRedoStacks();
}

// Empties the program's documents, their views included, before and after a test.
struct ClearedDocuments {
    ClearedDocuments() { clearAll(); }
    ~ClearedDocuments() { clearAll(); }
    static void clearAll()
    {
        for (int32_t d : {0, 2, 3, kScratchDocument}) {
            DocumentContent& content = documentContent(d);
            content.clear();
            content.page = {}; // the view too, which a clear keeps
            content.editMode = 0;
        }
        // Reset after the loop, so that whatever the clearing may have set goes too and the next
        // test starts from zero.
        LastDocumentError() = 0;
        LastScratchError() = 0;
        ResetDiagramModified();
    }
};

} // namespace relaywright::document_test
