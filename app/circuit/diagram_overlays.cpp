/*
 * Puts animated borders and stacked prompt buttons on top of the diagram windows. The widgets are
 * managed by one DiagramOverlays object per main window frame, which overlays() finds by name or
 * makes; without a main window the functions that need it do nothing or return an empty answer.
 * Hover borders take a ready rectangle, while link and script borders work theirs out from a cell
 * of window 0 and its scroll position. The prompt alignment and the click handler live outside
 * that object, so they can be set before it exists.
 */
#include "app/circuit/diagram_overlays.h"

#include "app/circuit/action_link_data.h"
#include "app/controls/animated_border.h"
#include "app/display/diagram_surfaces.h"
#include "app/display/diagram_window_widgets.h"
#include "app/records/engine_codes.h"
#include "app/text/engine_text.h"
#include "engine/rw16.h"
#include "shared/records/display.h"

#include <QPushButton>

#include <array>
#include <memory>
#include <vector>

namespace relaywright {

namespace {

constexpr int32_t kBorderMargin = 8;
constexpr int32_t kPromptMargin = 20;
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kBlue = 0xFF0000;  // 0x00BBGGRR
constexpr int32_t kRed = 0x0000FF;
constexpr QSize kPromptButtonSize(160, 36);

// The look every diagram border shares: small rectangles marching on a
// 4-pixel band.
void styleBorder(ucAnimatedBorder& border, int32_t fore, int32_t back)
{
    border.setAnimationSpeed(70);
    border.setBorderSize(4);
    border.setBorderForeColor(fore);
    border.setBorderBackColor(back);
    border.setBackgroundColor(kWhite);
    border.setBorderObjectHeight(2);
    border.setBorderObjectWidth(5);
    border.setBorderObjectOffset(7);
    border.setBorderObjectType(0);
}

// Lays the border on `rect` of surface `surface` over its back buffer and starts it.
void showBorder(ucAnimatedBorder& border, DiagramSurfaceWidget& surface, const gdi::RECT& rect)
{
    border.setParentHdc(surface.backBuffer().dc);
    border.setParentHwnd(&surface);
    // A QRect made from two corners includes both, which fits the inclusive right and bottom that
    // cellBorderRect returns.
    border.setGeometry(QRect(QPoint(rect.left, rect.top), QPoint(rect.right, rect.bottom)));
    border.RefreshBackground();
    border.setAnimationEnabled(true);
    border.show();
    border.raise();
}

void hideBorder(ucAnimatedBorder& border)
{
    border.hide();
    border.setAnimationEnabled(false);
}

// Window 0's border rectangle around a cell.
gdi::RECT window0CellRect(DiagramSurfaces& main, int32_t rung, int32_t plane, int32_t column)
{
    const float zoom = GETSCREENZOOMVALUE(kWindow0);
    rw::SymbolSize size{};
    GETDLLSYMBOLSIZESTRUCTURE(size, kWindow0);
    return cellBorderRect(GETSYMBOLLC(zoom, column, plane), GETSYMBOLUR(zoom, rung, plane),
                          main.HScrollWindow(kWindow0).value(), main.VScrollWindow(kWindow0).value(), size.BoxSize);
}

int32_t symbolClassTypeAt(int32_t rung, int32_t plane, int32_t column)
{
    // A reference of 0 or below gives class type 0. ShowActionLinkBorders skips recorded types of
    // 0 and below, so such a cell cannot match.
    const int32_t reference = GETLADINDEXSYMBOLPTR(rung, plane, column);
    return reference > 0 ? GETLADSYMBOLCLASSTYPE(reference) : 0;
}

// The overlay widgets of one main window, made on first use.
class DiagramOverlays : public QObject {
public:
    // Parented to the frame, which deletes it along with itself. The object name is how overlays()
    // finds it again, so it must match there, and no other direct child of the frame may carry it.
    explicit DiagramOverlays(DiagramSurfaces& main) : QObject(&main.frame()), main_(main)
    {
        setObjectName(QStringLiteral("diagramOverlays"));
        for (int32_t n = 0; n <= 1; ++n) {
            hover_[static_cast<size_t>(n)] = makeBorder(n, QStringLiteral("ucAnimatedBorder%1").arg(n));
            styleBorder(*hover_[static_cast<size_t>(n)], kRed, kWhite);
        }
        script_ = makeBorder(kWindow0, QStringLiteral("ucAnimatedBorderSimulationScript"));
        for (int32_t i = 0; i < kScriptPromptButtons; ++i) {
            auto* button = new QPushButton(&main_.picwindow(kWindow0));
            button->setObjectName(QStringLiteral("ribSimulationScriptPromptButton%1").arg(i));
            button->resize(kPromptButtonSize);
            button->move(kPromptMargin, kPromptMargin);
            button->hide();
            // The handler is looked up at each click, so it may be installed or replaced after the
            // buttons are made, and a click without one does nothing.
            connect(button, &QPushButton::clicked, button, [i] {
                if (scriptPromptButtonClicked()) scriptPromptButtonClicked()(i);
            });
            prompts_[static_cast<size_t>(i)] = button;
        }
    }

    DiagramSurfaces& main() { return main_; }
    ucAnimatedBorder& hover(int32_t n) { return *hover_.at(static_cast<size_t>(n)); }
    ucAnimatedBorder& script() { return *script_; }
    QPushButton& prompt(int32_t i) { return *prompts_.at(static_cast<size_t>(i)); }

    ucAnimatedBorder& addLinkBorder()
    {
        links_.push_back(makeBorder(kWindow0, QStringLiteral("ucAnimatedBorderSimulationActionLink%1")
                                                  .arg(static_cast<int>(links_.size()) + 1)));
        return *links_.back();
    }
    void unloadLinkBorders()
    {
        // Deleting a widget takes it off its parent, so the window will not delete it again; the
        // list is cleared at once because its pointers are now dead.
        for (ucAnimatedBorder* border : links_) delete border;
        links_.clear();
    }
    int32_t linkBorders() const { return static_cast<int32_t>(links_.size()); }

private:
    ucAnimatedBorder* makeBorder(int32_t window, const QString& name)
    {
        auto* border = new ucAnimatedBorder(&main_.picwindow(window));
        border->setObjectName(name);
        // Mouse events pass through to the diagram below, so a border does not keep the pointer
        // from the cell it surrounds.
        border->setAttribute(Qt::WA_TransparentForMouseEvents);
        border->hide();
        return border;
    }

    DiagramSurfaces& main_;
    std::array<ucAnimatedBorder*, 2> hover_{};
    ucAnimatedBorder* script_ = nullptr;
    std::vector<ucAnimatedBorder*> links_;
    std::array<QPushButton*, kScriptPromptButtons> prompts_{};
};

DiagramOverlays* overlays()
{
    DiagramSurfaces* main = diagramWindows();
    if (!main) return nullptr;
    if (auto* made = main->frame().findChild<DiagramOverlays*>(QStringLiteral("diagramOverlays"), Qt::FindDirectChildrenOnly))
        return made;
    return new DiagramOverlays(*main);
}

} // namespace

// Widens the cell by 8 pixels on each side. With lc 100, hScroll 20 and boxSize 32, left is 100 -
// 20 - 8 = 72, side is 48 and right is 72 + 48 - 1 = 119, the last pixel inside the border.
gdi::RECT cellBorderRect(int32_t lc, int32_t ur, int32_t hScroll, int32_t vScroll, int32_t boxSize)
{
    const int32_t left = lc - hScroll - kBorderMargin;
    const int32_t top = ur - vScroll - kBorderMargin;
    const int32_t side = boxSize + 2 * kBorderMargin;
    return gdi::RECT{left, top, left + side - 1, top + side - 1};
}

PromptAlignment& promptAlignment()
{
    static PromptAlignment alignment;
    return alignment;
}

QPoint scriptPromptButtonsPlace(const QRect& frame, const QSize& button, const QPoint& current,
                                const PromptAlignment& alignment)
{
    // Codes 1, 2 and 3 mean start, middle and end of the frame; other values keep the present
    // position. For a frame 800 wide from 0 and a button 160 wide they give 20, 320 and 620.
    const auto along = [](int32_t align, int start, int length, int size, int keep) {
        switch (align) {
        case 1: return start + kPromptMargin;
        case 2: return start + length / 2 - size / 2;
        case 3: return start + length - size - kPromptMargin;
        default: return keep;
        }
    };
    return QPoint(along(alignment.horizontal, frame.left(), frame.width(), button.width(), current.x()),
                  along(alignment.vertical, frame.top(), frame.height(), button.height(), current.y()));
}

void ShowHoverBorderAt(int32_t window, const gdi::RECT& rect)
{
    if (window < 0 || window > 1) return;
    if (DiagramOverlays* o = overlays()) showBorder(o->hover(window), o->main().picwindow(window), rect);
}

void HideHoverBorders(int32_t which)
{
    DiagramOverlays* o = overlays();
    if (!o) return;
    for (int32_t n = 0; n <= 1; ++n)
        if (which == -1 || which == n) hideBorder(o->hover(n));
}

bool HoverBorderShown(int32_t window)
{
    DiagramOverlays* o = overlays();
    return o && window >= 0 && window <= 1 && o->hover(window).isVisible();
}

void ShowActionLinkBorders(const std::string& linkData)
{
    // Earlier borders go first, even when the new data yields none, so the borders of two links do
    // not mix.
    UnloadActionLinkBorders();
    const rw::PBASSIGNMENT link = ParseActionLinkData(linkData);
    DiagramOverlays* o = overlays();
    if (!o) return;
    // Entries count from 1. One is drawn only if its cell now holds a symbol of the recorded
    // class, so a link to a cell that has since been changed or emptied gets no border.
    for (int32_t i = 1; i <= link.EntryCount; ++i) {
        const int32_t classType = link.ClassType[i];
        if (classType <= 0 || classType != symbolClassTypeAt(link.Rung[i], link.Plane[i], link.Column[i])) continue;
        ucAnimatedBorder& border = o->addLinkBorder();
        styleBorder(border, kBlue, kWhite);
        showBorder(border, o->main().picwindow(kWindow0),
                   window0CellRect(o->main(), link.Rung[i], link.Plane[i], link.Column[i]));
    }
}

void UnloadActionLinkBorders()
{
    // Looks the object up directly, because overlays() would create the whole set just to unload
    // nothing.
    if (DiagramSurfaces* main = diagramWindows())
        if (auto* o = main->frame().findChild<DiagramOverlays*>(QStringLiteral("diagramOverlays"), Qt::FindDirectChildrenOnly))
            o->unloadLinkBorders();
}

int32_t ActionLinkBorderCount()
{
    DiagramOverlays* o = overlays();
    return o ? o->linkBorders() : 0;
}

void ShowScriptAnimatedBorder(int32_t rung, int32_t plane, int32_t column, int32_t fore, int32_t back)
{
    DiagramOverlays* o = overlays();
    if (!o) return;
    styleBorder(o->script(), fore, back);
    showBorder(o->script(), o->main().picwindow(kWindow0), window0CellRect(o->main(), rung, plane, column));
}

void HideScriptAnimatedBorder()
{
    if (DiagramOverlays* o = overlays()) hideBorder(o->script());
}

bool ScriptBorderShown()
{
    DiagramOverlays* o = overlays();
    return o && o->script().isVisible();
}

void PositionScriptPromptButtons(int32_t hAlign, int32_t vAlign)
{
    // Stored before the window check, so an alignment given without a main window still counts
    // later. -1 keeps the last value of that direction.
    PromptAlignment& last = promptAlignment();
    if (hAlign != -1) last.horizontal = hAlign;
    if (vAlign != -1) last.vertical = vAlign;
    DiagramOverlays* o = overlays();
    if (!o) return;
    QPushButton& first = o->prompt(0);
    const QPoint place =
        scriptPromptButtonsPlace(o->main().picwindow(kWindow0).rect(), first.size(), first.pos(), last);
    for (int32_t i = 0; i < kScriptPromptButtons; ++i) {
        o->prompt(i).move(place);
        o->prompt(i).raise();
    }
}

void ShowScriptPromptButton(int32_t index, const std::string& caption)
{
    DiagramOverlays* o = overlays();
    if (!o || index < 0 || index >= kScriptPromptButtons) return;
    QPushButton& button = o->prompt(index);
    // Set before the measuring loop so that the new caption counts. Captions of hidden buttons
    // count too, as hiding does not clear them, so the shared size can be wider than the shown
    // caption needs.
    button.setText(editorTextOf(caption));
    // The stacked buttons keep one size, so each shows at the same place.
    QSize size = kPromptButtonSize;
    for (int32_t i = 0; i < kScriptPromptButtons; ++i)
        if (!o->prompt(i).text().isEmpty()) size = size.expandedTo(o->prompt(i).sizeHint());
    for (int32_t i = 0; i < kScriptPromptButtons; ++i) o->prompt(i).resize(size);
    // Needed after the resize: a centred or end-aligned button has to move when its size changes.
    PositionScriptPromptButtons(-1, -1);
    button.show();
    // PositionScriptPromptButtons raised the buttons in index order, leaving the last on top, so
    // this one is raised once more.
    button.raise();
}

void HideScriptPromptButtons()
{
    if (DiagramOverlays* o = overlays())
        for (int32_t i = 0; i < kScriptPromptButtons; ++i) o->prompt(i).hide();
}

void EnableScriptPromptButtons(bool enabled)
{
    if (DiagramOverlays* o = overlays())
        for (int32_t i = 0; i < kScriptPromptButtons; ++i) o->prompt(i).setEnabled(enabled);
}

bool ScriptPromptButtonShown(int32_t index)
{
    DiagramOverlays* o = overlays();
    // isVisible is also false while a parent window is hidden, even if the button itself was
    // shown.
    return o && index >= 0 && index < kScriptPromptButtons && o->prompt(index).isVisible();
}

QPoint ScriptPromptButtonsPosition()
{
    DiagramOverlays* o = overlays();
    return o ? o->prompt(0).pos() : QPoint();
}

// Returns the handler itself so that callers can assign to it; one handler serves all the buttons,
// told apart by the index.
std::function<void(int32_t index)>& scriptPromptButtonClicked()
{
    static std::function<void(int32_t)> clicked;
    return clicked;
}

} // namespace relaywright
