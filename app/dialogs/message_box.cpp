/*
 * Shows a message to the user and returns the code of the button that answered it. The free
 * functions all lead to showMessage, which passes the message to an installed handler or else
 * builds a frmMsgBox, fills it with SetupShownText, places it, runs it modally and reads the
 * answer from its PRV_ fields. SetupShownText works from the inside out, from icon and buttons
 * through text and panel to the window, because each size depends on the ones before it. It
 * expects a freshly made form, since createButtons appends to Command1 and buttonResults_ without
 * clearing them.
 */
#include "app/dialogs/message_box.h"

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box_icons.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <utility>

namespace relaywright {

namespace {

// Layout figures of the form, in pixels.
constexpr double kMessageFontPoints = 9.75;
constexpr std::string_view kMessageFontName = "Microsoft Sans Serif";
// The twips figures convert at 15 to the pixel: 1335 / 15 = 89 here, and 495 / 15 = 33 for
// kButtonsAboveBottom.
constexpr int kButtonWidth = 89;  // 1335 twips
constexpr int kButtonHeight = 23; // 345 twips
constexpr int kButtonGap = 6;
constexpr int kMinPanelWidth = 300;
constexpr int kMinPanelHeight = 75;
constexpr int kPanelMargin = 15;
constexpr int kIconLeft = 12;
constexpr int kIconTop = 11;
constexpr int kTextGapAfterIcon = 25;
constexpr int kTextLeftWithoutIcon = 10;
constexpr int kTextRightMargin = 12;
constexpr int kPanelExtraHeight = 35;
constexpr int kWindowExtraWidth = 7;
constexpr int kWindowExtraHeight = 100;
constexpr int kCheckBoxExtraHeight = 20;
constexpr int kCheckBoxLeft = 40;           // 600 twips
constexpr int kButtonsAboveBottom = 33;     // 495 twips
constexpr int kCheckBoxAboveButtons = 20;   // 300 twips

// Returns a reference, so SetProgramMessageHandler can swap the stored handler in place. As a
// function-local static it is constructed on first use, whatever the initialisation order of other
// globals.
ProgramMessageHandler& messageHandler()
{
    static ProgramMessageHandler handler;
    return handler;
}

// CR LF, CR and LF all end a line of the message.
QString withPlainLineBreaks(QString text)
{
    // The pair has to go first: replacing lone CRs first would turn each CR LF into two line
    // breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

int widestLine(const QString& text, const QFont& font)
{
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, metrics.horizontalAdvance(line));
    return static_cast<int>(std::ceil(widest));
}

// The number of lines the text box shows its text in, after wrapping.
int wrappedLineCount(QTextEdit& box)
{
    QTextDocument& document = *box.document();
    int lines = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        document.documentLayout()->blockBoundingRect(block); // lays the block out
        // A block with no lines of its own still counts as one, so a blank line in the message
        // keeps its height.
        lines += std::max(1, block.layout()->lineCount());
    }
    return lines;
}

// The height of a line of the text box: the font's text height (that of
// "_^"), rounded up as the edit lays its lines out.
int messageLineHeight(const QFont& font)
{
    return static_cast<int>(std::ceil(QFontMetricsF(font).height()));
}

// Changes one role in a copy of the palette, so the widget's other colours stay as they were.
void setBackground(QWidget& widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette colours = widget.palette();
    colours.setColor(role, colour);
    widget.setPalette(colours);
}

} // namespace

std::optional<MessageButtonSet> messageButtonSet(MessageBoxFlags flags)
{
    using namespace msgbox;
    // Only the low four bits choose the set: 291 (256 + 32 + 3) gives 291 & 15 = 3, Yes/No/Cancel.
    // The two numbers ending each set are zero-based indexes into its buttons, for ESC and for the
    // close box.
    switch (flags & kButtonSetMask) {
    case kOk: return MessageButtonSet{{{"Ok", kResultOk}}, 0, 0};
    case kOkCancel: return MessageButtonSet{{{"&Ok", kResultOk}, {"&Cancel", kResultCancel}}, 1, 1};
    case kAbortRetryIgnore:
        // The one set where the two differ: ESC presses Ignore (index 2), while the close box
        // answers Abort (index 0).
        return MessageButtonSet{{{"&Abort", kResultAbort}, {"&Retry", kResultRetry}, {"&Ignore", kResultIgnore}}, 2, 0};
    case kYesNoCancel:
        return MessageButtonSet{{{"&Yes", kResultYes}, {"&No", kResultNo}, {"&Cancel", kResultCancel}}, 2, 2};
    // There is no Cancel here, so both ESC and the close box answer No.
    case kYesNo: return MessageButtonSet{{{"&Yes", kResultYes}, {"&No", kResultNo}}, 1, 1};
    case kRetryCancel: return MessageButtonSet{{{"&Retry", kResultRetry}, {"&Cancel", kResultCancel}}, 1, 1};
    case kYesNoToAll:
        // The accelerators of the "To All" buttons are E and O, because Y and N already belong to
        // the first two.
        return MessageButtonSet{{{"&Yes", kResultYes},
                                 {"&No", kResultNo},
                                 {"Y&es To All", kResultYesToAll},
                                 {"N&o To All", kResultNoToAll},
                                 {"&Cancel", kResultCancel}},
                                4,
                                4};
    case kOpenDeleteKeep:
        return MessageButtonSet{{{"&Open It", kResultOpen}, {"&Delete It", kResultDelete}, {"&Keep It", kResultKeep}},
                                2,
                                2};
    default: return std::nullopt;
    }
}

// Follows the same rule as createButtons and focusButton, and must change together with them. For
// 260 (256 + 4) it gives buttons[1], No, which is 7; for 256 alone the set has one button, so the
// second-button flag is ignored and Ok, 1, results.
int32_t messageDefaultResult(MessageBoxFlags flags)
{
    const auto set = messageButtonSet(flags);
    if (!set) return 0;
    const bool second = (flags & msgbox::kDefaultButton2) != 0 && set->buttons.size() > 1;
    return set->buttons[second ? 1 : 0].result;
}

// Image1 and Text1 are children of Picture1, so their geometry is relative to the panel; Check1
// and the later buttons are placed relative to the form.
frmMsgBox::frmMsgBox(QWidget* parent)
    : FormDialog(parent),
      Picture1(new QWidget(this)),
      Image1(new QLabel(Picture1)),
      Text1(new QTextEdit(Picture1)),
      Check1(new QCheckBox(this))
{
    setObjectName(QStringLiteral("frmMsgBox"));
    setFont(makeFont(kMessageFontName, kMessageFontPoints, 0));
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->hide();
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFrameShape(QFrame::NoFrame);
    Text1->setReadOnly(true);
    // Comes after setReadOnly, which picks interaction flags of its own; this also allows
    // selecting with the keyboard.
    Text1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Keeps the text out of the Tab order, while a click can still focus it for selecting.
    Text1->setFocusPolicy(Qt::ClickFocus);
    // Without scroll bars, text beyond the box could not be reached, so SetupShownText must make
    // the box as tall as the wrapped lines.
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The text wraps at a width set explicitly rather than at the widget's own, so lines can be
    // counted before Text1 has its geometry.
    Text1->setLineWrapMode(QTextEdit::FixedPixelWidth);
    // With no margin, line count times line height is the whole height of the text.
    Text1->document()->setDocumentMargin(0);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->hide();
    // Keeps the result current on each change, so it can be read after the box closes without
    // asking the control.
    connect(Check1, &QCheckBox::toggled, this, [this](bool ticked) { PRV_CheckValue = ticked ? 1 : 0; });
    finishLoading();
}

void frmMsgBox::ApplyColors()
{
    // The base class goes first, so that the text box's own background is what remains.
    FormDialog::ApplyColors();
    setBackground(*Text1, QPalette::Base, InterfaceColor(2));
}

void frmMsgBox::createButtons(MessageBoxFlags flags)
{
    const auto set = messageButtonSet(flags);
    if (!set) {
        // A programming error: say so, then offer a single button with no result.
        int32_t ignored = 0;
        // This opens a second box from inside the first one's setup. It asks for kOk, a known set,
        // so the nesting stops there.
        ShowMessageBox("not found", msgbox::kOk, "", nullptr, "", 0, &ignored, 0, kMessageMaxWidth);
    }
    const std::vector<MessageButton> buttons = set ? set->buttons : std::vector<MessageButton>{{"Ok", 0}};
    for (const MessageButton& spec : buttons) {
        auto* button = new QPushButton(toQt(spec.caption), this);
        button->setObjectName(QStringLiteral("Command1"));
        button->setFixedSize(kButtonWidth, kButtonHeight);
        // Lets Enter press whichever button has the focus.
        button->setAutoDefault(true);
        // Copied for the lambda, because `spec` refers into the local `buttons`, which is gone by
        // the time of a click.
        const int32_t result = spec.result;
        connect(button, &QPushButton::clicked, this, [this, result] {
            PRV_ButtonClicked = result;
            accept();
        });
        // Both lists grow together: index i must mean the same button in each, as the ESC and
        // close box indexes are used on them.
        Command1.push_back(button);
        buttonResults_.push_back(result);
    }
    // -1 means no such button: ESC then does nothing and the close box leaves the result at 0.
    escapeIndex_ = set ? set->escapeIndex : -1;
    closeBoxIndex_ = set ? set->closeBoxIndex : -1;
    secondButtonFocused_ = (flags & msgbox::kDefaultButton2) != 0 && Command1.size() > 1;
}

void frmMsgBox::Setup(std::string_view msg_text, MessageBoxFlags buttons, std::string_view msg_title,
                      std::string_view chk_text, int32_t chk_value, int32_t font_size, int32_t max_width)
{
    SetupShownText(toQt(msg_text), buttons, msg_title, chk_text, chk_value, font_size, max_width);
}

void frmMsgBox::SetupShownText(const QString& msg_text, MessageBoxFlags buttons, std::string_view msg_title,
                               std::string_view chk_text, int32_t chk_value, int32_t font_size, int32_t max_width)
{
    PRV_Canceled = false;
    closeBoxIndex_ = -1;

    // Icon, and where the text starts.
    int textLeft = kTextLeftWithoutIcon;
    const QPixmap icon = messageBoxIcon(buttons & msgbox::kIconMask);
    // The picture is null when the flags hold no known icon; the text then starts at
    // kTextLeftWithoutIcon.
    if (!icon.isNull()) {
        Image1->setPixmap(icon);
        Image1->setGeometry(kIconLeft, kIconTop, icon.width(), icon.height());
        Image1->show();
        textLeft = icon.width() + kTextGapAfterIcon;
    }
    setBackground(*Picture1, QPalette::Window, InterfaceColor(2));

    // A check text of blanks counts as none. The check value then stays at its initial 0, whatever
    // chk_value says.
    const bool hasCheckBox = !rw::le::trim(chk_text).empty();
    if (hasCheckBox) {
        Check1->setText(toQt(chk_text));
        Check1->setChecked(chk_value != 0);
        // Set directly as well, since toggled is not emitted when setChecked changes nothing. Any
        // non-zero value becomes 1.
        PRV_CheckValue = chk_value != 0 ? 1 : 0;
        Check1->show();
    } else {
        Check1->setText(QString());
        Check1->hide();
    }

    createButtons(buttons);
    const int count = static_cast<int>(Command1.size());
    // Three buttons take 89 * 3 + 6 * 2 = 279 pixels, five take 469.
    const int rowWidth = kButtonWidth * count + kButtonGap * (count - 1);
    const int minPanelWidth = std::max(rowWidth, kMinPanelWidth);
    // The button row can widen the limit: five buttons raise a max_width of 450 to 469, so the
    // panel is not held narrower than the row.
    const int maxWidth = std::max(max_width, rowWidth);

    setBackground(*Text1, QPalette::Base, InterfaceColor(2));
    setBackground(*Text1, QPalette::Text, InterfaceColor(3));
    if (font_size > 0) {
        QFont sized = font();
        // The form and Text1 need the same font: width and line height are measured with the
        // form's, while the text is laid out with Text1's.
        sized.setPointSize(font_size);
        setFont(sized);
        Text1->setFont(sized);
    }

    const QString text = withPlainLineBreaks(msg_text);
    const int textWidth = widestLine(text, font());
    int boxWidth = textWidth;
    // Without an icon and with one button, margins take 10 + 12 = 22 pixels and the panel runs
    // from 300 to 450. Text 200 wide gets a box of 278 (panel 300), 350 keeps its own width (panel
    // 372), and 600 is cut to 428 and wraps (panel 450).
    if (textWidth + textLeft + kTextRightMargin > maxWidth) {
        boxWidth = maxWidth - textLeft - kTextRightMargin;
    } else if (minPanelWidth > textWidth + textLeft + kTextRightMargin) {
        boxWidth = minPanelWidth - textLeft - kTextRightMargin;
    }
    // The wrap width must be set before the lines are counted, since the count decides both the
    // alignment and the height.
    Text1->setLineWrapColumnOrWidth(boxWidth);
    Text1->setPlainText(text);
    const int lines = wrappedLineCount(*Text1);
    QTextOption option = Text1->document()->defaultTextOption();
    option.setAlignment(lines == 1 ? Qt::AlignHCenter : Qt::AlignLeft);
    Text1->document()->setDefaultTextOption(option);
    const int boxHeight = lines * messageLineHeight(font());

    const int panelWidth = textLeft + boxWidth + kTextRightMargin;
    const int panelHeight = std::max(boxHeight + kPanelExtraHeight, kMinPanelHeight);
    Picture1->setGeometry(kPanelMargin, kPanelMargin, panelWidth, panelHeight);
    Text1->setGeometry(textLeft, (panelHeight - boxHeight) / 2, boxWidth, boxHeight);

    setWindowTitle(toQt(rw::le::trim(msg_title)));

    const int windowWidth = 2 * kPanelMargin + panelWidth + kWindowExtraWidth;
    const int windowHeight = panelHeight + kWindowExtraHeight + (hasCheckBox ? kCheckBoxExtraHeight : 0);
    // The figures above are for the whole window, but setFixedSize takes the inside, so the
    // allowance for borders and caption comes off.
    setFixedSize(windowWidth - kFrameWidthAllowance, windowHeight - kFrameHeightAllowance);

    // width() and height() already give the new inside size here, so the buttons must be placed
    // after setFixedSize.
    const int buttonsTop = height() - kButtonsAboveBottom;
    int left = (width() - rowWidth) / 2;
    for (QPushButton* button : Command1) {
        button->move(left, buttonsTop);
        left += kButtonWidth + kButtonGap;
    }
    // Sized first, because its height decides how far above the buttons it goes.
    Check1->adjustSize();
    Check1->move(kCheckBoxLeft, buttonsTop - kCheckBoxAboveButtons - Check1->height());

    if (QPushButton* button = focusButton()) button->setFocus();
}

// Null until createButtons has run. Index 1 is within range because secondButtonFocused_ is set
// only when there are at least two buttons.
QPushButton* frmMsgBox::focusButton() const
{
    if (Command1.empty()) return nullptr;
    return Command1[secondButtonFocused_ ? 1 : 0];
}

void frmMsgBox::activated()
{
    // SetupShownText asks for the focus before the box is shown; this asks again for the same
    // button.
    if (QPushButton* button = focusButton()) button->setFocus();
}

void frmMsgBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Goes through click(), so ESC stores the result and closes the box just as the mouse
        // does. The event stops here even without an ESC button, so the base class's own ESC
        // handling does not run.
        if (escapeIndex_ >= 0) Command1[static_cast<size_t>(escapeIndex_)]->click();
        return;
    }
    FormDialog::keyPressEvent(event);
}

void frmMsgBox::closeEvent(QCloseEvent* event)
{
    PRV_Canceled = true;
    // Takes the result without clicking the button, as the window is already closing. With index
    // -1 the result stays 0.
    if (closeBoxIndex_ >= 0) PRV_ButtonClicked = buttonResults_[static_cast<size_t>(closeBoxIndex_)];
    FormDialog::closeEvent(event);
}

ProgramMessageHandler SetProgramMessageHandler(ProgramMessageHandler handler)
{
    // The old handler is returned, so a caller can put it back by passing it in again.
    return std::exchange(messageHandler(), std::move(handler));
}

namespace {

// `text` is the message as the program keeps it, `shown` as the box shows it.
int32_t showMessage(std::string text, const QString& shown, MessageBoxFlags flags, std::string_view title, QWidget* owner,
                    std::string_view checkText, int32_t checkValue, int32_t* checkResult, int32_t fontSize,
                    int32_t maxWidth)
{
    const std::string shownTitle = title.empty() ? std::string(kProgramTitle) : std::string(title);
    if (const auto& handler = messageHandler()) {
        const ProgramMessage message{std::move(text), shown, flags, rw::le::trim(shownTitle), std::string(checkText),
                                     checkValue, maxWidth, owner};
        // The handler answers in place of the user: no form is made, and its result and check
        // value go straight back to the caller.
        const ProgramMessageAnswer answer = handler(message);
        if (checkResult) *checkResult = answer.checkValue;
        return answer.result;
    }

    // An hourglass the caller set does not show over the box.
    const bool hadOverrideCursor = QGuiApplication::overrideCursor() != nullptr;
    // Override cursors form a stack. The arrow is pushed only over an existing cursor and popped
    // below under the same condition, so the caller's cursor returns.
    if (hadOverrideCursor) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);

    frmMsgBox box;
    // The added space is measured with the last line; the handler above gets the text without it.
    box.SetupShownText(shown + QLatin1Char(' '), flags, shownTitle, checkText, checkValue, fontSize, maxWidth);
    box.winId(); // made now, so that its frame counts in the placement
    // Centring needs the final size, so it follows SetupShownText.
    if (owner) {
        CenterFormOnForm(*owner, box, 0, 0);
    } else if (const QWidget* mainWindow = FindLoadedForm("frmmain")) {
        CenterFormOnForm(*mainWindow, box, 0, 0);
    } else {
        CenterFormOnScreen(box);
    }
    box.exec();
    // Handles events still waiting, such as repaints of what the box covered, before the caller
    // goes on. Other code of the program can run during this call.
    QCoreApplication::processEvents();

    if (checkResult) *checkResult = box.PRV_CheckValue;
    if (hadOverrideCursor) QGuiApplication::restoreOverrideCursor();
    return box.PRV_ButtonClicked;
}

} // namespace

int32_t ShowMessageBox(std::string_view text, MessageBoxFlags flags, std::string_view title, QWidget* owner,
                       std::string_view checkText, int32_t checkValue, int32_t* checkResult, int32_t fontSize,
                       int32_t maxWidth)
{
    return showMessage(std::string(text), toQt(text), flags, title, owner, checkText, checkValue, checkResult, fontSize, maxWidth);
}

int32_t ShowUnicodeMessageBox(const QString& text, MessageBoxFlags buttons, MessageBoxFlags icon, QWidget* owner)
{
    int32_t ignored = 0;
    // The code-page copy goes into the message record, the original onto the screen. With no
    // default-button flag, the first button has the focus.
    return showMessage(fromQt(text), text, buttons + icon, "", owner, "", 0, &ignored, 0, kMessageMaxWidth);
}

int32_t ShowMessageBoxSimple(std::string_view text, MessageBoxFlags buttons, MessageBoxFlags icon,
                             MessageBoxFlags defaultButton, std::string_view title, QWidget* owner)
{
    int32_t ignored = 0;
    // Adding works as long as each argument stays within its own bits: 4 + 48 + 256 = 308 is
    // Yes/No, warning, second button. Two icons would add up to another one: 32 + 32 = 64.
    return ShowMessageBox(text, buttons + icon + defaultButton, title, owner, "", 0, &ignored, 0, kMessageMaxWidth);
}

user::MessageBoxHandler RouteEngineMessageBoxes()
{
    return user::SetMessageBoxHandler([](const user::MessageBoxRequest& request) {
        // The mask is 0x17F, so any other bit of the request is dropped: 0x40124 becomes 0x124,
        // Yes/No with a question icon and the second button focused. Result codes 1 to 7 equal the
        // Windows values IDOK to IDNO and need no translation.
        constexpr MessageBoxFlags kKnownBits = msgbox::kButtonSetMask | msgbox::kIconMask | msgbox::kDefaultButton2;
        int32_t ignored = 0;
        return ShowMessageBox(fromQt(request.text), static_cast<MessageBoxFlags>(request.type) & kKnownBits,
                              fromQt(request.caption), nullptr, "", 0, &ignored, 0, kMessageMaxWidth);
    });
}

} // namespace relaywright
