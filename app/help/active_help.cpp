#include "app/help/active_help.h"

#include "app/circuit/panel_buttons_window.h"
#include "app/commands/menus.h"
#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/editing/context_menu.h"
#include "app/editing/drawing_geometry.h"
#include "app/editing/drawing_tool_state.h"
#include "app/editing/highlighted_area.h"
#include "app/files/app_folders.h"
#include "app/files/file_routines.h"
#include "app/files/paths.h"
#include "app/input/poll_services.h"
#include "app/mainwindow/main_window.h"
#include "app/settings/settings_ini.h"
#include "app/startup/startup.h"
#include "app/symbols/symbol_library_window.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"
#include "platform/user/user.h"
#include "shared/cp1252.h"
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
    QPointer<QTextDocument> document;
    QPointer<ActiveHelpPane> pane;
    QPointer<QTimer> timer;
    AssignmentHelpTopicSource assignmentSource;
};

ActiveHelpModule& module()
{
    static ActiveHelpModule instance;
    return instance;
}

std::string activeHelpPath(std::string_view name) { return JoinPath(appFolders().activeHelp, name); }

bool debugActiveHelp()
{
    return LeadingNumber(startupState().commandLine.GetCommandLineSwitch("Debug Active Help")) > 0;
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
        text_->setOpenLinks(false);
        text_->setDocument(&activeHelpDocument());
        debug_ = new QLabel(this);
        debug_->setObjectName(QStringLiteral("lblDebugActiveHelpInfo"));
        debug_->hide();
        showDebugText();
    }

    void showDebugText()
    {
        const std::string& text = module().state.debugText;
        debug_->setText(QString::fromStdString(rw::cp1252::toUtf8(text)));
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

bool loadTopicFile(const std::string& name)
{
    std::string html;
    if (!readText(activeHelpPath(name + kActiveHelpTopicExtension), kLargestTopicFile, html)) return false;
    activeHelpDocument().setHtml(QString::fromUtf8(html.data(), static_cast<qsizetype>(html.size())));
    if (module().pane) module().pane->scrollToTop();
    return true;
}

std::string engineText(char* text)
{
    std::string result = text != nullptr ? text : "";
    RW16_FREESTRING(text);
    return result;
}

} // namespace

const ActiveHelpState& activeHelpState() { return module().state; }

QTextDocument& activeHelpDocument()
{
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
    if (loadTopicFile(name)) state.lastLoadedName = name;
}

QWidget* CreateActiveHelpPane(QWidget* parent)
{
    auto* pane = new ActiveHelpPane(parent);
    module().pane = pane;
    return pane;
}

// ---- The watch ---------------------------------------------------------------------
bool IsActiveHelpAllowed()
{
    const DrawingLayerActivity& activity = drawingLayerActivity();
    return drawingToolState().ToolType == kNoDrawingTool && !activity.DraggingDrawingObjects &&
           !activity.ResizingDrawingObject;
}

namespace {

// The engine and the windows as the topic choice asks them.
class ProgramHelpQueries final : public ActiveHelpQueries {
public:
    ProgramHelpQueries(frmmain* main, const QWidget* under) : main_(main), under_(under)
    {
        if (main_ == nullptr) return;
        hs_ = main_->HScrollWindow(0).value();
        vs_ = main_->VScrollWindow(0).value();
    }

    int32_t powerSwitch() override { return GETGLBPOWERSWITCH(); }
    bool drawingLayerShown() override { return GETGLBDISPLAYDRAWINGLAYER() != 0; }
    bool gridLayerShown() override { return GETGLBDISPLAYGRIDLAYER() != 0; }
    int32_t resizeHandleAt(QPoint point, int32_t& objectType) override
    {
        return poll_.resizeHandleAt(0, toGdi(point), hs_, vs_, objectType);
    }
    bool inHighlightedBlock(QPoint point) override
    {
        return highlightedArea().Present != 0 && HitTestHighlightedArea(0, highlightedArea(), toGdi(point), hs_, vs_) != 0;
    }
    int32_t drawingObjectAt(QPoint point, int32_t& objectType) override
    {
        return poll_.drawingObjectAt(0, toGdi(point), hs_, vs_, objectType);
    }
    int32_t multiCellSymbolAt(QPoint point, int32_t& kind) override
    {
        const int32_t id = GETMULTICELLSYMBOLIDFROMXY(0, point.x(), point.y(), hs_, vs_);
        if (id <= 0) return 0;
        rw::MULTICELLSYMBOL record{};
        GETMULTICELLSYMBOLSTRUCTURE(id, record);
        kind = record.Kind;
        return id;
    }
    HelpHotArea hotAreaAt(QPoint) override
    {
        HelpHotArea area;
        if (main_ == nullptr) return area;
        constexpr int32_t kEditModeHits = 0, kStubsAsDrawn = 0;
        int32_t rect[4] = {};
        GETHOTAREA(main_->picwindow(0).hwnd(), 0, kEditModeHits, area.rung, area.plane, area.column, area.kind, rect,
                   hs_, vs_, kStubsAsDrawn);
        return area;
    }
    HelpCell cell(int32_t rung, int32_t plane, int32_t column) override
    {
        rw::LADINDEX record{};
        GETLADINDEX(rung, plane, column, record);
        return HelpCell{record.SymbolCode, record.LTLine, record.RBLine};
    }
    bool isTransformerPart(int32_t symbolReference) override
    {
        constexpr int32_t kTransformerPart = 2;
        return ISCELLPARTOFXFMR(symbolReference) == kTransformerPart;
    }
    int32_t symbolClass(int32_t symbolReference) override
    {
        rw::LADSYMBOL symbol{};
        GETLADSYMBOLSTRUCTURE(symbolReference, symbol);
        return symbol.Class;
    }
    bool mainMenuCommandEnabled(int32_t id) override
    {
        const MainCommandBars* bars = activeCommandBars();
        const QAction* control = bars != nullptr ? bars->control(id) : nullptr;
        return control != nullptr && control->isEnabled();
    }
    bool libraryMenuCommandEnabled(int32_t id) override
    {
        const frmSymbolLibrary* window = frmSymbolLibrary::existing();
        if (window == nullptr) return false;
        const QAction* item = window->menu(id) ? window->menu(id)->menuAction() : window->menuItem(id);
        return item != nullptr && item->isEnabled();
    }
    bool popupMenuCommandEnabled(int32_t id) override { return OpenContextMenuItemEnabled(id); }
    int32_t drawingToolOfItem(int32_t item) override { return DrawingToolFromToolbarItem(item); }
    bool panelButtonsShown() override { return panelButtonsWindowVisible(); }
    int32_t assignmentHelpIndex() override { return GetAssignmentPanelHelpTopic(under_); }

private:
    static gdi::POINT toGdi(QPoint p) { return gdi::POINT{p.x(), p.y()}; }

    frmmain* main_;
    const QWidget* under_;
    PollServices poll_;
    int32_t hs_ = 0, vs_ = 0;
};

// The place of the widget under the pointer: a menu window of a family that
// showed highlighted controls, else the first named place among it and its
// parents.
PointerPlace placeOfWidget(const QWidget* widget)
{
    const ActiveHelpHover& hover = activeHelpHover();
    std::vector<std::string> names;
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (hover.mainMenu.shows(w)) return PointerPlace{HelpPlace::MainMenu, 0, {}};
        if (hover.libraryMenu.shows(w)) return PointerPlace{HelpPlace::LibraryMenu, 0, {}};
        if (hover.popupMenu.shows(w)) return PointerPlace{HelpPlace::PopupMenu, 0, {}};
        names.push_back(w->objectName().toStdString());
    }
    return placeFromNames(names);
}

// Restarts the timer on every pointer move over the program's windows.
class PointerWatch final : public QObject {
public:
    explicit PointerWatch(QTimer& timer) : timer_(timer) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Each move reaches the window first, then the widget under it: the
        // window's copy alone counts.
        if (event->type() != QEvent::MouseMove || !watched->isWindowType()) return false;
        // Qt repeats a move at the same place when windows change under a
        // resting pointer; only a real move counts.
        const QPointF at = static_cast<QMouseEvent*>(event)->globalPosition();
        if (at == last_) return false;
        last_ = at;
        timer_.stop();
        if (IsActiveHelpAllowed()) timer_.start();
        return false;
    }

private:
    QTimer& timer_;
    QPointF last_{-1e9, -1e9};
};

// The topic request for the pointer's place.
std::optional<HelpTopicRequest> requestAtPointer()
{
    // The pointer as the diagram's polls and hit tests read it.
    gdi::POINT cursor{};
    user::GetCursorPos(&cursor);
    const QPoint global(cursor.x, cursor.y);
    QWidget* under = QApplication::widgetAt(global);
    PointerPlace place = placeOfWidget(under);
    frmmain* main = mainWindow();
    if (place.place == HelpPlace::DiagramWindow0) {
        if (main == nullptr) return std::nullopt;
        place.client = main->picwindow(0).mapFromGlobal(global);
    }
    ProgramHelpQueries queries(main, under);
    return chooseActiveHelpTopic(place, activeHelpHover(), queries);
}

} // namespace

void UpdateActiveHelp()
{
    const std::optional<HelpTopicRequest> r = requestAtPointer();
    if (r) ShowActiveHelpTopic(GETACTIVEHELPID(r->kind, r->flag, r->index, r->second, r->third));
}

void InstallActiveHelp(QWidget& owner)
{
    auto* timer = new QTimer(&owner);
    timer->setObjectName(QStringLiteral("timerActiveHelp"));
    timer->setSingleShot(true);
    timer->setInterval(kActiveHelpDelayMs);
    QObject::connect(timer, &QTimer::timeout, timer, [] { UpdateActiveHelp(); });
    module().timer = timer;
    auto* watch = new PointerWatch(*timer);
    watch->setParent(timer);
    qApp->installEventFilter(watch);
}

QTimer* activeHelpTimer() { return module().timer; }

void SetUpActiveHelp(QMainWindow& window)
{
    ActiveHelpHover& hover = activeHelpHover();
    hover.mainMenu.reset();
    hover.libraryMenu.reset();
    hover.popupMenu.reset();
    hover.mainMenu.windows.push_back(window.menuBar());
    InstallActiveHelp(window);
}

// ---- The index and its maintenance ---------------------------------------------------------
TextArray activeHelpIndexNames(std::string_view text)
{
    TextArray names{""};
    while (!text.empty()) {
        const size_t end = text.find_first_of("\r\n");
        const std::string_view line = text.substr(0, end);
        const size_t comma = line.find(',');
        if (comma != std::string_view::npos) {
            const std::string number = rw::le::trim(line.substr(0, comma));
            std::string_view rest = line.substr(comma + 1);
            const std::string name = rw::le::trim(rest.substr(0, rest.find(',')));
            if (std::strtod(number.c_str(), nullptr) > 0 && !name.empty()) names.push_back(name);
        }
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return names;
}

int32_t ReadActiveHelpIndex(TextArray& names)
{
    std::string text;
    if (!readText(activeHelpPath(kActiveHelpIndexFile), kLargestIndexFile, text)) return -1;
    names = activeHelpIndexNames(text);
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
    if (ReadActiveHelpIndex(names) <= 0) return;
    TextArray files{""};
    cFileIO::GetFolderContents(appFolders().activeHelp, "*.txw", 0, files,
                               static_cast<int32_t>(cFileIO::FolderEntryKind::Files));
    for (size_t n = 1; n < files.size(); ++n) {
        const std::string& file = files[n];
        const std::string base = file.substr(0, file.size() >= 4 ? file.size() - 4 : 0);
        const bool used = std::any_of(names.begin() + 1, names.end(),
                                      [&base](const std::string& name) { return rw::cp1252::equalsNoCase(name, base); });
        if (used) continue;
        if (showOnly) {
            ShowMessageBoxSimple("Unused File: " + file, msgbox::kOk, 0, 0, "", nullptr);
        } else {
            std::error_code error;
            std::filesystem::remove(toFileSystemPath(activeHelpPath(file)), error);
        }
    }
}

// ---- The assignment window ------------------------------------------------------------------
void SetAssignmentHelpTopicSource(AssignmentHelpTopicSource source) { module().assignmentSource = std::move(source); }

int32_t GetAssignmentPanelHelpTopic(const QWidget* window)
{
    return module().assignmentSource ? module().assignmentSource(window) : -1;
}

} // namespace relaywright
