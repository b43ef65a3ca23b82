#pragma once
// The active-help watch over the program's windows: one application event
// filter restarts the single-shot `timerActiveHelp` (250 ms) on every pointer
// move over the program's windows, unless a drawing tool is chosen or drawing
// objects are dragged or drawn; when it fires, `UpdateActiveHelp` finds the
// place under the pointer, asks the engine and the windows about it
// (`chooseActiveHelpTopic` of app/help) and shows its topic. Nothing runs
// while the pointer rests.

class QMainWindow;
class QTimer;
class QWidget;

namespace relaywright {

// No drawing tool chosen, no drag of drawing objects, no drawing-layer mouse
// operation.
bool IsActiveHelpAllowed();
// Finds the topic for the pointer's place and shows it, or leaves the pane.
void UpdateActiveHelp();

// Starts watching the pointer over the program's windows; the watch ends
// with `owner`.
void InstallActiveHelp(QWidget& owner);
// The start-up's step: the three menu window lists emptied, the main
// window's menu bar the first of the main list, the watch installed.
void SetUpActiveHelp(QMainWindow& window);
// The timer of the installed watch, nullptr without one.
QTimer* activeHelpTimer();

} // namespace relaywright
