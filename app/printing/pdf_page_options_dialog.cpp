/*
 * Edits the paper, orientation, margins and document texts of the PDF export in a dialog whose
 * widgets are made in code. The constructor creates the controls; Setup then loads the settings
 * and must run before the dialog is shown. User changes go into `page`, which holds inches
 * whatever unit is displayed, and the number fields are refilled from it after a new paper or
 * orientation. Filling a control raises the same signals as the user does, so the handlers are
 * silenced by a tag, a disabled control or filling_. Ok checks `page` and writes it, while
 * cancelling leaves the settings alone.
 */
#include "app/printing/pdf_page_options_dialog.h"

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/options/page_options_rules.h"
#include "app/settings/settings.h"
#include "shared/vbmath.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace relaywright {

namespace {

constexpr int kWidth = 470, kHeight = 330;
// These two are twips, unlike the pixel sizes above, and pass through twipsToPixels before use.
constexpr int kButtonGapTwips = 450, kButtonsFromBottomTwips = 300;
constexpr int32_t kMessageWidth = 450;

QLabel* label(const char* text, QWidget* parent, QRect at)
{
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setGeometry(at);
    return l;
}

QLineEdit* textField(const char* name, QWidget* parent, QRect at)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setGeometry(at);
    field->setMaxLength(100);
    return field;
}

} // namespace

frmCreatePDFPageOptions::frmCreatePDFPageOptions(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmCreatePDFPageOptions"));
    setWindowTitle(QStringLiteral("  PDF Document Settings"));
    // Qt holds back the resize event of a hidden widget until it is shown, so resizeEvent first
    // runs when build() has already made the frame and the buttons it uses.
    resize(kWidth, kHeight);
    build();
    finishLoading();
}

// Creates the controls with the dialog or the frame as parent, which then owns and deletes them.
// The buttons are made after the frame because later siblings lie on top, and the frame fills the
// whole dialog.
void frmCreatePDFPageOptions::build()
{
    auto* picture = new QFrame(this);
    picture->setFrameShape(QFrame::Box);
    frame_ = picture;
    frame_->setObjectName(QStringLiteral("picFrame"));
    frame_->setAutoFillBackground(true);

    label("Title:", frame_, QRect(16, 16, 70, 21));
    label("Author:", frame_, QRect(16, 44, 70, 21));
    label("Subject:", frame_, QRect(16, 72, 70, 21));
    txtTitle = textField("txtTitle", frame_, QRect(96, 16, 350, 22));
    txtAuthor = textField("txtAuthor", frame_, QRect(96, 44, 350, 22));
    txtSubject = textField("txtSubject", frame_, QRect(96, 72, 350, 22));

    label("Paper Type:", frame_, QRect(16, 110, 80, 21));
    ctcomboPaperStyles = new QComboBox(frame_);
    ctcomboPaperStyles->setObjectName(QStringLiteral("ctcomboPaperStyles"));
    ctcomboPaperStyles->setGeometry(96, 110, 200, 23);
    ctcomboPaperStyles->setMaxVisibleItems(16);
    connect(ctcomboPaperStyles, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int row) {
        // A row counts as the user's choice only while the box is enabled and its tag is empty.
        // Setup sets the tag and fieldLeft disables the box, since paperChosen would otherwise
        // overwrite the size and margins in `page`.
        if (ctcomboPaperStyles->isEnabled() && ctcomboPaperStyles->property("tag").toString().isEmpty())
            paperChosen(row);
    });

    const char* orientations[2] = {"Portrait", "Landscape"};
    for (int i = 0; i < 2; ++i) {
        auto* option = new QRadioButton(QString::fromLatin1(orientations[i]), frame_);
        option->setObjectName(QStringLiteral("ctoptOrientation%1").arg(i));
        option->setGeometry(310, 100 + i * 22, 110, 21);
        connect(option, &QRadioButton::toggled, this, [this, i, option](bool on) {
            // Switching the pair toggles both buttons, one off and one on; the test of `on` lets
            // the change through once.
            if (on && option->isEnabled()) orientationChosen(i);
        });
        ctoptOrientation[static_cast<size_t>(i)] = option;
    }

    label("Paper Size", frame_, QRect(16, 152, 120, 21));
    label("Paper Margins", frame_, QRect(236, 152, 120, 21));
    Label1[0] = label("", frame_, QRect(16, 170, 120, 18));
    Label1[1] = label("", frame_, QRect(236, 170, 120, 18));
    Label1[0]->setObjectName(QStringLiteral("Label1_16"));
    Label1[1]->setObjectName(QStringLiteral("Label1_17"));
    const char* captions[6] = {"Width:", "Height:", "Left:", "Right:", "Top:", "Bottom:"};
    // Captions, names and places share one index, which is also the PdfPageField value that
    // fieldLeft and showProblem convert to and from. Reordering one list means reordering them
    // all.
    const char* names[6] = {"ctnPageWidth", "ctnPageHeight", "ctnLeftMargin", "ctnRightMargin", "ctnTopMargin",
                            "ctnBottomMargin"};
    const QPoint places[6] = {{16, 194}, {16, 222}, {236, 194}, {236, 222}, {352, 194}, {352, 222}};
    for (int i = 0; i < 6; ++i) {
        const QPoint at = places[i];
        label(captions[i], frame_, QRect(at.x(), at.y(), 50, 21));
        auto* field = new QLineEdit(frame_);
        field->setObjectName(QString::fromLatin1(names[i]));
        field->setGeometry(at.x() + 50, at.y(), 56, 22);
        field->setAlignment(Qt::AlignRight);
        field->setMaxLength(8);
        InstallNumericKeyFilter(*field);
        connect(field, &QLineEdit::editingFinished, this, [this, i] { fieldLeft(i); });
        numberFields[static_cast<size_t>(i)] = field;
    }
    for (QLineEdit* field : {txtTitle, txtAuthor, txtSubject}) field->installEventFilter(this);
    for (QLineEdit* field : numberFields) field->installEventFilter(this);

    Command1[0] = new QPushButton(QStringLiteral("Ok"), this);
    Command1[1] = new QPushButton(QStringLiteral("Cancel"), this);
    Command1[0]->setObjectName(QStringLiteral("Command1_0"));
    Command1[1]->setObjectName(QStringLiteral("Command1_1"));
    for (QPushButton* button : Command1) {
        button->resize(80, 25);
        // Push buttons in a QDialog are auto-default, which would let Return press one of them;
        // here Return moves between the fields instead.
        button->setAutoDefault(false);
    }
    connect(Command1[0], &QPushButton::clicked, this, [this] { okClicked(); });
    connect(Command1[1], &QPushButton::clicked, this, [this] { reject(); });
}

void frmCreatePDFPageOptions::Setup()
{
    QPalette palette = frame_->palette();
    palette.setColor(QPalette::Window, InterfaceColor(0));
    frame_->setPalette(palette);
    for (QRadioButton* option : ctoptOrientation) option->setPalette(palette);
    // From here the result reads as accepted until reject() sets it to -1.
    PRV_Cancel = 0;
    const PdfDocumentTexts texts = ReadPdfDocumentTextSettings();
    txtTitle->setText(QString::fromStdString(texts.title));
    txtAuthor->setText(QString::fromStdString(texts.author));
    txtSubject->setText(QString::fromStdString(texts.subject));
    page = ReadPdfPageValues();
    millimetres_ = programSettings().app.MeasurementScale == 1;

    // The tag covers the whole refill: clearing the list reports row -1 and the first added item
    // can report row 0, which would otherwise reset the loaded page to Letter with half-inch
    // margins.
    ctcomboPaperStyles->setProperty("tag", QStringLiteral("1"));
    ctcomboPaperStyles->clear();
    for (const PdfPaper& paper : papers_) ctcomboPaperStyles->addItem(QString::fromLatin1(paper.name));
    ctcomboPaperStyles->setCurrentIndex(pdfPaperIndex(papers_, page.width, page.height));
    ctcomboPaperStyles->setProperty("tag", QString());

    QRadioButton* orientation = ctoptOrientation[page.orientation == 1 ? 1 : 0];
    // Checking a disabled button keeps orientationChosen from running, which could show a margin
    // message while the dialog is still loading.
    orientation->setEnabled(false);
    orientation->setChecked(true);
    orientation->setEnabled(true);

    const QString unit = millimetres_ ? QStringLiteral("(Millimeters)") : QStringLiteral("(Inches)");
    for (QLabel* caption : Label1) caption->setText(unit);
    fillFields();
    for (QWidget* control : std::initializer_list<QWidget*>{ctcomboPaperStyles, ctoptOrientation[0], ctoptOrientation[1]})
        control->setEnabled(true);
    for (QLineEdit* field : numberFields) field->setEnabled(true);
}

void frmCreatePDFPageOptions::activated() { txtTitle->setFocus(Qt::OtherFocusReason); }

// Shows `page` in the six fields and gives them back the enabled state that the width field had on
// entry. Disabling the field in use takes its focus away, which can raise editingFinished;
// filling_ makes fieldLeft ignore that, so half-typed text does not end up in `page`.
void frmCreatePDFPageOptions::fillFields()
{
    const bool enabled = numberFields[kPdfWidth]->isEnabled();
    filling_ = true;
    const std::array<std::string, 6> texts = pdfFieldTexts(page, millimetres_);
    for (size_t i = 0; i < numberFields.size(); ++i) {
        numberFields[i]->setEnabled(false);
        numberFields[i]->setText(QString::fromStdString(texts[i]));
    }
    for (QLineEdit* field : numberFields) field->setEnabled(enabled);
    filling_ = false;
}

void frmCreatePDFPageOptions::paperChosen(int row)
{
    if (row < 0 || row >= kPdfPaperCount) return;
    page.width = papers_[static_cast<size_t>(row)].width;
    page.height = papers_[static_cast<size_t>(row)].height;
    // A new paper brings its margins back to half an inch, whatever was typed before; the
    // orientation stays.
    page.left = page.right = page.top = page.bottom = 0.5f;
    fillFields();
}

void frmCreatePDFPageOptions::orientationChosen(int index)
{
    page.orientation = index;
    fillFields();
    // Only the margins are checked, as they may no longer fit the turned page. The answer is not
    // used: the new orientation stays even when a message was shown.
    showProblem(true);
}

// Takes the typed value of one number field into `page`. Text that gives no number changes
// nothing, and limits are not tested here but when Ok is clicked.
void frmCreatePDFPageOptions::fieldLeft(int index)
{
    QLineEdit* field = numberFields[static_cast<size_t>(index)];
    if (filling_ || !field->isEnabled()) return;
    const std::optional<float> typed = typedInches(field->text().toStdString(), millimetres_);
    if (!typed) return;
    const auto which = static_cast<PdfPageField>(index);
    if (which == kPdfWidth || which == kPdfHeight) {
        if (which == kPdfWidth) page.setLaidOutWidth(*typed);
        else page.setLaidOutHeight(*typed);
        const int32_t row = pdfPaperIndex(papers_, page.width, page.height);
        // A size outside the table is kept in the custom row, rounded to two decimals, so that
        // choosing that row later brings it back; `page` itself keeps the value as typed.
        if (row == kPdfCustomPaper)
            papers_[kPdfCustomPaper] = {"Custom...", static_cast<float>(rw::roundDecimals(page.width, 2)),
                                        static_cast<float>(rw::roundDecimals(page.height, 2))};
        // Disabled so that the row change is not taken for a choice by the user, which would put
        // the margins back to half an inch.
        ctcomboPaperStyles->setEnabled(false);
        ctcomboPaperStyles->setCurrentIndex(row);
        ctcomboPaperStyles->setEnabled(true);
    } else {
        page.margin(which) = *typed;
    }
}

bool frmCreatePDFPageOptions::showProblem(bool marginsOnly)
{
    const std::optional<PdfPageProblem> problem = checkPdfPage(page, millimetres_, marginsOnly);
    if (!problem) return false;
    ShowMessageBox(problem->message, msgbox::kOk | msgbox::kIconInformation, problem->caption, this, "", 0, nullptr, 0,
                   kMessageWidth);
    // Done after the message box has closed, so the focus lands in the field at fault, where
    // eventFilter selects its text for retyping.
    numberFields[static_cast<size_t>(problem->field)]->setFocus(Qt::OtherFocusReason);
    return true;
}

void frmCreatePDFPageOptions::okClicked()
{
    // A click on Ok need not take the focus from a field, so a value still being edited is taken
    // here before the checks.
    for (size_t i = 0; i < numberFields.size(); ++i)
        if (numberFields[i]->hasFocus()) fieldLeft(static_cast<int>(i));
    if (showProblem(false)) return;
    WritePdfPageSettings(page, {txtTitle->text().toStdString(), txtAuthor->text().toStdString(),
                                txtSubject->text().toStdString()});
    PRV_Cancel = 0;
    accept();
}

void frmCreatePDFPageOptions::reject()
{
    // Set before the base class closes the dialog, so the caller finds -1 as soon as exec()
    // returns. QDialog sends Escape here as well as the Cancel button.
    PRV_Cancel = -1;
    FormDialog::reject();
}

bool frmCreatePDFPageOptions::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // Queued because a mouse press that gives the focus also places the cursor afterwards,
        // which would undo a selection made at once.
        if (auto* field = qobject_cast<QLineEdit*>(watched)) QMetaObject::invokeMethod(field, &QLineEdit::selectAll, Qt::QueuedConnection);
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    const std::array<QWidget*, 3> texts{txtTitle, txtAuthor, txtSubject};
    for (size_t i = 0; i + 1 < texts.size(); ++i)
        if (watched == texts[i]) texts[i + 1]->setFocus(Qt::TabFocusReason);
    for (size_t i = 0; i < numberFields.size(); ++i) {
        if (watched != numberFields[i]) continue;
        if (i + 1 < numberFields.size()) {
            // Moving the focus makes the field left behind emit editingFinished, and that stores
            // its value through fieldLeft.
            numberFields[i + 1]->setFocus(Qt::TabFocusReason);
        } else {
            fieldLeft(static_cast<int>(i)); // the last field keeps the focus and takes its value
        }
    }
    // Return and Enter stop here, also in the subject field, which has no next field; the line
    // edit and the dialog do not get to see them.
    return true;
}

void frmCreatePDFPageOptions::resizeEvent(QResizeEvent* event)
{
    FormDialog::resizeEvent(event);
    frame_->setGeometry(rect());
    CenterButtonPair(*this, *Command1[0], *Command1[1], twipsToPixels(kButtonGapTwips),
                     twipsToPixels(kButtonsFromBottomTwips));
}

} // namespace relaywright
