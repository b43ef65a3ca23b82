#pragma once
// frmProjectOptions, "  Project Options": the project's access settings,
// kept by the engine and saved with the diagram, on three pages: the
// permission word (what a user may do with the project, and the normal or
// troubleshooting mode), the owner's text, and the password with its hint
// and load options. It fills itself when it loads and reaches the engine
// only at "Ok" (project_options_rules.h: the rules and Apply).

#include "app/dialogs/form_dialog.h"
#include "app/options/project_options_rules.h"

#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace relaywright {

class frmProjectOptions : public FormDialog {
public:
    explicit frmProjectOptions(QWidget* parent = nullptr);

    // The pages: 0 Permission Settings, 1 Owner Information, 2 Password.
    void selectPage(int index);
    int currentPage() const;

    bool PRV_Canceled = false;
    int32_t PRV_FormLoaded = 1;

    // ---- Controls.
    std::array<QRadioButton*, 3> optTab{};
    std::array<QWidget*, 3> page{};
    std::array<QRadioButton*, 2> optMode{}; // Normal, Troubleshooting
    // The rows, by permission flag: two options (allow / none) or three
    // (normal / locked / hidden).
    std::array<QRadioButton*, 2> optDiagramChanges{}, optFileSaving{}, optSimulation{};
    std::array<QRadioButton*, 3> optSimulationScript{}, optMainDocument{}, optWireLabels{};
    std::array<QRadioButton*, 3> optWorkbook{}, optNotes{};
    QCheckBox* chkAllowFileSaving = nullptr;
    QCheckBox* chkSaveAutomatically = nullptr;
    QPlainTextEdit* txtOwner = nullptr;
    QCheckBox* chkUsePassword = nullptr;
    QGroupBox* fraPassword = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtConfirmation = nullptr;
    QLineEdit* txtHint = nullptr;
    std::array<QRadioButton*, 2> optLoad{}; // flag 7: 0 and 1
    QCheckBox* chkPrompt = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The choices as the controls hold them.
    ProjectOptionsChoices choices() const;
    // Set by an edit, cleared at the end of loading.
    bool changed() const { return changed_; }

    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPermissionsPage(QWidget& page);
    void buildOwnerPage(QWidget& page);
    void buildPasswordPage(QWidget& page);
    void loadValues();
    void markChanged();
    void accessModeChosen();
    void notesChosen(int option);
    // The enabled states of the password controls, the rows and the boxes.
    void refreshControls();
    void colourPasswordEntries();
    void okClicked();

    std::array<QWidget*, 12> rowWidgets_{}; // the row labels and option groups that follow the mode
    std::array<QLabel*, 4> passwordLabels_{};
    QWidget* tabRow_ = nullptr;
    int32_t keptNotes_ = 0;
    bool changed_ = false;
    bool filling_ = true; // the program sets the controls: no edit is recorded
};

// What Project Options asks of the main window (app/mainwindow), which hands
// it in as it is built and takes it back as it goes; an empty member is
// skipped.
struct ProjectOptionsWindowSteps {
    // SetStaticControlPositions(true), then SetDynamicControlPositions.
    std::function<void()> placeControls;
};
ProjectOptionsWindowSteps& projectOptionsWindowSteps();

// The Options command "Project Options..." once access is granted: the
// selection cleared, the form shown modally, the focus back on the main
// window, then the window laid out again and redrawn.
void ShowProjectOptions();

} // namespace relaywright
