/*
 * Places forms and controls, swaps fonts, converts colours, searches lists and filters keys for
 * the program's windows. The program font name and the colour source are kept in function-local
 * statics: the setters replace them and later calls read them, so windows already loaded change
 * only when their font or colours are applied again. Form, font and list names are compared
 * without regard to case by the code page's rules. The waits at the end poll the engine and let
 * messages run between readings.
 */
#include "app/dialogs/form_helpers.h"

#include "app/colours/interface_colours.h"

#include "app/files/shell.h"
#include "engine/rw16.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QKeyEvent>
#include <QListWidget>
#include <QPalette>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cstdio>
#include <cstring>

namespace relaywright {

namespace {

// How long the waits for the mouse and ESC let messages run between readings.
constexpr float kInputPollSeconds = 0.01f;

std::string& programFontName()
{
    static std::string name = "Microsoft Sans Serif";
    return name;
}

InterfaceColorSource& interfaceColorSource()
{
    static InterfaceColorSource source;
    return source;
}

QColor defaultInterfaceColor(int entry)
{
    // The range is checked before the cast, because a negative entry would turn into a huge index.
    if (entry < 0 || entry >= kInterfaceColourCount) return Qt::black;
    return colorOfRgb(GetSystemColor(InterfaceColors()[static_cast<size_t>(entry)]));
}

bool sameFamily(const QFont& font, std::string_view upperName)
{
    // Only the widget's family is trimmed and upper-cased here; the caller must pass upperName
    // already in that form.
    return rw::codepage::toUpper(rw::le::trim(fromQt(font.family()))) == upperName;
}

void renameFontFamily(QWidget& widget, std::string_view upperOldName, const QString& newName)
{
    if (!sameFamily(widget.font(), upperOldName)) return;
    QFont font = widget.font();
    font.setFamily(newName);
    widget.setFont(font);
}

class NumericKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The type test comes first because it makes the cast valid. Returning true ends the event
        // here, so the field never sees the key.
        if (event->type() == QEvent::KeyPress && isRefusedNumericKey(static_cast<QKeyEvent&>(*event))) return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

const std::string& ProgramFontName() { return programFontName(); }
void SetProgramFontName(std::string_view name) { programFontName() = rw::le::trim(name); }

void SetInterfaceColorSource(InterfaceColorSource source) { interfaceColorSource() = std::move(source); }

QColor InterfaceColor(int entry)
{
    const auto& source = interfaceColorSource();
    return source ? source(entry) : defaultInterfaceColor(entry);
}

// Red is the lowest byte: 12640511 (0xC0E0FF) gives red 255, green 224, blue 192. Bits above the
// low 24 are ignored.
QColor colorOfRgb(int32_t rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

int32_t rgbOf(const QColor& colour) { return colour.red() | (colour.green() << 8) | (colour.blue() << 16); }

QSize windowSizeOf(const QWidget& form)
{
    return form.isWindow() ? form.frameGeometry().size() : form.size();
}

void CenterFormOnScreen(QWidget& form)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QSize size = windowSizeOf(form);
    // The area's own origin is added because a task bar can shift it: with x 60 and width 1860, a
    // form 800 wide goes to 60 + 530 = 590.
    form.move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

void CenterFormOnForm(const QWidget& owner, QWidget& form, int xOffset, int yOffset)
{
    const QRect ownerFrame = owner.frameGeometry();
    const QSize size = windowSizeOf(form);
    // Each half is cut to a whole pixel on its own: an owner at 100, 801 wide, and a form 300 wide
    // give 100 + 400 - 150 = 350 before the offset.
    form.move(ownerFrame.x() + xOffset + ownerFrame.width() / 2 - size.width() / 2,
              ownerFrame.y() + yOffset + ownerFrame.height() / 2 - size.height() / 2);
}

void CenterControlOnForm(const QWidget& form, QWidget& control, int xOffset, int yOffset)
{
    // The form's own position is not added, since a child's position counts from its parent; the
    // control should therefore sit directly on the form.
    control.move(xOffset + form.width() / 2 - control.width() / 2, yOffset + form.height() / 2 - control.height() / 2);
}

void CenterButtonPair(const QWidget& form, QWidget& left, QWidget& right, int gap, int fromBottom)
{
    // Only the left button's height is used, so both should be equally high. In a form 400 wide,
    // two buttons of 81 with a gap of 10 stand at 114 and 205.
    const int top = form.height() - fromBottom - left.height();
    left.move((form.width() - left.width() - right.width() - gap) / 2, top);
    right.move(left.x() + left.width() + gap, top);
}

void placeButtonPair(const QWidget& form, QWidget& first, QWidget& second, int gap)
{
    constexpr int kWidth = 81, kHeight = 25, kBottomMargin = 20;
    // The sizes must be set first, because CenterButtonPair works from the buttons' current width
    // and height.
    first.resize(kWidth, kHeight);
    second.resize(kWidth, kHeight);
    CenterButtonPair(form, first, second, gap, kBottomMargin);
}

QGroupBox* makeOptionPair(QWidget* parent, std::array<QRadioButton*, 2>& options, const char* first,
                          const char* second)
{
    auto* group = new QGroupBox(parent);
    auto* column = new QVBoxLayout(group);
    // With the group as their common parent, the two options switch each other off and are deleted
    // with it.
    options[0] = new QRadioButton(QString::fromLatin1(first), group);
    options[1] = new QRadioButton(QString::fromLatin1(second), group);
    column->addWidget(options[0]);
    column->addWidget(options[1]);
    return group;
}

QHBoxLayout* centredButtonRow(QWidget* first, QWidget* second)
{
    // The row has no parent yet; the layout it is added to takes it over. The equal stretches at
    // both ends keep the buttons in the middle.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(first);
    row->addWidget(second);
    row->addStretch(1);
    return row;
}

QWidget* FindLoadedForm(std::string_view formName)
{
    const std::string wanted = rw::codepage::toUpper(rw::le::trim(formName));
    // Hidden top-level windows are in this list too, so a form counts as loaded from its creation,
    // not from its first showing.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (rw::codepage::toUpper(fromQt(window->objectName())) == wanted) return window;
    }
    return nullptr;
}

bool IsFormLoaded(std::string_view formName) { return FindLoadedForm(formName) != nullptr; }

void ChangeFormsFontType(QWidget& form, std::string_view oldName, std::string_view newName)
{
    const std::string oldTrimmed = rw::le::trim(oldName);
    const std::string newTrimmed = rw::le::trim(newName);
    if (oldTrimmed.empty() || newTrimmed.empty() || rw::codepage::equalsNoCase(oldTrimmed, newTrimmed)) return;
    const std::string upperOld = rw::codepage::toUpper(oldTrimmed);
    const QString family = toQt(newTrimmed);
    // The form first: controls that inherit its font follow it, so only those
    // with a font of their own are left to rename.
    renameFontFamily(form, upperOld, family);
    for (QWidget* control : form.findChildren<QWidget*>()) renameFontFamily(*control, upperOld, family);
}

void ApplyProgramFont(QWidget& form) { ChangeFormsFontType(form, kDesignFontName, ProgramFontName()); }

QFont makeFont(std::string_view name, double points, int32_t styleBits)
{
    QFont font(toQt(rw::le::trim(name)));
    // Qt refuses a point size of zero or less, so such a value leaves the default size.
    if (points > 0) font.setPointSizeF(points);
    // The bits combine: 48 gives bold and italic.
    font.setBold((styleBits & kFontStyleBold) != 0);
    font.setItalic((styleBits & kFontStyleItalic) != 0);
    font.setUnderline((styleBits & kFontStyleUnderline) != 0);
    return font;
}

void RefreshEntireForm(QWidget& form)
{
    form.update();
    for (QWidget* child : form.findChildren<QWidget*>()) child->update();
}

int32_t GetFontTextHeight(std::string_view fontName, double points, int32_t styleBits)
{
    // The height of a line of text ("Wg" reaches from ascent to descent).
    return QFontMetrics(makeFont(fontName, points, styleBits)).height();
}

QIcon drawnIcon(int size, const std::function<void(QPainter&)>& draw)
{
    constexpr qreal kGrid = 20;
    QPixmap pixmap(size, size);
    // A new pixmap's contents are undefined, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // kGrid is a floating-point value, so a size of 16 scales by 0.8 where a whole-number division
    // would give 0. At size 40 the grid point (10, 10) lands on pixel (20, 20).
    painter.scale(size / kGrid, size / kGrid);
    draw(painter);
    // Drawing has to be finished before the pixmap is handed to the icon.
    painter.end();
    return QIcon(pixmap);
}

int32_t ShowColorDialog(int32_t initialColor)
{
    // Every negative value starts at black, not only -1.
    const gdi::COLORREF start = initialColor < 0 ? 0 : static_cast<gdi::COLORREF>(initialColor);
    const QColor chosen = QColorDialog::getColor(QColor(gdi::GetRValue(start), gdi::GetGValue(start), gdi::GetBValue(start)),
                                                 FindLoadedForm("frmmain"));
    // The colour is invalid after a cancel. Black is stored as 0, so a negative result is needed
    // to tell the two apart.
    if (!chosen.isValid()) return -1;
    return static_cast<int32_t>(gdi::RGB(chosen.red(), chosen.green(), chosen.blue()));
}

std::string GetControlNameFromHwnd(const QWidget& form, const QWidget* window)
{
    for (const QWidget* control : form.findChildren<QWidget*>()) {
        // Only pointers are compared, so nullptr gives "Not Found"; so does the form itself, which
        // is not among its own children.
        if (control == window) return control->objectName().toStdString();
    }
    return "Not Found";
}

int32_t FindListIndexByText(const QStringList& entries, std::string_view text)
{
    for (qsizetype index = 0; index < entries.size(); ++index) {
        if (rw::codepage::equalsNoCase(fromQt(entries[index]), text)) return static_cast<int32_t>(index);
    }
    // With three entries and no match this gives 2, the same answer as a match on the last entry.
    return static_cast<int32_t>(entries.size()) - 1;
}

int32_t FindListIndexByText(const QListWidget& list, std::string_view text)
{
    QStringList entries;
    for (int row = 0; row < list.count(); ++row) entries << list.item(row)->text();
    return FindListIndexByText(entries, text);
}

int32_t FindListIndexByText(const QComboBox& list, std::string_view text)
{
    QStringList entries;
    for (int index = 0; index < list.count(); ++index) entries << list.itemText(index);
    return FindListIndexByText(entries, text);
}

int32_t IsNumericEntryKey(int32_t keyCode)
{
    static constexpr std::string_view kAllowed = "008,013,037,039,046,048,049,050,051,052,053,054,055,056,057";
    char code[16];
    // Padding to three digits stops a short code from matching inside a longer one: 8 becomes
    // "008" and cannot hit "048". The digit 5 has code 53, found as "053" at offset 40, so the
    // result is 41; the letter A, "065", is not found and gives 0.
    std::snprintf(code, sizeof code, "%03d", static_cast<int>(keyCode));
    const size_t position = kAllowed.find(code);
    // One is added because "008" stands at offset 0, which would otherwise look like a refusal.
    return position == std::string_view::npos ? 0 : static_cast<int32_t>(position) + 1;
}

bool isRefusedNumericKey(const QKeyEvent& event)
{
    // The window's own keys reach a field's filter first here: Tab and
    // Shift+Tab move the focus (the field's leave check runs), ESC cancels.
    const int key = event.key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape) return false;
    const QString text = event.text();
    // The empty test must come first, as front() needs at least one character.
    return !text.isEmpty() && IsNumericEntryKey(text.front().unicode()) == 0;
}

void InstallNumericKeyFilter(QWidget& field) { field.installEventFilter(new NumericKeyFilter(&field)); }

void WaitForMouseRelease()
{
    // Messages run once before the first reading, so a release still waiting in the queue can be
    // handled.
    QCoreApplication::processEvents();
    while (GETMOUSEBUTTON() != 0) WaitSeconds(kInputPollSeconds);
}

// Waiting for the release as well keeps one long press from also ending a second wait that
// follows.
void WaitForEscKey()
{
    while (GETESCKEY() == 0) WaitSeconds(kInputPollSeconds);
    while (GETESCKEY() != 0) WaitSeconds(kInputPollSeconds);
}

} // namespace relaywright
