#pragma once
// The three modal editors of one simulation script step. Each is loaded,
// filled by Setup(n) (n > 0 edits step n, 0 appends a new step, n < 0 inserts
// one before step -n), shown modally, and writes the step into the engine
// itself on "Ok": PRV_RetArrayIndex is then the step number written (the new
// number of steps after an append), 0 when cancelled.
//
// - frmSimulationScriptSymbolEditor: the diagram's operable symbols and their
//   actions; its place and size are kept in the settings.
// - frmSimulationScriptDrawingObjectEditor: the description and delay of a
//   show/hide step.
// - frmSimulationScriptPromptEditor: a user prompt's type, button position,
//   delay and description.

#include "app/dialogs/form_dialog.h"
#include "app/dialogs/form_placement.h"
#include "shared/records/panel.h"

#include <array>
#include <cstdint>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QWidget;

namespace relaywright {

// The delay row's three boxes: hours 0..99, minutes 0..59, seconds "0",
// ".1" .. ".9", 1..59 (editable; a text that is no number counts as 0).
struct ScriptDelayBoxes {
    std::array<QComboBox*, 3> boxes{};
    void show(float seconds) const;
    float value() const;
};

// What the three forms share: the mode, the working step, the delay boxes,
// the description and the buttons.
class ScriptStepEditor : public FormDialog {
public:
    int32_t PRV_RetArrayIndex = 0;
    ScriptDelayBoxes ctcomboDelay;
    QLineEdit* txtDescription = nullptr;
    std::array<QPushButton*, 2> Command1{}; // "Ok", "Cancel"

protected:
    explicit ScriptStepEditor(QWidget* parent);
    // Reads step n into the working step (a new step starts zeroed); false
    // when an existing step is asked for that is not there.
    bool loadStep(int32_t n);
    // The working step written as the mode asks; sets PRV_RetArrayIndex,
    // marks the diagram modified and closes.
    void writeStep();
    // A row of labelled delay boxes.
    QWidget* makeDelayRow(const char* hours, const char* minutes, const char* seconds);
    void makeDescription();
    QWidget* makeButtonRow();
    // False (message shown, focus on the description) when it is empty.
    bool checkDescription(const char* text);
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual void ok() = 0;
    // Enter in the description: "Ok", unless a form goes elsewhere.
    virtual void descriptionEnter() { ok(); }

    int32_t mode_ = 0;
    rw::ScriptStep step_{};
};

class frmSimulationScriptSymbolEditor : public ScriptStepEditor {
public:
    explicit frmSimulationScriptSymbolEditor(QWidget* parent = nullptr);
    ~frmSimulationScriptSymbolEditor() override;
    void Setup(int32_t n);
    void ApplyColors() override;

    QTreeWidget* ctlistSelections = nullptr;
    QComboBox* ctcomboActions = nullptr;

protected:
    void ok() override;
    void descriptionEnter() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    KeptFormPlacement placement_{*this, kOutsideSizePlacement};
};

class frmSimulationScriptDrawingObjectEditor : public ScriptStepEditor {
public:
    explicit frmSimulationScriptDrawingObjectEditor(QWidget* parent = nullptr);
    void Setup(int32_t n);

protected:
    void ok() override;
};

class frmSimulationScriptPromptEditor : public ScriptStepEditor {
public:
    explicit frmSimulationScriptPromptEditor(QWidget* parent = nullptr);
    void Setup(int32_t n);

    std::array<QRadioButton*, 3> ctoptPromptType{};
    std::array<QRadioButton*, 4> ctoptHorizontalPosition{};
    std::array<QRadioButton*, 4> ctoptVerticalPosition{};

protected:
    void ok() override;
};

// Loads the form, Setup(n), shows it modally; the step number written, 0 cancelled.
int32_t ShowSimulationScriptSymbolEditor(int32_t n);
int32_t ShowSimulationScriptDrawingObjectEditor(int32_t n);
int32_t ShowSimulationScriptPromptEditor(int32_t n);

} // namespace relaywright
