/*
 * Shows help pages for topic numbers and checks the topic index against the files.
 * ShowActiveHelpTopic turns a number into a file name through the engine, fetches the page from
 * the cache or the disk and puts it into one shared text document, which a pane displays if there
 * is one. The document, the current pane, the cache and the last topic sit in a single module
 * object. The engine takes its names from the index given to LoadActiveHelpIndex, while the
 * maintenance routines parse the index file themselves.
 */
#include "app/help/active_help.h"

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/files/app_folders.h"
#include "app/files/file_routines.h"
#include "app/files/paths.h"
#include "app/settings/program_state.h"
#include "app/settings/settings_ini.h"
#include "app/text/qt_text.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"
#include "platform/user/user.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

namespace relaywright {

namespace {

// A topic page is a few kilobytes; anything far larger is not one.
constexpr int64_t kLargestTopicFile = 1 << 20;
constexpr int64_t kLargestIndexFile = 16 << 20;
// &H00C0FFC0, light green.
const QColor kPaneColour(0xC0, 0xFF, 0xC0);
// The text starts 180 twips from the pane's left edge.
constexpr int kTextLeftPixels = twipsToPixels(180);

class ActiveHelpPane;

struct ActiveHelpModule {
    ActiveHelpState state;
    // Both pointers turn null when Qt deletes the object, so this module, which lives until the
    // program ends, is not left with a dangling one.
    QPointer<QTextDocument> document;
    QPointer<ActiveHelpPane> pane;
    AssignmentHelpTopicSource assignmentSource;
    // The pages read in this run, by name: each is read from the disk once
    // (the pointer passes over many items, and the disk may be slow).
    std::map<std::string, QString> pages;
};

ActiveHelpModule& module()
{
    static ActiveHelpModule instance;
    return instance;
}

std::string activeHelpPath(std::string_view name) { return JoinPath(appFolders().activeHelp, name); }

bool debugActiveHelp()
{
    return LeadingNumber(programState().commandLine.GetCommandLineSwitch("Debug Active Help")) > 0;
}

// The file's text, or false when it cannot be read.
bool readText(const std::string& path, int64_t largest, std::string& text)
{
    std::vector<uint8_t> bytes;
    if (ReadWholeFile(path, bytes, largest, nullptr) != 0) return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

class ActiveHelpPane final : public QWidget {
public:
    explicit ActiveHelpPane(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("activeHelpPane"));
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, kPaneColour);
        colours.setColor(QPalette::Base, kPaneColour);
        setPalette(colours);
        text_ = new QTextBrowser(this);
        text_->setObjectName(QStringLiteral("txActiveHelp"));
        text_->setFrameShape(QFrame::NoFrame);
        text_->setReadOnly(true);
        // A followed link would replace the page while lastLoadedName still named the old one.
        text_->setOpenLinks(false);
        // The application owns the document, so it and its text survive the pane.
        text_->setDocument(&activeHelpDocument());
        debug_ = new QLabel(this);
        debug_->setObjectName(QStringLiteral("lblDebugActiveHelpInfo"));
        debug_->hide();
        showDebugText();
    }

    void showDebugText()
    {
        const std::string& text = module().state.debugText;
        debug_->setText(toQt(text));
        // The size comes first because the position is counted from the label's new width, 2
        // pixels short of the right edge.
        debug_->adjustSize();
        debug_->move(width() - debug_->width() - 2, 0);
        debug_->setVisible(!text.empty());
        debug_->raise();
    }

    void scrollToTop() { text_->moveCursor(QTextCursor::Start); }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        text_->setGeometry(kTextLeftPixels, 0, std::max(0, width() - kTextLeftPixels), height());
        // The label hangs on the right edge and has to move with it.
        showDebugText();
    }

private:
    QTextBrowser* text_ = nullptr;
    QLabel* debug_ = nullptr;
};

// "topic, name" with the switch "Debug Active Help" above 0, else hidden.
void showDebugLabel(int32_t topic, const std::string& name)
{
    module().state.debugText = debugActiveHelp() ? std::to_string(topic) + ", " + name : std::string();
    if (module().pane) module().pane->showDebugText();
}

// The page of a topic, read once in the run; nothing when it cannot be read
// (a later hover tries again).
std::optional<QString> topicPage(const std::string& name)
{
    std::map<std::string, QString>& pages = module().pages;
    if (const auto kept = pages.find(name); kept != pages.end()) return kept->second;
    std::string html;
    if (!readText(activeHelpPath(name + kActiveHelpTopicExtension), kLargestTopicFile, html)) return std::nullopt;
    return pages[name] = QString::fromUtf8(html.data(), static_cast<qsizetype>(html.size()));
}

bool loadTopicFile(const std::string& name)
{
    const std::optional<QString> page = topicPage(name);
    if (!page) return false;
    activeHelpDocument().setHtml(*page);
    if (module().pane) module().pane->scrollToTop();
    return true;
}

// Copies an engine string and gives the original back to the engine, so the caller must not use
// `text` afterwards; null yields an empty string.
std::string engineText(char* text)
{
    std::string result = text != nullptr ? text : "";
    RW16_FREESTRING(text);
    return result;
}

} // namespace

const ActiveHelpState& activeHelpState() { return module().state; }

void LoadActiveHelpIndex(const std::string& indexFile)
{
    RestoreShippedFile(indexFile);
    module().pages.clear();
    RW16_FREESTRING(LOADACTIVEHELPINDEXFILE(indexFile.c_str()));
}

QTextDocument& activeHelpDocument()
{
    // Made on first use and again if Qt has deleted it; with qApp as the parent, the application
    // object must exist by then.
    if (!module().document) module().document = new QTextDocument(qApp);
    return *module().document;
}

void ShowActiveHelpTopic(int32_t topic)
{
    ActiveHelpState& state = module().state;
    state.lastTopic = topic;
    if (topic == -1) {
        activeHelpDocument().clear();
        // The next topic loads again, even the one shown before.
        state.lastLoadedName.clear();
        return;
    }
    const std::string name = rw::le::trim(engineText(GETACTIVEHELPFILENAMEFROMID(topic)));
    showDebugLabel(topic, name);
    if (name.empty() || name == state.lastLoadedName) return;
    // The name is recorded only after a successful load: if B fails while A is shown, A stays
    // recorded, so B is tried again and A is not reloaded.
    if (loadTopicFile(name)) state.lastLoadedName = name;
}

QWidget* CreateActiveHelpPane(QWidget* parent)
{
    auto* pane = new ActiveHelpPane(parent);
    // The newest pane gets the scrolling and the debug text; an earlier one would still show the
    // shared document. The parent owns the pane.
    module().pane = pane;
    return pane;
}

// ---- The index and its maintenance ---------------------------------------------------------
TextArray activeHelpIndexNames(std::string_view text)
{
    // Slot 0 is a filler, so that the names count from 1.
    TextArray names{""};
    while (!text.empty()) {
        const size_t end = text.find_first_of("\r\n");
        const std::string_view line = text.substr(0, end);
        const size_t comma = line.find(',');
        if (comma != std::string_view::npos) {
            const std::string number = rw::le::trim(line.substr(0, comma));
            std::string_view rest = line.substr(comma + 1);
            // For "27, Intro, x" the number is "27" and the name "Intro"; without a second comma
            // the name runs to the end of the line.
            const std::string name = rw::le::trim(rest.substr(0, rest.find(',')));
            // strtod gives 0 for text that does not start with a number, which drops headings and
            // topic 0 alike.
            if (std::strtod(number.c_str(), nullptr) > 0 && !name.empty()) names.push_back(name);
        }
        if (end == std::string_view::npos) break;
        // Only one character is removed, so a CR LF pair leaves an empty line, which has no comma
        // and is passed over.
        text.remove_prefix(end + 1);
    }
    return names;
}

int32_t ReadActiveHelpIndex(TextArray& names)
{
    std::string text;
    if (!readText(activeHelpPath(kActiveHelpIndexFile), kLargestIndexFile, text)) return -1;
    names = activeHelpIndexNames(text);
    // The filler does not count: an index without valid lines gives 0.
    return static_cast<int32_t>(names.size()) - 1;
}

void ListUnresolvedActiveHelpTopics()
{
    TextArray names;
    if (ReadActiveHelpIndex(names) <= 0) return;
    for (size_t n = 1; n < names.size(); ++n)
        if (!IsExistingFile(activeHelpPath(names[n] + kActiveHelpTopicExtension)))
            ShowMessageBoxSimple("Unresolved: " + names[n], msgbox::kOk, 0, 0, "", nullptr);
}

void ListUnusedActiveHelpFiles(bool showOnly)
{
    TextArray names;
    // Needed before any deleting: with an unreadable or empty index every file would look unused.
    if (ReadActiveHelpIndex(names) <= 0) return;
    TextArray files{""};
    cFileIO::GetFolderContents(appFolders().activeHelp, "*.txw", 0, files,
                               static_cast<int32_t>(cFileIO::FolderEntryKind::Files));
    for (size_t n = 1; n < files.size(); ++n) {
        const std::string& file = files[n];
        // "Motor.txw" has 9 characters and keeps 5, "Motor"; the guard stops the subtraction from
        // wrapping on a name shorter than 4.
        const std::string base = file.substr(0, file.size() >= 4 ? file.size() - 4 : 0);
        const bool used = std::any_of(names.begin() + 1, names.end(),
                                      [&base](const std::string& name) { return rw::codepage::equalsNoCase(name, base); });
        if (used) continue;
        if (showOnly) {
            ShowMessageBoxSimple("Unused File: " + file, msgbox::kOk, 0, 0, "", nullptr);
        } else {
            std::error_code error;
            // The error code keeps a failed deletion from throwing; the loop goes on with the next
            // file.
            std::filesystem::remove(toFileSystemPath(activeHelpPath(file)), error);
        }
    }
}

// ---- The assignment window ------------------------------------------------------------------
void SetAssignmentHelpTopicSource(AssignmentHelpTopicSource source) { module().assignmentSource = std::move(source); }

int32_t GetAssignmentPanelHelpTopic(const QWidget* window)
{
    // Calling an empty std::function would throw, so it is tested first.
    return module().assignmentSource ? module().assignmentSource(window) : -1;
}

} // namespace relaywright
