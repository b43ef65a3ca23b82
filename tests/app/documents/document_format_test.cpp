// The documents' stored form: the fixture with one of everything comes back
// after save and reopen with equal text, formats, fields and page; a second
// save gives the same bytes; foreign bytes come back byte for byte; bytes of
// ours that fail to read are kept and reported; hostile containers never
// crash the reader.

#include "app/display/diagram_modified.h"
#include "app/documents/document_container.h"
#include "app/documents/document_content.h"
#include "app/documents/document_pictures.h"
#include "app/documents/document_services.h"
#include "app/files/paths.h"
#include "engine/rw16.h"
#include "tests/app/documents/document_fixture.h"
#include "tests/app/engine_call_codes.h"
#include "tests/app/message_recorder.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

namespace relaywright {
namespace {

namespace fs = std::filesystem;
using document_test::ClearedDocuments;


// A literal passed here ends at its first zero byte, so samples that hold zeros have to be written
// as byte lists instead.
std::vector<uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// GoogleTest builds a new fixture for each test, so each starts with emptied documents and a
// temporary folder of its own, which is removed with its files at the end.
class DocumentFormat : public ::testing::Test {
protected:
    ClearedDocuments cleared_;
    QTemporaryDir dir_;
    std::string folder(const std::string& name) const { return (fs::path(dir_.path().toStdString()) / name).string(); }

    // Replaces a file of the same name, so loops can reuse one. The stream is a temporary, closed
    // before the path is returned, and binary mode keeps line ends as they are.
    std::string write(const std::vector<uint8_t>& bytes, const std::string& name)
    {
        const std::string path = folder(name);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // A file that cannot be opened reads as empty. Two missing files would compare equal, which is
    // why the tests assert that a write succeeded before they compare.
    std::vector<uint8_t> read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

// Goes through the document services, as a real save and load do, and compares the stored form
// taken before with the one taken after, part by part, so a failure names the part that was lost.
TEST_F(DocumentFormat, TheFixtureComesBackWithItsTextFormatsFieldsAndPageAndSavesTheSameBytes)
{
    DocumentContent& workbook = documentContent(kWorkbookDocumentIndex);
    document_test::fillFixtureDocument(workbook);
    // Held as a value, since the same content object is cleared and loaded again further down.
    const docfile::StoredDocument before = workbook.stored();
    const QString textBefore = workbook.text().toPlainText();
    ASSERT_EQ(before.fields.size(), 2u);
    ASSERT_EQ(before.pictures.size(), 1u);
    // One list for each style the fixture goes through; items that fell into a wrong list would
    // change this number.
    ASSERT_EQ(before.lists.size(), 6u);

    DocumentServices& documents = documentServices();
    const std::string first = folder("first.tmp");
    ASSERT_TRUE(documents.writeFile(kWorkbookDocumentIndex, first, kOwnDocumentFormat));
    // Filling the fixture may have marked the diagram as changed. From zero, the check after the
    // load judges the clear and the load alone.
    ACCESSDIAGRAMMODIFIEDFLAG(0);
    // Emptied first, so that what is compared afterwards can only have come from the file.
    documents.clear(kWorkbookDocumentIndex);
    EXPECT_TRUE(workbook.text().isEmpty());
    documents.loadFile(kWorkbookDocumentIndex, first, kOwnDocumentFormat);
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(kReadModified), 0) << "a load is not a change";
    EXPECT_FALSE(workbook.text().isUndoAvailable());

    EXPECT_EQ(workbook.text().toPlainText(), textBefore);
    const docfile::StoredDocument after = workbook.stored();
    EXPECT_EQ(after.page, before.page);
    EXPECT_EQ(after.page.width, 11906);
    EXPECT_EQ(after.page.viewMode, 2);
    EXPECT_EQ(after.page.zoom, 75);
    EXPECT_EQ(after.fields, before.fields);
    EXPECT_EQ(after.lists, before.lists);
    EXPECT_EQ(after.pictures, before.pictures);
    EXPECT_EQ(after.body, before.body) << "runs, formats, the table, the frame and the links";
    // Its picture is held decoded: a layout pass or a paint decodes nothing.
    const QUrl picture(QString::fromStdString(before.pictures.front().name));
    EXPECT_EQ(workbook.text().resource(QTextDocument::ImageResource, picture).userType(), QMetaType::QImage);

    // The two links stay two, each with its data.
    const QTextBlock lastBlock = workbook.text().lastBlock();
    // The links stand in the last paragraph, after the frame. Fragments without a field give id 0
    // and are skipped, as the closing " and more." is.
    std::vector<int32_t> fields;
    for (auto it = lastBlock.begin(); !it.atEnd(); ++it)
        if (const int32_t id = fieldIdOf(it.fragment().charFormat())) fields.push_back(id);
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(workbook.fieldData(fields[0]), "https://example.com/relaywright");
    EXPECT_EQ(workbook.fieldData(fields[1]), "[SIMULATIONACTION_LINK],,,,,1,7,2,1,1");

    const std::string second = folder("second.tmp");
    ASSERT_TRUE(documents.writeFile(kWorkbookDocumentIndex, second, kOwnDocumentFormat));
    // Equal bytes here mean that nothing in the file depends on the order or numbering the first
    // session happened to have.
    EXPECT_EQ(read(second), read(first));
    // What the save wrote (the bytes the load read) is what the text stores.
    EXPECT_EQ(docfile::writeContainer(workbook.stored()), read(first));
}

TEST_F(DocumentFormat, AHeaderKeepsItsOwnFormatsBesideTheBodys)
{
    // Each text numbers its formats itself: the body's italic and the header's
    // bold, each the first format its text adds, come under the same number.
    QTextDocument body, header;
    QTextCharFormat italic, bold;
    italic.setFontItalic(true);
    bold.setFontWeight(QFont::Bold);
    QTextCursor(&body).insertText(QStringLiteral("body"), italic);
    QTextCursor(&header).insertText(QStringLiteral("header"), bold);
    // The trap has to be set for the test to mean anything: if the two numbers differed, a capture
    // that mixed up the texts' formats could still pass.
    ASSERT_EQ(body.begin().begin().fragment().charFormatIndex(), header.begin().begin().fragment().charFormatIndex());

    // Areas are passed as pairs of an area number and its text, beside the body.
    const CapturedDocument captured = captureDocument(body, {{static_cast<uint8_t>(area::kHeader), &header}});
    ASSERT_EQ(captured.areas.size(), 1u);
    ASSERT_EQ(captured.areas[0].content.size(), 1u);
    const std::vector<docfile::Fragment>& fragments = captured.areas[0].content[0].block.fragments;
    ASSERT_EQ(fragments.size(), 1u);
    EXPECT_EQ(fragments[0].text, "header");
    // A capture that looked formats up by number across both texts would give the header the
    // body's italic here.
    EXPECT_EQ(fragments[0].format, captureProperties(bold));
    EXPECT_EQ(captured.body[0].block.fragments.at(0).format, captureProperties(italic));
}

// The container's bytes of a captured body (with its kept items' bytes
// when it was captured with a kept body).
std::vector<uint8_t> storedBytes(CapturedDocument captured)
{
    // Only lists and body are filled in; areas, pictures, fields and page stay at their defaults,
    // so comparisons made with these bytes say nothing about them. The capture is moved from, so a
    // caller passes a temporary or gives its own up.
    docfile::StoredDocument d;
    d.lists = std::move(captured.lists);
    d.body = std::move(captured.body);
    if (captured.bodyItems.empty()) return docfile::writeContainer(d);
    return docfile::writeContainer(d, captured.bodyItems);
}

// A long body kept a step at a time while the program waits for input, a
// change between the steps reaching what is kept and what is not yet: what it
// keeps with the rest captured anew stores what a whole capture does.
TEST_F(DocumentFormat, ABodyKeptInStepsWithChangesBetweenThemStoresWhatAWholeCaptureDoes)
{
    const std::unique_ptr<QTextDocument> text = makeDocumentText();
    text->documentLayout(); // a text tells of its changes once it has a layout
    KeptBody kept;
    // Connected before any text goes in, so the kept body hears of the paragraphs' own insertion
    // as well as the later edits. Each call gives the position and the counts of characters
    // removed and added there.
    QObject::connect(text.get(), &QTextDocument::contentsChange,
                     [&kept](int from, int removed, int added) { kept.noteChange(from, removed, added); });
    QTextCursor cursor(text.get());
    for (int p = 0; p < 60; ++p) {
        if (p > 0) cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        // Paragraphs 3, 23 and 43 each start a list. The next paragraph gets a fresh block format,
        // so each list has one item, and the lists are spread over different steps of the keeping.
        if (p % 20 == 3) cursor.createList(QTextListFormat::ListDecimal);
        cursor.insertText(QStringLiteral("Paragraph %1").arg(p));
    }
    int steps = 0;
    // `keep` returns true once the body is kept whole. The bound of 30 turns a body that never
    // gets there into a failure instead of an endless loop.
    while (!kept.keep(*text, 7)) {
        ASSERT_LT(++steps, 30) << "the body is never kept whole";
        // Step 1 edits paragraph 5, step 2 paragraph 10, and step 12 would come round to 0, so the
        // changes move through the body while it is being kept.
        QTextCursor(text->findBlockByNumber(steps * 5 % 60)).insertText(QStringLiteral("x"));
    }
    // With fewer steps there would hardly be a change between them, and the comparison below would
    // prove little.
    ASSERT_GT(steps, 2);

    EXPECT_EQ(storedBytes(captureDocument(*text, {}, kept)), storedBytes(captureDocument(*text)));
}

// A body kept whole, then edited and captured again and again: the items the
// edits replace are let go in time, and the bytes a capture took stay as
// they were while it lives (the recovery copy's worker reads them later).
TEST_F(DocumentFormat, ACaptureOfAKeptBodyHoldsItsBytesWhileTheBodyGoesOnChanging)
{
    const std::unique_ptr<QTextDocument> text = makeDocumentText();
    text->documentLayout();
    KeptBody kept;
    QObject::connect(text.get(), &QTextDocument::contentsChange,
                     [&kept](int from, int removed, int added) { kept.noteChange(from, removed, added); });
    QTextCursor cursor(text.get());
    for (int p = 0; p < 30; ++p) {
        if (p > 0) cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        cursor.insertText(QStringLiteral("Paragraph %1").arg(p));
    }
    // The same 30 as the paragraphs written above, and one call has to be enough.
    ASSERT_TRUE(kept.keep(*text, 30));
    CapturedDocument first = captureDocument(*text, {}, kept);
    // The expected bytes come from a capture that does not use the kept body, taken before any
    // edit, so a fault in the keeping cannot hide in both sides.
    const std::vector<uint8_t> firstBytes = storedBytes(captureDocument(*text));

    // More edits than the items a body's store holds before it is made anew.
    for (int edit = 0; edit < 3000; ++edit) {
        // The edits go round the 30 paragraphs, so each is changed 100 times and its item replaced
        // again and again while `first` is still held.
        QTextCursor(text->findBlockByNumber(edit % 30)).insertText(QStringLiteral("x"));
        (void)captureDocument(*text, {}, kept);
    }
    // Compared after the last edit; bytes shared with the body and overwritten or freed in between
    // would show here.
    EXPECT_EQ(storedBytes(std::move(first)), firstBytes);
    EXPECT_EQ(storedBytes(captureDocument(*text, {}, kept)), storedBytes(captureDocument(*text)));
}

TEST_F(DocumentFormat, ForeignBytesComeBackByteForByteAndTheDocumentCannotChange)
{
    // The second sample holds zeros and 0xFF, so a path that passed the bytes through text or a C
    // string would lose some of them.
    const std::vector<std::vector<uint8_t>> foreign = {
        bytesOf("{\\rtf1\\ansi\\deff0 {\\fonttbl {\\f0 Arial;}} Hello \\par}"),
        {0, 0, 0, 7, 0, 'x', 0, 0xFF},
        bytesOf("RWDoc"), // a start of our magic only
    };
    // Lives through the whole loop, so the check at the end covers the three loads together.
    testing::MessageRecorder messages;
    for (size_t i = 0; i < foreign.size(); ++i) {
        SCOPED_TRACE(i);
        // The same file and the same document serve each round, so a load also has to replace the
        // bytes kept from the round before.
        const std::string path = write(foreign[i], "foreign.tmp");
        documentServices().loadFile(kNotesDocumentIndex, path, kOwnDocumentFormat);
        const DocumentContent& notes = documentContent(kNotesDocumentIndex);
        EXPECT_TRUE(notes.keepsBytes());
        EXPECT_FALSE(notes.editable());
        // The text shown is a notice, not the content. The save below has to write the kept bytes
        // and not this notice.
        EXPECT_TRUE(notes.text().toPlainText().contains(QStringLiteral("kept as stored")));
        const std::string out = folder("out.tmp");
        ASSERT_TRUE(documentServices().writeFile(kNotesDocumentIndex, out, kOwnDocumentFormat));
        EXPECT_EQ(read(out), foreign[i]);
    }
    EXPECT_TRUE(messages.shown.empty()) << "foreign bytes are no error";
}

TEST_F(DocumentFormat, OursThatFailToReadAreKeptAndReportedAsADocumentError)
{
    DocumentContent& main = documentContent(kMainDocumentIndex);
    document_test::fillFixtureDocument(main);
    std::vector<uint8_t> bytes = *main.save();
    // The start is left whole, so the bytes are still known as ours. That is what makes this an
    // error to report, where foreign bytes are kept in silence.
    bytes.resize(bytes.size() - 10); // cut short
    const std::string path = write(bytes, "cut.tmp");
    testing::MessageRecorder messages;
    documentServices().loadFile(kMainDocumentIndex, path, kOwnDocumentFormat);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, "Document Error");
    // The whole message is compared, document name and line breaks included, so a change of its
    // wording has to be made here as well.
    EXPECT_EQ(messages.shown[0].text,
              "The following error has occurred with the Main Document:\r\n\r\nThe stored document is cut short.");
    EXPECT_EQ(messages.shown[0].flags, msgbox::kOk | msgbox::kIconWarning);
    EXPECT_EQ(LastDocumentError(), kUnreadableDocument);
    // The save gives back the damaged bytes exactly, so storing the document again loses nothing
    // more of it.
    EXPECT_EQ(main.save(), bytes);
}

// A save or recovery copy after an edit elsewhere takes a document's stored
// bytes as they were made last; any change of the document makes them anew,
// the same as a whole capture of the document would store, though only the
// items of the body a change reached are captured anew: each kind of edit of
// text, formats, lists, the table and the frame in turn, each after the last.
TEST_F(DocumentFormat, AnUnchangedDocumentGivesItsStoredBytesAgainAndAChangedOneNewBytes)
{
    DocumentContent& main = documentContent(kMainDocumentIndex);
    document_test::fillFixtureDocument(main);
    const auto atEnd = [&main] {
        QTextCursor cursor(&main.text());
        cursor.movePosition(QTextCursor::End);
        return cursor;
    };
    // Looked up at the moment of the call, so a number means the paragraph at that place after the
    // earlier cases, and not the fixture's own numbering.
    const auto block = [&main](int number) { return main.text().findBlockByNumber(number); };
    const auto table = [&main] {
        for (QTextFrame* frame : main.text().rootFrame()->childFrames())
            if (auto* found = qobject_cast<QTextTable*>(frame)) return found;
        return static_cast<QTextTable*>(nullptr);
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        bool changesTheDocument;
    };
    // The order matters, for each case works on what the ones before left: "an undo" takes back
    // the bold, and "two undos" the frame's text and the table put at the start. A case added in
    // between can shift the block numbers used later.
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"a line typed into the notes",
         [] { QTextCursor(&documentContent(kNotesDocumentIndex).text()).insertText(QStringLiteral("A line")); }, false},
        {"the diagram marked changed", [] { SetDiagramModified(); }, false},
        {"a character typed", [&] { atEnd().insertText(QStringLiteral("x")); }, true},
        {"the character made bold",
         [&] {
             // Selects one character back from the end, which is the x typed by the case before.
             QTextCursor cursor = atEnd();
             cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
             QTextCharFormat bold;
             bold.setFontWeight(QFont::Bold);
             cursor.mergeCharFormat(bold);
         },
         true},
        {"an undo", [&] { main.text().undo(); }, true},
        {"a margin", [&] { main.page.left += 20; }, true},
        {"a link's data", [&] { main.setFieldData(main.fieldIds().front(), "https://example.com/other"); }, true},
        {"a header's text",
         [&] { QTextCursor(&main.ensureAreaText(area::kHeader)).insertText(QStringLiteral("Lesson 1")); }, true},
        {"a paragraph split", [&] { QTextCursor(block(1)).insertBlock(); }, true},
        {"two paragraphs joined",
         [&] {
             // The split before left block 1 empty with its text in block 2. Deleting at the start
             // of block 1 removes the paragraph break between them.
             QTextCursor cursor(block(1));
             cursor.deleteChar();
         },
         true},
        {"a selection over paragraphs typed over",
         [&] {
             // Selects from after "Motor" in the title to two characters into block 3, so typing
             // replaces three paragraph breaks at once and four blocks become one.
             QTextCursor cursor(block(0));
             cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 5);
             cursor.setPosition(block(3).position() + 2, QTextCursor::KeepAnchor);
             cursor.insertText(QStringLiteral("joined"));
         },
         true},
        {"a paragraph centred", [&] {
             QTextBlockFormat centred;
             centred.setAlignment(Qt::AlignHCenter);
             QTextCursor(block(2)).mergeBlockFormat(centred);
         },
         true},
        {"an empty paragraph's character format",
         [&] {
             QTextCursor cursor(block(0));
             cursor.insertBlock();
             QTextCharFormat big;
             big.setFontPointSize(24);
             cursor.setBlockCharFormat(big);
         },
         true},
        {"an item added to a list", [&] { QTextCursor(block(4)).insertBlock(); }, true},
        {"the first list's items taken out, the later lists numbered anew",
         [&] {
             QTextList* first = block(3).textList();
             ASSERT_NE(first, nullptr);
             std::vector<QTextBlock> items;
             // Collected before any is removed, because taking an item out changes the list's
             // count and the numbers of the items after it.
             for (int i = 0; i < first->count(); ++i) items.push_back(first->item(i));
             for (const QTextBlock& item : items) first->remove(item);
         },
         true},
        {"a list's style", [&] {
             QTextList* list = block(6).textList();
             // Inside a lambda a failed assertion leaves the lambda only; the loop goes on and the
             // check for a new form then fails as well.
             ASSERT_NE(list, nullptr);
             QTextListFormat format = list->format();
             format.setStyle(QTextListFormat::ListSquare);
             // This changes the format the items share and edits no paragraph's text, yet the
             // stored bytes have to be made anew.
             list->setFormat(format);
         },
         true},
        {"a table's cell typed into",
         [&] { table()->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("changed")); }, true},
        {"a row added to the table", [&] { table()->appendRows(1); }, true},
        {"a table put at the very start",
         [&] {
             // Everything after the table moves, so items kept from before have to be matched with
             // their new places.
             QTextCursor cursor(block(0));
             cursor.insertTable(1, 2);
         },
         true},
        {"the frame's text typed into",
         [&] {
             // A table is a frame too in Qt, so the cast leaves tables out and the text goes into
             // the text frame.
             for (QTextFrame* frame : main.text().rootFrame()->childFrames())
                 if (!qobject_cast<QTextTable*>(frame)) frame->firstCursorPosition().insertText(QStringLiteral("more "));
         },
         true},
        {"two undos", [&] { main.text().undo(); main.text().undo(); }, true},
        {"a paste of paragraphs in the middle",
         [&] {
             QTextCursor cursor(block(5));
             cursor.insertFragment(QTextDocumentFragment::fromPlainText(QStringLiteral("one\ntwo\nthree")));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Held while the change runs: were the old form freed, a new one could get the same
        // address and pass for it below.
        const std::shared_ptr<const StoredForm> before = main.storedForm();
        ASSERT_TRUE(before);
        c.change();
        const std::shared_ptr<const StoredForm> after = main.storedForm();
        ASSERT_TRUE(after);
        // Compares the pointers and not the bytes: the same object means the stored form was
        // reused.
        EXPECT_EQ(after == before, !c.changesTheDocument) << "the form was " << (after == before ? "" : "not ")
                                                          << "taken again";
        // Checked against a fresh capture of the whole document, so a change that missed an item
        // in the partial capture shows as differing bytes.
        EXPECT_EQ(after->bytes(), docfile::writeContainer(main.stored())) << "the bytes are not what the document stores";
        EXPECT_EQ(after->size(), after->bytes().size());
        EXPECT_EQ(main.storedForm(), after) << "nothing changed since";
    }
}

TEST_F(DocumentFormat, AnEmptyDocumentWithTheDefaultPageStaysAbsent)
{
    DocumentContent& notes = documentContent(kNotesDocumentIndex);
    EXPECT_FALSE(notes.save().has_value());
    // With nothing to store the write returns false, which callers have to tell from a written
    // file.
    EXPECT_FALSE(documentServices().writeFile(kNotesDocumentIndex, folder("none.tmp"), kOwnDocumentFormat));
    notes.page.zoom = 150;
    notes.page.viewMode = 2;
    EXPECT_FALSE(notes.save().has_value()) << "the view alone is no content";
    notes.page.left = 720;
    EXPECT_TRUE(notes.save().has_value()) << "a page that is not the default is stored";
    // Back to the default page, so that the typed character alone is what makes the next save give
    // bytes.
    notes.page = {};
    QTextCursor(&notes.text()).insertText(QStringLiteral("x"));
    EXPECT_TRUE(notes.save().has_value());
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(kReadModified), 1) << "typing is a change";
}

TEST_F(DocumentFormat, APictureNamedByAPathIsNeverReadFromDisk)
{
    // The file really exists and can be read, so a loader that followed the name would find it and
    // the test would notice.
    const std::string secret = write(bytesOf("private bytes of the user"), "secret.key");
    docfile::StoredDocument stored;
    docfile::FlowItem item;
    docfile::Property object{}, name{};
    object.id = docfile::prop::kObjectType;
    object.integer = 1;
    name.id = docfile::prop::kImageName;
    name.kind = docfile::Kind::Text;
    for (const std::string& target : {secret, "file://" + secret}) {
        name.text = target;
        // U+FFFC is the character Qt puts in the text where an object stands; with the two
        // properties it makes an image fragment that has a name but no picture stored beside it.
        item.block.fragments = {{"\xEF\xBF\xBC", {object, name}}};
        stored.body = {item};
        const std::string path = write(docfile::writeContainer(stored), "picture.tmp");
        documentServices().loadFile(kNotesDocumentIndex, path, kOwnDocumentFormat);
        // Layout asks for the image by its name, which is the moment a read from disk would
        // happen.
        documentContent(kNotesDocumentIndex).text().documentLayout(); // drawn once
        EXPECT_TRUE(documentContent(kNotesDocumentIndex).stored().pictures.empty()) << target;
    }
}

TEST_F(DocumentFormat, APictureIsDecodedOnceAndKeepsItsFileBytes)
{
    const std::unique_ptr<QTextDocument> text = makeDocumentText();
    const QByteArray png = document_test::picturePng(40, 30, Qt::red);
    addPicture(*text, QStringLiteral("kept.img"), png);
    const QVariant first = text->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("kept.img")));
    ASSERT_EQ(first.userType(), QMetaType::QImage);
    EXPECT_EQ(first.value<QImage>().size(), QSize(40, 30));
    // Images that share their data have the same cache key, so equal keys mean the second lookup
    // gave the image decoded before.
    EXPECT_EQ(text->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("kept.img"))).value<QImage>().cacheKey(),
              first.value<QImage>().cacheKey())
        << "decoded once";
    EXPECT_EQ(pictureFileBytes(*text, QStringLiteral("kept.img")), png) << "the bytes as added, not encoded again";

    // Bytes that are no picture are kept as they are; bytes added as Qt's own resource are found too.
    addPicture(*text, QStringLiteral("broken.img"), QByteArrayLiteral("not a picture"));
    EXPECT_TRUE(pictureImage(*text, QStringLiteral("broken.img")).isNull());
    EXPECT_EQ(pictureFileBytes(*text, QStringLiteral("broken.img")), QByteArrayLiteral("not a picture"));
    text->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("plain.img")), png);
    EXPECT_EQ(pictureFileBytes(*text, QStringLiteral("plain.img")), png);
    EXPECT_TRUE(pictureFileBytes(*text, QStringLiteral("absent.img")).isEmpty());
}

// ---------------------------------------------------------------------------
// The reader over hostile bytes.
std::vector<uint8_t> fixtureBytes()
{
    // Uses the scratch document, which the test's `ClearedDocuments` empties afterwards. The
    // fixture has content, so `save` has bytes to give.
    DocumentContent& scratch = documentContent(kScratchDocument);
    document_test::fillFixtureDocument(scratch);
    return *scratch.save();
}

TEST_F(DocumentFormat, EveryCutOfAContainerFailsCleanly)
{
    const std::vector<uint8_t> bytes = fixtureBytes();
    // The whole container has to read well first, or the failures below could have another cause
    // than the cut.
    ASSERT_EQ(docfile::readContainer(bytes).status, docfile::ReadStatus::Ok);
    // Runs from the bare magic to one byte short of the whole, so a cut falls inside each field
    // and at each boundary between them.
    for (size_t size = docfile::kMagicSize; size < bytes.size(); ++size) {
        const docfile::ReadResult result = docfile::readContainer(std::span(bytes).first(size));
        ASSERT_NE(result.status, docfile::ReadStatus::Ok) << size;
        ASSERT_FALSE(result.document.has_value());
    }
}

TEST_F(DocumentFormat, TheReaderRefusesWhatCannotBeRight)
{
    using docfile::ReadStatus;
    // `writeContainer` stores the wrong values as given, which lets the cases below build
    // containers that are well formed but for the one thing under test.
    const auto withBody = [](docfile::FlowItems body) {
        docfile::StoredDocument d;
        d.body = std::move(body);
        return docfile::writeContainer(d);
    };
    const auto block = [](docfile::Properties format) {
        docfile::FlowItem item;
        item.block.format = std::move(format);
        return item;
    };
    const auto property = [](uint16_t id, docfile::Kind kind, int32_t value) {
        docfile::Property p;
        p.id = id;
        p.kind = kind;
        p.integer = value;
        return p;
    };
    // Frames inside frames beyond the limit.
    docfile::FlowItem deep;
    deep.type = docfile::FlowItem::Type::Frame;
    // Starts from one frame and wraps it `kMaxNesting` + 1 times, so the depth is past the limit
    // whether or not the innermost frame counts.
    for (int i = 0; i < docfile::kMaxNesting + 1; ++i) {
        docfile::FlowItem outer;
        outer.type = docfile::FlowItem::Type::Frame;
        outer.frame.content.push_back(deep);
        deep = outer;
    }
    // Two cells over the same place.
    docfile::FlowItem overlap;
    overlap.type = docfile::FlowItem::Type::Table;
    overlap.table.rows = 2;
    overlap.table.columns = 2;
    // The first cell spans two rows from row 0 and so covers row 1 of column 0, where the second
    // cell is placed.
    overlap.table.cells = {{0, 0, 2, 1, {}, {}}, {1, 0, 1, 1, {}, {}}};
    docfile::FlowItem listed = block({});
    listed.block.list = 0; // no list stored

    std::vector<uint8_t> newer = withBody({});
    // The version comes right after the magic; the rest of the container stays as written, so the
    // version alone decides.
    newer[docfile::kMagicSize] = 2;
    std::vector<uint8_t> trailing = withBody({});
    trailing.push_back(0);

    // The first case is a good one: it shows that the helpers can build a container the reader
    // accepts, so the refusals that follow come from what each case changes.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        ReadStatus status;
    } cases[] = {
        {"good", withBody({block({property(docfile::prop::kAlignment, docfile::Kind::Int, 4)})}), ReadStatus::Ok},
        {"no magic", bytesOf("hello"), ReadStatus::NotOurs},
        {"newer version", newer, ReadStatus::NewerVersion},
        {"bytes after the sections", trailing, ReadStatus::BadValue},
        {"value out of range", withBody({block({property(docfile::prop::kIndent, docfile::Kind::Int, 101)})}),
         ReadStatus::BadValue},
        {"unknown property", withBody({block({property(999, docfile::Kind::Int, 1)})}), ReadStatus::BadValue},
        {"wrong kind", withBody({block({property(docfile::prop::kIndent, docfile::Kind::Bool, 1)})}), ReadStatus::BadValue},
        {"properties out of order",
         withBody({block({property(docfile::prop::kIndent, docfile::Kind::Int, 1),
                          property(docfile::prop::kAlignment, docfile::Kind::Int, 1)})}),
         ReadStatus::BadValue},
        {"too deep", withBody({deep}), ReadStatus::TooDeep},
        {"overlapping cells", withBody({overlap}), ReadStatus::BadValue},
        {"missing list", withBody({listed}), ReadStatus::BadValue},
    };
    for (const auto& c : cases) EXPECT_EQ(docfile::readContainer(c.bytes).status, c.status) << c.what;

    // A page outside its ranges.
    docfile::StoredDocument badPage;
    // The body is empty and the rest of the page at its defaults, so the zoom is the one value
    // that can be refused.
    badPage.page.zoom = 5;
    EXPECT_EQ(docfile::readContainer(docfile::writeContainer(badPage)).status, ReadStatus::BadValue);
    // A huge count in a short file allocates nothing.
    std::vector<uint8_t> huge = withBody({});
    // In a container with an empty body the last four bytes are the body's item count. Set to 0xFF
    // they read as 4294967295 in either byte order, with no bytes left to hold a single item.
    const size_t bodyCount = huge.size() - 4;
    for (size_t i = 0; i < 4; ++i) huge[bodyCount + i] = 0xFF;
    EXPECT_EQ(docfile::readContainer(huge).status, ReadStatus::Truncated);
}

TEST_F(DocumentFormat, NonFiniteRealsAreRefused)
{
    docfile::StoredDocument d;
    docfile::FlowItem item;
    docfile::Property size;
    size.id = docfile::prop::kFontPointSize;
    size.kind = docfile::Kind::Real;
    // Not a number and infinity come first; 0.5 and 2000 are finite but outside the range for a
    // font size, and have to be refused the same way.
    for (double value : {std::nan(""), 1.0 / 0.0, 0.5, 2000.0}) {
        size.real = value;
        item.block.charFormat = {size};
        d.body = {item};
        EXPECT_EQ(docfile::readContainer(docfile::writeContainer(d)).status, docfile::ReadStatus::BadValue) << value;
    }
}

} // namespace
} // namespace relaywright
