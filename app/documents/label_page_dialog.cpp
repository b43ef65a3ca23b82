/*
 * Lets the user pick or type a wire-label sheet and hands it back in the PRV_ results. SetupPage
 * has to run first: it loads the templates, sets the unit and shows the given sheet. From then on
 * list and fields follow each other: choosing an entry fills the fields, and typing selects the
 * entry that matches the whole sheet, or the custom one. So quiet_ mutes the change handlers while
 * code sets controls, and busy_ keeps one validation from starting another. Ok copies the fields
 * into the results, which resultPage gathers into a sheet.
 */
#include "app/documents/label_page_dialog.h"

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/program_window.h"
#include "app/documents/label_sheet_picture.h"
#include "app/files/app_folders.h"
#include "app/files/file_routines.h"
#include "app/files/paths.h"
#include "app/options/file_browser.h"
#include "shared/code_page.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace relaywright {

namespace {

constexpr int kFormWidth = 780, kFormHeight = 430;
constexpr int kButtonsFromBottom = twipsToPixels(300), kButtonGap = twipsToPixels(450);
constexpr int kPreviewReserve = 6;
// Each choice restarts Timer1, so running through the list faster than this draws only the entry
// where it stops.
constexpr int kPreviewDelayMs = 100;
constexpr const char* kCustomEntryText = "Custom";

// The sheet's lengths in the order of the fields.
constexpr std::array<int32_t rw::WireLabelPage::*, 14> kFieldLengths = {
    &rw::WireLabelPage::PageWidth,     &rw::WireLabelPage::PageHeight,    &rw::WireLabelPage::LeftMargin,
    &rw::WireLabelPage::RightMargin,   &rw::WireLabelPage::TopMargin,     &rw::WireLabelPage::BottomMargin,
    &rw::WireLabelPage::LabelWidth,    &rw::WireLabelPage::LabelHeight,   &rw::WireLabelPage::ColumnSpace,
    &rw::WireLabelPage::RowSpace,      &rw::WireLabelPage::LeftTapeWidth, &rw::WireLabelPage::RightTapeWidth,
    &rw::WireLabelPage::TopTapeHeight, &rw::WireLabelPage::BottomTapeHeight,
};

// Runs `action` with `flag` set, putting its value back afterwards.
template <typename Action> void withFlag(bool& flag, Action action)
{
    // Puts back the earlier value and not simply false, so calls can nest: SetupPage sets quiet_
    // itself and still needs it set after showPageInFields returns.
    const bool before = std::exchange(flag, true);
    action();
    flag = before;
}

} // namespace

// ---- LengthField ----------------------------------------------------------------

LengthField::LengthField(QWidget* parent) : QDoubleSpinBox(parent)
{
    setDecimals(3);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setAlignment(Qt::AlignRight);
    setFixedWidth(70);
    setScale(0);
}

void LengthField::setScale(int32_t scale)
{
    // Open to negative numbers and to lengths past the label and tape limits, so that a wrong
    // entry reaches the validation and its message instead of being clipped by the box.
    const double most = scale == kMeasureMillimetres ? 9999.999 : 99.999;
    setRange(-most, most);
}

void LengthField::focusInEvent(QFocusEvent* event)
{
    QDoubleSpinBox::focusInEvent(event);
    QTimer::singleShot(0, this, [this] { selectAll(); }); // after a click has placed the caret
}

// ---- frmWireLabelPageOptions -------------------------------------------------------

frmWireLabelPageOptions::frmWireLabelPageOptions(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmWireLabelPageOptions"));
    setWindowTitle(QStringLiteral("  Wire Label Page Options"));
    setFixedSize(kFormWidth, kFormHeight);
    buildControls();
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(kPreviewDelayMs);
    connect(Timer1, &QTimer::timeout, this, [this] { drawPreview(entryPage(ctcomboPaperStyles->currentIndex())); });
    // Listens to the application rather than to each field, because this signal also names the
    // widget that takes the focus, and fieldLostFocus decides by that.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        for (LengthField* field : fields())
            if (old == field) fieldLostFocus(field, now);
    });
    finishLoading();
}

// The focus leaves the fields while the widgets go: nothing may be validated then.
frmWireLabelPageOptions::~frmWireLabelPageOptions()
{
    // Left to itself Qt would break the connection in QObject's destructor, after QWidget's has
    // deleted the child fields.
    disconnect(focusWatch_);
}

void frmWireLabelPageOptions::buildControls()
{
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    auto* columns = new QHBoxLayout(content);
    columns->setContentsMargins(10, 10, 10, 0);
    std::array<QVBoxLayout*, 2> column{new QVBoxLayout, new QVBoxLayout};
    for (QVBoxLayout* c : column) columns->addLayout(c);

    auto* typeFrame = new QGroupBox(QStringLiteral("Paper Type:"), content);
    ctcomboPaperStyles = new QComboBox(typeFrame);
    (new QVBoxLayout(typeFrame))->addWidget(ctcomboPaperStyles);
    connect(ctcomboPaperStyles, &QComboBox::currentIndexChanged, this, [this](int entry) { templateChosen(entry); });
    column[0]->addWidget(typeFrame);

    auto* orientationFrame = new QGroupBox(QStringLiteral("Paper Orientation:"), content);
    auto* orientationRow = new QHBoxLayout(orientationFrame);
    for (int i = 0; i < 2; ++i) {
        ctoptOrientation[static_cast<size_t>(i)] =
            new QRadioButton(i == 0 ? QStringLiteral("Portrait") : QStringLiteral("Landscape"), orientationFrame);
        orientationRow->addWidget(ctoptOrientation[static_cast<size_t>(i)]);
        connect(ctoptOrientation[static_cast<size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            // Both buttons report a turn, one going off and one coming on; answering only the
            // latter swaps the sides once.
            if (on) orientationSelected(i);
        });
    }
    column[0]->addWidget(orientationFrame);

    // Keeps counting across the frames below, so that each of their fourteen rows gets its own
    // unit caption.
    int scaleLabel = 0;
    // A frame of fields, each with its caption and unit caption.
    auto frame = [&](int col, const char* title, std::initializer_list<std::pair<const char*, LengthField**>> rows) {
        auto* box = new QGroupBox(QString::fromLatin1(title), content);
        auto* grid = new QGridLayout(box);
        int row = 0;
        for (const auto& [caption, field] : rows) {
            *field = new LengthField(box);
            lblScale[static_cast<size_t>(scaleLabel++)] = new QLabel(box);
            grid->addWidget(new QLabel(QString::fromLatin1(caption), box), row, 0);
            grid->addWidget(*field, row, 1);
            grid->addWidget(lblScale[static_cast<size_t>(scaleLabel - 1)], row, 2);
            // Fires for setValue as well as for typing, so code that fills the fields has to set
            // quiet_ first.
            connect(*field, &QDoubleSpinBox::valueChanged, this, [this] { fieldChanged(); });
            (*field)->installEventFilter(this);
            ++row;
        }
        grid->setColumnStretch(2, 1);
        column[static_cast<size_t>(col)]->addWidget(box);
    };
    frame(0, "Paper Size:", {{"Width:", &ctnPageWidth}, {"Height:", &ctnPageHeight}});
    frame(0, "Paper Margins:",
          {{"Left:", &ctnLeftMargin}, {"Right:", &ctnRightMargin}, {"Top:", &ctnTopMargin}, {"Bottom:", &ctnBottomMargin}});
    frame(1, "Label Size:", {{"Width:", &ctnLabelWidth}, {"Height:", &ctnLabelHeight}});
    frame(1, "Label Spacing:", {{"Column Space:", &ctnColumnSpace}, {"Row Space:", &ctnRowSpace}});
    frame(1, "Tape Size:",
          {{"Left Width:", &ctnTapeWidth[0]},
           {"Right Width:", &ctnTapeWidth[1]},
           {"Top Height:", &ctnTapeHeight[0]},
           {"Bottom Height:", &ctnTapeHeight[1]}});
    for (QVBoxLayout* c : column) c->addStretch();

    picPageArea = new QWidget(content);
    picPageArea->setObjectName(QStringLiteral("picPageArea"));
    picPageArea->setFixedWidth(260);
    auto* area = new QVBoxLayout(picPageArea);
    area->setContentsMargins(0, 6, 0, 0);
    picPage = new LabelSheetPicture(kPreviewReserve, 0, picPageArea);
    area->addWidget(picPage);
    columns->addWidget(picPageArea);

    const std::array<const char*, 3> captions = {"Ok", "Cancel", "Save As..."};
    for (size_t i = 0; i < 3; ++i) {
        Command1[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        Command1[i]->resize(80, 25);
        // An auto-default button would answer Enter in the dialog, while here Enter moves between
        // the controls (see eventFilter).
        Command1[i]->setAutoDefault(false);
    }
    connect(Command1[0], &QPushButton::clicked, this, [this] { okClicked(); });
    connect(Command1[1], &QPushButton::clicked, this, [this] { reject(); });
    connect(Command1[2], &QPushButton::clicked, this, [this] { saveAsClicked(); });

    ctcomboPaperStyles->installEventFilter(this);
    for (QRadioButton* button : ctoptOrientation) button->installEventFilter(this);
    // Tab follows this chain and Enter follows focusNext; a new control needs a place in both.
    QWidget* previous = ctcomboPaperStyles;
    for (QWidget* next : std::initializer_list<QWidget*>{ctoptOrientation[0], ctoptOrientation[1]}) {
        setTabOrder(previous, next);
        previous = next;
    }
    for (LengthField* field : fields()) {
        setTabOrder(previous, field);
        previous = field;
    }
    for (QPushButton* button : Command1) {
        setTabOrder(previous, button);
        previous = button;
    }
}

// kFieldLengths must keep this same order: showPageInFields and pageFromFields pair the two by
// index, so a field added or moved here has to be added or moved there too. focusNext walks this
// order as well.
std::array<LengthField*, 14> frmWireLabelPageOptions::fields() const
{
    return {ctnPageWidth,   ctnPageHeight,  ctnLeftMargin,  ctnRightMargin,   ctnTopMargin,
            ctnBottomMargin, ctnLabelWidth, ctnLabelHeight, ctnColumnSpace,   ctnRowSpace,
            ctnTapeWidth[0], ctnTapeWidth[1], ctnTapeHeight[0], ctnTapeHeight[1]};
}

// The tape heights come before the tape widths here, the reverse of fields(), and the lengths are
// all plain integers, so a swapped pair still compiles. The view mode is ignored, and SetupPage
// sets it to 0.
void frmWireLabelPageOptions::Setup(int32_t measurement_scale, const std::string& doc_name, int32_t page_width,
                                    int32_t page_height, int32_t page_orientation, int32_t left_margin,
                                    int32_t right_margin, int32_t top_margin, int32_t bottom_margin,
                                    int32_t label_width, int32_t label_height, int32_t col_space, int32_t row_space,
                                    int32_t top_tapeheight, int32_t bottom_tapeheight, int32_t left_tapewidth,
                                    int32_t right_tapewidth, int32_t /*view_mode*/)
{
    rw::WireLabelPage page{};
    setLabelTemplateName(page, rw::le::trim(doc_name));
    page.PageWidth = page_width;
    page.PageHeight = page_height;
    page.Orientation = page_orientation;
    page.LeftMargin = left_margin;
    page.RightMargin = right_margin;
    page.TopMargin = top_margin;
    page.BottomMargin = bottom_margin;
    page.LabelWidth = label_width;
    page.LabelHeight = label_height;
    page.ColumnSpace = col_space;
    page.RowSpace = row_space;
    page.TopTapeHeight = top_tapeheight;
    page.BottomTapeHeight = bottom_tapeheight;
    page.LeftTapeWidth = left_tapewidth;
    page.RightTapeWidth = right_tapewidth;
    SetupPage(measurement_scale, page);
}

void frmWireLabelPageOptions::SetupPage(int32_t measurement_scale, const rw::WireLabelPage& given)
{
    // Held for the whole method: the ranges, values and selection set below fire handlers that
    // would otherwise work on a half-filled form.
    quiet_ = true;
    scale_ = measurement_scale;
    BuildTemplateList();
    const QString unit = toQt(measurementCaption(scale_));
    // The range has to change before the values go in: a Letter width of 215.9 millimetres would
    // be cut to 99.999 by the inch range.
    for (LengthField* field : fields()) field->setScale(scale_);
    for (QLabel* caption : lblScale) caption->setText(unit);
    rw::WireLabelPage page = given;
    page.ViewMode = 0;
    setLabelTemplateName(page, labelTemplateName(given));
    const int entry = matchingEntry(page);
    ctcomboPaperStyles->setCurrentIndex(entry);
    // A sheet that matches no template becomes the custom one. It is stored at once, so it stays
    // in the settings file even when the dialog is cancelled.
    if (entry == customEntry()) {
        WriteCustomLabelPage(page);
        custom_ = page;
    }
    showPageInFields(page);
    // templateChosen is muted here and does not start Timer1, so the preview has to be drawn
    // directly.
    drawPreview(page);
    quiet_ = false;
}

// Clearing and filling the list move its selection, hence quiet_. "Custom" goes in last, so an
// index before it is also an index into templates_. The caller has to set the selection
// afterwards, as SetupPage and saveAsClicked do. custom_ is read again from the settings file too.
void frmWireLabelPageOptions::BuildTemplateList()
{
    withFlag(quiet_, [this] {
        ctcomboPaperStyles->clear();
        templates_ = ListLabelTemplates(appFolders().wireLabelTemplates, scale_);
        for (const LabelTemplate& t : templates_) ctcomboPaperStyles->addItem(toQt(t.name));
        ctcomboPaperStyles->addItem(QString::fromLatin1(kCustomEntryText));
        custom_ = ReadCustomLabelPage();
        if (ValidateLabelPage(scale_, custom_, 0) != 1) custom_ = GetDefaultLabelPage();
    });
}

int frmWireLabelPageOptions::matchingEntry(const rw::WireLabelPage& page) const
{
    // Where two templates hold the same numbers, the first in the list is taken, whatever their
    // names.
    for (size_t n = 0; n < templates_.size(); ++n)
        if (sameLabelSheet(templates_[n].page, page)) return static_cast<int>(n);
    return customEntry();
}

rw::WireLabelPage frmWireLabelPageOptions::entryPage(int entry) const
{
    // An index outside the templates, -1 for no selection included, gives the custom sheet.
    return entry >= 0 && entry < customEntry() ? templates_[static_cast<size_t>(entry)].page : custom_;
}

void frmWireLabelPageOptions::selectEntryQuietly(int entry)
{
    withFlag(quiet_, [&] { ctcomboPaperStyles->setCurrentIndex(entry); });
}

void frmWireLabelPageOptions::showPageInFields(const rw::WireLabelPage& page)
{
    // Without quiet_ the first setValue would run fieldChanged on a sheet half old and half new,
    // which could overwrite custom_, and checking a button would swap the page sides.
    withFlag(quiet_, [&] {
        const std::array<LengthField*, 14> all = fields();
        for (size_t n = 0; n < all.size(); ++n) all[n]->setValue(lengthForScale(scale_, page.*kFieldLengths[n]));
        ctoptOrientation[page.Orientation == 1 ? 1 : 0]->setChecked(true);
    });
}

rw::WireLabelPage frmWireLabelPageOptions::pageFromFields() const
{
    rw::WireLabelPage page{};
    setLabelTemplateName(page, "");
    const std::array<LengthField*, 14> all = fields();
    // The fields hold three decimals, so a length may come back slightly changed: 2 twips, shown
    // as 0.001 inches, are read as 1.
    for (size_t n = 0; n < all.size(); ++n) page.*kFieldLengths[n] = twipsForScale(scale_, all[n]->value());
    page.Orientation = ctoptOrientation[1]->isChecked() ? 1 : 0;
    return page;
}

void frmWireLabelPageOptions::drawPreview(const rw::WireLabelPage& page)
{
    picPage->showPage(page);
}

void frmWireLabelPageOptions::fieldChanged()
{
    // This runs while a number is still being typed, so nothing is validated here: the 1 on the
    // way to 12 must not raise a message.
    if (quiet_) return;
    const rw::WireLabelPage page = pageFromFields();
    const int entry = matchingEntry(page);
    selectEntryQuietly(entry);
    // Left alone when a template matches, so the last custom sheet can still be chosen again. The
    // new copy has a blank name, so okClicked then reports plain "Custom".
    if (entry == customEntry()) custom_ = page;
}

void frmWireLabelPageOptions::fieldLostFocus(LengthField* field, QWidget* now)
{
    // The message box and the setFocus below move the focus again, and busy_ stops that from
    // validating a second time. PRV_Cancel is -1 once the dialog is being cancelled.
    if (quiet_ || busy_ || PRV_Cancel == -1) return;
    // Cancel and the template list stay within reach while a field holds a wrong number, as either
    // one does away with it.
    if (now == Command1[1] || now == ctcomboPaperStyles) return;
    busy_ = true;
    const rw::WireLabelPage page = pageFromFields();
    // The whole sheet is checked, but the focus returns to the field just left. The old preview
    // stays up until the numbers pass.
    if (ValidateLabelPage(scale_, page, -1) == 1) drawPreview(page);
    else field->setFocus(Qt::OtherFocusReason);
    busy_ = false;
}

void frmWireLabelPageOptions::templateChosen(int entry)
{
    if (quiet_ || entry < 0) return;
    showPageInFields(entryPage(entry));
    Timer1->start();
    busy_ = false;
}

// The sides trade places and the margins stay as they are: Letter, 8.5 × 11 inches, becomes 11 ×
// 8.5. The turned sheet is checked as a whole, since labels and tape that fitted before may no
// longer fit. On failure the sides and the other button are put back, and quiet_ keeps that from
// counting as another turn.
void frmWireLabelPageOptions::orientationSelected(int index)
{
    if (quiet_) return;
    withFlag(quiet_, [&] {
        const auto swapSides = [this] {
            const double width = ctnPageWidth->value();
            ctnPageWidth->setValue(ctnPageHeight->value());
            ctnPageHeight->setValue(width);
        };
        swapSides();
        rw::WireLabelPage page = pageFromFields();
        if (ValidateLabelPage(scale_, page, -1) != 1) {
            swapSides();
            ctoptOrientation[static_cast<size_t>(1 - index)]->setChecked(true);
            page = pageFromFields();
        } else {
            drawPreview(page);
        }
        ctcomboPaperStyles->setCurrentIndex(matchingEntry(page));
    });
}

namespace {

// Each result with the sheet's field it holds.
struct ResultField {
    int32_t frmWireLabelPageOptions::*result;
    int32_t rw::WireLabelPage::*field;
};
// okClicked copies through this table one way and resultPage the other. A field missing here would
// not reach the results and would be 0 in resultPage.
constexpr ResultField kResultFields[] = {
    {&frmWireLabelPageOptions::PRV_PageWidth, &rw::WireLabelPage::PageWidth},
    {&frmWireLabelPageOptions::PRV_PageHeight, &rw::WireLabelPage::PageHeight},
    {&frmWireLabelPageOptions::PRV_PageOrientation, &rw::WireLabelPage::Orientation},
    {&frmWireLabelPageOptions::PRV_LeftMargin, &rw::WireLabelPage::LeftMargin},
    {&frmWireLabelPageOptions::PRV_RightMargin, &rw::WireLabelPage::RightMargin},
    {&frmWireLabelPageOptions::PRV_TopMargin, &rw::WireLabelPage::TopMargin},
    {&frmWireLabelPageOptions::PRV_BottomMargin, &rw::WireLabelPage::BottomMargin},
    {&frmWireLabelPageOptions::PRV_LabelWidth, &rw::WireLabelPage::LabelWidth},
    {&frmWireLabelPageOptions::PRV_LabelHeight, &rw::WireLabelPage::LabelHeight},
    {&frmWireLabelPageOptions::PRV_ColumnSpace, &rw::WireLabelPage::ColumnSpace},
    {&frmWireLabelPageOptions::PRV_RowSpace, &rw::WireLabelPage::RowSpace},
    {&frmWireLabelPageOptions::PRV_TopTapeHeight, &rw::WireLabelPage::TopTapeHeight},
    {&frmWireLabelPageOptions::PRV_BottomTapeHeight, &rw::WireLabelPage::BottomTapeHeight},
    {&frmWireLabelPageOptions::PRV_LeftTapeWidth, &rw::WireLabelPage::LeftTapeWidth},
    {&frmWireLabelPageOptions::PRV_RightTapeWidth, &rw::WireLabelPage::RightTapeWidth},
};

} // namespace

void frmWireLabelPageOptions::okClicked()
{
    // Stored whichever entry is selected, so the custom sheet is there when the list is next
    // built.
    WriteCustomLabelPage(custom_);
    const rw::WireLabelPage page = pageFromFields();
    for (const ResultField& r : kResultFields) this->*r.result = page.*r.field;
    PRV_DocumentName = fromQt(ctcomboPaperStyles->currentText());
    // custom_ keeps the name of a sheet that SetupPage matched to no template, until fieldChanged
    // replaces it. With the name "Small" the result is "Custom (Small)".
    const std::string customName = labelTemplateName(custom_);
    if (PRV_DocumentName == kCustomEntryText && !customName.empty())
        PRV_DocumentName = std::string(kCustomEntryText) + " (" + customName + ")";
    accept();
}

// Meaningful once okClicked has filled the results. The name stays blank; PRV_DocumentName carries
// the text to show.
rw::WireLabelPage frmWireLabelPageOptions::resultPage() const
{
    rw::WireLabelPage page{};
    setLabelTemplateName(page, "");
    for (const ResultField& r : kResultFields) page.*r.field = this->*r.result;
    return page;
}

void frmWireLabelPageOptions::saveAsClicked()
{
    // An empty name stands for an invalid sheet, a cancelled browser or a failed write, and leaves
    // the list alone. After a save the entry is found by its numbers, so an equal template earlier
    // in the list is selected instead of the new one.
    if (!SaveLabelTemplate().empty()) {
        BuildTemplateList();
        selectEntryQuietly(matchingEntry(pageFromFields()));
    }
    busy_ = false;
}

std::string frmWireLabelPageOptions::SaveLabelTemplate()
{
    rw::WireLabelPage page = pageFromFields();
    // Checked before the browser opens, since ListLabelTemplates would leave an invalid template
    // out of the list.
    if (ValidateLabelPage(scale_, page, -1) != 1) return {};
    const std::string folder = appFolders().wireLabelTemplates;
    CreateFolderIfMissing(folder);
    frmLoad browser;
    browser.CustomSettings("Save A Wire Label Template", kBrowserSave, kShowFoldersAndFiles, 6,
                           "Wire Label Template Files [*.rwt]|*.rwt", "rwt", 0, "Ok", "Cancel", true, true);
    QWidget* owner = programWindow();
    browser.Setup(owner ? owner : this, browsermode::kCustom, folder, "", 0, 0);
    if (browser.PRV_Cancel) return {};
    const std::string name = browser.PRV_RetName;
    // The record is named by the routine that also names the list's entries, so both give the same
    // name when the file is saved.
    setLabelTemplateName(page, cFileIO::GetBaseName(name));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::string error;
    const bool written = WriteLabelTemplateFile(JoinPath(browser.PRV_RetPath, name), page, error);
    QApplication::restoreOverrideCursor();
    if (written) return name;
    ShowMessageBox("The following error has occurred while trying to save the project template:\r\n\r\n" + error,
                   msgbox::kOk | msgbox::kIconWarning, kProgramTitle, this, "", 0, nullptr, 0, kMessageMaxWidth);
    return {};
}

void frmWireLabelPageOptions::activated()
{
    // Only the first activation moves the focus. Later ones, as when a message box closes, must
    // leave it where it was.
    if (std::exchange(activatedOnce_, true)) return;
    if (ctcomboPaperStyles->isEnabled()) ctcomboPaperStyles->setFocus(Qt::ActiveWindowFocusReason);
}

// Enter goes from the list to the checked orientation button, then past the other button to the
// page width, on through the fields, and from the last one to Ok. It moves the focus there without
// pressing the button.
void frmWireLabelPageOptions::focusNext(QObject* from)
{
    if (from == ctcomboPaperStyles) {
        ctoptOrientation[ctoptOrientation[1]->isChecked() ? 1 : 0]->setFocus(Qt::TabFocusReason);
        return;
    }
    if (from == ctoptOrientation[0] || from == ctoptOrientation[1]) {
        ctnPageWidth->setFocus(Qt::TabFocusReason);
        return;
    }
    const std::array<LengthField*, 14> all = fields();
    for (size_t n = 0; n < all.size(); ++n)
        if (from == all[n]) {
            QWidget* next = n + 1 < all.size() ? static_cast<QWidget*>(all[n + 1]) : Command1[0];
            next->setFocus(Qt::TabFocusReason);
            return;
        }
}

bool frmWireLabelPageOptions::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNext(watched);
            // Returning true ends the key press here, so neither the control nor the dialog acts
            // on it. The move of the focus sets off fieldLostFocus, so Enter validates a field
            // just as Tab does.
            return true;
        }
    }
    return FormDialog::eventFilter(watched, event);
}

void frmWireLabelPageOptions::resizeEvent(QResizeEvent* event)
{
    // The row is laid out from Cancel, which is centred: on a form 780 wide its 80 pixels start at
    // 350. The content ends 10 pixels above the buttons.
    QPushButton* cancel = Command1[1];
    const int top = height() - kButtonsFromBottom - cancel->height();
    cancel->move((width() - cancel->width()) / 2, top);
    Command1[0]->move(cancel->x() - kButtonGap - Command1[0]->width(), top);
    Command1[2]->move(cancel->x() + cancel->width() + kButtonGap, top);
    if (QWidget* content = findChild<QWidget*>(QStringLiteral("content"), Qt::FindDirectChildrenOnly))
        content->setGeometry(0, 0, width(), top - 10);
    FormDialog::resizeEvent(event);
}

void frmWireLabelPageOptions::done(int result)
{
    if (result != Accepted) {
        // Set before the base class closes the window, because closing takes the focus from a
        // field and fieldLostFocus would then validate a sheet that is being dropped. Accepting
        // leaves PRV_Cancel as it was.
        PRV_Cancel = -1;
        quiet_ = true;
    }
    FormDialog::done(result);
}

} // namespace relaywright
