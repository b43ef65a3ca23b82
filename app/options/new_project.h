#pragma once
// frmNewProject, "  New Project Wizard": six pages chosen by a row of
// selectors over the new-project record (ProjectTemplateRecord), which it
// edits in place. Page 0 lists the project wizard templates ("Default" first,
// then the folder's *.rpz files as listed); selecting one reads it into the
// record, so the controls always show the template selected last. Page 1
// holds the diagram settings; pages 2 to 5 (documents and wire labels) come
// from their owners through the page factory. Finish (or a double click on a
// template) writes the record into the selected template file and answers its
// path; the close box cancels.
//
// Decisions beyond the form: a spacing change that lowers the maximum lowers
// the rungs or columns to it (so Finish never writes a template the reader
// refuses); a template is deleted as that one file, never as a pattern; "Save
// As Template..." reselects only a template saved in the template folder; a
// listed template the reader refuses says so once per opening; a chosen path
// longer than the record holds is refused with a message, never cut.

#include "app/dialogs/form_dialog.h"
#include "app/dialogs/form_helpers.h"
#include "app/editing/project_template.h"
#include "app/project/project_commands.h"

#include <QSpinBox>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace relaywright {

// The layout the wizard's pages share: the gap between panels, the button
// bar and its buttons.
inline constexpr int kWizardPanelGap = twipsToPixels(180);
inline constexpr int kWizardBarHeight = 31;
inline constexpr int kWizardButtonWidth = 80;
inline constexpr int kWizardButtonHeight = 25;
inline constexpr int kWizardButtonGap = 6;

// A content page (2 to 5) its owner builds for the wizard.
class WizardContentPage {
public:
    virtual ~WizardContentPage() = default;
    // The page's widget (the wizard places it under the description).
    virtual QWidget* widget() = 0;
    // The page is being shown.
    virtual void ShowPage() = 0;
    // A template was read into the record.
    virtual void TemplateLoaded() = 0;
    // Writes into the record what the page holds but has not written yet (a
    // page switch and Finish call it).
    virtual void commit() = 0;
};

// Builds page `page` over the record, or nullptr: the page then shows its
// description alone and leaves its record fields as they were read.
using WizardPageFactory =
    std::function<std::unique_ptr<WizardContentPage>(int32_t page, ProjectTemplateRecord& record, QWidget* parent)>;

// What the wizard opens of other rooms; tests replace members and put the
// defaults back with resetNewProjectWizardServices().
struct NewProjectWizardServices {
    // Empty by default: the pages are the documents room's, which the
    // start-up sets here (MakeWizardContentPage, FillRoomServices).
    WizardPageFactory makePage;
    // frmSoundEffectsSetup and frmSoundEffectsVolume in set-up type 0.
    std::function<void(ProjectTemplateRecord& record)> setupSoundChannels;
    std::function<void(ProjectTemplateRecord& record)> setupSoundVolume;
};
NewProjectWizardServices& newProjectWizardServices();
void resetNewProjectWizardServices();

// A number field with spin arrows whose steps a rule allows; typing may go
// beyond the rule, which the field's leave handler then applies.
class WizardNumberField : public QSpinBox {
public:
    WizardNumberField(int most, QWidget* parent);
    std::function<bool(int steps)> stepAllowed;
    std::function<void()> stepped;
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
};

class frmNewProject : public FormDialog {
public:
    frmNewProject(ProjectTemplateRecord& record, ProjectTemplateContext context, QWidget* parent = nullptr);
    ~frmNewProject() override;

    // Results: -1 cancelled by the close box; the template file Finish wrote
    // (empty when the write failed).
    int16_t PRV_Cancel = 0;
    std::string PRV_RetPath;

    void ApplyColors() override;
    // Writes the record to JoinPath(folder, name); with a blank folder or name
    // the file browser asks for both first. The name written, or "" (cancelled,
    // or the error was shown).
    std::string WriteTemplateFile(const std::string& folder, const std::string& name);

    // The page shown (-1 none).
    int32_t currentPage() const;
    void selectPage(int32_t page);
    // The template list's entries as listed.
    std::vector<std::string> templateEntries() const;
    void selectTemplate(int32_t entry);
    int32_t selectedTemplate() const;

    void finish();
    void saveAsTemplate();
    void deleteTemplate();

    // ---- Controls, by the form's names.
    std::array<QPushButton*, 6> ctoptPage{};
    std::array<QWidget*, 6> picPage{};
    std::array<QLabel*, 6> lblDescription{};
    QFrame* linSeparator = nullptr;
    QListWidget* lstTemplates = nullptr;
    WizardNumberField* ctnRungs = nullptr;
    WizardNumberField* ctnColumns = nullptr;
    QLabel* lblMaxRungs = nullptr;
    QLabel* lblMaxColumns = nullptr;
    WizardNumberField* ctnVerticalGridSpacing = nullptr;
    WizardNumberField* ctnHorizontalGridSpacing = nullptr;
    QComboBox* ctcomboDiagramSpacingTextLayout = nullptr;
    std::array<QRadioButton*, 8> ctoptPower{}; // indexes 0..3 and 7
    QCheckBox* ctchkRungNumbers = nullptr;
    QPushButton* cmdSetupChannels = nullptr;
    QPushButton* cmdSetupVolume = nullptr;
    QLineEdit* txtDiagramTemplate = nullptr;
    QPushButton* cmdBrowseTemplate = nullptr;
    QPushButton* cmdClearTemplate = nullptr;
    QLineEdit* txtLegend = nullptr;
    QPushButton* cmdBrowseLegend = nullptr;
    QPushButton* cmdClearLegend = nullptr;
    QPushButton* cmdPrevious = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdFinish = nullptr;
    QPushButton* cmdDeleteTemplate = nullptr;
    QPushButton* cmdSaveAsTemplate = nullptr;
    // The content pages 2 to 5 the factory built (nullptr where none).
    std::array<std::unique_ptr<WizardContentPage>, 6> contentPage;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void reject() override;

private:
    void buildPages();
    void buildTemplatePage();
    void buildSettingsPage();
    QWidget* settingsRow(const char* caption);
    void layOut();
    void layOutSettingsPage();
    void updateButtons();
    void fillTemplateList();
    void fillControls();
    void showMaximumCaptions();
    void countLeft(WizardNumberField* field);
    void spacingChanged(WizardNumberField* field);
    void pathLeft(QLineEdit* box);
    void browseDiagramTemplate();
    void browseLegend();
    // Copies the path boxes into the record and lets the content pages commit.
    void commitPages();
    // Takes a chosen path into a path box and its field; false when too long.
    bool takeChosenPath(QLineEdit* box, const std::string& path);
    std::string templateFolder() const;

    ProjectTemplateRecord& record_;
    ProjectTemplateContext context_;
    QButtonGroup* pageGroup_ = nullptr;
    std::vector<QWidget*> settingsRows_;
    std::set<std::string> reportedTemplates_;
    std::string lastWrittenFolder_; // where WriteTemplateFile wrote last
    bool filling_ = false;
    bool closing_ = false;
};

// The wizard of the File command "New Project Wizard...", shown modally over
// the main window (the start-up makes it the project commands' window,
// SetNewProjectWizardWindow).
NewProjectWizardAnswer ShowNewProjectWizard(const ProjectTemplateContext& context);

} // namespace relaywright
