// Our RTF and Word readers and writers over the file model: what one writes
// the other reads back the same, rich text written elsewhere reads with its
// escapes, fonts, colours and lists, and broken or hostile files give an
// error; lists become the document pane's QTextLists and come back.

#include "app/documents/docx_format.h"
#include "app/documents/rich_text_qt.h"
#include "app/documents/rtf_format.h"
#include "tests/app/documents/document_lists.h"
#include "tests/shared/code_page_scope.h"

#include <gtest/gtest.h>

#include <string>

namespace relaywright::richtext {
namespace {

// The span only points into the string and copies nothing. A temporary passed in lives until the
// end of the full expression, long enough for readRtf(bytesOf(...)), but a span stored from one
// would dangle.
std::span<const uint8_t> bytesOf(const std::string& text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

Paragraph paragraph(std::vector<Run> runs, Align align = Align::Left)
{
    Paragraph p;
    p.runs = std::move(runs);
    p.align = align;
    return p;
}

// A run of text leaves the picture's bytes, type and size empty, so it compares equal to a text
// run that was read back.
Run text(std::string s, CharFormat f = {}) { return Run{std::move(s), std::move(f), {}, {}, 0, 0}; }

// The text of blocks on their own.
std::string blocksText(std::vector<Block> blocks)
{
    // plainText takes a whole document, so the blocks are wrapped in one that has no lists or
    // bands. Each paragraph's text comes back with a newline after it.
    Document d;
    d.blocks = std::move(blocks);
    return plainText(d);
}

// A document with what both formats carry: fonts, sizes, colours, styles,
// alignment, indents, page breaks, tabs, line breaks, text outside
// Windows-1252 and a table.
Document sample()
{
    // Colours are 0xRRGGBB, so this one is red 200, green 20 and blue 20.
    CharFormat bold{true, false, false, false, "Liberation Serif", 14, 0xC81414};
    // RTF and Word both store font sizes in half-points, so 9.5 is the whole number 19 and
    // survives the trip exactly.
    CharFormat mixed{false, true, true, true, "DejaVu Sans", 9.5, -1};
    Document d;
    d.blocks.push_back({false, paragraph({text("Motor starter", bold)}, Align::Center), {}});
    // The braces and the backslash are RTF's own syntax and have to be escaped to come back as
    // text. A newline inside a run is a line break, so the paragraph does not end there.
    Paragraph second = paragraph({text("caf\u00e9 \u2192 \u03a9\t{x}\\y", mixed), text("\nnext line", {})}, Align::Justify);
    second.leftIndentTwips = 720;
    // A negative first indent makes a hanging one: the first line starts at 720 - 360 = 360 twips,
    // the others at 720.
    second.firstIndentTwips = -360;
    second.pageBreakBefore = true;
    d.blocks.push_back({false, second, {}});
    Table table;
    // The nesting is rows, cells, then paragraphs. The second cell holds two paragraphs, so the
    // end of a paragraph must not be taken for the end of a cell.
    table.rows = {{{paragraph({text("R1C1")})}, {paragraph({text("R1C2")}), paragraph({text("two")})}},
                  {{paragraph({text("R2C1")})}, {paragraph({text("R2C2", bold)}, Align::Right)}}};
    d.blocks.push_back({true, {}, table});
    d.blocks.push_back({false, paragraph({text("After the table \U0001F600")}, Align::Right), {}});
    return d;
}

TEST(RichTextFormats, RtfAndWordReadBackWhatTheyWrite)
{
    const Document written = sample();
    const ReadResult rtf = readRtf(bytesOf(writeRtf(written)));
    ASSERT_TRUE(rtf.ok) << rtf.error;
    EXPECT_EQ(rtf.document, written);

    std::string error;
    const std::optional<std::vector<uint8_t>> docx = writeDocx(written, &error);
    // The optional is empty when writing fails, so this has to stop the test before it is
    // dereferenced below.
    ASSERT_TRUE(docx) << error;
    const ReadResult word = readDocx(*docx);
    ASSERT_TRUE(word.ok) << word.error;
    EXPECT_EQ(word.document, written);
}

// A paragraph's list number counts from 1 into the document's lists, and 0 means no list. Levels
// count from 0, so item("coil", 1, 1) is on the second level of the first list.
Paragraph item(std::string s, int32_t list, int32_t level)
{
    Paragraph p = paragraph({text(std::move(s))});
    p.list = list;
    p.listLevel = level;
    return p;
}

// A bulleted list (circles inside) and a numbered one ("(a)" inside) whose
// numbering runs on past a plain paragraph and into a table.
Document listSample()
{
    Document d;
    const List bullets = defaultList(false);
    List numbers = defaultList(true);
    // Index 1 is the second level. The strings go before and after the number, which gives "(a)";
    // the third level has neither and shows a bare "I".
    numbers.levels[1] = {ListStyle::LowerAlpha, "(", ")"};
    numbers.levels[2] = {ListStyle::UpperRoman, "", ""};
    d.lists = {bullets, numbers};
    Paragraph relay = item("Relay", 1, 0);
    // An item's own indent comes on top of its level's, so it has to be kept apart from the indent
    // that the list gives.
    relay.leftIndentTwips = 360;
    for (Paragraph p : {paragraph({text("Parts")}), item("Contactor", 1, 0), item("coil", 1, 1), item("contacts", 1, 2),
                        relay, paragraph({text("Steps")}), item("Press start", 2, 0), item("motor runs", 2, 1),
                        item("coil holds", 2, 2), paragraph({text("between")}), item("Press stop", 2, 0),
                        item("motor stops", 2, 1)})
        d.blocks.push_back({false, p, {}});
    Table table;
    table.rows = {{{item("in a cell", 2, 0)}, {paragraph({text("plain")})}}};
    d.blocks.push_back({true, {}, table});
    d.blocks.push_back({false, paragraph({text("end")}), {}});
    return d;
}

TEST(RichTextFormats, ListsReadBackAsWritten)
{
    const Document written = listSample();
    const ReadResult rtf = readRtf(bytesOf(writeRtf(written)));
    ASSERT_TRUE(rtf.ok) << rtf.error;
    EXPECT_EQ(rtf.document, written) << writeRtf(written);

    std::string error;
    const std::optional<std::vector<uint8_t>> docx = writeDocx(written, &error);
    ASSERT_TRUE(docx) << error;
    const ReadResult word = readDocx(*docx);
    ASSERT_TRUE(word.ok) << word.error;
    EXPECT_EQ(word.document, written);
}

// Each paragraph's text with its list, level and own indent.
std::vector<std::string> listItems(const Document& d)
{
    std::vector<std::string> out;
    const auto add = [&](const Paragraph& p) {
        // blocksText ends the paragraph with a newline, which is why the expected strings below
        // break before " list".
        out.push_back(blocksText({Block{false, p, {}}}) + " list " + std::to_string(p.list) + " level " +
                      std::to_string(p.listLevel) + " indent " + std::to_string(p.leftIndentTwips));
    };
    for (const Block& block : d.blocks) {
        if (!block.isTable) add(block.paragraph);
        // A plain block has no rows, so this loop does nothing for it. Items in table cells come
        // out in reading order with the rest.
        for (const auto& row : block.table.rows)
            for (const auto& cell : row)
                for (const Paragraph& p : cell) add(p);
    }
    return out;
}

TEST(RichTextFormats, ListsBecomeThePanesListsAndComeBack)
{
    const Document written = listSample();
    QTextDocument text;
    QTextCursor cursor(&text);
    insertAtCursor(cursor, written);
    // Numbers run on past plain paragraphs and start again below each item above them.
    EXPECT_EQ(document_test::listLines(text),
              (std::vector<std::string>{"Parts", "* Contactor", "  o coil", "    # contacts", "* Relay", "Steps",
                                        "1. Press start", "  (a) motor runs", "    I coil holds", "between",
                                        "2. Press stop", "  (a) motor stops", "3. in a cell", "plain", "end"}));
    const Document back = fromTextDocument(text);
    EXPECT_EQ(back.lists, written.lists);
    // Only text, list, level and own indent are compared. listItems flattens tables and leaves out
    // character formats, so a change in those would not show here.
    EXPECT_EQ(listItems(back), listItems(written));
}

TEST(RichTextFormats, BothKeepPictures)
{
    Document d;
    // The name needs its namespace in a TEST body: that is a member function of a class derived
    // from testing::Test, whose own Run() would be found first.
    richtext::Run picture;
    // These few bytes are no complete image, so reading them back equal means that they were
    // carried along as they are and not decoded. The picture stands between two texts, which tests
    // its place in the paragraph too.
    picture.picture = {0x89, 'P', 'N', 'G', 1, 2, 3};
    picture.pictureType = "png";
    picture.widthTwips = 1440;
    picture.heightTwips = 720;
    d.blocks.push_back({false, paragraph({text("A picture: "), picture, text(" and the text after it")}), {}});
    const ReadResult read = readRtf(bytesOf(writeRtf(d)));
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.document, d);
    const ReadResult word = readDocx(*writeDocx(d));
    ASSERT_TRUE(word.ok) << word.error;
    EXPECT_EQ(word.document, d);
}

// A landscape page with half-inch margins and bands of every kind, the first
// page's own among them: a list item, a table and a picture in them.
Document bandSample()
{
    Document d = sample();
    // The body has no list items; this list is there for the one in the first page's footer, which
    // names it as list 1.
    d.lists = {defaultList(true)};
    // The order is width, height, the left, right, top and bottom margins, landscape, then the
    // header's and footer's distances. 15840 by 12240 twips are 11 by 8.5 inches, with the sides
    // already swapped for landscape.
    d.page = PageSetup{15840, 12240, 720, 720, 720, 720, true, 500, 400};
    // The flag is kept apart from the bands themselves: a document may hold first-page bands
    // without using them.
    d.firstPageBands = true;
    Run picture;
    picture.picture = {0x89, 'P', 'N', 'G', 1, 2, 3};
    picture.pictureType = "png";
    picture.widthTwips = 720;
    picture.heightTwips = 360;
    Table table;
    table.rows = {{{paragraph({text("Sheet")})}, {paragraph({text("1 of 3")})}}};
    // Documents compare their bands in sequence, so the order here has to be the one in which the
    // readers return them: header, first header, footer, first footer.
    d.bands = {Band{BandKind::Header, {{false, paragraph({text("Running header", {true, false, false, false, "", 0, -1})},
                                                        Align::Center),
                                        {}}}},
               Band{BandKind::FirstHeader, {{false, paragraph({picture, text(" First page header")}), {}}}},
               Band{BandKind::Footer, {{true, {}, table}, {false, paragraph({text("Running footer")}), {}}}},
               Band{BandKind::FirstFooter, {{false, item("First footer item", 1, 0), {}}}}};
    return d;
}

TEST(RichTextFormats, PageAndBandsReadBackAsWritten)
{
    const Document written = bandSample();
    const std::string rtfText = writeRtf(written);
    const ReadResult rtf = readRtf(bytesOf(rtfText));
    ASSERT_TRUE(rtf.ok) << rtf.error;
    EXPECT_EQ(rtf.document, written) << rtfText;
    // The landscape setting is written twice, as \landscape for the document and as \lndscpsxn for
    // the section. The newline after \header ends the word, so that search cannot be met by
    // \headerf or \headery.
    for (const char* word : {"\\paperw15840\\paperh12240\\margl720", "\\landscape", "\\lndscpsxn", "\\titlepg",
                             "{\\header\n", "{\\footerf\n", "\\headery500\\footery400"})
        EXPECT_NE(rtfText.find(word), std::string::npos) << word;

    std::string error;
    const std::optional<std::vector<uint8_t>> docx = writeDocx(written, &error);
    ASSERT_TRUE(docx) << error;
    const ReadResult word = readDocx(*docx);
    ASSERT_TRUE(word.ok) << word.error;
    EXPECT_EQ(word.document, written);
    // The parts are compared again one by one, so that a failure of the whole comparison above
    // shows which part differs.
    EXPECT_EQ(word.document.page, written.page);
    EXPECT_EQ(word.document.lists, written.lists);
    EXPECT_EQ(word.document.blocks, written.blocks);
    EXPECT_EQ(word.document.firstPageBands, written.firstPageBands);
    // The loop indexes the read bands by the written count, so the sizes have to agree first.
    ASSERT_EQ(word.document.bands.size(), written.bands.size());
    for (size_t b = 0; b < written.bands.size(); ++b) {
        EXPECT_EQ(blocksText(word.document.bands[b].blocks), blocksText(written.bands[b].blocks)) << b;
        EXPECT_EQ(word.document.bands[b], written.bands[b]) << b;
    }

    // Without page and bands nothing of them is written, and nothing comes back.
    const Document plain = sample();
    EXPECT_EQ(writeRtf(plain).find("\\sectd"), std::string::npos);
    EXPECT_EQ(readRtf(bytesOf(writeRtf(plain))).document, plain);
    EXPECT_EQ(readDocx(*writeDocx(plain)).document, plain);
}

// Left-hand pages' bands and a later section's page are passed over; a band
// read twice keeps the last; first-page bands read without \titlepg stay apart.
TEST(RichTextFormats, RtfBandsWrittenElsewhereRead)
{
    const std::string rtf =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt851\\margb851\n"
        "\\sectd\\marglsxn1000\\headery600{\\headerl\\pard left pages\\par}{\\header\\pard old\\par}"
        "{\\header\\pard\\qc Odd and even\\par}{\\footerr\\pard\\plain Foot\\par}{\\headerf\\pard First\\par}\n"
        "\\pard Body one\\par\\sect\\sectd\\lndscpsxn\\pgwsxn16838\\pghsxn11906\\pard Body two\\par}";
    const ReadResult read = readRtf(bytesOf(rtf));
    ASSERT_TRUE(read.ok) << read.error;
    // The section's left margin of 1000 wins over the document's 1134, while the right one stays
    // 1134. The file gives no footer distance, so it is the default of 720. The landscape size of
    // the second section leaves the page unchanged.
    EXPECT_EQ(read.document.page, (PageSetup{11906, 16838, 1000, 1134, 851, 851, false, 600, 720}));
    EXPECT_FALSE(read.document.firstPageBands);
    // Five groups give three bands: \headerl is dropped, the second \header replaces the first,
    // and \footerr counts as the footer. The first-page header comes before the footer although
    // the file has them the other way round.
    ASSERT_EQ(read.document.bands.size(), 3u);
    EXPECT_EQ(read.document.bands[0].kind, BandKind::Header);
    EXPECT_EQ(blocksText(read.document.bands[0].blocks), "Odd and even\n");
    EXPECT_EQ(read.document.bands[0].blocks[0].paragraph.align, Align::Center);
    EXPECT_EQ(read.document.bands[1].kind, BandKind::FirstHeader);
    EXPECT_EQ(read.document.bands[2].kind, BandKind::Footer);
    EXPECT_EQ(blocksText(read.document.bands[2].blocks), "Foot\n");
    // Only the later section's page setup is ignored; its text still joins the body.
    EXPECT_EQ(plainText(read.document), "Body one\nBody two\n");
}

TEST(RichTextFormats, RtfWrittenElsewhereReads)
{
    const std::string rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}"
        "{\\colortbl;\\red255\\green0\\blue0;}{\\*\\generator Someone 1.0;}{\\info{\\title Lesson}}"
        "{\\stylesheet{\\s0 Normal;}}\\viewkind4\\uc1\\pard\\qc\\f1\\fs28\\b Caf\\'e9\\b0  \\cf1 red\\cf0\\par\n"
        "\\pard \\u8364?uro\\tab x{\\*\\bkmkstart a}y{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}\\par}";
    const ReadResult read = readRtf(bytesOf(rtf));
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_EQ(read.document.blocks.size(), 2u);
    EXPECT_EQ(plainText(read.document), "Caf\u00e9 red\n\u20acuro\txylink\n");
    const Paragraph& first = read.document.blocks[0].paragraph;
    EXPECT_EQ(first.align, Align::Center);
    EXPECT_TRUE(first.runs[0].format.bold);
    EXPECT_EQ(first.runs[0].format.font, "Arial");
    // \fs counts half-points, so 28 is 14 points.
    EXPECT_EQ(first.runs[0].format.points, 14);
    // The colour table opens with an empty entry, which is number 0, so \cf1 means the red one
    // after it.
    EXPECT_EQ(first.runs.back().format.colour, 0xFF0000);
}

// Lists as a word processor writes them (a list table, each item's mark as
// text too) and as an older editor does (a paragraph's own numbering, {\*\pn});
// a mark whose list is unknown stays text.
TEST(RichTextFormats, RtfNamesTheSystemCodePageAndReadsTheOneAFileNames)
{
    struct Case {
        int codePage;
        const char* text;     // UTF-8
        const char* escapes;  // as written
    };
    // Each text fits the code page beside it, so every character outside ASCII is expected as a
    // single-byte escape. The same system code page is in force when the text is read back.
    const Case cases[] = {
        {1251, "Пуск", "\\'cf\\'f3\\'f1\\'ea"},
        {1253, "Έναρξη", "\\'b8\\'ed\\'e1\\'f1\\'ee\\'e7"},
        {1252, "Café", "Caf\\'e9"},
    };
    for (const Case& c : cases) {
        const rw::testing::CodePageScope scope(c.codePage);
        Document d;
        d.blocks.push_back({false, paragraph({text(c.text)}), {}});
        const std::string rtf = writeRtf(d);
        // The backslash at the end makes sure the number stops there and is followed by the next
        // control word.
        EXPECT_NE(rtf.find("\\ansicpg" + std::to_string(c.codePage) + "\\"), std::string::npos) << rtf;
        EXPECT_NE(rtf.find(c.escapes), std::string::npos) << rtf;
        EXPECT_EQ(plainText(readRtf(bytesOf(rtf)).document), std::string(c.text) + "\n") << rtf;
    }
    // A Greek file read on a Western system: its own code page decides.
    const rw::testing::CodePageScope western(1252);
    const ReadResult greek = readRtf(bytesOf("{\\rtf1\\ansi\\ansicpg1253 \\'e1\\'e2\\'e3\\par}"));
    ASSERT_TRUE(greek.ok) << greek.error;
    // Windows-1252 would read the first byte, e1, as an accented Latin a, so Greek letters here
    // show that the file's \ansicpg was used.
    EXPECT_EQ(plainText(greek.document), "αβγ\n");
}

TEST(RichTextFormats, RtfListsWrittenElsewhereRead)
{
    const std::string listTable =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f2\\fmodern Courier New;}{\\f3\\fcharset2 Symbol;}}"
        "{\\*\\listtable{\\list\\listtemplateid-1\\listhybrid{\\listlevel\\levelnfc23\\levelnfcn23\\leveljc0\\levelfollow0"
        "\\levelstartat1{\\leveltext\\leveltemplateid67698689\\'01\\u-3913 ?;}{\\levelnumbers;}\\f3\\fi-360\\li720\\lin720 }"
        "{\\listlevel\\levelnfc23{\\leveltext\\'01o;}{\\levelnumbers;}\\f2\\fi-360\\li1440 }{\\listname ;}\\listid100}\n"
        "{\\list\\listtemplateid-2{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00);}{\\levelnumbers\\'01;}\\fi-360\\li720 }"
        "{\\listlevel\\levelnfc4{\\leveltext\\'02\\'01.;}{\\levelnumbers\\'01;}\\fi-360\\li1440 }\\listid200}}\n"
        "{\\*\\listoverridetable{\\listoverride\\listid100\\listoverridecount0\\ls1}"
        "{\\listoverride\\listid200\\listoverridecount0\\ls2}}\n"
        "\\pard\\plain Tools\\par\n"
        "{\\listtext\\pard\\plain\\f3 \\'b7\\tab}\\pard\\plain\\ls1\\ilvl0\\fi-360\\li720 Meter\\par\n"
        "{\\listtext\\pard\\plain\\f2 o\\tab}\\pard\\plain\\ls1\\ilvl1\\fi-360\\li1800 leads\\par\n"
        "{\\listtext\\pard\\plain 1)\\tab}\\pard\\plain\\ls2\\ilvl0\\fi-360\\li720 Switch off\\par\n"
        "{\\listtext\\pard\\plain a.\\tab}\\pard\\plain\\ls2\\ilvl1\\fi-360\\li1440 lock\\par\n"
        "{\\listtext\\pard\\plain 2)\\tab}\\pard\\plain\\ls2\\ilvl0\\fi-360\\li720 Test\\par}";
    const ReadResult word = readRtf(bytesOf(listTable));
    ASSERT_TRUE(word.ok) << word.error;
    // An item's \listtext repeats its mark for readers without lists. As these items' lists are
    // known, the marks must not appear in the text as well.
    EXPECT_EQ(plainText(word.document), "Tools\nMeter\nleads\nSwitch off\nlock\nTest\n");
    // A default List has bullets on its levels, so only what differs is set. The "o" mark reads as
    // a circle, and \levelnfc0 and \levelnfc4 as decimal numbers and small letters. In \'02\'00)
    // the first byte is the length and the second the number's place, which leaves ")" as the
    // suffix.
    List bullets, numbers;
    bullets.levels[1].style = ListStyle::Circle;
    numbers.levels[0] = {ListStyle::Decimal, "", ")"};
    numbers.levels[1] = {ListStyle::LowerAlpha, "", "."};
    EXPECT_EQ(word.document.lists, (std::vector<List>{bullets, numbers}));
    // The level's indent is taken off the paragraph's: "leads" has 1800 against 1440 and keeps
    // 360, while the others match their level and keep 0.
    EXPECT_EQ(listItems(word.document),
              (std::vector<std::string>{"Tools\n list 0 level 0 indent 0", "Meter\n list 1 level 0 indent 0",
                                        "leads\n list 1 level 1 indent 360", "Switch off\n list 2 level 0 indent 0",
                                        "lock\n list 2 level 1 indent 0", "Test\n list 2 level 0 indent 0"}));

    const std::string paragraphNumbering =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Calibri;}{\\f1\\fnil\\fcharset2 Symbol;}}\n"
        "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li720 one\\par\n"
        "{\\pntext\\f1\\'B7\\tab}two\\par\n"
        "\\pard{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pndec{\\pntxta.}}\\fi-360\\li720 first\\par\n"
        "{\\pntext\\f0 2.\\tab}second\\par\n"
        "\\pard{\\pntext\\f0 9.\\tab}orphan mark\\par}";
    const ReadResult old = readRtf(bytesOf(paragraphNumbering));
    ASSERT_TRUE(old.ok) << old.error;
    // "two" and "second" have no \pn group, but no \pard comes before them, so they stay in the
    // list of the paragraph above. The last \pard ends the numbering, so "9." belongs to no list
    // and stays as text.
    EXPECT_EQ(plainText(old.document), "one\ntwo\nfirst\nsecond\n9.\torphan mark\n");
    EXPECT_EQ(old.document.lists, (std::vector<List>{defaultList(false), defaultList(true)}));
    EXPECT_EQ(listItems(old.document),
              (std::vector<std::string>{"one\n list 1 level 0 indent 0", "two\n list 1 level 0 indent 0",
                                        "first\n list 2 level 0 indent 0", "second\n list 2 level 0 indent 0",
                                        "9.\torphan mark\n list 0 level 0 indent 0"}));
}

// A header's picture or list table, a field's instruction: groups the reader
// skips keep all they hold out of the body.
TEST(RichTextFormats, RtfSkippedGroupsKeepWhatTheyHold)
{
    const std::string rtf = "{\\rtf1{\\header {\\pict\\pngblip 89504e470d0a1a0a}{\\*\\listtable{\\list\\listid1}}}"
                            "{\\*\\fldinst {\\pict\\pngblip 89504e47}}Body\\par}";
    const ReadResult read = readRtf(bytesOf(rtf));
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_EQ(read.document.blocks.size(), 1u);
    // A picture run would not show in the plain text, so the runs are counted as well.
    EXPECT_EQ(read.document.blocks[0].paragraph.runs.size(), 1u) << "no picture from a skipped group";
    EXPECT_TRUE(read.document.lists.empty());
    EXPECT_EQ(plainText(read.document), "Body\n");
}

// Plain text is taken a stretch at a time: the characters a \\u word skips
// still count one by one across plain bytes and escapes, line breaks in the
// file drop out, a table's separators and a picture's digits count each.
TEST(RichTextFormats, RtfPlainTextStretchesReadAsTheirCharacters)
{
    const std::pair<std::string, std::string> cases[] = {
        {"{\\rtf1\\uc2\\u8364 abcd\\par}", "\u20accd\n"},
        {"{\\rtf1\\uc3\\u8364 a\\'e9bc\\par}", "\u20acc\n"},
        {"{\\rtf1 ab\r\ncd\\line e{\\b f}g\\par}", "abcd\ne" "fg\n"},
    };
    for (const auto& [rtf, text] : cases) {
        const ReadResult read = readRtf(bytesOf(rtf));
        ASSERT_TRUE(read.ok) << rtf << ": " << read.error;
        EXPECT_EQ(plainText(read.document), text) << rtf;
    }
    const ReadResult tables =
        readRtf(bytesOf("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Times;}}{\\colortbl;\\red1;\\red2;}\\f1\\cf2 x\\par}"));
    ASSERT_TRUE(tables.ok) << tables.error;
    const relaywright::richtext::Run& run = tables.document.blocks.at(0).paragraph.runs.at(0);
    EXPECT_EQ(run.format.font, "Times");
    // Colour 0 is the empty entry before the first separator, so \cf2 picks \red2. The parts that
    // the entry does not name are 0.
    EXPECT_EQ(run.format.colour, 0x020000);
}

// More lists than a document may hold, levels past the deepest, overrides
// naming no list and control characters in a mark: what fits is kept, the
// rest stays plain text.
TEST(RichTextFormats, RtfListLimitsHold)
{
    const size_t many = kMostLists + 50;
    std::string rtf = "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'03\\'0b\\'00.;}}\\listid7}}"
                      "{\\*\\listoverridetable";
    // The overrides all name the same list, yet each makes a list of its own, so they alone reach
    // the limit.
    for (size_t n = 1; n <= many; ++n) rtf += "{\\listoverride\\listid7\\ls" + std::to_string(n) + "}";
    rtf += "}";
    for (size_t n = 1; n <= many; ++n) rtf += "\\pard\\ls" + std::to_string(n) + "\\ilvl99 x\\par";
    // No override has this number, so the paragraph joins no list and its mark has to stay in the
    // text.
    rtf += "\\pard\\ls99999\\ilvl0{\\listtext 4.\\tab}unknown\\par}";
    const ReadResult read = readRtf(bytesOf(rtf));
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_EQ(read.document.lists.size(), kMostLists);
    // The level text has a length of 3: the control character 0b, the number's place and a full
    // stop. The control character is dropped, so the prefix is empty.
    EXPECT_EQ(read.document.lists[0].levels[0], (ListLevel{ListStyle::Decimal, "", "."}));
    const auto& blocks = read.document.blocks;
    ASSERT_EQ(blocks.size(), many + 1);
    // Paragraph n names override n, so the one at index kMostLists - 1 is the last whose list
    // still fits. The next one is read as a plain paragraph with list 0.
    EXPECT_EQ(blocks[kMostLists - 1].paragraph.list, static_cast<int32_t>(kMostLists));
    // \ilvl99 is brought down to the deepest level there is, and the item keeps its list.
    EXPECT_EQ(blocks[kMostLists - 1].paragraph.listLevel, kListLevels - 1);
    EXPECT_EQ(blocks[kMostLists].paragraph.list, 0);
    EXPECT_EQ(blocks.back().paragraph.list, 0);
    EXPECT_EQ(blocksText({blocks.back()}), "4.\tunknown\n");
}

TEST(RichTextFormats, BrokenFilesGiveAnError)
{
    const std::string deep = "{\\rtf1" + std::string(5000, '{');
    // In turn: no RTF header, a group left open, thousands of nested groups, an escape cut off
    // after one digit, and a \bin count far larger than the bytes that follow.
    for (const std::string& bad : {std::string("plain text"), std::string("{\\rtf1 cut off"),
                                   deep, std::string("{\\rtf1 \\'4"),
                                   std::string("{\\rtf1 {\\pict\\bin99999 ab}}")}) {
        const ReadResult read = readRtf(bytesOf(bad));
        // Only the start is printed, as the nested case is over 5000 characters long.
        EXPECT_FALSE(read.ok) << bad.substr(0, 40);
        EXPECT_FALSE(read.error.empty());
    }
    std::string error;
    const std::vector<uint8_t> good = *writeDocx(sample(), &error);
    // A Word file is a zip archive with its directory at the end, so the first half has lost it.
    // The other two are a bare zip signature and no bytes at all.
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    for (const std::vector<uint8_t>& bad : {std::vector<uint8_t>{'P', 'K', 3, 4}, cut, std::vector<uint8_t>{}}) {
        const ReadResult read = readDocx(bad);
        EXPECT_FALSE(read.ok);
        EXPECT_FALSE(read.error.empty());
    }
}

} // namespace
} // namespace relaywright::richtext
