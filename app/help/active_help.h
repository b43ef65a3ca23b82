#pragma once
// Active help: the pane `picActiveHelp` with its read-only text `txActiveHelp`
// shows a short page about what lies under the pointer. The watch that finds
// the place under the pointer over the program's windows and shows its topic
// is the main window's (app/mainwindow/active_help_watch.h).
//
// Topic files are "<name>.txw" in the data root's "Active Help" folder, HTML
// in Qt's rich-text subset; the engine maps topic numbers to names from
// "Active Help Index.dat". The text lives in one document the pane shows, so
// the routines run without a pane. Any failure leaves the pane as it was.

#include "app/help/active_help_topics.h"
#include "app/text/list_utils.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class QTextDocument;
class QWidget;

namespace relaywright {

inline constexpr int32_t kActiveHelpDelayMs = 250;
// The topic kind of the introduction (a new diagram, the start).
inline constexpr int32_t kIntroductionHelp = 27;
inline constexpr const char* kActiveHelpIndexFile = "Active Help Index.dat";
inline constexpr const char* kActiveHelpTopicExtension = ".txw";

struct ActiveHelpState {
    std::string lastLoadedName; // the topic file shown, without its extension
    int32_t lastTopic = 0;      // the topic last asked for (tests, the debug label)
    std::string debugText;      // the debug label's caption, "" while hidden
};
const ActiveHelpState& activeHelpState();
// The text the pane shows.
QTextDocument& activeHelpDocument();

// Has the engine read the index file (restored first when a shipped one is
// missing) and forgets the pages read so far: a new index, new pages. Pages
// are read once in a run.
void LoadActiveHelpIndex(const std::string& indexFile);
// Shows a topic: -1 empties the pane; a topic whose file name equals the one
// shown loads nothing; a topic without an entry or with a missing or
// unreadable file leaves the pane as it was.
void ShowActiveHelpTopic(int32_t topic);

// The pane's contents for the second window's host picActiveHelp (type 1): a
// light green panel with the text 180 twips from its left edge and the
// debug label.
QWidget* CreateActiveHelpPane(QWidget* parent);

// The trimmed names of the index lines that count, 1-based in `names`;
// the count, or -1 when the file cannot be read.
int32_t ReadActiveHelpIndex(TextArray& names);
// The same rule over an index file's text.
TextArray activeHelpIndexNames(std::string_view text);
// Maintenance: a plain box "Unresolved: <name>" for every index name
// without a topic file.
void ListUnresolvedActiveHelpTopics();
// Maintenance: every "*.txw" file whose name matches no index name (case
// ignored): a box "Unused File: <file>" when `showOnly`, else the file is
// deleted.
void ListUnusedActiveHelpFiles(bool showOnly);

// The assignment window's answer for a widget under the pointer
// (GetAssignmentPanelHelpTopic): -1 unless the window is shown. The window
// installs its own; until then every widget answers -1.
using AssignmentHelpTopicSource = std::function<int32_t(const QWidget* window)>;
void SetAssignmentHelpTopicSource(AssignmentHelpTopicSource source);
int32_t GetAssignmentPanelHelpTopic(const QWidget* window);

} // namespace relaywright
