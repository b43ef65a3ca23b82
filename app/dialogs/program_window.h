#pragma once
// The program's main window as the parent of dialogs, messages and tool
// windows, for rooms that need no more of it: nullptr until the start-up has
// made the main window and again once it is gone. The start-up sets it beside
// the window it owns (`mainWindow()` in app/startup), so the two never differ.

class QWidget;

namespace relaywright {

QWidget* programWindow();
void SetProgramWindow(QWidget* window);

} // namespace relaywright
