/*
 * Checks MakeExportFileName, which builds the name of an export file from a project name, a part
 * and an extension. The fixture gives each test a fresh temporary folder, and the tests compare
 * the returned string and, where files matter, the disk. The three closing flags ask it to count
 * up past existing files, to put the folder in front of the name, and to create the empty file.
 */
#include "app/files/export_file_name.h"

#include "app/files/paths.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace relaywright;
namespace fs = std::filesystem;

namespace {

class ExportFileName : public ::testing::Test {
protected:
    // Declared before root, which is built from its path: members are initialized in the order of
    // declaration.
    QTemporaryDir dir;
    std::string root = dir.path().toStdString();

    std::string at(const std::string& name) const { return JoinPath(root, name); }
    void write(const std::string& name, const std::string& bytes) const
    {
        // The unnamed stream closes at the end of this statement, so the bytes are written out
        // before the next call looks at the file.
        std::ofstream(at(name), std::ios::binary) << bytes;
    }
};

} // namespace

TEST_F(ExportFileName, NamesFollowTheProjectThePartAndTheExtension)
{
    struct Row {
        std::string project;
        int32_t part;
        std::string extension;
        std::string name;
    };
    // Only the last extension is dropped, so Plant.v2.lad gives Plant.v2. A blank project becomes
    // New Project and an empty extension becomes tmp. Part 5 adds no parentheses, just like
    // kNoExportPart.
    const Row rows[] = {
        {"", kWireLabelsPart, "pdf", "New Project(Wire Labels).pdf"},
        {"  ", kLadderDiagramPart, "dxf", "New Project(Ladder Diagram).dxf"},
        {"Plant.lad", kLadderDiagramPart, "pdf", "Plant(Ladder Diagram).pdf"},
        {"Plant.v2.lad", kDocumentPart, "rtf", "Plant.v2(Document).rtf"},
        {"Plant", kWorkbookPart, "pdf", "Plant(Workbook).pdf"},
        {"Plant.lad", kNotesPart, "", "Plant(Notes).tmp"},
        {"Plant.lad", kNoExportPart, "pdf", "Plant.pdf"},
        {"Plant.lad", 5, "pdf", "Plant.pdf"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(MakeExportFileName(r.project, r.part, root, r.extension, false, false, false), r.name) << r.name;
    EXPECT_EQ(MakeExportFileName("Plant.lad", kNoExportPart, root, "pdf", false, true, false), at("Plant.pdf"));
}

TEST_F(ExportFileName, CountingUpSkipsExistingFilesOnly)
{
    write("New Project(Wire Labels).pdf", "x");
    EXPECT_EQ(MakeExportFileName("", kWireLabelsPart, root, "pdf", false, false, false),
              "New Project(Wire Labels).pdf");
    EXPECT_EQ(MakeExportFileName("", kWireLabelsPart, root, "pdf", true, false, false),
              "New Project(Wire Labels)(1).pdf");
    write("New Project(Wire Labels)(1).pdf", "x");
    fs::create_directories(at("New Project(Wire Labels)(2).pdf")); // a folder is no file
    EXPECT_EQ(MakeExportFileName("", kWireLabelsPart, root, "pdf", true, false, false),
              "New Project(Wire Labels)(2).pdf");
}

TEST_F(ExportFileName, AMissingFolderGivesNothingAndCreatingMakesTheEmptyFile)
{
    EXPECT_EQ(MakeExportFileName("", kWireLabelsPart, at("missing"), "pdf", true, true, true), "");
    EXPECT_FALSE(fs::exists(at("missing")));
    // Counting up is on, yet no number is added because the plain name is still free.
    const std::string made = MakeExportFileName("Plant.lad", kLadderDiagramPart, root, "pdf", true, true, true);
    ASSERT_EQ(made, at("Plant(Ladder Diagram).pdf"));
    EXPECT_TRUE(fs::is_regular_file(made));
    EXPECT_EQ(fs::file_size(made), 0u);
    // Without counting up an existing file is named and left as it was.
    write("Kept(Notes).pdf", "contents");
    EXPECT_EQ(MakeExportFileName("Kept.lad", kNotesPart, root, "pdf", false, false, true), "Kept(Notes).pdf");
    EXPECT_EQ(fs::file_size(at("Kept(Notes).pdf")), 8u);
    // A name that cannot be made gives nothing.
    fs::create_directories(at("Blocked(Notes).pdf"));
    EXPECT_EQ(MakeExportFileName("Blocked.lad", kNotesPart, root, "pdf", false, false, true), "");
}
