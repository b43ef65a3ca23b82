/*
 * Asks how wires are to be numbered, shows a sample of the chosen format and has the engine number
 * the diagram. Stored choices are loaded into the controls while loading_ mutes the change
 * handlers; after that, choices() reads the controls afresh for the sample, the generating and the
 * storing. Leaving a text box tidies its text, and Generate checks the base before anything in the
 * diagram changes. Closing the dialog stores the choices, whether or not numbers were generated.
 */
#include "app/documents/wire_number_dialog.h"

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/program_window.h"
#include "app/dialogs/typed_text_refusal.h"
#include "app/display/diagram_modified.h"
#include "app/display/diagram_surfaces.h"
#include "app/editing/undo_service.h"
#include "app/help/active_help.h"
#include "engine/rw16.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace relaywright {

namespace {

constexpr int kFormWidth = 540, kFormHeight = 400;
constexpr int kButtonGap = twipsToPixels(300), kButtonsFromBottom = twipsToPixels(330);
constexpr int32_t kHelpGenerateWireNumbers = 29;
constexpr int32_t kHelpWiresMenu = 7, kHelpGenerateItem = 1;
constexpr QSize kPictureSize(150, 76);

// Pictures of three wires meeting at a connection point between three
// contacts, numbered 0 at the ends of the wires only, 1 at the ends and at
// the connection point, 2 as three separate wires.
QPixmap connectionPicture(int kind)
{
    QPixmap picture(kPictureSize);
    picture.fill(Qt::white);
    QPainter p(&picture);
    QFont font = p.font();
    font.setPixelSize(11);
    p.setFont(font);
    const int wireY = 24, junctionX = 75, lowerY = 58;
    // Draws two parallel bars 3 pixels either side of the centre, upright ones for a contact in
    // the horizontal wire and flat ones for the contact in the vertical wire.
    const auto contact = [&](int x, int y, bool upright) {
        p.setPen(QPen(Qt::black, 2));
        if (upright) {
            p.drawLine(x - 3, y - 7, x - 3, y + 7);
            p.drawLine(x + 3, y - 7, x + 3, y + 7);
        } else {
            p.drawLine(x - 7, y - 3, x + 7, y - 3);
            p.drawLine(x - 7, y + 3, x + 7, y + 3);
        }
    };
    const auto number = [&](const char* text, int x, int y) {
        p.setPen(QColor(0, 0, 160));
        p.drawText(QRect(x - 10, y - 8, 20, 14), Qt::AlignCenter, QString::fromLatin1(text));
    };
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(18, wireY, 132, wireY);
    // The vertical wire is drawn in two pieces that leave the contact's gap open: it stops at 55
    // and goes on at 61, just where the bars of the contact at 58 lie.
    p.drawLine(junctionX, wireY, junctionX, lowerY - 3);
    p.drawLine(junctionX, lowerY + 3, junctionX, kPictureSize.height() - 4);
    p.setBrush(Qt::black);
    p.drawEllipse(QPoint(junctionX, wireY), 2, 2);
    contact(14, wireY, true);
    contact(136, wireY, true);
    contact(junctionX, lowerY, false);
    // Separate wires get three different numbers, so this kind returns before the shared number 5
    // is drawn.
    if (kind == 2) {
        number("5", 38, wireY - 9);
        number("6", 112, wireY - 9);
        number("7", junctionX + 12, lowerY - 16);
        return picture;
    }
    number("5", 30, wireY - 9);
    number("5", 120, wireY - 9);
    number("5", junctionX + 12, lowerY - 14);
    if (kind == 1) number("5", junctionX + 10, wireY - 9);
    return picture;
}

QLabel* pictureLabel(int kind, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(connectionPicture(kind));
    // Two pixels more than the picture each way, 152 by 78, leave room for the one-pixel box so
    // that it covers none of the picture.
    label->setFixedSize(kPictureSize + QSize(2, 2));
    label->setFrameShape(QFrame::Box);
    return label;
}

} // namespace

frmGenerateWireNumbers::frmGenerateWireNumbers(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmGenerateWireNumbers"));
    setWindowTitle(QStringLiteral(" Generate Wire Numbers"));
    setFixedSize(kFormWidth, kFormHeight);
    // The controls must exist before loadChoices, which sets them without testing for null.
    buildControls();
    finishLoading();
    loadChoices();
}

void frmGenerateWireNumbers::buildControls()
{
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(12, 12, 12, 0);

    auto* single = new QGridLayout;
    ctoptConnectionType[0] =
        new QRadioButton(QStringLiteral("Treat all of the wires at connection points as a single wire"), content);
    single->addWidget(ctoptConnectionType[0], 0, 0, Qt::AlignTop);
    // The two extra options get a parent of their own because radio buttons exclude one another
    // within a parent; placed directly in content, they would switch off the connection type.
    auto* extraPanel = new QWidget(content);
    auto* extraRows = new QVBoxLayout(extraPanel);
    extraRows->setContentsMargins(22, 0, 0, 0);
    ctoptOneWireExtraLabels[0] = new QRadioButton(QStringLiteral("End of wires only"), extraPanel);
    ctoptOneWireExtraLabels[1] = new QRadioButton(QStringLiteral("End of wires and connection points"), extraPanel);
    for (QRadioButton* option : ctoptOneWireExtraLabels) {
        extraRows->addWidget(option);
        // Changing the choice toggles both buttons; acting only on the one switched on updates the
        // picture once.
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on) showExtraLabelsPicture();
        });
    }
    extraRows->addStretch();
    single->addWidget(extraPanel, 1, 0);
    for (int kind : {0, 1}) picConnectionType[static_cast<size_t>(kind)] = pictureLabel(kind, content);
    // Picture 1 lies exactly over picture 0.
    single->addWidget(picConnectionType[0], 0, 1, 2, 1, Qt::AlignTop);
    single->addWidget(picConnectionType[1], 0, 1, 2, 1, Qt::AlignTop);
    single->setColumnStretch(0, 1);

    ctoptConnectionType[1] =
        new QRadioButton(QStringLiteral("Treat all of the wires at connection points as separate wires"), content);
    single->addWidget(ctoptConnectionType[1], 2, 0, Qt::AlignTop);
    picConnectionType[2] = pictureLabel(2, content);
    single->addWidget(picConnectionType[2], 2, 1, Qt::AlignTop);
    single->setVerticalSpacing(10);
    rows->addLayout(single);

    rows->addSpacing(8);
    rows->addWidget(new QLabel(QStringLiteral("Wire Number Format:"), content));
    ctcomboFormatTypes = new QComboBox(content);
    // The index of an entry is the format number that is stored and handed to the engine, so
    // reordering the entries would change what stored choices mean. The same holds for the
    // separators below.
    ctcomboFormatTypes->addItems({QStringLiteral("Sequential Number"), QStringLiteral("Rung Number + Sequential Number"),
                                  QStringLiteral("Rung Number + Lowercase Letter"),
                                  QStringLiteral("Rung Number + Uppercase Letter")});
    rows->addWidget(ctcomboFormatTypes);

    auto* parts = new QGridLayout;
    txtPrefix = new QLineEdit(content);
    // The limit also cuts text set by the program, so a longer stored prefix would load as its
    // first ten characters.
    txtPrefix->setMaxLength(10);
    RefuseCharactersTheCodePageLacks(*txtPrefix);
    ctcomboSeparator = new QComboBox(content);
    ctcomboSeparator->addItems({QStringLiteral("None"), QStringLiteral("Space"), QStringLiteral("Dash"),
                                QStringLiteral("Period")});
    txtBase = new QLineEdit(content);
    txtBase->setMaxLength(5);
    RefuseCharactersTheCodePageLacks(*txtBase);
    txtSuffix = new QLineEdit(content);
    txtSuffix->setMaxLength(10);
    RefuseCharactersTheCodePageLacks(*txtSuffix);
    lblBase = new QLabel(content);
    parts->addWidget(new QLabel(QStringLiteral("Prefix"), content), 0, 0);
    parts->addWidget(new QLabel(QStringLiteral("Separator"), content), 0, 1);
    parts->addWidget(lblBase, 0, 2);
    parts->addWidget(new QLabel(QStringLiteral("Suffix"), content), 0, 3);
    parts->addWidget(txtPrefix, 1, 0);
    parts->addWidget(ctcomboSeparator, 1, 1);
    parts->addWidget(txtBase, 1, 2);
    parts->addWidget(txtSuffix, 1, 3);
    rows->addLayout(parts);

    lblSample = new QLabel(content);
    lblSample->setObjectName(QStringLiteral("lblSample"));
    lblSample->setAlignment(Qt::AlignCenter);
    lblSample->setFrameShape(QFrame::Panel);
    lblSample->setFrameShadow(QFrame::Sunken);
    lblSample->setMinimumHeight(40);
    rows->addSpacing(8);
    rows->addWidget(lblSample);
    rows->addStretch();

    // Typing updates the sample at once, while the event filter tidies the text only when the box
    // loses the focus.
    for (QLineEdit* box : {txtPrefix, txtBase, txtSuffix}) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, [this] { refreshSample(); });
    }
    connect(ctcomboSeparator, &QComboBox::currentIndexChanged, this, [this] { refreshSample(); });
    connect(ctcomboFormatTypes, &QComboBox::currentIndexChanged, this, [this] { formatChosen(); });

    // The helper sets both button pointers, so the caption can be replaced only after it. The
    // layout on resizing relies on these buttons too.
    addOkCancelButtons(cmdGenerate, cmdCancel, [this] { generateClicked(); });
    cmdGenerate->setText(QStringLiteral("Generate"));
}

void frmGenerateWireNumbers::loadChoices()
{
    const WireNumberChoices c = ReadWireNumberChoices();
    // Any stored value other than 1 selects the first option, so one button of the pair ends up
    // checked; the extra labels are read the same way.
    ctoptConnectionType[c.separateConnections == 1 ? 1 : 0]->setChecked(true);
    ctoptOneWireExtraLabels[c.extraLabels == 1 ? 1 : 0]->setChecked(true);
    ctcomboSeparator->setCurrentIndex(c.separator);
    // The format is set while loading_ still holds, as formatChosen would otherwise rewrite the
    // base text and work on half-loaded choices.
    ctcomboFormatTypes->setCurrentIndex(c.format);
    txtPrefix->setText(toQt(c.prefix));
    txtBase->setText(toQt(c.base));
    txtSuffix->setText(toQt(c.suffix));
    // Has to be cleared before refreshSample below, which would otherwise return and leave the
    // sample blank. The base caption is set here by hand because formatChosen was muted.
    loading_ = false;
    lblBase->setText(toQt(baseCaption(c.format)));
    showExtraLabelsPicture();
    refreshSample();
    QPalette colours = lblSample->palette();
    colours.setColor(QPalette::Window, InterfaceColor(1));
    lblSample->setPalette(colours);
    // A label does not paint its palette's window colour by itself, so the new background shows
    // only with this switched on.
    lblSample->setAutoFillBackground(true);
    ShowActiveHelpTopic(GETACTIVEHELPID(kHelpGenerateWireNumbers, 0, 0, 0, 0));
}

// Gives the texts as they stand in the boxes, blanks included; a box that still has the focus has
// not been trimmed yet.
WireNumberChoices frmGenerateWireNumbers::choices() const
{
    WireNumberChoices c;
    c.separateConnections = ctoptConnectionType[1]->isChecked() ? 1 : 0;
    c.extraLabels = ctoptOneWireExtraLabels[1]->isChecked() ? 1 : 0;
    c.separator = ctcomboSeparator->currentIndex();
    c.format = ctcomboFormatTypes->currentIndex();
    c.prefix = fromQt(txtPrefix->text());
    c.base = fromQt(txtBase->text());
    c.suffix = fromQt(txtSuffix->text());
    return c;
}

void frmGenerateWireNumbers::formatChosen()
{
    if (loading_) return;
    const int32_t format = ctcomboFormatTypes->currentIndex();
    lblBase->setText(toQt(baseCaption(format)));
    // The present base is converted and not simply cleared, so baseForFormat decides what of it
    // suits the new format.
    txtBase->setText(toQt(baseForFormat(format, fromQt(txtBase->text()))));
    // Needed even though a changed base refreshes the sample through its signal: when the base
    // stays the same, the format alone has changed and no signal comes.
    refreshSample();
}

void frmGenerateWireNumbers::showExtraLabelsPicture()
{
    const bool atConnectionPoints = ctoptOneWireExtraLabels[1]->isChecked();
    // Both pictures share one grid cell, so exactly one may be visible; otherwise the upper one
    // would cover the other.
    picConnectionType[0]->setVisible(!atConnectionPoints);
    picConnectionType[1]->setVisible(atConnectionPoints);
}

void frmGenerateWireNumbers::refreshSample()
{
    if (loading_) return;
    // The sample's lines end in CR LF; they are reduced to LF, the line break a label uses.
    lblSample->setText(toQt(wireNumberSample(choices())).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

bool frmGenerateWireNumbers::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && event->type() == QEvent::FocusIn) {
        // The timer belongs to the box, so it lapses if the box is destroyed before it fires.
        QTimer::singleShot(0, box, [box] { box->selectAll(); }); // after a click has placed the caret
    } else if (box && event->type() == QEvent::FocusOut) {
        const std::string text = fromQt(box->text());
        const std::string left =
            box == txtBase ? enteredBase(ctcomboFormatTypes->currentIndex(), text) : rw::le::trim(text);
        // Written back only when it differs, because setText would clear the box's undo history
        // and move the caret.
        if (left != text) box->setText(toQt(left));
    }
    // The focus events are passed on, so the boxes still handle them in the usual way.
    return FormDialog::eventFilter(watched, event);
}

void frmGenerateWireNumbers::generateClicked()
{
    const WireNumberChoices c = choices();
    // This check comes before RecordUndo, so a refused base leaves neither an undo step nor a
    // change in the diagram, and the dialog stays open.
    if (!wireNumberBaseValid(c.format, c.base)) {
        ShowMessageBox(invalidBaseMessage(c.format), msgbox::kOk | msgbox::kIconInformation,
                       "Invalid Base Text Character", this, "", 0, nullptr, 0, kMessageMaxWidth);
        // Gaining the focus also makes the event filter select the whole base, ready to be typed
        // over.
        txtBase->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Must come before the engine call, so that the undo step holds the diagram as it was without
    // the new numbers.
    RecordUndo(kUndoGenerateWireNumbers);
    // The texts are trimmed again because Generate can be triggered while a box still has the
    // focus. The temporary strings last until the call returns, so the engine gets valid pointers
    // for its duration. The two switches go in as -1 for on and 0 for off.
    GENERATEWIRENUMBERS(c.format, rw::le::trim(c.prefix).c_str(), rw::le::trim(c.base).c_str(),
                        rw::le::trim(c.suffix).c_str(), c.separator, c.separateConnections == 1 ? -1 : 0,
                        c.extraLabels == 1 ? -1 : 0);
    rw::WIRENUMBERLABELCOUNT none{};
    ACCESSWIRENUMBERLABELCOUNTARRAY(-1, 0, none);
    SetDiagramModified();
    RedrawDiagramWindows();
    // Closing comes last and leads to done(), which stores the choices just used.
    accept();
}

void frmGenerateWireNumbers::activated()
{
    // Only the first activation moves the focus; coming back from another window leaves it where
    // the user had it.
    if (!std::exchange(activatedOnce_, true)) ctoptConnectionType[0]->setFocus(Qt::ActiveWindowFocusReason);
}

void frmGenerateWireNumbers::resizeEvent(QResizeEvent* event)
{
    // The buttons are placed first because the content's height is taken from the top of Generate,
    // less 6 pixels.
    CenterButtonPair(*this, *cmdGenerate, *cmdCancel, kButtonGap, kButtonsFromBottom);
    if (QWidget* content = findChild<QWidget*>(QStringLiteral("content"), Qt::FindDirectChildrenOnly))
        content->setGeometry(0, 0, width(), cmdGenerate->y() - 6);
    FormDialog::resizeEvent(event);
}

void frmGenerateWireNumbers::done(int result)
{
    // Accepting and cancelling both end here, so choices changed before a cancel are kept for the
    // next time as well. They are read while the controls still exist.
    WriteWireNumberChoices(choices());
    FormDialog::done(result);
}

void ShowGenerateWireNumbers()
{
    frmGenerateWireNumbers form(programWindow());
    form.exec();
    // exec() returns once the dialog is closed, so the help topic changes back after Generate and
    // Cancel alike.
    ShowActiveHelpTopic(GETACTIVEHELPID(kHelpWiresMenu, 0, kHelpGenerateItem, 0, 0));
}

} // namespace relaywright
