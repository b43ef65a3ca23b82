// The whole program started offscreen for window tests: a fresh data root in
// a home folder of the test's own, plain messages silenced, the main window
// back; stopping unloads it and gives HOME back (the pointer's place goes
// back after every test: tests/app/program_leftovers.cpp).
#pragma once

#include "app/circuit/panel_buttons_window.h"
#include "app/circuit/run_loop.h"
#include "app/circuit/run_probes_and_clips.h"
#include "app/display/diagram_surfaces.h"
#include "app/display/main_view_state.h"
#include "app/editing/copy_selection.h"
#include "app/editing/drawing_tool_state.h"
#include "app/editing/in_place_text.h"
#include "app/files/temp_folder_lock.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/second_window.h"
#include "app/startup/splash_screen.h"
#include "app/startup/startup.h"
#include "app/symbols/symbol_library_state.h"
#include "app/symbols/symbol_library_window.h"
#include "engine/rw16.h"
#include "platform/user/user.h"
#include "tests/app/documents/document_fixture.h"
#include "tests/app/first_start_answers.h"
#include "tests/app/leads_and_clips.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace relaywright::program_test {

// Ends a started program as its close does and puts back the program-wide
// state the run changed, so the next test starts as this one did.
inline void unloadProgram()
{
    HideSplashScreen(); // as a click on it would
    // A run ends at its first pass after the power went off, and only an input
    // brings that pass to a settled run: a test that switched the power
    // straight off left it live, its application event filter taking the next
    // tests' input and its pass timer asked for.
    resetRunLoop();
    // A lead or clip left being placed would show its marks on later diagrams.
    SetProbePlacingMode(0, 0);
    SetJumperPlacingMode(0, 0);
    UnloadMainWindow();
    diagramDisplay() = DiagramDisplayState{}; // the split screen and window flags the run set
    resetSecondWindow();                       // and the second window's tabs
    clipboardState() = {};                     // its file goes with the home folder
    MainDisplayType() = kLadderDiagramView;    // the view a walk of the tabs left shown
    CurrentDocumentIndex() = -1;
    inPlaceEditState() = {}; // a cell edit a command left open went with its box
    drawingToolState() = {}; // a drawing tool a command chose keeps the active help quiet
    drawingLayerActivity() = {};
    // The library window and its state, shown or not, went with the process:
    // a later main window would show it again for the diagram view.
    frmSymbolLibrary::destroy();
    destroyPanelButtonsWindow(); // and so did the panel buttons window, shown again the same way
    resetSymbolLibraryState();
    symbolLibraryWindowRecord() = {};
    testing::detachLeadsAndClips(); // the engine keeps them for the next circuit
    // The documents went with the program, and with them the edit modes the
    // project's permissions or the troubleshooting access gave them.
    document_test::ClearedDocuments::clearAll();
}

// The start-up environment of the program in this process: the build's
// program folder, the current folder kept, the command line `arguments` (as
// main() hands them on) and a screen of `screenWidth` x `screenHeight`.
inline StartupEnvironment startupEnvironment(int32_t screenWidth = 1024, int32_t screenHeight = 768,
                                             const QStringList& arguments = {})
{
    std::vector<QByteArray> argumentBytes{QByteArrayLiteral("relaywright")};
    for (const QString& argument : arguments) argumentBytes.push_back(argument.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& bytes : argumentBytes) argv.push_back(bytes.data());
    StartupEnvironment environment;
    environment.takeArguments(static_cast<int>(argv.size()), argv.data());
    environment.programFolder = QCoreApplication::applicationDirPath().toStdString();
    environment.setCurrentFolder = false;
    environment.screenWidth = screenWidth;
    environment.screenHeight = screenHeight;
    return environment;
}

class ProgramInHome {
public:
    ProgramInHome() = default;
    // The home folder is a folder `name` (say "josé") inside the test's own.
    explicit ProgramInHome(const QString& name) : homePath_(home_.path() + QLatin1Char('/') + name)
    {
        QDir().mkpath(homePath_);
    }
    // The home folder is `path`, one the caller keeps (a data root an
    // earlier program left).
    struct ExistingHome {
        QString path;
    };
    explicit ProgramInHome(const ExistingHome& home) : homePath_(home.path) {}
    const QString& homePath() const { return homePath_; }

    // Points HOME at the test's folder and runs the start-up (with the
    // command line `arguments`, as main() hands them on); null when it did
    // not get ready.
    frmmain* start(int32_t screenWidth = 1024, int32_t screenHeight = 768, const QStringList& arguments = {})
    {
        savedSettingsFolder_ = SettingsFolder();
        for (int32_t window : {0, 1}) savedScroll_[window] = {GETDLLHSCROLL(window), GETDLLVSCROLL(window)};
        savedHome_ = relaywright::testing::enterHome(homePath_);
        SetPlainMessageHandler([](const std::string&, PlainIcon) {});
        if (InitializeProgram(startupEnvironment(screenWidth, screenHeight, arguments)) != StartupResult::Ready)
            return nullptr;
        HideSplashScreen(); // as a click on it would
        return mainWindow();
    }

    // One diagram window, the main window at `width` × `height`, active, no key held.
    static void showSingleWindow(frmmain& main, int width, int height)
    {
        user::ResetKeyState();
        main.SetSplitScreen(0);
        main.resize(width, height);
        QApplication::setActiveWindow(&main);
    }

    // Ends the program as main() does, the temp folder's lock released
    // before the test's home folder goes.
    void stop()
    {
        unloadProgram();
        ReleaseTempFolder();
        SetPlainMessageHandler(nullptr);
        user::ResetKeyState();
        user::SetEscapeCancelRequest(false); // raised by the unload for the polling loops
        qputenv("HOME", savedHome_);
        SetSettingsFolder(savedSettingsFolder_); // not the home folder about to go
        // A paste or a turn of the wheel scrolled the engine's view of the windows.
        for (int32_t window : {0, 1}) {
            SETDLLHSCROLLGLOBALS(savedScroll_[window].x, window);
            SETDLLVSCROLLGLOBALS(savedScroll_[window].y, window);
        }
    }

private:
    QTemporaryDir home_;
    QString homePath_ = home_.path();
    QByteArray savedHome_;
    std::string savedSettingsFolder_;
    std::array<gdi::POINT, 2> savedScroll_{};
};

} // namespace relaywright::program_test
