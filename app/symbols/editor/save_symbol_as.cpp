/*
 * Lets the user pick a name for the edited symbol and saves it under that name in the library.
 * SaveSymbolAs builds the dialog, calls Setup to read the library's directory, runs the dialog and
 * then takes PRV_SaveCanceled and PRV_SymbolName from it. The list is plain state in SaveAsList:
 * the list box passes keys, pointer and focus to it and then calls listChanged, which brings the
 * scroll bar, the name box and the picture in line. Setup has to succeed before the dialog is run,
 * because the names, the row height and the layout come from it.
 */
#include "app/symbols/editor/save_symbol_as.h"

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/typed_text_refusal.h"
#include "app/editing/library_file.h"
#include "app/files/paths.h"
#include "app/symbols/editor/symbol_editor_model.h"
#include "app/symbols/editor/symbol_editor_window.h"
#include "app/symbols/editor/symbol_saving.h"
#include "app/symbols/symbol_library_loading.h"
#include "app/symbols/symbol_library_state.h"
#include "app/text/engine_text.h"
#include "engine/rw16.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace relaywright {

namespace {

constexpr int kClientWidth = 337 - kFrameWidthAllowance;
constexpr int kClientHeight = 316 - kFrameHeightAllowance;
constexpr int kMargin = 12;
constexpr int kScrollBarWidth = 18;
// Waits between two rows while a held pointer rests outside the list: 200 ms just beyond the edge,
// 20 ms further out.
constexpr int kPointerScrollMs = 200;
constexpr int kPointerScrollAtOnceMs = 20;

SaveSymbolAsHandler& saveAsHandler()
{
    // A static inside the function is built on first use, so a handler can be installed from other
    // static initialisers too.
    static SaveSymbolAsHandler handler;
    return handler;
}

// Names match after trimming and without regard to case, so "RELAY " and "Relay" count as the same
// symbol when okClicked looks for an existing one.
bool sameName(const std::string& a, const std::string& b)
{
    return rw::codepage::equalsNoCase(rw::le::trim(a), rw::le::trim(b));
}

} // namespace

// ---- the list's state -------------------------------------------------------------

void SaveAsList::setUp(int32_t symbolCount, int32_t rowsThatFit)
{
    count = std::max(symbolCount, 0);
    // Rows never exceed the count: 5 names with room for 9 give 5 rows and no scroll bar, while 20
    // names give 9 rows and a largest top of 11.
    rows = std::min(rowsThatFit, count);
    top = 0;
    selected = previous = -1;
}

// Moves the selection first, then works out the new top from whether the old selection was in
// view. The scroll bar changes top without touching the selection, so the selection can lie
// outside the shown rows when a key arrives.
void SaveAsList::key(int qtKey)
{
    if (count == 0) return;
    // With no live highlight (-1 or -2) the key continues from the remembered entry, or from the
    // first one if there is none.
    if (selected < 0) selected = std::max(previous, 0);
    const bool wasShown = shown(selected);
    const int32_t last = count - 1;
    int32_t newTop = top;
    // Runs after the selection has moved up. A selection that was out of view becomes the top row;
    // otherwise the list scrolls by one, and only when the selection has passed the upper edge.
    const auto keepShownGoingUp = [&] {
        if (!wasShown)
            newTop = selected;
        else if (selected < top)
            newTop = top - 1;
    };
    // The mirror case puts a selection that was out of view on the last row: entry 15 with 9 rows
    // gives top 7, which shows 7 to 15.
    const auto keepShownGoingDown = [&] {
        if (!wasShown)
            newTop = selected - rows + 1;
        else if (selected >= top + rows)
            newTop = top + 1;
    };
    const auto up = [&] {
        // On the first entry there is nowhere to go, but a list scrolled away by its bar is
        // brought back to the start.
        if (selected == 0) {
            newTop = 0;
        } else {
            --selected;
            keepShownGoingUp();
        }
    };
    const auto down = [&] {
        if (selected < last) {
            ++selected;
            keepShownGoingDown();
        } else if (top + rows < count) {
            newTop = count - rows;
        }
    };
    switch (qtKey) {
    case Qt::Key_Home:
        selected = 0;
        newTop = 0;
        break;
    case Qt::Key_End:
        selected = last;
        newTop = count - rows;
        break;
    case Qt::Key_Up: up(); break;
    case Qt::Key_Down: down(); break;
    case Qt::Key_PageUp:
        if (selected == 0) {
            up();
            break;
        }
        // Selection and top move by the same number of rows, so the highlight keeps its place on
        // screen: top 12 and entry 14 with 9 rows become top 3 and entry 5.
        selected = std::max(selected - rows, 0);
        if (!wasShown) {
            newTop = selected;
        } else if (selected < top) {
            newTop = top - rows;
            // Less than a full page was left above, so both go to the start: top 4 and entry 10
            // would give top -5.
            if (newTop < 0) selected = newTop = 0;
        }
        break;
    case Qt::Key_PageDown:
        if (selected == last) {
            down();
            break;
        }
        selected = std::min(selected + rows, last);
        if (!wasShown) {
            newTop = selected - rows + 1;
        } else if (selected >= top + rows) {
            newTop = top + rows;
            // Past the last full page both go to the end: 20 names, 9 rows, top 5 and entry 7
            // would give top 14, beyond 11, so entry 19 is selected with top 11.
            if (count - rows < newTop) {
                selected = last;
                newTop = count - rows;
            }
        }
        break;
    default: return;
    }
    // The clamp also catches the negative tops computed above, such as entry 3 on the last of 9
    // rows, which gives -5.
    if (scrollBarEnabled()) top = std::clamp(newTop, 0, maximum());
}

// Brings back the highlight that focusOut took away, or selects the first entry on the first
// visit. The list box calls listChanged next, so entering the list also copies that name into the
// name box if its row is in view.
void SaveAsList::focusIn()
{
    if (count == 0) return;
    if (selected == -1 && previous == -1) previous = 0;
    selected = std::max(previous, 0);
    previous = selected;
}

// No row has index -2, so the highlight vanishes, while previous still holds the place to return
// to.
void SaveAsList::focusOut() { selected = -2; }

void SaveAsList::pointAt(int32_t row)
{
    // With no rows the clamp below would have an upper bound of -1, under its lower bound, which
    // std::clamp does not allow.
    if (rows == 0) return;
    selected = top + std::clamp(row, 0, rows - 1);
}

// The row that scrolls into view becomes the selection. Going down, top + rows is read before top
// grows, so it names the entry about to appear at the bottom. At either end nothing changes.
void SaveAsList::scrollByPointer(int32_t direction)
{
    if (direction < 0 && top > 0) {
        selected = previous = top - 1;
        --top;
    } else if (direction > 0 && scrollBarEnabled() && top < maximum()) {
        selected = previous = top + rows;
        ++top;
    }
}

// The lower zone starts two pixels inside the box. For a height of 100, y 97 does not scroll, 98
// scrolls slowly and 103 quickly; above the box, -3 is slow and -6 quick.
int32_t pointerScrollDirection(int32_t y, int32_t height, bool& atOnce)
{
    atOnce = false;
    if (y < 0) {
        atOnce = y < -5;
        return -1;
    }
    if (y > height - 3) {
        atOnce = y > height + 2;
        return 1;
    }
    return 0;
}

// ---- the list box ----------------------------------------------------------------

SaveAsListBox::SaveAsListBox(frmSymbolSaveAs& owner, QWidget* parent) : QWidget(parent), owner_(owner)
{
    setFocusPolicy(Qt::StrongFocus);
    scrollTimer_ = new QTimer(this);
    // Repeats the last pointer position, so the list goes on scrolling while the pointer rests
    // outside and no mouse events arrive.
    connect(scrollTimer_, &QTimer::timeout, this, [this] { followPointer(lastY_); });
}

void SaveAsListBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const SaveAsList& list = owner_.list;
    for (int32_t i = list.top; i < list.top + list.rows && i < static_cast<int32_t>(owner_.names.size()); ++i) {
        const QRect row(0, (i - list.top) * owner_.rowHeight, width(), owner_.rowHeight);
        const bool highlighted = i == list.selected;
        p.fillRect(row, highlighted ? QColor(0x00, 0x00, 0x80) : QColor(Qt::white));
        p.setPen(highlighted ? QColor(Qt::white) : QColor(0x80, 0x80, 0x80));
        p.drawText(row.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   editorTextOf(owner_.names[static_cast<size_t>(i)]));
    }
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Shared by press, move and timer. Inside the box the pointer selects a row; outside, each call
// scrolls one row at once and the timer supplies the following ones.
void SaveAsListBox::followPointer(int y)
{
    lastY_ = y;
    bool atOnce = false;
    const int32_t direction = pointerScrollDirection(y, height(), atOnce);
    if (direction == 0) {
        scrollTimer_->stop();
        // The row height is 0 until Setup has run, hence the lower bound of 1 for the divisor.
        owner_.list.pointAt(y / std::max(owner_.rowHeight, 1));
    } else {
        owner_.list.scrollByPointer(direction);
        const int interval = atOnce ? kPointerScrollAtOnceMs : kPointerScrollMs;
        // The timer is restarted only when its pace changes; restarting it on each mouse move
        // would keep pushing the next step back.
        if (!scrollTimer_->isActive() || scrollTimer_->interval() != interval) scrollTimer_->start(interval);
    }
    owner_.listChanged();
}

void SaveAsListBox::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    followPointer(static_cast<int>(event->position().y()));
}

void SaveAsListBox::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & (Qt::LeftButton | Qt::RightButton)) followPointer(static_cast<int>(event->position().y()));
}

void SaveAsListBox::mouseReleaseEvent(QMouseEvent* event)
{
    // On release, buttons() holds those still down, so scrolling ends when neither the left nor
    // the right button remains pressed.
    if (!(event->buttons() & (Qt::LeftButton | Qt::RightButton))) scrollTimer_->stop();
}

void SaveAsListBox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        owner_.list.key(event->key());
        owner_.listChanged();
        break;
    // The base class leaves unused keys unaccepted, so Esc can travel on to the dialog.
    default: QWidget::keyPressEvent(event); break;
    }
}

void SaveAsListBox::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    owner_.list.focusIn();
    owner_.listChanged();
}

void SaveAsListBox::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    scrollTimer_->stop();
    owner_.list.focusOut();
    update();
}

// ---- the dialog ------------------------------------------------------------------

// Hidden while its list is still whole: QDialog's own destructor hides it
// too, and the focus leaving the list box then reaches into this dialog.
frmSymbolSaveAs::~frmSymbolSaveAs()
{
    hide();
}

frmSymbolSaveAs::frmSymbolSaveAs(QWidget* parent) : FormDialog(parent)
{
    setObjectName("frmSymbolSaveAs");
    setWindowTitle(QStringLiteral("Save Symbol As..."));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);
    const char* captions[4] = {"Library:", "", "Symbol Name:", "Library Contents:"};
    for (size_t i = 0; i < Label1.size(); ++i) {
        Label1[i] = new QLabel(QString::fromLatin1(captions[i]), this);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
    }
    txtSymbolName = new QLineEdit(this);
    txtSymbolName->setObjectName("txtSymbolName");
    txtSymbolName->setMaxLength(static_cast<int>(rw::symlib::kNameLength));
    RefuseCharactersTheCodePageLacks(*txtSymbolName);
    QPalette white = txtSymbolName->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Text, Qt::black);
    txtSymbolName->setPalette(white);
    connect(txtSymbolName, &QLineEdit::returnPressed, this, [this] { okClicked(); });
    Picture1 = new SaveAsListBox(*this, this);
    Picture1->setObjectName("Picture1");
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName("VScroll1");
    // Moving the bar scrolls the view and leaves the selection alone.
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int value) {
        list.top = value;
        Picture1->update();
    });
    Command1[0] = new QPushButton(QStringLiteral("Ok"), this);
    Command1[1] = new QPushButton(QStringLiteral("Cancel"), this);
    // Return in the name box already runs okClicked; an automatic default button could be clicked
    // by the same key and run it again.
    Command1[0]->setAutoDefault(false);
    Command1[1]->setAutoDefault(false);
    connect(Command1[0], &QPushButton::clicked, this, [this] { okClicked(); });
    connect(Command1[1], &QPushButton::clicked, this, [this] { cancelClicked(); });
    finishLoading();
    PRV_FormLoaded = 1;
}

// Lays out the controls, offers the current symbol name and fills the list from the library. It
// returns -1 after a message if the library cannot be opened or its directory is not readable, and
// the caller then does not run the dialog.
int32_t frmSymbolSaveAs::Setup()
{
    const std::string library = libraryName();
    Label1[1]->setText(editorTextOf(library));
    rowHeight = fontMetrics().height() + 2;
    const int listTop = 102;
    const int listHeight = kListRows * rowHeight;
    Label1[0]->setGeometry(kMargin, 10, 60, 18);
    Label1[1]->setGeometry(kMargin + 62, 10, kClientWidth - 2 * kMargin - 62, 18);
    Label1[2]->setGeometry(kMargin, 34, 200, 18);
    txtSymbolName->setGeometry(kMargin, 54, kClientWidth - 2 * kMargin, 22);
    Label1[3]->setGeometry(kMargin, 82, 200, 18);
    Picture1->setGeometry(kMargin, listTop, kClientWidth - 2 * kMargin - kScrollBarWidth, listHeight);
    VScroll1->setGeometry(kClientWidth - kMargin - kScrollBarWidth, listTop, kScrollBarWidth, listHeight);
    const int buttonsTop = listTop + listHeight + 12;
    Command1[0]->setGeometry(kClientWidth / 2 - 86, buttonsTop, 80, 25);
    Command1[1]->setGeometry(kClientWidth / 2 + 6, buttonsTop, 80, 25);
    // A large font can make the nine rows outgrow the normal height: rows of 20 pixels put the
    // buttons at 294 and need 331 in all.
    setFixedSize(kClientWidth, std::max(kClientHeight, buttonsTop + 25 + kMargin));

    PRV_SymbolName = rw::le::trim(symbolEditorShared().EditSymbolName);
    txtSymbolName->setText(editorTextOf(PRV_SymbolName));

    const auto failed = [&library] {
        ShowMessageBoxSimple("Error reading the library [" + library + "].", msgbox::kOk, msgbox::kIconWarning, 0,
                             kProgramTitle, nullptr);
        return -1;
    };
    LibraryFile file(JoinPath(libraryFolder(), symbolLibrary().fileName), "rb");
    if (!file) return failed();
    std::vector<DirectoryEntry> entries;
    int32_t count = 0, error = 0;
    ReadLibraryDirectory(file.get(), entries, count, error);
    if (error != 0 || count < 0) return failed();
    names.clear();
    // Directory entries count from 1 and names from 0, so entry 1 becomes names[0], the index the
    // list uses.
    for (int32_t i = 1; i <= count; ++i) names.push_back(entries[static_cast<size_t>(i)].name);
    list.setUp(count, kListRows);
    VScroll1->setVisible(list.scrollBarEnabled());
    VScroll1->setEnabled(list.scrollBarEnabled());
    {
        // Without the blocker, changing the range or the value could run the valueChanged handler
        // while the bar is still being set up.
        const QSignalBlocker blocker(VScroll1);
        VScroll1->setRange(0, list.maximum());
        VScroll1->setSingleStep(1);
        VScroll1->setPageStep(std::max(list.rows, 1));
        VScroll1->setValue(0);
    }
    Picture1->update();
    return 0;
}

void frmSymbolSaveAs::activated()
{
    txtSymbolName->setFocus();
    txtSymbolName->selectAll();
}

void frmSymbolSaveAs::listChanged()
{
    if (list.scrollBarEnabled() && VScroll1->value() != list.top) {
        const QSignalBlocker blocker(VScroll1);
        VScroll1->setValue(list.top);
    }
    // Only real indexes are remembered; -1 and -2 leave previous as it was.
    if (list.selected >= 0 && list.selected != list.previous) list.previous = list.selected;
    copySelectionToNameBox();
    Picture1->update();
}

void frmSymbolSaveAs::copySelectionToNameBox()
{
    // A highlight that is absent or scrolled out of view leaves the typed name alone.
    if (!list.shown(list.selected) || list.selected >= static_cast<int32_t>(names.size())) return;
    const std::string name = rw::le::trimRight(names[static_cast<size_t>(list.selected)]);
    if (name != rw::le::trimRight(engineTextOf(txtSymbolName->text()))) txtSymbolName->setText(editorTextOf(name));
}

void frmSymbolSaveAs::backToNameBox()
{
    txtSymbolName->setFocus();
    txtSymbolName->selectAll();
}

void frmSymbolSaveAs::okClicked()
{
    // Cleared first, so a refused attempt leaves no name behind; it is set again only just before
    // accept.
    PRV_SymbolName.clear();
    const std::string typed = rw::le::trim(engineTextOf(txtSymbolName->text()));
    if (typed.empty()) {
        ShowMessageBoxSimple("Please enter a symbol name.", msgbox::kOk, msgbox::kIconInformation, 0, kProgramTitle,
                             this);
        backToNameBox();
        return;
    }
    const bool exists =
        std::any_of(names.begin(), names.end(), [&typed](const std::string& name) { return sameName(name, typed); });
    if (exists) {
        // The second button, No, is the default, so a hasty Return does not overwrite the symbol.
        if (ShowMessageBoxSimple("This symbol already exists. Do you wish to overwrite?", msgbox::kYesNo,
                                 msgbox::kIconInformation, msgbox::kDefaultButton2, kProgramTitle,
                                 this) != msgbox::kResultYes) {
            backToNameBox();
            return;
        }
        const std::string library = libraryName();
        if (ISSYMBOLLOADEDINLADSYMBOLARRAY(library.c_str(), typed.c_str()) != 0 &&
            ShowMessageBoxSimple("This symbol is currently being used in the diagram. If you continue, the diagram "
                                 "will reflect the latest changes made to this symbol. Do you wish to continue?",
                                 msgbox::kYesNo, msgbox::kIconInformation, 0, kProgramTitle,
                                 this) != msgbox::kResultYes) {
            backToNameBox();
            return;
        }
    }
    PRV_SymbolName = typed;
    accept();
}

void frmSymbolSaveAs::cancelClicked() { reject(); }

void frmSymbolSaveAs::reject()
{
    // Cancel, Esc and the close box meet here. SaveSymbolAs learns of the cancel from this value,
    // since runSaveSymbolAsDialog does not pass on the result of exec.
    PRV_SaveCanceled = -1;
    FormDialog::reject();
}

void SetSaveSymbolAsHandler(SaveSymbolAsHandler handler) { saveAsHandler() = std::move(handler); }

void runSaveSymbolAsDialog(frmSymbolSaveAs& dialog)
{
    if (saveAsHandler())
        saveAsHandler()(dialog);
    else
        dialog.exec();
}

// frmSymbolEditor's Save As.
void frmSymbolEditor::SaveSymbolAs()
{
    // Kept outside the block so that the name outlives the dialog, which is destroyed before the
    // save starts.
    std::string chosen;
    {
        frmSymbolSaveAs dialog(this);
        if (dialog.Setup() != 0) return;
        runSaveSymbolAsDialog(dialog);
        SaveCanceled = static_cast<int16_t>(dialog.PRV_SaveCanceled);
        if (SaveCanceled == -1) return;
        chosen = dialog.PRV_SymbolName;
    }
    WaitForMouseRelease();
    // Still empty if an installed handler returned without Ok or Cancel; nothing is saved then.
    if (chosen.empty()) return;
    SymbolEditorShared& shared = symbolEditorShared();
    shared.EditSymbolName = chosen;
    int32_t error = 0;
    SaveSymbolToLibrary(*this, JoinPath(libraryFolder(), symbolLibrary().fileName), shared.EditSymbolName, error);
    PRV_SymbolName = rw::le::trim(shared.EditSymbolName);
    setWindowTitle(editorTextOf(symbolEditorCaption(PRV_SymbolName)));
}

} // namespace relaywright
