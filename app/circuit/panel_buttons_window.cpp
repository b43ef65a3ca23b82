#include "app/circuit/panel_buttons_window.h"

#include "app/circuit/panel_button_actions.h"
#include "app/circuit/panel_button_editor.h"
#include "app/circuit/run_loop.h"
#include "app/controls/command_bar_services.h"
#include "app/dialogs/form_dialog.h"
#include "app/dialogs/form_helpers.h"
#include "app/dialogs/program_window.h"
#include "app/display/change_rules.h"
#include "app/settings/settings.h"
#include "app/text/qt_text.h"
#include "engine/rw16.h"
#include "shared/vbmath.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <exception>

namespace relaywright {

namespace {

constexpr int32_t kPanelButtonsMenuItem = 148;
// 2220 x 555 twips; rows start 15 twips down.
constexpr int kButtonWidth = 148, kButtonHeight = 37, kTopGap = 1;

template <class F> void ignoringErrors(F&& step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

QPointer<frmPanelButtons>& windowPointer()
{
    static QPointer<frmPanelButtons> window;
    return window;
}

PanelButtonEditorOpener& editorOpener()
{
    static PanelButtonEditorOpener opener = ShowPanelButtonEditor;
    return opener;
}

ToolWindowRecord& savedPlacement() { return programSettings().toolWindows[kPanelButtonsWindow]; }

void checkViewMenuItem(bool checked)
{
    if (programWindow()) SetMainMenuItemChecked(kPanelButtonsMenuItem, checked);
}

rw::PBASSIGNMENT panelButtonRecord(int32_t n)
{
    rw::PBASSIGNMENT record{};
    GETPANELBUTTONSTRUCTURE(n, record);
    return record;
}

// Loads the window at its saved place; a place on no screen is replaced by the screen's centre.
frmPanelButtons& loadWindow()
{
    if (frmPanelButtons* window = windowPointer()) return *window;
    auto* window = new frmPanelButtons(programWindow());
    windowPointer() = window;
    RefreshPanelButtonCaptions();
    ToolWindowRecord& saved = savedPlacement();
    const TwipsPerPixel& tpp = LayoutTwipsPerPixel();
    window->move(rw::roundHalfEven(saved.left / tpp.x), rw::roundHalfEven(saved.top / tpp.y));
    const QRect frame(window->pos(), window->frameGeometry().size().expandedTo(window->size()));
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!QGuiApplication::screenAt(frame.center()) && screen) {
        const QRect area = screen->geometry();
        const int32_t widthTwips = static_cast<int32_t>(area.width() * tpp.x);
        const int32_t heightTwips = static_cast<int32_t>(area.height() * tpp.y);
        saved.left = (widthTwips - static_cast<int32_t>(frame.width() * tpp.x)) / 2;
        saved.top = (heightTwips - static_cast<int32_t>(frame.height() * tpp.y)) / 2;
        window->move(rw::roundHalfEven(saved.left / tpp.x), rw::roundHalfEven(saved.top / tpp.y));
    }
    return *window;
}

} // namespace

frmPanelButtons::frmPanelButtons(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmPanelButtons"));
    setWindowTitle(QStringLiteral("Panel Buttons"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    for (int32_t n = 0; n < kPanelButtonCount; ++n) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("pnlPanelButton%1").arg(n));
        button->setGeometry(kButtonWidth * (n % kPanelButtonColumns), kTopGap + kButtonHeight * (n / kPanelButtonColumns),
                            kButtonWidth, kButtonHeight);
        button->setAutoDefault(false);
        button->installEventFilter(this);
        pnlPanelButton[static_cast<size_t>(n)] = button;
    }
    ApplyProgramFont(*this);
    setRows(5);
}

void frmPanelButtons::setRows(int32_t rows)
{
    rows_ = rows;
    setFixedSize(kButtonWidth * kPanelButtonColumns, kTopGap + kButtonHeight * rows);
}

void frmPanelButtons::SetDisplayMode(int32_t powerType)
{
    std::array<int32_t, kPanelButtonCount> counts{};
    for (int32_t n = 0; n < kPanelButtonCount; ++n) counts[static_cast<size_t>(n)] = panelButtonRecord(n).EntryCount;
    const PanelDisplay display = panelDisplay(powerType, counts);
    for (size_t n = 0; n < pnlPanelButton.size(); ++n) pnlPanelButton[n]->setVisible(display.visible[n]);
    setRows(display.rows);
}

void frmPanelButtons::refreshCaptions()
{
    for (int32_t n = 0; n < kPanelButtonCount; ++n) {
        const std::string caption = panelButtonCaption(panelButtonRecord(n), n);
        QPushButton* button = pnlPanelButton[static_cast<size_t>(n)];
        // "&" is no mnemonic on these buttons.
        button->setText(toQt(caption).replace(QStringLiteral("&"),
                                                                                    QStringLiteral("&&")));
        button->update();
    }
}

bool frmPanelButtons::eventFilter(QObject* watched, QEvent* event)
{
    const auto found = std::find(pnlPanelButton.begin(), pnlPanelButton.end(), watched);
    if (found == pnlPanelButton.end()) return QWidget::eventFilter(watched, event);
    const auto n = static_cast<int32_t>(found - pnlPanelButton.begin());
    const bool leftPress = (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) &&
                           static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    const bool spacePress = event->type() == QEvent::KeyPress &&
                            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space &&
                            !static_cast<QKeyEvent*>(event)->isAutoRepeat();
    if (!leftPress && !spacePress) return QWidget::eventFilter(watched, event);
    PanelButtonPress(n);
    return true;
}

void frmPanelButtons::closeEvent(QCloseEvent* event)
{
    event->ignore();
    ShowPanelButtonsWindow(0);
}

void frmPanelButtons::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (!isVisible()) return;
    const TwipsPerPixel& tpp = LayoutTwipsPerPixel();
    savedPlacement().left = static_cast<int32_t>(x() * tpp.x);
    savedPlacement().top = static_cast<int32_t>(y() * tpp.y);
}

void frmPanelButtons::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) ResetLibraryToolTip();
    QWidget::changeEvent(event);
}

// ---------------------------------------------------------------------------
frmPanelButtons* panelButtonsWindow() { return windowPointer().data(); }

void ShowPanelButtonsWindow(int32_t show)
{
    if (show != 0) {
        ignoringErrors([] { loadWindow(); });
        ignoringErrors([] { checkViewMenuItem(true); });
        if (frmPanelButtons* window = panelButtonsWindow()) {
            window->setEnabled(true);
            window->show();
            window->raise();
            window->activateWindow();
        }
        savedPlacement().visible = -1;
        return;
    }
    ignoringErrors([] { checkViewMenuItem(false); });
    if (QWidget* main = programWindow(); main && main->isEnabled()) main->activateWindow();
    if (frmPanelButtons* window = panelButtonsWindow()) window->hide();
    savedPlacement().visible = 0;
}

void TogglePanelButtonsWindow() { ShowPanelButtonsWindow(savedPlacement().visible != 0 ? 0 : -1); }

void setPanelButtonsWindowShown(bool shown)
{
    if (!shown) {
        if (frmPanelButtons* window = panelButtonsWindow()) window->hide();
        return;
    }
    loadWindow().show();
}

bool panelButtonsWindowVisible()
{
    const frmPanelButtons* window = panelButtonsWindow();
    return window && window->isVisible();
}

void RefreshPanelButtonCaptions()
{
    if (frmPanelButtons* window = panelButtonsWindow()) window->refreshCaptions();
}

std::array<int32_t, kPanelButtonCount>& panelButtonHeldFlags()
{
    static std::array<int32_t, kPanelButtonCount> flags{};
    return flags;
}

void PanelButtonPress(int32_t n)
{
    if (n < 0 || n >= kPanelButtonCount) return;
    auto& held = panelButtonHeldFlags();
    if (held[static_cast<size_t>(n)] != 0) return;
    const rw::PBASSIGNMENT record = panelButtonRecord(n);
    const PanelPress outcome = panelPressOutcome(GETGLBPOWERSWITCH(), record.EntryCount, CanChangeDiagram());
    held.fill(1);
    switch (outcome) {
    case PanelPress::Ignore: break;
    case PanelPress::OpenEditor:
        if (const PanelButtonEditorOpener& open = editorOpener()) open(n);
        break;
    case PanelPress::PerformActions:
        PerformPanelButtonActions(record);
        RepeatWhileRightButtonDown([n] { PerformPanelButtonActions(panelButtonRecord(n)); });
        NoteRunInput();
        break;
    }
    held.fill(0);
}

PanelButtonEditorOpener SetPanelButtonEditorOpener(PanelButtonEditorOpener opener)
{
    PanelButtonEditorOpener previous = std::move(editorOpener());
    editorOpener() = opener ? std::move(opener) : PanelButtonEditorOpener(ShowPanelButtonEditor);
    return previous;
}

void destroyPanelButtonsWindow() { delete windowPointer().data(); }

} // namespace relaywright
