// Opening a project file: a full project with documents, legend pictures and
// a script; the auto-save file; the engine's result codes and their messages;
// the old formats; the transformer symbols of old diagrams; failures in the
// load steps; damaged and hostile files.

#include "app/project/diagram_loading.h"
#include "app/project/diagram_saving.h"

#include "app/colours/colour_schemes.h"
#include "app/dialogs/progress_window.h"
#include "app/documents/document_services.h"
#include "app/documents/label_page.h"
#include "app/documents/wire_labels_document.h"
#include "app/editing/fonts.h"
#include "app/editing/library_loading.h"
#include "app/editing/new_diagram.h"
#include "app/editing/undo_service.h"
#include "app/files/app_folders.h"
#include "app/project/project_commands.h"
#include "app/project/start_new_diagram.h"
#include "app/settings/program_state.h"
#include "app/settings/settings.h"
#include "app/tables/global_values.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "platform/user/standard_windows.h"
#include "platform/user/user.h"
#include "shared/code_page.h"
#include "shared/writer/file_replace.h"
#include "shared/writer/cut_off_copies.h"
#include "shared/writer/file_write_in_place.h"
#include "shared/writer/write_mark.h"
#include "shared/le_codec.h"
#include "tests/app/documents/document_fixture.h"
#include "tests/app/editing/library_test_support.h"
#include "tests/app/file_bytes.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_test_support.h"
#include "tests/app/window_render_support.h"
#include "tests/app/x_session.h"
#include "tests/fuse_folder.h"
#include "tests/shared/writer/writer_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <chrono>
#include <fstream>
#include <stdexcept>

#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace relaywright {
namespace {

namespace fs = std::filesystem;

using testing::readBytes;
using testing::writeBytes;

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

QImage picture(QRgb colour, QRgb mark, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    image.setPixel(1, 2, mark);
    return image;
}

// The engine's bitmap object n as an image (null when the slot has none).
QImage bitmapObject(int32_t n)
{
    rw::DisplayBitmap record{};
    GETDLLBITMAPOBJECTARRAY(n, record);
    const QImage* image = gdi::BitmapImage(record.Bitmap);
    return image ? *image : QImage();
}

rw::DRAWINGOBJECT legendPicture(int32_t slot, int32_t x)
{
    rw::DRAWINGOBJECT object{};
    object.ObjectType = 13; // picture
    object.Param4 = slot;
    object.X1 = x;
    object.Y1 = 10;
    object.X2 = x + 40;
    object.Y2 = 40;
    return object;
}

// Records what the load asks of the documents; optionally fails one step.
class RecordingDocuments : public DocumentStore {
public:
    bool failCaption = false;
    int32_t failLoadOf = -1; // a document whose file cannot be read
    int32_t pagesSet = 0;
    int32_t placeholderPages = 0;
    void ShowLabelTemplateCaption(const std::string& name) override
    {
        if (failCaption) throw std::runtime_error("Invalid property value ");
        DocumentStore::ShowLabelTemplateCaption(name);
    }
    void loadFile(int32_t d, const std::string& path, int32_t format) override
    {
        if (d == failLoadOf) throw std::runtime_error("File not found");
        DocumentStore::loadFile(d, path, format);
    }
    void ShowNoLabelTemplateText() override
    {
        ++placeholderPages;
        DocumentStore::ShowNoLabelTemplateText();
    }
    void setPage(int32_t d, int32_t w, int32_t h, int32_t l, int32_t r, int32_t t, int32_t b) override
    {
        ++pagesSet;
        DocumentStore::setPage(d, w, h, l, r, t, b);
    }
    // What a document would write back: the bytes it was loaded from (these are foreign, so kept as they are).
    static std::optional<std::vector<uint8_t>> contents(int32_t d) { return documentContent(d).save(); }
};

class DiagramLoading : public ::testing::Test {
protected:
    void SetUp() override
    {
        program_test::TestFolders prepared = program_test::prepareProgramTest("diagram_loading_");
        folder = prepared.folder;
        program_test::useFolders(prepared);
        programState() = ProgramState{};
        programSettings() = ProgramSettings{};
        auto recording = std::make_unique<RecordingDocuments>();
        documents = recording.get();
        installDocumentServices(std::move(recording));
        DiagramLoadWindowSteps& steps = diagramLoadWindowSteps();
        steps.setMainCaption = [this](const std::string& text) { caption = text; };
        steps.enableMainWindow = [this](bool enabled) { enabledStates.push_back(enabled); };
        steps.mainWindowEnabled = [] { return true; };
        // A new diagram shows the unnamed project in the caption (as the main window does).
        newDiagramWindowSteps().resetInterface = [this] { caption = mainCaptionText(""); };
    }
    void TearDown() override
    {
        diagramLoadWindowSteps() = DiagramLoadWindowSteps{};
        newDiagramWindowSteps() = NewDiagramWindowSteps{};
        installDocumentServices(nullptr);
        wireLabelsDocument() = WireLabelsDocument{};
        SIZELADINDEXARRAY(0, 0);
        library_test::emptySymbolTables();
        SIZEPOWERPOINTARRAY(0);
        SIZELEGENDOBJECTARRAY(0);
        DELETEALLBITMAPOBJECTBITMAPS();
        ACCESSSIMULATIONSCRIPTARRAY(1, 0, noStep);
        fs::remove_all(folder);
    }

    document_test::ClearedDocuments cleared_;

    std::string temp(const std::string& name) const { return (folder / "Temp" / name).string(); }
    std::string file(const std::string& name) const { return (folder / name).string(); }

    void save(const std::string& path, const std::array<std::string, 4>& documentPaths = {},
              const std::string& exportName = "")
    {
        int32_t reserved = 0, error = 0;
        std::string errorText(255, ' ');
        SAVEDIAGRAM(path.c_str(), documentPaths[0].c_str(), "", documentPaths[2].c_str(), documentPaths[3].c_str(),
                    exportName.c_str(), reserved, error, errorText.data());
        ASSERT_EQ(error, 0) << errorText;
    }

    // A current-version project with three documents, two legend pictures, a
    // label template and a script step, saved to `path`.
    void writeFullProject(const std::string& path)
    {
        ASSERT_EQ(StartNewDiagram(0, 0), 0);
        SIZELEGENDOBJECTARRAY(2);
        for (int32_t n : {1, 2}) {
            rw::DRAWINGOBJECT object = legendPicture(n, 50 * n);
            SETLEGENDOBJECTSTRUCTURE(n, object);
            ASSERT_TRUE(pictures[n - 1].save(QString::fromStdString(temp(GetBitmapTempFileName(n))), "PNG"));
        }
        rw::ScriptStep step{};
        step.Enabled = 1;
        step.Done = 1;
        rw::le::storeText(reinterpret_cast<uint8_t*>(step.Description), "Press start", sizeof step.Description);
        ACCESSSIMULATIONSCRIPTARRAY(3, 0, step);
        std::array<std::string, 4> paths;
        for (int32_t d : {0, 2, 3}) {
            paths[static_cast<size_t>(d)] = temp("document" + std::to_string(d) + ".tmp");
            writeBytes(paths[static_cast<size_t>(d)], documentBytes[static_cast<size_t>(d)]);
        }
        save(path, paths, "report.pdf");
    }

    // A full project as another program writes it: its script step's words
    // changed, so never the bytes a cut of the program's own save can leave.
    std::vector<uint8_t> anotherProgramsProject()
    {
        writeFullProject(file("another.lad"));
        std::vector<uint8_t> bytes = readBytes(file("another.lad"));
        const std::string words = "Press start";
        const auto at = std::search(bytes.begin(), bytes.end(), words.begin(), words.end());
        EXPECT_NE(at, bytes.end());
        if (at != bytes.end()) std::copy_n("Press north", words.size(), at);
        return bytes;
    }

    // What a previous project leaves behind before the load.
    void leaveAPreviousProject()
    {
        ASSERT_EQ(StartNewDiagram(0, 0), 0);
        SetUndoAvailable(true, true);
        SetDiagramModified();
        SETGLBDISPLAYGRIDLAYER(0);
        SETGLBDISPLAYDRAWINGLAYERLOCK(1);
        programSettings().app.LastDiagramName = "/old/previous.lad";
        programSettings().recentFiles = {"/old/previous.lad", "", "", ""};
        programSettings().fileLocations[kLadderDiagramFiles] = {"previous.lad", "/old/", ""};
    }

    // The messages shown, but for the fonts the engine names that this
    // system lacks (the reader adds "Arial" to every font table).
    std::vector<ProgramMessage> shown() const
    {
        std::vector<ProgramMessage> kept;
        for (const ProgramMessage& m : messages.shown)
            if (m.text.rfind("The diagram being loaded is using the font", 0) != 0) kept.push_back(m);
        return kept;
    }
    std::string shownTexts() const
    {
        std::string all;
        for (const ProgramMessage& m : shown()) all += "[" + m.text + "] ";
        return all;
    }

    // A save of the hard-linked project at `path` cut off in the middle, and
    // the saved diagram opened with Yes.
    void openACutOffSaveWithYes(const std::string& path);

    // The class diagram on the home `home` (a FUSE folder of the fixture's
    // "backing" folder, where anyone makes files): the teacher's, which
    // anyone may write. `students` gets a student's version of the same
    // size (the script step's words changed).
    std::string classDiagramOn(const testing_support::FuseFolder& home, std::string& students)
    {
        EXPECT_EQ(::chmod((folder / "backing").c_str(), 01777), 0);
        const std::string path = (home.path() / "class.lad").string();
        writeFullProject(path);
        EXPECT_EQ(::chmod(path.c_str(), 0666), 0);
        const std::vector<uint8_t> teachers = readBytes(path);
        students.assign(teachers.begin(), teachers.end());
        const size_t words = students.find("Press start");
        EXPECT_NE(words, std::string::npos);
        if (words != std::string::npos) students.replace(words, 11, "Press north");
        return path;
    }

    bool isNewUnnamedDiagram() const
    {
        rw::DIAGRAMSIZE size{};
        GETDLLDIAGRAMSIZESTRUCTURE(size);
        return programSettings().fileLocations[kLadderDiagramFiles].name.empty() && size.Rungs == 50 &&
               size.Columns == 15 && GETUBLADSYMBOL() == 10;
    }

    fs::path folder;
    testing::MessageRecorder messages;
    RecordingDocuments* documents = nullptr;
    std::string caption;
    std::vector<bool> enabledStates;
    rw::ScriptStep noStep{};
    const std::array<QImage, 2> pictures{picture(qRgb(200, 30, 40), qRgb(0, 0, 255), 12, 9),
                                         picture(qRgb(10, 160, 90), qRgb(255, 255, 0), 7, 15)};
    const std::array<std::vector<uint8_t>, 4> documentBytes{bytesOf("{\\rtf1 main}\r\n\x01\x02"), {},
                                                            bytesOf("workbook\0bytes"), bytesOf("notes")};
};

// Where window 0 draws a cell: its symbol box at the window's zoom, unscrolled.
std::array<int32_t, 4> drawnBox(int32_t rung, int32_t plane, int32_t column)
{
    std::array<int32_t, 4> box{};
    GETSYMBOLBOXXY(GETSCREENZOOMVALUE(0), rung, plane, column, box.data(), 0, 0);
    return box;
}

// The reader sets every display entry's left margin to 2, the 100 % margin of
// the terminal-ID boxes a new diagram gets: the diagram stays where it was
// through a save and open, an undo and a redo.
TEST_F(DiagramLoading, ADiagramIsDrawnWhereItWasBeforeItsLoad)
{
    ASSERT_EQ(StartNewDiagram(0, 0), 0);
    rw::FONTOPTIONS terminal{};
    GETDLLTERMINALIDZOOM100STRUCTURE(terminal);
    EXPECT_EQ(terminal.BoxLeft0, -2) << "the box above the symbol";
    EXPECT_EQ(terminal.BoxWidth0, 4 * terminal.Reserved20);
    EXPECT_EQ(terminal.BoxHeight0, terminal.LineHeight + 2);
    const std::array<int32_t, 4> before = drawnBox(3, 1, 2);
    const std::string path = file("Where.lad");
    save(path);
    LoadDiagramFile(path);
    EXPECT_EQ(drawnBox(3, 1, 2), before) << "after open";
    RecordUndo(1);
    UndoLastEdit();
    EXPECT_EQ(drawnBox(3, 1, 2), before) << "after undo";
    RedoLastEdit();
    EXPECT_EQ(drawnBox(3, 1, 2), before) << "after redo";
    EXPECT_EQ(shownTexts(), "");
}

TEST_F(DiagramLoading, AFullProjectOpensWithEverythingInPlace)
{
    const std::string path = file("Full Project.lad");
    writeFullProject(path);
    leaveAPreviousProject();

    OpenDiagram("  " + path + " ");

    EXPECT_TRUE(shown().empty()) << shownTexts();
    EXPECT_EQ(caption, "The Relaywright     Project File - [ Full Project.lad ]");
    const ProgramSettings& settings = programSettings();
    EXPECT_EQ(settings.fileLocations[kLadderDiagramFiles].name, "Full Project.lad");
    EXPECT_EQ(settings.fileLocations[kLadderDiagramFiles].folder, folder.string() + "/");
    EXPECT_EQ(settings.fileLocations[kPdfExportFiles].name, "report.pdf");
    EXPECT_EQ(settings.app.LastDiagramName, path);
    EXPECT_EQ(settings.recentFiles, (RecentFiles{path, "/old/previous.lad", "", ""}));
    EXPECT_EQ(LoadedFileVersion(), 1.14f);
    EXPECT_EQ(ProjectLoginState(), 1);
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(2), 0);
    EXPECT_EQ(GETAUTOSAVEDIAGRAMMODIFIEDFLAG(), 0);
    EXPECT_FALSE(CurrentUndoHistory().canUndo);
    EXPECT_FALSE(CurrentUndoHistory().canRedo);
    EXPECT_EQ(GETGLBDISPLAYGRIDLAYER(), 1);
    EXPECT_EQ(GETGLBDISPLAYDRAWINGLAYER(), 1);
    EXPECT_EQ(GETGLBDISPLAYGRIDLAYERLOCK(), 0);
    EXPECT_EQ(GETGLBDISPLAYDRAWINGLAYERLOCK(), 0);
    EXPECT_TRUE(enabledStates.empty()) << "no events ran: the main window is left alone";
    EXPECT_EQ(GETUBLADSYMBOL(), 10); // symbol 7 is the transformer: nothing inserted

    // The legend pictures are the engine's bitmap objects, pixel for pixel.
    for (int32_t n : {1, 2}) {
        const QImage shown = bitmapObject(n);
        ASSERT_FALSE(shown.isNull()) << n;
        EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), pictures[n - 1]) << n;
    }
    // Opening it again releases the pictures it replaces.
    const int liveObjects = gdi::CountLiveObjects();
    OpenDiagram(path);
    EXPECT_EQ(gdi::CountLiveObjects(), liveObjects);
    EXPECT_EQ(bitmapObject(1).convertToFormat(QImage::Format_RGB32), pictures[0]);

    // The script's done marks are cleared.
    rw::ScriptStep step{};
    ASSERT_EQ(ACCESSSIMULATIONSCRIPTARRAY(4, 1, step), 1);
    EXPECT_EQ(step.Done, 0);

    // The documents hold the files' bytes; the temporary files are gone.
    for (int32_t d : {0, 2, 3}) {
        ASSERT_TRUE(documents->contents(d).has_value()) << d;
        EXPECT_EQ(*documents->contents(d), documentBytes[static_cast<size_t>(d)]) << d;
    }
    EXPECT_EQ(documents->controlWidthPixels(kMainDocumentIndex), 0); // only workbook and notes are widened
    EXPECT_EQ(documents->controlWidthPixels(kWorkbookDocumentIndex), 270);
    EXPECT_EQ(documents->controlWidthPixels(kNotesDocumentIndex), 270);
    for (const auto& entry : fs::directory_iterator(folder / "Temp"))
        EXPECT_EQ(entry.path().filename().string().rfind("bitmap_", 0), 0u) << entry.path();

    const QImage drawn = renderWindow(640, 480);
    drawn.save(QString::fromStdString(::testing::TempDir() + "diagram_loading_full_project.png"));
    int64_t drawnPixels = 0; // the diagram is drawn, not only the background
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) drawnPixels += drawn.pixel(x, y) != drawn.pixel(0, 0);
    EXPECT_GT(drawnPixels, 1000);

    // The next save carries the documents unchanged.
    const std::string again = file("again.lad");
    ASSERT_EQ(SaveDiagramToPath(folder.string() + "/", "again.lad"), 0);
    DiagramDataRead read;
    ASSERT_EQ(LoadDiagramData(again, read), 1.14f);
    for (int32_t d : {0, 2, 3}) {
        ASSERT_FALSE(read.documents[static_cast<size_t>(d)].empty()) << d;
        EXPECT_EQ(readBytes(read.documents[static_cast<size_t>(d)]), documentBytes[static_cast<size_t>(d)]) << d;
        fs::remove(read.documents[static_cast<size_t>(d)]);
    }
}

TEST_F(DiagramLoading, TheAutoSaveFileLoadsUnnamedInAnyCase)
{
    const std::string source = file("source.lad");
    writeFullProject(source);
    for (const char* name : {"autosave.tmp", "AutoSave.TMP"}) {
        fs::copy_file(source, file(name), fs::copy_options::overwrite_existing);
        leaveAPreviousProject();
        LoadDiagramFile(file(name));
        EXPECT_TRUE(shown().empty()) << name << shownTexts();
        EXPECT_EQ(caption, "The Relaywright     Project File - [ New Project ]") << name;
        EXPECT_EQ(programSettings().fileLocations[kLadderDiagramFiles].name, "") << name;
        EXPECT_EQ(programSettings().app.LastDiagramName, "/old/previous.lad") << name;
        EXPECT_EQ(programSettings().recentFiles, (RecentFiles{"/old/previous.lad", "", "", ""})) << name;
        EXPECT_EQ(GETUBLEGENDOBJECTS(), 2) << name; // the diagram itself was read
        fs::remove(file(name));
    }
}

TEST_F(DiagramLoading, EachResultCodeShowsItsMessageAndLeavesANewDiagram)
{
    const std::string good = file("good.lad");
    writeFullProject(good);
    const std::vector<uint8_t> bytes = readBytes(good);
    auto patched = [&](size_t offset, std::vector<uint8_t> with) {
        std::vector<uint8_t> copy = bytes;
        std::copy(with.begin(), with.end(), copy.begin() + static_cast<std::ptrdiff_t>(offset));
        return copy;
    };
    auto floatBytes = [](float value) {
        std::vector<uint8_t> out(4);
        std::memcpy(out.data(), &value, 4);
        return out;
    };
    std::vector<uint8_t> dos = bytesOf("THE RELAYWRIGHT diagram of the DOS program");
    dos.resize(200, ' ');
    const std::string dir = folder.string();
    struct Case {
        int32_t code;
        std::string name;
        std::vector<uint8_t> contents;
        std::string message;
    };
    const std::vector<Case> cases{
        {1, "cut.lad", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 2000),
         "The following error has occurred while trying to access the file 'cut.lad':\r\n\r\n"},
        {2, "text.lad", bytesOf(std::string(200, 'x')),
         "The file '" + dir + "/text.lad' is not a ladder diagram and cannot be loaded."},
        {3, "size.lad", patched(949, {0, 0, 0, 0}),
         "The diagram size indicated in this file is not valid. This may be due to the file being corrupted or that "
         "the file is not a ladder diagram file. Unable to continue loading."},
        {4, "missing.lad", {}, "The file '" + dir + "/missing.lad' could not be found."},
        {5, "newer.lad", patched(75, floatBytes(1.15f)),
         "The file you are trying to load was created with a version of The Relaywright that is newer then the one "
         "you are currently running. You will need to get a more recent version of The Relaywright before you can "
         "load this file."},
        {6, "beta.lad", patched(75, floatBytes(1.02f)),
         "This version of The Relaywright will not load older beta version files."},
        {7, "dos.lad", dos,
         "The file " + rw::codepage::toUpper(dir) +
             "/DOS.LAD was created with a DOS version of The Relaywright and cannot be loaded with this version of "
             "the program."},
    };
    for (const Case& c : cases) {
        if (c.code != 4) writeBytes(file(c.name), c.contents);
        leaveAPreviousProject();
        messages.shown.clear();
        LoadDiagramFile(file(c.name));
        ASSERT_EQ(shown().size(), 1u) << c.code << shownTexts();
        const ProgramMessage message = shown()[0];
        if (c.code == 1) {
            EXPECT_EQ(message.text.rfind(c.message, 0), 0u) << message.text;
            EXPECT_GT(message.text.size(), c.message.size() + 1);
            EXPECT_EQ(message.text.back(), '.');
            EXPECT_NE(message.text.substr(message.text.size() - 2), "..") << "one period ends the sentence";
        } else {
            EXPECT_EQ(message.text, c.message) << c.code;
        }
        EXPECT_EQ(message.flags, msgbox::kOk | msgbox::kIconWarning);
        EXPECT_EQ(message.title, "The Relaywright");
        EXPECT_EQ(message.maxWidth, 450);
        EXPECT_EQ(message.owner, nullptr);
        EXPECT_TRUE(isNewUnnamedDiagram()) << c.code;
        EXPECT_EQ(caption, "The Relaywright     Project File - [ New Project ]");
        EXPECT_EQ(programSettings().app.LastDiagramName, "/old/previous.lad");
        EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(2), 0);
    }
    // Codes without a message of their own show none.
    for (int32_t code : {0, 8, -1}) EXPECT_EQ(diagramLoadMessage(code, "/a/b.lad", "x"), "") << code;
}

TEST_F(DiagramLoading, AnEmptyFileIsCodeFourAndStays)
{
    writeBytes(file("empty.lad"), {});
    LoadDiagramFile(file("empty.lad"));
    ASSERT_EQ(shown().size(), 1u) << shownTexts();
    EXPECT_EQ(shown()[0].text, "The file '" + file("empty.lad") + "' could not be found.");
    EXPECT_TRUE(fs::exists(file("empty.lad")));
    EXPECT_TRUE(isNewUnnamedDiagram());
}

// A current file relabelled 1.01 goes to the old format's reader, which
// finds its layout damaged.
TEST_F(DiagramLoading, AFileHandedBackAsTheOldestReadableFormatGoesToItsReader)
{
    const std::string good = file("good.lad");
    writeFullProject(good);
    std::vector<uint8_t> bytes = readBytes(good);
    const float old = 1.01f;
    std::memcpy(bytes.data() + 75, &old, 4);
    writeBytes(file("old.lad"), bytes);
    leaveAPreviousProject();
    LoadDiagramFile(file("old.lad"));
    ASSERT_EQ(shown().size(), 1u) << shownTexts();
    EXPECT_EQ(shown()[0].text,
              "An unknown error has occurred while accessing the file " + rw::codepage::toUpper(file("old.lad")) + ".");
    EXPECT_TRUE(isNewUnnamedDiagram());
    EXPECT_EQ(LoadedFileVersion(), 1.14f);
    // Legend pictures come only from files after 1.02.
    EXPECT_FALSE(fileHoldsLegendPictures(1.01f));
    EXPECT_FALSE(fileHoldsLegendPictures(1.02f));
    EXPECT_TRUE(fileHoldsLegendPictures(1.03f));
}

TEST_F(DiagramLoading, ADiagramWithoutTheTransformerSymbolsGetsThemAtSevenToTen)
{
    // Symbols 1..6 of the system library and the rung number at 7.
    StartNewDiagram(0, 0);
    library_test::emptySymbolTables();
    for (int32_t n : {1, 2, 3, 4, 5, 6, 11}) {
        int32_t index = 0;
        ASSERT_EQ(LoadSymbolFromLibrary(appFolders().library, "SYS_LIB.SLB", n, index, false), 0);
    }
    SETLADINDEXSYMBOLPTR(3, 1, 4, 7);
    SETLADINDEXSYMBOLPTR(4, 1, 4, 6);
    SETRUNGUSAGEARRAY(0, 0);
    save(file("old symbols.lad"));
    LoadDiagramFile(file("old symbols.lad"));
    EXPECT_TRUE(shown().empty()) << shownTexts();
    ASSERT_EQ(GETUBLADSYMBOL(), 11);
    rw::LADSYMBOL symbol{};
    GETLADSYMBOLSTRUCTURE(7, symbol);
    EXPECT_EQ(rw::le::trim(std::string_view(symbol.SymbolName, sizeof symbol.SymbolName)), "XFMR 1P, DWPP, DWPS");
    GETLADSYMBOLSTRUCTURE(11, symbol);
    EXPECT_EQ(symbol.ClassType, 12); // the rung number moved up by four
    EXPECT_EQ(GETLADINDEXSYMBOLPTR(3, 1, 4), 11);
    EXPECT_EQ(GETLADINDEXSYMBOLPTR(4, 1, 4), 6);
}

TEST_F(DiagramLoading, AFailingDocumentStepIsNamedAndTheOthersStillLoad)
{
    writeFullProject(file("plain.lad")); // no label template
    rw::WireLabelPage page = GetDefaultLabelPage();
    setLabelTemplateName(page, "Avery 5160");
    page.PageWidth = 100; // fails the sheet's checks
    ACCESSLABELDOCUMENT(1, page);
    save(file("invalid.lad"));
    page.PageWidth = 12240;
    ACCESSLABELDOCUMENT(1, page);
    // The save took the first document files: the same documents again.
    std::array<std::string, 4> paths;
    for (int32_t d : {0, 2, 3}) {
        paths[static_cast<size_t>(d)] = temp("again" + std::to_string(d) + ".tmp");
        writeBytes(paths[static_cast<size_t>(d)], documentBytes[static_cast<size_t>(d)]);
    }
    save(file("labels.lad"), paths);

    documents->failCaption = true;
    LoadDiagramFile(file("labels.lad"));
    ASSERT_EQ(shown().size(), 1u) << shownTexts();
    EXPECT_EQ(shown()[0].text, "The following error has occurred while trying to load the Wire Labels "
                                      "Document:\r\n\r\nInvalid property value.");
    EXPECT_EQ(documents->pagesSet, 1); // the statements after the failed one ran
    for (int32_t d : {2, 3}) EXPECT_TRUE(documents->contents(d).has_value()) << d;
    EXPECT_EQ(programSettings().fileLocations[kLadderDiagramFiles].name, "labels.lad");

    // A blank template name gives the placeholder page and leaves the page settings alone.
    messages.shown.clear();
    documents->failCaption = false;
    documents->pagesSet = 0;
    LoadDiagramFile(file("plain.lad"));
    EXPECT_TRUE(shown().empty()) << shownTexts();
    EXPECT_EQ(documents->placeholderPages, 1);
    EXPECT_EQ(documents->pagesSet, 0);
    EXPECT_EQ(wireLabelsDocument().caption, "Label Template - No Label Template Specified");

    // A sheet that fails the checks gives the placeholder under its template's caption.
    LoadDiagramFile(file("invalid.lad"));
    EXPECT_TRUE(shown().empty()) << shownTexts();
    EXPECT_EQ(documents->placeholderPages, 2);
    EXPECT_EQ(documents->pagesSet, 0);
    EXPECT_EQ(wireLabelsDocument().caption, "Label Template - Avery 5160");
}

// A document read from the file replaces the one before whole; one that
// cannot be read is left empty, not holding the previous project's text.
TEST_F(DiagramLoading, ADocumentThatCannotBeReadIsLeftEmpty)
{
    const std::string path = file("Full Project.lad");
    writeFullProject(path);
    LoadDiagramFile(path);
    ASSERT_TRUE(documents->contents(kWorkbookDocumentIndex).has_value());

    documents->failLoadOf = kWorkbookDocumentIndex;
    LoadDiagramFile(path);
    ASSERT_EQ(shown().size(), 1u) << shownTexts();
    EXPECT_NE(shown()[0].text.find("File not found"), std::string::npos) << shown()[0].text;
    EXPECT_FALSE(documents->contents(kWorkbookDocumentIndex).has_value()) << "cleared";
    EXPECT_EQ(*documents->contents(kNotesDocumentIndex), documentBytes[kNotesDocumentIndex]);
}

TEST_F(DiagramLoading, AnErrorInTheLoadStepsLeavesANewDiagramWithoutTheSaveQuestion)
{
    writeFullProject(file("project.lad"));
    leaveAPreviousProject();
    bool asked = false;
    newDiagramWindowSteps().promptToSaveChanges = [&] {
        asked = true;
        return 1;
    };
    // The step lets events run first: the main window is disabled from there to the end.
    diagramLoadWindowSteps().ShowDiagramSizeStatus = [this](int32_t, int32_t) {
        QCoreApplication::processEvents();
        EXPECT_EQ(enabledStates, (std::vector<bool>{false}));
        throw std::runtime_error("Overflow ");
    };
    LoadDiagramFile(file("project.lad"));
    ASSERT_EQ(shown().size(), 1u) << shownTexts();
    EXPECT_EQ(shown()[0].text, "The following error has occurred while trying to load the diagram:\r\n\r\n"
                                      "Overflow.\r\n\r\nThe file could not be loaded.");
    EXPECT_FALSE(asked);
    EXPECT_TRUE(isNewUnnamedDiagram());
    EXPECT_EQ(programSettings().app.LastDiagramName, "/old/previous.lad");
    EXPECT_EQ(enabledStates, (std::vector<bool>{false, true})); // the final steps ran
    EXPECT_FALSE(CurrentUndoHistory().canUndo);
}

TEST_F(DiagramLoading, AProtectedProjectAsksForItsPasswordAsItsFlagsSay)
{
    struct Case {
        int32_t requiredToLoad;
        int32_t askOnLoad;
        std::string typed; // empty: the prompt is cancelled
        int32_t prompts;
        int32_t login;
        bool loaded;
    };
    std::string typed;
    int32_t prompts = 0;
    int32_t setupType = -1;
    const PasswordPrompt previous = SetPasswordPrompt([&](int32_t type, const PasswordVerifier& verify) {
        ++prompts;
        setupType = type;
        return !typed.empty() && verify(typed);
    });
    for (const Case& c : {Case{1, 0, "", 1, -2, false}, Case{1, 0, " SeCrEt ", 1, 1, true},
                          Case{0, 1, "", 1, -1, true}, Case{0, 1, "wrong", 1, -1, true}, Case{0, 0, "", 0, -1, true}}) {
        StartNewDiagram(0, 0);
        RW16_FREESTRING(ACCESSPASSWORD(1, 1, "secret"));
        ACCESSPERMISSIONFLAG(1, 7, c.requiredToLoad);
        ACCESSPERMISSIONFLAG(1, 8, c.askOnLoad);
        save(file("protected.lad"));
        leaveAPreviousProject();
        typed = c.typed;
        prompts = 0;
        LoadDiagramFile(file("protected.lad"));
        EXPECT_TRUE(shown().empty()) << c.requiredToLoad;
        EXPECT_EQ(prompts, c.prompts) << c.requiredToLoad << c.askOnLoad;
        if (c.prompts > 0) {
            EXPECT_EQ(setupType, c.requiredToLoad);
        }
        EXPECT_EQ(programSettings().fileLocations[kLadderDiagramFiles].name.empty(), !c.loaded);
        if (!c.loaded) {
            EXPECT_TRUE(isNewUnnamedDiagram());
            EXPECT_EQ(ProjectLoginState(), 1); // the new diagram has no password
        } else {
            EXPECT_EQ(ProjectLoginState(), c.login);
        }
    }
    SetPasswordPrompt(previous);
}

TEST_F(DiagramLoading, DamagedAndHostileFilesNeverCrashAndLeaveAUsableDiagram)
{
    writeFullProject(file("good.lad"));
    const std::vector<uint8_t> good = readBytes(file("good.lad"));
    std::vector<std::vector<uint8_t>> variants;
    for (size_t length = 0; length < good.size(); length += std::max<size_t>(1, good.size() / 23))
        variants.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
    uint32_t seed = 12345;
    for (int i = 0; i < 24; ++i) {
        std::vector<uint8_t> hostile = good;
        for (int flip = 0; flip < 8; ++flip) {
            seed = seed * 1103515245u + 12345u;
            const size_t at = 133 + (seed >> 8) % (good.size() - 133);
            hostile[at] = static_cast<uint8_t>(i % 2 ? 0xFF : hostile[at] ^ (seed >> 3));
        }
        variants.push_back(std::move(hostile));
    }
    for (size_t v = 0; v < variants.size(); ++v) {
        writeBytes(file("hostile.lad"), variants[v]);
        messages.shown.clear();
        LoadDiagramFile(file("hostile.lad"));
        const bool named = !programSettings().fileLocations[kLadderDiagramFiles].name.empty();
        if (named) continue; // the changes left a readable diagram
        EXPECT_TRUE(isNewUnnamedDiagram()) << v;
        EXPECT_FALSE(shown().empty()) << v;
    }
}

// The new diagram a save cut off in the middle of its write in place was writing.
std::vector<uint8_t> cutOffSaveBytes;

// A new diagram's save over `path` cut off in the middle of its write in
// place, in a child process (as `user` when given).
void cutOffANewDiagramsSave(const std::string& path, std::optional<uid_t> user = std::nullopt)
{
    ASSERT_EQ(StartNewDiagram(0, 0), 0);
    const std::string saved = (fs::path(path).parent_path() / "saved-elsewhere.lad").string();
    SaveDiagramFile(fs::path(saved).parent_path().string(), fs::path(saved).filename().string());
    cutOffSaveBytes = readBytes(saved);
    fs::remove(saved);
    writer_testing::cutOffAWriteInPlace(path, std::string(cutOffSaveBytes.begin(), cutOffSaveBytes.end()), user);
}

void DiagramLoading::openACutOffSaveWithYes(const std::string& path)
{
    writeFullProject(path);
    fs::create_hard_link(path, path + "-collected.lad");
    ASSERT_NO_FATAL_FAILURE(cutOffANewDiagramsSave(path));
    messages.shown.clear();
    messages.answer(msgbox::kResultYes);
    LoadDiagramFile(path);
    ASSERT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(2), 1);
}

// A save of a hard-linked project (written in place) cut off in the middle
// of its write: the next open offers the saved diagram, kept whole beside
// the damaged file, saying when that save was made. No leaves the file as
// it is and the offer for the next open; Yes opens the saved diagram as a
// changed one under the file's name, the file on disk untouched, and its
// save writes it in under both names and takes the copy away. A copy made
// for a file since written anew is not offered.
TEST_F(DiagramLoading, ASaveCutOffInTheMiddleIsOfferedAtTheNextOpen)
{
    const std::string path = file("h1.lad");
    writeFullProject(path);
    fs::create_hard_link(path, file("h2.lad"));
    ASSERT_NO_FATAL_FAILURE(cutOffANewDiagramsSave(path));
    const std::vector<uint8_t> damaged = readBytes(path);
    ASSERT_NE(damaged, cutOffSaveBytes);

    messages.shown.clear();
    messages.answer(msgbox::kResultNo);
    LoadDiagramFile(path);
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown[0].text.rfind("A save of the file '" + path + "' made at ", 0), 0u)
        << messages.shown[0].text;
    EXPECT_NE(messages.shown[0].text.find(" was cut off before it was finished"), std::string::npos);
    EXPECT_EQ(readBytes(path), damaged);
    EXPECT_TRUE(rw::cutOffWriteOf(path));

    messages.shown.clear();
    messages.answer(msgbox::kResultYes);
    LoadDiagramFile(file("h2.lad")); // the file's other name finds the copy too
    ASSERT_EQ(messages.shown.size(), 1u) << messages.shown.back().text;
    EXPECT_EQ(readBytes(path), damaged);
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(2), 1);
    EXPECT_EQ(caption, "The Relaywright     Project File - [ h2.lad ]");
    messages.shown.clear();
    save(file("h2.lad"));
    EXPECT_NE(readBytes(path), damaged);
    EXPECT_EQ(fs::hard_link_count(path), 2u);
    EXPECT_FALSE(rw::cutOffWriteOf(path));
    messages.shown.clear();
    LoadDiagramFile(path);
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
}

// Opened with Yes, the saved diagram meets the changed-on-disk question at
// its save once another program has written the file since the cut.
TEST_F(DiagramLoading, ACutOffSaveOpenedAndSavedAfterAnotherProgramWroteTheFileAsksFirst)
{
    const std::string path = file("h1.lad");
    ASSERT_NO_FATAL_FAILURE(openACutOffSaveWithYes(path));
    writeFullProject(file("restored.lad"));
    const std::vector<uint8_t> restored = readBytes(file("restored.lad"));
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(restored.data()), static_cast<std::streamsize>(restored.size()));
    messages.shown.clear();
    messages.answer(msgbox::kResultNo);
    SaveDiagramFile(folder.string(), "h1.lad");
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_NE(messages.shown[0].text.find("has been changed by another program"), std::string::npos)
        << messages.shown[0].text;
    EXPECT_EQ(readBytes(path), restored);
}

// Opened with Yes, the saved diagram is compared at its save with the file
// as the open read it, the stamp and the digest of that file together: a
// touch of the file since (its bytes as the cut left them) asks nothing.
TEST_F(DiagramLoading, ACutOffSaveOpenedAndSavedAfterTheFileWasOnlyTouchedAsksNothing)
{
    const std::string path = file("h1.lad");
    ASSERT_NO_FATAL_FAILURE(openACutOffSaveWithYes(path));
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::minutes(5));
    messages.shown.clear();
    SaveDiagramFile(folder.string(), "h1.lad");
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
    EXPECT_EQ(readBytes(path + "-collected.lad"), readBytes(path));
    EXPECT_FALSE(rw::cutOffWriteOf(path));
}

// A save cut off, the file then written by another program: the copy is no
// longer offered, and is named once at the next open, with the time of its
// save, in a box of Open It, Delete It and Keep It. Open It opens the saved
// diagram as a new, unnamed one (the file untouched); Delete It deletes the
// copy; Keep It leaves it. None is named again.
TEST_F(DiagramLoading, AKeptCutOffSaveNoLongerOfferedIsNamedOnceAndDoneWithAtTheUsersWord)
{
    const struct {
        int32_t answer;
        bool copyKept;
        bool openedUnnamed;
    } cases[] = {
        {msgbox::kResultKeep, true, false},
        {msgbox::kResultOpen, true, true},
        {msgbox::kResultDelete, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const std::string path = file("kept" + std::to_string(c.answer) + ".lad");
        writeFullProject(path);
        fs::create_hard_link(path, path + "-collected.lad");
        ASSERT_NO_FATAL_FAILURE(cutOffANewDiagramsSave(path));
        const std::vector<uint8_t> restored = anotherProgramsProject();
        writeBytes(path, restored);
        const std::vector<rw::KeptCutOffWrite> unnamed = rw::cutOffWritesOf(path).unnamed;
        ASSERT_EQ(unnamed.size(), 1u);
        const fs::path copy = unnamed[0].copy;

        messages.shown.clear();
        messages.answer(c.answer);
        LoadDiagramFile(path);
        ASSERT_FALSE(messages.shown.empty());
        const ProgramMessage& notice = messages.shown[0];
        EXPECT_EQ(notice.flags & msgbox::kButtonSetMask, msgbox::kOpenDeleteKeep);
        EXPECT_EQ(notice.text.rfind("A save of the file '" + path + "' made at ", 0), 0u) << notice.text;
        EXPECT_NE(notice.text.find("it is kept in '" + copy.string() + "'"), std::string::npos) << notice.text;
        EXPECT_EQ(fs::exists(copy), c.copyKept);
        EXPECT_EQ(readBytes(path), restored);
        if (c.openedUnnamed) {
            EXPECT_EQ(caption, "The Relaywright     Project File - [ New Project ]");
            EXPECT_TRUE(programSettings().fileLocations[kLadderDiagramFiles].name.empty());
            EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(2), 1);
        } else {
            EXPECT_EQ(caption, "The Relaywright     Project File - [ " + fs::path(path).filename().string() + " ]");
        }

        messages.shown.clear();
        LoadDiagramFile(path);
        EXPECT_TRUE(shown().empty()) << shownTexts();
        EXPECT_EQ(fs::exists(copy), c.copyKept);
    }
}

// Delete It on a kept save the program cannot delete (its disk mounted
// read-only since): the user is told it could not be deleted and why, and
// it is named again at the next open.
TEST_F(DiagramLoading, DeleteItOnAKeptSaveThatCannotBeDeletedSaysSo)
{
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a disk needs the administrator";
    testing_support::SmallFileSystem disk(folder / "disk");
    if (!disk.mounted()) GTEST_SKIP() << "no tmpfs to mount";
    const std::string path = (disk.path() / "kept.lad").string();
    writeFullProject(path);
    fs::create_hard_link(path, path + "-collected.lad");
    ASSERT_NO_FATAL_FAILURE(cutOffANewDiagramsSave(path));
    writeBytes(path, anotherProgramsProject());
    const std::vector<rw::KeptCutOffWrite> unnamed = rw::cutOffWritesOf(path).unnamed;
    ASSERT_EQ(unnamed.size(), 1u);
    const fs::path copy = unnamed[0].copy;
    ASSERT_EQ(::mount(nullptr, disk.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);

    messages.shown.clear();
    messages.answer(msgbox::kResultDelete);
    LoadDiagramFile(path);
    ASSERT_GE(shown().size(), 2u) << shownTexts();
    EXPECT_EQ(shown()[1].text.rfind("The file '" + copy.string() + "' could not be deleted: the disk can only be read",
                                    0),
              0u)
        << shown()[1].text;
    EXPECT_NE(shown()[1].text.find("named again at the next open"), std::string::npos) << shown()[1].text;
    EXPECT_TRUE(fs::exists(copy));

    messages.shown.clear();
    messages.answer(msgbox::kResultKeep);
    LoadDiagramFile(path);
    ASSERT_FALSE(shown().empty());
    EXPECT_NE(shown()[0].text.find("it is kept in '" + copy.string() + "'"), std::string::npos) << shown()[0].text;
}

// A student's save of the teacher's file cut off: the teacher's open says
// whose save it was, when, and that the student keeps its whole version.
TEST_F(DiagramLoading, AnotherUsersCutOffSaveIsNamedAtTheOpen)
{
    if (::geteuid() != 0) GTEST_SKIP() << "another user's save needs the administrator";
    QTemporaryDir share(QStringLiteral("/tmp/rw-share-XXXXXX"));
    ASSERT_TRUE(share.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(share.path()).constData(), 01777), 0);
    const std::string path = (fs::path(share.path().toStdString()) / "teacher.lad").string();
    writeFullProject(path);
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    ASSERT_NO_FATAL_FAILURE(cutOffANewDiagramsSave(path, writer_testing::kStudent));
    messages.shown.clear();
    LoadDiagramFile(path);
    ASSERT_FALSE(messages.shown.empty());
    const std::string& notice = messages.shown[0].text;
    EXPECT_EQ(notice.rfind("A save of the file '" + path + "' by the user ", 0), 0u) << notice;
    EXPECT_NE(notice.find("kept by that user"), std::string::npos) << notice;
}

// On a home whose lock calls fail (NFS without its lock service), the
// teacher's open of the class diagram while a student's save of a version
// of the same size is half written says it is being saved: never that the
// file is damaged, never a cut-off save, never the torn diagram as a whole
// one. Once the save is done, the open gives the student's version.
TEST_F(DiagramLoading, AnOpenDuringAnotherProgramsSaveOnAHomeWithoutLocksSaysItIsBeingSaved)
{
    testing_support::FuseFolder home(folder / "backing", folder / "home", testing_support::FuseFolder::Kind::NoLocks);
    if (!home.mounted()) GTEST_SKIP() << home.why();
    std::string students;
    const std::string path = classDiagramOn(home, students);

    {
        writer_testing::HeldUpSave studentsSave(path, writer_testing::kStudent, students, true);
        leaveAPreviousProject();
        messages.shown.clear();
        LoadDiagramFile(path);
        EXPECT_NE(shownTexts().find("being saved by another program"), std::string::npos) << shownTexts();
        EXPECT_EQ(shownTexts().find("damaged"), std::string::npos) << shownTexts();
        EXPECT_EQ(shownTexts().find("cut off"), std::string::npos) << shownTexts();
        EXPECT_NE(programSettings().fileLocations[kLadderDiagramFiles].name, "class.lad");
        ASSERT_TRUE(studentsSave.finish()) << studentsSave.error();
    }
    messages.shown.clear();
    LoadDiagramFile(path);
    EXPECT_TRUE(shown().empty()) << shownTexts();
    EXPECT_EQ(programSettings().fileLocations[kLadderDiagramFiles].name, "class.lad");
    EXPECT_EQ(readBytes(path), std::vector<uint8_t>(students.begin(), students.end()));
}

// The teacher opens the class diagram while a student's save of it is under
// way on a home without locks: the open waits for the save with the window
// live, its event loop turning (a timer runs meanwhile, and here lets the
// save end), and once the save is done reads its version whole, told of no
// save under way.
TEST_F(DiagramLoading, AnOpenWaitsForAnotherProgramsSaveWithTheWindowLiveThenReadsItsVersion)
{
    testing_support::FuseFolder home(folder / "backing", folder / "home", testing_support::FuseFolder::Kind::NoLocks);
    if (!home.mounted()) GTEST_SKIP() << home.why();
    std::string students;
    const std::string path = classDiagramOn(home, students);
    writer_testing::HeldUpSave studentsSave(path, writer_testing::kStudent, students, true);
    leaveAPreviousProject();
    messages.shown.clear();
    bool loading = false;
    bool ranWhileLoading = false;
    const QObject timers;
    QTimer::singleShot(0, &timers, [&] {
        ranWhileLoading = loading;
        EXPECT_TRUE(studentsSave.finish()) << studentsSave.error();
    });
    loading = true;
    LoadDiagramFile(path);
    loading = false;
    EXPECT_TRUE(ranWhileLoading) << "the event loop stood still while the open waited";
    EXPECT_TRUE(shown().empty()) << shownTexts();
    EXPECT_EQ(programSettings().fileLocations[kLadderDiagramFiles].name, "class.lad");
    uint64_t low = 0, high = 0;
    GETDIAGRAMFILEDIGEST(low, high);
    const rw::ContentDigest read{low, high};
    EXPECT_EQ(read, rw::contentDigestOf(writer_testing::textBytes(students))) << "the student's version read";
}

// A live mark beside the class diagram (another computer's save under way,
// or one that died there a moment ago) keeps the open waiting, the window
// live: a window tells that another program saves the file, and its Cancel
// ends the wait; the open then says at once that the file is being saved.
TEST_F(DiagramLoading, TheWaitOfAnOpenForAnotherProgramsSaveShowsAWindowWhoseCancelEndsIt)
{
    testing_support::FuseFolder home(folder / "backing", folder / "home", testing_support::FuseFolder::Kind::NoLocks);
    if (!home.mounted()) GTEST_SKIP() << home.why();
    std::string students;
    const std::string path = classDiagramOn(home, students);
    const fs::path mark = rw::writeMarkPath(path, 0);
    const rw::WriteMark elsewhere{"lab-07", {"another-boot", "pid:[1]", 4242, 1}, 7,
                                  rw::fileServerSeconds(mark.parent_path()).value_or(0)};
    std::ofstream(mark) << rw::writeMarkText(elsewhere);
    leaveAPreviousProject();
    messages.shown.clear();
    std::string told;
    QTimer lookForTheWindow;
    QObject::connect(&lookForTheWindow, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = dynamic_cast<frmStatusBar*>(widget);
            if (!window || !window->isVisible() || window->windowTitle() != QStringLiteral("Opening the Diagram"))
                continue;
            told = window->Label1->text().toStdString();
            lookForTheWindow.stop();
            window->Command1->click();
            return;
        }
    });
    lookForTheWindow.start(5);
    LoadDiagramFile(path);
    EXPECT_EQ(told, "Another program is saving the file: waiting for its save to end.");
    EXPECT_NE(shownTexts().find("being saved by another program"), std::string::npos) << shownTexts();
    EXPECT_NE(programSettings().fileLocations[kLadderDiagramFiles].name, "class.lad");
}

constexpr const char* kOpenCallsProject = "RW_OPEN_CALLS_PROJECT";

// An open on a network home pays a round trip for each call on the project
// file: the open reads it in one open, one status, one read and one close,
// and looks once for what a cut-off save left. The
// calls are counted by the slow-folder shim (no delay) in a child that opens
// the project in a folder of its own; what the child does elsewhere is not
// counted. The user's own file that the group may write (a umask of 002)
// costs at most the hold more: no listing of the folder, no question of its
// file system.
TEST_F(DiagramLoading, AnOpenCostsAFewCallsOnTheProjectFile)
{
    const auto callsToOpen = [this](mode_t mode) {
        const fs::path projectFolder = folder / ("counted-" + std::to_string(mode));
        fs::create_directories(projectFolder);
        for (int n = 0; n < 40; ++n) std::ofstream(projectFolder / ("other-" + std::to_string(n) + ".lad")) << n;
        const std::string path = (projectFolder / "Full Project.lad").string();
        writeFullProject(path);
        EXPECT_EQ(::chmod(path.c_str(), mode), 0);
        const fs::path counts = folder / "calls.txt";
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QString::fromLatin1(kOpenCallsProject), QString::fromStdString(path));
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(RW_SLOW_FOLDER_LIBRARY));
        environment.insert(QStringLiteral("RW_SLOW_FOLDER"), QString::fromStdString(projectFolder.string()));
        environment.insert(QStringLiteral("RW_SLOW_DELAY_US"), QStringLiteral("0"));
        environment.insert(QStringLiteral("RW_SLOW_COUNT_FILE"), QString::fromStdString(counts.string()));
        environment.insert(QStringLiteral("ASAN_OPTIONS"), environment.value(QStringLiteral("ASAN_OPTIONS")) +
                                                               QStringLiteral(":verify_asan_link_order=0"));
        EXPECT_EQ(testing::runTestSuiteInChild(QStringLiteral("DiagramOpenCalls"), environment, 240000), "");
        std::ifstream in(counts);
        long calls = -1;
        in >> calls;
        return calls;
    };
    const long plain = callsToOpen(0644);
    // On the project file: lstat (is it a link?) and the engine's read (open,
    // fstat, whose status is the open's stamp, one read, close); beside it
    // one look for the copy a cut-off save leaves; once a run for the folder,
    // whether it takes the user's new files (which files are saved in place).
    EXPECT_GE(plain, 4);
    EXPECT_LE(plain, 7);
    const long groupWritable = callsToOpen(0664);
    EXPECT_GE(groupWritable, plain);
    EXPECT_LE(groupWritable, plain + 1) << "more than the hold";
}

class DiagramOpenCalls : public DiagramLoading {};

TEST_F(DiagramOpenCalls, TheChildOpensTheProject)
{
    if (qEnvironmentVariableIsEmpty(kOpenCallsProject)) GTEST_SKIP() << "runs in the child DiagramLoading starts";
    LoadDiagramFile(qEnvironmentVariable(kOpenCallsProject).toStdString());
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
    EXPECT_EQ(caption, "The Relaywright     Project File - [ Full Project.lad ]");
}

TEST(LegendBitmapObjects, AnUnreadablePictureLeavesTheSlotAlone)
{
    SIZEDLLBITMAPOBJECTARRAY(9);
    const std::string path = ::testing::TempDir() + "LegendBitmapObjects_unreadable.tmp";
    std::ofstream(path) << "not a picture";
    LoadLegendBitmapObject(path, 3);
    LoadLegendBitmapObject(path, 12); // outside the slots
    EXPECT_TRUE(bitmapObject(3).isNull());
    fs::remove(path);
}

} // namespace
} // namespace relaywright
