// The wire-label sheet on its own: the default sheet's grid, the template
// files and the folder listing, the 28 checks in both units, the lengths of
// the dialogs, the placement rule at its edges and the custom sheet in the
// settings file.

#include "app/documents/label_page.h"

#include "app/files/paths.h"
#include "app/settings/settings_ini.h"
#include "tests/app/message_recorder.h"
#include "tests/app/settings/settings_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace relaywright {
namespace {

namespace fs = std::filesystem;

// Exercises the sheet functions without a dialog, on raw bytes, plain structs and the settings
// file. Most tests start from the default sheet, change a few numbers and look at the cells
// placed, the check that fails or the values read back. Lengths are twips, 1440 to the inch, and
// validation returns 1 for a good sheet and a negative code for a bad one. Template files are
// written and read here as raw bytes where a test needs a size or content the template writer
// would not produce, or must see exactly what it wrote.
void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
    // closed before the caller reads it. Opening it this way also empties an existing file.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty vector, which the callers' size check then reports.
std::vector<uint8_t> readBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A folder for each test, named after it, so that tests running side by side do not see each
// other's files.
class LabelTemplateFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::path(::testing::TempDir()) /
                  ("labels_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was cut short may have left files behind, and the listing test would count
        // them.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

TEST(LabelPage, TheDefaultSheetHoldsSixByEightLabels)
{
    const rw::WireLabelPage page = GetDefaultLabelPage();
    EXPECT_EQ(labelTemplateName(page), "Generic Labels");
    EXPECT_EQ(page.ViewMode, 0);
    // The last argument 0 keeps the check silent; 1 would also show the message.
    EXPECT_EQ(ValidateLabelPage(kMeasureInches, page, 0), 1);
    EXPECT_EQ(ValidateLabelPage(kMeasureMillimetres, page, 0), 1);
    const std::vector<LabelCell> cells = LabelPageCells(page);
    ASSERT_EQ(cells.size(), 48u);
    // Cells run along a row before going down. The step across is the 1440 twip label and 360 of
    // column space; the step down is also 1800, made of label, tape and row space. Cell 47 is
    // column 5 of row 7: 881 + 9000 = 9881 and 720 + 12600 = 13320.
    for (size_t n = 0; n < cells.size(); ++n)
        EXPECT_EQ(cells[n], (LabelCell{881 + 1800 * static_cast<int32_t>(n % 6), 720 + 1800 * static_cast<int32_t>(n / 6)}))
            << n;
    EXPECT_EQ(cells.back(), (LabelCell{9881, 13320}));
    int32_t columns = 0, rows = 0;
    GetLabelPageGrid(page, columns, rows);
    EXPECT_EQ(columns, 6);
    EXPECT_EQ(rows, 8);
}

TEST(LabelPage, ALastRowMayOverlapTheBottomMarginByLessThanAPixel)
{
    rw::WireLabelPage page = GetDefaultLabelPage();
    // With tape, row space and both margins at zero a row is exactly the 720 twip label, so the
    // page height alone decides how many fit.
    page.BottomTapeHeight = 0;
    page.RowSpace = 0;
    page.TopMargin = 0;
    page.BottomMargin = 0;
    page.PageHeight = 7200; // ten rows of 720 end exactly at the bottom
    int32_t columns = 0, rows = 0;
    GetLabelPageGrid(page, columns, rows);
    EXPECT_EQ(rows, 10);
    page.PageHeight = 7200 - kLabelPixelTwips + 1; // the last row overlaps by 14 twips
    GetLabelPageGrid(page, columns, rows);
    EXPECT_EQ(rows, 10);
    // A pixel is 15 twips. At a height of 7186 the tenth row runs 14 over and stays; at 7185 it
    // runs 15 over and is dropped.
    page.PageHeight = 7200 - kLabelPixelTwips; // by a whole pixel
    GetLabelPageGrid(page, columns, rows);
    EXPECT_EQ(rows, 9);
    // A cell wider than the row still gets the row's first place.
    page.LabelWidth = 20000;
    // 20000 twips is wider than the whole 12240 twip sheet, yet the count is 1 and not 0, because
    // the first cell of a row is placed without the fit test.
    GetLabelPageGrid(page, columns, rows);
    EXPECT_EQ(columns, 1);
}

// Placement moves by label, tape and space together. A step of zero would put cells on one spot
// for ever, so such a sheet gets none at all, and a sheet of very many cells stops at a fixed cap.
TEST(LabelPage, SheetsWithoutPositiveStepsPlaceNothingAndNoSheetPlacesWithoutEnd)
{
    rw::WireLabelPage across = GetDefaultLabelPage();
    across.LabelWidth = -360; // with no tape and no column space the next cell lies on the last
    across.ColumnSpace = 360;
    EXPECT_TRUE(LabelPageCells(across).empty());
    rw::WireLabelPage down = GetDefaultLabelPage();
    down.LabelHeight = -720;
    down.BottomTapeHeight = 0;
    // The step down is -720 + 0 + 720 = 0.
    down.RowSpace = 720;
    EXPECT_TRUE(LabelPageCells(down).empty());
    // Starting at -1 shows that the function writes both counts even when nothing is placed.
    int32_t columns = -1, rows = -1;
    GetLabelPageGrid(down, columns, rows);
    EXPECT_EQ(columns, 0);
    EXPECT_EQ(rows, 0);

    // One twip labels without gaps on the largest valid paper leave room for over a thousand
    // million cells, so only the cap ends the placement.
    rw::WireLabelPage tiny = GetDefaultLabelPage();
    tiny.LabelWidth = tiny.LabelHeight = 1;
    tiny.BottomTapeHeight = tiny.ColumnSpace = tiny.RowSpace = 0;
    tiny.PageWidth = 31680;
    tiny.PageHeight = 69120;
    EXPECT_EQ(LabelPageCells(tiny).size(), kMostLabelCellsPerPage);

    // Sums such as the left margin plus the label width, or the page width less the right margin,
    // do not fit in 32 bits here. The test asks only that placement ends within the cap, not for a
    // particular count.
    rw::WireLabelPage huge = GetDefaultLabelPage();
    huge.PageWidth = huge.PageHeight = INT32_MAX;
    huge.LeftMargin = huge.TopMargin = INT32_MAX - 100;
    huge.RightMargin = huge.BottomMargin = INT32_MIN;
    EXPECT_LE(LabelPageCells(huge).size(), kMostLabelCellsPerPage);
}

TEST_F(LabelTemplateFolder, OnlyFilesOfExactly112BytesRead)
{
    const rw::WireLabelPage page = GetDefaultLabelPage();
    std::vector<uint8_t> bytes = encodeLabelTemplate(page);
    ASSERT_EQ(bytes.size(), kLabelTemplateFileSize);
    for (size_t size : {size_t{111}, size_t{113}}) {
        std::vector<uint8_t> wrong = bytes;
        // One byte short loses the last byte; one too many gains a space. The rest of the content
        // is valid, so the size alone must cause the refusal.
        wrong.resize(size, ' ');
        writeBytes(folder_ / "wrong.rwt", wrong);
        rw::WireLabelPage read = GetDefaultLabelPage();
        // A marker value: if it is still 7 after a failed read, the caller's sheet was not half
        // filled.
        read.PageWidth = 7;
        EXPECT_EQ(ReadLabelTemplateFile((folder_ / "wrong.rwt").string(), read), -1) << size;
        EXPECT_EQ(read.PageWidth, 7) << "left alone";
    }
    writeBytes(folder_ / "right.rwt", bytes);
    // All zero to begin with, so what matches afterwards came from the file.
    rw::WireLabelPage read{};
    EXPECT_EQ(ReadLabelTemplateFile((folder_ / "right.rwt").string(), read), 0);
    EXPECT_TRUE(sameLabelSheet(read, page));
    EXPECT_EQ(labelTemplateName(read), "Generic Labels");
    EXPECT_EQ(ReadLabelTemplateFile((folder_ / "missing.rwt").string(), read), -1);
    EXPECT_EQ(ReadLabelTemplateFile(folder_.string(), read), -1) << "a folder";

    // Reading tests the size and not the sense of the numbers: 112 zero bytes read as a sheet, and
    // only validation turns it down, at the first check, for a paper width of 0. Code that reads a
    // template therefore has to validate it as well.
    writeBytes(folder_ / "zero.rwt", std::vector<uint8_t>(kLabelTemplateFileSize, 0));
    EXPECT_EQ(ReadLabelTemplateFile((folder_ / "zero.rwt").string(), read), 0);
    EXPECT_EQ(ValidateLabelPage(kMeasureInches, read, 0), -1);
}

// Each file but two breaks one condition: no base name, numbers that fail validation, a wrong size
// or another extension. The extension matches in either case.
TEST_F(LabelTemplateFolder, TheListHoldsTheValidTemplatesByBaseName)
{
    rw::WireLabelPage page = GetDefaultLabelPage();
    writeBytes(folder_ / "Avery 5160.rwt", encodeLabelTemplate(page));
    writeBytes(folder_ / "UPPER.RWT", encodeLabelTemplate(page));
    writeBytes(folder_ / ".rwt", encodeLabelTemplate(page));
    writeBytes(folder_ / "zero.rwt", std::vector<uint8_t>(kLabelTemplateFileSize, 0));
    writeBytes(folder_ / "short.rwt", std::vector<uint8_t>(40, 1));
    writeBytes(folder_ / "notes.txt", encodeLabelTemplate(page));
    // 20 twips over the label limit of 2880, in a file that is otherwise well formed.
    page.LabelWidth = 2900; // valid in no scale
    writeBytes(folder_ / "wide.rwt", encodeLabelTemplate(page));
    std::vector<std::string> names;
    // All the files store the same name inside, so the differing names in the list can only come
    // from the file names.
    for (const LabelTemplate& t : ListLabelTemplates(folder_.string(), kMeasureInches)) names.push_back(t.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Avery 5160", "UPPER"}));
    // A folder that does not exist is an empty list and not an error.
    EXPECT_TRUE(ListLabelTemplates((folder_ / "none").string(), kMeasureInches).empty());
}

TEST_F(LabelTemplateFolder, AWrittenTemplateIs112BytesWithViewModeZero)
{
    rw::WireLabelPage page = GetDefaultLabelPage();
    setLabelTemplateName(page, "Sheet A");
    // A value other than 0, so the zero bytes checked below show that the writer sets the view
    // mode itself and does not copy it.
    page.ViewMode = 2;
    const fs::path path = folder_ / "Sheet A.rwt";
    // A longer file already in place: the result must be 112 bytes, with nothing of the old 500
    // left at the end.
    writeBytes(path, std::vector<uint8_t>(500, 'x'));
    std::string error;
    ASSERT_TRUE(WriteLabelTemplateFile(path.string(), page, error)) << error;
    const std::vector<uint8_t> bytes = readBytes(path);
    ASSERT_EQ(bytes.size(), kLabelTemplateFileSize);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 48), "Sheet A" + std::string(41, ' '));
    // The numbers start after the 48 byte name, low byte first. 12240 is stored as 208 and 47, and
    // 208 + 47 * 256 = 12240.
    EXPECT_EQ(bytes[48] | bytes[49] << 8, 12240);
    // The view mode is the last four bytes. The 60 bytes between the name and it hold the fifteen
    // 32-bit numbers.
    EXPECT_EQ(bytes[108] | bytes[109] | bytes[110] | bytes[111], 0) << "view mode written as 0";
    // Missing parent folders are not created; the write fails and says why in the error text.
    EXPECT_FALSE(WriteLabelTemplateFile((folder_ / "no/such/folder/x.rwt").string(), page, error));
    EXPECT_FALSE(error.empty());
}

// ---- The 28 checks ------------------------------------------------------------

struct CheckCase {
    // The check's place in the order, shown when a case fails. It is not the code, which can
    // differ: check 13 returns -15.
    const char* what;
    // Applied to a fresh default sheet. It must not trip an earlier check as well, since only the
    // first failure is reported.
    std::function<void(rw::WireLabelPage&)> change;
    // Several checks share a code: -4 stands for five of them and -15 for four. The code alone
    // therefore does not tell which check failed, and the title and text are compared too.
    int32_t code;
    const char* title;
    const char* inches;
    const char* millimetres; // nullptr: the same text
};

TEST(LabelPageChecks, EachCheckWithItsCodeTitleAndTextInBothUnits)
{
    using P = rw::WireLabelPage&;
    // Most cases go one twip past a limit, such as 1439 for the one inch minimum. The combined
    // ones need a sum: in case 9 two margins of 5941 leave 12240 - 11882 = 358 twips, less than
    // the narrowest valid label of 360. In case 27 the left margin, label and column space come to
    // 881 + 1440 + 10000 = 12321, past the paper's edge. Texts are compared letter by letter, so
    // new wording has to be entered here too.
    const std::vector<CheckCase> cases = {
        {"1", [](P p) { p.PageWidth = 1439; }, -1, "Invalid Width Setting",
         "The width of the paper must be a minimum of 1 inch.",
         "The width of the paper must be a minimum of 25.4 millimeters."},
        {"2", [](P p) { p.PageWidth = 31681; }, -2, "Invalid Width Setting",
         "The width of the paper cannot exceed 22 inches.", "The width of the paper cannot exceed than 558.8 millimeters."},
        {"3", [](P p) { p.PageHeight = 1439; }, -3, "Invalid Height Setting",
         "The height of the paper must be a minimum of 1 inch.",
         "The height of the paper must be a minimum of 25.4 millimeters."},
        {"4", [](P p) { p.PageHeight = 69121; }, -4, "Invalid Height Setting",
         "The height of the paper cannot exceed 48 inches.", "The height of the paper cannot exceed 1219.2 millimeters."},
        {"5", [](P p) { p.LeftMargin = -1; }, -5, "Invalid Left Margin Setting",
         "The left margin cannot be less than zero.", nullptr},
        {"6", [](P p) { p.RightMargin = -1; }, -6, "Invalid Right Margin Setting",
         "The right margin cannot be less than zero.", nullptr},
        {"7", [](P p) { p.TopMargin = -1; }, -7, "Invalid Top Margin Setting", "The top margin cannot be less than zero.",
         nullptr},
        {"8", [](P p) { p.BottomMargin = -1; }, -8, "Invalid Bottom Margin Setting",
         "The bottom margin cannot be less than zero.", nullptr},
        {"9", [](P p) { p.LeftMargin = p.RightMargin = 5941; }, -9, "Invalid Margin Setting",
         "The combined total of the left and right margins is too large for the current width of the paper. You must "
         "increase the width of the paper or reduce one or both margin values.",
         nullptr},
        {"10", [](P p) { p.TopMargin = p.BottomMargin = 7741; }, -10, "Invalid Margin Setting",
         "The combined total of the top and bottom margins is too large for the current height of the paper. You must "
         "increase the height of the paper or reduce one or both margin values.",
         nullptr},
        {"11", [](P p) { p.LabelWidth = 359; }, -11, "Invalid Label Width",
         "The width of the label must be a minimum of .25 inches.",
         "The width of the label must be a minimum of 6.3 millimeters."},
        {"12", [](P p) { p.LabelWidth = 2881; }, -12, "Invalid Label Width",
         "The width of the label cannot be larger than 2 inches.",
         "The width of the label cannot be larger than 50.8 millimeters."},
        {"13", [](P p) { p.LeftTapeWidth = -1; }, -15, "Invalid Tape Height Setting",
         "The tape width cannot be less than zero.", nullptr},
        {"14", [](P p) { p.LeftTapeWidth = 31681; }, -4, "Invalid Height Setting",
         "The width of the tape cannot exceed 22 inches.", "The width of the tape cannot exceed 558.8 millimeters."},
        {"15", [](P p) { p.RightTapeWidth = -1; }, -15, "Invalid Tape Height Setting",
         "The tape width cannot be less than zero.", nullptr},
        {"16", [](P p) { p.RightTapeWidth = 31681; }, -4, "Invalid Height Setting",
         "The width of the tape cannot exceed 22 inches.", "The width of the tape cannot exceed 558.8 millimeters."},
        {"17", [](P p) { p.LabelHeight = 359; }, -13, "Invalid Label Height",
         "The height of the label must be a minimum of .25 inches.",
         "The height of the label must be a minimum of 6.3 millimeters."},
        {"18", [](P p) { p.LabelHeight = 2881; }, -14, "Invalid Label Height",
         "The height of the label cannot be larger than 2 inches.",
         "The height of the label cannot be larger than 50.8 millimeters."},
        {"19", [](P p) { p.TopTapeHeight = -1; }, -15, "Invalid Tape Height Setting",
         "The tape height cannot be less than zero.", nullptr},
        {"20", [](P p) { p.TopTapeHeight = 69121; }, -4, "Invalid Height Setting",
         "The height of the tape cannot exceed 48 inches.", "The height of the tape cannot exceed 1219.2 millimeters."},
        {"21", [](P p) { p.BottomTapeHeight = -1; }, -15, "Invalid Tape Height Setting",
         "The tape height cannot be less than zero.", nullptr},
        {"22", [](P p) { p.BottomTapeHeight = 69121; }, -4, "Invalid Height Setting",
         "The height of the tape cannot exceed 48 inches.", "The height of the tape cannot exceed 1219.2 millimeters."},
        {"23", [](P p) { p.LeftTapeWidth = p.RightTapeWidth = 5000; }, -16, "Invalid Label Width",
         "The width of the label is too large for the current width of the paper. You must increase the width of the "
         "paper or reduce the width of the label.",
         nullptr},
        {"24", [](P p) { p.TopTapeHeight = 14000; }, -17, "Invalid Label Height",
         "The height of the label and the height of the tape combined is too large for the current height of the "
         "paper. You must increase the height of the paper or reduce the height of the label.",
         nullptr},
        {"25", [](P p) { p.ColumnSpace = -1; }, -18, "Invalid Column Space Setting",
         "The column space cannot be less than zero.", nullptr},
        {"26", [](P p) { p.RowSpace = -1; }, -19, "Invalid Row Space Setting", "The row space cannot be less than zero.",
         nullptr},
        {"27", [](P p) { p.ColumnSpace = 10000; }, -20, "Invalid Column Space",
         "The column space is too large for the current width of the paper and the width of the label. You must "
         "increase the width of the paper or reduce the width of the label.",
         nullptr},
        {"28", [](P p) { p.RowSpace = 13000; }, -21, "Invalid Row Space",
         "The row space is too large for the current height of the paper and the height of the label. You must "
         "increase the height of the paper or reduce the height of the label or reduce the height of the tape.",
         nullptr},
    };
    // Catches a case dropped by accident, which the loop below would pass over without a word.
    ASSERT_EQ(cases.size(), 28u);
    for (const CheckCase& c : cases) {
        rw::WireLabelPage page = GetDefaultLabelPage();
        c.change(page);
        // The numbers and the code are the same in either unit; only the wording may change.
        for (int32_t scale : {kMeasureInches, kMeasureMillimetres}) {
            const std::optional<LabelPageProblem> problem = FindLabelPageProblem(scale, page);
            ASSERT_TRUE(problem.has_value()) << c.what;
            // Texts that mention no length have no second version, and a null there falls back to
            // the first.
            const char* text = scale == kMeasureMillimetres && c.millimetres ? c.millimetres : c.inches;
            EXPECT_EQ(*problem, (LabelPageProblem{c.code, c.title, text})) << "check " << c.what << " scale " << scale;
            // The validating function must agree with the finder, as it returns the code of the
            // same first problem.
            EXPECT_EQ(ValidateLabelPage(scale, page, 0), c.code) << c.what;
        }
    }
}

// The limits belong to the valid side: 2880 twips is 2 inches, 69120 is 48 inches and 360 is a
// quarter of an inch. One twip beyond must fail.
TEST(LabelPageChecks, TheLimitsThemselvesAreValid)
{
    struct Limit {
        std::function<void(rw::WireLabelPage&, int32_t)> set;
        int32_t valid, invalid;
    };
    const std::vector<Limit> limits = {
        {[](rw::WireLabelPage& p, int32_t v) { p.LabelWidth = v; }, 2880, 2881},
        {[](rw::WireLabelPage& p, int32_t v) { p.LabelHeight = v; }, 2880, 2881},
        {[](rw::WireLabelPage& p, int32_t v) { p.PageHeight = v; }, 69120, 69121},
        {[](rw::WireLabelPage& p, int32_t v) { p.LabelWidth = v; }, 360, 359},
    };
    for (const Limit& limit : limits) {
        rw::WireLabelPage page = GetDefaultLabelPage();
        limit.set(page, limit.valid);
        EXPECT_EQ(ValidateLabelPage(kMeasureInches, page, 0), 1) << limit.valid;
        // The same sheet with only this one number moved, so the failure can come from nothing
        // else.
        limit.set(page, limit.invalid);
        EXPECT_LT(ValidateLabelPage(kMeasureInches, page, 0), 0) << limit.invalid;
    }
    // One inch wide, no margins, a quarter-inch label: only the column space
    // beyond the three quarters left over fails, and then check 27.
    rw::WireLabelPage narrow = GetDefaultLabelPage();
    narrow.PageWidth = 1440;
    // Without margins the space left is simply 1440 - 360 = 1080 twips, which the column space may
    // fill exactly but not exceed by one.
    narrow.LeftMargin = narrow.RightMargin = 0;
    narrow.LabelWidth = 360;
    narrow.ColumnSpace = 1080;
    EXPECT_EQ(ValidateLabelPage(kMeasureInches, narrow, 0), 1);
    narrow.ColumnSpace = 1081;
    EXPECT_EQ(ValidateLabelPage(kMeasureInches, narrow, 0), -20);
}

// Both the paper and the label are too narrow here, yet the code and the message are those of the
// paper, which is checked first. The returned code is the same whether or not the message is
// shown.
TEST(LabelPageChecks, OnlyTheFirstFailureIsShownAndOnlyWhenAsked)
{
    testing::MessageRecorder messages;
    rw::WireLabelPage page = GetDefaultLabelPage();
    page.PageWidth = 100;
    page.LabelWidth = 100;
    EXPECT_EQ(ValidateLabelPage(kMeasureMillimetres, page, 0), -1);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(ValidateLabelPage(kMeasureMillimetres, page, 1), -1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "The width of the paper must be a minimum of 25.4 millimeters.");
    EXPECT_EQ(messages.shown[0].title, "Invalid Width Setting");
    EXPECT_EQ(messages.shown[0].flags, msgbox::kIconInformation);
    EXPECT_EQ(messages.shown[0].maxWidth, 450);
}

// ---- Lengths ------------------------------------------------------------------

TEST(LabelPageLengths, FieldValuesAndTwipsInBothScales)
{
    // One inch exactly, so no rounding enters into it. The line after it does need rounding.
    EXPECT_EQ(twipsForScale(kMeasureMillimetres, 25.4), 1440);
    EXPECT_EQ(twipsForScale(kMeasureMillimetres, 10), 567); // 0.394 inch
    EXPECT_EQ(twipsForScale(kMeasureMillimetres, 215.9), 12240);
    EXPECT_EQ(twipsForScale(kMeasureInches, 8.5), 12240);
    EXPECT_EQ(twipsForScale(kMeasureInches, 0.612), 881);
    // 0.3333 inches is 479.95 twips; cutting off the fraction would give 479.
    EXPECT_EQ(twipsForScale(kMeasureInches, 0.3333), 480);
    EXPECT_DOUBLE_EQ(lengthForScale(kMeasureInches, 881), 0.612);
    EXPECT_DOUBLE_EQ(lengthForScale(kMeasureInches, 12240), 8.5);
    // 360 / 1440 * 25.4 = 6.35, the true minimum label size, where the message text speaks of 6.3.
    EXPECT_DOUBLE_EQ(lengthForScale(kMeasureMillimetres, 360), 6.35);
    EXPECT_DOUBLE_EQ(lengthForScale(kMeasureMillimetres, 1440), 25.4);
    // 567 twips is 10.00125 millimetres, kept to three decimals. A length typed as 10 and stored
    // as 567 twips therefore comes back as 10.001.
    EXPECT_DOUBLE_EQ(lengthForScale(kMeasureMillimetres, 567), 10.001);
    EXPECT_EQ(measurementCaption(kMeasureInches), "Inches");
    EXPECT_EQ(measurementCaption(kMeasureMillimetres), "Millimeters");
    // What the fields show reads back as the same twips.
    for (int32_t twips : {0, 360, 720, 881, 1440, 12240, 15840, 31680, 69120})
        for (int32_t scale : {kMeasureInches, kMeasureMillimetres})
            EXPECT_EQ(twipsForScale(scale, lengthForScale(scale, twips)), twips) << twips << " " << scale;
}

// The stored name and the view mode do not count, which lets a caller's sheet match a template
// under another name. The orientation does count, even with the same paper size.
TEST(LabelPageLengths, SheetsMatchByTheirFifteenNumbers)
{
    rw::WireLabelPage a = GetDefaultLabelPage(), b = GetDefaultLabelPage();
    setLabelTemplateName(b, "Other");
    b.ViewMode = 2;
    EXPECT_TRUE(sameLabelSheet(a, b));
    b.Orientation = 1;
    EXPECT_FALSE(sameLabelSheet(a, b));
    // Starts again from an equal sheet, so the tape width is the only difference left.
    b = a;
    b.RightTapeWidth = 1;
    EXPECT_FALSE(sameLabelSheet(a, b));
}

// ---- The custom sheet ------------------------------------------------------------

class CustomLabelSheet : public testing::SettingsFolderTest {};

TEST_F(CustomLabelSheet, WithoutTheSectionTheTableDefaultsMakeAValidSheet)
{
    // These values are not those of the default sheet: the left margin is 720 and not 881, there
    // is no tape below the label, and the name is empty. Code must not treat the two as
    // interchangeable.
    const rw::WireLabelPage page = ReadCustomLabelPage();
    EXPECT_EQ(labelTemplateName(page), "");
    EXPECT_EQ(page.PageWidth, 12240);
    EXPECT_EQ(page.PageHeight, 15840);
    EXPECT_EQ(page.Orientation, 0);
    for (int32_t margin : {page.LeftMargin, page.RightMargin, page.TopMargin, page.BottomMargin}) EXPECT_EQ(margin, 720);
    EXPECT_EQ(page.LabelWidth, 1440);
    EXPECT_EQ(page.LabelHeight, 720);
    EXPECT_EQ(page.ColumnSpace, 360);
    EXPECT_EQ(page.RowSpace, 360);
    for (int32_t tape : {page.TopTapeHeight, page.BottomTapeHeight, page.LeftTapeWidth, page.RightTapeWidth})
        EXPECT_EQ(tape, 0);
    // The defaults have to pass validation together, or a first run without settings would begin
    // with a sheet that is refused.
    EXPECT_EQ(ValidateLabelPage(kMeasureInches, page, 0), 1);
}

TEST_F(CustomLabelSheet, WrittenKeysReadBackClampedToTheirRanges)
{
    rw::WireLabelPage page = GetDefaultLabelPage();
    // This and the tape width differ from the values used when a key is absent, both 0, so a key
    // that was never written would show up in the comparison.
    page.Orientation = 1;
    page.RightTapeWidth = 90;
    WriteCustomLabelPage(page);
    rw::WireLabelPage read = ReadCustomLabelPage();
    EXPECT_TRUE(sameLabelSheet(read, page));
    // The name is not stored with the custom sheet, so a caller that needs it has to keep it
    // elsewhere.
    EXPECT_EQ(labelTemplateName(read), "");
    // Values outside their range move to the nearest limit and are not replaced by the default:
    // 99999 becomes 31680, 5 becomes 360 and -3 becomes 0. The first two are the same limits that
    // validation uses.
    writeMain("[Label Document Custom Settings]\nPage Width=99999\nLabel Height=5\nPage Orientation=-3\n");
    read = ReadCustomLabelPage();
    EXPECT_EQ(read.PageWidth, 31680);
    EXPECT_EQ(read.LabelHeight, 360);
    EXPECT_EQ(read.Orientation, 0);
}

} // namespace
} // namespace relaywright
