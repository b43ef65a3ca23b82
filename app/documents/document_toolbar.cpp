/*
 * Draws and runs the document button toolbar and the character and paragraph formatting bar, and
 * keeps both in step with the current document. Clicks on the button toolbar go to a callback with
 * the button number and its new state; the formatting bar changes the current document directly.
 * In the other direction, a document's state passes through rule functions that yield a list of
 * control states, and applyDocumentBarStates hands that list to the bars registered in the shared
 * host. Displaying a state must not count as a user's choice, so signal blockers and the showing_
 * flag silence the controls meanwhile.
 */
#include "app/documents/document_toolbar.h"

#include "app/display/main_view_state.h"
#include "app/documents/document_commands.h"
#include "app/documents/document_events.h"
#include "app/documents/document_pane.h"
#include "app/documents/document_rules.h"
#include "app/documents/wire_label_commands.h"

#include <QAction>
#include <QComboBox>
#include <QFontComboBox>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextList>

namespace relaywright {

namespace {

// Pairs a button number with its tool tip. The tips are string literals and so end in a zero,
// which the toolbar constructor relies on when it passes only data() on.
struct ButtonTip {
    int32_t button;
    std::string_view tip;
};
constexpr ButtonTip kTips[] = {{6, "Undo"},
                               {7, "Redo"},
                               {1, "Cut"},
                               {3, "Copy"},
                               {4, "Paste"},
                               {8, "Print"},
                               {2, "Find/Replace"},
                               {11, "Insert A Hyperlink"},
                               {12, "Insert An Image"},
                               {13, "Insert A Text Frame"},
                               {14, "Insert A Text File"},
                               {19, "Display The Header And Footer Areas"},
                               {15, "Set The Header And Footer Properties"},
                               {16, "Switch Between The Header And Footer On This Page"},
                               {17, "Goto The First Page Header Or Footer"},
                               {18, "Goto The Second Page Header Or Footer"}};

// A page outline with text lines: the base of several pictures.
void drawPage(QPainter& p, QRectF r, int lines)
{
    // The pen and brush stay changed after the call, so a caller that draws more sets its own pen
    // first.
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setPen(QPen(QColor(120, 120, 140), 1));
    for (int i = 0; i < lines; ++i) {
        // The rows start 3 units below the top edge and lie 2.5 apart: three lines sit at 3, 5.5
        // and 8, inside the 11 unit high pages that use them.
        const double y = r.top() + 3 + i * 2.5;
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
    }
}

// The forward arrow is the back arrow mirrored about x = 10, the middle of the 20 unit square:
// each x becomes 20 - x, so the head's tip at 2 moves to 18.
void drawArrow(QPainter& p, bool back)
{
    QPainterPath path;
    path.moveTo(back ? 15 : 5, 14);
    path.cubicTo(back ? 15 : 5, 6, back ? 9 : 11, 5, back ? 5 : 15, 8);
    p.setPen(QPen(QColor(30, 90, 170), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setBrush(QColor(30, 90, 170));
    p.drawPolygon(back ? QPolygonF({QPointF(2, 6), QPointF(8, 5), QPointF(5, 11)})
                       : QPolygonF({QPointF(18, 6), QPointF(12, 5), QPointF(15, 11)}));
}

// Coordinates are in a 20 x 20 unit square, whatever the icon's size; documentToolbarIcon sets the
// scale. Later shapes cover earlier ones, so the drawing order within a case is part of the
// picture.
void drawButtonPicture(QPainter& p, int32_t button)
{
    const QColor ink(50, 50, 50);
    switch (button) {
    case 6: drawArrow(p, true); break;
    case 7: drawArrow(p, false); break;
    case 1: // scissors
        p.setPen(QPen(ink, 1.5));
        p.drawLine(QPointF(6, 3), QPointF(13, 13));
        p.drawLine(QPointF(14, 3), QPointF(7, 13));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(6, 15.5), 2.5, 2.5);
        p.drawEllipse(QPointF(14, 15.5), 2.5, 2.5);
        break;
    case 3:
        drawPage(p, QRectF(2.5, 2.5, 9, 11), 3);
        drawPage(p, QRectF(8.5, 6.5, 9, 11), 3);
        break;
    case 4:
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(200, 160, 90));
        p.drawRect(QRectF(3.5, 3.5, 10, 13));
        drawPage(p, QRectF(8.5, 7.5, 9, 10), 3);
        break;
    case 8:
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(210, 210, 210));
        p.drawRect(QRectF(2.5, 8.5, 15, 7));
        // Both sheets are drawn after the grey body so that they overlap its edges.
        drawPage(p, QRectF(5.5, 2.5, 9, 6), 1);
        drawPage(p, QRectF(5.5, 13.5, 9, 4), 0);
        break;
    case 2:
        p.setPen(QPen(ink, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(8, 8), 4.5, 4.5);
        // The handle starts just outside the lens: a circle of radius 4.5 around (8, 8) crosses
        // the diagonal at about 11.2.
        p.drawLine(QPointF(11.5, 11.5), QPointF(17, 17));
        break;
    case 11: // two chain links
        p.setPen(QPen(QColor(30, 90, 170), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(2, 7, 9, 6), 3, 3);
        p.drawRoundedRect(QRectF(9, 7, 9, 6), 3, 3);
        break;
    case 12: // a landscape picture
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(170, 210, 240));
        p.drawRect(QRectF(2.5, 4.5, 15, 11));
        p.setBrush(QColor(80, 150, 80));
        p.drawPolygon(QPolygonF({QPointF(3, 15), QPointF(8, 8), QPointF(12, 13), QPointF(14, 11), QPointF(17, 15)}));
        p.setBrush(QColor(240, 200, 60));
        p.drawEllipse(QPointF(14, 7.5), 1.5, 1.5);
        break;
    case 13:
        drawPage(p, QRectF(2.5, 2.5, 15, 15), 0);
        p.setPen(QPen(QColor(30, 90, 170), 1, Qt::DashLine));
        // The white brush from drawPage is still set, so the dashed frame is filled white.
        p.drawRect(QRectF(5.5, 5.5, 9, 8));
        break;
    case 14: drawPage(p, QRectF(4.5, 2.5, 11, 15), 5); break;
    case 19:
    case 15:
        drawPage(p, QRectF(4.5, 2.5, 11, 15), 0);
        // The two bands, 3 units high, stand for header and footer and lie just inside the
        // outline. Buttons 19 and 15 share them; only 15 gets the two text lines between.
        p.fillRect(QRectF(5, 3, 10, 3), QColor(30, 90, 170));
        p.fillRect(QRectF(5, 14, 10, 3), QColor(30, 90, 170));
        if (button == 15) {
            p.setPen(QPen(ink, 1));
            p.drawLine(QPointF(7, 9), QPointF(13, 9));
            p.drawLine(QPointF(7, 11), QPointF(13, 11));
        }
        break;
    case 16:
        drawPage(p, QRectF(4.5, 2.5, 11, 15), 0);
        p.setPen(QPen(QColor(30, 90, 170), 1.5));
        p.drawLine(QPointF(10, 5), QPointF(10, 15));
        p.drawLine(QPointF(8, 7), QPointF(10, 5));
        p.drawLine(QPointF(12, 13), QPointF(10, 15));
        break;
    // Any number without a case of its own also ends here and gets the "2".
    default: { // 17, 18: the page's number
        drawPage(p, QRectF(4.5, 2.5, 11, 15), 0);
        QFont font = p.font();
        // The size is in pixels of the 20 unit square, so the digit grows with the icon like the
        // lines do; a point size would depend on the device's resolution.
        font.setPixelSize(10);
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(30, 90, 170));
        p.drawText(QRectF(4.5, 2.5, 11, 15), Qt::AlignCenter, button == 17 ? QStringLiteral("1") : QStringLiteral("2"));
        break;
    }
    }
}

// The handler hangs on triggered, which Qt sends when the user activates the action but not for
// setChecked. Showing a state therefore does not run it. The bar is the connection's context, so
// the connection ends with the bar.
QAction* checkableAction(QToolBar& bar, const QString& text, const QString& tip, std::function<void(bool)> run)
{
    QAction* action = bar.addAction(text);
    action->setToolTip(tip);
    action->setCheckable(true);
    QObject::connect(action, &QAction::triggered, &bar, std::move(run));
    return action;
}

} // namespace

// An unknown number gives an empty view, whose data() is null; QString::fromLatin1 turns that into
// an empty string.
std::string_view documentToolbarTip(int32_t button)
{
    for (const ButtonTip& t : kTips)
        if (t.button == button) return t.tip;
    return {};
}

QIcon documentToolbarIcon(int32_t button, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 20 unit square onto the pixmap: a size of 40 doubles every coordinate, and 20
    // leaves them as they are.
    p.scale(size / 20.0, size / 20.0);
    drawButtonPicture(p, button);
    return QIcon(pixmap);
}

// ---------------------------------------------------------------------------
DocumentToolbar::DocumentToolbar(QWidget* parent, std::function<void(int32_t button, int32_t pressed)> click)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("ribDocumentToolbar"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(20, 20));
    for (int32_t button : kDocumentToolbarOrder) {
        // A zero in the order stands for a separator and is not a button number.
        if (button == 0) {
            addSeparator();
            continue;
        }
        QAction* action = addAction(documentToolbarIcon(button, 20), QString::fromLatin1(documentToolbarTip(button).data()));
        action->setObjectName(QStringLiteral("documentButton%1").arg(button));
        // Being checkable, a button stays pressed after a click until it is clicked again, or
        // until release or apply lifts it. The callback gets the state after the click, 1 for
        // pressed and 0 for lifted.
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [click, button](bool checked) { click(button, checked ? 1 : 0); });
        // Actions are stored under their button number without a range check, so a number in
        // kDocumentToolbarOrder must be smaller than the size of buttons_.
        buttons_[static_cast<size_t>(button)] = action;
    }
}

// Gives nullptr for a number outside the array, which release and apply test for.
QAction* DocumentToolbar::button(int32_t index) const
{
    return index >= 0 && index < static_cast<int32_t>(buttons_.size()) ? buttons_[static_cast<size_t>(index)] : nullptr;
}

void DocumentToolbar::release(int32_t index)
{
    if (QAction* action = button(index)) {
        // Lifting the button is not a click, so listeners to the action's signals hear nothing of
        // it.
        const QSignalBlocker blocker(action);
        action->setChecked(false);
    }
}

// The list may hold states for other controls, which are skipped. The fields of a state are
// optional, and those not set leave that property of the button as it was.
void DocumentToolbar::apply(const ControlStates& states)
{
    for (const ControlState& state : states) {
        if (state.control != control::kDocumentToolbar) continue;
        QAction* action = button(state.item);
        if (action == nullptr) continue;
        if (state.enabled) action->setEnabled(*state.enabled);
        if (state.visible) action->setVisible(*state.visible);
        if (state.checked) {
            const QSignalBlocker blocker(action);
            action->setChecked(*state.checked);
        }
    }
}

// ---------------------------------------------------------------------------
DocumentFormattingBar::DocumentFormattingBar(QWidget* parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("TXButtonBar1"));
    setMovable(false);
    setFloatable(false);
    build();
}

// Handlers ask for the current document when they run, not when the bar is built, so one bar
// serves all documents. Each merges a format with a single property set, which leaves the
// selection's other formatting alone.
void DocumentFormattingBar::build()
{
    const auto current = [] { return CurrentDocumentIndex(); };
    font_ = new QFontComboBox(this);
    font_->setObjectName(QStringLiteral("formattingBarFont"));
    font_->setMaximumWidth(190);
    addWidget(font_);
    connect(font_, &QFontComboBox::currentFontChanged, this, [this, current](const QFont& font) {
        if (showing_) return;
        QTextCharFormat format;
        format.setFontFamilies({font.family()});
        mergeCharacterFormat(current(), format);
    });
    size_ = new QComboBox(this);
    size_->setObjectName(QStringLiteral("formattingBarSize"));
    size_->setEditable(true);
    for (int points : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 28, 36, 48, 72}) size_->addItem(QString::number(points));
    addWidget(size_);
    // The signal comes with each change of the text, also while typing, so entering 12 applies 1
    // and then 12. Empty text, text that is no number and sizes outside 1 to 1638 are passed over;
    // 10.5 is accepted.
    connect(size_, &QComboBox::currentTextChanged, this, [this, current](const QString& text) {
        bool ok = false;
        const double points = text.toDouble(&ok);
        if (showing_ || !ok || points < 1 || points > 1638) return;
        QTextCharFormat format;
        format.setFontPointSize(points);
        mergeCharacterFormat(current(), format);
    });
    addSeparator();
    const char* styleTexts[] = {"B", "I", "U"};
    const char* styleTips[] = {"Bold", "Italic", "Underline"};
    // The positions 0, 1 and 2 mean bold, italic and underline here and in showFormat, so both
    // must keep the same order.
    for (size_t i = 0; i < styles_.size(); ++i)
        styles_[i] = checkableAction(*this, QString::fromLatin1(styleTexts[i]), QString::fromLatin1(styleTips[i]),
                                     [this, i, current](bool on) {
                                         if (showing_) return;
                                         QTextCharFormat format;
                                         if (i == 0) format.setFontWeight(on ? QFont::Bold : QFont::Normal);
                                         else if (i == 1) format.setFontItalic(on);
                                         else format.setFontUnderline(on);
                                         mergeCharacterFormat(current(), format);
                                     });
    addSeparator();
    // AlignAbsolute keeps left and right from being swapped in right-to-left paragraphs. The order
    // must match the texts below and the indexes in showFormat.
    const Qt::Alignment alignments[] = {Qt::AlignLeft | Qt::AlignAbsolute, Qt::AlignHCenter, Qt::AlignRight | Qt::AlignAbsolute,
                                        Qt::AlignJustify};
    const char* alignTexts[] = {"Left", "Centre", "Right", "Justify"};
    for (size_t i = 0; i < alignments_.size(); ++i) {
        const Qt::Alignment alignment = alignments[i];
        alignments_[i] = checkableAction(*this, QString::fromLatin1(alignTexts[i]),
                                         QStringLiteral("Align ") + QString::fromLatin1(alignTexts[i]),
                                         [this, alignment, current](bool) {
                                             if (!showing_) setParagraphAlignment(current(), alignment);
                                             // Qt has already toggled the clicked button. Reading
                                             // the paragraph back lights the one that applies, so
                                             // clicking the lit button does not leave all four
                                             // dark.
                                             UpdateDocumentFormattingBar(current());
                                         });
    }
    addSeparator();
    // A lit list button ends the list for the selection.
    const auto listButton = [this, current](int32_t numberingStyle) {
        return [this, current, numberingStyle](bool on) {
            if (!showing_) {
                if (on) makeList(current(), numberingStyle);
                else endList(current());
            }
            // The bar is read back from the text, so turning one kind of list on also puts out the
            // button of the other kind.
            UpdateDocumentFormattingBar(current());
        };
    };
    lists_[0] = checkableAction(*this, QStringLiteral("1."), QStringLiteral("Numbered List"), listButton(3));
    lists_[1] = checkableAction(*this, QStringLiteral("\u2022"), QStringLiteral("Bulleted List"), listButton(0));
}

void DocumentFormattingBar::showFormat(const QTextCharFormat& character, const QTextBlockFormat& paragraph,
                                       int32_t listStyle)
{
    // The font and size boxes signal changes made by code as well. Without this flag, merely
    // moving the input position would format the text with the values being shown.
    showing_ = true;
    const QFont font = character.font();
    font_->setCurrentFont(font);
    // Qt reports -1 when a font's size was set in pixels; the box then shows 10.
    size_->setCurrentText(QString::number(font.pointSizeF() > 0 ? font.pointSizeF() : 10));
    styles_[0]->setChecked(font.bold());
    styles_[1]->setChecked(font.italic());
    styles_[2]->setChecked(font.underline());
    const Qt::Alignment a = paragraph.alignment() & Qt::AlignHorizontal_Mask;
    // Left is lit when none of the other three is set, which also covers a paragraph with no
    // alignment of its own.
    alignments_[0]->setChecked(!(a & (Qt::AlignHCenter | Qt::AlignRight | Qt::AlignJustify)));
    alignments_[1]->setChecked(a & Qt::AlignHCenter);
    alignments_[2]->setChecked(a & Qt::AlignRight);
    alignments_[3]->setChecked(a & Qt::AlignJustify);
    // Qt's list styles are negative: disc, circle and square are -1 to -3 and the numbered styles
    // lie below. Decimal (-4) lights the first button, disc (-1) the second, and 0, passed for no
    // list, neither.
    lists_[0]->setChecked(listStyle < QTextListFormat::ListSquare);
    lists_[1]->setChecked(listStyle < 0 && listStyle >= QTextListFormat::ListSquare);
    showing_ = false;
}

// ---------------------------------------------------------------------------
DocumentBarsHost& documentBarsHost()
{
    // One host shared by the whole program, created on first use. Its bars and the swatch callback
    // may be unset, so users test each before use.
    static DocumentBarsHost host;
    return host;
}

// One list can address several controls: the toolbar picks out its own entries, and the loop
// handles the formatting bar, enabled or disabled as a whole, and the colour swatches, shown or
// hidden through item 0.
void applyDocumentBarStates(const ControlStates& states)
{
    DocumentBarsHost& host = documentBarsHost();
    if (host.toolbar) host.toolbar->apply(states);
    for (const ControlState& state : states) {
        if (state.control == control::kDocumentButtonBar && state.enabled && host.formattingBar)
            host.formattingBar->setEnabled(*state.enabled);
        if (state.control == control::kDocumentColourSwatches && state.item == 0 && state.visible && host.showColourSwatches)
            host.showColourSwatches(*state.visible);
    }
}

// The state is read anew at each call and turned into control states by the rules, so nothing
// remembered here can go stale. The next two functions work the same way.
void UpdateDocumentUndoButtons(int32_t document)
{
    applyDocumentBarStates(documentUndoButtonRules(readDocumentState(document)));
}

void UpdateDocumentClipboardButtons(int32_t document)
{
    applyDocumentBarStates(documentClipboardButtonRules(readDocumentState(document)));
}

void UpdateHeaderFooterButtons(int32_t document, int32_t button19)
{
    applyDocumentBarStates(headerFooterButtonRules(readDocumentState(document), button19));
}

// Copies the format at the input position into the bar and changes no text. A document without
// contents or pane leaves the bar as it was.
void UpdateDocumentFormattingBar(int32_t document)
{
    DocumentBarsHost& host = documentBarsHost();
    const DocumentPane* pane = hasDocumentContent(document) ? documentPane(document) : nullptr;
    if (host.formattingBar == nullptr || pane == nullptr) return;
    const QTextCursor cursor = pane->textCursor();
    const QTextList* list = cursor.currentList();
    host.formattingBar->showFormat(cursor.charFormat(), cursor.blockFormat(), list ? list->format().style() : 0);
}

void ApplyDocumentInterfaceStates(const ControlStates& states)
{
    for (const ControlState& state : states) {
        // For this control the item is a document number, not a button, and the value is the new
        // edit mode.
        if (state.control != control::kDocumentText || !state.value || !hasDocumentContent(state.item)) continue;
        documentContent(state.item).editMode = *state.value;
        refreshDocumentPane(state.item);
    }
    // Edit modes are stored before any state is read, so the bars below are worked out from the
    // new modes. With no current document the bars keep their last look.
    const int32_t current = CurrentDocumentIndex();
    if (current < 0) return;
    // One reading serves all four rule sets, so the bars cannot disagree about the document's
    // state.
    const DocumentState s = readDocumentState(current);
    applyDocumentBarStates(documentFormattingBarRules(s));
    applyDocumentBarStates(documentUndoButtonRules(s));
    applyDocumentBarStates(documentClipboardButtonRules(s));
    applyDocumentBarStates(headerFooterButtonRules(s, 0));
    UpdateDocumentFormattingBar(current);
    UpdateLabelToolbar();
}

} // namespace relaywright
