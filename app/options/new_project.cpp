/*
 * Runs the New Project Wizard, a dialog that edits one project template record in place and writes
 * it as an .rpz file at "Finish". Choosing a template loads its file into the record, then fills
 * the controls and tells the content pages; from there the controls write back to the record as
 * the user works. While code sets control values, filling_ keeps the handlers that test it from
 * taking that for user input. Changing the page and finishing both commit pending edits first, so
 * the next page or the written file sees them. Pages 0 and 1 are built here, and later pages come
 * from a replaceable maker.
 */
#include "app/options/new_project.h"

#include "app/circuit/sound_dialogs.h"
#include "app/circuit/sound_volume_window.h"
#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/program_window.h"
#include "app/dialogs/typed_text_refusal.h"
#include "app/files/app_folders.h"
#include "app/files/file_routines.h"
#include "app/files/paths.h"
#include "app/help/active_help.h"
#include "app/options/file_browser.h"
#include "app/options/new_project_rules.h"
#include "app/settings/settings.h"
#include "app/settings/settings_ini.h"
#include "engine/rw16.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"
#include "shared/vbmath.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

#include <filesystem>

namespace relaywright {
namespace {

constexpr int kWindowWidthTwips = 12300, kWindowHeightTwips = 8580;
constexpr int kLeastWidth = 760, kLeastHeight = 572;
constexpr int kDescriptionHeight = twipsToPixels(600);
constexpr int kCaptionWidth = 170, kRowPadding = 10;
// The stored PowerType values, in the order of the captions below. The two lists must keep the
// same order, and a value is not its position: "Three Phase, 4-Wire" is caption 4 but is stored as
// 7.
constexpr std::array<int32_t, 5> kPowerTypes = {0, 1, 2, 3, 7};
constexpr std::array<const char*, 5> kPowerCaptions = {"None", "Single Phase, 2-Wire", "Single Phase, 3-Wire",
                                                       "Three Phase", "Three Phase, 4-Wire"};

// Sets the Button role along with Window, so widgets that draw with either take the colour.
// Without autoFillBackground a child widget would leave its background unpainted and show its
// parent's.
void paint(QWidget* widget, const QColor& colour)
{
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, colour);
    colours.setColor(QPalette::Button, colour);
    widget->setPalette(colours);
    widget->setAutoFillBackground(true);
}

// The template files of the folder as the directory lists them (not sorted).
std::vector<std::string> templateFilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // Given an error code, the iterator's constructor does not throw: a folder that cannot be
    // opened gives the end iterator, and the result is an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(toFileSystemPath(folder), error)) {
        std::error_code ignored;
        // An entry whose type cannot be read answers false here, so it is passed over like a
        // subfolder, even one named "x.rpz".
        if (!entry.is_regular_file(ignored)) continue;
        const std::string name = fromFileSystemPath(entry.path().filename());
        if (rw::codepage::equalsNoCase(cFileIO::GetExtension(name), "rpz")) names.push_back(name);
    }
    return names;
}

// Compares resolved paths and not the texts, so "a/./b" and "a/b" are one folder. The weak form
// also accepts a path whose last parts do not exist yet.
bool sameFolder(const std::string& a, const std::string& b)
{
    std::error_code ignored;
    return std::filesystem::weakly_canonical(toFileSystemPath(a), ignored) ==
           std::filesystem::weakly_canonical(toFileSystemPath(b), ignored);
}

// One file, named exactly: a template called "*" is never a pattern.
ErrorInfo deleteTemplateFile(const std::string& path)
{
    std::error_code error;
    // A file that is already gone sets no error, so deleting it counts as a success and its entry
    // still leaves the list.
    std::filesystem::remove(toFileSystemPath(path), error);
    return error ? errorInfoOf(error) : ErrorInfo{};
}

// These two adapt the sound set-up functions, which take only the channels, to the services'
// signature, which takes the whole record.
void setupTemplateChannels(ProjectTemplateRecord& record) { SetupTemplateSoundChannels(record.SoundChannels); }
void setupTemplateVolume(ProjectTemplateRecord& record) { SetupTemplateSoundVolume(record.SoundChannels); }

} // namespace

// Built at the first call and shared by all wizards. The reference is writable, so a caller can
// put its own functions in place; resetNewProjectWizardServices undoes that.
NewProjectWizardServices& newProjectWizardServices()
{
    static NewProjectWizardServices services = [] {
        NewProjectWizardServices defaults;
        defaults.setupSoundChannels = setupTemplateChannels;
        defaults.setupSoundVolume = setupTemplateVolume;
        return defaults;
    }();
    return services;
}

void resetNewProjectWizardServices()
{
    NewProjectWizardServices& services = newProjectWizardServices();
    // Without a maker, the pages from 2 on show their description and nothing else.
    services.makePage = nullptr;
    services.setupSoundChannels = setupTemplateChannels;
    services.setupSoundVolume = setupTemplateVolume;
}

// ---------------------------------------------------------------------------

WizardNumberField::WizardNumberField(int most, QWidget* parent) : QSpinBox(parent)
{
    setRange(0, most);
    setAccelerated(false);
}

// Arrows and keys come through here, while typed text does not and is held when the field is left.
// A refused step changes nothing. The stepped callback runs after the base class has set the new
// value, because its handler reads value(). Page Up asks for 10 steps at once, so the rule must
// cope with more than 1.
void WizardNumberField::stepBy(int steps)
{
    if (stepAllowed && !stepAllowed(steps)) return;
    QSpinBox::stepBy(steps);
    if (stepped) stepped();
}

QAbstractSpinBox::StepEnabled WizardNumberField::stepEnabled() const
{
    // With a rule set, the rule alone decides which arrows are enabled, and the range given to
    // setRange is not asked. It is tried with one step each way, so it must have no side effects.
    if (!stepAllowed) return QSpinBox::stepEnabled();
    StepEnabled enabled = StepNone;
    if (stepAllowed(-1)) enabled |= StepDownEnabled;
    if (stepAllowed(1)) enabled |= StepUpEnabled;
    return enabled;
}

// ---------------------------------------------------------------------------

frmNewProject::frmNewProject(ProjectTemplateRecord& record, ProjectTemplateContext context, QWidget* parent)
    : FormDialog(parent), record_(record), context_(std::move(context))
{
    setObjectName(QStringLiteral("frmNewProject"));
    setWindowTitle(QStringLiteral("  New Project Wizard"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    resize(twipsToPixels(kWindowWidthTwips) - kFrameWidthAllowance,
           twipsToPixels(kWindowHeightTwips) - kFrameHeightAllowance);
    setMinimumSize(kLeastWidth - kFrameWidthAllowance, kLeastHeight - kFrameHeightAllowance);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setMaximumWidth(screen->size().width() + 8 - kFrameWidthAllowance);

    pageGroup_ = new QButtonGroup(this);
    const auto& texts = wizardPageTexts();
    // Each selector's id in the group is its page number, so the checked id is the current page.
    // The group is exclusive, so checking one selector releases the one before it.
    for (int32_t p = 0; p < wizard::kPageCount; ++p) {
        ctoptPage[p] = new QPushButton(QString::fromLatin1(texts[p].selector), this);
        ctoptPage[p]->setCheckable(true);
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a field
        // would then press one of them.
        ctoptPage[p]->setAutoDefault(false);
        ctoptPage[p]->setObjectName(QStringLiteral("ctoptPage%1").arg(p));
        pageGroup_->addButton(ctoptPage[p], p);
    }
    // The group sends idClicked for clicks and not for setChecked, so selectPage can check a
    // selector without calling itself again.
    connect(pageGroup_, &QButtonGroup::idClicked, this, [this](int p) { selectPage(p); });
    linSeparator = new QFrame(this);
    linSeparator->setFrameShape(QFrame::HLine);
    buildPages();

    const auto button = [this](const char* caption, auto action) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, action);
        return b;
    };
    cmdPrevious = button("Previous", [this] { selectPage(currentPage() - 1); });
    cmdNext = button("Next", [this] { selectPage(currentPage() + 1); });
    cmdFinish = button("Finish", [this] { finish(); });
    cmdDeleteTemplate = button("Delete Template...", [this] { deleteTemplate(); });
    cmdSaveAsTemplate = button("Save As Template...", [this] { saveAsTemplate(); });

    finishLoading();
    updateButtons();
    ctcomboDiagramSpacingTextLayout->addItems({QStringLiteral("Normal"), QStringLiteral("Maximum")});
    // The list has to be filled before openingTemplateEntry is asked below, because
    // templateEntries reads the rows from the widget.
    fillTemplateList();
    selectPage(0);
    const std::string last =
        iniText(GetIniValue("", wizard::kSection, wizard::kLastTemplateKey, std::string(wizard::kDefaultTemplate),
                            kIniText));
    const int32_t opening = openingTemplateEntry(templateEntries(), last);
    // This loads the template's file into the record and fills the controls. A negative entry
    // means none is opened.
    if (opening >= 0) selectTemplate(opening);
    layOut();
}

frmNewProject::~frmNewProject()
{
    // The controls outlive this part of the window: a field that loses the
    // focus as they go must not reach it.
    for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
}

void frmNewProject::buildPages()
{
    const auto& texts = wizardPageTexts();
    for (int32_t p = 0; p < wizard::kPageCount; ++p) {
        picPage[p] = new QWidget(this);
        picPage[p]->setObjectName(QStringLiteral("picPage%1").arg(p));
        picPage[p]->hide();
        lblDescription[p] = new QLabel(QString::fromLatin1(texts[p].description), picPage[p]);
        lblDescription[p]->setWordWrap(true);
        lblDescription[p]->setContentsMargins(8, 0, 8, 0);
        lblDescription[p]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    buildTemplatePage();
    buildSettingsPage();
    // The maker is read while the window is being built, so one installed later affects only the
    // next wizard. The code that uses contentPage tests each pointer, since a page may have no
    // content.
    for (int32_t p = 2; p < wizard::kPageCount; ++p)
        if (const auto& make = newProjectWizardServices().makePage) contentPage[p] = make(p, record_, picPage[p]);
}

void frmNewProject::buildTemplatePage()
{
    lstTemplates = new QListWidget(picPage[0]);
    lstTemplates->setObjectName(QStringLiteral("lstTemplates"));
    connect(lstTemplates, &QListWidget::currentRowChanged, this, [this](int row) {
        // Clearing the list reports row -1, and code that moves the current row sets filling_.
        // Neither may load a template over the record.
        if (!filling_ && row >= 0) selectTemplate(row);
    });
    connect(lstTemplates, &QListWidget::itemDoubleClicked, this, [this] { finish(); });
}

// Adds a row below the ones made before it, since settingsRows_ keeps the order from top to
// bottom. The object name "caption" is what layOutSettingsPage goes by to keep this label in the
// left column. Labels without that name flow along with the fields.
QWidget* frmNewProject::settingsRow(const char* caption)
{
    auto* row = new QWidget(picPage[wizard::kDiagramSettingsPage]);
    auto* label = new QLabel(QString::fromLatin1(caption), row);
    label->setGeometry(kRowPadding, 0, kCaptionWidth - kRowPadding, 20);
    label->setObjectName(QStringLiteral("caption"));
    settingsRows_.push_back(row);
    return row;
}

// The order of creation is the layout: rows go from top to bottom and the controls in a row from
// left to right as they are made here. Moving a line that creates a control moves the control on
// the screen.
void frmNewProject::buildSettingsPage()
{
    // Diagram size.
    QWidget* size = settingsRow("Diagram Size:");
    new QLabel(QStringLiteral("Rungs:"), size);
    // 99999 only bounds what can be typed. The real maximum depends on the spacing and is applied
    // by stepAllowed for steps and by countLeft for typed values.
    ctnRungs = new WizardNumberField(99999, size);
    lblMaxRungs = new QLabel(size);
    new QLabel(QStringLiteral("Columns:"), size);
    ctnColumns = new WizardNumberField(99999, size);
    lblMaxColumns = new QLabel(size);
    // The maximum is worked out from the record at each call, so a change of spacing takes effect
    // at the next step without setting the rule again.
    ctnRungs->stepAllowed = [this](int steps) {
        return countSpinAllowed(ctnRungs->value(), steps, TemplateMaximumRungs(record_.VerticalSpacing));
    };
    ctnColumns->stepAllowed = [this](int steps) {
        return countSpinAllowed(ctnColumns->value(), steps, TemplateMaximumColumns(record_.HorizontalSpacing));
    };
    // Spacing.
    QWidget* spacing = settingsRow("Diagram Spacing:");
    new QLabel(QStringLiteral("Vertical %"), spacing);
    ctnVerticalGridSpacing = new WizardNumberField(999, spacing);
    new QLabel(QStringLiteral("Horizontal %"), spacing);
    ctnHorizontalGridSpacing = new WizardNumberField(999, spacing);
    // Passes the rung maximum that one percent more would give, next to the present count. With
    // 100 shown, the maximum is taken at 101, so the rule can tell whether the rungs would still
    // fit. The horizontal rule below does the same with columns.
    ctnVerticalGridSpacing->stepAllowed = [this](int steps) {
        const int shown = ctnVerticalGridSpacing->value();
        return spacingSpinAllowed(shown, steps, ctnRungs->value(), TemplateMaximumRungs(shown + 1));
    };
    ctnHorizontalGridSpacing->stepAllowed = [this](int steps) {
        const int shown = ctnHorizontalGridSpacing->value();
        return spacingSpinAllowed(shown, steps, ctnColumns->value(), TemplateMaximumColumns(shown + 1));
    };
    for (WizardNumberField* field : {ctnRungs, ctnColumns, ctnVerticalGridSpacing, ctnHorizontalGridSpacing}) {
        field->installEventFilter(this);
        const bool count = field == ctnRungs || field == ctnColumns;
        // editingFinished comes when the field loses the focus, which is when typed text is held
        // to its limits and written to the record.
        connect(field, &QSpinBox::editingFinished, this, [this, field, count] {
            if (filling_) return;
            if (count) countLeft(field);
            else spacingChanged(field);
        });
        // Spacing is applied at each step because the maximum captions and possibly a count change
        // with it. A stepped count waits until its field is left.
        if (!count) field->stepped = [this, field] { spacingChanged(field); };
    }
    // Text layout, power, rung numbers, sound.
    QWidget* layout = settingsRow("Text Layout:");
    ctcomboDiagramSpacingTextLayout = new QComboBox(layout);
    // The item's position is the stored value: 0 for "Normal" and 1 for "Maximum". The constructor
    // must add the items in that order.
    connect(ctcomboDiagramSpacingTextLayout, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_ && index >= 0) record_.TextLayout = static_cast<int16_t>(index);
    });
    QWidget* power = settingsRow("Power Type:");
    for (size_t i = 0; i < kPowerTypes.size(); ++i) {
        const int32_t type = kPowerTypes[i];
        // Buttons are held by stored type and not by position, so ctoptPower has gaps at 4 to 6,
        // which readers must test for.
        ctoptPower[type] = new QRadioButton(QString::fromLatin1(kPowerCaptions[i]), power);
        // clicked answers the user only. With toggled, the setChecked in fillControls would write
        // to the record as well.
        connect(ctoptPower[type], &QRadioButton::clicked, this, [this, type] { record_.PowerType = type; });
    }
    QWidget* numbers = settingsRow("Rung Numbers:");
    ctchkRungNumbers = new QCheckBox(QStringLiteral("Place Rung Numbers On Each Rung"), numbers);
    connect(ctchkRungNumbers, &QCheckBox::clicked, this,
            [this](bool checked) { record_.IncludeRungNumbers = checked ? 1 : 0; });
    QWidget* sound = settingsRow("Sound Effects:");
    cmdSetupChannels = new QPushButton(QStringLiteral("Setup Channels..."), sound);
    cmdSetupVolume = new QPushButton(QStringLiteral("Setup Volume..."), sound);
    // The service is looked up at the click and not when the window is built, so one replaced in
    // the meantime is used. An empty one makes the button do nothing.
    connect(cmdSetupChannels, &QPushButton::clicked, this, [this] {
        if (const auto& open = newProjectWizardServices().setupSoundChannels) open(record_);
    });
    connect(cmdSetupVolume, &QPushButton::clicked, this, [this] {
        if (const auto& open = newProjectWizardServices().setupSoundVolume) open(record_);
    });
    // The diagram template and the legend.
    const auto pathRow = [this](const char* caption, QLineEdit*& box, QPushButton*& browse, QPushButton*& clear,
                                std::string ProjectTemplateRecord::*field, void (frmNewProject::*choose)()) {
        // Fills the caller's control members through the references, so each call must pass its
        // own three. The record field and the browse method come as member pointers, which lets
        // both path rows share this code.
        QWidget* row = settingsRow(caption);
        box = new QLineEdit(row);
        box->setMaxLength(static_cast<int>(wizard::kLongestPath));
        RefuseCharactersTheCodePageLacks(*box);
        box->installEventFilter(this);
        browse = new QPushButton(QStringLiteral("Browse..."), row);
        clear = new QPushButton(QStringLiteral("Clear"), row);
        QLineEdit* text = box;
        connect(box, &QLineEdit::editingFinished, this, [this, text] { pathLeft(text); });
        connect(browse, &QPushButton::clicked, this, choose);
        // Clearing a line edit from code sends no editingFinished, so the record's field has to be
        // emptied here too.
        connect(clear, &QPushButton::clicked, this, [this, text, field] {
            text->clear();
            (record_.*field).clear();
        });
    };
    pathRow("Include Diagram Template:", txtDiagramTemplate, cmdBrowseTemplate, cmdClearTemplate,
            &ProjectTemplateRecord::DiagramTemplateFile, &frmNewProject::browseDiagramTemplate);
    pathRow("Include Diagram Legend:", txtLegend, cmdBrowseLegend, cmdClearLegend,
            &ProjectTemplateRecord::LegendFileName, &frmNewProject::browseLegend);
    for (QPushButton* b : {cmdSetupChannels, cmdSetupVolume, cmdBrowseTemplate, cmdClearTemplate, cmdBrowseLegend,
                           cmdClearLegend})
        b->setAutoDefault(false);
}

// ---- Colours and layout ----------------------------------------------------

void frmNewProject::ApplyColors()
{
    // The base class goes first so that the colours set below are the last ones applied. The null
    // tests allow a call before the controls exist.
    FormDialog::ApplyColors();
    for (QLabel* description : lblDescription)
        if (description) paint(description, InterfaceColor(0));
    for (QWidget* row : settingsRows_) paint(row, Qt::white);
    if (linSeparator) {
        QPalette colours = linSeparator->palette();
        colours.setColor(QPalette::WindowText, QColor(120, 120, 120));
        linSeparator->setPalette(colours);
    }
    if (lstTemplates) {
        QPalette colours = lstTemplates->palette();
        colours.setColor(QPalette::Base, InterfaceColor(7));
        colours.setColor(QPalette::Text, InterfaceColor(10));
        colours.setColor(QPalette::Highlight, InterfaceColor(23));
        colours.setColor(QPalette::HighlightedText, InterfaceColor(24));
        lstTemplates->setPalette(colours);
        lstTemplates->setFont(makeFont(ProgramFontName(), 10, 0));
    }
}

void frmNewProject::resizeEvent(QResizeEvent* event)
{
    FormDialog::resizeEvent(event);
    layOut();
}

void frmNewProject::layOut()
{
    // This is the last button the constructor makes. While it is null, a resize has arrived during
    // construction and the controls used below may not exist yet.
    if (!cmdSaveAsTemplate) return;
    std::vector<int> widths;
    int height = 0;
    for (QPushButton* selector : ctoptPage) {
        widths.push_back(selector->sizeHint().width() + 12);
        height = std::max(height, selector->sizeHint().height());
    }
    const WizardLayout layout = layOutWizard(width(), this->height(), widths, height);
    const auto place = [](QWidget* w, const WizardBox& b) { w->setGeometry(b.x, b.y, b.width, b.height); };
    for (size_t p = 0; p < ctoptPage.size(); ++p) place(ctoptPage[p], layout.selectors[p]);
    linSeparator->setGeometry(0, layout.separatorY, width(), 1);
    // The description takes the top of each page and the content page the rest. Hidden pages are
    // placed too, so they have the right size when they are shown.
    for (size_t p = 0; p < picPage.size(); ++p) {
        place(picPage[p], layout.page);
        lblDescription[p]->setGeometry(0, 0, layout.page.width, kDescriptionHeight);
        if (contentPage[p])
            contentPage[p]->widget()->setGeometry(0, kDescriptionHeight, layout.page.width,
                                                  layout.page.height - kDescriptionHeight);
    }
    lstTemplates->setGeometry(0, kDescriptionHeight + 8, layout.page.width, layout.page.height - kDescriptionHeight - 8);
    place(cmdPrevious, layout.previous);
    place(cmdNext, layout.next);
    place(cmdFinish, layout.finish);
    place(cmdDeleteTemplate, layout.deleteTemplate);
    place(cmdSaveAsTemplate, layout.saveAsTemplate);
    // Must come after the pages are placed, because it works from the settings page's own height.
    layOutSettingsPage();
}

void frmNewProject::layOutSettingsPage()
{
    const QWidget* page = picPage[wizard::kDiagramSettingsPage];
    const int rows = static_cast<int>(settingsRows_.size());
    // One pixel of each row's share is the gap above it. With 400 pixels left for the 8 rows, a
    // row is 400 / 8 - 1 = 49 high and starts 50 below the one before. The rows must have been
    // built, since their number is the divisor.
    const int rowHeight = (page->height() - kDescriptionHeight) / rows - 1;
    const int fieldHeight = 22;
    for (int i = 0; i < rows; ++i) {
        QWidget* row = settingsRows_[static_cast<size_t>(i)];
        row->setGeometry(0, kDescriptionHeight + i * (rowHeight + 1) + 1, page->width(), rowHeight);
        const int middle = (rowHeight - fieldHeight) / 2;
        // Caption first, then the row's own controls from left to right.
        int x = kCaptionWidth;
        int line = 0;
        // Children come in the order they were made. Raising or lowering one would change that
        // order and so its place in the row.
        for (QObject* child : row->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            if (!w) continue;
            if (w->objectName() == QLatin1String("caption")) {
                w->setGeometry(kRowPadding, middle, kCaptionWidth - kRowPadding, fieldHeight);
                continue;
            }
            // The path controls are placed after this loop, where the text box and its two buttons
            // share the width.
            if (w == txtDiagramTemplate || w == txtLegend || w == cmdBrowseTemplate || w == cmdClearTemplate ||
                w == cmdBrowseLegend || w == cmdClearLegend)
                continue;
            int width = w->sizeHint().width();
            if (qobject_cast<QSpinBox*>(w)) width = 60;
            if (qobject_cast<QComboBox*>(w)) width = 120;
            if (qobject_cast<QPushButton*>(w)) width = std::max(width, 120);
            if (w == lblMaxRungs || w == lblMaxColumns) width = 150;
            // A control that would pass the right margin starts a new line, unless it is the first
            // on its line. In a row 600 wide the limit is 590: at x 480 a control 120 wide would
            // end at 600, so it goes back to x 170.
            if (x + width > row->width() - kRowPadding && x > kCaptionWidth) {
                x = kCaptionWidth;
                ++line;
            }
            // The power row has the most controls and is centred as two lines. With a row height
            // of 60, the first line is at (60 - 44) / 2 = 8 and the second at 30.
            const int lines = row == ctoptPower[0]->parentWidget() ? 2 : 1;
            const int top = lines == 1 ? middle : (rowHeight - 2 * fieldHeight) / 2 + line * fieldHeight;
            w->setGeometry(x, top, width, fieldHeight);
            x += width + 10;
        }
        if (row == txtDiagramTemplate->parentWidget() || row == txtLegend->parentWidget()) {
            const bool legend = row == txtLegend->parentWidget();
            const PathRowLayout p = layOutPathRow(row->width(), kCaptionWidth, kWizardButtonWidth);
            (legend ? txtLegend : txtDiagramTemplate)->setGeometry(p.textX, middle, p.textWidth, fieldHeight);
            (legend ? cmdBrowseLegend : cmdBrowseTemplate)
                ->setGeometry(p.browseX, middle - 1, kWizardButtonWidth, kWizardButtonHeight);
            (legend ? cmdClearLegend : cmdClearTemplate)
                ->setGeometry(p.clearX, middle - 1, kWizardButtonWidth, kWizardButtonHeight);
        }
    }
}

// ---- Pages -----------------------------------------------------------------

int32_t frmNewProject::currentPage() const { return pageGroup_->checkedId(); }

void frmNewProject::selectPage(int32_t page)
{
    // "Previous" on the first page and "Next" on the last ask for a page outside the range, which
    // is ignored.
    if (page < 0 || page >= wizard::kPageCount) return;
    ctoptPage[page]->setChecked(true);
    for (QWidget* p : picPage) p->hide();
    // Commits before the new page appears, so that its ShowPage works from a record holding the
    // edits made on the page just left.
    commitPages();
    ShowActiveHelpTopic(GETACTIVEHELPID(23, 0, page, 0, 0));
    picPage[page]->show();
    // Lets the page be shown and painted before its ShowPage starts to work.
    QCoreApplication::processEvents();
    if (contentPage[page]) contentPage[page]->ShowPage();
    // While the constructor runs, the window is not visible yet and the focus is left alone.
    if (ctoptPage[page]->isVisible()) ctoptPage[page]->setFocus(Qt::OtherFocusReason);
    updateButtons();
}

void frmNewProject::updateButtons()
{
    const WizardButtons buttons = wizardButtons(pageGroup_->checkedId());
    cmdPrevious->setEnabled(buttons.previous);
    cmdNext->setEnabled(buttons.next);
    cmdDeleteTemplate->setVisible(buttons.deleteVisible);
}

void frmNewProject::commitPages()
{
    // The path boxes are read directly because the one with the focus may hold text for which
    // editingFinished has not come yet.
    pathLeft(txtDiagramTemplate);
    pathLeft(txtLegend);
    for (auto& page : contentPage)
        if (page) page->commit();
}

// ---- Templates -------------------------------------------------------------

std::string frmNewProject::templateFolder() const { return appFolders().projectWizardTemplates; }

std::vector<std::string> frmNewProject::templateEntries() const
{
    // Read from the widget and not from the folder, so that an index into the result is also a row
    // of the list, even when files have changed since it was filled.
    std::vector<std::string> entries;
    for (int i = 0; i < lstTemplates->count(); ++i) entries.push_back(fromQt(lstTemplates->item(i)->text()));
    return entries;
}

int32_t frmNewProject::selectedTemplate() const
{
    const QListWidgetItem* item = lstTemplates->currentItem();
    // A row can be current without being selected, and that counts as no choice. Callers must
    // expect -1, for example right after fillTemplateList.
    return item && item->isSelected() ? lstTemplates->row(item) : -1;
}

void frmNewProject::fillTemplateList()
{
    // Clearing and adding rows can move the current row, which must not load a template. No entry
    // is chosen here; that is left to the caller.
    filling_ = true;
    lstTemplates->clear();
    for (const std::string& entry : templateListEntries(templateFilesIn(templateFolder())))
        lstTemplates->addItem(toQt(entry));
    filling_ = false;
}

void frmNewProject::selectTemplate(int32_t entry)
{
    if (entry < 0 || entry >= lstTemplates->count()) return;
    // Keeps the row change from calling this method again through the list's signal. The method
    // then does the loading itself, so a click and a call from code take the same path.
    filling_ = true;
    lstTemplates->setCurrentRow(entry);
    lstTemplates->item(entry)->setSelected(true);
    filling_ = false;
    setWindowTitle(QStringLiteral("  New Project Wizard "));
    const std::string name = fromQt(lstTemplates->item(entry)->text());
    const TemplateRead read =
        LoadProjectTemplate(JoinPath(templateFolder(), templateFileName(name)), record_, context_);
    // The name goes into the set only when a load goes wrong, and insert tells whether it is new.
    // A bad template is therefore reported once per window, however often it is selected.
    if ((read == TemplateRead::Rejected || read == TemplateRead::Failed) && reportedTemplates_.insert(name).second)
        ShowMessageBoxSimple(rejectedTemplateMessage(name), msgbox::kOk, msgbox::kIconInformation, 0,
                             kProgramTitle, this);
    // Runs whatever the load answered, so that the controls show what the record now holds. The
    // content pages are told last, when record and controls agree.
    fillControls();
    for (auto& page : contentPage)
        if (page) page->TemplateLoaded();
}

void frmNewProject::fillControls()
{
    filling_ = true;
    // A half goes to the even neighbour: 62.5 shows as 62 and 63.5 as 64. The record keeps its
    // fraction until the field is stepped or left.
    ctnVerticalGridSpacing->setValue(rw::roundHalfEven(record_.VerticalSpacing));
    ctnHorizontalGridSpacing->setValue(rw::roundHalfEven(record_.HorizontalSpacing));
    ctcomboDiagramSpacingTextLayout->setCurrentIndex(record_.TextLayout);
    ctnRungs->setValue(record_.Rungs);
    ctnColumns->setValue(record_.Columns);
    showMaximumCaptions();
    // The clamp keeps the index inside the array, so 9 checks the button of 7. Types 4 to 6 have
    // no button, and the check then stays where it was.
    if (QRadioButton* power = ctoptPower[static_cast<size_t>(std::clamp(record_.PowerType, 0, 7))])
        power->setChecked(true);
    ctchkRungNumbers->setChecked(record_.IncludeRungNumbers != 0);
    txtDiagramTemplate->setText(toQt(rw::le::trim(record_.DiagramTemplateFile)));
    // Puts the cursor at the end without selecting, so a path longer than the box shows its file
    // name and not its start.
    txtDiagramTemplate->end(false);
    txtLegend->setText(toQt(rw::le::trim(record_.LegendFileName)));
    txtLegend->end(false);
    filling_ = false;
}

void frmNewProject::showMaximumCaptions()
{
    lblMaxRungs->setText(toQt(maximumRungsCaption(TemplateMaximumRungs(record_.VerticalSpacing))));
    lblMaxColumns->setText(toQt(maximumColumnsCaption(TemplateMaximumColumns(record_.HorizontalSpacing))));
}

// ---- Fields ----------------------------------------------------------------

void frmNewProject::countLeft(WizardNumberField* field)
{
    const bool rungs = field == ctnRungs;
    const int32_t maximum =
        rungs ? TemplateMaximumRungs(record_.VerticalSpacing) : TemplateMaximumColumns(record_.HorizontalSpacing);
    // A typed count has passed no step rule, so it is held against the present spacing here, and
    // field and record both take the held value.
    const int32_t held = heldCount(field->value(), maximum);
    filling_ = true;
    field->setValue(held);
    filling_ = false;
    (rungs ? record_.Rungs : record_.Columns) = held;
}

void frmNewProject::spacingChanged(WizardNumberField* field)
{
    const bool vertical = field == ctnVerticalGridSpacing;
    const double held = heldSpacing(field->value());
    filling_ = true;
    field->setValue(static_cast<int>(held));
    filling_ = false;
    (vertical ? record_.VerticalSpacing : record_.HorizontalSpacing) = static_cast<float>(held);
    // The captions read the record, so the new spacing must be stored before this.
    showMaximumCaptions();
    // A count the new spacing no longer allows comes down to its maximum.
    WizardNumberField* count = vertical ? ctnRungs : ctnColumns;
    const int32_t maximum = vertical ? TemplateMaximumRungs(held) : TemplateMaximumColumns(held);
    int32_t& stored = vertical ? record_.Rungs : record_.Columns;
    // Field and record are tested separately, since a stepped count may not be stored yet. With a
    // maximum of 40, 50 in the field and 30 in the record, the field drops to 40 and the record
    // stays at 30. Counts only come down: going back to the old spacing does not restore them.
    if (count->value() > maximum || stored > maximum) {
        filling_ = true;
        count->setValue(std::min(count->value(), maximum));
        filling_ = false;
        stored = std::min(stored, maximum);
    }
}

void frmNewProject::pathLeft(QLineEdit* box)
{
    const std::string text = rw::le::trim(fromQt(box->text()));
    (box == txtLegend ? record_.LegendFileName : record_.DiagramTemplateFile) = text;
}

bool frmNewProject::takeChosenPath(QLineEdit* box, const std::string& path)
{
    // The box would cut a longer text at its maximum length and leave a path to some other file,
    // so the whole choice is refused and the old path stays.
    if (path.size() > wizard::kLongestPath) {
        ShowMessageBoxSimple(pathTooLongMessage(path), msgbox::kOk, msgbox::kIconWarning, 0, kProgramTitle,
                             this);
        return false;
    }
    box->setText(toQt(path));
    box->end(false);
    // Setting the text from code sends no editingFinished, so the record is written here.
    pathLeft(box);
    return true;
}

void frmNewProject::browseDiagramTemplate()
{
    frmLoad browser;
    QWidget* main = programWindow();
    browser.Setup(main ? main : this, browsermode::kLoadTemplate,
                  programSettings().fileLocations[kTemplateFiles].folder, "", -1, 0);
    if (!browser.PRV_Cancel)
        takeChosenPath(txtDiagramTemplate, rw::le::trim(JoinPath(browser.PRV_RetPath, browser.PRV_RetName)));
}

void frmNewProject::browseLegend()
{
    frmLoad browser;
    browser.Setup(this, browsermode::kSelectLegend, JoinPath(appFolders().dataRoot, "Legends"), "", 0, 0);
    if (!browser.PRV_Cancel)
        takeChosenPath(txtLegend, rw::le::trim(JoinPath(browser.PRV_RetPath, browser.PRV_RetName)));
}

void frmNewProject::moveEvent(QMoveEvent* event)
{
    FormDialog::moveEvent(event);
    const QScreen* screen = this->screen();
    if (!screen) return;
    const QRect frame = frameGeometry();
    const WizardPosition held = heldWizardPosition({frame.x(), frame.y()}, frame.width(), screen->size().width(),
                                                   screen->size().height());
    // Moving the window brings another move event. The test ends that, provided heldWizardPosition
    // returns a position it has already held unchanged. Frame coordinates are used because move()
    // places the frame.
    if (held != WizardPosition{frame.x(), frame.y()}) move(held.x, held.y);
}

bool frmNewProject::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in a number field moves on to the next field.
    const bool numberField = watched == ctnRungs || watched == ctnColumns || watched == ctnVerticalGridSpacing ||
                             watched == ctnHorizontalGridSpacing;
    if (event->type() == QEvent::KeyPress && numberField) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild(); // leaving the field holds and writes its value
            // The key stops here, so neither the field nor the dialog's own handling of Enter sees
            // it.
            return true;
        }
    }
    // The fields select their whole text when they get the focus.
    if (event->type() == QEvent::FocusIn) {
        // The filter sees the event before the box does, and a mouse press that follows would drop
        // a selection made now. The timer selects after both. With the box as context, the call is
        // dropped if the box is gone by then.
        if (auto* box = qobject_cast<QLineEdit*>(watched)) QTimer::singleShot(0, box, [box] { box->selectAll(); });
        if (auto* field = qobject_cast<QSpinBox*>(watched))
            QTimer::singleShot(0, field, [field] { field->selectAll(); });
    }
    return FormDialog::eventFilter(watched, event);
}

// ---- Buttons ---------------------------------------------------------------

std::string frmNewProject::WriteTemplateFile(const std::string& folder, const std::string& name)
{
    // Returns the name of the written file, or "" when the user cancels or the write fails. The
    // browser opens only if folder or name is blank: "Save As Template..." passes no name, while
    // finish passes both and is not asked.
    std::string where = rw::le::trim(folder), file = rw::le::trim(name);
    if (where.empty() || file.empty()) {
        frmLoad browser;
        browser.CustomSettings("Save A Project Wizard Template", kBrowserSave, kShowFoldersAndFiles, 6,
                               "Project Wizard Template Files [*.rpz]|*.rpz", "rpz", 0, "Ok", "Cancel", true, true);
        QWidget* main = programWindow();
        browser.Setup(main ? main : this, browsermode::kCustom, folder, name, 0, 0);
        if (browser.PRV_Cancel) return {};
        where = browser.PRV_RetPath;
        file = browser.PRV_RetName;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!IsExistingFolder(where)) CreateFolderIfMissing(where);
    const ErrorInfo written = WriteProjectTemplateFile(JoinPath(where, file), record_);
    // The wait cursor is taken off before any error message, so the message box does not appear
    // under it.
    QApplication::restoreOverrideCursor();
    if (!written.succeeded()) {
        ShowMessageBox("The following error has occurred while trying to save the project template:\r\n\r\n" +
                           written.text,
                       msgbox::kOk | msgbox::kIconWarning, kProgramTitle, this, "", 0, nullptr, 0,
                       kMessageMaxWidth);
        return {};
    }
    // The browser may have led to another folder, so the place of the last successful write is
    // kept for saveAsTemplate to compare.
    lastWrittenFolder_ = where;
    return file;
}

void frmNewProject::saveAsTemplate()
{
    const std::string file = WriteTemplateFile(templateFolder(), "");
    if (file.empty()) return;
    fillTemplateList();
    const std::optional<int32_t> entry = templateEntryOfFile(templateEntries(), file);
    // A template saved elsewhere must not select a namesake. With "Motor.rpz" written to another
    // folder and "Motor" in the list, selecting that entry would load a different file over the
    // record.
    if (entry && sameFolder(lastWrittenFolder_, templateFolder())) selectTemplate(*entry);
}

void frmNewProject::deleteTemplate()
{
    const int32_t entry = selectedTemplate();
    if (entry < 0) return;
    // Entry 0 is the "Default" template, which finish falls back on when nothing is selected.
    if (entry == 0) {
        ShowMessageBoxSimple("The 'Default' template cannot be deleted.", msgbox::kOk, msgbox::kIconInformation, 0,
                             "Delete Template", this);
        return;
    }
    if (ShowMessageBoxSimple("Are you sure that you want to delete this template?", msgbox::kYesNo,
                             msgbox::kIconQuestion, 0, "Delete Template", this) != msgbox::kResultYes)
        return;
    const std::string name = fromQt(lstTemplates->item(entry)->text());
    const ErrorInfo deleted = deleteTemplateFile(JoinPath(templateFolder(), templateFileName(name)));
    if (deleted.succeeded()) {
        filling_ = true;
        // takeItem hands the item over to the caller, hence the delete. With filling_ set, the
        // list's move to a neighbouring row loads nothing; selectTemplate below makes the choice.
        delete lstTemplates->takeItem(entry);
        filling_ = false;
    } else {
        ShowMessageBox("The following error has occurred while trying to delete the project template:\r\n\r\n" +
                           deleted.text,
                       msgbox::kOk, kProgramTitle, this, "", 0, nullptr, 0, kMessageMaxWidth);
    }
    selectTemplate(entryAfterDeletion(entry, lstTemplates->count()));
}

void frmNewProject::finish()
{
    // The write below takes the record as it stands, so pending edits must be in it first.
    commitPages();
    // Without a selection (a template saved elsewhere) the settings go to "Default".
    const int32_t entry = std::max(selectedTemplate(), 0);
    // The list must have at least one row here, as entry falls back to 0 without a check.
    const std::string name = rw::le::trim(fromQt(lstTemplates->item(entry)->text()));
    const std::string file = templateFileName(name);
    // The path is handed back only once the file has been written.
    if (!WriteTemplateFile(templateFolder(), file).empty()) PRV_RetPath = JoinPath(templateFolder(), file);
    WriteIniValue(MainSettingsFile(), wizard::kSection, wizard::kLastTemplateKey, name);
    // Set before accept, so that a reject or close event on the way out is not taken for a cancel.
    closing_ = true;
    accept();
}

void frmNewProject::reject()
{
    if (closing_) return;
    // ShowNewProjectWizard compares with exactly -1, so any other non-zero value would not count
    // as a cancel.
    PRV_Cancel = -1;
    FormDialog::reject();
}

void frmNewProject::closeEvent(QCloseEvent* event)
{
    if (!closing_) PRV_Cancel = -1;
    FormDialog::closeEvent(event);
}

// ---------------------------------------------------------------------------

NewProjectWizardAnswer ShowNewProjectWizard(const ProjectTemplateContext& context)
{
    // The wizard works on the shared settings themselves and not on a copy. Edits made before a
    // cancel stay in them, so callers must go by the cancelled flag, which comes first in the
    // answer.
    frmNewProject wizard(NewProjectSettings(), context, programWindow());
    wizard.exec();
    return {wizard.PRV_Cancel == -1, wizard.PRV_RetPath};
}

} // namespace relaywright
