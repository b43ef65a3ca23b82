// The whole program started offscreen for window tests: a fresh data root in
// the test's own home folder, plain messages silenced, the main window back.
#pragma once

#include "app/frame/startup.h"
#include "app/mainwindow/main_window.h"

#include <cstdint>
#include <string>

#include <QCoreApplication>
#include <QTemporaryDir>

namespace relaywright::program_test {

// Points HOME at `home` (the caller keeps and restores the old value) and
// runs the start-up; null when it did not get ready.
inline frmmain* startProgramInHome(const QTemporaryDir& home, int32_t screenWidth = 1024, int32_t screenHeight = 768)
{
    qputenv("HOME", home.path().toUtf8());
    StartupEnvironment environment;
    environment.programFolder = QCoreApplication::applicationDirPath().toStdString();
    environment.setCurrentFolder = false;
    environment.screenWidth = screenWidth;
    environment.screenHeight = screenHeight;
    SetPlainMessageHandler([](const std::string&, PlainIcon) {});
    if (InitializeProgram(environment) != StartupResult::Ready) return nullptr;
    return mainWindow();
}

} // namespace relaywright::program_test
